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
    if (!DriverCheck(statics.size() == 2, "dialog has two labels", std::to_string(statics.size()) + " labels")) {
        DriverKill(&window->process);
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        window->labels[i] = statics[i];
        window->combos[i] = window->process.combos[i];
        window->edits[i] = window->process.edits[i];
        window->lists[i] = window->process.lists[i];
    }
    return DriverCheck(window->edits[0] && window->edits[1] && window->lists[0] && window->lists[1],
                       "each combo box has its edit field and list");
}

bool RefuseExit(Window* window)
{
    HWND box = DriverAskExit(window->process, DRIVER_EXIT_CANCEL_COMMAND, NULL);
    if (!DriverCheck(box != NULL, "confirmation box opens"))
        return false;
    return DriverCheck(DriverAnswerBox(box, IDNO), "No closes the confirmation box");
}

void ConfirmExit(Window* window, const char* context)
{
    HWND box = DriverAskExit(window->process, DRIVER_EXIT_CANCEL_COMMAND, NULL);
    if (DriverCheck(box != NULL, std::string(context) + ": confirmation box opens"))
        DriverCheck(DriverAnswerBox(box, IDYES), std::string(context) + ": Yes closes the confirmation box");
    DWORD code = 0;
    if (DriverCheck(DriverWaitForExit(&window->process, DRIVER_TIMEOUT, &code), std::string(context) + ": program ends"))
        DriverCheckEqualInt(code, IDCANCEL, std::string(context) + ": exit code");
    DriverKill(&window->process);
}

bool Minimise(HWND dialog)
{
    PostMessageA(dialog, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return DriverWaitUntil([&] { return IsIconic(dialog) != FALSE; }, DRIVER_TIMEOUT);
}

bool Restore(HWND dialog)
{
    PostMessageA(dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
    return DriverWaitUntil([&] { return IsWindowVisible(dialog) && !IsIconic(dialog) && !IsZoomed(dialog); },
                           DRIVER_TIMEOUT);
}

int ScrollList(const Window& window, int which)
{
    int before = int(DriverSend(window.lists[which], LB_GETTOPINDEX, 0, 0));
    DriverSend(window.lists[which], WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    return int(DriverSend(window.lists[which], LB_GETTOPINDEX, 0, 0)) - before;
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
