// Driver helpers (DriverPixels.cpp): pixels of the program's windows, how an
// area's pixels fall between its colours, and what a message box's icon shows.
#ifndef ORVENDA_DRIVER_PIXELS_H
#define ORVENDA_DRIVER_PIXELS_H

#include <windows.h>

#include <string>
#include <vector>

// ---- Pixels -------------------------------------------------------------------------

struct DriverImage {
    int width;
    int height;
    std::vector<COLORREF> pixels;  // row by row from the top, as RGB() values
};
// Captures the window's pixels (whole window including frame when `whole`,
// else the client area) from the screen. Returns false when nothing could be read.
bool DriverCapture(HWND window, bool whole, DriverImage* image);
COLORREF DriverPixel(const DriverImage& image, int x, int y);
// Writes the image as a 24-bit BMP file (for looking at a failure).
bool DriverSaveBmp(const DriverImage& image, const char* path);
// A colour as "R64 G0 B255", for failure details.
std::string DriverColourText(COLORREF colour);

// How the pixels of an area fall between a background and a text colour.
// Text is smoothed per colour channel (each of R, G and B covers a glyph by
// its own amount), so a pixel whose every channel lies between that channel
// of the two colours is a smoothed text edge; anything else is a stranger
// (a wrong colour).
struct DriverPixelCount {
    int pixels;
    int background;
    int text;
    int between;  // smoothed text edges
    int strangers;
    COLORREF firstStranger;
    POINT firstStrangerAt;
};
// Counts the pixels of `area` (image coordinates, clipped to the image) that
// lie in none of the `skip` rectangles. With `text` CLR_INVALID the area
// holds no text: every pixel but the background is a stranger.
DriverPixelCount DriverCountPixels(const DriverImage& image, RECT area, COLORREF background, COLORREF text,
                                   const std::vector<RECT>& skip = std::vector<RECT>());
// "N pixels: B background, T text, S smoothed, O other (first R.. G.. B.. at x,y)".
std::string DriverPixelCountText(const DriverPixelCount& count);

// ---- Message box icons --------------------------------------------------------

// The standard icon a message box shows: MB_ICONQUESTION, MB_ICONINFORMATION,
// MB_ICONWARNING or MB_ICONERROR, found by comparing the pixels of its icon
// control with the platform's icons drawn here; 0 when it shows none of
// them. `detail` says how well each matched.
UINT DriverMessageBoxIcon(HWND box, std::string* detail);

#endif
