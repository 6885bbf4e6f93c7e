// Menu model, popup tracking from queued input, and accelerators.
#include "ui_test_util.h"
#include "../menu_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Exercises the menu functions, popup and menu bar tracking by mouse and keyboard, and accelerator
// tables. Tracking runs its own message loop, so tests queue the input first and then call
// TrackPopupMenu or run the queue until idle. OwnerProc logs selected messages in gSeen together
// with the check state of item 12, and tests filter that log with Of. The fixture owns one popup;
// a test that hangs it on a bar or in another popup must take it out again before destroying that
// menu.
struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    UINT checkState;  // state of item 12 when the message arrived
};
std::vector<Seen> gSeen;
// The menu whose item 12 is sampled for the log. It is null outside a running fixture test, and
// then the state is logged as 0.
HMENU gWatched = nullptr;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITMENUPOPUP:
        // The handler sets the check marks the popup shows.
        CheckMenuItem(reinterpret_cast<HMENU>(wParam), 12, MF_BYCOMMAND | MF_CHECKED);
        // Sampled after the check mark is set, so the entry shows the state the popup is about to
        // be drawn with.
        gSeen.push_back({msg, wParam, lParam, GetMenuState(gWatched, 12, MF_BYCOMMAND)});
        return 0;
    case WM_MENUSELECT:
    case WM_COMMAND:
    case WM_KEYDOWN:
    case WM_CHAR:
        // These messages are logged and not passed to DefWindowProc.
        gSeen.push_back({msg, wParam, lParam, gWatched ? GetMenuState(gWatched, 12, MF_BYCOMMAND) : 0});
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSeen.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "MenuOwner";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClass(&wc);
        // The borderless window at 100, 100 gives fixed screen coordinates, from which the bar
        // clicks are worked out.
        owner = CreateWindow("MenuOwner", "Owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        popup = CreatePopupMenu();
        // Positions, which the mouse tests turn into rows: First 0, separator 1, Second 2, Third
        // 3.
        AppendMenu(popup, MF_STRING, 11, "&First");
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenu(popup, MF_STRING, 12, "&Second");
        AppendMenu(popup, MF_STRING | MF_GRAYED, 13, "&Third");
        gWatched = popup;
        RunUntilIdle();
        // Clears a second time, because creating the window and running the queue may have logged
        // messages.
        gSeen.clear();
    }
    void TearDown() override {
        // Reset before the menu is destroyed, so that a late message does not make OwnerProc query
        // a dead handle.
        gWatched = nullptr;
        DestroyMenu(popup);
    }
    // Returns copies in order of arrival. Call it again after running the queue, as the result
    // does not grow with gSeen.
    std::vector<Seen> Of(UINT msg) {
        std::vector<Seen> out;
        for (const Seen& s : gSeen)
            if (s.msg == msg) out.push_back(s);
        return out;
    }
    HWND owner = nullptr;
    HMENU popup = nullptr;
};

