// Typing into the two edit fields and choosing items: the list brings its
// first item that begins with the typed text to the top, a chosen item stands
// whole in the field, the other list keeps what it showed, and the field
// takes no more text than fits its width.
#include <algorithm>

#include "DriverChecks.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverLocale.h"
#include "DriverProcess.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "PostalDirectory.h"
#include "e2e.h"

struct TypingCase {
    int list;
    const char* typed;
    const char* pinned;  // an item of the table beginning with the text (NULL: none)
};

static const TypingCase kTypingCases[] = {
    {DRIVER_CODE, "0", "01001 Celulózka"},
    {DRIVER_CODE, "97", "97101 Cigeľ"},
    {DRIVER_CODE, "26215", "26215 Borotice (Příbram) "},
    {DRIVER_CODE, "01001 Ž", "01001 Žilina 1"},
    {DRIVER_CODE, "352016", NULL},  // six digits
    {DRIVER_CODE, "a", NULL},       // a letter first
    {DRIVER_CODE, "26 215", NULL},  // a blank inside the code
    {DRIVER_CODE, "01003", "01003 Budatín"},
    {DRIVER_PLACE, "Žil", "Žilina (Bánová,Závodie)  01004 "},
    {DRIVER_PLACE, "Zábřeh", "Zábřeh 78901 "},                       // the town, plain
    {DRIVER_PLACE, "Praha (H", "Praha (Háje,Šeberov)  14900 "},      // a town's row per code
    {DRIVER_PLACE, "Brno-stř", "Brno-střed (Pisárky)  62300 "},      // a town district
    {DRIVER_PLACE, "ž", "Žabčice 66463 "},
    {DRIVER_PLACE, "Ž", "Žabčice 66463 "},
    {DRIVER_PLACE, "ch", "Chabařovice 40317 "},
    {DRIVER_PLACE, "c", "Cabaj-Čápor 95117 "},
    {DRIVER_PLACE, "B", "Báb 95134 "},
    {DRIVER_PLACE, "Ba", "Babice (Praha-východ)  25101 "},
    {DRIVER_PLACE, "Borotice", "Borotice (Čelina, Příbram)  26203 "},
    {DRIVER_PLACE, "Rochlice", "Rochlice (Liberec)  46006 "},        // a numbered quarter by its name
    {DRIVER_PLACE, "Nitra 9", "Nitra 94901 "},                       // a street town's main code
    {DRIVER_PLACE, "Senica 9", "Senica 90501 "},                     // gone from the street list
    {DRIVER_PLACE, "Košice", "Košice 04001 "},                       // a city's main code on its bare row
    {DRIVER_PLACE, "Jesenice", "Jesenice (město Příbram)  26231 "},  // a town's part by its own name
    {DRIVER_PLACE, "Rychnov nad Kněžnou", "Rychnov nad Kněžnou 51601 "},  // its one bare row
    {DRIVER_PLACE, "Stará Ves nad Ondřejnicí", "Stará Ves nad Ondřejnicí 73923 "},  // by its full name
    {DRIVER_PLACE, "Albrechtice (Karviná) 7", NULL},  // one blank: the item has two
    {DRIVER_PLACE, "Albrechtice (Karviná)  7", "Albrechtice (Karviná)  73543 "},
    {DRIVER_PLACE, "Trnava 9", "Trnava 91701 "},
    {DRIVER_PLACE, "Qwx", NULL},
};

struct ChoiceCase {
    int list;
    const char* pinned;  // an item of the table
    bool endsInBlank;    // what the case covers: an item with or without a final blank
};

static const ChoiceCase kChoiceCases[] = {
    {DRIVER_PLACE, "Abramová 03822 ", true},
    {DRIVER_CODE, "73543 Albrechtice (Karviná) ", true},
    {DRIVER_CODE, "03822 Abramová", false},
};

static const char* ListName(int list)
{
    return list == DRIVER_CODE ? "code list" : "place list";
}

