// The program under a locale whose code page for 8-bit texts is not
// Windows-1250 (an English one, Windows-1252): every text it shows must read
// as the Czech and Slovak letters it is made of.
//
// Usage: letters_driver.exe PATH\orvenda.exe
// Run with ORVENDA_LOCALE=C.UTF-8 (cmake/wine-env.sh). Closing line and exit
// code as every driver's.
#include <algorithm>
#include <string>
#include <vector>

#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverProcess.h"
#include "DriverTable.h"
#include "DriverTexts.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "PostalDirectory.h"
#include "resource.h"

// Texts are compared in UTF-16: the program's as the platform hands them
// over, the expected ones decoded from Windows-1250. A conversion back to
// 8 bits could turn a wrong letter into a right one.
static std::wstring FromTable(const char* text)
{
    int length = MultiByteToWideChar(kTableCodePage, 0, text, -1, NULL, 0);
    std::wstring wide(size_t(std::max(length, 1)), L'\0');
    MultiByteToWideChar(kTableCodePage, 0, text, -1, &wide[0], length);
    wide.resize(wide.size() - 1);  // the ending zero
    return wide;
}

static std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), NULL, 0, NULL, NULL);
    std::string utf8(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], length, NULL, NULL);
    return utf8;
}

static std::wstring WindowText(HWND window)
{
    wchar_t text[2048];
    LRESULT length = DriverSend(window, WM_GETTEXT, sizeof text / sizeof text[0], LPARAM(text), 0);
    return std::wstring(text, size_t(std::max<LRESULT>(0, length)));
}

static bool CheckTextAt(DriverWhere where, const std::wstring& shown, const std::wstring& expected,
                        const std::string& name)
{
    return DriverCheckAt(where, shown == expected, name,
                         "shows \"" + Utf8(shown) + "\", expected \"" + Utf8(expected) + "\"");
}
#define CheckText(...) CheckTextAt(DRIVER_HERE, __VA_ARGS__)

// Every item of the list through CB_GETLBTEXT in its UTF-16 form.
static std::vector<std::wstring> ListItems(HWND combo)
{
    std::vector<std::wstring> items;
    int count = DriverComboCount(combo);
    for (int i = 0; i < count; ++i) {
        wchar_t text[1024];
        LRESULT length = DriverSend(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text), CB_ERR);
        if (length < 0 || length >= 1024)
            break;
        items.emplace_back(text, size_t(length));
    }
    return items;
}

// Both lists hold the table's items, each as many times as the table has it.
static void CheckLists(const DriverProcess& process, std::vector<std::wstring> shown[2])
{
    const char* names[2] = {"code list", "place list"};
    for (int list = DRIVER_CODE; list <= DRIVER_PLACE; ++list) {
        shown[list] = ListItems(process.combos[list]);
        std::string name = names[list];
        if (!DriverCheckEqualInt(int(shown[list].size()), int(kPostalEntryCount), name + ": every item read back"))
            continue;
        std::vector<std::wstring> want, have = shown[list];
        const char* const* table = DriverTableItems(list);
        for (size_t i = 0; i < kPostalEntryCount; ++i)
            want.push_back(FromTable(table[i]));
        std::sort(want.begin(), want.end());
        std::sort(have.begin(), have.end());
        auto differ = std::mismatch(have.begin(), have.end(), want.begin());
        size_t same = size_t(differ.first - have.begin());
        DriverCheck(differ.first == have.end(), name + ": every item equal to the table's text",
                    std::to_string(same) + " of " + std::to_string(have.size()) + " equal in sorted order; then \"" +
                        (differ.first == have.end() ? "" : Utf8(*differ.first)) + "\" where \"" +
                        (differ.first == have.end() ? "" : Utf8(*differ.second)) + "\" was expected");
    }
}

// The first item that begins with the text, case ignored.
static int FirstBeginningWith(const std::vector<std::wstring>& items, const std::wstring& prefix)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].size() >= prefix.size() &&
            CompareStringOrdinal(items[i].data(), int(prefix.size()), prefix.data(), int(prefix.size()), TRUE) ==
                CSTR_EQUAL)
            return int(i);
    return -1;
}

// The order follows the user's locale, not Czech rules: under this one the
// names that begin with "Ch" stand among the C names, before the first D name
// (under Czech they follow every H name).
static void CheckOrder(const std::vector<std::wstring>& places)
{
    int ch = FirstBeginningWith(places, L"Ch"), d = FirstBeginningWith(places, L"D");
    DriverCheck(ch >= 0 && d >= 0 && ch < d, "place list: \"Ch\" names among the C names, before the D names",
                "first Ch name at " + std::to_string(ch) + ", first D name at " + std::to_string(d));
}

