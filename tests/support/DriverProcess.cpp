// Driver helpers: the program's process, its windows, its message boxes.
// See DriverProcess.h.
#include "DriverProcess.h"

#include <cstdio>

#include "DriverChecks.h"
#include "DriverInput.h"
#include "DriverInternal.h"
#include "DriverLists.h"
#include "DriverTexts.h"
#include "resource.h"

// ---- The program's process --------------------------------------------------

std::string DriverWindowsPath(const char* path)
{
    std::string result = path;
    if (!result.empty() && result[0] == '/') {
        for (char& c : result)
            if (c == '/')
                c = '\\';
        result = "Z:" + result;
    }
    return result;
}

bool DriverStart(const char* exePath, const char* args, DriverProcess* process)
{
    ZeroMemory(process, sizeof *process);
    std::string path = DriverWindowsPath(exePath);
    std::string commandLine = "\"" + path + "\"";
    if (args && *args)
        commandLine += std::string(" ") + args;
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    return CreateProcessA(path.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                          &process->info) != FALSE;
}

void DriverFindParts(DriverProcess* process)
{
    static const int ids[2] = {IDC_CODE_LIST, IDC_PLACE_LIST};
    for (int i = 0; i < 2; ++i) {
        process->combos[i] = GetDlgItem(process->dialog, ids[i]);
        process->edits[i] = process->combos[i] ? DriverComboEdit(process->combos[i]) : NULL;
        process->lists[i] = process->combos[i] ? DriverComboList(process->combos[i]) : NULL;
    }
}

// The main dialog is the one that holds both lists; a message box or a
// crash dialog does not.
static HWND MainDialog(const DriverProcess& process)
{
    for (HWND window : DriverFindTopWindows(process.info.dwProcessId, "#32770", NULL))
        if (GetDlgItem(window, IDC_CODE_LIST) && GetDlgItem(window, IDC_PLACE_LIST))
            return window;
    return NULL;
}

bool DriverStartProgram(const char* exePath, const char* args, DriverProcess* process)
{
    if (!DriverStart(exePath, args, process)) {
        DriverLog("cannot start %s (error %lu)", exePath, GetLastError());
        return false;
    }
    DriverWaitUntil([&] { return (process->dialog = MainDialog(*process)) != NULL || !DriverIsRunning(process); },
                    DRIVER_START_TIMEOUT);
    if (!process->dialog) {
        DriverLog("the dialog of %s did not appear (%s)", exePath,
                  DriverIsRunning(process) ? "still running" : "the process ended");
        DriverKill(process);
        return false;
    }
    DriverFindParts(process);
    if (!DriverSettle(*process)) {
        DriverLog("%s does not answer after its dialog appeared", exePath);
        DriverKill(process);
        return false;
    }
    std::string why;
    if (!DriverActivateWhy(process->dialog, DRIVER_TIMEOUT, &why)) {
        DriverLog("the dialog of %s does not come to the foreground: %s", exePath, why.c_str());
        DriverKill(process);
        return false;
    }
    return true;
}

bool DriverSettle(const DriverProcess& process, DWORD timeoutMs)
{
    WaitForInputIdle(process.info.hProcess, timeoutMs * DriverTimeoutScale());
    return DriverSync(process.dialog, timeoutMs) && DriverSync(process.dialog, timeoutMs);
}

bool DriverWaitForExit(DriverProcess* process, DWORD timeoutMs, DWORD* exitCode)
{
    if (!process->info.hProcess)
        return false;
    if (WaitForSingleObject(process->info.hProcess, timeoutMs * DriverTimeoutScale()) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    GetExitCodeProcess(process->info.hProcess, &code);
    if (exitCode)
        *exitCode = code;
    return true;
}

bool DriverIsRunning(const DriverProcess* process)
{
    return process->info.hProcess && WaitForSingleObject(process->info.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD DriverExitCode(const DriverProcess& process)
{
    DWORD code = 0;
    if (process.info.hProcess)
        GetExitCodeProcess(process.info.hProcess, &code);
    return code;
}

void DriverClose(DriverProcess* process)
{
    if (process->info.hThread)
        CloseHandle(process->info.hThread);
    if (process->info.hProcess)
        CloseHandle(process->info.hProcess);
    ZeroMemory(process, sizeof *process);
}

void DriverKill(DriverProcess* process)
{
    if (DriverIsRunning(process)) {
        TerminateProcess(process->info.hProcess, 9999);
        WaitForSingleObject(process->info.hProcess, DRIVER_TIMEOUT * DriverTimeoutScale());
    }
    DriverClose(process);
}

void DriverNoCrashDialog()
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, NULL, 0, KEY_SET_VALUE, NULL, &key,
                        NULL) == ERROR_SUCCESS) {
        DWORD zero = 0;
        RegSetValueExA(key, "ShowCrashDialog", 0, REG_DWORD, (const BYTE*)&zero, sizeof zero);
        RegCloseKey(key);
    }
}

