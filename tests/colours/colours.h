// What the colour groups share: the program's path, starting it
// and refusing its exit, the steps that make it paint again, and the look
// at its window's colours. resources.cpp, window.cpp and brushes.cpp each
// hold one group; main.cpp runs the one named.
#ifndef ORVENDA_COLOURS_H
#define ORVENDA_COLOURS_H

#include <string>

#include "DriverChecks.h"
#include "DriverProcess.h"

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
// Scrolls a list a page down as its scroll bar does (DriverScroll with
// SB_PAGEDOWN); returns how far its top index moved.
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