// True when the typed text matches the item only by folding the case of a
// letter beyond ASCII ("ž" against "Ž").
static bool MatchNeedsNonAsciiFolding(const std::string& typed, const std::string& item)
{
    for (size_t i = 0; i < typed.size() && i < item.size(); ++i)
        if (typed[i] != item[i] && (unsigned char)typed[i] >= 0x80)
            return true;
    return false;
}

// Where the list stands after the text was typed: its first item beginning
// with the text on top, or, when none does, every item still there. Wine's
// list search folds only ASCII letters to capitals, so "ž" finds nothing
// there while "Ž" finds the Ž names; the Windows list finds both.
static void CheckSearch(HWND combo, const std::vector<std::string>& items, const std::string& typed,
                        const std::string& name)
{
    int found = FirstBeginningWith(items, typed);
    if (found < 0) {
        DriverCheckEqualInt(DriverComboCount(combo), int(items.size()), name + ": list keeps every item");
        return;
    }
    int top = ExpectedTop(combo, found);
    bool reached = DriverWaitTopIndex(combo, top, DRIVER_TIMEOUT);
    int actual = DriverComboTopIndex(combo);
    bool limited = DriverUnderWine() && MatchNeedsNonAsciiFolding(typed, items[size_t(found)]);
    DriverCheckKnownLimit(limited, reached,
                          name + ": first match brought to the top",
                          "Wine's list search folds only ASCII letters to capitals",
                          "top line " + std::to_string(actual) + " \"" + DriverShow(DriverComboItem(combo, actual)) +
                              "\", expected " + std::to_string(top) + " \"" + DriverShow(items[size_t(found)]) + "\"");
}

static void CheckTypingCase(const DriverProcess& process, const TypingCase& c)
{
    HWND combo = process.combos[c.list];
    HWND other = process.combos[1 - c.list];
    std::string name = std::string(ListName(c.list)) + ", typed \"" + DriverUtf8(c.typed) + "\"";
    const std::vector<std::string>& items = ListItems(combo);
    DriverListState otherBefore = DriverReadListState(other);

    if (!DriverTypeInto(process.dialog, combo, c.typed, name + ": edit field shows the typed text"))
        return;
    // A known item that begins with the text: the search must not pass it by.
    int found = FirstBeginningWith(items, c.typed);
    int pinned = c.pinned ? IndexOf(items, c.pinned) : -1;
    if (c.pinned && DriverCheck(pinned >= 0, name + ": the list holds \"" + DriverUtf8(c.pinned) + "\"",
                                "not among its " + std::to_string(items.size()) + " items") &&
        DriverCheck(found >= 0, name + ": some item begins with the text", "none does"))
        DriverCheckAtMost(found, pinned,
                          name + ": first match (\"" + DriverUtf8(items[size_t(found)]) + "\", by index) no later than \"" +
                              DriverUtf8(c.pinned) + "\"");
    CheckSearch(combo, items, c.typed, name);
    CheckStateKept(otherBefore, other, name + ", other list");
}

// Chooses item `index` as a person would: a click on its line when that line
// is in view (inside the dialog's client area), else the Down key from the
// edit field, one item at a time.
static bool ChooseItem(const DriverProcess& process, HWND combo, int index)
{
    int row = index - DriverComboTopIndex(combo);
    int height = DriverComboItemHeight(combo);
    if (row < 0 || height <= 0)
        return false;
    POINT point = {8, row * height + height / 2};
    HWND list = DriverComboList(combo);
    MapWindowPoints(list, process.dialog, &point, 1);
    RECT client;
    GetClientRect(process.dialog, &client);
    if (point.y + height / 2 < client.bottom)
        return DriverClick(list, 8, row * height + height / 2);
    for (int i = DriverComboSelection(combo); i < index; ++i)
        DriverKey(VK_DOWN);
    return true;
}

