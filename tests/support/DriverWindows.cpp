// Driver helpers: another process's windows, the messages sent and posted to
// them, their focus and the foreground. See DriverWindows.h.
#include "DriverWindows.h"

#include <cstdio>

#include "DriverLocale.h"
#include "DriverWait.h"

// ---- Messages -------------------------------------------------------------

bool DriverSendAnswered(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, bool ansi)
{
    DWORD_PTR answer = 0;
    DWORD timeout = DRIVER_ANSWER_TIMEOUT * DriverTimeoutScale();
    // SMTO_NORMAL blocks this thread until the answer comes or the scaled timeout runs out; either
    // call returns 0 on timeout or failure.
    bool answered = (ansi ? SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, timeout, &answer)
                          : SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, timeout, &answer)) != 0;
    // *result is left untouched when no answer came.
    if (answered && result)
        *result = LRESULT(answer);
    return answered;
}

LRESULT DriverSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT failed)
{
    LRESULT result = 0;
    // An answer that equals `failed` cannot be told apart from no answer.
    return DriverSendAnswered(window, message, wParam, lParam, &result) ? result : failed;
}

bool DriverPostAt(DriverWhere where, HWND window, UINT message, WPARAM wParam, LPARAM lParam, const std::string& name)
{
    bool ok = PostMessageW(window, message, wParam, lParam) != FALSE;
    // Success means only that the queue took the message, not that the program has handled it; the
    // error text is built only on failure.
    return DriverLandedAt(where, ok, name, "the message is posted",
                          ok ? std::string() : "PostMessage failed (error " + std::to_string(GetLastError()) + ")");
}

bool DriverSync(HWND window, DWORD timeoutMs)
{
    DWORD_PTR result = 0;
    // Unlike DriverSendAnswered, this uses the caller's timeout (scaled). WM_NULL does nothing,
    // and its answer only shows that the window's thread is pumping messages.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs * DriverTimeoutScale(),
                               &result) != 0;
}

// ---- Finding windows ------------------------------------------------------