// Typed names with letters that Windows-1252 lacks (Ľ, ľ, Ř, Ž) or reads as
// other letters: each brings an item that begins with it to the top.
static void CheckTyping(const DriverProcess& process, const std::vector<std::wstring>& places)
{
    const char* const typed[] = {"Ľubeľa", "Řevnice", "Žilina"};
    HWND combo = process.combos[DRIVER_PLACE];
    for (const char* text : typed) {
        std::wstring wide = FromTable(text);
        std::string name = "place list, typed \"" + Utf8(wide) + "\"";
        if (!DriverTypeInto(process.dialog, combo, text, name + ": edit field shows the typed text"))
            continue;
        CheckText(WindowText(process.edits[DRIVER_PLACE]), wide, name + ": edit field's UTF-16 text");
        int found = FirstBeginningWith(places, wide);
        if (!DriverCheck(found >= 0, name + ": some item begins with the text", "none does"))
            continue;
        int top = std::max(0, std::min(found, DriverComboLastTop(combo)));
        bool reached = DriverWaitTopIndex(combo, top, DRIVER_TIMEOUT);
        int actual = DriverComboTopIndex(combo);
        DriverCheck(reached, name + ": the first item that begins with it brought to the top",
                    "top line " + std::to_string(actual) + ", expected " + std::to_string(top) + " \"" +
                        Utf8(places[size_t(found)]) + "\"");
    }
}

static void CheckLabels(const DriverProcess& process)
{
    CheckText(WindowText(GetDlgItem(process.dialog, IDC_CODE_LABEL)), FromTable(kCodeLabel), "code list's label");
    CheckText(WindowText(GetDlgItem(process.dialog, IDC_PLACE_LABEL)), FromTable(kPlaceLabel), "place list's label");
    CheckText(WindowText(process.dialog), FromTable(kMainCaption), "window caption");
}

// A box's caption and the text of its static control, in UTF-16.
static void CheckBox(HWND box, const char* caption, const char* line, const std::string& name)
{
    CheckText(WindowText(box), FromTable(caption), name + ": caption");
    std::wstring text = WindowText(GetDlgItem(box, 0xFFFF));
    std::wstring wanted = FromTable(line);
    DriverCheck(text.find(wanted) != std::wstring::npos, name + ": text holds \"" + Utf8(wanted) + "\"",
                "shows \"" + Utf8(text) + "\"");
}

static void CheckBoxes(const DriverProcess& process)
{
    HWND box = DriverAskExit(process, DRIVER_EXIT_MENU_ITEM, NULL, "exit confirmation opens");
    if (box) {
        CheckBox(box, kConfirmCaption, kConfirmText, "exit confirmation");
        DriverAnswerBox(box, IDNO, "exit confirmation answered No");
    }
    struct {
        WORD itemKey;
        const char* caption;
        const char* line;
        const char* name;
    } const boxes[] = {
        {'O', kAboutCaption, "Program je stále ve fázi testování, proto autor nenese žádnou odpovědnost", "About box"},
        {'N', kGuideCaption, "Do editačního pole zadáme začátenční písmena a ", "usage guide"},
    };
    for (const auto& b : boxes) {
        if (!DriverChooseMenuItem(process, 'N', DRIVER_ALT, b.itemKey, std::string(b.name) + " chosen from the menu"))
            continue;
        box = DriverWaitForMessageBox(process.info.dwProcessId, b.caption, NULL, DRIVER_TIMEOUT);
        if (!DriverCheck(box != NULL, std::string(b.name) + " opens", "no box with its caption"))
            continue;
        CheckBox(box, b.caption, b.line, b.name);
        DriverAnswerBox(box, IDOK, std::string(b.name) + " closed");
    }
}

static bool CheckLocale()
{
    LANGID user = LANGIDFROMLCID(GetUserDefaultLCID());
    WORD language = PRIMARYLANGID(user);
    return DriverCheck(GetACP() == 1252 && language != LANG_CZECH && language != LANG_SLOVAK,
                       "code page 1252 for 8-bit texts and a locale neither Czech nor Slovak",
                       "code page " + std::to_string(GetACP()) + ", user locale " + std::to_string(user) +
                           " (run with ORVENDA_LOCALE=C.UTF-8)");
}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments = DriverArguments(argc, argv, 1, "letters_driver.exe PATH\\orvenda.exe");
    if (!CheckLocale())
        return DriverSummary();
    DriverProcess process;
    if (!DriverCheck(DriverStartProgram(arguments[0].c_str(), NULL, &process), "program starts and shows its window"))
        return DriverSummary();
    std::vector<std::wstring> shown[2];
    CheckLists(process, shown);
    CheckOrder(shown[DRIVER_PLACE]);
    CheckLabels(process);
    CheckTyping(process, shown[DRIVER_PLACE]);
    CheckBoxes(process);
    DriverCheckExit(&process, DRIVER_EXIT_MENU_ITEM, "the program");
    DriverKill(&process);
    return DriverSummary();
}