// ---- Windows -----------------------------------------------------------------

bool DriverSendAnswered(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, bool ansi)
{
    DWORD_PTR answer = 0;
    DWORD timeout = DRIVER_ANSWER_TIMEOUT * DriverTimeoutScale();
    bool answered = (ansi ? SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, timeout, &answer)
                          : SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, timeout, &answer)) != 0;
    if (answered && result)
        *result = LRESULT(answer);
    return answered;
}

LRESULT DriverSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT failed)
{
    LRESULT result = 0;
    return DriverSendAnswered(window, message, wParam, lParam, &result) ? result : failed;
}

bool DriverPostAt(DriverWhere where, HWND window, UINT message, WPARAM wParam, LPARAM lParam, const std::string& name)
{
    bool ok = PostMessageW(window, message, wParam, lParam) != FALSE;
    return DriverLandedAt(where, ok, name, "the message is posted",
                          ok ? std::string() : "PostMessage failed (error " + std::to_string(GetLastError()) + ")");
}

// Every window inside, at any depth: clears *context at one with an update region.
static BOOL CALLBACK NothingToPaint(HWND child, LPARAM context)
{
    if (GetUpdateRect(child, NULL, FALSE))
        *(bool*)context = false;
    return *(bool*)context;
}

bool DriverWaitPainted(HWND window, DWORD timeoutMs)
{
    return DriverWaitUntil(
        [&] {
            if (GetUpdateRect(window, NULL, FALSE))
                return false;
            bool clean = true;
            EnumChildWindows(window, NothingToPaint, LPARAM(&clean));
            return clean;
        },
        timeoutMs);
}

std::string DriverClassName(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string DriverWindowText(HWND window)
{
    LRESULT length = DriverSend(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return std::string();
    std::wstring text(size_t(length) + 1, L'\0');
    LRESULT got = DriverSend(window, WM_GETTEXT, WPARAM(length + 1), LPARAM(&text[0]));
    text.resize(got > 0 && got <= length ? size_t(got) : 0);
    return DriverAnsi(text);
}

struct TopWindowSearch {
    DWORD pid;
    const char* className;
    const char* caption;
    std::vector<HWND> found;
};

static BOOL CALLBACK CollectTopWindow(HWND window, LPARAM context)
{
    TopWindowSearch* search = (TopWindowSearch*)context;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window))
        return TRUE;
    if (search->className && DriverClassName(window) != search->className)
        return TRUE;
    if (search->caption && DriverWindowText(window) != search->caption)
        return TRUE;
    search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> DriverFindTopWindows(DWORD pid, const char* className, const char* caption)
{
    TopWindowSearch search = {pid, className, caption, {}};
    EnumWindows(CollectTopWindow, LPARAM(&search));
    return search.found;
}

HWND DriverWaitForTopWindow(DWORD pid, const char* className, const char* caption, HWND exclude,
                            DWORD timeoutMs)
{
    HWND found = NULL;
    DriverWaitUntil(
        [&] {
            for (HWND window : DriverFindTopWindows(pid, className, caption))
                if (window != exclude)
                    return (found = window) != NULL;
            return false;
        },
        timeoutMs);
    return found;
}

std::vector<HWND> DriverOtherWindows(const DriverProcess& process)
{
    std::vector<HWND> others;
    for (HWND window : DriverFindTopWindows(process.info.dwProcessId, NULL, NULL))
        if (window != process.dialog)
            others.push_back(window);
    return others;
}

std::vector<HWND> DriverWaitOtherWindows(const DriverProcess& process, size_t count, DWORD timeoutMs)
{
    std::vector<HWND> windows;
    DriverWaitUntil(
        [&] {
            windows = DriverOtherWindows(process);
            return windows.size() == count || !DriverIsRunning(&process);
        },
        timeoutMs);
    return windows;
}

bool DriverWaitWindowGone(HWND window, DWORD timeoutMs)
{
    return DriverWaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

std::vector<HWND> DriverChildren(HWND window, const char* className)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!className || DriverClassName(child) == className)
            children.push_back(child);
    return children;
}

