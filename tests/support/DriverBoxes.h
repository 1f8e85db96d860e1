// Driver helpers (DriverBoxes.cpp): the program's message boxes, read and
// answered, and the ways to ask it to exit.
#ifndef ORVENDA_DRIVER_BOXES_H
#define ORVENDA_DRIVER_BOXES_H

#include <windows.h>

#include <string>

#include "DriverChecks.h"
#include "DriverProcess.h"

// ---- Message boxes -------------------------------------------------------------

// Waits for a message box (class #32770) of process pid with the caption.
HWND DriverWaitForMessageBox(DWORD pid, const char* caption, HWND exclude, DWORD timeoutMs);
// The static text control of a message box (the one that holds its text,
// id 0xFFFF) and its button with the given id (IDYES, IDNO, IDOK ...).
std::string DriverMessageBoxText(HWND box);
HWND DriverMessageBoxButton(HWND box, int id);
// The one way to answer a box: waits until a click lands (the box shown and
// in front, the focus on one of its buttons, the button enabled and nothing
// covering it), clicks the button once, and waits for the box to go; the
// failure says what the box's state was. A verb (see README.md).
bool DriverAnswerBoxAt(DriverWhere where, HWND box, int button, const std::string& name = std::string());
#define DriverAnswerBox(...) DriverAnswerBoxAt(DRIVER_HERE, __VA_ARGS__)

// ---- Asking for the exit ------------------------------------------------------

// Every way of asking the program to close, as a person does it (the first
// five) or as the menu and the dialog manager post it (the last two).
enum DriverExitRoute {
    DRIVER_EXIT_ESC,
    DRIVER_EXIT_CLOSE_BOX,
    DRIVER_EXIT_WINDOW_MENU,
    DRIVER_EXIT_ALT_F4,
    DRIVER_EXIT_MENU_ITEM,
    DRIVER_EXIT_CANCEL_COMMAND,  // WM_COMMAND IDCANCEL, posted
    DRIVER_EXIT_EXIT_COMMAND,    // WM_COMMAND IDM_EXIT, posted
};
const char* DriverExitRouteName(DriverExitRoute route);
// The exit code a Yes gives: IDM_EXIT for the menu item and its command,
// IDCANCEL for the others.
DWORD DriverExitRouteCode(DriverExitRoute route);
// Asks for the exit by the route and waits for a confirmation box other than
// `open` (a box already open, or NULL). NULL when none came. A verb (see
// README.md).
HWND DriverAskExitAt(DriverWhere where, const DriverProcess& process, DriverExitRoute route, HWND open,
                     const std::string& name = std::string());
#define DriverAskExit(...) DriverAskExitAt(DRIVER_HERE, __VA_ARGS__)
// Asks by the route, answers Yes and waits for the end; its exit code in *exitCode.
bool DriverExit(DriverProcess* process, DriverExitRoute route, DWORD* exitCode);
// The same as a check: "<name>: <route> and Yes end it with <code>".
bool DriverCheckExitAt(DriverWhere where, DriverProcess* process, DriverExitRoute route, const std::string& name);
#define DriverCheckExit(...) DriverCheckExitAt(DRIVER_HERE, __VA_ARGS__)

#endif
