// The two lists as filled at start: the table's texts byte for byte, in the
// platform's Czech order with case ignored, pinned sequences where the table
// holds them, and the Czech rules over the whole place list.
#include <algorithm>

#include "DriverChecks.h"
#include "DriverLists.h"
#include "DriverLocale.h"
#include "DriverProcess.h"
#include "DriverTable.h"
#include "PostalDirectory.h"
#include "e2e.h"

// Items that must stand in this order (not necessarily next to each other:
// the table may hold names between them). Every item must be in the table:
// a case whose item is gone fails and names it.
struct OrderCase {
    int list;
    const char* items[5];
};

static const OrderCase kOrderCases[] = {
    // accents decide only at ties: Báb before Babice
    {DRIVER_PLACE, {"Aš 35201 ", "Báb 95134 ", "Babice (Praha-východ)  25101 "}},
    // "(" before digits: a name with a qualifier, then with a number, then plain
    {DRIVER_PLACE, {"Trnava (Třebíč)  67401 ", "Trnava (Zlín)  76318 ", "Trnava 1 91701 ", "Trnava 5 91705 ", "Trnava 91701 "}},
    {DRIVER_PLACE, {"Hradec Králové (Věkoše)  50302 ", "Hradec Králové 50002 "}},
    // in the code list the plain name is the shorter text of the same code
    {DRIVER_CODE, {"53901 Kameničky", "53901 Kameničky (Trhová Kamenice) "}},
    // numbers inside names compare digit by digit
    {DRIVER_PLACE, {"Banská Bystrica 1 97401 ", "Banská Bystrica 11 97411 ", "Banská Bystrica 4 97404 ", "Banská Bystrica 5 97405 ", "Banská Bystrica 9 97409 "}},
    // case is ignored: "u" before "V"
    {DRIVER_PLACE, {"Černá u Bohdanče 53341 ", "Černá Voda 79054 "}},
    // ch is one letter after h
    {DRIVER_PLACE, {"Hýskov 26706 ", "Chabařovice 40317 "}},
    {DRIVER_PLACE, {"Chlum (Hořice, Jičín)  50801 ", "Chlum (Chlum-Korouhvice)  59265 ", "Chlum (Jistebnice)  39133 "}},
    // a hyphen is passed over, a blank is not
    {DRIVER_PLACE, {"Hradec nad Svitavou 56901 ", "Hradecko 33141 ", "Hradec-Nová Ves 79084 "}},
    // one code's entries by place
    {DRIVER_CODE, {"66902 Bezkov", "66902 Havraníky", "66902 Konice (Znojmo) ", "66902 Lukov (Znojmo) ", "66902 Mašovice"}},
    {DRIVER_CODE, {"01001 Celulózka", "01001 Žilina 1", "03822 Abramová", "35201 Aš", "98044 Abovce"}},
    {DRIVER_PLACE, {"Abovce 98044 ", "Abramová 03822 ", "Albrechtice (Karviná)  73543 ", "Chabařovice 40317 ", "Žilina 1 01001 "}},
    // a municipality's plain row after the qualified rows of its name
    {DRIVER_PLACE, {"Zábřeh (Dolní Benešov)  74722 ", "Zábřeh (Ostrava)  70030 ", "Zábřeh 78901 "}},
};

static const LCID kCzech = MAKELCID(MAKELANGID(LANG_CZECH, SUBLANG_DEFAULT), SORT_DEFAULT);

static const char* ListName(int list)
{
    return list == DRIVER_CODE ? "code list" : "place list";
}

static bool CzechLess(const std::string& a, const std::string& b)
{
    return CompareStringA(kCzech, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
}

// Sorted by the Czech comparison with case ignored, pair by pair; first and
// last are the least and greatest texts of the table by that order.
static void CheckCzechOrder(const std::vector<std::string>& items, int list)
{
    const std::string name = ListName(list);
    int misplaced = 0;
    for (size_t i = 1; i < items.size(); ++i)
        if (CzechLess(items[i], items[i - 1]) && misplaced++ < 5)
            DriverLog("  out of order at %zu: \"%s\" before \"%s\"", i, DriverShow(items[i - 1]).c_str(),
                      DriverShow(items[i]).c_str());
    DriverCheckEqualInt(misplaced, 0, name + " is in Czech order (pairs out of order)");
    const char* const* table = DriverTableItems(list);
    DriverCheckEqual(items.front(), *std::min_element(table, table + kPostalEntryCount, CzechLess), name + " first item");
    DriverCheckEqual(items.back(), *std::max_element(table, table + kPostalEntryCount, CzechLess), name + " last item");
    if (list == DRIVER_CODE) {
        // Codes are five digits, so the code list runs in ascending code order.
        size_t i = 1;
        while (i < items.size() && items[i - 1].compare(0, 5, items[i], 0, 5) <= 0)
            ++i;
        DriverCheck(i >= items.size(), "code list runs in ascending code order",
                    i < items.size() ? "\"" + DriverShow(items[i - 1]) + "\" before \"" + DriverShow(items[i]) + "\"" : "");
    }
}

static void CheckOrderCase(const std::vector<std::string>& items, const OrderCase& c)
{
    std::string name = std::string(ListName(c.list)) + ", order case from \"" + DriverUtf8(c.items[0]) + "\"";
    for (const char* item : c.items)
        if (item && !DriverCheck(InTable(c.list, item), name + ": the table holds \"" + DriverUtf8(item) + "\""))
            return;
    int at[5];
    for (int k = 0; k < 5 && c.items[k]; ++k)
        if (!DriverCheck((at[k] = IndexOf(items, c.items[k])) >= 0,
                         name + ": the list holds \"" + DriverUtf8(c.items[k]) + "\"",
                         "not among its " + std::to_string(items.size()) + " items"))
            return;
    for (int k = 1; k < 5 && c.items[k]; ++k)
        DriverCheck(at[k - 1] < at[k],
                    std::string(ListName(c.list)) + ": \"" + DriverUtf8(c.items[k - 1]) + "\" before \"" +
                        DriverUtf8(c.items[k]) + "\"",
                    "at " + std::to_string(at[k - 1]) + " and " + std::to_string(at[k]));
}

// Doubled entries of the table stand one right after the other: as many
// pairs of equal neighbours in the list as the table has doubled items.
static void CheckDoubled(const std::vector<std::string>& items, int list)
{
    std::vector<std::string> table(DriverTableItems(list), DriverTableItems(list) + kPostalEntryCount);
    std::sort(table.begin(), table.end());
    int doubled = 0, together = 0;
    for (size_t i = 1; i < table.size(); ++i)
        doubled += table[i] == table[i - 1];
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i] == items[i - 1])
            ++together;
        else if (std::find(items.begin() + long(i) + 1, items.end(), items[i - 1]) != items.end())
            DriverLog("  doubled \"%s\" does not stand twice together", DriverShow(items[i - 1]).c_str());
    DriverCheckEqualInt(together, doubled,
                        std::string(ListName(list)) + ": doubled items stand twice together (equal neighbours)");
}