RECT DriverChildRect(HWND parent, HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(NULL, parent, (POINT*)&rect, 2);
    return rect;
}

RECT DriverChildClientRect(HWND parent, HWND child)
{
    RECT rect;
    GetClientRect(child, &rect);
    MapWindowPoints(child, parent, (POINT*)&rect, 2);
    return rect;
}

bool DriverDialogBaseUnits(const char* face, int points, int weight, int charset, int* baseX, int* baseY)
{
    HDC screen = GetDC(NULL);
    LOGFONTA font;
    ZeroMemory(&font, sizeof font);
    font.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    font.lfWeight = weight;
    font.lfCharSet = BYTE(charset);
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    HFONT handle = CreateFontIndirectA(&font);
    bool ok = false;
    if (handle) {
        HGDIOBJ old = SelectObject(screen, handle);
        TEXTMETRICA metrics;
        SIZE size;
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        if (GetTextMetricsA(screen, &metrics) && GetTextExtentPoint32A(screen, letters, 52, &size)) {
            // The platform's rule: average width of the 52 letters, rounded.
            *baseX = (size.cx / 26 + 1) / 2;
            *baseY = metrics.tmHeight;
            ok = true;
        }
        SelectObject(screen, old);
        DeleteObject(handle);
    }
    ReleaseDC(NULL, screen);
    return ok;
}

RECT DriverMapDialogUnits(int baseX, int baseY, int x, int y, int width, int height)
{
    RECT rect;
    rect.left = MulDiv(x, baseX, 4);
    rect.top = MulDiv(y, baseY, 8);
    rect.right = rect.left + MulDiv(width, baseX, 4);
    rect.bottom = rect.top + MulDiv(height, baseY, 8);
    return rect;
}

// ---- Message boxes -------------------------------------------------------------

HWND DriverWaitForMessageBox(DWORD pid, const char* caption, HWND exclude, DWORD timeoutMs)
{
    return DriverWaitForTopWindow(pid, "#32770", caption, exclude, timeoutMs);
}

std::string DriverMessageBoxText(HWND box)
{
    HWND text = GetDlgItem(box, 0xFFFF);
    return text ? DriverWindowText(text) : std::string();
}

HWND DriverMessageBoxButton(HWND box, int id)
{
    return GetDlgItem(box, id);
}

// What decides where a click lands, at one moment.
static std::string BoxStateText(HWND box, HWND button)
{
    RECT rect;
    GetWindowRect(button, &rect);
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    HWND under = WindowFromPoint(centre);
    HWND focus = DriverFocus(box);
    POINT cursor = {};
    GetCursorPos(&cursor);
    char where[96];
    snprintf(where, sizeof where, ", pointer at %ld,%ld (button centre %ld,%ld)", cursor.x, cursor.y, centre.x, centre.y);
    return std::string("visible ") + (IsWindowVisible(box) ? "yes" : "no") + ", foreground " +
           (GetForegroundWindow() == box ? "the box" : "another window") + ", focus " +
           (focus && GetParent(focus) == box ? "on a button of the box" : "elsewhere") + ", button " +
           (IsWindowEnabled(button) ? "enabled" : "disabled") + ", under its centre " +
           (under == button ? "the button" : under ? DriverClassName(under) : "nothing") + where;
}

// A click lands on the button when the box is shown and in front, its
// thread has put the focus on one of its buttons (it has finished its
// initialisation and runs its message loop), the button takes input, and
// the button is what lies under its centre: no other window (the main
// dialog, raised again by a late activation, or a second box) covers it.
static bool BoxReady(HWND box, HWND button)
{
    RECT rect;
    GetWindowRect(button, &rect);
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    HWND focus = DriverFocus(box);
    return IsWindowVisible(box) && GetForegroundWindow() == box && focus && GetParent(focus) == box &&
           IsWindowEnabled(button) && WindowFromPoint(centre) == button;
}

