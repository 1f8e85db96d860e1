// Driver helpers: pixels of the program's windows, how an area's pixels fall
// between its colours, and what a message box's icon shows. See DriverPixels.h.
#include "DriverPixels.h"

#include <cstdio>

// ---- Pixels -------------------------------------------------------------------------

bool DriverCapture(HWND window, bool whole, DriverImage* image)
{
    RECT rect;
    // The window rectangle is already in screen coordinates. The client rectangle starts at 0,0,
    // so MapWindowPoints turns both its corners into screen coordinates for the BitBlt from the
    // screen DC.
    if (whole) {
        GetWindowRect(window, &rect);
    } else {
        GetClientRect(window, &rect);
        MapWindowPoints(window, NULL, (POINT*)&rect, 2);
    }
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    // An empty or inverted rectangle gives false and leaves image untouched.
    if (width <= 0 || height <= 0)
        return false;

    BITMAPINFO info;
    ZeroMemory(&info, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    // At 32 bits per pixel every row is a whole number of DWORDs with no padding, so pixel i of
    // the top-down image is simply source[i].
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    bool ok = false;
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // The copy is taken from the screen, so whatever covers the window there is captured too.
        // CAPTUREBLT includes layered windows.
        ok = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT) != FALSE;
        // The old bitmap is selected back first, because a bitmap still selected into a DC cannot
        // be deleted.
        SelectObject(memory, old);
    }
    if (ok) {
        image->width = width;
        image->height = height;
        image->pixels.resize(size_t(width) * height);
        const DWORD* source = (const DWORD*)bits;
        for (size_t i = 0; i < image->pixels.size(); ++i) {
            DWORD bgr = source[i];
            // DIB pixels hold blue in the low byte, while COLORREF keeps red low. The shifts swap
            // them, so 0x00402010 becomes RGB(0x40, 0x20, 0x10).
            image->pixels[i] = RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
        }
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return ok;
}

COLORREF DriverPixel(const DriverImage& image, int x, int y)
{
    // Out-of-range coordinates return CLR_INVALID, which no RGB() value equals.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return CLR_INVALID;
    return image.pixels[size_t(y) * image.width + x];
}

bool DriverSaveBmp(const DriverImage& image, const char* path)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes, which rounds up
    // to 16.
    int rowBytes = (image.width * 3 + 3) & ~3;
    BITMAPFILEHEADER header;
    BITMAPINFOHEADER info;
    ZeroMemory(&header, sizeof header);
    ZeroMemory(&info, sizeof info);
    // The 'BM' signature, stored little-endian.
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + DWORD(rowBytes) * image.height;
    info.biSize = sizeof info;
    info.biWidth = image.width;
    info.biHeight = image.height;  // bottom-up rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    fwrite(&header, sizeof header, 1, file);
    fwrite(&info, sizeof info, 1, file);
    std::vector<unsigned char> row(size_t(rowBytes), 0);
    // Rows are written from the last image row upward to match the positive biHeight. Padding
    // bytes stay 0 from the row's initialisation.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            COLORREF colour = DriverPixel(image, x, y);
            row[size_t(x) * 3 + 0] = GetBValue(colour);
            row[size_t(x) * 3 + 1] = GetGValue(colour);
            row[size_t(x) * 3 + 2] = GetRValue(colour);
        }
        fwrite(row.data(), 1, row.size(), file);
    }
    fclose(file);
    // Returns false only when the file cannot be opened.
    return true;
}