TEST(MenuModel, ChecksAndEnablesReachNestedPopupsByCommand) {
    HMENU bar = CreateMenu();
    HMENU view = CreatePopupMenu();
    HMENU grid = CreatePopupMenu();
    AppendMenu(grid, MF_STRING, 301, "Fine");
    AppendMenu(view, MF_POPUP, UINT_PTR(grid), "&Grid");
    AppendMenu(view, MF_STRING, 302, "&Rulers");
    AppendMenu(bar, MF_POPUP, UINT_PTR(view), "&View");

    // The return value is the state before the call: unchecked here, then checked on the next
    // line. The command id is found two levels down, in the grid popup.
    EXPECT_EQ(CheckMenuItem(bar, 301, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 301, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    EXPECT_EQ(EnableMenuItem(bar, 302, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_TRUE(GetMenuState(view, 302, MF_BYCOMMAND) & MF_GRAYED);
    // By position the call stays inside the menu it is given.
    CheckMenuItem(view, 1, MF_BYPOSITION | MF_CHECKED);
    EXPECT_TRUE(GetMenuState(view, 302, MF_BYCOMMAND) & MF_CHECKED);
    // The bar has a single item at position 0, and a lookup by position does not go down into
    // popups, so position 1 fails.
    EXPECT_EQ(CheckMenuItem(bar, 1, MF_BYPOSITION | MF_CHECKED), DWORD(-1));

    // Called on the bar but changes the item inside the view popup, which then has id 303 in place
    // of 302.
    ASSERT_TRUE(ModifyMenu(bar, 302, MF_BYCOMMAND | MF_STRING, 303, "&Guides"));
    EXPECT_EQ(GetMenuItemID(view, 1), 303u);
    ASSERT_TRUE(InsertMenu(view, 0, MF_BYPOSITION | MF_STRING, 304, "Top"));
    EXPECT_EQ(GetMenuItemID(view, 0), 304u);
    // The insert at 0 moved Grid to position 1 and Guides to 2. Deleting position 1 leaves Top and
    // Guides, the count of 2 below.
    ASSERT_TRUE(DeleteMenu(view, 1, MF_BYPOSITION));  // the grid popup goes with its item
    EXPECT_FALSE(IsMenu(grid));
    EXPECT_EQ(GetMenuItemCount(view), 2);
    EXPECT_FALSE(DeleteMenu(view, 5, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(nullptr), -1);
    DestroyMenu(bar);
    // Destroying the bar destroys the popups still attached to it.
    EXPECT_FALSE(IsMenu(view));
}

TEST_F(MenuTest, InitMenuPopupPrecedesThePopupAndItsCheckMarksShow) {
    QueuePress(VK_DOWN);   // First
    QueuePress(VK_DOWN);   // skips the separator: Second
    QueuePress(VK_RETURN);
    // Does not return until an item is chosen or the menu is cancelled, so the keys above must
    // already be queued. With TPM_RETURNCMD the result is the chosen id.
    BOOL id = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, 150, 150, 0, owner, nullptr);
    EXPECT_EQ(id, 12);
    ASSERT_FALSE(gSeen.empty());
    EXPECT_EQ(gSeen[0].msg, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(gSeen[0].wParam, WPARAM(popup));
    std::vector<Seen> selects = Of(WM_MENUSELECT);
    // At least three: First highlighted, Second highlighted, and the closing message.
    ASSERT_GE(selects.size(), 3u);
    EXPECT_EQ(LOWORD(selects[0].wParam), 11);
    EXPECT_EQ(LOWORD(selects[1].wParam), 12);
    EXPECT_TRUE(HIWORD(selects[1].wParam) & MF_CHECKED);  // what the handler set
    EXPECT_EQ(HIWORD(selects.back().wParam), 0xFFFF);     // the menu closed
    EXPECT_EQ(selects.back().lParam, 0);
    RunUntilIdle();
    EXPECT_TRUE(Of(WM_COMMAND).empty());  // TPM_RETURNCMD sends no command
}


TEST_F(MenuTest, MnemonicsAndEscape) {
    struct Case {
        std::vector<WORD> keys;
        BOOL result;
    } cases[] = {
        {{'S'}, 12},
        {{'F'}, 11},
        {{'T', VK_ESCAPE}, 0},   // grayed: stays open until Esc
        {{VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        for (WORD k : c.keys) QueuePress(k);
        // The result is 0 when the menu is cancelled. T names a grayed item, so it ends nothing,
        // and that case needs its Escape to get out of the loop.
        EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), c.result);
        RunUntilIdle();  // the key-up of the last key
    }
}

TEST_F(MenuTest, AcceleratorsBeatPlainKeyHandling) {
    ACCEL table[] = {
        {FVIRTKEY | FCONTROL, 'O', 101},
        {FVIRTKEY, VK_F1, 102},
        {FVIRTKEY | FCONTROL, '1', 103},
    };
    HACCEL accel = CreateAcceleratorTable(table, 3);
    ASSERT_NE(accel, nullptr);
    SetFocus(owner);
    QueueChord(VK_CONTROL, 'O');
    QueuePress(VK_F1);
    QueueChord(VK_CONTROL, VK_F1);  // no entry: plain key handling
    QueueChord(VK_CONTROL, '1');
    QueuePress('O');                 // no modifier: plain key
    MSG msg;
    // Input not yet turned into messages counts as work too, so the loop goes on while either
    // source has something.
    while (PlatformHeadlessPendingInput() > 0 || PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        // Pending input may yield no message; the loop then stops instead of spinning.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        // Goes first, so a key that matches the table becomes WM_COMMAND and never reaches the
        // window as a key.
        if (TranslateAccelerator(owner, accel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    std::vector<WORD> commands, keys;
    for (const Seen& s : gSeen) {
        if (s.msg == WM_COMMAND) {
            commands.push_back(LOWORD(s.wParam));
            // The high word is 1 for a command from an accelerator and 0 for one from a menu.
            EXPECT_EQ(HIWORD(s.wParam), 1);
        }
        // The Ctrl key's own key-down matches no entry and reaches the window, so it is left out.
        if (s.msg == WM_KEYDOWN && s.wParam != VK_CONTROL) keys.push_back(WORD(s.wParam));
    }
    EXPECT_EQ(commands, (std::vector<WORD>{101, 102, 103}));
    // VK_F1 comes from the Ctrl+F1 chord and O from the press without Ctrl.
    EXPECT_EQ(keys, (std::vector<WORD>{VK_F1, 'O'}));
    DestroyAcceleratorTable(accel);
}

TEST(Accelerators, LoadedByNameOnce) {
    static const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', 7}};
    static const ResourceAccelerators tables[] = {{"MdiAccel", entries, 1}};
    ResourceTables set;
    set.accelerators = tables;
    set.acceleratorCount = 1;
    PlatformRegisterResources(&set);
    HACCEL a = LoadAccelerators(nullptr, "MDIACCEL");
    ASSERT_NE(a, nullptr);
    // The first load used different letter case. Getting the same handle again shows that names
    // are matched without regard to case and that the table is loaded once.
    EXPECT_EQ(LoadAccelerators(nullptr, "MdiAccel"), a);
    EXPECT_EQ(LoadAccelerators(nullptr, "Other"), nullptr);
    // The registered tables are a local of this test, so they are cleared before it returns.
    PlatformClearResources();
}

}  // namespace

namespace {

TEST_F(MenuTest, MouseChoicePostsWmCommandAndGrayedItemsStayOpen) {
    int cy = GetSystemMetrics(SM_CYMENU);
    // Counts rows down from the popup's top at 150: a border of 2, First and Second at cy each,
    // and 8 for the separator. With cy = 20 the click is at 150 + 2 + 40 + 8 + 10 = 210, in the
    // middle of Third's 200 to 220.
    QueueClick(POINT{170, 150 + 2 + 2 * cy + 8 + cy / 2});  // Third: grayed, nothing happens
    QueueClick(POINT{170, 150 + 2 + cy / 2});               // First
    // Without TPM_RETURNCMD the result only tells success, and the choice arrives as a posted
    // WM_COMMAND.
    EXPECT_TRUE(TrackPopupMenu(popup, 0, 150, 150, 0, owner, nullptr));
    EXPECT_TRUE(Of(WM_COMMAND).empty());  // posted, not sent
    RunUntilIdle();
    std::vector<Seen> commands = Of(WM_COMMAND);
    // Exactly one command, so the click on the grayed item produced none and left the menu open
    // for the second click.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, WPARAM(11));
    EXPECT_EQ(commands[0].lParam, 0);
}

TEST_F(MenuTest, MenuBarClickOpensItsPopupAndAltLetterToo) {
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, UINT_PTR(popup), "&Edit");
    ASSERT_TRUE(SetMenu(owner, bar));
    RECT client;
    GetClientRect(owner, &client);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    int cy = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(origin.y, 100 + cy);  // the bar takes a strip above the client area
    QueueClick(POINT{108, 100 + cy / 2});
    // The popup opens directly under the bar. With cy = 20 this is 100 + 20 + 2 + 20 + 8 + 10 =
    // 160, the middle of Second's 150 to 170.
    QueueClick(POINT{115, 100 + cy + 2 + 2 * 0 + cy + 8 + cy / 2});  // Second
    RunUntilIdle();
    ASSERT_EQ(Of(WM_INITMENUPOPUP).size(), 1u);
    std::vector<Seen> commands = Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 12);

    gSeen.clear();
    SetFocus(owner);
    QueueKeyDown(VK_MENU);
    QueuePress('E');
    QueueKeyUp(VK_MENU);
    // Alt+E has opened the popup by now, so F picks First by its mnemonic, without Alt.
    QueuePress('F');
    RunUntilIdle();
    commands = Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 11);
    SetMenu(owner, nullptr);
    // Takes the popup out without destroying it. DestroyMenu on the bar would destroy an attached
    // popup, and TearDown destroys this one itself.
    RemoveMenu(bar, 0, MF_BYPOSITION);
    DestroyMenu(bar);
}

}  // namespace

namespace {

TEST_F(MenuTest, F10AndArrowsWalkTheBar) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 21, "&New");
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");
    AppendMenu(bar, MF_POPUP, UINT_PTR(popup), "&Edit");
    ASSERT_TRUE(SetMenu(owner, bar));
    SetFocus(owner);
    QueuePress(VK_F10);     // File highlighted, nothing open
    QueuePress(VK_RIGHT);   // Edit
    QueuePress(VK_DOWN);    // opens Edit with First selected
    QueuePress(VK_DOWN);    // Second
    QueuePress(VK_RETURN);
    RunUntilIdle();
    std::vector<Seen> inits = Of(WM_INITMENUPOPUP);
    // Only Edit's popup was opened; moving across File merely highlighted it.
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].wParam, WPARAM(popup));
    EXPECT_EQ(LOWORD(inits[0].lParam), 1);  // its position in the bar
    std::vector<Seen> commands = Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 12);
    SetMenu(owner, nullptr);
    // Only the fixture's popup is removed; the File popup stays attached and goes with the bar.
    RemoveMenu(bar, 1, MF_BYPOSITION);
    DestroyMenu(bar);
}

}  // namespace

