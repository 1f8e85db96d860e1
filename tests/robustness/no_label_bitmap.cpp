// A build without the label bitmap must start, show no message, and draw
// the labels the platform's default way (its dialog face colour behind
// black text), while the rest keeps the program's colours. The normal build
// is looked at the same way first, so the check is known to tell them apart.
//
//   robust_no_label_bitmap.exe PROGRAM [--nolabel=PROGRAM_WITHOUT_LABEL_BITMAP]
// The build without the bitmap is looked for beside this driver by default.
#include <cstdio>

#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverColours.h"
#include "DriverInput.h"
#include "DriverPixels.h"
#include "DriverProcess.h"
#include "DriverTable.h"
#include "DriverWait.h"
#include "DriverWindows.h"

namespace {

struct LabelLook {
    COLORREF background;  // a pixel right of the text, inside the label
    long goldPixels;      // pixels of the program's label colour
    long darkPixels;      // pixels of the platform's text colour
    COLORREF dialog;      // dialog background beside the labels
};

std::string Hex(COLORREF c)
{
    char text[16];
    snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

bool LookAtLabels(const DriverProcess& process, LabelLook* look)
{
    std::vector<HWND> labels = DriverChildren(process.dialog, "Static");
    DriverImage image;
    // The capture shows what the window drew: wait until it has painted.
    if (labels.size() != 2 || !DriverWaitPainted(process.dialog, DRIVER_TIMEOUT) ||
        !DriverCapture(process.dialog, false, &image))
        return false;
    *look = LabelLook();
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    for (HWND label : labels) {
        RECT r = DriverChildRect(process.dialog, label);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = DriverPixel(image, x, y);
                look->goldPixels += c == kGold;
                look->darkPixels += c == text;
            }
        look->background = DriverPixel(image, r.right - 2, r.bottom - 2);
        look->dialog = DriverPixel(image, r.right + 2, r.top + 1);
    }
    return true;
}

void CheckBuild(const std::string& exe, bool withLabelBitmap)
{
    const std::string name = withLabelBitmap ? "normal build" : "build without the label bitmap";
    DriverProcess process;
    if (!DriverCheck(DriverStartProgram(exe.c_str(), NULL, &process), name + " starts", exe))
        return;
    // A message shown at start would take the marker keystroke.
    DriverCheck(DriverMarkerComesBack(process, DRIVER_PLACE), name + ": a key typed at start reaches the place field");
    DriverCheckEqualInt(DriverOtherWindows(process).size(), 0, name + ": no message is shown");
    LabelLook look = {};
    DriverCheck(LookAtLabels(process, &look), name + ": both labels can be looked at");
    DriverLog("  %s: label background %s, %ld gold and %ld dark text pixels, dialog %s", name.c_str(),
              Hex(look.background).c_str(), look.goldPixels, look.darkPixels, Hex(look.dialog).c_str());
    if (withLabelBitmap) {
        DriverCheckEqual(Hex(look.background), Hex(kBlack), name + ": labels are gold-yellow on black: the background");
        DriverCheck(look.goldPixels > 0, name + ": labels are gold-yellow on black: gold text", "no gold pixel");
    } else {
        COLORREF face = GetSysColor(COLOR_3DFACE);
        DriverCheckEqual(Hex(look.background), Hex(face), name + ": label background is the platform's face colour");
        DriverCheckEqualInt(look.goldPixels, 0, name + ": label text is the platform's text colour, not gold (gold pixels)");
        DriverCheck(look.darkPixels > 0, name + ": label text is the platform's text colour", "no pixel of it");
    }
    DriverCheckEqual(Hex(look.dialog), Hex(kViolet), name + ": the dialog keeps its violet-blue");
    DriverCheck(DriverCountsMatchTable(process), name + ": both lists hold as many items as the table");
    // It still closes the usual way.
    DriverCheckExit(&process, DRIVER_EXIT_ESC, name);
    DriverKill(&process);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments =
        DriverArguments(argc, argv, 1, "robust_no_label_bitmap.exe PROGRAM [--nolabel=PROGRAM_WITHOUT_LABEL_BITMAP]");
    const std::string& normal = arguments[0];
    std::string nolabel = DriverOptionText(argc, argv, "--nolabel", DriverBesideSelf("orvenda_nolabel.exe"));
    DriverLog("build without the label bitmap: %s (compared with %s)", nolabel.c_str(), normal.c_str());
    CheckBuild(normal, true);
    CheckBuild(nolabel, false);
    return DriverSummary();
}
