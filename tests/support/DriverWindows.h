// Driver helpers (DriverWindows.cpp): another process's windows seen from
// outside, the messages sent and posted to them, their focus and the
// foreground.
#ifndef ORVENDA_DRIVER_WINDOWS_H
#define ORVENDA_DRIVER_WINDOWS_H

#include <windows.h>

#include <string>
#include <vector>

#include "DriverChecks.h"

// ---- Messages -----------------------------------------------------------------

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
// README.md): fails when the queue does not take it.
bool DriverPostAt(DriverWhere where, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  const std::string& name = std::string());
#define DriverPost(...) DriverPostAt(DRIVER_HERE, __VA_ARGS__)
// Waits until the window's thread answers a sent WM_NULL (it is alive and
// not busy). Sent messages overtake queued input, so this does not prove
// that earlier keystrokes have been handled: wait for their visible effect.
bool DriverSync(HWND window, DWORD timeoutMs);

// ---- Finding windows ------------------------------------------------------------

// Visible top-level windows of process pid with the class (NULL: any) and the
// caption (NULL: any). The caption is compared as Windows-1250 text.
std::vector<HWND> DriverFindTopWindows(DWORD pid, const char* className, const char* caption);
// Waits for a visible top-level window of process pid with the class and the
// caption, other than `exclude` (may be NULL). Returns NULL on timeout.
HWND DriverWaitForTopWindow(DWORD pid, const char* className, const char* caption,
                            HWND exclude, DWORD timeoutMs);
// Waits until the window is gone (destroyed) or hidden.
bool DriverWaitWindowGone(HWND window, DWORD timeoutMs);
std::string DriverClassName(HWND window);
// Window text through WM_GETTEXT (works across processes), as Windows-1250 text.
std::string DriverWindowText(HWND window);
// Waits until the window and every window inside it have painted (no update
// region left anywhere): what a capture shows is then what was drawn.
bool DriverWaitPainted(HWND window, DWORD timeoutMs);

// ---- Placement ---------------------------------------------------------------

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

// ---- Focus and foreground -------------------------------------------------------

// The window that has the keyboard focus in the thread of `window`
// (GetGUIThreadInfo, works across processes). NULL when none.
HWND DriverFocus(HWND window);
// Waits until the focus in the thread of `window` is on `expected`.
bool DriverWaitFocus(HWND window, HWND expected, DWORD timeoutMs);
// Waits (DRIVER_TIMEOUT) until the focus in the thread of `window` is on
// `expected` and records the check, naming where it is on failure.
bool DriverCheckFocusAt(DriverWhere where, HWND window, HWND expected, const std::string& name);
#define DriverCheckFocus(...) DriverCheckFocusAt(DRIVER_HERE, __VA_ARGS__)
// Records a check that two windows are the same, naming both on failure.
bool DriverCheckSameWindowAt(DriverWhere where, HWND actual, HWND expected, const std::string& name);
#define DriverCheckSameWindow(...) DriverCheckSameWindowAt(DRIVER_HERE, __VA_ARGS__)
// Brings the top-level window to the foreground and waits until it is.
// A verb (see README.md): fails when it does not come to the front.
bool DriverActivateAt(DriverWhere where, HWND topLevel, DWORD timeoutMs, const std::string& name = std::string());
#define DriverActivate(...) DriverActivateAt(DRIVER_HERE, __VA_ARGS__)

// ---- For the library's other parts ---------------------------------------------

// A verb's action without its report, saying in *why what did not come: a
// verb that uses another reports once, at its own caller's line.
bool DriverActivateWhy(HWND topLevel, DWORD timeoutMs, std::string* why);
// "class \"caption\"" of a window, for a why.
std::string DriverWindowName(HWND window);

#endif
