// Driver helpers: the table the two lists must hold. See DriverTable.h.
#include "DriverTable.h"

#include <algorithm>

#include "DriverChecks.h"
#include "DriverLists.h"
#include "PostalDirectory.h"

const char* const* DriverTableItems(int list)
{
    // Any value other than DRIVER_CODE selects the place list.
    return list == DRIVER_CODE ? kCodeListItems : kPlaceListItems;
}

bool DriverItemsMatchTable(const std::vector<std::string>& items, int list, std::string* why)
{
    // The table's items sorted once; the shown ones sorted and compared.
    static std::vector<std::string> sortedTable[2];
    // Each list's sorted copy is built on first use and kept for the rest of the run, and the same
    // index rule applies as in DriverTableItems.
    std::vector<std::string>& want = sortedTable[list == DRIVER_CODE ? 0 : 1];
    if (want.empty()) {
        want.assign(DriverTableItems(list), DriverTableItems(list) + kPostalEntryCount);
        std::sort(want.begin(), want.end());
    }
    // Sizes are compared first, so the mismatch below never reads past the end of want.
    if (items.size() != want.size()) {
        *why = std::to_string(items.size()) + " items instead of " + std::to_string(want.size());
        return false;
    }
    std::vector<std::string> have = items;
    std::sort(have.begin(), have.end());
    // Both sides are sorted, so the first differing position is reported; for example have
    // {"a","c"} against want {"a","b"} gives: item "c" where "b" was expected.
    auto differ = std::mismatch(have.begin(), have.end(), want.begin());
    if (differ.first == have.end()) {
        why->clear();
        return true;
    }
    *why = "item \"" + DriverShow(*differ.first) + "\" where \"" + DriverShow(*differ.second) + "\" was expected";
    return false;
}

bool DriverListMatchesTable(HWND combo, int list, std::string* why)
{
    return DriverItemsMatchTable(DriverComboItems(combo), list, why);
}

bool DriverCountsMatchTable(const DriverProcess& process)
{
    // Only counts are compared, so lists with the right number of wrong items pass.
    return DriverComboCount(process.combos[DRIVER_CODE]) == int(kPostalEntryCount) &&
           DriverComboCount(process.combos[DRIVER_PLACE]) == int(kPostalEntryCount);
}
