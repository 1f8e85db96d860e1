// Driver helpers: the program's process, its windows, its message boxes.
// See DriverSupport.h.
#include "DriverSupport.h"

#include <cstdio>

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
    if (!DriverActivate(process->dialog, DRIVER_TIMEOUT)) {
        DriverLog("the dialog of %s does not come to the foreground", exePath);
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

LRESULT DriverSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT failed)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL,
                             DRIVER_ANSWER_TIMEOUT * DriverTimeoutScale(), &result))
        return failed;
    return LRESULT(result);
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

bool DriverAnswerBox(HWND box, int button)
{
    HWND control = DriverMessageBoxButton(box, button);
    if (!control || !IsWindow(box)) {
        DriverLog("no button %d in the box", button);
        return false;
    }
    DriverActivate(box, DRIVER_TIMEOUT);
    if (!DriverWaitUntil([&] { return BoxReady(box, control); }, DRIVER_TIMEOUT) || !DriverSync(box, DRIVER_TIMEOUT)) {
        DriverLog("the box does not take a click: %s", BoxStateText(box, control).c_str());
        return false;
    }
    DriverClickCentre(control);
    if (DriverWaitWindowGone(box, DRIVER_TIMEOUT))
        return true;
    DriverLog("a click on button %d left the box open: %s", button, BoxStateText(box, control).c_str());
    return false;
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

// The close box is the rightmost caption button.
static void ClickCloseBox(HWND dialog)
{
    RECT window;
    GetWindowRect(dialog, &window);
    POINT point = {window.right - GetSystemMetrics(SM_CXFIXEDFRAME) - GetSystemMetrics(SM_CXSIZE) / 2 - 1,
                   window.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    ScreenToClient(dialog, &point);
    DriverClick(dialog, point.x, point.y);
}

// Opens a menu with its keys and waits for the pop-up before the item's key:
// a key that came earlier would reach the menu bar instead.
static bool MenuKeys(const DriverProcess& process, WORD barKey, int barModifiers, WORD itemKey)
{
    DriverKey(barKey, barModifiers);
    if (!DriverWaitForTopWindow(process.info.dwProcessId, "#32768", NULL, NULL, DRIVER_TIMEOUT)) {
        DriverLog("no pop-up menu opened (foreground %s)",
                  GetForegroundWindow() == process.dialog ? "the dialog" : "another window");
        return false;
    }
    DriverKey(itemKey);
    return true;
}

HWND DriverAskExit(const DriverProcess& process, DriverExitRoute route, HWND open)
{
    // A box without owner lets the dialog come to the front while it is open.
    // Keys and clicks wait until the program has handled its activation:
    // a key that comes while the focus is still moving can go astray.
    if (route != DRIVER_EXIT_CANCEL_COMMAND && route != DRIVER_EXIT_EXIT_COMMAND &&
        (!DriverActivate(process.dialog, DRIVER_TIMEOUT) || !DriverSettle(process)))
        return NULL;
    switch (route) {
    case DRIVER_EXIT_ESC: DriverKey(VK_ESCAPE); break;
    case DRIVER_EXIT_CLOSE_BOX: ClickCloseBox(process.dialog); break;
    // "Zavřít" under the Czech locale, chosen with its access key Z.
    case DRIVER_EXIT_WINDOW_MENU: if (!MenuKeys(process, VK_SPACE, DRIVER_ALT, 'Z')) return NULL; break;
    case DRIVER_EXIT_ALT_F4: DriverKey(VK_F4, DRIVER_ALT); break;
    case DRIVER_EXIT_MENU_ITEM: if (!MenuKeys(process, 'P', DRIVER_ALT, 'U')) return NULL; break;
    case DRIVER_EXIT_CANCEL_COMMAND: PostMessageA(process.dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); break;
    case DRIVER_EXIT_EXIT_COMMAND: PostMessageA(process.dialog, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0); break;
    }
    return DriverWaitForMessageBox(process.info.dwProcessId, kConfirmCaption, open ? open : process.dialog,
                                   DRIVER_TIMEOUT);
}

bool DriverExit(DriverProcess* process, DriverExitRoute route, DWORD* exitCode)
{
    *exitCode = 0;
    HWND box = DriverAskExit(*process, route, NULL);
    return box && DriverAnswerBox(box, IDYES) && DriverWaitForExit(process, DRIVER_EXIT_TIMEOUT, exitCode);
}

bool DriverCheckExitAt(DriverWhere where, DriverProcess* process, DriverExitRoute route, const std::string& name)
{
    DWORD code = 0;
    bool ended = DriverExit(process, route, &code);
    DWORD expected = DriverExitRouteCode(route);
    return DriverCheckAt(where, ended && code == expected,
                         name + ": " + DriverExitRouteName(route) + " and Yes end it with " + std::to_string(expected),
                         ended ? "exit code " + std::to_string(code) : std::string("the program did not end"));
}

// ---- Positive signals -----------------------------------------------------------

bool DriverMarkerComesBack(const DriverProcess& process, int list)
{
    HWND combo = process.combos[list], edit = process.edits[list];
    if (!DriverActivate(process.dialog, DRIVER_TIMEOUT) || !DriverFocusEdit(process.dialog, combo))
        return false;
    // The marker goes into an empty field, where it is sure to be taken (a
    // full field takes no more text, and control characters typed into it
    // can make its caret keys unreliable); the field's text is put back
    // afterwards, in UTF-16 so that nothing of it is lost. Another process's
    // control is read and set only through its messages.
    DWORD_PTR length = 0;
    SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, DRIVER_TIMEOUT, &length);
    std::vector<wchar_t> saved(size_t(length) + 1, L'\0');
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, saved.size(), LPARAM(saved.data()), SMTO_ABORTIFHUNG, DRIVER_TIMEOUT,
                        &ignored);
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, LPARAM(L""), SMTO_ABORTIFHUNG, DRIVER_TIMEOUT, &ignored);
    DriverTypeText("#");
    bool came = DriverWaitEditText(combo, "#", DRIVER_TIMEOUT);
    DriverKey(VK_BACK);
    bool gone = DriverWaitEditText(combo, "", DRIVER_TIMEOUT);
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, LPARAM(saved.data()), SMTO_ABORTIFHUNG, DRIVER_TIMEOUT, &ignored);
    // The caret at the end and nothing selected, as a person's typing leaves it.
    DriverSend(edit, EM_SETSEL, length, length);
    return came && gone;
}
