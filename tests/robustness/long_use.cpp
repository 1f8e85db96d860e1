// Long use: many rounds of About box and usage guide (through the menu's
// commands) and of refused exit (through the keyboard), and of scrolling
// both lists from end to end.
// After every round both lists must answer with all their items (asked
// through the combo boxes, which ask their list parts in turn); the program's
// committed and private memory, kernel handles, GDI objects and windows must
// not grow, and the window must look and hold the same at the end.
//
//   robust_long_use.exe PROGRAM [--cycles=N] [--warmup=N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverMeasure.h"
#include "DriverPixels.h"
#include "DriverProcess.h"
#include "DriverTable.h"
#include "DriverTexts.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "resource.h"

namespace {

// Opens a box, checks its caption, and closes it with its button (OK in the
// information boxes, No in the question).
bool BoxRound(const DriverProcess& process, void (*open)(const DriverProcess&), const char* caption, int button)
{
    open(process);
    // The box itself, and then it alone: the menu's pop-up stays on screen
    // for a moment after its item was chosen, and counts as a window too.
    HWND box = DriverWaitForTopWindow(process.info.dwProcessId, "#32770", caption, NULL, DRIVER_TIMEOUT);
    bool alone = box && DriverWaitUntil([&] { return DriverOtherWindows(process).size() == 1; }, DRIVER_TIMEOUT);
    if (!alone) {
        for (HWND window : DriverOtherWindows(process))
            DriverLog("  open: class %s, caption \"%s\"", DriverClassName(window).c_str(),
                      DriverShow(DriverWindowText(window)).c_str());
        return false;
    }
    return DriverAnswerBox(box, button) &&
           DriverWaitUntil([&] { return DriverOtherWindows(process).empty(); }, DRIVER_TIMEOUT);
}

// The boxes of the menu "Nápověda" are asked for with the commands its items
// send. Picking them by keyboard is checked in the end-to-end boxes test; in
// a thousand rounds here, one letter in about a thousand reached the menu
// bar while its pop-up was opening (ending the menu instead), a fault of
// the driver's timing, not of the program.
void OpenAbout(const DriverProcess& process)
{
    DriverPost(process.dialog, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0), 0);
}

void OpenGuide(const DriverProcess& process)
{
    DriverPost(process.dialog, WM_COMMAND, MAKEWPARAM(IDM_GUIDE, 0), 0);
}

// Esc, once the window is in front and has handled its activation.
void AskExit(const DriverProcess& process)
{
    DriverAskExit(process, DRIVER_EXIT_ESC, NULL);
}

// Scrolls a list to its end and back with its scroll bar.
bool ScrollRound(const DriverProcess& process, int which)
{
    HWND list = process.lists[which];
    int lastTop = DriverComboLastTop(process.combos[which]);
    int bottom = DriverScroll(list, SB_BOTTOM);
    DriverScroll(list, SB_LINEUP);
    DriverScroll(list, SB_PAGEDOWN);
    int top = DriverScroll(list, SB_TOP);
    DriverSettle(process);
    return bottom == lastTop && top == 0;
}

// Pixels of the dialog's client area outside the two edit fields (where
// the caret blinks).
bool CaptureStill(const DriverProcess& process, DriverImage* image)
{
    if (!DriverCapture(process.dialog, false, image))
        return false;
    for (HWND edit : process.edits) {
        RECT r = DriverChildRect(process.dialog, edit);
        for (int y = std::max(0L, r.top); y < r.bottom && y < image->height; ++y)
            for (int x = std::max(0L, r.left); x < r.right && x < image->width; ++x)
                image->pixels[size_t(y) * image->width + x] = 0;
    }
    return true;
}

long DifferentPixels(const DriverImage& a, const DriverImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    long differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differ += a.pixels[i] != b.pixels[i];
    return differ;
}

