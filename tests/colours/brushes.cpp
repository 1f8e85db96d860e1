// The program's brushes and its other GDI objects.
//
// Under Wine a colour query cannot be sent to another process (it carries a
// device context), and GetGuiResources answers 0, so the brushes are watched
// in the program's GDI handle table: the program's two brushes are the pattern
// brushes made from a 16 x 16 and a 128 x 128 bitmap.
#include <cstdio>

#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverColours.h"
#include "DriverGdi.h"
#include "DriverInput.h"
#include "DriverProcess.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "colours.h"

static std::string Hex(unsigned long long value)
{
    char text[32];
    snprintf(text, sizeof text, "0x%llX", value);
    return text;
}

struct ProgramBrushes {
    bool read;
    DriverGdiCensus census;
    std::vector<DriverPatternBrush> dialog;  // from the 16 x 16 pattern
    std::vector<DriverPatternBrush> label;   // from the 128 x 128 pattern
};

static ProgramBrushes LookAtBrushes(HANDLE process)
{
    ProgramBrushes seen = {};
    DriverGdiTable table;
    seen.read = DriverGdiRead(process, &table);
    if (!seen.read)
        return seen;
    seen.census = DriverGdiCount(table);
    for (const DriverPatternBrush& brush : DriverGdiPatternBrushes(process, table)) {
        if (brush.width == 16 && brush.height == 16)
            seen.dialog.push_back(brush);
        else if (brush.width == 128 && brush.height == 128)
            seen.label.push_back(brush);
    }
    return seen;
}

static std::string BrushesText(const ProgramBrushes& seen)
{
    if (!seen.read)
        return "GDI table not readable";
    std::string text = "dialog brushes";
    for (const DriverPatternBrush& brush : seen.dialog)
        text += " " + Hex(brush.brush) + " (bitmap " + Hex(brush.bitmap) + ")";
    text += ", label brushes";
    for (const DriverPatternBrush& brush : seen.label)
        text += " " + Hex(brush.brush) + " (bitmap " + Hex(brush.bitmap) + ")";
    return text + "; " + DriverGdiText(seen.census);
}

static bool OneOfEach(const ProgramBrushes& seen)
{
    return seen.read && seen.dialog.size() == 1 && seen.label.size() == 1;
}

static bool SameBrushes(const ProgramBrushes& seen, const ProgramBrushes& earlier)
{
    return OneOfEach(seen) && OneOfEach(earlier) && seen.dialog[0].brush == earlier.dialog[0].brush &&
           seen.label[0].brush == earlier.label[0].brush;
}

static bool NoBrushes(const ProgramBrushes& seen)
{
    return seen.read && seen.dialog.empty() && seen.label.empty();
}

// The reader relies on Wine's object layout, so it must first find a pattern
// brush of the driver's own and tell it from a solid one.
static bool CheckBrushReader()
{
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, NULL);
    HBRUSH pattern = CreatePatternBrush(bitmap);
    HBRUSH solid = CreateSolidBrush(kViolet);
    ProgramBrushes during = LookAtBrushes(GetCurrentProcess());
    DeleteObject(pattern);
    DeleteObject(solid);
    DeleteObject(bitmap);
    ProgramBrushes after = LookAtBrushes(GetCurrentProcess());
    const std::string name = "GDI table reader finds a 16x16 pattern brush of the driver's and its deletion";
    DriverLog("reader: during %s; after %s; made %s from %s", BrushesText(during).c_str(), BrushesText(after).c_str(),
              Hex((ULONG_PTR)pattern).c_str(), Hex((ULONG_PTR)bitmap).c_str());
    if (!DriverCheck(during.read, name + ": the table is read", BrushesText(during)) ||
        !DriverCheckEqualInt(during.dialog.size(), 1, name + ": 16x16 pattern brushes while it lives"))
        return false;
    bool found = DriverCheckEqual(Hex(during.dialog[0].brush), Hex((ULONG_PTR)pattern), name + ": the brush's handle");
    found = DriverCheckEqual(Hex(during.dialog[0].bitmap), Hex((ULONG_PTR)bitmap), name + ": its bitmap's handle") && found;
    found = DriverCheckEqualInt(during.census.brushes, after.census.brushes + 2,
                                name + ": brushes while the two live (after their deletion + 2)") && found;
    found = DriverCheckEqualInt(during.census.bitmaps, after.census.bitmaps + 1,
                                name + ": bitmaps while the one lives (after its deletion + 1)") && found;
    found = DriverCheck(NoBrushes(after), name + ": no pattern brush after the deletion", BrushesText(after)) && found;
    return found;
}

