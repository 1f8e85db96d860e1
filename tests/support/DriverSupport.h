// Helpers for driver programs that work orvenda.exe from a separate process,
// as a person would: start it, wait for its window, find controls, read the
// lists, type real keystrokes, click, answer message boxes, wait for the exit
// code, measure the process, capture and count a window's pixels, count checks.
//
// Built only in the 64-bit Windows build (drivers run under Wine). To use it
// from another tests/ folder's CMakeLists.txt (inside its if(WIN32) branch):
//
//   if(NOT TARGET driver_support)
//     add_subdirectory(${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/tests/support)
//   endif()
//   target_link_libraries(my_driver PRIVATE driver_support)
//
// The library links the `directory` library too, so drivers can read the table.
//
// Conventions:
// - Every driver takes the program's path as its first argument that does not
//   begin with "--" (DriverArguments); options are "--name=value".
// - Every wait polls with one of the named timeouts below and returns false /
//   NULL when the time runs out; nothing relies on a fixed sleep. Timeouts
//   are multiplied by DriverTimeoutScale() (environment ORVENDA_TIMEOUT_SCALE,
//   default 1) so a loaded machine or an emulated program can be given more time.
// - Messages sent to the program's windows give up after DRIVER_ANSWER_TIMEOUT
//   (scaled): a hung program fails a check instead of hanging the driver.
// - Texts read from the program are 8-bit strings in the process's ANSI code
//   page, which is Windows-1250 under the Czech locale (the same bytes as the
//   directory's items); DriverExpectCzechLocale() checks that.
// - Checks: DriverCheck() counts passes and failures and prints failures with
//   file, line, what was found and what was expected; DriverSummary() prints
//   "N passed, F failed, K known platform limits, S skipped" and returns the
//   exit code.
// - An absence ("no box opened") is checked only after a positive signal that
//   the program has handled everything before: DriverMarkerComesBack.
// - Drivers act on the program only through the verbs here: start
//   (DriverStartProgram), wait (DriverWaitUntil and the DriverWait...
//   helpers), activate, click, scroll, type, choose a menu item, ask for the
//   exit, answer a box, set a window's state, post and send a message. Each
//   waits for the condition that makes its action land. Start and send
//   (DriverSendAnswered, DriverSend) hand back what they got for the
//   caller's check; every other verb, when its condition never comes,
//   records a failure at the caller's file and line ("FAIL file:line name:
//   why") and returns false (or NULL, -1). `name` names the case on that
//   line; without it the verb's own description stands. A verb given a name
//   counts as a passed check when it lands, one without counts nothing.
// - Under Wine (8.0) these do not work on another process's windows, so
//   the helpers avoid them: MapDialogRect (fails, rectangle unchanged; use
//   DriverDialogBaseUnits), GetMenuItemCount / GetMenuItemInfo on GetMenu()
//   (fail; load the menu from the program file with LoadLibraryExA(...,
//   LOAD_LIBRARY_AS_DATAFILE) and LoadMenuW instead), the A form of
//   CB_GETLBTEXT (returns UTF-16 bytes; the helpers send the W form),
//   GetGuiResources and GetProcessHandleCount (answer 0; DriverMeasure reads
//   the GDI handle table and the system handle list instead).
// - Wine's list search folds only ASCII letters to capitals: typing "ž"
//   does not find "Žabany", "Ž" does.
// Drivers outside tests/support send no input or messages of their own.
#ifndef ORVENDA_DRIVER_SUPPORT_H
#define ORVENDA_DRIVER_SUPPORT_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DriverTexts.h"
#include "resource.h"

enum {
    DRIVER_START_TIMEOUT = 60000,   // start until the window is shown with both lists
    DRIVER_TIMEOUT = 15000,         // one visible effect of one action
    DRIVER_ANSWER_TIMEOUT = 30000,  // one message answered by the program
    DRIVER_EXIT_TIMEOUT = 60000,    // a process ends after its last answer
};

// ---- Checks and reporting -------------------------------------------------

// Every check, skip and known limit names the file and line it stands on:
// the macros below pass them to the functions behind.
struct DriverWhere {
    const char* file;
    int line;
};
#define DRIVER_HERE (DriverWhere{__FILE__, __LINE__})

// Records one check. On failure prints "FAIL file:line name: detail" (detail
// may be empty). Returns ok, so callers can stop a dependent sequence.
bool DriverCheckAt(DriverWhere where, bool ok, const std::string& name, const std::string& detail = std::string());
#define DriverCheck(...) DriverCheckAt(DRIVER_HERE, __VA_ARGS__)
// Records a check that two strings are equal, printing both (escaped) on failure.
bool DriverCheckEqualAt(DriverWhere where, const std::string& actual, const std::string& expected,
                        const std::string& name);