std::string DriverClassName(HWND window)
{
    char name[256] = "";
    // Class names are cut to 255 characters; on failure the empty buffer is returned.
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string DriverWindowText(HWND window)
{
    // A length of 0 or a send that got no answer (0 by default) gives empty text without sending a
    // second message.
    LRESULT length = DriverSend(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return std::string();
    // One extra character for the terminator: a length of 5 makes a buffer of 6 and passes 6 as
    // its size.
    std::wstring text(size_t(length) + 1, L'\0');
    LRESULT got = DriverSend(window, WM_GETTEXT, WPARAM(length + 1), LPARAM(&text[0]));
    // An answer outside 1..length, including no answer (0), gives empty text; for example, got 5
    // with length 5 keeps 5 characters.
    text.resize(got > 0 && got <= length ? size_t(got) : 0);
    return DriverAnsi(text);
}

std::string DriverWindowName(HWND window)
{
    if (!window)
        return "no window";
    // For example: Button "OK".
    return DriverClassName(window) + " \"" + DriverShow(DriverWindowText(window)) + "\"";
}

// Filters and results shared with the EnumWindows callback through its LPARAM.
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
    // Returning TRUE keeps the enumeration going, so every matching window is collected, not only
    // the first.
    if (pid != search->pid || !IsWindowVisible(window))
        return TRUE;
    // A NULL filter matches any window. The caption is read with a sent message, so a hung window
    // can hold the search for the scaled answer timeout.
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
    // Windows come back in EnumWindows order.
    EnumWindows(CollectTopWindow, LPARAM(&search));
    return search.found;
}

HWND DriverWaitForTopWindow(DWORD pid, const char* className, const char* caption, HWND exclude,
                            DWORD timeoutMs)
{
    HWND found = NULL;
    DriverWaitUntil(
        [&] {
            // The first matching window other than `exclude` is stored, and the poll ends.
            for (HWND window : DriverFindTopWindows(pid, className, caption))
                if (window != exclude)
                    return (found = window) != NULL;
            return false;
        },
        timeoutMs);
    return found;
}

bool DriverWaitWindowGone(HWND window, DWORD timeoutMs)
{
    // A window that is hidden but not destroyed also ends the wait.
    return DriverWaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

// Every window inside, at any depth: clears *context at one with an update region.
static BOOL CALLBACK NothingToPaint(HWND child, LPARAM context)
{
    // Returning the flag stops EnumChildWindows at the first window that still has something to
    // paint.
    if (GetUpdateRect(child, NULL, FALSE))
        *(bool*)context = false;
    return *(bool*)context;
}

bool DriverWaitPainted(HWND window, DWORD timeoutMs)
{
    return DriverWaitUntil(
        [&] {
            // The window itself is checked first; EnumChildWindows then covers its descendants at
            // any depth.
            if (GetUpdateRect(window, NULL, FALSE))
                return false;
            bool clean = true;
            EnumChildWindows(window, NothingToPaint, LPARAM(&clean));
            return clean;
        },
        timeoutMs);
}

// ---- Placement ------------------------------------------------------------

std::vector<HWND> DriverChildren(HWND window, const char* className)
{
    std::vector<HWND> children;
    // GW_CHILD followed by GW_HWNDNEXT walks only the direct children, in Z order.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!className || DriverClassName(child) == className)
            children.push_back(child);
    return children;
}

RECT DriverChildRect(HWND parent, HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    // GetWindowRect gives screen coordinates; mapping from the screen (NULL) converts both
    // corners, passed as two POINTs, into the parent's client coordinates.
    MapWindowPoints(NULL, parent, (POINT*)&rect, 2);
    return rect;
}

RECT DriverChildClientRect(HWND parent, HWND child)
{
    RECT rect;
    GetClientRect(child, &rect);
    // The client rectangle starts at (0,0) in the child's own coordinates; the mapping moves it
    // into the parent's client coordinates.
    MapWindowPoints(child, parent, (POINT*)&rect, 2);
    return rect;
}

bool DriverDialogBaseUnits(const char* face, int points, int weight, int charset, int* baseX, int* baseY)
{
    HDC screen = GetDC(NULL);
    LOGFONTA font;
    ZeroMemory(&font, sizeof font);
    // A negative height asks for the character height in pixels; for example, 8 points at 96 dpi
    // gives MulDiv(8,96,72) = 11, so the height is -11.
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
        // The old font is selected back before the new one is deleted, so the font is no longer in
        // the DC when it is freed.
        SelectObject(screen, old);
        DeleteObject(handle);
    }
    // The screen DC is released on every path, including when the font cannot be created.
    ReleaseDC(NULL, screen);
    return ok;
}

RECT DriverMapDialogUnits(int baseX, int baseY, int x, int y, int width, int height)
{
    RECT rect;
    // x scales by baseX/4 and y by baseY/8; for example, with baseX 6, x 10 maps to 15 and width
    // 50 to 75, so right is 90.
    rect.left = MulDiv(x, baseX, 4);
    rect.top = MulDiv(y, baseY, 8);
    rect.right = rect.left + MulDiv(width, baseX, 4);
    rect.bottom = rect.top + MulDiv(height, baseY, 8);
    return rect;
}

// ---- Focus and foreground -------------------------------------------------

HWND DriverFocus(HWND window)
{
    GUITHREADINFO info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    // The focus belongs to a thread, so any window of the program's GUI thread gives the same
    // answer.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

bool DriverWaitFocus(HWND window, HWND expected, DWORD timeoutMs)
{
    return DriverWaitUntil([&] { return DriverFocus(window) == expected; }, timeoutMs);
}

// A window as a failure names it: handle, class and caption.
static std::string WindowHandleText(HWND window)
{
    char handle[32];
    snprintf(handle, sizeof handle, "%p", (void*)window);
    // A NULL window is shown as "none"; any other window as its handle followed by its class and
    // caption.
    return window ? std::string(handle) + " " + DriverWindowName(window) : std::string("none");
}

bool DriverCheckSameWindowAt(DriverWhere where, HWND actual, HWND expected, const std::string& name)
{
    return DriverCheckAt(where, actual == expected, name,
                         "got " + WindowHandleText(actual) + ", expected " + WindowHandleText(expected));
}

bool DriverCheckFocusAt(DriverWhere where, HWND window, HWND expected, const std::string& name)
{
    // The wait's result is ignored because the check reads the focus again, so on a timeout the
    // failure names whichever window is focused then.
    DriverWaitFocus(window, expected, DRIVER_TIMEOUT);
    return DriverCheckSameWindowAt(where, DriverFocus(window), expected, name);
}

bool DriverActivateWhy(HWND topLevel, DWORD timeoutMs, std::string* why)
{
    auto inFront = [&] { return GetForegroundWindow() == topLevel; };
    // When the window is already in front, no call is made and *why is left untouched.
    if (inFront())
        return true;
    if (!IsWindow(topLevel)) {
        *why = "the window is gone";
        return false;
    }
    // The result is ignored because the platform may refuse the request; only the wait below
    // decides.
    SetForegroundWindow(topLevel);
    if (DriverWaitUntil(inFront, timeoutMs))
        return true;
    *why = "the foreground stays on " + DriverWindowName(GetForegroundWindow()) + ", not " + DriverWindowName(topLevel);
    return false;
}

bool DriverActivateAt(DriverWhere where, HWND topLevel, DWORD timeoutMs, const std::string& name)
{
    std::string why;
    bool ok = DriverActivateWhy(topLevel, timeoutMs, &why);
    // why is empty on success, so a report is made only when the window did not come to the front.
    return DriverLandedAt(where, ok, name, "the window comes to the foreground", why);
}