void PrintFigures(const std::string& when, const DriverFigures& figures)
{
    DriverLog("  %-22s %s", when.c_str(), DriverFiguresText(figures).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments =
        DriverArguments(argc, argv, 1, "robust_long_use.exe PROGRAM [--cycles=N] [--warmup=N]");
    const std::string& exe = arguments[0];
    unsigned long cycles = DriverOption(argc, argv, "--cycles", 1000);
    unsigned long warmup = DriverOption(argc, argv, "--warmup", 20);
    DriverLog("long use: %lu cycles of About, guide, refused exit and scrolling (after %lu warm-up cycles)", cycles,
              warmup);
    DriverProcess process;
    if (!DriverCheck(DriverStartProgram(exe.c_str(), NULL, &process), "the program starts", exe))
        return DriverSummary();

    struct Round {
        const char* name;
        void (*open)(const DriverProcess&);
        const char* caption;
        int button;
    };
    const Round rounds[] = {
        {"About box", OpenAbout, kAboutCaption, IDOK},
        {"usage guide", OpenGuide, kGuideCaption, IDOK},
        {"refused exit", AskExit, kConfirmCaption, IDNO},
    };
    DriverFigures before = {}, after = {};
    DriverImage firstLook, lastLook;
    unsigned long failures[5] = {0, 0, 0, 0, 0};
    ULONGLONG startTick = GetTickCount64();
    for (unsigned long cycle = 0; cycle < warmup + cycles && DriverIsRunning(&process); ++cycle) {
        if (cycle == warmup) {
            DriverSettle(process);
            DriverCheck(CaptureStill(process, &firstLook), "the window can be captured");
            before = DriverMeasure(process);
            PrintFigures("after warm-up:", before);
        }
        // Misses are faults, not noise: after a few, stop rather than wait
        // out every remaining cycle.
        if (failures[0] + failures[1] + failures[2] + failures[3] + failures[4] >= 5) {
            DriverLog("cycle %lu: too many misses, the run stops here", cycle);
            break;
        }
        for (int r = 0; r < 3; ++r)
            if (!BoxRound(process, rounds[r].open, rounds[r].caption, rounds[r].button)) {
                // Warm-up cycles count too: a missed key there is a miss.
                if (failures[r]++ < 5)
                    DriverLog("cycle %lu: %s did not open and close as expected", cycle, rounds[r].name);
                // leave nothing open for the next round
                for (HWND box : DriverOtherWindows(process))
                    if (DriverClassName(box) == "#32770")
                        DriverAnswerBox(box, DriverWindowText(box) == kConfirmCaption ? IDNO : IDOK);
            }
        if (!ScrollRound(process, DRIVER_CODE) || !ScrollRound(process, DRIVER_PLACE))
            if (failures[3]++ < 5)
                DriverLog("cycle %lu: a list did not scroll from end to end", cycle);
        if (!DriverCountsMatchTable(process) && failures[4]++ < 5)
            DriverLog("cycle %lu: a list does not answer with all its items", cycle);
        if ((cycle + 1) % 100 == 0)
            PrintFigures("after cycle " + std::to_string(cycle + 1) + ":", DriverMeasure(process));
    }
    DriverCheck(DriverIsRunning(&process), "the program is still running");
    for (int r = 0; r < 3; ++r)
        DriverCheckEqualInt(failures[r], 0, std::string(rounds[r].name) + " opened and closed every time, warm-up included (misses)");
    DriverCheckEqualInt(failures[3], 0, "both lists scrolled end to end every time (misses)");
    DriverCheckEqualInt(failures[4], 0, "both lists answered with all their items after every cycle (misses)");
    DriverSettle(process);
    after = DriverMeasure(process);
    PrintFigures("at the end:", after);
    DriverLog("  %lu cycles in %llu s", cycles, (GetTickCount64() - startTick) / 1000);

    // A leak of one object or a few hundred bytes per cycle would show as
    // hundreds of objects or hundreds of KiB; the limits leave room for the
    // platform's own caches and heap growth.
    DriverCheck(before.gdiRead, "the GDI handle table can be read (after the warm-up)");
    DriverCheck(after.gdiRead, "the GDI handle table can be read (at the end)");
    DriverCheckAtMost(after.gdi.total, before.gdi.total + 5, "GDI objects do not grow (after, before + 5)");
    DriverCheckAtMost(after.handles, before.handles + 5, "kernel handles do not grow (after, before + 5)");
    DriverCheckEqualInt(after.windows, before.windows, "windows do not grow (after, before)");
    // A process always holds committed memory: none means the walk failed.
    DriverCheck(before.committed > 0, "the committed memory can be read (after the warm-up)",
                "got 0 KiB: the walk of the address space found no committed region");
    DriverCheck(after.committed > 0, "the committed memory can be read (at the end)",
                "got 0 KiB: the walk of the address space found no committed region");
    DriverCheckAtMost(after.committed / 1024, before.committed / 1024 + 2048,
                      "committed private memory grows by less than 2 MiB (KiB after, before + 2 MiB)");
    // The process's private memory as Linux counts it also holds what Wine's
    // Unix side allocates for the program; where qemu emulates the program
    // it holds qemu's own heap and translated code as well, and qemu's heap
    // grows late in every run while the program's stays put
    // (docs/investigations.md), so there only the committed memory above
    // speaks for the program.
    if (getenv("ORVENDA_EMULATED"))
        DriverLog("  private memory not checked: it holds the emulator's own (ORVENDA_EMULATED is set)");
    else
        DriverCheckAtMost(after.privateBytes / 1024, before.privateBytes / 1024 + 2048,
                          "private memory grows by less than 2 MiB (KiB after, before + 2 MiB)");

    bool captured = CaptureStill(process, &lastLook);
    long differ = captured ? DifferentPixels(firstLook, lastLook) : -1;
    if (differ != 0) {
        DriverSaveBmp(firstLook, "long_use_before.bmp");
        DriverSaveBmp(lastLook, "long_use_after.bmp");
    }
    DriverCheckEqualInt(differ, 0, "the window looks the same as after the warm-up (pixels differing outside the "
                                   "edit fields)");
    std::string why;
    DriverCheck(DriverListMatchesTable(process.combos[DRIVER_CODE], DRIVER_CODE, &why),
                "the code list still holds the table's items", why);
    DriverCheck(DriverListMatchesTable(process.combos[DRIVER_PLACE], DRIVER_PLACE, &why),
                "the place list still holds the table's items", why);
    DriverKill(&process);
    return DriverSummary();
}