std::string DriverColourText(COLORREF colour)
{
    char text[40];
    snprintf(text, sizeof text, "R%d G%d B%d", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// ---- Counting an area's colours ----------------------------------------------------

// Each channel of the pixel between that channel of the two colours, give or
// take a little.
static bool ColourBetween(COLORREF pixel, COLORREF from, COLORREF to)
{
    // The tolerance widens each channel's range. Background R 255 with text R 0 accepts any R,
    // while both at 128 accept 122 to 134.
    const int tolerance = 6;
    int p[3] = {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
    int f[3] = {GetRValue(from), GetGValue(from), GetBValue(from)};
    int t[3] = {GetRValue(to), GetGValue(to), GetBValue(to)};
    for (int i = 0; i < 3; ++i) {
        // Taking low and high makes the order of from and to irrelevant.
        int low = f[i] < t[i] ? f[i] : t[i];
        int high = f[i] < t[i] ? t[i] : f[i];
        if (p[i] < low - tolerance || p[i] > high + tolerance)
            return false;
    }
    return true;
}

static bool InAnyRect(const std::vector<RECT>& rects, POINT point)
{
    for (const RECT& rect : rects)
        if (PtInRect(&rect, point))
            return true;
    return false;
}

DriverPixelCount DriverCountPixels(const DriverImage& image, RECT area, COLORREF background, COLORREF text,
                                   const std::vector<RECT>& skip)
{
    DriverPixelCount count = {};
    // CLR_INVALID as the text colour turns off the text and between classes, so every pixel that
    // is not background becomes a stranger.
    bool hasText = text != CLR_INVALID;
    // The area is clipped to the image. An area wholly outside it leaves the loops empty and every
    // count at 0.
    int left = area.left < 0 ? 0 : area.left;
    int top = area.top < 0 ? 0 : area.top;
    int right = area.right > image.width ? image.width : area.right;
    int bottom = area.bottom > image.height ? image.height : area.bottom;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            POINT point = {x, y};
            // Skipped pixels are left out of pixels too, so the totals cover only the pixels
            // examined.
            if (InAnyRect(skip, point))
                continue;
            COLORREF pixel = DriverPixel(image, x, y);
            ++count.pixels;
            // Exact matches are tested before the tolerant range, so a pixel equal to the
            // background or text colour is never counted as between.
            if (pixel == background) {
                ++count.background;
            } else if (hasText && pixel == text) {
                ++count.text;
            } else if (hasText && ColourBetween(pixel, background, text)) {
                ++count.between;
            } else if (count.strangers++ == 0) {
                count.firstStranger = pixel;
                count.firstStrangerAt = point;
            }
        }
    }
    return count;
}

std::string DriverPixelCountText(const DriverPixelCount& count)
{
    std::string text = std::to_string(count.pixels) + " pixels: " + std::to_string(count.background) +
                       " background, " + std::to_string(count.text) + " text, " + std::to_string(count.between) +
                       " smoothed, " + std::to_string(count.strangers) + " other";
    // The first stranger is named only when there is one, since otherwise its fields are still
    // zero.
    if (count.strangers)
        text += " (first " + DriverColourText(count.firstStranger) + " at " +
                std::to_string(count.firstStrangerAt.x) + "," + std::to_string(count.firstStrangerAt.y) + ")";
    return text;
}

// ---- Message box icons ----------------------------------------------------------

// Draws an icon at the given size on a black and on a white ground: where
// the two agree the icon covers the ground, and that is its colour.
static bool RenderIcon(HICON icon, int width, int height, DriverImage* onBlack, DriverImage* onWhite)
{
    BITMAPINFO info;
    ZeroMemory(&info, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HDC memory = CreateCompatibleDC(NULL);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    bool ok = memory && bitmap;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        DriverImage* images[2] = {onBlack, onWhite};
        // The same DIB serves both grounds. Each pass fills it, draws the icon and copies it out
        // before the next fill overwrites it.
        for (int ground = 0; ground < 2; ++ground) {
            RECT all = {0, 0, width, height};
            FillRect(memory, &all, (HBRUSH)GetStockObject(ground == 0 ? BLACK_BRUSH : WHITE_BRUSH));
            // Once a draw fails, ok stays false and later draws are skipped, but the images are
            // still filled with the plain ground.
            ok = ok && DrawIconEx(memory, 0, 0, icon, width, height, 0, NULL, DI_NORMAL);
            // GdiFlush makes the batched GDI drawing reach the bits before they are read directly.
            GdiFlush();
            images[ground]->width = width;
            images[ground]->height = height;
            images[ground]->pixels.resize(size_t(width) * height);
            const DWORD* source = (const DWORD*)bits;
            for (size_t i = 0; i < images[ground]->pixels.size(); ++i)
                images[ground]->pixels[i] =
                    RGB((source[i] >> 16) & 0xFF, (source[i] >> 8) & 0xFF, source[i] & 0xFF);
        }
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    return ok;
}

// Share of the icon's covered pixels that the shown image has in the icon's colour.
static double IconMatch(const DriverImage& shown, HICON icon)
{
    DriverImage onBlack, onWhite;
    // The icon is rendered at the captured control's size, so pixel i of all three images lines
    // up. A failed render scores 0.
    if (!RenderIcon(icon, shown.width, shown.height, &onBlack, &onWhite))
        return 0;
    long covered = 0, same = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i) {
        // A pixel that differs between the black and the white ground is not fully covered by the
        // icon, so it stays out of the comparison.
        if (onBlack.pixels[i] != onWhite.pixels[i])
            continue;
        ++covered;
        same += shown.pixels[i] == onBlack.pixels[i];
    }
    // An icon that covers nothing scores 0 instead of dividing by zero. For example, 900 covered
    // pixels with 873 equal score 0.97.
    return covered ? double(same) / double(covered) : 0;
}

UINT DriverMessageBoxIcon(HWND box, std::string* detail)
{
    // The icon control of the platform's message box template.
    HWND control = GetDlgItem(box, 1088);
    DriverImage shown;
    // A missing, hidden or uncapturable icon control returns 0, with that reason in detail.
    if (!control || !IsWindowVisible(control) || !DriverCapture(control, false, &shown)) {
        *detail = "no icon shown";
        return 0;
    }
    static const struct {
        UINT flag;
        LPCWSTR id;
        const char* name;
    } icons[] = {
        {MB_ICONQUESTION, MAKEINTRESOURCEW(32514), "question"},
        {MB_ICONINFORMATION, MAKEINTRESOURCEW(32516), "information"},
        {MB_ICONWARNING, MAKEINTRESOURCEW(32515), "warning"},
        {MB_ICONERROR, MAKEINTRESOURCEW(32513), "error"},
    };
    UINT best = 0;
    double bestMatch = 0;
    // Cleared here so that the separator test below sees an empty string for the first icon.
    detail->clear();
    for (const auto& icon : icons) {
        double match = IconMatch(shown, LoadIconW(NULL, icon.id));
        char text[64];
        // detail lists every icon's score as a whole percent, such as "question 3 %, information
        // 98 %".
        snprintf(text, sizeof text, "%s%s %.0f %%", detail->empty() ? "" : ", ", icon.name, match * 100);
        *detail += text;
        // Strict greater-than keeps the earlier icon on a tie, and an icon scoring 0 never becomes
        // best.
        if (match > bestMatch) {
            bestMatch = match;
            best = icon.flag;
        }
    }
    // The shown icon is the platform's own, drawn the same way: all but a
    // few pixels agree; another icon agrees only where the two share colours.
    return bestMatch >= 0.95 ? best : 0;
}
