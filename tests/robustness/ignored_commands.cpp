// Commands the program must ignore, and command lines that must change
// nothing. WM_COMMAND is posted to the dialog with every low word except
// 2, 2000, 2001 and 2002 (the lists' identifiers with their real
// notification codes and handles); afterwards no box is open, the process
// runs, the edit fields hold what they held, both lists hold the table's
// items and the window looks the same. The program is then started with
// assorted command lines and must open the same window each time.
//
//   robust_ignored_commands.exe PROGRAM [--last=65535]
#include <cstdio>

#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverPixels.h"
#include "DriverProcess.h"
#include "DriverTable.h"
#include "DriverWindows.h"
#include "PostalDirectory.h"
#include "resource.h"

namespace {

bool IsCommand(unsigned id)
{
    return id == IDCANCEL || id == IDM_EXIT || id == IDM_ABOUT || id == IDM_GUIDE;
}

struct Look {
    RECT frame;
    std::string codeText, placeText;
    DriverImage labels;  // the dialog's client area above the lists
};

bool TakeLook(const DriverProcess& process, Look* look)
{
    GetWindowRect(process.dialog, &look->frame);
    look->codeText = DriverWindowText(process.edits[DRIVER_CODE]);
    look->placeText = DriverWindowText(process.edits[DRIVER_PLACE]);
    DriverImage all;
    if (!DriverCapture(process.dialog, false, &all))
        return false;
    // Keep the part above the edit fields: labels and dialog background,
    // where no caret blinks.
    RECT edit = DriverChildRect(process.dialog, process.edits[DRIVER_CODE]);
    look->labels.width = all.width;
    look->labels.height = edit.top > 0 ? edit.top : 0;
    look->labels.pixels.assign(all.pixels.begin(), all.pixels.begin() + look->labels.width * look->labels.height);
    return true;
}

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// One check per part of the look: the window's place, each field's text,
// the pixels above the fields.
void CheckSameLook(const Look& after, const Look& before, const std::string& what)
{
    DriverCheckEqual(RectText(after.frame), RectText(before.frame), what + ": window place unchanged");
    DriverCheckEqual(after.codeText, before.codeText, what + ": code field unchanged");
    DriverCheckEqual(after.placeText, before.placeText, what + ": place field unchanged");
    long differ = 0;
    if (after.labels.pixels.size() == before.labels.pixels.size())
        for (size_t i = 0; i < after.labels.pixels.size(); ++i)
            differ += after.labels.pixels[i] != before.labels.pixels[i];
    else
        differ = -1;
    DriverCheckEqualInt(differ, 0, what + ": labels unchanged (pixels differing, -1 another size)");
}

void SweepCommands(const std::string& exe, unsigned last)
{
    DriverProcess process;
    if (!DriverCheck(DriverStartProgram(exe.c_str(), NULL, &process), "the program starts", exe)) {
        DriverKill(&process);
        return;
    }
    // Some text in both fields and a chosen item, so that a stray command that
    // touched them would show; a set-up that does not take ends the case.
    if (!DriverChooseCode(process, "Ž", 0, "set-up: Down chooses the first code")) {
        DriverKill(&process);
        return;
    }
    DriverSettle(process);
    Look before, after;
    if (!DriverCheck(TakeLook(process, &before), "the window can be captured")) {
        DriverKill(&process);
        return;
    }

    unsigned posted = 0, failedPosts = 0;
    for (unsigned id = 0; id <= last; ++id) {
        if (IsCommand(id))
            continue;
        WPARAM wParam = MAKEWPARAM(id, 0);
        LPARAM lParam = 0;
        if (id == IDC_CODE_LIST || id == IDC_PLACE_LIST) {
            // Each list's notifications, as the control would send them.
            HWND combo = process.combos[id == IDC_CODE_LIST ? DRIVER_CODE : DRIVER_PLACE];
            for (WORD notification = 0; notification <= 12; ++notification)
                if (!DriverPost(process.dialog, WM_COMMAND, MAKEWPARAM(id, notification), LPARAM(combo)))
                    ++failedPosts;
            lParam = LPARAM(combo);
            wParam = MAKEWPARAM(id, WORD(CBN_ERRSPACE));
        } else if (id % 7 == 0) {
            wParam = MAKEWPARAM(id, 1);  // as from an accelerator
        }
        if (!DriverPost(process.dialog, WM_COMMAND, wParam, lParam))
            ++failedPosts;
        ++posted;
        // Keep the queue short; wait for the program between batches. A
        // post that fails (each is a failure of its own) ends the sweep.
        if (failedPosts || (posted % 2000 == 0 && !DriverSettle(process)))
            break;
    }
    // High words that carry a command's identifier do not make a command.
    for (unsigned high : {unsigned(IDCANCEL), unsigned(IDM_EXIT), unsigned(IDM_ABOUT), unsigned(IDM_GUIDE)})
        if (!DriverPost(process.dialog, WM_COMMAND, MAKEWPARAM(1, high), 0))
            ++failedPosts;
    bool alive = DriverIsRunning(&process) && DriverSettle(process);
    DriverLog("  %u commands posted (low words 0..%u without 2, 2000, 2001, 2002)", posted, last);
    DriverCheckEqualInt(failedPosts, 0, "every command could be posted (failed posts)");
    if (!DriverCheck(alive, "the program runs after the commands")) {
        DriverKill(&process);
        return;
    }
    // The marker is typed after every command was posted; once it is back,
    // a box a command opened would be open (and would have taken it).
    DriverCheck(DriverMarkerComesBack(process, DRIVER_PLACE), "a key typed after the commands reaches the place field");
    DriverCheckEqualInt(DriverOtherWindows(process).size(), 0, "no box or other window opened");
    DriverCheck(IsWindowVisible(process.dialog) != FALSE, "the window is still shown");
    if (DriverCheck(TakeLook(process, &after), "the window can be captured after the commands"))
        CheckSameLook(after, before, "after the commands");
    std::string why;
    DriverCheck(DriverListMatchesTable(process.combos[DRIVER_CODE], DRIVER_CODE, &why),
                "the code list still holds the table's items", why);
    DriverCheck(DriverListMatchesTable(process.combos[DRIVER_PLACE], DRIVER_PLACE, &why),
                "the place list still holds the table's items", why);
    // The commands still work afterwards: Exit with Yes ends with 2000.
    DriverCheckExit(&process, DRIVER_EXIT_EXIT_COMMAND, "after the commands");
    DriverKill(&process);
}

void CommandLines(const std::string& exe)
{
    const char* lines[] = {
        "/?", "-h --help", "/s /k 12345", "\"C:\\no such\\file.txt\"", "%s%s%s%n%n",
        "\"unclosed", "\xC5\xBD\xC3\xADlina 01001", "IDM_EXIT 2000 2", "-1",
    };
    DriverProcess process;
    Look reference;
    bool started = DriverCheck(DriverStartProgram(exe.c_str(), NULL, &process), "the program starts without arguments", exe) &&
                   DriverCheck(TakeLook(process, &reference), "the window without arguments can be captured");
    DriverKill(&process);
    if (!started)
        return;
    std::vector<std::string> all(lines, lines + sizeof lines / sizeof lines[0]);
    all.push_back(std::string(30000, 'x'));
    for (const std::string& line : all) {
        std::string shown = line.size() > 40 ? std::to_string(line.size()) + " characters" : line;
        std::string name = "command line \"" + shown + "\" opens the same window";
        if (!DriverCheck(DriverStartProgram(exe.c_str(), line.c_str(), &process), name + ": it starts")) {
            DriverKill(&process);
            continue;
        }
        DriverCheckEqualInt(DriverOtherWindows(process).size(), 0, name + ": no other window");
        Look look;
        if (DriverCheck(TakeLook(process, &look), name + ": it can be captured"))
            CheckSameLook(look, reference, name);
        // Item counts only: reading every item costs about a minute under Wine
        // with the whole table, and the sweep above reads them all once.
        DriverCheckEqualInt(DriverComboCount(process.combos[DRIVER_CODE]), int(kPostalEntryCount), name + ": code list items");
        DriverCheckEqualInt(DriverComboCount(process.combos[DRIVER_PLACE]), int(kPostalEntryCount), name + ": place list items");
        DriverCheckExit(&process, DRIVER_EXIT_ESC, "command line \"" + shown + "\"");
        DriverKill(&process);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments =
        DriverArguments(argc, argv, 1, "robust_ignored_commands.exe PROGRAM [--last=65535]");
    unsigned last = unsigned(DriverOption(argc, argv, "--last", 65535));
    DriverLog("ignored commands and command lines");
    SweepCommands(arguments[0], last);
    CommandLines(arguments[0]);
    return DriverSummary();
}