// The lowest and highest index of the items beginning with the letters.
static void IndexRange(const std::vector<std::string>& items, const char* letters, int* low, int* high)
{
    *low = -1;
    *high = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!BeginsWith(items[i], letters))
            continue;
        if (*low < 0)
            *low = int(i);
        *high = int(i);
    }
}

// The Czech rules checked over the whole place list, independently of the
// platform's comparison: every H name before every Ch name, and every Ch
// name before every I name; for each name, its qualified forms "Name (...)"
// before its forms followed by a number.
static void CheckPlaceRules(const std::vector<std::string>& items)
{
    int hLow, hHigh, chLow, chHigh, iLow, iHigh;
    IndexRange(items, "h", &hLow, &hHigh);
    IndexRange(items, "ch", &chLow, &chHigh);
    IndexRange(items, "i", &iLow, &iHigh);
    // Each group must be there: a rule over an empty group compares nothing.
    std::string where = "last H " + std::to_string(hHigh) + ", Ch " + std::to_string(chLow) + "-" +
                        std::to_string(chHigh) + ", first I " + std::to_string(iLow);
    bool hNames = DriverCheck(hLow >= 0, "place list holds H names");
    bool chNames = DriverCheck(chLow >= 0, "place list holds Ch names");
    bool iNames = DriverCheck(iLow >= 0, "place list holds I names");
    if (hNames && chNames && iNames) {
        DriverCheck(hHigh < chLow, "place list: H names, then Ch names, then I names: every H before every Ch", where);
        DriverCheck(chHigh < iLow, "place list: H names, then Ch names, then I names: every Ch before every I", where);
    }

    // name -> (last index of "name (", first index of "name <digit>")
    std::vector<std::pair<std::string, int>> qualified, numbered;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        size_t paren = item.find(" (");
        if (paren != std::string::npos) {
            qualified.push_back({item.substr(0, paren), int(i)});
            continue;
        }
        for (size_t blank = item.find(' '); blank != std::string::npos; blank = item.find(' ', blank + 1))
            if (blank + 1 < item.size() && item[blank + 1] >= '0' && item[blank + 1] <= '9') {
                numbered.push_back({item.substr(0, blank), int(i)});
                break;
            }
    }
    std::sort(numbered.begin(), numbered.end());
    int wrong = 0, compared = 0;
    for (const auto& q : qualified) {
        auto n = std::lower_bound(numbered.begin(), numbered.end(), std::make_pair(q.first, -1));
        if (n == numbered.end() || n->first != q.first)
            continue;
        ++compared;
        if (q.second > n->second && wrong++ < 5)
            DriverLog("  \"%s\" stands after \"%s\"", DriverShow(items[size_t(q.second)]).c_str(),
                      DriverShow(items[size_t(n->second)]).c_str());
    }
    DriverLog("  %d qualified names compared with the same name and a number", compared);
    if (DriverCheck(compared > 0, "place list: some \"Name (...)\" has a \"Name <number>\" to compare with",
                    "no such pair: the rule compared nothing"))
        DriverCheckEqualInt(wrong, 0, "place list: \"Name (...)\" before \"Name <number>\" (pairs out of order)");
}

static void CheckOneList(HWND combo, int list)
{
    std::vector<std::string> items = DriverComboItems(combo);
    std::string why;
    // The same texts as the table, byte for byte (doubled entries twice).
    DriverCheck(DriverItemsMatchTable(items, list, &why), std::string(ListName(list)) + " holds the table's texts",
                why);
    if (items.empty())
        return;
    CheckCzechOrder(items, list);
    for (const OrderCase& c : kOrderCases)
        if (c.list == list)
            CheckOrderCase(items, c);
    if (list == DRIVER_PLACE)
        CheckPlaceRules(items);
    CheckDoubled(items, list);
}

void CheckLists()
{
    DriverLog("== lists");
    DriverProcess process;
    if (!StartProgram(NULL, &process))
        return;
    for (int list : {DRIVER_CODE, DRIVER_PLACE})
        CheckOneList(process.combos[list], list);
    DriverKill(&process);
}
