// Driver helpers (DriverLists.cpp): the two combo boxes, read from outside.
#ifndef ORVENDA_DRIVER_LISTS_H
#define ORVENDA_DRIVER_LISTS_H

#include <windows.h>

#include <string>
#include <vector>

#include "DriverChecks.h"

// Item texts are read through the W messages and converted to Windows-1250
// (the A form comes back unconverted across processes under Wine).
// -1 when the program does not answer.
int DriverComboCount(HWND combo);
std::string DriverComboItem(HWND combo, int index);
// All items, in list order, one query each; stops at the first item that
// cannot be read (the program died or hangs), so compare the count.
std::vector<std::string> DriverComboItems(HWND combo);
int DriverComboTopIndex(HWND combo);
int DriverComboSelection(HWND combo);
// The combo box's edit field and list (children of class Edit / ComboLBox).
HWND DriverComboEdit(HWND combo);
HWND DriverComboList(HWND combo);
// Text of the combo box's edit field.
std::string DriverComboEditText(HWND combo);
// Height of one list line in pixels (CB_GETITEMHEIGHT of the items).
int DriverComboItemHeight(HWND combo);
// Whole lines in the list part, and the highest top index the list can
// scroll to (count - lines, at least 0).
int DriverComboLinesPerPage(HWND combo);
int DriverComboLastTop(HWND combo);
// Waits until the combo box's top index equals `expected`.
bool DriverWaitTopIndex(HWND combo, int expected, DWORD timeoutMs);
// Waits until the combo box's edit text equals `expected`.
bool DriverWaitEditText(HWND combo, const std::string& expected, DWORD timeoutMs);

// What the user sees of one list; compared before and after an action.
struct DriverListState {
    std::string editText;
    int top;
    int selection;
    int count;
};
DriverListState DriverReadListState(HWND combo);
// Waits (DRIVER_TIMEOUT) until a combo box's edit field shows the text and
// records the check, with what it showed at the end on failure.
bool DriverCheckEditTextAt(DriverWhere where, HWND combo, const std::string& expected, const std::string& name);
#define DriverCheckEditText(...) DriverCheckEditTextAt(DRIVER_HERE, __VA_ARGS__)

#endif
