// The program's brushes and its other GDI objects.
//
// Under Wine a colour query cannot be sent to another process (it carries a
// device context), and GetGuiResources answers 0, so the brushes are watched
// in the program's GDI handle table: the program's two brushes are the pattern
// brushes made from a 16 x 16 and a 128 x 128 bitmap.
#include <cstdio>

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
    bool found = during.dialog.size() == 1 && during.dialog[0].brush == (ULONG_PTR)pattern &&
                 during.dialog[0].bitmap == (ULONG_PTR)bitmap && during.census.brushes == after.census.brushes + 2 &&
                 during.census.bitmaps == after.census.bitmaps + 1 && NoBrushes(after);
    return DriverCheck(found, "GDI table reader finds a 16x16 pattern brush of the driver's and its deletion",
                       "during: " + BrushesText(during) + "; after: " + BrushesText(after) + "; made " +
                           Hex((ULONG_PTR)pattern) + " from " + Hex((ULONG_PTR)bitmap));
}

// Invalidates the dialog and all its children and waits until every one of
// them has painted again (no update region left anywhere).
static bool Repaint(const Window& window)
{
    std::vector<HWND> windows = {window.dialog};
    for (HWND child : DriverChildren(window.dialog, NULL)) {
        windows.push_back(child);
        for (HWND grandchild : DriverChildren(child, NULL))
            windows.push_back(grandchild);
    }
    RedrawWindow(window.dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return DriverWaitUntil(
        [&] {
            for (HWND each : windows)
                if (GetUpdateRect(each, NULL, FALSE))
                    return false;
            return true;
        },
        DRIVER_TIMEOUT);
}

// One round of what makes the program paint: repaint everything, refuse an
// exit, scroll both lists down and back, minimise and restore.
static bool RunRound(Window& window)
{
    bool ok = Repaint(window) && RefuseExit(&window);
    for (int i = 0; i < 2; ++i) {
        ScrollList(window, i);
        DriverSend(window.lists[i], WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    }
    bool minimised = Minimise(window.dialog);
    bool restored = Restore(window.dialog);
    return ok && minimised && restored && Repaint(window);
}

// The fewest objects of three looks: a font or region in use while the
// window paints is not counted as kept.
static DriverGdiCensus SettledCensus(HANDLE process)
{
    DriverGdiCensus fewest = {};
    for (int look = 0; look < 3; ++look) {
        ProgramBrushes seen = LookAtBrushes(process);
        if (look == 0 || seen.census.total < fewest.total)
            fewest = seen.census;
    }
    return fewest;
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
    DriverGdiCensus base = SettledCensus(process);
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
    DriverGdiCensus later = SettledCensus(process);
    DriverLog("after %d more rounds: %s", kRounds, DriverGdiText(later).c_str());
    DriverCheck(changed.empty(), "the same two brushes serve the program throughout, no brush is added", changed);
    // Painting makes and frees a font or region now and then: allow two in flight.
    DriverCheck(later.total <= base.total + 2, "no GDI objects are added round after round",
                DriverGdiText(base) + " after the first round, " + DriverGdiText(later) + " at the end");
    CheckColours(window, "after the rounds", false);

    // A confirmed exit deletes both brushes: tests/robustness/racing_exits.cpp
    // looks at them between the answers of two boxes open at once.
    ConfirmExit(&window, "brushes test");
}
