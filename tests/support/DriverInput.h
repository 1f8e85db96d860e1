// Driver helpers (DriverInput.cpp): keyboard, mouse, window-state, menu and
// clipboard input as a person gives it, and the seeded random source with
// its key mix.
#ifndef ORVENDA_DRIVER_INPUT_H
#define ORVENDA_DRIVER_INPUT_H

#include <windows.h>

#include <string>

#include "DriverProcess.h"
#include "DriverShared.h"

// ---- Input ------------------------------------------------------------------------

// Brings the top-level window to the foreground and waits until it is.
// A verb (see DriverSupport.h): fails when it does not come to the front.
bool DriverActivateAt(DriverWhere where, HWND topLevel, DWORD timeoutMs, const std::string& name = std::string());
#define DriverActivate(...) DriverActivateAt(DRIVER_HERE, __VA_ARGS__)
// Moves the mouse to a point of the window (client coordinates; a point
// above the client area reaches its menu bar or caption) or its centre, and
// clicks the left button there through SendInput, once the point lies on
// the window (nothing covers it, the window is shown and enabled). A click
// on the spot of the previous one waits out the double-click time first.
// A verb (see DriverSupport.h).
bool DriverClickAt(DriverWhere where, HWND window, int clientX, int clientY, const std::string& name = std::string());
#define DriverClick(...) DriverClickAt(DRIVER_HERE, __VA_ARGS__)
bool DriverClickCentreAt(DriverWhere where, HWND window, const std::string& name = std::string());
#define DriverClickCentre(...) DriverClickCentreAt(DRIVER_HERE, __VA_ARGS__)
// Presses and releases a virtual key, with Shift/Ctrl/Alt held as asked
// (modifier flags below). Keystrokes go through SendInput to the foreground
// window's focus, as from the keyboard: the verbs that activate and focus
// come first.
enum { DRIVER_SHIFT = 1, DRIVER_CTRL = 2, DRIVER_ALT = 4 };
void DriverKey(WORD vk, int modifiers = 0);
// Types an ANSI (Windows-1250) text: characters with a key on the current
// layout are typed with that key (and Shift where needed), the others as
// Unicode characters (KEYEVENTF_UNICODE).
void DriverTypeText(const std::string& text);
// Types one UTF-16 unit as a Unicode character (any value, also outside
// Windows-1250).
void DriverTypeUnicode(wchar_t ch);
// Scrolls a list part (class ComboLBox) as its scroll bar does: WM_VSCROLL
// with the scroll code (SB_PAGEDOWN, SB_TOP ...) and SB_ENDSCROLL, sent, so
// the list has scrolled when the call returns. Returns its top index then;
// a verb (see DriverSupport.h): -1 when the list does not answer.
int DriverScrollAt(DriverWhere where, HWND list, int code, const std::string& name = std::string());
#define DriverScroll(...) DriverScrollAt(DRIVER_HERE, __VA_ARGS__)
// Minimises, maximises or restores a top-level window (SC_MINIMIZE,
// SC_MAXIMIZE, SC_RESTORE) by the command its caption buttons and window
// menu send, or with `byCaptionButton` by a click on the button itself
// (SC_MINIMIZE, SC_MAXIMIZE), and waits until it is done: iconic; zoomed
// with the client area grown; shown, neither iconic nor zoomed. A verb.
bool DriverWindowStateAt(DriverWhere where, HWND window, UINT command, bool byCaptionButton = false,
                         const std::string& name = std::string());
#define DriverWindowState(...) DriverWindowStateAt(DRIVER_HERE, __VA_ARGS__)
// Chooses a menu item as a person does: brings the dialog to the front,
// opens the menu with its keys (Alt+letter, Alt+Space) or with a click at a
// point of the dialog (client coordinates, the menu bar above them), waits
// until the pop-up is shown and its menu loop runs (a key that came earlier
// would reach the menu bar instead), presses the item's access key and
// waits for the pop-up to close. A verb (see DriverSupport.h).
bool DriverChooseMenuItemAt(DriverWhere where, const DriverProcess& process, WORD barKey, int barModifiers,
                            WORD itemKey, const std::string& name = std::string());
#define DriverChooseMenuItem(...) DriverChooseMenuItemAt(DRIVER_HERE, __VA_ARGS__)
bool DriverChooseMenuItemByClickAt(DriverWhere where, const DriverProcess& process, int clientX, int clientY,
                                   WORD itemKey, const std::string& name = std::string());
