// Driver helpers: the program's message boxes and the ways to ask it to exit.
// See DriverBoxes.h.
#include "DriverBoxes.h"

#include <cstdio>

#include "DriverInput.h"
#include "DriverTexts.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "resource.h"

// ---- Message boxes --------------------------------------------------------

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

// ---- Asking for the exit --------------------------------------------------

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
