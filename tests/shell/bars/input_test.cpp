// The bars' hit tests, hover texts, clicks and the status bar's rules.
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "platform/internal/kernel.h"
#include "shell/bars/bars_fixture.h"

namespace {

using BarInput = Bars;

// Checks both edge columns of each button: 0 to 25, 26 to 51, 52 to 75 and 76 to 101, with nothing
// from 102 on.
TEST_F(BarInput, StripHoverShowsTheTextOfTheButtonUnderTheMouse) {
    const struct {
        int x;
        int32_t id;  // -1: nothing shown
    } cases[] = {{0, 7001},  {25, 7001}, {26, 7002},  {51, 7002}, {52, 7003},
                 {75, 7003}, {76, 7004}, {101, 7004}, {102, -1}, {200, -1}};
    for (const auto& c : cases) {
        // Neighbouring rows expect the same id, so the last one is wiped first; otherwise the row
        // for 25 would pass on what the row for 0 left behind.
        ShowStatusHelp(-1);
        SendMessage(strip, WM_MOUSEMOVE, 0, MAKELPARAM(c.x, 5));
        EXPECT_EQ(gLastStatusId, c.id) << c.x;
    }
}

// Probes the first and last pixels of the buttons and the gaps between them. For 5240 the corners
// 404, 3 and 429, 28 still hit while column 430 does not; at column 431 rows 2 and 29 miss.
TEST_F(BarInput, ToolbarHitsItsButtonsInsideTheirEdges) {
    const struct {
        int x, y;
        int32_t id;
    } cases[] = {
        {404, 3, 5240},  {429, 28, 5240}, {430, 10, -1},  {431, 10, 5239}, {431, 2, -1},   {431, 29, -1},
        {457, 10, -1},   {458, 10, 5241}, {484, 10, -1},  {495, 10, 5325}, {527, 10, -1},   {528, 10, 5285}, {560, 10, -1},
        {2, 10, 5258},   {26, 10, 5258},  {27, 10, -1},   {572, 10, 5044}, {604, 10, -1},   {605, 10, 5045},
        {636, 28, 5045}, {637, 10, -1},   {300, 10, -1},
    };
    for (const auto& c : cases) {
        RECT r = {};
        EXPECT_EQ(HitTestToolbar(c.x, c.y, &r), c.id) << c.x << ", " << c.y;
        if (c.id != -1) {
            // The hit test and the lookup by id must report the same rectangle.
            RECT known;
            EXPECT_TRUE(GetToolbarButtonRect(c.id, &known));
            EXPECT_TRUE(EqualRect(&r, &known)) << c.id;
        }
    }
    // With the 3D tools off, the same spot at the left end answers 5259 instead of 5258. The
    // rectangle may be null when only the id is wanted.
    gShow3DTools = 0;
    EXPECT_EQ(HitTestToolbar(10, 10, nullptr), 5259);
    // Starts non-empty to show that a failed lookup empties the rectangle.
    RECT r = {1, 2, 3, 4};
    EXPECT_FALSE(GetToolbarButtonRect(5111, &r));
    EXPECT_TRUE(IsRectEmpty(&r));

    CloseDesign();
    // The same points again without a design: only the three plane buttons still answer.
    for (const auto& c : cases) {
        const bool plane = c.id == 5239 || c.id == 5240 || c.id == 5241;
        EXPECT_EQ(HitTestToolbar(c.x, c.y, nullptr), plane ? c.id : -1) << c.x << ", " << c.y;
    }
}

TEST_F(BarInput, WithoutADesignThePlanesAskToCreateOne) {
    CloseDesign();
    // The answer key is handed over with the click, because the question appears while the click
    // is being handled.
    ClickToolbar(440, 15, {'N'});
    ASSERT_EQ(gAnswer.shown, 1);
    EXPECT_EQ(gAnswer.caption, gAppTitle);
    EXPECT_TRUE(Said("No design windows are open.  To use this option, you must either open an existing design, "
                     "or create a new design.  Would you like to create a new design?"));
    EXPECT_EQ(gActiveDocument, nullptr);
    ClickToolbar(580, 15);  // the grid button answers only with a design
    // The count runs on through the test, so an unchanged 1 means that no second question came.
    EXPECT_EQ(gAnswer.shown, 1);
    ClickToolbar(410, 15, {'Y'});
    EXPECT_EQ(gAnswer.shown, 2);
    EXPECT_NE(gActiveDocument, nullptr);
}

TEST_F(BarInput, ClicksSendTheirCommands) {
    ClickToolbar(410, 15);
    EXPECT_EQ(settings->drawingPlane, PlaneFront);
    // The values before the clicks are kept because these buttons toggle, whatever state the
    // design starts in.
    const uint8_t grid = settings->gridVisible, snap = settings->snapToGrid;
    ClickToolbar(580, 15);
    EXPECT_NE(settings->gridVisible, grid);
    ClickToolbar(620, 15);
    EXPECT_NE(settings->snapToGrid, snap);
    // The last click can only show a switch to 0 if the tools start out visible.
    ASSERT_EQ(gShow3DTools, 1);
    ClickToolbar(10, 15);
    EXPECT_EQ(gShow3DTools, 0);
}

// The press lands on the grid button at 580, 15 and the release at 580, 60, below it, so the
// setting must not flip.
TEST_F(BarInput, LeavingAPressedButtonBeforeTheReleaseSendsNothing) {
    settings->gridVisible = 1;  // its picture shows the button pressed in
    const POINT press = OnToolbar(580, 15), away = OnToolbar(580, 60);
    Sleep(1000);
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, press.x, press.y);
    Pump();
    // The pointer already rests on the button, so its hover state is dropped and the bar repainted
    // to see the plain pressed-in picture with its dark top-left edge.
    ClearHotButtons();
    Repaint(gToolbarWnd);
    ASSERT_EQ(PixelAt(gToolbarWnd, 572, 3), Sys(COLOR_BTNSHADOW));
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, away.x, away.y);
    // Moves of zero distance leave the pointer at the outside point, so the release happens there.
    for (int i = 0; i < 8; ++i) SendMouseInput(MOUSEEVENTF_MOVE, 0, 0);
    SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
    Pump();
    EXPECT_EQ(settings->gridVisible, 1);
    EXPECT_EQ(PixelAt(gToolbarWnd, 572, 3), Sys(COLOR_BTNHIGHLIGHT));  // raised over the picture
    // A light top-left edge with a dark bottom-right one makes the button look raised; 603 is its
    // last column, as 604 already misses.
    EXPECT_EQ(PixelAt(gToolbarWnd, 603, 28), Sys(COLOR_BTNSHADOW));
}