// Invalidates the dialog and all its children and waits until every one of
// them has painted again.
static bool Repaint(const Window& window)
{
    RedrawWindow(window.dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return DriverCheck(DriverWaitPainted(window.dialog, DRIVER_TIMEOUT), "the window paints again after a repaint");
}

// One round of what makes the program paint: repaint everything, refuse an
// exit, scroll both lists down and back, minimise and restore. Each step
// that does not land is a failure of its own line.
static bool RunRound(Window& window)
{
    bool ok = Repaint(window) && RefuseExit(&window);
    for (int i = 0; i < 2; ++i) {
        ScrollList(window, i);
        ok = DriverScroll(window.lists[i], SB_TOP) == 0 && ok;
    }
    ok = DriverWindowState(window.dialog, SC_MINIMIZE) && ok;
    ok = DriverWindowState(window.dialog, SC_RESTORE) && ok;
    return Repaint(window) && ok;
}

// The program's objects once it has settled: nothing left to paint, idle
// with its queue handled, and the same count before and after that wait (a
// font or region in use while the window paints is then freed again).
// False when the count does not settle.
static bool SettledCensus(const Window& window, DriverGdiCensus* census)
{
    HANDLE process = window.process.info.hProcess;
    int last = -1;
    return DriverWaitUntil(
        [&] {
            if (!DriverWaitPainted(window.dialog, DRIVER_TIMEOUT) || !DriverSettle(window.process))
                return false;
            ProgramBrushes seen = LookAtBrushes(process);
            bool same = seen.read && seen.census.total == last;
            last = seen.read ? seen.census.total : -1;
            *census = seen.census;
            return same;
        },
        DRIVER_TIMEOUT);
}

void TestBrushes()
{
    if (!CheckBrushReader())
        return;
    Window window;
    if (!StartProgram(&window))
        return;
    HANDLE process = window.process.info.hProcess;
    CheckColours(window, "at start", false);

    ProgramBrushes start = LookAtBrushes(process);
    DriverLog("at start: %s", BrushesText(start).c_str());
    if (!DriverCheck(OneOfEach(start), "the program holds one brush of each pattern", BrushesText(start))) {
        DriverKill(&window.process);
        return;
    }

    // One round first fills the platform's own caches (a scrolled list, for
    // one, keeps a few more DCs and regions), then every round does it all
    // again: a leak of one object per round would add one per round.
    RunRound(window);
    DriverGdiCensus base = {}, later = {};
    DriverCheck(SettledCensus(window, &base), "the object count settles after the first round", DriverGdiText(base));
    DriverLog("after one round of repaint, refused exit, scrolling, minimise and restore: %s",
              DriverGdiText(base).c_str());

    const int kRounds = 20;
    std::string changed;
    for (int round = 0; round < kRounds; ++round) {
        if (!RunRound(window) && changed.empty())
            changed = "round " + std::to_string(round) + " did not complete";
        ProgramBrushes seen = LookAtBrushes(process);
        if ((!SameBrushes(seen, start) || seen.census.brushes != start.census.brushes) && changed.empty())
            changed = "round " + std::to_string(round) + ": " + BrushesText(seen);
    }
    DriverCheck(SettledCensus(window, &later), "the object count settles after the rounds", DriverGdiText(later));
    DriverLog("after %d more rounds: %s", kRounds, DriverGdiText(later).c_str());
    DriverCheck(changed.empty(), "the same two brushes serve the program throughout, no brush is added", changed);
    DriverCheckEqualInt(later.total, base.total, "no GDI objects are added round after round (settled objects at the "
                                                 "end, after the first round)");
    if (later.total != base.total)
        DriverLog("  %s after the first round, %s at the end", DriverGdiText(base).c_str(), DriverGdiText(later).c_str());
    CheckColours(window, "after the rounds", false);

    // A confirmed exit deletes both brushes: tests/robustness/racing_exits.cpp
    // looks at them between the answers of two boxes open at once.
    DriverCheckExit(&window.process, DRIVER_EXIT_CANCEL_COMMAND, "brushes test");
    DriverKill(&window.process);
}
