// The pixels of the real window: the dialog's violet-blue, the labels' gold
// on black, the lists' green and the edit fields' white on violet-blue, at
// start and again after a refused exit, scrolling, minimise and restore,
// typing, choosing an item, and when maximised.
#include "DriverBoxes.h"
#include "DriverChecks.h"
#include "DriverColours.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverPixels.h"
#include "DriverProcess.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "colours.h"

// What one look at the window found; `ok` when everything has its colour.
struct Look {
    DriverImage image;
    DriverPixelCount client;     // outside every child window
    DriverPixelCount labels[2];  // black with gold text
    DriverPixelCount lists[2];   // violet with green text (the selected line left out)
    DriverPixelCount edits[2];   // violet with white text
    bool ok;
};

// The selected line of a list keeps the platform's selection colours.
static RECT SelectedLine(const Window& window, int which)
{
    RECT none = {0, 0, 0, 0};
    int selection = DriverComboSelection(window.combos[which]);
    if (selection < 0)
        return none;
    int top = int(DriverSend(window.lists[which], LB_GETTOPINDEX, 0, 0));
    int height = DriverComboItemHeight(window.combos[which]);
    RECT list = DriverChildClientRect(window.dialog, window.lists[which]);
    RECT line = {list.left, list.top + (selection - top) * height, list.right,
                 list.top + (selection - top + 1) * height};
    return line;
}

static bool ClientRight(const DriverPixelCount& client)
{
    return client.strangers == 0 && client.pixels > 0;
}

// Mostly background, some text, and no colour that belongs to neither.
static bool TextAreaRight(const DriverPixelCount& area, int strangersAllowed)
{
    return area.strangers <= strangersAllowed && area.background > area.pixels / 2 && area.text > 0;
}

// The caret blinks in the focused edit field (drawn inverted): up to two
// columns of it are not a wrong colour. An empty field shows no white.
static bool EditRight(const DriverPixelCount& edit, RECT rect, bool wantText)
{
    int caretAllowance = 2 * (rect.bottom - rect.top);
    if (wantText)
        return TextAreaRight(edit, caretAllowance);
    return edit.strangers <= caretAllowance && edit.background > edit.pixels / 2 && edit.text == 0;
}

static bool TakeLook(const Window& window, Look* look, bool wantEditText)
{
    if (!DriverCapture(window.dialog, false, &look->image))
        return false;
    const DriverImage& image = look->image;

    // The client area outside the children: violet-blue, nothing else.
    std::vector<RECT> children;
    for (HWND child : DriverChildren(window.dialog, NULL))
        if (IsWindowVisible(child))
            children.push_back(DriverChildRect(window.dialog, child));
    RECT whole = {0, 0, image.width, image.height};
    look->client = DriverCountPixels(image, whole, kViolet, CLR_INVALID, children);

    look->ok = ClientRight(look->client);
    for (int i = 0; i < 2; ++i) {
        look->labels[i] = DriverCountPixels(image, DriverChildRect(window.dialog, window.labels[i]), kBlack, kGold);
        RECT list = DriverChildClientRect(window.dialog, window.lists[i]);
        look->lists[i] = DriverCountPixels(image, list, kViolet, kGreen, {SelectedLine(window, i)});
        RECT edit = DriverChildClientRect(window.dialog, window.edits[i]);
        look->edits[i] = DriverCountPixels(image, edit, kViolet, kWhite);
        look->ok = look->ok && TextAreaRight(look->labels[i], 0) && TextAreaRight(look->lists[i], 0) &&
                   EditRight(look->edits[i], edit, wantEditText);
    }
    return true;
}