TEST_F(BarInput, ContextHelpOpensTheTopicAndTheSwitchStillSends) {
    const std::string pages = std::string(gWorkingDir) + "/help/Moldhlp";
    ASSERT_EQ(std::system(("mkdir -p '" + pages + "'").c_str()), 0);
    // A page for the topic of the snap button, placed under the working folder.
    std::ofstream(pages + "/1841.html") << "<html></html>";
    const uint8_t snap = settings->snapToGrid;
    gContextHelpMode = 1;
    ClickToolbar(620, 15);
    // In help mode the click opens the topic in place of its command, and the mode ends with that
    // one click.
    EXPECT_EQ(settings->snapToGrid, snap);
    EXPECT_EQ(gContextHelpMode, 0);
    EXPECT_NE(PlatformLastHelpPage().find("1841.html"), std::string::npos) << PlatformLastHelpPage();

    // The mode is set again because the click above used it up. The 3D tools switch runs its
    // command even so.
    gContextHelpMode = 1;
    ClickToolbar(10, 15);
    EXPECT_EQ(gShow3DTools, 0);
}

// Calls the command handler directly, for ids that have no button to click; 5111, for one, has no
// rectangle on the toolbar.
TEST_F(BarInput, HandlersNoButtonReaches) {
    RunToolbarCommand(gToolbarWnd, 5111, nullptr);
    EXPECT_EQ(gContextHelpMode, 1);
    // The command leaves the mode on, so it is cleared before the next one runs.
    gContextHelpMode = 0;
    // Picks a known tool first, so that gPreviousTool has a definite value to be checked against.
    ClickButton(gSelectToolbox, 204);
    RunToolbarCommand(gToolbarWnd, 5244, nullptr);
    EXPECT_EQ(gCurrentTool, 210);
    EXPECT_EQ(gPreviousTool, 204);
    EXPECT_EQ(GetCurrentViewCommand(), CmdViewTop);
    EXPECT_EQ(ViewCursor(), gCameraCursor);
}

