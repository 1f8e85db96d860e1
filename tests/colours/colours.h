// What the colour groups share: the program's path and colours, starting it
// and asking it to close, the steps that make it paint again, and the look
// at its window's colours. resources.cpp, window.cpp and brushes.cpp each
// hold one group; main.cpp runs the one named.
#ifndef ORVENDA_COLOURS_H
#define ORVENDA_COLOURS_H

#include <string>

#include "DriverSupport.h"

// The program's colour scheme.
const COLORREF kViolet = RGB(64, 0, 255);    // dialog, list and edit field background
const COLORREF kBlack = RGB(0, 0, 0);        // label background
const COLORREF kWhite = RGB(255, 255, 255);  // edit field text
const COLORREF kGreen = RGB(2, 255, 2);      // list text
const COLORREF kGold = RGB(219, 206, 23);    // label text

extern std::string g_programPath;

// The running program and the parts of its dialog.
struct Window {
    DriverProcess process;
    HWND dialog;
    HWND labels[2];  // "Směrovací číslo", "Obec"
    HWND combos[2];  // code list, place list
    HWND edits[2];
    HWND lists[2];
};

// Starts the program and finds its parts, recorded as checks.
bool StartProgram(Window* window);
// Asks for the exit and refuses it: the box must come and go.
bool RefuseExit(Window* window);
// Ends the program through a confirmed exit and checks its exit code.
void ConfirmExit(Window* window, const char* context);
// Minimises or restores the window as its window menu does, and waits until
// it is done.
bool Minimise(HWND dialog);
bool Restore(HWND dialog);
// Scrolls a list a page down as a click below its scroll box does; returns
// how far its top index moved.
int ScrollList(const Window& window, int which);

// Waits until the window shows its colours (painting may lag behind under
// load), then records one check per area on the last look: the client area,
// both labels, both lists and both edit fields (with white text when
// wantEditText, else empty).
#define CheckColours(...) CheckColoursAt(DRIVER_HERE, __VA_ARGS__)
void CheckColoursAt(DriverWhere where, const Window& window, const std::string& when, bool wantEditText);

// The groups.
void TestResources();
void TestWindow();
void TestBrushes();

#endif
