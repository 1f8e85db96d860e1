// Driver helpers (DriverInput.cpp): keyboard, mouse, window-state, menu and
// clipboard input as a person gives it, and the marker whose effect comes
// back once the program has handled what came before.
#ifndef ORVENDA_DRIVER_INPUT_H
#define ORVENDA_DRIVER_INPUT_H

#include <windows.h>

#include <string>

#include "DriverChecks.h"
#include "DriverProcess.h"

// ---- Input ------------------------------------------------------------------------

// Moves the mouse to a point of the window (client coordinates; a point
// above the client area reaches its menu bar or caption) or its centre, and
// clicks the left button there through SendInput, once the point lies on
// the window (nothing covers it, the window is shown and enabled). A click
// on the spot of the previous one waits out the double-click time first.
// A verb (see README.md).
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
// Types a Windows-1250 text: characters with a key on the current
// layout are typed with that key (and Shift where needed), the others as
// Unicode characters (KEYEVENTF_UNICODE).
void DriverTypeText(const std::string& text);
// Types one UTF-16 unit as a Unicode character (any value, also outside
// Windows-1250).
void DriverTypeUnicode(wchar_t ch);
// Scrolls a list part (class ComboLBox) as its scroll bar does: WM_VSCROLL
// with the scroll code (SB_PAGEDOWN, SB_TOP ...) and SB_ENDSCROLL, sent, so
// the list has scrolled when the call returns. Returns its top index then;
// a verb (see README.md): -1 when the list does not answer.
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
// waits for the pop-up to close. A verb (see README.md).
bool DriverChooseMenuItemAt(DriverWhere where, const DriverProcess& process, WORD barKey, int barModifiers,
                            WORD itemKey, const std::string& name = std::string());
#define DriverChooseMenuItem(...) DriverChooseMenuItemAt(DRIVER_HERE, __VA_ARGS__)
bool DriverChooseMenuItemByClickAt(DriverWhere where, const DriverProcess& process, int clientX, int clientY,
                                   WORD itemKey, const std::string& name = std::string());
#define DriverChooseMenuItemByClick(...) DriverChooseMenuItemByClickAt(DRIVER_HERE, __VA_ARGS__)
// Puts the focus into a list's edit field as a person would (a click at its
// right end unless it has the focus already) and waits until it is there.
// A verb (see README.md).
bool DriverFocusEditAt(DriverWhere where, HWND dialog, HWND combo, const std::string& name = std::string());
#define DriverFocusEdit(...) DriverFocusEditAt(DRIVER_HERE, __VA_ARGS__)
// Empties the focused edit field (Home, Shift+End, Delete) and waits until
// the field is empty. A verb (see README.md).
bool DriverClearEditAt(DriverWhere where, HWND combo, const std::string& name = std::string());
#define DriverClearEdit(...) DriverClearEditAt(DRIVER_HERE, __VA_ARGS__)
// The one way to type into a field: brings the dialog to the front, focuses
// and empties a list's edit field, types the text and waits until the field
// shows it. A verb (see README.md).
bool DriverTypeIntoAt(DriverWhere where, HWND dialog, HWND combo, const std::string& text,
                      const std::string& name = std::string());
#define DriverTypeInto(...) DriverTypeIntoAt(DRIVER_HERE, __VA_ARGS__)
// Leaves a state that a later step must keep: types `placeText` into the
// place field, then chooses the code list's item `index` with Down from the
// code field (index + 1 presses) and waits until that item is chosen and
// shown. A verb (see README.md).
bool DriverChooseCodeAt(DriverWhere where, const DriverProcess& process, const std::string& placeText, int index,
                        const std::string& name = std::string());
#define DriverChooseCode(...) DriverChooseCodeAt(DRIVER_HERE, __VA_ARGS__)
// Puts UTF-16 text on the clipboard; true on success.
bool DriverSetClipboard(const std::wstring& text);

// ---- Positive signals -----------------------------------------------------------

// Keystrokes into a list's edit field whose effect comes back: a marker
// typed into the field, emptied for it, and taken away again (the field's
// text, and the list's top line and selection, are put back). Keystrokes and
// posted messages sent before them have then been handled, so a box they
// would have opened is open by now. False, saying why, when the marker did
// not come back or the list could not be put back as it was.
bool DriverMarkerComesBack(const DriverProcess& process, int list);

// ---- For the library's other parts ---------------------------------------------

// Each verb's action without its report, saying in *why what did not come:
// a verb that uses another reports once, at its own caller's line.
bool DriverClickWhy(HWND window, int clientX, int clientY, std::string* why);
bool DriverFocusEditWhy(HWND dialog, HWND combo, std::string* why);
bool DriverClearEditWhy(HWND combo, std::string* why);
// The caption buttons from the right: 0 close, 1 maximise, 2 minimise.
bool DriverClickCaptionButtonWhy(HWND window, int fromRight, std::string* why);
bool DriverMenuItemWhy(const DriverProcess& process, WORD barKey, int barModifiers, WORD itemKey, std::string* why);

#endif