#define DriverCheckEqual(...) DriverCheckEqualAt(DRIVER_HERE, __VA_ARGS__)
bool DriverCheckEqualIntAt(DriverWhere where, long long actual, long long expected, const std::string& name);
#define DriverCheckEqualInt(...) DriverCheckEqualIntAt(DRIVER_HERE, __VA_ARGS__)
// The verbs' report: on failure records one (named `name`, or `what` when
// the name is empty) with the why; on success counts a pass only when named.
bool DriverLandedAt(DriverWhere where, bool ok, const std::string& name, const char* what, const std::string& why);
// Records a check that two windows are the same, naming both on failure.
bool DriverCheckSameWindowAt(DriverWhere where, HWND actual, HWND expected, const std::string& name);
#define DriverCheckSameWindow(...) DriverCheckSameWindowAt(DRIVER_HERE, __VA_ARGS__)
// Waits (DRIVER_TIMEOUT) until a combo box's edit field shows the text and
// records the check, with what it showed at the end on failure.
bool DriverCheckEditTextAt(DriverWhere where, HWND combo, const std::string& expected, const std::string& name);
#define DriverCheckEditText(...) DriverCheckEditTextAt(DRIVER_HERE, __VA_ARGS__)
// Waits (DRIVER_TIMEOUT) until the focus in the thread of `window` is on
// `expected` and records the check, naming where it is on failure.
bool DriverCheckFocusAt(DriverWhere where, HWND window, HWND expected, const std::string& name);
#define DriverCheckFocus(...) DriverCheckFocusAt(DRIVER_HERE, __VA_ARGS__)
// Records a check that actual <= limit, printing both on failure.
bool DriverCheckAtMostAt(DriverWhere where, long long actual, long long limit, const std::string& name);
#define DriverCheckAtMost(...) DriverCheckAtMostAt(DRIVER_HERE, __VA_ARGS__)
// Records a case that could not be checked at all ("SKIP file:line name:
// why"). A skip is no pass: a driver with one ends with exit code 1.
void DriverSkipAt(DriverWhere where, const std::string& name, const std::string& why);
#define DriverSkip(...) DriverSkipAt(DRIVER_HERE, __VA_ARGS__)
// A check that a platform is known to fail. Where `limited` is false (another
// platform) it is an ordinary check. Where it is true, a failure is counted
// as a known platform limit ("KNOWN PLATFORM LIMIT file:line name: limit
// (detail)"), and a pass is a failure: the limit no longer holds and its
// note must go.
bool DriverCheckKnownLimitAt(DriverWhere where, bool limited, bool ok, const std::string& name,
                             const std::string& limit, const std::string& detail = std::string());
#define DriverCheckKnownLimit(...) DriverCheckKnownLimitAt(DRIVER_HERE, __VA_ARGS__)
// True under Wine (ntdll exports wine_get_version).
bool DriverUnderWine();
// Prints an informational line (flushed at once, so logs interleave properly).
void DriverLog(const char* format, ...);
// Prints "N passed, F failed, K known platform limits, S skipped" and returns
// 0 when nothing failed or was skipped and at least one check passed (a
// driver that checked nothing has not passed), 1 otherwise.
int DriverSummary();
int DriverFailures();
// Printable form of an 8-bit string: bytes below 0x20 and quotes escaped,
// the rest shown as UTF-8 converted from the ANSI code page.
std::string DriverShow(const std::string& text);

// ---- Command line -------------------------------------------------------------

// The arguments that do not begin with "--", in order: the program's path
// first, then whatever the driver takes (group names, ...). With fewer than
// `needed` of them, prints "usage: " and the usage text and ends the driver
// with exit code 2.
std::vector<std::string> DriverArguments(int argc, char** argv, size_t needed = 1, const char* usage = "");
// Value of "--name=value" (name given with its dashes), or the fallback.
unsigned long DriverOption(int argc, char** argv, const char* name, unsigned long fallback);
std::string DriverOptionText(int argc, char** argv, const char* name, const std::string& fallback);
// A file in the driver's own folder (a test build made beside it).
std::string DriverBesideSelf(const char* fileName);

// ---- Time -------------------------------------------------------------------

DWORD DriverTimeoutScale();
// Polls the condition every few milliseconds until it is true or the
// (scaled) timeout runs out. Returns the last result. The one way to wait.
bool DriverWaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);
// Milliseconds since some fixed point, from the high-resolution counter.
double DriverNowMs();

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

// ---- Locale -----------------------------------------------------------------

// True when the user locale is Czech (LANGID 0x0405) and the ANSI code page 1250.
bool DriverExpectCzechLocale();
// Converts between the ANSI code page (Windows-1250 here) and UTF-16 / UTF-8.
std::wstring DriverWide(const std::string& ansi);
std::string DriverAnsi(const std::wstring& wide);
std::string DriverUtf8(const std::string& ansi);

