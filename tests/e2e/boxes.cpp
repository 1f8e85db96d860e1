// The About box and the usage guide: opened from the menu by keyboard and by
// mouse, any number of times, each owned by the window and blocking it, with
// its text, one OK button and the information icon, closed with Enter and
// leaving both lists as they were. Enter in the window itself opens nothing.
#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverLocale.h"
#include "DriverProcess.h"
#include "DriverTexts.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "e2e.h"

// The lines of each box; "*" stands for any run of characters and "?" for
// any one, for the lines whose wording is the program's own.
static const char* const kAboutLines[] = {
    "Version ",
    kMainCaption,
    "",
    "Program je stále ve fázi testování, proto autor nenese žádnou odpovědnost za případné chyby způsobené programem.",
    "*Česká pošta*Slovenská pošta*",  // the data's sources
    "?*",                             // a copyright line
    NULL,
};
static const char* const kGuideLines[] = {
    "",
    "Program je stále ve fázi testování, proto autor nenese",
    " žádnou odpovědnost za případné chyby způsobené programem.",
    "Do editačního pole zadáme začátenční písmena a ",
    "jméno a nebo číslo vybereme z roletky.",
    "e-mail ?*@?*",  // a contact address
    NULL,
};

// Alt+N opens "Nápověda", the item's access key chooses it.
static void AboutByKeyboard(const DriverProcess& process)
{
    DriverChooseMenuItem(process, 'N', DRIVER_ALT, 'O');
}

static void GuideByKeyboard(const DriverProcess& process)
{
    DriverChooseMenuItem(process, 'N', DRIVER_ALT, 'N');
}

// Clicks the right end of the menu bar, where the right-justified
// "Nápověda" stands, and chooses the About item with its access key.
static void AboutByMouse(const DriverProcess& process)
{
    RECT client;
    GetClientRect(process.dialog, &client);
    DriverChooseMenuItemByClick(process, client.right - 12, -GetSystemMetrics(SM_CYMENU) / 2 - 1, 'O',
                                "a click at the right end of the menu bar opens a menu");
}

struct BoxCase {
    const char* caption;
    const char* how;
    void (*open)(const DriverProcess&);
    const char* const* lines;
};

// Each box twice by keyboard, then About by mouse.
static const BoxCase kBoxCases[] = {
    {kAboutCaption, "(keyboard)", AboutByKeyboard, kAboutLines},
    {kGuideCaption, "(keyboard)", GuideByKeyboard, kGuideLines},
    {kAboutCaption, "(keyboard, again)", AboutByKeyboard, kAboutLines},
    {kGuideCaption, "(keyboard, again)", GuideByKeyboard, kGuideLines},
    {kAboutCaption, "(mouse on the menu bar)", AboutByMouse, kAboutLines},
};

// True when the text matches the pattern ("*" any run, "?" any one character).
static bool Matches(const char* text, const char* pattern)
{
    if (*pattern == '*')
        return Matches(text, pattern + 1) || (*text && Matches(text + 1, pattern));
    if (!*pattern || !*text)
        return !*pattern && !*text;
    return (*pattern == '?' || *pattern == *text) && Matches(text + 1, pattern + 1);
}

static void CheckLines(HWND box, const char* const* expected, const std::string& name)
{
    std::vector<std::string> lines = Lines(DriverMessageBoxText(box));
    size_t count = 0;
    while (expected[count])
        ++count;
    DriverCheckEqualInt(lines.size(), count, name + ": number of lines");
    for (size_t i = 0; i < lines.size() && i < count; ++i)
        DriverCheck(Matches(lines[i].c_str(), expected[i]), name + ": line " + std::to_string(i + 1),
                    "got \"" + DriverShow(lines[i]) + "\", expected \"" + DriverShow(expected[i]) + "\"");
}

static void CheckBoxCase(const DriverProcess& process, const BoxCase& c)
{
    std::string name = std::string("\"") + DriverUtf8(c.caption) + "\" box " + c.how;
    DriverListState codeBefore = DriverReadListState(process.combos[DRIVER_CODE]);
    DriverListState placeBefore = DriverReadListState(process.combos[DRIVER_PLACE]);
    c.open(process);
    HWND box = DriverWaitForMessageBox(process.info.dwProcessId, c.caption, process.dialog, DRIVER_TIMEOUT);
    if (!DriverCheck(box != NULL, name + " opens"))
        return;
    DriverCheckSameWindow(GetWindow(box, GW_OWNER), process.dialog, name + ": owned by the main window");
    DriverCheck(!IsWindowEnabled(process.dialog), name + ": main window disabled while it is open");
    CheckLines(box, c.lines, name);
    DriverCheck(DriverMessageBoxButton(box, IDOK) != NULL, name + ": one OK button: an OK button");
    DriverCheck(DriverMessageBoxButton(box, IDCANCEL) == NULL, name + ": one OK button: no Cancel button");
    DriverActivate(box, DRIVER_TIMEOUT);
    CheckBoxIcon(box, MB_ICONINFORMATION, name);
    DriverKey(VK_RETURN);
    DriverCheck(DriverWaitWindowGone(box, DRIVER_TIMEOUT), name + ": Enter closes it");
    DriverCheck(DriverWaitUntil([&] { return IsWindowEnabled(process.dialog) != FALSE; }, DRIVER_TIMEOUT),
                name + ": main window enabled again");
    DriverCheck(DriverIsRunning(&process), name + ": main window open again (the program runs)");
    CheckStateKept(codeBefore, process.combos[DRIVER_CODE], name + ", code list");
    CheckStateKept(placeBefore, process.combos[DRIVER_PLACE], name + ", place list");
}

// Enter in the main window is command 1, which closes nothing. A later
// keystroke reaching the edit field shows that Enter has been handled.
static void CheckEnterInWindow(const DriverProcess& process)
{
    HWND place = process.combos[DRIVER_PLACE];
    if (!DriverTypeInto(process.dialog, place, "Ab"))
        return;
    DriverKey(VK_RETURN);
    DriverTypeText("r");
    if (!DriverCheckEditText(place, "Abr", "a key typed after Enter reaches the field"))
        return;
    DriverCheck(DriverIsRunning(&process), "Enter in the main window closes nothing: the program runs");
    DriverCheck(IsWindowVisible(process.dialog) != FALSE, "Enter in the main window closes nothing: the window is shown");
    DriverCheckEqualInt(DriverOtherWindows(process).size(), 0, "Enter in the main window opens no box");
}

void CheckBoxes()
{
    DriverLog("== About and guide boxes");
    DriverProcess process;
    if (!StartProgram(NULL, &process))
        return;
    // Some state to see kept: text in one list, a choice in the other.
    if (!DriverChooseCode(process, "B", 0, "Down chooses the first code")) {
        DriverKill(&process);
        return;
    }
    for (const BoxCase& c : kBoxCases)
        CheckBoxCase(process, c);
    CheckEnterInWindow(process);
    DriverKill(&process);
}