// Each strip button is pressed from a known or saved state, and the style and selection buttons a
// second time to show that they switch back. SendMessage returns after the window has handled the
// press, so the settings can be read at once.
TEST_F(BarInput, StripClicksSwitchStyleSelectionAndDrawing) {
    ASSERT_EQ(settings->renderStyle, StyleWireFrame);
    SendMessage(strip, WM_LBUTTONDOWN, 0, MAKELPARAM(60, 5));
    EXPECT_EQ(settings->renderStyle, StyleTextured);  // 5224 from the wire frame
    SendMessage(strip, WM_LBUTTONDOWN, 0, MAKELPARAM(60, 5));
    EXPECT_EQ(settings->renderStyle, StyleWireFrame);  // 5163 from any other style
    SendMessage(strip, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 5));
    EXPECT_EQ(IsPointSelectionMode(), 1);
    SendMessage(strip, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 5));
    EXPECT_EQ(IsPointSelectionMode(), 0);
    const uint8_t centre = settings->drawFromCentre;
    SendMessage(strip, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 5));
    EXPECT_NE(settings->drawFromCentre, centre);
    // centre holds the value before the click, so the picture expected is the one for the opposite
    // state: 801 if it was on, 802 if it was off.
    ExpectPictureAt(strip, centre ? 801 : 802, 0, 0, 25, 10);  // repainted at once
}

TEST_F(BarInput, StripViewMenuChecksTheViewAndSendsTheChoice) {
    Command(CmdViewFront);
    Pump();
    ASSERT_EQ(GetCurrentViewCommand(), CmdViewFront);
    // Escape closes the menu without a choice.
    Answer({VK_ESCAPE});
    SendMessage(strip, WM_LBUTTONDOWN, 0, MAKELPARAM(80, 5));
    EXPECT_EQ(GetCurrentViewCommand(), CmdViewFront);
    EXPECT_EQ(gViewMenuOpen, 0);  // the closing paint cleared it
    ExpectPictureAt(strip, 807, 75, 0, 24, 10);
    Answer({VK_DOWN, VK_RETURN});  // the first item: Reset View
    SendMessage(strip, WM_LBUTTONDOWN, 0, MAKELPARAM(80, 5));
    Pump();
    // Resetting the view moves it off the front view chosen at the start.
    EXPECT_NE(GetCurrentViewCommand(), CmdViewFront);
}