// ---- The program's process --------------------------------------------------

// Indexes of the two lists in the arrays below and in the table helpers.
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

// ---- Measuring a process --------------------------------------------------------

// GDI objects of a process by kind. GetGuiResources answers 0 under Wine, so
// they are counted in the process's GDI handle table, which Wine keeps in the
// process itself and points to from its PEB (GdiSharedHandleTable).
struct DriverGdiCensus {
    int total;
    int brushes;
    int bitmaps;
    int dcs;  // window and memory DCs
    int fonts;
    int regions;
    int others;
};
// Object kinds as they stand in the low 7 bits of an entry's `unique`.
enum {
    DRIVER_GDI_DC = 0x01,
    DRIVER_GDI_REGION = 0x04,
    DRIVER_GDI_BITMAP = 0x09,
    DRIVER_GDI_FONT = 0x0a,
    DRIVER_GDI_BRUSH = 0x10,
    DRIVER_GDI_PEN = 0x30,
    DRIVER_GDI_MEMORY_DC = 0x41,
};
// One entry of the table; a handle is the entry's index with the entry's
// `unique` above it. Wine gives the entry this one 24-byte layout in 32-bit
// and 64-bit processes alike.
struct DriverGdiEntry {
    UINT64 object;   // the object, in the process's memory
    ULONG owner;
    USHORT unique;   // bits 0-6 object kind, bit 7 stock flag, bits 8-15 generation
    UCHAR type;      // 0: free entry
    UCHAR flags;
    UINT64 userPointer;
};
// Wine points to the table from the 64-bit PEB of every process, a 32-bit
// (WoW64) one included; the objects behind the table are laid out for the
// process's own pointer size. DriverGdiRead picks the layout by the target.
struct DriverGdiLayout {
    bool wow64;             // a 32-bit process
    UINT64 addressOffset;   // where the process's address 0 stands in what is
                            // read from outside (not 0 for a 32-bit process
                            // run through an emulator)
    size_t objectPointer;   // size of a pointer inside the objects
    size_t objectHeader;    // bytes of Wine's object header before an object's data
};
struct DriverGdiTable {
    DriverGdiLayout layout;
    std::vector<DriverGdiEntry> entries;
};
// Copies the process's whole table. False when it cannot be found or read,
// or holds no object at all; for a 32-bit target also when its image is not
// found at the base its file names (near enough, for an emulated one).
bool DriverGdiRead(HANDLE process, DriverGdiTable* table);
DriverGdiCensus DriverGdiCount(const DriverGdiTable& table);
// Live objects of one kind (DRIVER_GDI_...), or all when kind < 0; -1 when
// the table cannot be read.
int DriverGdiObjects(HANDLE process, int kind);
// True when the table holds a live object of the kind under this full handle.
bool DriverGdiHandleLive(const DriverGdiTable& table, UINT64 handle, int kind);
std::string DriverGdiText(const DriverGdiCensus& census);
// The live pattern brushes of a process with the size of the bitmap each was
// made from. The layout of the objects behind the table (the brush's
// LOGBRUSH, the bitmap's BITMAP, each after Wine's object header) is Wine's
// own: callers check it first on brushes of their own making.
struct DriverPatternBrush {
    UINT64 brush;
    UINT64 bitmap;
    int width;
    int height;
};
std::vector<DriverPatternBrush> DriverGdiPatternBrushes(HANDLE process, const DriverGdiTable& table);

// What a process holds, from outside.
struct DriverFigures {
    SIZE_T privateBytes;  // private memory (PagefileUsage under Wine, which
                          // leaves PrivateUsage at 0 for another process):
                          // the anonymous memory of the Linux process, so
                          // where qemu emulates the program, qemu's own too
    SIZE_T workingSet;
    SIZE_T committed;     // committed private memory of the program's own
                          // address space (VirtualQueryEx), emulator or not
    DWORD handles;        // kernel handles, from the system handle list
    bool gdiRead;         // false when the GDI table could not be read
    DriverGdiCensus gdi;
    DWORD windows;        // its windows, top-level and child
};
DriverFigures DriverMeasure(const DriverProcess& process);
std::string DriverFiguresText(const DriverFigures& figures);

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
// above): fails when the queue does not take it.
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
// failure says what the box's state was. A verb (see above).
bool DriverAnswerBoxAt(DriverWhere where, HWND box, int button, const std::string& name = std::string());
#define DriverAnswerBox(...) DriverAnswerBoxAt(DRIVER_HERE, __VA_ARGS__)
// The standard icon a message box shows: MB_ICONQUESTION, MB_ICONINFORMATION,
// MB_ICONWARNING or MB_ICONERROR, found by comparing the pixels of its icon
// control with the platform's icons drawn here; 0 when it shows none of
// them. `detail` says how well each matched.
UINT DriverMessageBoxIcon(HWND box, std::string* detail);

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
// `open` (a box already open, or NULL). NULL when none came. A verb (see above).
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

