// Driver helpers (DriverTable.cpp): the table that the program's two lists
// must hold, compared with what they show.
#ifndef ORVENDA_DRIVER_TABLE_H
#define ORVENDA_DRIVER_TABLE_H

#include <windows.h>

#include <string>
#include <vector>

#include "DriverProcess.h"

// The table's items of one list (DRIVER_CODE or DRIVER_PLACE), table order.
const char* const* DriverTableItems(int list);
// True when the items are exactly the table's items of that list, as a
// multiset; otherwise *why names the first difference.
bool DriverItemsMatchTable(const std::vector<std::string>& items, int list, std::string* why);
// The same, reading the list from the program.
bool DriverListMatchesTable(HWND combo, int list, std::string* why);
// Quick form: both lists hold as many items as the table has entries.
bool DriverCountsMatchTable(const DriverProcess& process);

#endif
