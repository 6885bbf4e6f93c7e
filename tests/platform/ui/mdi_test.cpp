// MDI: creation, activation order and WM_MDIACTIVATE parameters, the items a
// maximised child adds to the frame's menu bar, cascade and tile geometry.
#include "ui_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs an MDI frame with document children and checks what their activation, maximising, closing
// and arranging do to the windows, the frame's menu bar and its caption. The fixture registers
// both window classes, builds a bar of six popups and creates the frame, whose WM_CREATE handler
// creates the MDI client and stores it in gClient. Tests then create children through that client,
// send it MDI messages or queue input, and run the loop before checking. ChildProc logs
// activations and commands in globals that SetUp empties.
struct Activation {
    HWND to;
    HWND deactivated;
    HWND activated;
};
std::vector<Activation> gActivations;
std::vector<WORD> gChildCommands;
// Set while CreateWindow for the frame is still running, so SetUp can check it straight
// afterwards. The helpers and both kinds of MDI message in the tests go through it.
HWND gClient = nullptr;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        // 25000 is the id of the first child. The null menu means the client keeps no window list
        // in the bar.
        CLIENTCREATESTRUCT ccs{nullptr, 25000};
        // The zero size is enough, because DefFrameProc fits the client into the frame when
        // WM_SIZE arrives.
        gClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                               nullptr, nullptr, &ccs);
        // Returning -1 from WM_CREATE makes the frame's CreateWindow return null, which SetUp
        // asserts against.
        return gClient ? 0 : -1;
    }
    // DefFrameProc takes the client handle as well, since it passes unhandled commands and focus
    // changes on to the client and its children.
    return DefFrameProc(hwnd, gClient, msg, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A child receives the window losing activation in wParam and the one gaining it in lParam.
    // The message still goes on to DefMDIChildProc below.
    if (msg == WM_MDIACTIVATE) gActivations.push_back({hwnd, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam)});
    if (msg == WM_COMMAND) gChildCommands.push_back(LOWORD(wParam));
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

class MdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        gActivations.clear();
        gChildCommands.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "TestFrame";
        RegisterClass(&wc);
        wc.lpfnWndProc = ChildProc;
        wc.lpszClassName = "TestDoc";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClass(&wc);
        bar = CreateMenu();
        // Six popups are the baseline for the item counts in the tests: 6 with no maximised child,
        // 10 with one.
        for (const char* name : {"&File", "&Edit", "&View", "&Object", "&Window", "&Help"}) {
            HMENU p = CreatePopupMenu();
            AppendMenu(p, MF_STRING, 100, "Item");
            AppendMenu(bar, MF_POPUP, UINT_PTR(p), name);
        }
        frame = CreateWindow("TestFrame", "Moldrix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, bar,
                             nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(gClient, nullptr);
        // Handles what creating the frame left in the queue, so a test begins with an idle window.
        RunUntilIdle();
    }
    // Sends WM_MDICREATE, which returns only once the child exists, so the structure can live on
    // the stack. Position and size are left to the client.
    HWND Create(const char* title, DWORD style) {
        MDICREATESTRUCT mcs{"TestDoc", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            style, 0};
        return reinterpret_cast<HWND>(SendMessage(gClient, WM_MDICREATE, 0, LPARAM(&mcs)));
    }
    // Pass a pointer to learn whether the active child is maximised as well; null skips that.
    HWND Active(BOOL* maximized = nullptr) {
        return reinterpret_cast<HWND>(SendMessage(gClient, WM_MDIGETACTIVE, 0, LPARAM(maximized)));
    }
    HWND frame = nullptr;
    HMENU bar = nullptr;
};

