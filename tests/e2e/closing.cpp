// The closing routes: Esc, the close box, Close on the window menu, Alt+F4
// and the menu item Exit each bring the same confirmation box (no owner,
// window stays enabled, Yes and No with No the default, question-mark icon);
// Esc does not answer it, No and Enter keep everything, Yes ends the program
// with the route's exit code. Two boxes at once: tests/robustness/racing_exits.cpp.
#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverProcess.h"
#include "DriverTexts.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "e2e.h"

struct ClosingRoute {
    DriverExitRoute route;
    const char* args;  // command line arguments, which must change nothing
};

static const ClosingRoute kClosingRoutes[] = {
    {DRIVER_EXIT_ESC, NULL},
    {DRIVER_EXIT_CLOSE_BOX, NULL},
    {DRIVER_EXIT_WINDOW_MENU, NULL},
    {DRIVER_EXIT_ALT_F4, "--ignored /x 123"},
    {DRIVER_EXIT_MENU_ITEM, NULL},
};

// What the box is: text, owner, buttons, icon.
static void CheckConfirmation(const DriverProcess& process, HWND box, const std::string& name)
{
    DriverCheckEqual(DriverMessageBoxText(box), kConfirmText, name + ": confirmation text");
    DriverCheckSameWindow(GetWindow(box, GW_OWNER), NULL, name + ": confirmation box has no owner");
    DriverCheck(IsWindowEnabled(process.dialog) != FALSE, name + ": main window stays enabled");
    static const struct {
        int id;
        const char* what;
        bool shown;
    } kButtons[] = {{IDYES, "Yes", true}, {IDNO, "No", true}, {IDOK, "OK", false}, {IDCANCEL, "Cancel", false}};
    for (const auto& button : kButtons)
        DriverCheckEqualInt(DriverMessageBoxButton(box, button.id) != NULL, button.shown,
                            name + ": buttons Yes and No only: " + button.what + " (1 shown, 0 not)");
    HWND noButton = DriverMessageBoxButton(box, IDNO);
    if (noButton)
        DriverCheckEqualInt(GetWindowLongA(noButton, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON,
                            name + ": No is the default button (its button style)");
    DriverActivate(box, DRIVER_TIMEOUT);
    CheckBoxIcon(box, MB_ICONQUESTION, name);
}

// Esc does not answer the confirmation box: a box with only Yes and No has
// no cancel answer. Tab after it moves the focus from No to Yes; once it
// has, the Esc before it has been handled, and the box and the window must
// still be there. Wine's message box answers Esc with IDCANCEL even without
// a Cancel button (and the program takes every answer but No as Yes).
static void CheckEscapeInBox()
{
    DriverProcess process;
    if (!StartProgram(NULL, &process))
        return;
    HWND box = DriverAskExit(process, DRIVER_EXIT_ESC, NULL, "Esc brings the confirmation box");
    if (!box || !DriverActivate(box, DRIVER_TIMEOUT) ||
        !DriverCheckFocus(box, DriverMessageBoxButton(box, IDNO), "the focus starts on No")) {
        DriverKill(&process);
        return;
    }
    DriverKey(VK_ESCAPE);
    DriverKey(VK_TAB);
    bool handled = DriverWaitFocus(box, DriverMessageBoxButton(box, IDYES), DRIVER_TIMEOUT);
    bool boxOpen = IsWindow(box) && IsWindowVisible(box);
    DWORD exitCode = 0;
    bool ended = !boxOpen && DriverWaitForExit(&process, DRIVER_EXIT_TIMEOUT, &exitCode);
    std::string outcome = std::string("Tab ") + (handled ? "moved the focus to Yes" : "did not move the focus") +
                          ", box " + (boxOpen ? "open" : "gone") + ", program " +
                          (ended ? "ended with " + std::to_string(exitCode) : "running");
    DriverCheckKnownLimit(DriverUnderWine(), boxOpen, "Esc does not answer the confirmation box",
                          "Wine's message box answers Esc with Cancel without a Cancel button", outcome);
    if (boxOpen) {
        DriverCheck(handled, "Esc does not answer the confirmation box: Tab after it moves the focus to Yes", outcome);
        DriverCheck(DriverIsRunning(&process), "Esc does not answer the confirmation box: the program runs", outcome);
        DriverCheck(IsWindowVisible(process.dialog) != FALSE,
                    "Esc does not answer the confirmation box: the window is shown", outcome);
    }
    if (boxOpen)
        DriverAnswerBox(box, IDNO);
    DriverKill(&process);
}

static void CheckClosingRoute(const ClosingRoute& c)
{
    std::string name = DriverExitRouteName(c.route);
    DriverProcess process;
    if (!StartProgram(c.args, &process))
        return;
    // State to keep: a typed text, a chosen item, and a list scrolled away.
    HWND code = process.combos[DRIVER_CODE], place = process.combos[DRIVER_PLACE];
    // A set-up that does not take fails the case: the checks below would
    // compare two empty states.
    if (!DriverChooseCode(process, "Ž", 1, name + ", set-up: Down twice chooses the second code")) {
        DriverKill(&process);
        return;
    }
    DriverListState codeBefore = DriverReadListState(code), placeBefore = DriverReadListState(place);

    HWND box = DriverAskExit(process, c.route, NULL, name + " brings the confirmation box");
    if (!box) {
        DriverKill(&process);
        return;
    }
    CheckConfirmation(process, box, name);

    // No (clicked) keeps everything.
    DriverAnswerBox(box, IDNO, name + ": No closes the box");
    DriverSettle(process);  // a Yes taken instead would have ended the program by now
    DriverCheck(DriverIsRunning(&process), name + ": No keeps the window open (the program runs)");
    DriverCheck(IsWindowVisible(process.dialog) != FALSE, name + ": No keeps the window open (the window is shown)");
    CheckStateKept(codeBefore, code, name + ", No, code list");
    CheckStateKept(placeBefore, place, name + ", No, place list");

    // Enter answers the default, No, as well; then Yes ends the program.
    box = DriverAskExit(process, c.route, NULL, name + " brings the box again");
    if (box && DriverActivate(box, DRIVER_TIMEOUT)) {
        DriverKey(VK_RETURN);
        DriverCheck(DriverWaitWindowGone(box, DRIVER_TIMEOUT), name + ": Enter closes the box");
        DriverSettle(process);
        DriverCheck(DriverIsRunning(&process), name + ": Enter answers No (the program runs)");
    }
    box = DriverAskExit(process, c.route, NULL, name + " brings the box a third time");
    if (box) {
        DriverAnswerBox(box, IDYES, name + ": Yes closes the box");
        DWORD exitCode = 0;
        if (DriverCheck(DriverWaitForExit(&process, DRIVER_EXIT_TIMEOUT, &exitCode), name + ": Yes ends the program"))
            DriverCheckEqualInt(exitCode, DriverExitRouteCode(c.route), name + ": exit code");
    }
    DriverKill(&process);
}

void CheckClosing()
{
    DriverLog("== closing routes");
    for (const ClosingRoute& c : kClosingRoutes)
        CheckClosingRoute(c);
    CheckEscapeInBox();
}
