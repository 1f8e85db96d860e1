// Two exit confirmations open at once. The first box has no owner and leaves
// the window usable, so a second way of asking opens a second box while the
// first still waits. The boxes nest: the second box's answer reaches the
// program before the first box's, whatever order the user answers in. The
// program must not crash, must delete its two brushes exactly once (when the
// first Yes reaches it, while the other box may still be open), and must end
// with the exit code of the first Yes that reaches it.
//
//   robust_racing_exits.exe PROGRAM
#include <cstdio>

#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverGdi.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverProcess.h"
#include "DriverWait.h"
#include "PostalDirectory.h"
#include "resource.h"

namespace {

struct Case {
    DriverExitRoute firstRoute;   // opens the first box
    DriverExitRoute secondRoute;  // opens the second box while the first is open
    int first;                    // answer to the first box
    int second;                   // answer to the second box
    bool secondAnsweredFirst;
    DWORD exitCode;  // 0: the window stays open
};

const Case kCases[] = {
    {DRIVER_EXIT_ESC, DRIVER_EXIT_EXIT_COMMAND, IDYES, IDYES, false, IDM_EXIT},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_EXIT_COMMAND, IDYES, IDYES, true, IDM_EXIT},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_EXIT_COMMAND, IDYES, IDNO, false, IDCANCEL},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_EXIT_COMMAND, IDYES, IDNO, true, IDCANCEL},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_EXIT_COMMAND, IDNO, IDYES, false, IDM_EXIT},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_EXIT_COMMAND, IDNO, IDYES, true, IDM_EXIT},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_EXIT_COMMAND, IDNO, IDNO, false, 0},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_EXIT_COMMAND, IDNO, IDNO, true, 0},
    // The second box asked for by a person: the menu by keyboard, Alt+F4.
    {DRIVER_EXIT_ESC, DRIVER_EXIT_MENU_ITEM, IDYES, IDYES, true, IDM_EXIT},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_MENU_ITEM, IDNO, IDYES, true, IDM_EXIT},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_MENU_ITEM, IDYES, IDYES, false, IDM_EXIT},
    {DRIVER_EXIT_ESC, DRIVER_EXIT_MENU_ITEM, IDYES, IDNO, true, IDCANCEL},
    {DRIVER_EXIT_MENU_ITEM, DRIVER_EXIT_ALT_F4, IDYES, IDYES, true, IDCANCEL},
};

const char* Name(int answer)
{
    return answer == IDYES ? "Yes" : "No";
}

int Brushes(const DriverProcess& process)
{
    return DriverGdiObjects(process.info.hProcess, DRIVER_GDI_BRUSH);
}

// The program's own brushes: the pattern brushes made from its 16 x 16 and
// 128 x 128 bitmaps (a menu makes a small pattern brush of the platform's).
int PatternBrushes(const DriverProcess& process)
{
    DriverGdiTable table;
    if (!DriverGdiRead(process.info.hProcess, &table))
        return -1;
    int count = 0;
    for (const DriverPatternBrush& brush : DriverGdiPatternBrushes(process.info.hProcess, table))
        count += (brush.width == 16 && brush.height == 16) || (brush.width == 128 && brush.height == 128);
    return count;
}

void RunCase(const std::string& exe, const Case& c)
{
    char title[200];
    snprintf(title, sizeof title, "%s box %s, %s box %s, %s box answered first", DriverExitRouteName(c.firstRoute),
             Name(c.first), DriverExitRouteName(c.secondRoute), Name(c.second),
             c.secondAnsweredFirst ? "second" : "first");
    const std::string name = title;
    DriverProcess process;
    if (!DriverCheck(DriverStartProgram(exe.c_str(), NULL, &process), name + ": the program starts", exe))
        return;
    int brushesBefore = Brushes(process);
    HWND firstBox = DriverAskExit(process, c.firstRoute, NULL, name + ": the first box opens");
    HWND secondBox = firstBox ? DriverAskExit(process, c.secondRoute, firstBox, name + ": the second box opens") : NULL;
    if (!secondBox ||
        !DriverCheckEqualInt(DriverOtherWindows(process).size(), 2,
                             name + ": two confirmation boxes are open at once (windows besides the dialog)")) {
        DriverKill(&process);
        return;
    }
    // A menu opened on the way makes brushes of the platform's: count from here.
    int brushesOpen = Brushes(process);
    DriverCheckEqualInt(PatternBrushes(process), 2, name + ": the program's two pattern brushes with both boxes open");
    HWND order[2] = {c.secondAnsweredFirst ? secondBox : firstBox, c.secondAnsweredFirst ? firstBox : secondBox};
    int answers[2] = {c.secondAnsweredFirst ? c.second : c.first, c.secondAnsweredFirst ? c.first : c.second};
    DriverAnswerBox(order[0], answers[0], name + ": the first answer is taken");
    // Between the two answers the process runs on with one box open. If the
    // program has taken a Yes by now, both brushes are gone, and only they.
    bool yesTaken = c.second == IDYES && c.secondAnsweredFirst;
    if (DriverCheck(DriverIsRunning(&process), name + ": the program runs on after the first answer"))
        DriverCheck(DriverSettle(process), name + ": the program answers after the first answer");
    DriverCheck(IsWindowVisible(order[1]) != FALSE, name + ": the other box is still open");
    if (yesTaken)
        DriverCheck(!IsWindowVisible(process.dialog), name + ": the window is gone after the Yes");
    DriverCheckEqualInt(PatternBrushes(process), yesTaken ? 0 : 2, name + ": pattern brushes after the first answer");
    DriverCheckEqualInt(Brushes(process), brushesOpen - (yesTaken ? 2 : 0), name + ": brushes after the first answer");
    DriverAnswerBox(order[1], answers[1], name + ": the second box closes");
    DWORD code = 0;
    if (c.exitCode) {
        bool ended = DriverWaitForExit(&process, DRIVER_EXIT_TIMEOUT, &code);
        DriverCheck(ended, name + ": the program ends");
        DriverCheckEqualInt(code, c.exitCode, name + ": exit code");
    } else {
        const std::string kept = name + ": the window stays open with its brushes and lists, and no box";
        if (DriverCheck(DriverIsRunning(&process), kept + ": the program runs") &&
            DriverCheck(DriverSettle(process), kept + ": the program answers")) {
            DriverCheck(IsWindowVisible(process.dialog) != FALSE, kept + ": the window is shown");
            DriverCheck(DriverMarkerComesBack(process, DRIVER_PLACE), kept + ": a key typed now reaches the place field");
            DriverCheckEqualInt(DriverOtherWindows(process).size(), 0, kept + ": windows besides the dialog");
            DriverCheckEqualInt(Brushes(process), brushesBefore, kept + ": brushes (as before the boxes)");
            DriverCheckEqualInt(DriverComboCount(process.combos[DRIVER_CODE]), int(kPostalEntryCount), kept + ": code list items");
            DriverCheckEqualInt(DriverComboCount(process.combos[DRIVER_PLACE]), int(kPostalEntryCount), kept + ": place list items");
        }
        // and an exit asked for afterwards still works
        DriverCheckExit(&process, DRIVER_EXIT_ESC, name + ", later");
    }
    DriverKill(&process);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments = DriverArguments(argc, argv, 1, "robust_racing_exits.exe PROGRAM");
    DriverLog("racing exits: two confirmation boxes at once");
    for (const Case& c : kCases)
        RunCase(arguments[0], c);
    return DriverSummary();
}