#define DriverChooseMenuItemByClick(...) DriverChooseMenuItemByClickAt(DRIVER_HERE, __VA_ARGS__)
// Waits until the window's thread answers a sent WM_NULL (it is alive and
// not busy). Sent messages overtake queued input, so this does not prove
// that earlier keystrokes have been handled: wait for their visible effect.
bool DriverSync(HWND window, DWORD timeoutMs);
// The window that has the keyboard focus in the thread of `window`
// (GetGUIThreadInfo, works across processes). NULL when none.
HWND DriverFocus(HWND window);
// Waits until the focus in the thread of `window` is on `expected`.
bool DriverWaitFocus(HWND window, HWND expected, DWORD timeoutMs);
// Puts the focus into a list's edit field as a person would (a click at its
// right end unless it has the focus already) and waits until it is there.
// A verb (see DriverSupport.h).
bool DriverFocusEditAt(DriverWhere where, HWND dialog, HWND combo, const std::string& name = std::string());
#define DriverFocusEdit(...) DriverFocusEditAt(DRIVER_HERE, __VA_ARGS__)
// Empties the focused edit field (Home, Shift+End, Delete) and waits until
// the field is empty. A verb (see DriverSupport.h).
bool DriverClearEditAt(DriverWhere where, HWND combo, const std::string& name = std::string());
#define DriverClearEdit(...) DriverClearEditAt(DRIVER_HERE, __VA_ARGS__)
// The one way to type into a field: brings the dialog to the front, focuses
// and empties a list's edit field, types the text and waits until the field
// shows it. A verb (see DriverSupport.h).
bool DriverTypeIntoAt(DriverWhere where, HWND dialog, HWND combo, const std::string& text,
                      const std::string& name = std::string());
#define DriverTypeInto(...) DriverTypeIntoAt(DRIVER_HERE, __VA_ARGS__)
// Leaves a state that a later step must keep: types `placeText` into the
// place field, then chooses the code list's item `index` with Down from the
// code field (index + 1 presses) and waits until that item is chosen and
// shown. A verb (see DriverSupport.h).
bool DriverChooseCodeAt(DriverWhere where, const DriverProcess& process, const std::string& placeText, int index,
                        const std::string& name = std::string());
#define DriverChooseCode(...) DriverChooseCodeAt(DRIVER_HERE, __VA_ARGS__)
// Puts UTF-16 text on the clipboard; true on success.
bool DriverSetClipboard(const std::wstring& text);

// ---- Random input --------------------------------------------------------------

// One seeded random source (xorshift64*) for every driver, so that a printed
// seed replays a run.
struct DriverRandom {
    unsigned long long state;
};
// The state for a seed; runs that need many independent sequences seed each
// with (seed + sequence number).
DriverRandom DriverSeed(unsigned long long seed);
unsigned long long DriverRandomNext(DriverRandom* random);
// 0 <= result < bound (0 when bound is 0).
unsigned DriverRandomBelow(DriverRandom* random, unsigned bound);

// One random keystroke, drawn from a mix: a string of kind letters, each
// followed by an optional weight (default 1), e.g. "pbacvxz" or "p30e15m44a6".
//   p  printable ASCII character          e  Czech or Slovak letter
//   u  character outside Windows-1250 or an awkward one inside it (typed
//      as a Unicode character: CJK, Cyrillic, BOM, U+FFFF, soft hyphen ...)
//   b  Backspace        d  Delete        h  Home or Left
//   m  a moving or editing key (Backspace, Delete, Insert, Home, End, arrows,
//      Page Up/Down), with Shift one time in four and Ctrl one time in six
//   a c v x z  Ctrl with that letter (select all, copy, paste, cut, undo)
// Character kinds come with `ch` set and are sent as Unicode characters; key
// kinds with `vk` and `modifiers`.
struct DriverKeyStep {
    char kind;
    wchar_t ch;  // 0 for a key
    WORD vk;
    int modifiers;
};
DriverKeyStep DriverRandomKey(DriverRandom* random, const char* mix);
// A random character of one of the character kinds p, e, u.
wchar_t DriverRandomChar(DriverRandom* random, char kind);
void DriverSendKeyStep(const DriverKeyStep& step);
// Short text for a log of what was sent: "U+0041", "C-S-vk24", "C-V".
std::string DriverKeyStepText(const DriverKeyStep& step);

#endif