// Gives a child's outer rectangle in the client window's coordinates, so it can be compared
// directly with GetClientRect of gClient, whose origin is 0, 0.
RECT RectIn(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(gClient, &tl);
    ScreenToClient(gClient, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

TEST_F(MdiTest, ActivationOrderAndParameters) {
    HWND a = Create("A", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    HWND b = Create("B", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(GetDlgCtrlID(a), 25000);
    EXPECT_EQ(GetDlgCtrlID(b), 25001);
    EXPECT_EQ(Active(), b);
    // Creating A sends one message, as no child was active before it. Creating B sends two, which
    // makes three.
    ASSERT_EQ(gActivations.size(), 3u);
    // A activated from nothing; then A told of its deactivation, then B of its activation,
    // both with (deactivated, activated).
    EXPECT_EQ(gActivations[0].to, a);
    EXPECT_EQ(gActivations[0].deactivated, nullptr);
    EXPECT_EQ(gActivations[0].activated, a);
    EXPECT_EQ(gActivations[1].to, a);
    EXPECT_EQ(gActivations[1].deactivated, a);
    EXPECT_EQ(gActivations[1].activated, b);
    EXPECT_EQ(gActivations[2].to, b);
    EXPECT_EQ(gActivations[2].deactivated, a);
    EXPECT_EQ(gActivations[2].activated, b);
    EXPECT_EQ(GetFocus(), b);

    // Empties the log so that the next count covers only the explicit switch from B back to A.
    gActivations.clear();
    SendMessage(gClient, WM_MDIACTIVATE, WPARAM(a), 0);
    EXPECT_EQ(Active(), a);
    ASSERT_EQ(gActivations.size(), 2u);
    EXPECT_EQ(gActivations[0].to, b);
    EXPECT_EQ(gActivations[1].to, a);
    EXPECT_EQ(gActivations[1].deactivated, b);

    // The frame passes commands it does not handle to the active child.
    SendMessage(frame, WM_COMMAND, 4242, 0);
    // 4242 lies below the child ids, which start at 25000, so it is treated as a command and
    // reaches A, the active child.
    EXPECT_EQ(gChildCommands, (std::vector<WORD>{4242}));

    // Ctrl+F6 goes to the next child, Ctrl+F4 closes the active one.
    QueueChord(VK_CONTROL, VK_F6);
    // A is active at first, so Ctrl+F6 moves to B and this chord closes B, leaving A active again.
    QueueChord(VK_CONTROL, VK_F4);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Must come before TranslateMessage and DispatchMessage. A key it has used is skipped,
        // otherwise the focused child would get it too.
        if (TranslateMDISysAccel(gClient, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), a);
    SendMessage(gClient, WM_MDIDESTROY, WPARAM(a), 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(Active(), nullptr);
}

// Closing A frees id 25000 while B still holds 25001, so C has to take the lowest free id.
// Numbering by the count of children would give C 25000 + 1, the id B already has. D then finds
// both taken and gets 25002.
TEST_F(MdiTest, ChildIdsStayUniqueWhenChildrenCloseOutOfOrder) {
    HWND a = Create("A", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    HWND b = Create("B", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    SendMessage(gClient, WM_MDIDESTROY, WPARAM(a), 0);
    HWND c = Create("C", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(GetDlgCtrlID(b), 25001);
    EXPECT_EQ(GetDlgCtrlID(c), 25000);
    HWND d = Create("D", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(GetDlgCtrlID(d), 25002);
    // A frame command with a child's id (from a window list) activates that child.
    SendMessage(frame, WM_COMMAND, 25001, 0);
    // D was active until the command with B's id arrived.
    EXPECT_EQ(Active(), b);
}

TEST_F(MdiTest, TheAreaUnderAClosedChildIsPaintedAgain) {
    HWND a = Create("A", 0x11CF0001);
    ASSERT_NE(a, nullptr);
    // Validates the client first, so that any update region seen later comes from closing the
    // child.
    UpdateWindow(gClient);
    RECT update;
    ASSERT_FALSE(GetUpdateRect(gClient, &update, FALSE));
    SendMessage(gClient, WM_MDIDESTROY, WPARAM(a), 0);
    ASSERT_TRUE(GetUpdateRect(gClient, &update, FALSE));
    RECT client;
    GetClientRect(gClient, &client);
    // The child was maximised and covered the client area, so the region to repaint is that whole
    // area.
    EXPECT_TRUE(EqualRect(&update, &client));
}

TEST_F(MdiTest, SystemMenuGoesWithItsChild) {
    HWND a = Create("A", 0x11CF0001);
    HWND b = Create("B", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    HMENU menuA = GetSystemMenu(a, FALSE), menuB = GetSystemMenu(b, FALSE);
    ASSERT_TRUE(IsMenu(menuA) && IsMenu(menuB));
    SendMessage(gClient, WM_MDIDESTROY, WPARAM(a), 0);
    EXPECT_FALSE(IsMenu(menuA));
    // B is closed by a plain DestroyWindow and A by WM_MDIDESTROY, so both ways of closing must
    // free the system menu.
    DestroyWindow(b);
    EXPECT_FALSE(IsMenu(menuB));
    EXPECT_EQ(GetMenuItemCount(bar), 6);
}

TEST_F(MdiTest, MaximisedChildAddsFourMenuItemsAndItsTitle) {
    ASSERT_EQ(GetMenuItemCount(bar), 6);
    HWND a = Create("Part1", 0x11CF0001);  // the documents' style: visible, maximised
    ASSERT_NE(a, nullptr);
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_TRUE(maximized);
    // The six popups gain four items: the child's system menu at position 0 and three buttons at 7
    // to 9. File therefore moves from 0 to 1.
    EXPECT_EQ(GetMenuItemCount(bar), 10);
    // Popups keep their order, shifted by exactly one.
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
    char text[16];
    GetMenuString(bar, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&File");
    EXPECT_EQ(GetMenuItemID(bar, 9), UINT(SC_CLOSE));
    char caption[64];
    GetWindowText(frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Moldrix - [Part1]");
    RECT client;
    GetClientRect(gClient, &client);
    RECT childClient;
    GetClientRect(a, &childClient);
    // A maximised child's own client area fills the MDI client, so its frame lies outside the
    // visible part.
    EXPECT_EQ(childClient.right, client.right);
    EXPECT_EQ(childClient.bottom, client.bottom);

    // A second child arrives maximised too; the count stays.
    HWND b = Create("Part2", 0x11CF0001);
    EXPECT_EQ(GetMenuItemCount(bar), 10);
    // Only one child is maximised at a time; A gives up the state when B takes it, so the four
    // items are replaced and not doubled.
    EXPECT_FALSE(IsZoomed(a));
    GetWindowText(frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Moldrix - [Part2]");

    SendMessage(gClient, WM_MDIRESTORE, WPARAM(b), 0);
    EXPECT_EQ(GetMenuItemCount(bar), 6);
    GetWindowText(frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Moldrix");
    SendMessage(gClient, WM_MDIMAXIMIZE, WPARAM(a), 0);
    EXPECT_EQ(GetMenuItemCount(bar), 10);
    // Maximising A also activates it, although B was the active child.
    EXPECT_EQ(Active(), a);
    // Menu edits by the program stay in front of the caption buttons.
    AppendMenu(bar, MF_STRING, 555, "Extra");
    // The bar now holds the system menu at 0, the popups at 1 to 6, Extra at 7 and the buttons at
    // 8 to 10. A plain append would have put Extra at 10.
    EXPECT_EQ(GetMenuItemID(bar, 7), 555u);
    DeleteMenu(bar, 7, MF_BYPOSITION);
    // Destroying the maximised child takes its items away.
    SendMessage(gClient, WM_MDIDESTROY, WPARAM(a), 0);
    // B may take over the maximised state when A goes, so it is restored before the count is
    // compared with 6.
    SendMessage(gClient, WM_MDIRESTORE, WPARAM(b), 0);
    EXPECT_EQ(GetMenuItemCount(bar), 6);
}

TEST_F(MdiTest, TheMaximisedChildsBarItemsRestoreAndClose) {
    HWND a = Create("Part1", 0x11CF0001);
    ASSERT_EQ(GetMenuItemCount(bar), 10);
    RECT wr;
    GetWindowRect(frame, &wr);
    int cy = GetSystemMetrics(SM_CYMENU);
    int w = wr.right - wr.left;
    // The buttons sit at the right end of the bar. With cy = 20 and w = 800 a button is 18 wide,
    // and the close click lands at x = 800 - 9 = 791, y = 10.
    int button = cy - 2;
    // The system menu under the child's icon, then its Restore item.
    QueueClick(POINT{wr.left + cy / 2, wr.top + cy / 2});
    // The popup opens below the bar with a border of 2 pixels. With cy = 20 its first row is
    // centred at 20 + 2 + 10 = 32.
    QueueClick(POINT{wr.left + 20, wr.top + cy + 2 + cy / 2});
    RunUntilIdle();
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(bar), 6);
    SendMessage(gClient, WM_MDIMAXIMIZE, WPARAM(a), 0);
    ASSERT_EQ(GetMenuItemCount(bar), 10);
    // The last of the three buttons closes the child.
    QueueClick(POINT{wr.left + w - button / 2, wr.top + cy / 2});
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(GetMenuItemCount(bar), 6);
    // Destroyed without WM_MDIDESTROY, a maximised child still takes its items away.
    HWND b = Create("Part2", 0x11CF0001);
    ASSERT_EQ(GetMenuItemCount(bar), 10);
    DestroyWindow(b);
    EXPECT_EQ(GetMenuItemCount(bar), 6);
    char caption[32];
    GetWindowText(frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Moldrix");
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, CaptionButtonsMaximiseAndClose) {
    HWND a = Create("A", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    HWND b = Create("B", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    int frameW = GetSystemMetrics(SM_CXFRAME);
    int size = GetSystemMetrics(SM_CYCAPTION) - 5;
    // Finds the centre of a caption button, counting from the right with gaps of 2 pixels. With
    // frameW 4, size 14 and a right edge at 300, index 0 is centred at 294 - 7 = 287 and index 1
    // at 278 - 7 = 271. The window rectangle is read at each call, so the result follows a child
    // that has moved.
    auto button = [&](HWND child, int index) {  // 0 close, 1 maximise, 2 minimise
        RECT wr;
        GetWindowRect(child, &wr);
        int right = wr.right - frameW - 2 - index * (size + 2);
        return POINT{right - size / 2, wr.top + frameW + 2 + size / 2};
    };
    QueueClick(button(b, 1));
    RunUntilIdle();
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_EQ(GetMenuItemCount(bar), 10);
    // The button positions hold only for a child that shows its own caption, so B is restored
    // before its minimise button is clicked.
    SendMessage(gClient, WM_MDIRESTORE, WPARAM(b), 0);
    QueueClick(button(b, 2));
    RunUntilIdle();
    EXPECT_TRUE(IsIconic(b));
    RECT client, icon;
    GetClientRect(gClient, &client);
    icon = RectIn(b);
    EXPECT_EQ(icon.left, 0);
    EXPECT_EQ(icon.bottom, client.bottom);  // minimised children line the bottom
    SendMessage(gClient, WM_MDIACTIVATE, WPARAM(a), 0);
    QueueClick(button(a, 0));
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(a));
    EXPECT_TRUE(IsWindow(b));
}

TEST_F(MdiTest, CascadeAndTileGeometry) {
    HWND kids[3];
    // Each new child becomes the active one, so kids[2] is on top when the cascade starts.
    for (int i = 0; i < 3; ++i) kids[i] = Create("D", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    RECT client;
    GetClientRect(gClient, &client);
    SendMessage(gClient, WM_MDICASCADE, 0, 0);
    // One cascade step is a caption plus a frame edge, which keeps the title of the child behind
    // visible. With 19 and 4 the step is 23, and the third child starts at 46, 46.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // The active (topmost) child ends furthest down, in front.
    RECT top = RectIn(kids[2]);
    RECT bottom = RectIn(kids[0]);
    EXPECT_EQ(bottom.left, 0);
    EXPECT_EQ(bottom.top, 0);
    EXPECT_EQ(top.left, 2 * step);
    EXPECT_EQ(top.top, 2 * step);
    EXPECT_EQ(top.right - top.left, bottom.right - bottom.left);
    // The children share one size, and the last one ends exactly at the client's right edge, so
    // the width is the client's less two steps.
    EXPECT_EQ(top.right, client.right);

    struct Case {
        UINT how;
        bool sideBySide;
    } cases[] = {{MDITILE_VERTICAL, true}, {MDITILE_HORIZONTAL, false}};
    for (const Case& c : cases) {
        SendMessage(gClient, WM_MDITILE, c.how, 0);
        // Three checks together show that the tiles cover the client exactly: each lies inside it,
        // no two overlap, and their areas add up to the whole.
        long area = 0;
        for (int i = 0; i < 3; ++i) {
            RECT r = RectIn(kids[i]);
            area += long(r.right - r.left) * long(r.bottom - r.top);
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, client.right);
            EXPECT_LE(r.bottom, client.bottom);
            // With three children the tiles form a single row or a single column, so one dimension
            // of each equals the client's.
            if (c.sideBySide) EXPECT_EQ(r.bottom - r.top, client.bottom);
            else EXPECT_EQ(r.right - r.left, client.right);
            for (int j = 0; j < i; ++j) {
                RECT o = RectIn(kids[j]), x;
                // Right and bottom edges are exclusive, so tiles that merely touch have an empty
                // intersection and pass.
                EXPECT_FALSE(IntersectRect(&x, &r, &o)) << "tiles overlap";
            }
        }
        EXPECT_EQ(area, long(client.right) * long(client.bottom));  // no gaps
    }
}

}  // namespace