// ---- Combo boxes ---------------------------------------------------------------

// Item texts are read through the W messages and converted to the ANSI code
// page (the A form comes back unconverted across processes under Wine).
// -1 when the program does not answer.
int DriverComboCount(HWND combo);
std::string DriverComboItem(HWND combo, int index);
// All items, in list order, one query each; stops at the first item that
// cannot be read (the program died or hangs), so compare the count.
std::vector<std::string> DriverComboItems(HWND combo);
int DriverComboTopIndex(HWND combo);
int DriverComboSelection(HWND combo);
// The combo box's edit field and list (children of class Edit / ComboLBox).
HWND DriverComboEdit(HWND combo);
HWND DriverComboList(HWND combo);
// Text of the combo box's edit field.
std::string DriverComboEditText(HWND combo);
// Height of one list line in pixels (CB_GETITEMHEIGHT of the items).
int DriverComboItemHeight(HWND combo);
// Whole lines in the list part, and the highest top index the list can
// scroll to (count - lines, at least 0).
int DriverComboLinesPerPage(HWND combo);
int DriverComboLastTop(HWND combo);
// Waits until the combo box's top index equals `expected`.
bool DriverWaitTopIndex(HWND combo, int expected, DWORD timeoutMs);
// Waits until the combo box's edit text equals `expected`.
bool DriverWaitEditText(HWND combo, const std::string& expected, DWORD timeoutMs);

// What the user sees of one list; compared before and after an action.
struct DriverListState {
    std::string editText;
    int top;
    int selection;
    int count;
};
DriverListState DriverReadListState(HWND combo);

// ---- The lists against the table ---------------------------------------------

// The table's items of one list (DRIVER_CODE or DRIVER_PLACE), table order.
const char* const* DriverTableItems(int list);
// True when the items are exactly the table's items of that list, as a
// multiset; otherwise *why names the first difference.
bool DriverItemsMatchTable(const std::vector<std::string>& items, int list, std::string* why);
// The same, reading the list from the program.
bool DriverListMatchesTable(HWND combo, int list, std::string* why);
// Quick form: both lists hold as many items as the table has entries.
bool DriverCountsMatchTable(const DriverProcess& process);

// ---- Input ------------------------------------------------------------------------

// Brings the top-level window to the foreground and waits until it is.
// A verb (see above): fails when it does not come to the front.
bool DriverActivateAt(DriverWhere where, HWND topLevel, DWORD timeoutMs, const std::string& name = std::string());
#define DriverActivate(...) DriverActivateAt(DRIVER_HERE, __VA_ARGS__)
// Moves the mouse to a point of the window (client coordinates; a point
// above the client area reaches its menu bar or caption) or its centre, and
// clicks the left button there through SendInput, once the point lies on
// the window (nothing covers it, the window is shown and enabled). A click
// on the spot of the previous one waits out the double-click time first.
// A verb (see above).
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
// a verb (see above): -1 when the list does not answer.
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
// waits for the pop-up to close. A verb (see above).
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
// A verb (see above).
bool DriverFocusEditAt(DriverWhere where, HWND dialog, HWND combo, const std::string& name = std::string());
#define DriverFocusEdit(...) DriverFocusEditAt(DRIVER_HERE, __VA_ARGS__)
// Empties the focused edit field (Home, Shift+End, Delete) and waits until
// the field is empty. A verb (see above).
bool DriverClearEditAt(DriverWhere where, HWND combo, const std::string& name = std::string());
#define DriverClearEdit(...) DriverClearEditAt(DRIVER_HERE, __VA_ARGS__)
// The one way to type into a field: brings the dialog to the front, focuses
// and empties a list's edit field, types the text and waits until the field
// shows it. A verb (see above).
bool DriverTypeIntoAt(DriverWhere where, HWND dialog, HWND combo, const std::string& text,
                      const std::string& name = std::string());
#define DriverTypeInto(...) DriverTypeIntoAt(DRIVER_HERE, __VA_ARGS__)
// Leaves a state that a later step must keep: types `placeText` into the
// place field, then chooses the code list's item `index` with Down from the
// code field (index + 1 presses) and waits until that item is chosen and
// shown. A verb (see above).
bool DriverChooseCodeAt(DriverWhere where, const DriverProcess& process, const std::string& placeText, int index,
                        const std::string& name = std::string());
#define DriverChooseCode(...) DriverChooseCodeAt(DRIVER_HERE, __VA_ARGS__)
// Puts UTF-16 text on the clipboard; true on success.
bool DriverSetClipboard(const std::wstring& text);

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

#endif
