// The reference for start-up: the program's dialog template and exactly the
// program's CB_ADDSTRING calls with the same item texts, and nothing else
// (no common controls, no brushes, no colours, no commands). Whatever the
// program takes beyond this at start-up is its own.
// The floor adds the items as the program does: each decoded from
// Windows-1250 into a stack buffer, then CB_ADDSTRING in UTF-16. Built again
// with one of these, to compare:
//   FLOOR_INIT_COMMON_CONTROLS  plus InitCommonControls, the one platform
//                               call the program makes before its dialog
//   FLOOR_8BIT                  the 8-bit texts as they are, through the
//                               "A" calls (read in the system's code page)
//   FLOOR_UTF16_CONSTANTS       UTF-16 item texts made by the compiler from
//                               the table, handed over without decoding
#include <windows.h>
#ifdef FLOOR_INIT_COMMON_CONTROLS
#include <commctrl.h>
#endif

#include "PostalDirectory.h"
#include "resource.h"

#if defined(FLOOR_UTF16_CONSTANTS)
// The same entries as the table, the texts joined as wide literals.
static const wchar_t* const kCodeListTexts[] = {
#define POSTAL_ENTRY(code, place) L"" code " " place,
#include "PostalEntries.inc"
#undef POSTAL_ENTRY
};
static const wchar_t* const kPlaceListTexts[] = {
#define POSTAL_ENTRY(code, place) L"" place " " code " ",
#include "PostalEntries.inc"
#undef POSTAL_ENTRY
};

static void AddItems(HWND hDlg, int list, const wchar_t* const* items)
{
    for (std::size_t i = 0; i < kPostalEntryCount; ++i)
        SendDlgItemMessageW(hDlg, list, CB_ADDSTRING, 0, (LPARAM)items[i]);
}
#define FLOOR_CODE_ITEMS kCodeListTexts
#define FLOOR_PLACE_ITEMS kPlaceListTexts
#elif defined(FLOOR_8BIT)
static void AddItems(HWND hDlg, int list, const char* const* items)
{
    for (std::size_t i = 0; i < kPostalEntryCount; ++i)
        SendDlgItemMessageA(hDlg, list, CB_ADDSTRING, 0, (LPARAM)items[i]);
}
#else
static void AddItems(HWND hDlg, int list, const char* const* items)
{
    for (std::size_t i = 0; i < kPostalEntryCount; ++i) {
        wchar_t text[kItemTextCapacity];
        MultiByteToWideChar(kTableCodePage, 0, items[i], -1, text, kItemTextCapacity);
        SendDlgItemMessageW(hDlg, list, CB_ADDSTRING, 0, (LPARAM)text);
    }
}
#endif
#ifndef FLOOR_CODE_ITEMS
#define FLOOR_CODE_ITEMS kCodeListItems
#define FLOOR_PLACE_ITEMS kPlaceListItems
#endif

static INT_PTR CALLBACK FloorDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    if (message == WM_INITDIALOG) {
        AddItems(hDlg, IDC_CODE_LIST, FLOOR_CODE_ITEMS);
        AddItems(hDlg, IDC_PLACE_LIST, FLOOR_PLACE_ITEMS);
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd)
{
    (void)hPrevInstance;
    (void)lpCmdLine;
    (void)nShowCmd;
#ifdef FLOOR_INIT_COMMON_CONTROLS
    InitCommonControls();
#endif
#ifdef FLOOR_8BIT
    return (int)DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_MAIN), NULL, FloorDialogProc, 0);
#else
    return (int)DialogBoxParamW(hInstance, MAKEINTRESOURCEW(IDD_MAIN), NULL, FloorDialogProc, 0);
#endif
}
