// Driver helpers (DriverProcess.cpp): the program's process, its windows, the
// messages sent and posted to them, its message boxes and the ways to ask it
// to exit.
#ifndef ORVENDA_DRIVER_PROCESS_H
#define ORVENDA_DRIVER_PROCESS_H

#include <windows.h>

#include <string>
#include <vector>

#include "DriverShared.h"

// ---- The program's process --------------------------------------------------

// Indexes of the two lists in the arrays below and in the table helpers
// (DriverLists.h).
enum { DRIVER_CODE = 0, DRIVER_PLACE = 1 };

struct DriverProcess {
    PROCESS_INFORMATION info;  // hProcess / hThread are owned here
    HWND dialog;               // the main dialog, once found
    // Its parts, once found: [DRIVER_CODE] the code list (1002),
    // [DRIVER_PLACE] the place list (1003).
    HWND combos[2];
    HWND edits[2];  // the combo boxes' edit fields
    HWND lists[2];  // the combo boxes' list parts (class ComboLBox)
};

// A path as Windows programs take it: a Unix path ("/work/...") becomes
// "Z:\\work\\..." (Wine maps Z: to the root); other paths pass unchanged.
std::string DriverWindowsPath(const char* path);
// Creates the process and nothing more; for timing the start itself (bench).
// Drivers start the program with DriverStartProgram.
bool DriverStart(const char* exePath, const char* args, DriverProcess* process);
// The one way a driver starts the program: starts it with an optional command
// line tail (args may be NULL), waits (DRIVER_START_TIMEOUT) for its main
// dialog (the visible dialog of the process that holds both lists), finds
// its parts, waits until the program is idle and brings the dialog to the
// foreground. Says on standard output what went wrong; on failure the
// process is ended.
bool DriverStartProgram(const char* exePath, const char* args, DriverProcess* process);
// Finds the dialog's parts (lists, their edit fields and list parts).
void DriverFindParts(DriverProcess* process);
// Lets the program digest what it was sent: waits until it is idle and has
// answered two messages (input queued before the first is handled by then).
bool DriverSettle(const DriverProcess& process, DWORD timeoutMs = DRIVER_ANSWER_TIMEOUT);
// Waits for the process to end. Returns true and the exit code on exit.
bool DriverWaitForExit(DriverProcess* process, DWORD timeoutMs, DWORD* exitCode);
bool DriverIsRunning(const DriverProcess* process);
// Exit code of a process that has ended (STILL_ACTIVE while it runs).
DWORD DriverExitCode(const DriverProcess& process);
// Ends the process (TerminateProcess) if it still runs and closes its handles.
void DriverKill(DriverProcess* process);
// Closes the handles of a process that has ended.
void DriverClose(DriverProcess* process);
// A crash ends the process instead of opening Wine's crash dialog.
void DriverNoCrashDialog();

// ---- Windows -----------------------------------------------------------------

// Visible top-level windows of process pid with the class (NULL: any) and the
// caption (NULL: any). The caption is compared as ANSI text.
std::vector<HWND> DriverFindTopWindows(DWORD pid, const char* className, const char* caption);
// Waits for a visible top-level window of process pid with the class and the
// caption, other than `exclude` (may be NULL). Returns NULL on timeout.
HWND DriverWaitForTopWindow(DWORD pid, const char* className, const char* caption,
                            HWND exclude, DWORD timeoutMs);
// Visible top-level windows of the process other than its main dialog:
// message boxes, menus, crash dialogs, anything unexpected.
std::vector<HWND> DriverOtherWindows(const DriverProcess& process);
// Waits until exactly `count` such windows are open (or the process ends);
// returns those open at the end.
std::vector<HWND> DriverWaitOtherWindows(const DriverProcess& process, size_t count, DWORD timeoutMs);
// The one way to send: a message to a window of the program, waiting for
// the answer at most DRIVER_ANSWER_TIMEOUT (scaled). True when it came
// (then in *result, which may be NULL). W form, or A form when `ansi` (the
// platform converts the text or character as it would for a keyboard).
bool DriverSendAnswered(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = NULL,
                        bool ansi = false);
// The same for reading a value: the answer, or `failed` when none came.
LRESULT DriverSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT failed = 0);
// The one way to post: a message (W form) into the queue of a window of the
// program, as the platform posts commands and notifications. A verb (see
// DriverSupport.h): fails when the queue does not take it.
bool DriverPostAt(DriverWhere where, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  const std::string& name = std::string());
#define DriverPost(...) DriverPostAt(DRIVER_HERE, __VA_ARGS__)
// Waits until the window and every window inside it have painted (no update
// region left anywhere): what a capture shows is then what was drawn.
bool DriverWaitPainted(HWND window, DWORD timeoutMs);
// Waits until the window is gone (destroyed) or hidden.
bool DriverWaitWindowGone(HWND window, DWORD timeoutMs);
std::string DriverClassName(HWND window);
// Window text through WM_GETTEXT (works across processes), as ANSI text.
std::string DriverWindowText(HWND window);
// Direct children of window with the class (NULL: any), in Z order.
std::vector<HWND> DriverChildren(HWND window, const char* className);
// Rectangle of the child window (frame included) in the coordinates of
// parent's client area.
RECT DriverChildRect(HWND parent, HWND child);
// The child's client area in the coordinates of parent's client area.
RECT DriverChildClientRect(HWND parent, HWND child);
// Dialog base units of a dialog font, computed the way the platform does it
// for a DS_SETFONT dialog (average width of the 52 letters, font height).
// MapDialogRect cannot be used on another process's dialog under Wine: it
// fails there and leaves the rectangle unchanged.
bool DriverDialogBaseUnits(const char* face, int points, int weight, int charset, int* baseX, int* baseY);
// Dialog units to pixels with those base units, as the dialog manager places
// a control: position and size each mapped and rounded (so the right edge
// can differ by one pixel from MapDialogRect's mapping of the edge itself).
RECT DriverMapDialogUnits(int baseX, int baseY, int x, int y, int width, int height);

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
// failure says what the box's state was. A verb (see DriverSupport.h).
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
// DriverSupport.h).
HWND DriverAskExitAt(DriverWhere where, const DriverProcess& process, DriverExitRoute route, HWND open,
                     const std::string& name = std::string());
#define DriverAskExit(...) DriverAskExitAt(DRIVER_HERE, __VA_ARGS__)
// Asks by the route, answers Yes and waits for the end; its exit code in *exitCode.
bool DriverExit(DriverProcess* process, DriverExitRoute route, DWORD* exitCode);
// The same as a check: "<name>: <route> and Yes end it with <code>".
bool DriverCheckExitAt(DriverWhere where, DriverProcess* process, DriverExitRoute route, const std::string& name);
#define DriverCheckExit(...) DriverCheckExitAt(DRIVER_HERE, __VA_ARGS__)

// ---- Positive signals -----------------------------------------------------------

// Keystrokes into a list's edit field whose effect comes back: a marker
// typed into the field, emptied for it, and taken away again (the field's
// text, and the list's top line and selection, are put back). Keystrokes and
// posted messages sent before them have then been handled, so a box they
// would have opened is open by now. False, saying why, when the marker did
// not come back or the list could not be put back as it was.
bool DriverMarkerComesBack(const DriverProcess& process, int list);

#endif
