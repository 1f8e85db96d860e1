// Works orvenda.exe from a separate process and checks its colour scheme:
//   resources  the two pattern bitmaps as built into the program
//   window     the pixels of the real window (backgrounds, labels, list and
//              edit text), again after a refused exit, scrolling, minimise
//              and restore, typing, choosing an item, and when maximised
//   brushes    the program's two brushes stay the same handles and its GDI
//              objects do not grow (that a confirmed exit deletes both is
//              checked with two boxes at once in tests/robustness/racing_exits.cpp)
// Usage: colours_driver.exe PATH\orvenda.exe resources|window|brushes
#include <cstdio>

#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverInput.h"
#include "DriverProcess.h"
#include "DriverWindows.h"
#include "colours.h"

std::string g_programPath;

bool StartProgram(Window* window)
{
    ZeroMemory(window, sizeof *window);
    if (!DriverCheck(DriverStartProgram(g_programPath.c_str(), NULL, &window->process),
                     "program starts and shows its dialog", g_programPath))
        return false;
    window->dialog = window->process.dialog;
    std::vector<HWND> statics = DriverChildren(window->dialog, "Static");
    if (!DriverCheckEqualInt(statics.size(), 2, "dialog has two labels")) {
        DriverKill(&window->process);
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        window->labels[i] = statics[i];
        window->combos[i] = window->process.combos[i];
        window->edits[i] = window->process.edits[i];
        window->lists[i] = window->process.lists[i];
    }
    bool parts = true;
    for (int i = 0; i < 2; ++i) {
        std::string which = i == DRIVER_CODE ? "the code list" : "the place list";
        parts = DriverCheck(window->edits[i] != NULL, which + " has its edit field") && parts;
        parts = DriverCheck(window->lists[i] != NULL, which + " has its list") && parts;
    }
    return parts;
}

bool RefuseExit(Window* window)
{
    HWND box = DriverAskExit(window->process, DRIVER_EXIT_CANCEL_COMMAND, NULL, "confirmation box opens");
    return box && DriverAnswerBox(box, IDNO, "No closes the confirmation box");
}

int ScrollList(const Window& window, int which)
{
    int before = int(DriverSend(window.lists[which], LB_GETTOPINDEX, 0, 0, -1));
    int after = DriverScroll(window.lists[which], SB_PAGEDOWN);
    return before < 0 || after < 0 ? 0 : after - before;
}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments =
        DriverArguments(argc, argv, 2, "colours_driver.exe PATH\\orvenda.exe resources|window|brushes");
    g_programPath = arguments[0];
    const std::string& group = arguments[1];
    if (group == "resources")
        TestResources();
    else if (group == "window")
        TestWindow();
    else if (group == "brushes")
        TestBrushes();
    else {
        fprintf(stderr, "unknown group %s\n", group.c_str());
        return 2;
    }
    return DriverSummary();
}