static bool AnswerBoxWhy(HWND box, int button, std::string* why)
{
    HWND control = DriverMessageBoxButton(box, button);
    if (!control || !IsWindow(box)) {
        *why = "no button " + std::to_string(button) + " in the box";
        return false;
    }
    // The box comes to the front by itself; its readiness below includes it.
    std::string ignored;
    DriverActivateWhy(box, DRIVER_TIMEOUT, &ignored);
    if (!DriverWaitUntil([&] { return BoxReady(box, control); }, DRIVER_TIMEOUT) || !DriverSync(box, DRIVER_TIMEOUT)) {
        *why = "the box does not take a click: " + BoxStateText(box, control);
        return false;
    }
    RECT client;
    GetClientRect(control, &client);
    if (!DriverClickWhy(control, client.right / 2, client.bottom / 2, why))
        return false;
    if (DriverWaitWindowGone(box, DRIVER_TIMEOUT))
        return true;
    *why = "a click on button " + std::to_string(button) + " left the box open: " + BoxStateText(box, control);
    return false;
}

bool DriverAnswerBoxAt(DriverWhere where, HWND box, int button, const std::string& name)
{
    std::string why;
    bool ok = AnswerBoxWhy(box, button, &why);
    return DriverLandedAt(where, ok, name, "the box takes its answer and goes", why);
}

// ---- Asking for the exit ------------------------------------------------------

const char* DriverExitRouteName(DriverExitRoute route)
{
    switch (route) {
    case DRIVER_EXIT_ESC: return "Esc";
    case DRIVER_EXIT_CLOSE_BOX: return "close box";
    case DRIVER_EXIT_WINDOW_MENU: return "Close on the window menu";
    case DRIVER_EXIT_ALT_F4: return "Alt+F4";
    case DRIVER_EXIT_MENU_ITEM: return "menu item Exit";
    case DRIVER_EXIT_CANCEL_COMMAND: return "command Cancel";
    case DRIVER_EXIT_EXIT_COMMAND: return "command Exit";
    }
    return "?";
}

DWORD DriverExitRouteCode(DriverExitRoute route)
{
    return route == DRIVER_EXIT_MENU_ITEM || route == DRIVER_EXIT_EXIT_COMMAND ? IDM_EXIT : IDCANCEL;
}

static HWND AskExitWhy(const DriverProcess& process, DriverExitRoute route, HWND open, std::string* why)
{
    // A box without owner lets the dialog come to the front while it is open.
    // Keys and clicks wait until the program has handled its activation:
    // a key that comes while the focus is still moving can go astray.
    bool byInput = route != DRIVER_EXIT_CANCEL_COMMAND && route != DRIVER_EXIT_EXIT_COMMAND;
    if (byInput && !DriverActivateWhy(process.dialog, DRIVER_TIMEOUT, why))
        return NULL;
    if (byInput && !DriverSettle(process)) {
        *why = "the program does not answer";
        return NULL;
    }
    bool asked = true;
    switch (route) {
    case DRIVER_EXIT_ESC: DriverKey(VK_ESCAPE); break;
    case DRIVER_EXIT_CLOSE_BOX: asked = DriverClickCaptionButtonWhy(process.dialog, 0, why); break;
    // "Zavřít" under the Czech locale, chosen with its access key Z.
    case DRIVER_EXIT_WINDOW_MENU: asked = DriverMenuItemWhy(process, VK_SPACE, DRIVER_ALT, 'Z', why); break;
    case DRIVER_EXIT_ALT_F4: DriverKey(VK_F4, DRIVER_ALT); break;
    case DRIVER_EXIT_MENU_ITEM: asked = DriverMenuItemWhy(process, 'P', DRIVER_ALT, 'U', why); break;
    case DRIVER_EXIT_CANCEL_COMMAND:
    case DRIVER_EXIT_EXIT_COMMAND:
        asked = PostMessageW(process.dialog, WM_COMMAND,
                             MAKEWPARAM(route == DRIVER_EXIT_EXIT_COMMAND ? IDM_EXIT : IDCANCEL, 0), 0) != FALSE;
        if (!asked)
            *why = "the command could not be posted";
        break;
    }
    if (!asked)
        return NULL;
    HWND box = DriverWaitForMessageBox(process.info.dwProcessId, kConfirmCaption, open ? open : process.dialog,
                                       DRIVER_TIMEOUT);
    if (!box)
        *why = std::string("no confirmation box came after ") + DriverExitRouteName(route) + " (" +
               (DriverIsRunning(&process) ? "the program runs" : "the program ended") + ")";
    return box;
}

HWND DriverAskExitAt(DriverWhere where, const DriverProcess& process, DriverExitRoute route, HWND open,
                     const std::string& name)
{
    std::string why;
    HWND box = AskExitWhy(process, route, open, &why);
    DriverLandedAt(where, box != NULL, name, "the exit confirmation box comes", why);
    return box;
}

