// Driver helpers: keyboard, mouse, window-state, menu and clipboard input as
// a person gives it, and the marker whose effect comes back. See DriverInput.h.
#include "DriverInput.h"

#include <cstdlib>
#include <cstring>

#include "DriverLists.h"
#include "DriverLocale.h"
#include "DriverWait.h"
#include "DriverWindows.h"

// ---- Input ----------------------------------------------------------------

// One left click at a point of the screen, sent as one batch of input in
// which the press and the release carry the point too. A press without
// MOUSEEVENTF_MOVE acts wherever the pointer is when it is handled; sent as
// three separate inputs, about one click in a hundred on a loaded machine
// pressed the window below a box instead of the box's button.
static void SendClick(int screenX, int screenY)
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    const DWORD steps[] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    INPUT inputs[3];
    ZeroMemory(inputs, sizeof inputs);
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dx = LONG((screenX * 65536LL + width / 2) / width);
        inputs[i].mi.dy = LONG((screenY * 65536LL + height / 2) / height);
        inputs[i].mi.dwFlags = steps[i] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    SendInput(3, inputs, sizeof inputs[0]);
}

// A click lands on the window when the point lies on it: the window (or
// one inside it) is what the platform finds there, so it is shown, enabled
// and not covered by another window.
static bool PointOnWindow(HWND window, POINT screen)
{
    HWND hit = WindowFromPoint(screen);
    return hit && (hit == window || IsChild(window, hit));
}