namespace {

// What the screen showed when the menu loop first waited for input.
struct WaitingScreen {
    size_t level = 0;      // the popup looked at: 0 the bar's, 1 its submenu
    bool looked = false;
    size_t popups = 0;     // popup menus on the screen
    int ink = 0;           // text pixels in the looked-at popup's first item row
};
// The test writes level before the timer is set, and the callback fills in the other fields.
WaitingScreen gWaiting;

// Called by EnumWindows for each top-level window; lParam carries the vector to fill. Returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CollectPopupMenus(HWND hwnd, LPARAM lParam) {
    char name[16] = "";
    GetClassName(hwnd, name, sizeof name);
    // "#32768" is the window class name Windows gives to popup menus.
    if (IsWindowVisible(hwnd) && std::string(name) == "#32768")
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

// The virtual clock moves only while GetMessage waits: this timer is due once
// the loop has taken every queued key and waits for the next.
void CALLBACK LookAtWaitingScreen(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    std::vector<HWND> popups;
    EnumWindows(CollectPopupMenus, LPARAM(&popups));
    // Enumeration order says nothing about nesting. Sorting by left edge puts a submenu after its
    // parent, as it opens to the right, so the index equals the level.
    std::sort(popups.begin(), popups.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    gWaiting.looked = true;
    gWaiting.popups = popups.size();
    // If too few popups are open, ink stays 0 and the test's own checks report the failure.
    if (gWaiting.level < popups.size()) {
        RECT r;
        GetWindowRect(popups[gWaiting.level], &r);
        gWaiting.ink = FirstMenuItemInk(*PlatformComposeScreen(), r, GetSystemMetrics(SM_CYMENU));
    }
    // Level 1 needs three Escapes: the submenu, the File popup and the bar. With fewer, the menu
    // loop would go on waiting and the test would not get control back.
    for (size_t i = 0; i < gWaiting.level + 2; ++i) QueuePress(VK_ESCAPE);  // every level and the bar
}

TEST_F(MenuTest, KeyboardOpenedPopupsShowTheirItemsWhileTheLoopWaits) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 21, "&New design");
    // Hangs the fixture's popup at position 1 of File, which makes it the submenu for the level 1
    // case.
    AppendMenu(file, MF_POPUP, UINT_PTR(popup), "&Recent");
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");
    ASSERT_TRUE(SetMenu(owner, bar));
    SetFocus(owner);
    struct Case {
        const char* what;
        std::vector<WORD> keys;  // VK_MENU is held over the next key
        size_t level;
    } cases[] = {
        {"Alt+F", {VK_MENU, 'F'}, 0},
        {"F10 then Down", {VK_F10, VK_DOWN}, 0},
        {"Right into a submenu", {VK_MENU, 'F', VK_DOWN, VK_DOWN, VK_RIGHT}, 1},
    };
    for (const Case& c : cases) {
        gWaiting = WaitingScreen{};
        gWaiting.level = c.level;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // A VK_MENU entry uses up two list entries: the increment takes the next key as the
            // chord's partner. The bounds test keeps that read inside the vector.
            if (c.keys[i] == VK_MENU && i + 1 < c.keys.size()) QueueChord(VK_MENU, c.keys[++i]);
            else QueuePress(c.keys[i]);
        }
        // Set after the keys are queued, so the callback finds the screen those keys produced.
        UINT_PTR timer = SetTimer(nullptr, 0, 10, LookAtWaitingScreen);
        RunUntilIdle();
        // If the loop never waited, the timer is still pending; killing it keeps it out of the
        // next case.
        KillTimer(nullptr, timer);
        ASSERT_TRUE(gWaiting.looked) << c.what << ": the menu loop never waited";
        // Level 0 expects one popup, level 1 two: File and its submenu.
        EXPECT_EQ(gWaiting.popups, c.level + 1) << c.what;
        EXPECT_GE(gWaiting.ink, kMenuTextPixels) << c.what << ": the first item's row shows no text";
    }
    SetMenu(owner, nullptr);
    // Removed from File, not from the bar, because File is destroyed together with the bar and
    // would take the fixture's popup along.
    RemoveMenu(file, 1, MF_BYPOSITION);
    DestroyMenu(bar);
}

}  // namespace