static bool ExitWhy(DriverProcess* process, DriverExitRoute route, DWORD* exitCode, std::string* why)
{
    *exitCode = 0;
    HWND box = AskExitWhy(*process, route, NULL, why);
    if (!box || !AnswerBoxWhy(box, IDYES, why))
        return false;
    if (DriverWaitForExit(process, DRIVER_EXIT_TIMEOUT, exitCode))
        return true;
    *why = "the program did not end";
    return false;
}

bool DriverExit(DriverProcess* process, DriverExitRoute route, DWORD* exitCode)
{
    std::string why;
    return ExitWhy(process, route, exitCode, &why);
}

bool DriverCheckExitAt(DriverWhere where, DriverProcess* process, DriverExitRoute route, const std::string& name)
{
    DWORD code = 0;
    std::string why;
    bool ended = ExitWhy(process, route, &code, &why);
    DWORD expected = DriverExitRouteCode(route);
    return DriverCheckAt(where, ended && code == expected,
                         name + ": " + DriverExitRouteName(route) + " and Yes end it with " + std::to_string(expected),
                         ended ? "got exit code " + std::to_string(code) + ", expected " + std::to_string(expected) : why);
}

// ---- Positive signals -----------------------------------------------------------

bool DriverMarkerComesBack(const DriverProcess& process, int list)
{
    HWND combo = process.combos[list], edit = process.edits[list];
    std::string why;
    if (!DriverFocusEditWhy(process.dialog, combo, &why)) {
        DriverLog("marker: %s", why.c_str());
        return false;
    }
    // The marker goes into an empty field, where it is sure to be taken (a
    // full field takes no more text, and control characters typed into it
    // can make its caret keys unreliable); the field's text is put back
    // afterwards, in UTF-16 so that nothing of it is lost. Another process's
    // control is read and set only through its messages.
    DriverListState before = DriverReadListState(combo);
    LRESULT length = -1, got = -1;
    bool read = DriverSendAnswered(edit, WM_GETTEXTLENGTH, 0, 0, &length) && length >= 0;
    std::vector<wchar_t> saved(size_t(read ? length : 0) + 1, L'\0');
    read = read && DriverSendAnswered(edit, WM_GETTEXT, saved.size(), LPARAM(saved.data()), &got) && got == length;
    if (!read || !DriverSendAnswered(edit, WM_SETTEXT, 0, LPARAM(L""))) {
        DriverLog("marker: the field's text cannot be read and emptied");
        return false;
    }
    DriverTypeText("#");
    bool came = DriverWaitEditText(combo, "#", DRIVER_TIMEOUT);
    DriverKey(VK_BACK);
    bool gone = DriverWaitEditText(combo, "", DRIVER_TIMEOUT);
    // The marker's keys make the combo box search its list for the field's
    // text each time (the top line moves, a selection ends); setting the text
    // back does not search again under Wine. The selection is put back
    // first (it sets the same text again and brings its line into view),
    // then the top line, on the list part itself (CB_SETTOPINDEX sent to
    // the combo box left the top line where it was under Wine 8).
    bool restored = DriverSendAnswered(edit, WM_SETTEXT, 0, LPARAM(saved.data()));
    if (restored && before.selection >= 0 && DriverComboSelection(combo) != before.selection)
        restored = DriverSend(combo, CB_SETCURSEL, WPARAM(before.selection), 0, CB_ERR) != CB_ERR;
    if (restored && DriverComboTopIndex(combo) != before.top)
        restored = DriverSend(process.lists[list], LB_SETTOPINDEX, WPARAM(before.top), 0, LB_ERR) != LB_ERR;
    // The caret at the end and nothing selected, as a person's typing leaves it.
    restored = restored && DriverSendAnswered(edit, EM_SETSEL, WPARAM(length), LPARAM(length));
    DriverListState after = DriverReadListState(combo);
    bool same = after.editText == before.editText && after.top == before.top && after.selection == before.selection &&
                after.count == before.count;
    if (!came || !gone)
        DriverLog("marker: the field shows \"%s\" after the marker was %s", DriverShow(DriverComboEditText(combo)).c_str(),
                  came ? "taken away" : "typed");
    if (!restored || !same)
        DriverLog("marker: the list is not put back: text \"%s\", top %d, selection %d before; \"%s\", %d, %d after",
                  DriverShow(before.editText).c_str(), before.top, before.selection, DriverShow(after.editText).c_str(),
                  after.top, after.selection);
    return came && gone && restored && same;
}