bool DriverClickWhy(HWND window, int clientX, int clientY, std::string* why)
{
    POINT point = {clientX, clientY};
    if (!IsWindow(window) || !ClientToScreen(window, &point)) {
        *why = "the window is gone";
        return false;
    }
    if (!DriverWaitUntil([&] { return PointOnWindow(window, point); }, DRIVER_TIMEOUT)) {
        *why = "at " + std::to_string(point.x) + "," + std::to_string(point.y) + " lies " +
               DriverWindowName(WindowFromPoint(point)) + ", not " + DriverWindowName(window) +
               (IsWindowEnabled(window) ? "" : " (disabled)") + (IsWindowVisible(window) ? "" : " (hidden)");
        return false;
    }
    // Deliberate wait: two clicks on one spot within the double-click time
    // would be taken as a double click; a person's separate clicks are
    // further apart, so the rest of that time is waited out.
    static ULONGLONG lastTime;
    static POINT lastPoint;
    ULONGLONG gap = GetDoubleClickTime() + 50;
    ULONGLONG now = GetTickCount64();
    if (std::abs(point.x - lastPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(point.y - lastPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) && now - lastTime < gap)
        Sleep(DWORD(gap - (now - lastTime)));
    lastPoint = point;
    SendClick(point.x, point.y);
    lastTime = GetTickCount64();
    return true;
}

bool DriverClickAt(DriverWhere where, HWND window, int clientX, int clientY, const std::string& name)
{
    std::string why;
    bool ok = DriverClickWhy(window, clientX, clientY, &why);
    return DriverLandedAt(where, ok, name, "the click lands on its window", why);
}

bool DriverClickCentreAt(DriverWhere where, HWND window, const std::string& name)
{
    RECT client;
    GetClientRect(window, &client);
    return DriverClickAt(where, window, client.right / 2, client.bottom / 2, name);
}

static void SendKeyEvent(WORD vk, WORD scan, DWORD flags)
{
    INPUT input;
    ZeroMemory(&input, sizeof input);
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

static void Modifiers(int modifiers, bool down)
{
    DWORD flags = down ? 0 : KEYEVENTF_KEYUP;
    if (modifiers & DRIVER_SHIFT)
        SendKeyEvent(VK_SHIFT, WORD(MapVirtualKeyA(VK_SHIFT, MAPVK_VK_TO_VSC)), flags);
    if (modifiers & DRIVER_CTRL)
        SendKeyEvent(VK_CONTROL, WORD(MapVirtualKeyA(VK_CONTROL, MAPVK_VK_TO_VSC)), flags);
    if (modifiers & DRIVER_ALT)
        SendKeyEvent(VK_MENU, WORD(MapVirtualKeyA(VK_MENU, MAPVK_VK_TO_VSC)), flags);
}

void DriverKey(WORD vk, int modifiers)
{
    Modifiers(modifiers, true);
    WORD scan = WORD(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    DWORD extended = 0;
    switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
    case VK_HOME: case VK_END: case VK_INSERT: case VK_DELETE:
        extended = KEYEVENTF_EXTENDEDKEY;
        break;
    }
    SendKeyEvent(vk, scan, extended);
    SendKeyEvent(vk, scan, extended | KEYEVENTF_KEYUP);
    Modifiers(modifiers, false);
}

void DriverTypeUnicode(wchar_t ch)
{
    SendKeyEvent(0, WORD(ch), KEYEVENTF_UNICODE);
    SendKeyEvent(0, WORD(ch), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
}

void DriverTypeText(const std::string& text)
{
    std::wstring wide = DriverWide(text);
    for (wchar_t c : wide) {
        SHORT key = c < 0x80 ? VkKeyScanW(c) : SHORT(-1);
        // Only plain or Shift keys: AltGr combinations differ between layouts.
        if (key != -1 && (HIBYTE(key) & ~1) == 0)
            DriverKey(LOBYTE(key), (HIBYTE(key) & 1) ? DRIVER_SHIFT : 0);
        else
            DriverTypeUnicode(c);
    }
}

bool DriverFocusEditWhy(HWND dialog, HWND combo, std::string* why)
{
    HWND edit = DriverComboEdit(combo);
    if (!DriverActivateWhy(dialog, DRIVER_TIMEOUT, why))
        return false;
    if (DriverFocus(dialog) != edit) {
        RECT client;
        GetClientRect(edit, &client);
        if (!DriverClickWhy(edit, client.right - 4, client.bottom / 2, why))
            return false;
    }
    if (DriverWaitFocus(dialog, edit, DRIVER_TIMEOUT))
        return true;
    *why = "the focus stays on " + DriverWindowName(DriverFocus(dialog)) + ", not the edit field";
    return false;
}

bool DriverFocusEditAt(DriverWhere where, HWND dialog, HWND combo, const std::string& name)
{
    std::string why;
    bool ok = DriverFocusEditWhy(dialog, combo, &why);
    return DriverLandedAt(where, ok, name, "the edit field takes the focus", why);
}

bool DriverClearEditWhy(HWND combo, std::string* why)
{
    DriverKey(VK_HOME);
    DriverKey(VK_END, DRIVER_SHIFT);
    DriverKey(VK_DELETE);
    if (DriverWaitEditText(combo, "", DRIVER_TIMEOUT))
        return true;
    *why = "the field still shows \"" + DriverShow(DriverComboEditText(combo)) + "\"";
    return false;
}

bool DriverClearEditAt(DriverWhere where, HWND combo, const std::string& name)
{
    std::string why;
    bool ok = DriverClearEditWhy(combo, &why);
    return DriverLandedAt(where, ok, name, "the edit field is emptied", why);
}

static bool DriverTypeIntoWhy(HWND dialog, HWND combo, const std::string& text, std::string* why)
{
    if (!DriverFocusEditWhy(dialog, combo, why) || !DriverClearEditWhy(combo, why))
        return false;
    DriverTypeText(text);
    if (DriverWaitEditText(combo, text, DRIVER_TIMEOUT))
        return true;
    *why = "got \"" + DriverShow(DriverComboEditText(combo)) + "\", expected \"" + DriverShow(text) + "\"";
    return false;
}

bool DriverTypeIntoAt(DriverWhere where, HWND dialog, HWND combo, const std::string& text, const std::string& name)
{
    std::string why;
    bool ok = DriverTypeIntoWhy(dialog, combo, text, &why);
    return DriverLandedAt(where, ok, name, "the edit field shows the typed text", why);
}

bool DriverChooseCodeAt(DriverWhere where, const DriverProcess& process, const std::string& placeText, int index,
                        const std::string& name)
{
    HWND code = process.combos[DRIVER_CODE];
    std::string why;
    bool ok = DriverTypeIntoWhy(process.dialog, process.combos[DRIVER_PLACE], placeText, &why) &&
              DriverFocusEditWhy(process.dialog, code, &why);
    if (ok) {
        for (int i = 0; i <= index; ++i)
            DriverKey(VK_DOWN);
        std::string item = DriverComboItem(code, index);
        ok = DriverWaitUntil([&] { return DriverComboSelection(code) == index && DriverComboEditText(code) == item; },
                             DRIVER_TIMEOUT);
        if (!ok)
            why = "got item " + std::to_string(DriverComboSelection(code)) + " showing \"" +
                  DriverShow(DriverComboEditText(code)) + "\", expected item " + std::to_string(index) + " showing \"" +
                  DriverShow(item) + "\"";
    }
    return DriverLandedAt(where, ok, name, "Down chooses the code", why);
}

int DriverScrollAt(DriverWhere where, HWND list, int code, const std::string& name)
{
    LRESULT top = -1;
    bool ok = DriverSendAnswered(list, WM_VSCROLL, MAKEWPARAM(code, 0), 0) &&
              DriverSendAnswered(list, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0) &&
              DriverSendAnswered(list, LB_GETTOPINDEX, 0, 0, &top);
    DriverLandedAt(where, ok, name, "the list scrolls", "the list does not answer");
    return ok ? int(top) : -1;
}

// The caption buttons from the right: 0 close, 1 maximise, 2 minimise; a
// point in the middle of one, in the window's client coordinates.
static POINT CaptionButton(HWND window, int fromRight)
{
    RECT frame;
    GetWindowRect(window, &frame);
    POINT point = {frame.right - GetSystemMetrics(SM_CXFIXEDFRAME) - GetSystemMetrics(SM_CXSIZE) * (2 * fromRight + 1) / 2 - 1,
                   frame.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    ScreenToClient(window, &point);
    return point;
}

bool DriverClickCaptionButtonWhy(HWND window, int fromRight, std::string* why)
{
    POINT point = CaptionButton(window, fromRight);
    return DriverClickWhy(window, point.x, point.y, why);
}

bool DriverWindowStateAt(DriverWhere where, HWND window, UINT command, bool byCaptionButton, const std::string& name)
{
    RECT before;
    GetClientRect(window, &before);
    std::string why;
    bool asked;
    if (byCaptionButton && (command == SC_MAXIMIZE || command == SC_MINIMIZE))
        asked = DriverActivateWhy(window, DRIVER_TIMEOUT, &why) &&
                DriverClickCaptionButtonWhy(window, command == SC_MAXIMIZE ? 1 : 2, &why);
    else if (!(asked = PostMessageW(window, WM_SYSCOMMAND, command, 0) != FALSE))
        why = "the command could not be posted (error " + std::to_string(GetLastError()) + ")";
    auto done = [&] {
        RECT client;
        GetClientRect(window, &client);
        switch (command) {
        case SC_MINIMIZE: return IsIconic(window) != FALSE;
        // The window reports itself zoomed before its new size reaches the
        // client area.
        case SC_MAXIMIZE: return IsZoomed(window) && client.right > before.right && client.bottom > before.bottom;
        default: return IsWindowVisible(window) && !IsIconic(window) && !IsZoomed(window);
        }
    };
    bool ok = asked && DriverWaitUntil(done, DRIVER_TIMEOUT);
    if (asked && !ok) {
        RECT client;
        GetClientRect(window, &client);
        why = std::string("the window is ") + (IsIconic(window) ? "iconic" : IsZoomed(window) ? "zoomed" : "normal") +
              ", client " + std::to_string(client.right) + "x" + std::to_string(client.bottom) + " (before " +
              std::to_string(before.right) + "x" + std::to_string(before.bottom) + ")";
    }
    const char* what = command == SC_MINIMIZE   ? "the window minimises"
                       : command == SC_MAXIMIZE ? "the window maximises to a larger client area"
                                                : "the window restores";
    return DriverLandedAt(where, ok, name, what, why);
}

// Once the pop-up is shown, a sent message is answered only from its menu
// loop: the item's key then reaches the pop-up, not the menu bar.
static bool PickFromPopup(const DriverProcess& process, WORD itemKey, std::string* why)
{
    HWND popup = DriverWaitForTopWindow(process.info.dwProcessId, "#32768", NULL, NULL, DRIVER_TIMEOUT);
    if (!popup) {
        *why = "no pop-up menu opened (foreground " + DriverWindowName(GetForegroundWindow()) + ")";
        return false;
    }
    if (!DriverSync(process.dialog, DRIVER_TIMEOUT)) {
        *why = "the program does not answer with its menu open";
        return false;
    }
    DriverKey(itemKey);
    if (!DriverWaitWindowGone(popup, DRIVER_TIMEOUT)) {
        *why = "the pop-up menu stays open after the item's key";
        return false;
    }
    return true;
}

bool DriverMenuItemWhy(const DriverProcess& process, WORD barKey, int barModifiers, WORD itemKey, std::string* why)
{
    if (!DriverActivateWhy(process.dialog, DRIVER_TIMEOUT, why))
        return false;
    if (!DriverSettle(process)) {
        *why = "the program does not answer";
        return false;
    }
    DriverKey(barKey, barModifiers);
    return PickFromPopup(process, itemKey, why);
}

bool DriverChooseMenuItemAt(DriverWhere where, const DriverProcess& process, WORD barKey, int barModifiers,
                            WORD itemKey, const std::string& name)
{
    std::string why;
    bool ok = DriverMenuItemWhy(process, barKey, barModifiers, itemKey, &why);
    return DriverLandedAt(where, ok, name, "the menu item is chosen", why);
}

bool DriverChooseMenuItemByClickAt(DriverWhere where, const DriverProcess& process, int clientX, int clientY,
                                   WORD itemKey, const std::string& name)
{
    std::string why;
    bool ok = DriverActivateWhy(process.dialog, DRIVER_TIMEOUT, &why);
    if (ok && !DriverSettle(process)) {
        why = "the program does not answer";
        ok = false;
    }
    ok = ok && DriverClickWhy(process.dialog, clientX, clientY, &why) && PickFromPopup(process, itemKey, &why);
    return DriverLandedAt(where, ok, name, "the menu item is chosen", why);
}

bool DriverSetClipboard(const std::wstring& text)
{
    // Another program may hold the clipboard for a moment.
    if (!DriverWaitUntil([] { return OpenClipboard(NULL) != FALSE; }, DRIVER_TIMEOUT))
        return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    bool ok = false;
    if (memory) {
        wchar_t* copy = (wchar_t*)GlobalLock(memory);
        memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        ok = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
        if (!ok)
            GlobalFree(memory);
    }
    CloseClipboard();
    return ok;
}

// ---- Positive signals -----------------------------------------------------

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
