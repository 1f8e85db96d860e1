// End-to-end tests of orvenda.exe through its real window: the driver starts
// the program as a separate process and works it with real keystrokes and
// mouse clicks, reading back what the platform shows.
//
// Usage: driver.exe PATH\orvenda.exe [group...]
// Groups: window lists typing boxes closing (all when none is named).
// Closing line: "N passed, F failed, K known platform limits, S skipped";
// exit code 1 on any failure or skip.
#include <algorithm>
#include <cstdio>

#include "DriverChecks.h"
#include "DriverLists.h"
#include "DriverLocale.h"
#include "DriverPixels.h"
#include "DriverTable.h"
#include "DriverWait.h"
#include "PostalDirectory.h"
#include "e2e.h"

// Points into main's argument vector, so it stays valid only while main runs; CheckMenuResource
// reads it to load the menu from the program file.
const char* g_exePath;

// Keeps the items of the two most recently read combo boxes, so both lists of one program run stay
// cached; a cached copy is reused only while the live item count still matches its size.
const std::vector<std::string>& ListItems(HWND combo)
{
    static HWND cachedCombo[2];
    static std::vector<std::string> cached[2];
    for (int i = 0; i < 2; ++i)
        if (cachedCombo[i] == combo && int(cached[i].size()) == DriverComboCount(combo))
            return cached[i];
    // Slots alternate 0, 1, 0, and so on, so a third combo box overwrites the older slot, and a
    // reference returned earlier then sees the new items.
    static int next;
    int slot = next++ % 2;
    cachedCombo[slot] = combo;
    cached[slot] = DriverComboItems(combo);
    return cached[slot];
}

// Upper-cases by the platform's 8-bit rules, so letters beyond ASCII fold by the user's code page,
// which main requires to be 1250.
static std::string Upper(std::string text)
{
    if (!text.empty())
        CharUpperBuffA(&text[0], DWORD(text.size()));
    return text;
}

// A case-ignoring prefix test: "brno-stř" begins "Brno-střed (Pisárky)  62300 ".
bool BeginsWith(const std::string& item, const std::string& prefix)
{
    return item.size() >= prefix.size() && Upper(item.substr(0, prefix.size())) == Upper(prefix);
}

// Returns -1 when nothing matches; an empty prefix matches item 0.
int FirstBeginningWith(const std::vector<std::string>& items, const std::string& prefix)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (BeginsWith(items[i], prefix))
            return int(i);
    return -1;
}

// An exact, case-sensitive match, or -1 when absent.
int IndexOf(const std::vector<std::string>& items, const std::string& text)
{
    auto found = std::find(items.begin(), items.end(), text);
    return found == items.end() ? -1 : int(found - items.begin());
}

// Compares the text byte for byte with each of the table's kPostalEntryCount texts for that list.
bool InTable(int list, const std::string& text)
{
    const char* const* items = DriverTableItems(list);
    for (size_t i = 0; i < kPostalEntryCount; ++i)
        if (text == items[i])
            return true;
    return false;
}

// Clamps to the top line the list can reach: with a last top of 90, a match at 95 expects 90, and
// -1 gives 0.
int ExpectedTop(HWND combo, int index)
{
    return std::max(0, std::min(index, DriverComboLastTop(combo)));
}

// Reads the list afresh and checks all four fields separately, so every difference is reported,
// not just the first.
void CheckStateKeptAt(DriverWhere where, const DriverListState& before, HWND combo, const std::string& what)
{
    DriverListState after = DriverReadListState(combo);
    DriverCheckEqualAt(where, after.editText, before.editText, what + ": edit text kept");
    DriverCheckEqualIntAt(where, after.top, before.top, what + ": top line kept");
    DriverCheckEqualIntAt(where, after.selection, before.selection, what + ": selection kept");
    DriverCheckEqualIntAt(where, after.count, before.count, what + ": item count kept");
}

// Splits on '\n' only and keeps empty pieces: "a\n" gives "a" and "", an empty text one empty
// line, and '\r' stays in place.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

static const char* IconName(UINT icon)
{
    switch (icon) {
    case MB_ICONQUESTION: return "question mark";
    case MB_ICONINFORMATION: return "information";
    case MB_ICONWARNING: return "warning";
    case MB_ICONERROR: return "error";
    default: return "none";
    }
}

void CheckBoxIconAt(DriverWhere where, HWND box, UINT expected, const std::string& name)
{
    UINT shown = 0;
    std::string detail;
    // Polls until the expected icon shows or the timeout passes; the last icon read and its detail
    // go into the report.
    DriverWaitUntil([&] { return (shown = DriverMessageBoxIcon(box, &detail)) == expected; }, DRIVER_TIMEOUT);
    DriverCheckAt(where, shown == expected, name + ": " + IconName(expected) + " icon",
                  std::string("shows ") + IconName(shown) + " (" + detail + ")");
}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments =
        DriverArguments(argc, argv, 1, "driver.exe PATH\\orvenda.exe [window|lists|typing|boxes|closing]...");
    g_exePath = arguments[0].c_str();
    // Without the Czech locale no group runs; the summary still prints and the exit code is 1.
    if (!DriverCheck(DriverExpectCzechLocale(), "Czech user locale and code page 1250")) {
        DriverSummary();
        return 1;
    }
    struct Group {
        const char* name;
        void (*run)();
    } groups[] = {
        {"window", [] { CheckWindow(); CheckMenuResource(); }},
        {"lists", CheckLists},
        {"typing", CheckTyping},
        {"boxes", CheckBoxes},
        {"closing", CheckClosing},
    };
    // With only the path every group runs; otherwise a group runs when named, in table order, once
    // even if named twice, and unknown names are ignored.
    for (const Group& group : groups)
        if (arguments.size() == 1 || std::find(arguments.begin() + 1, arguments.end(), group.name) != arguments.end())
            group.run();
    return DriverSummary();
}