void CheckColoursAt(DriverWhere where, const Window& window, const std::string& when, bool wantEditText)
{
    Look look;
    DriverWaitUntil([&] { return TakeLook(window, &look, wantEditText) && look.ok; }, DRIVER_TIMEOUT);
    if (!DriverCheckAt(where, !look.image.pixels.empty(), when + ": window captured"))
        return;
    static int saved;
    if (!look.ok) {
        std::string file = "colours-failure-" + std::to_string(++saved) + ".bmp";
        DriverSaveBmp(look.image, file.c_str());
        DriverLog("(capture saved as %s, %dx%d)", file.c_str(), look.image.width, look.image.height);
    }
    DriverCheckAt(where, ClientRight(look.client), when + ": dialog client area is violet-blue outside the controls",
                  DriverPixelCountText(look.client));
    const char* labelNames[2] = {"code label", "place label"};
    const char* listNames[2] = {"code list", "place list"};
    const char* editNames[2] = {"code edit field", "place edit field"};
    for (int i = 0; i < 2; ++i) {
        DriverCheckAt(where, TextAreaRight(look.labels[i], 0),
                      when + ": " + labelNames[i] + " is black with gold-yellow text",
                      DriverPixelCountText(look.labels[i]));
        DriverCheckAt(where, TextAreaRight(look.lists[i], 0),
                      when + ": " + listNames[i] + " is violet-blue with green text",
                      DriverPixelCountText(look.lists[i]));
        DriverCheckAt(where,
                      EditRight(look.edits[i], DriverChildClientRect(window.dialog, window.edits[i]), wantEditText),
                      when + ": " + editNames[i] + " is violet-blue" + (wantEditText ? " with white text" : ", empty"),
                      DriverPixelCountText(look.edits[i]));
    }
    DriverLog("%s: client %s; code list %s; code label %s; place edit %s", when.c_str(),
              DriverPixelCountText(look.client).c_str(), DriverPixelCountText(look.lists[0]).c_str(),
              DriverPixelCountText(look.labels[0]).c_str(), DriverPixelCountText(look.edits[1]).c_str());
}

void TestWindow()
{
    Window window;
    if (!StartProgram(&window))
        return;
    CheckColours(window, "at start", false);

    if (RefuseExit(&window))
        CheckColours(window, "after a refused exit", false);

    for (int i = 0; i < 2; ++i) {
        int moved = ScrollList(window, i);
        int count = DriverComboCount(window.combos[i]);
        RECT list;
        GetClientRect(window.lists[i], &list);
        int height = DriverComboItemHeight(window.combos[i]);
        if (height > 0 && count > list.bottom / height)
            DriverCheck(moved > 0, std::string("list ") + std::to_string(i) + " scrolls",
                        "top index moved by " + std::to_string(moved));
        else
            DriverSkip(std::string("list ") + std::to_string(i) + " scrolls",
                       "it has only " + std::to_string(count) + " items, fewer than a page");
    }
    CheckColours(window, "after scrolling both lists", false);

    if (DriverWindowState(window.dialog, SC_MINIMIZE, false, "window minimises") &&
        DriverWindowState(window.dialog, SC_RESTORE, false, "window restores"))
        CheckColours(window, "after minimise and restore", false);

    // Text typed into each edit field is white; both fields alike.
    const char* typed[2] = {"60", "Br"};
    for (int i = 0; i < 2; ++i)
        DriverTypeInto(window.dialog, window.combos[i], typed[i], std::string("text typed into edit field ") + std::to_string(i));
    CheckColours(window, "with text typed into both edit fields", true);

    // A chosen item stands in the edit field in white; its line in the list
    // keeps the platform's selection colours, the rest stays as it was. The
    // field shows the text selected at first (selection colours too), and the
    // combo box selects it again when the field takes the focus: with the
    // focus in the field, the selection is ended by its message before the
    // look, and the look waits until the field shows none.
    for (int i = 0; i < 2; ++i) {
        int height = DriverComboItemHeight(window.combos[i]);
        int line = int(DriverSend(window.lists[i], LB_GETTOPINDEX, 0, 0)) + 2;
        std::string item = DriverComboItem(window.combos[i], line);
        DriverActivate(window.dialog, DRIVER_TIMEOUT);
        DriverClick(window.lists[i], 10, 2 * height + height / 2);
        DriverCheckEditText(window.combos[i], item, std::string("clicked item stands in edit field ") + std::to_string(i));
        HWND edit = window.edits[i];
        if (!DriverFocusEdit(window.dialog, window.combos[i]))
            continue;
        DriverSendAnswered(edit, EM_SETSEL, WPARAM(-1), 0);
        LRESULT selection = -1;
        DriverWaitUntil(
            [&] {
                selection = DriverSend(edit, EM_GETSEL, 0, 0, -1);
                return selection != -1 && LOWORD(selection) == HIWORD(selection);
            },
            DRIVER_TIMEOUT);
        std::string field = "edit field " + std::to_string(i);
        if (DriverCheck(selection != -1, field + " answers where its selection is"))
            DriverCheckEqualInt(HIWORD(selection), LOWORD(selection),
                                field + " shows no selection before the look (selection end, start)");
    }
    CheckColours(window, "with an item chosen in each list", true);

    // Maximised, and the client area already grown (the state changes first).
    if (DriverWindowState(window.dialog, SC_MAXIMIZE, false, "window maximises to a larger client area")) {
        CheckColours(window, "maximised", true);
        DriverWindowState(window.dialog, SC_RESTORE);
    }
    DriverCheckExit(&window.process, DRIVER_EXIT_CANCEL_COMMAND, "window test");
    DriverKill(&window.process);
}