static void CheckChoice(const DriverProcess& process, const ChoiceCase& c)
{
    HWND combo = process.combos[c.list];
    HWND other = process.combos[1 - c.list];
    std::string target = c.pinned;
    std::string name = std::string(ListName(c.list)) + ", choosing \"" + DriverShow(target) + "\"";
    const std::vector<std::string>& items = ListItems(combo);
    int index = IndexOf(items, target);
    if (!DriverCheck(index >= 0, name + ": item is in the list", "not among its " + std::to_string(items.size()) + " items") ||
        !DriverCheckEqualInt(target.back() == ' ', c.endsInBlank,
                             name + (c.endsInBlank ? ": item ends in a blank" : ": item ends without a blank") +
                                 " (1 a blank, 0 none)"))
        return;
    // Bring it into view by typing the beginning of its text, then click it.
    std::string prefix = target.substr(0, std::min<size_t>(target.size() - 1, c.list == DRIVER_PLACE ? 3 : 5));
    if (!DriverTypeInto(process.dialog, combo, prefix, name + ": typing its beginning"))
        return;
    int top = ExpectedTop(combo, FirstBeginningWith(items, prefix));
    DriverWaitTopIndex(combo, top, DRIVER_TIMEOUT);
    if (!DriverCheckEqualInt(DriverComboTopIndex(combo), top, name + ": its beginning brings it into view (top line)"))
        return;
    DriverListState otherBefore = DriverReadListState(other);
    DriverCheck(ChooseItem(process, combo, index), name + ": item reachable");
    DriverCheckEditText(combo, target, name + ": whole text in the edit field");
    DriverCheckEqualInt(DriverComboSelection(combo), index, name + ": item selected");
    CheckStateKept(otherBefore, other, name + ", other list");

    // The arrow key moves on to the next item, which then stands whole in the field.
    if (size_t(index) + 1 < items.size()) {
        DriverKey(VK_DOWN);
        DriverCheckEditText(combo, items[size_t(index) + 1], name + ": Down shows the next item whole");
    }
}

// No automatic horizontal scrolling: typing stops at the field's right
// edge. Shift+Home after the text selects what the field took; once that
// selection shows, every keystroke before it has been handled.
static void CheckFieldWidth(const DriverProcess& process)
{
    HWND code = process.combos[DRIVER_CODE];
    if (!DriverFocusEdit(process.dialog, code) || !DriverClearEdit(code))
        return;
    std::string longText(60, 'W');
    DriverTypeText(longText);
    DriverKey(VK_HOME, DRIVER_SHIFT);
    HWND edit = process.edits[DRIVER_CODE];
    bool handled = DriverWaitUntil(
        [&] {
            LRESULT selection = DriverSend(edit, EM_GETSEL, 0, 0);
            LRESULT length = DriverSend(edit, WM_GETTEXTLENGTH, 0, 0);
            return length > 0 && LOWORD(selection) == 0 && HIWORD(selection) == length;
        },
        DRIVER_TIMEOUT);
    DriverCheck(handled, "Shift+Home after the typed text selects all of it");
    size_t length = DriverComboEditText(code).size();
    DriverCheck(length > 0, "typed text stops at the edit field's right edge: the field takes some of it",
                "0 of " + std::to_string(longText.size()) + " characters taken");
    DriverCheckAtMost(length, longText.size() - 1,
                      "typed text stops at the edit field's right edge (characters taken, fewer than typed)");
}

void CheckTyping()
{
    DriverLog("== typing and choosing");
    DriverProcess process;
    if (!StartProgram(NULL, &process))
        return;
    for (const TypingCase& c : kTypingCases) {
        CheckTypingCase(process, c);
        if (!DriverIsRunning(&process))
            break;
    }
    for (const ChoiceCase& c : kChoiceCases)
        CheckChoice(process, c);
    CheckFieldWidth(process);
    DriverCheck(DriverIsRunning(&process), "program still runs after typing and choosing");
    DriverKill(&process);
}