// Pixels of the status bar that are not the face: the text drawn.
int TextPixels() {
    RECT r;
    GetClientRect(gStatusBarWnd, &r);
    int n = 0;
    // The face colour is masked like the grabbed pixels, so only the colour bits are compared. A
    // count of 0 means an empty bar.
    for (COLORREF c : Grab(gStatusBarWnd, 0, 0, r.right, r.bottom)) n += c != (GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
    return n;
}

// The whole bar for exact comparison; a count of text pixels could be equal for two different
// texts.
Pixels StatusPixels() {
    RECT r;
    GetClientRect(gStatusBarWnd, &r);
    return Grab(gStatusBarWnd, 0, 0, r.right, r.bottom);
}

TEST_F(BarInput, StatusBarDrawsOnlyANewIdWithText) {
    ShowStatusHelp(7001);
    EXPECT_GT(TextPixels(), 0);
    // The same id again draws nothing.
    ClearStatusBar();
    // Clearing wipes the pixels but not the remembered id, so a bar still empty afterwards proves
    // that nothing was drawn.
    ShowStatusHelp(7001);
    EXPECT_EQ(TextPixels(), 0);
    ShowStatusHelp(7002);
    const Pixels shown = StatusPixels();
    EXPECT_GT(TextPixels(), 0);
    // An id without text is recorded; the bar keeps its text.
    ShowStatusHelp(6999);
    EXPECT_EQ(gLastStatusId, 6999);
    EXPECT_EQ(StatusPixels(), shown);
    // A repaint shows the resting text; the last id then draws nothing.
    ShowStatusHelp(7003);
    Repaint(gStatusBarWnd);
    const Pixels resting = StatusPixels();
    // The repaint did not reset the last id, so asking for 7003 again leaves the resting text in
    // place.
    ShowStatusHelp(7003);
    EXPECT_EQ(StatusPixels(), resting);
    ShowStatusHelp(-1);
    EXPECT_EQ(StatusPixels(), resting);
}

TEST_F(BarInput, SpecialIdsShowTheirTexts) {
    // Ids -3 and -4 take their texts from these two buffers, which therefore have to be filled
    // first.
    std::strcpy(gSpecialStatusText, "Drop the texture on a surface");
    std::strcpy(gSymbolHoverText, "Oak");
    const struct {
        int32_t id;
        const char* text;
    } cases[] = {{-3, "Drop the texture on a surface"}, {-4, "Oak"}, {7004, "Viewing Options"}};
    for (const auto& c : cases) {
        ClearStatusBar();
        // Draws the text directly to get the reference pixels, so the test depends on neither font
        // nor position.
        DrawStatusText(c.text);
        const Pixels expected = StatusPixels();
        // Makes the last id differ from the one under test, as a repeated id would draw nothing.
        ShowStatusHelp(-1);
        ShowStatusHelp(c.id);
        EXPECT_EQ(StatusPixels(), expected) << c.id;
    }
}

// The message carries the item in the low word and the flags in the high word. Popups, system menu
// items and the closing menu all give -1. Rows with an id alternate with rows of -1, so a message
// that changed nothing would fail.
TEST_F(BarInput, MenuSelectionShowsTheItemsText) {
    const struct {
        WORD item, flags;
        LPARAM menu;
        int32_t id;
    } cases[] = {
        {5044, MF_STRING, 1, 5044},
        {0, MF_POPUP, 1, -1},
        {5003, MF_STRING, 1, 5003},
        {61536, MF_SYSMENU, 1, -1},
        {5, MF_STRING | MF_HILITE, 1, 5},
        {0, 0xFFFF, 0, -1},  // the menu closes
    };
    for (const auto& c : cases) {
        SendMessage(gFrameWnd, WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), c.menu);
        EXPECT_EQ(gLastStatusId, c.id) << c.item;
    }
    char text[256] = "";
    EXPECT_GT(LoadString(gInstance, 5003, text, sizeof text), 0);
}

TEST_F(BarInput, EveryMenuItemHasAStatusText) {
    HMENU menu = LoadMenu(gInstance, MAKEINTRESOURCE(128));
    ASSERT_NE(menu, nullptr);
    // Walks the menu tree with a stack of menus still to visit instead of recursion.
    std::vector<HMENU> pending = {menu};
    int items = 0;
    while (!pending.empty()) {
        HMENU m = pending.back();
        pending.pop_back();
        for (int i = 0; i < GetMenuItemCount(m); ++i) {
            // An item that opens a submenu has no command id of its own, so it is queued and not
            // checked for a text.
            if (HMENU sub = GetSubMenu(m, i)) {
                pending.push_back(sub);
                continue;
            }
            const UINT id = GetMenuItemID(m, i);
            if (id == 0 || id == UINT(-1)) continue;  // separators
            char text[256] = "";
            EXPECT_GT(LoadString(gInstance, id, text, sizeof text), 0) << id;
            ++items;
        }
    }
    // Guards against a walk that finds few items or none, where the checks in the loop would pass
    // without proving anything.
    EXPECT_GE(items, 90);
    // The menu belongs to no window, so it must be destroyed here; its submenus go with it.
    DestroyMenu(menu);
}

}  // namespace
