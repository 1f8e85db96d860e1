// Driver helpers: the two combo boxes, read from outside. See DriverLists.h.
#include "DriverLists.h"

#include <algorithm>

#include "DriverLocale.h"
#include "DriverWait.h"
#include "DriverWindows.h"

int DriverComboCount(HWND combo)
{
    return int(DriverSend(combo, CB_GETCOUNT, 0, 0, CB_ERR));
}

// Read through the W messages: under Wine the A form of CB_GETLBTEXT sent to
// another process hands back UTF-16 bytes unconverted. One query per item
// into a buffer longer than any item of the table (asking each item's length
// first would double the round trips, at about 1.5 ms each under Wine).
static bool ReadItem(HWND combo, int index, std::string* item)
{
    wchar_t text[1024];
    LRESULT length = DriverSend(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(text), CB_ERR);
    if (length < 0 || length >= 1024)
        return false;
    *item = DriverAnsi(std::wstring(text, size_t(length)));
    return true;
}

std::string DriverComboItem(HWND combo, int index)
{
    std::string item;
    ReadItem(combo, index, &item);
    return item;
}

std::vector<std::string> DriverComboItems(HWND combo)
{
    int count = DriverComboCount(combo);
    std::vector<std::string> items(count > 0 ? size_t(count) : 0);
    for (size_t i = 0; i < items.size(); ++i)
        if (!ReadItem(combo, int(i), &items[i])) {
            items.resize(i);
            break;
        }
    return items;
}

int DriverComboTopIndex(HWND combo)
{
    return int(DriverSend(combo, CB_GETTOPINDEX, 0, 0, CB_ERR));
}

int DriverComboSelection(HWND combo)
{
    return int(DriverSend(combo, CB_GETCURSEL, 0, 0, CB_ERR));
}

HWND DriverComboEdit(HWND combo)
{
    std::vector<HWND> edits = DriverChildren(combo, "Edit");
    return edits.empty() ? NULL : edits[0];
}

HWND DriverComboList(HWND combo)
{
    std::vector<HWND> lists = DriverChildren(combo, "ComboLBox");
    return lists.empty() ? NULL : lists[0];
}

std::string DriverComboEditText(HWND combo)
{
    HWND edit = DriverComboEdit(combo);
    return edit ? DriverWindowText(edit) : DriverWindowText(combo);
}

int DriverComboItemHeight(HWND combo)
{
    return int(DriverSend(combo, CB_GETITEMHEIGHT, 0, 0, CB_ERR));
}

int DriverComboLinesPerPage(HWND combo)
{
    RECT client;
    GetClientRect(DriverComboList(combo), &client);
    int height = DriverComboItemHeight(combo);
    return height > 0 ? std::max(1, int(client.bottom / height)) : 1;
}

int DriverComboLastTop(HWND combo)
{
    return std::max(0, DriverComboCount(combo) - DriverComboLinesPerPage(combo));
}

bool DriverWaitTopIndex(HWND combo, int expected, DWORD timeoutMs)
{
    return DriverWaitUntil([&] { return DriverComboTopIndex(combo) == expected; }, timeoutMs);
}

bool DriverWaitEditText(HWND combo, const std::string& expected, DWORD timeoutMs)
{
    return DriverWaitUntil([&] { return DriverComboEditText(combo) == expected; }, timeoutMs);
}

DriverListState DriverReadListState(HWND combo)
{
    return {DriverComboEditText(combo), DriverComboTopIndex(combo), DriverComboSelection(combo),
            DriverComboCount(combo)};
}

bool DriverCheckEditTextAt(DriverWhere where, HWND combo, const std::string& expected, const std::string& name)
{
    DriverWaitEditText(combo, expected, DRIVER_TIMEOUT);
    return DriverCheckEqualAt(where, DriverComboEditText(combo), expected, name);
}
