// Classes, creation and destruction order, the tree and z-order, geometry.
#include "wm_test_util.h"

#include <gtest/gtest.h>

namespace {

// Checks window classes, lifetimes, tree order and geometry through the public calls. SetUp
// registers the recording classes and empties gLog; tests then create windows, act on them and
// compare the logged messages or the queried state. Tests that care about one action clear gLog
// just before it, since creation itself logs messages. Handlers and non-client hooks are global,
// so the tests that install them put them back before ending.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecordingClasses();
        gLog.clear();
    }
};

// The messages Sequence keeps when comparing lifetimes. Paint, focus and activation traffic is
// left out so that the expected lists stay exact.
const std::vector<UINT> kLifeMessages = {WM_NCCREATE, WM_CREATE,  WM_SIZE,     WM_MOVE,
                                         WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY, WM_PARENTNOTIFY};

TEST_F(WindowTest, CreationSendsCreateSizeMoveThenShowsAndNotifiesTheParent) {
    HWND frame = CreateWindow("Rec", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 10, 20, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    // The lower-case class name must find the class the frame was created from as "Rec".
    HWND child = CreateWindow("rec", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 6, 50, 40, frame,
                              reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    std::vector<std::string> expected = {
        "NCCREATE@frame", "CREATE@frame", "SIZE@frame",  "MOVE@frame",         "SHOW@frame",
        "NCCREATE@child", "CREATE@child", "SIZE@child",  "MOVE@child",         "PARENTNOTIFY@frame",
        "SHOW@child"};
    // The child's whole creation runs before the parent is notified, and the parent is notified
    // before the child is shown.
    EXPECT_EQ(Sequence({{frame, "frame"}, {child, "child"}}, kLifeMessages), expected);

    // WM_SIZE carries the client size: the one-pixel border is not client area.
    auto sizes = Messages(WM_SIZE, child);
    ASSERT_EQ(sizes.size(), 1u);
    // The 50 by 40 child loses one pixel on each side: 50 - 2 = 48 and 40 - 2 = 38.
    EXPECT_EQ(LOWORD(sizes[0].lParam), 48);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 38);
    auto notify = Messages(WM_PARENTNOTIFY, frame);
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_EQ(LOWORD(notify[0].wParam), WM_CREATE);
    // The high word carries the child id, which was passed to CreateWindow in the menu argument.
    EXPECT_EQ(HIWORD(notify[0].wParam), 7);
    EXPECT_EQ(reinterpret_cast<HWND>(notify[0].lParam), child);
    // The frame was activated and took the focus.
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND frame = CreateWindow("Rec", "F", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND a = CreateWindow("Rec", "", WS_CHILD, 0, 0, 50, 50, frame, nullptr, nullptr, nullptr);
    HWND a1 = CreateWindow("Rec", "", WS_CHILD, 0, 0, 10, 10, a, nullptr, nullptr, nullptr);
    HWND owned = CreateWindow("Rec", "P", WS_POPUP, 0, 0, 20, 20, frame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame && a && a1 && owned);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), frame);
    // Statics, because the captureless handler below cannot reach the test's locals.
    static HWND sChild;
    static bool sChildAliveInParentDestroy;
    sChild = a1;
    sChildAliveInParentDestroy = false;
    static HWND sFrame;
    sFrame = frame;
    // The handler only looks on. Returning false lets the normal handling carry on.
    gHandler = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_DESTROY && h == sFrame) sChildAliveInParentDestroy = IsWindow(sChild) != 0;
        return false;
    };
    gLog.clear();
    EXPECT_TRUE(DestroyWindow(frame));
    gHandler = nullptr;
    // The owned popup goes completely first. WM_DESTROY then runs down the tree from frame to a to
    // a1, and WM_NCDESTROY comes back up from a1, so a parent outlives its children's last
    // message.
    std::vector<std::string> expected = {"DESTROY@owned", "NCDESTROY@owned", "DESTROY@frame", "DESTROY@a",
                                         "DESTROY@a1",    "NCDESTROY@a1",    "NCDESTROY@a",   "NCDESTROY@frame"};
    EXPECT_EQ(Sequence({{frame, "frame"}, {a, "a"}, {a1, "a1"}, {owned, "owned"}}, kLifeMessages), expected);
    // A parent may still use its children while it handles WM_DESTROY.
    EXPECT_TRUE(sChildAliveInParentDestroy);
    for (HWND h : {frame, a, a1, owned}) EXPECT_FALSE(IsWindow(h));
    // Calls on dead handles fail instead of touching freed state.
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(a));
}

TEST_F(WindowTest, DestroyingAChildNotifiesTheParentAndDropsItsQueuedMessages) {
    HWND frame = CreateWindow("Rec", "F", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND c = CreateWindow("Rec", "", WS_CHILD, 0, 0, 50, 50, frame, reinterpret_cast<HMENU>(3), nullptr, nullptr);
    // Left in the queue on purpose, so that the destruction below has something to drop.
    PostMessage(c, WM_USER, 1, 2);
    gLog.clear();
    DestroyWindow(c);
    auto notify = Messages(WM_PARENTNOTIFY, frame);
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_EQ(LOWORD(notify[0].wParam), WM_DESTROY);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), nullptr);
    MSG msg;
    // Had the message survived, it would later be dispatched to a handle that no longer exists.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(WindowTest, CreateFailsWhenWmCreateRefusesOrTheClassIsUnknown) {
    // Answers -1 to WM_CREATE for every recording window, so it must be cleared before the later
    // creations are judged on their own.
    gHandler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE) return false;
        *r = -1;
        return true;
    };
    HWND h = CreateWindow("Rec", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    gHandler = nullptr;
    EXPECT_EQ(h, nullptr);
    // The refused window had already received WM_NCCREATE, so it must still get WM_NCDESTROY to
    // release what it set up. The log is also the one place to learn its handle, since
    // CreateWindow returned null.
    ASSERT_FALSE(Messages(WM_NCDESTROY).empty());
    EXPECT_FALSE(IsWindow(Messages(WM_NCDESTROY).back().hwnd));
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // A child needs a parent.
    EXPECT_EQ(CreateWindow("Rec", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, ClassesCompareCaseInsensitivelyAndKeepTheirLongs) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "SymbarClass";
    wc.cbWndExtra = 4;
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.lpszClassName = "SYMBARCLASS";
    // A second registration that differs just in case is a duplicate and fails with zero.
    EXPECT_EQ(RegisterClass(&wc), 0);

    HWND h = CreateWindow("SymBarClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    char name[32];
    // The name comes back as it was first registered, not as spelled in CreateWindow. Its 11
    // characters are counted without the terminator.
    EXPECT_EQ(GetClassName(h, name, sizeof name), 11);
    EXPECT_STREQ(name, "SymbarClass");
    // Window long 0 holds a whole pointer.
    static int record;
    // The class asked for 4 extra bytes, yet the slot at offset 0 must hold a full LONG_PTR, which
    // is 8 bytes in a 64-bit build. Code that stores a record pointer there depends on this.
    SetWindowLong(h, 0, reinterpret_cast<LONG_PTR>(&record));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLong(h, 0)), &record);
    EXPECT_EQ(GetWindowLong(h, 4), 0);  // beyond the 4 extra bytes

    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    ASSERT_NE(cross, nullptr);
    // Class longs belong to the class, so this would change the cursor for its other windows too.
    SetClassLong(h, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(cross));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLong(h, GCL_HCURSOR)), cross);
    // The class cursor shows through the default WM_SETCURSOR.
    DefWindowProc(h, WM_SETCURSOR, WPARAM(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), cross);

    // The lookup ignores case here as well, so the refusal comes from the living window and not
    // from an unknown name. After DestroyWindow the same call succeeds.
    EXPECT_FALSE(UnregisterClass("symbarclass", nullptr));  // a window still uses it
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass("symbarclass", nullptr));
    EXPECT_EQ(CreateWindow("SymbarClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, ZOrderFollowsCreationAndSetWindowPos) {
    HWND frame = CreateWindow("Rec", "F", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND a = CreateWindow("Rec", "", WS_CHILD, 0, 0, 5, 5, frame, nullptr, nullptr, nullptr);
    HWND b = CreateWindow("Rec", "", WS_CHILD, 0, 0, 5, 5, frame, nullptr, nullptr, nullptr);
    HWND c = CreateWindow("Rec", "", WS_CHILD, 0, 0, 5, 5, frame, nullptr, nullptr, nullptr);
    // Lists the children from top to bottom: GW_CHILD gives the topmost and GW_HWNDNEXT steps
    // downwards.
    auto order = [&] {
        std::vector<HWND> v;
        for (HWND h = GetWindow(frame, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
        return v;
    };
    // Each new child goes on top of its siblings, so the last one created comes first.
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
    // The zero position and size are ignored because of the NOMOVE and NOSIZE flags, leaving a
    // pure change of order.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
    // The second argument is the window to sit behind, so c goes directly below b and c, b, a
    // becomes b, c, a.
    SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, c, a}));
    BringWindowToTop(a);
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetParent(a), frame);

    int count = 0;
    // The callback returns TRUE at 1 and FALSE at 2, so the third child is not visited.
    EnumChildWindows(
        frame, [](HWND, LPARAM p) -> BOOL { return ++*reinterpret_cast<int*>(p) < 2; }, LPARAM(&count));
    EXPECT_EQ(count, 2);  // stopped by the callback
}

// A style pair and the client size it leaves from a 100 by 80 window.
struct InsetCase {
    DWORD style;
    DWORD exStyle;
    int clientWidth;
    int clientHeight;
};

TEST_F(WindowTest, ClientAreaLeavesOutBordersEdgesAndScrollBars) {
    HWND frame = CreateWindow("Rec", "F", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    // A border takes 1 pixel a side, a client edge 2 and a scroll bar 16 on its one side. Border
    // and edge together leave 100 - 2 - 4 = 94 across, and both bars leave 84 by 64.
    const InsetCase cases[] = {
        {0, 0, 100, 80},
        {WS_BORDER, 0, 98, 78},
        {0, WS_EX_CLIENTEDGE, 96, 76},
        {WS_BORDER, WS_EX_CLIENTEDGE, 94, 74},
        {WS_VSCROLL, 0, 84, 80},
        {WS_HSCROLL | WS_VSCROLL, 0, 84, 64},
    };
    for (const InsetCase& k : cases) {
        HWND h = CreateWindowEx(k.exStyle, "Rec", "", WS_CHILD | k.style, 3, 4, 100, 80, frame, nullptr, nullptr,
                                nullptr);
        RECT rc;
        GetClientRect(h, &rc);
        EXPECT_EQ(rc.right, k.clientWidth) << std::hex << k.style << " " << k.exStyle;
        EXPECT_EQ(rc.bottom, k.clientHeight) << std::hex << k.style << " " << k.exStyle;
        RECT adjusted{0, 0, k.clientWidth, k.clientHeight};
        // The inverse calculation must agree: growing the client size by the same styles gives
        // back 100 by 80, scroll bars included.
        AdjustWindowRectEx(&adjusted, WS_CHILD | k.style, FALSE, k.exStyle);
        EXPECT_EQ(adjusted.right - adjusted.left, 100);
        EXPECT_EQ(adjusted.bottom - adjusted.top, 80);
        DestroyWindow(h);
    }
}

TEST_F(WindowTest, CoordinatesMapThroughNestedChildren) {
    HWND frame = CreateWindow("Rec", "F", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
    HWND outer = CreateWindowEx(WS_EX_CLIENTEDGE, "Rec", "", WS_CHILD | WS_VISIBLE, 10, 20, 200, 200, frame, nullptr,
                                nullptr, nullptr);
    HWND inner = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, outer, nullptr, nullptr, nullptr);
    POINT p{1, 2};
    ClientToScreen(inner, &p);
    // Each level adds its position, and outer's client edge adds 2 more: 100 + 10 + 2 + 5 + 1 =
    // 118 across. Leaving out the edge would shift everything inside outer.
    EXPECT_EQ(p.x, 100 + 10 + 2 + 5 + 1);
    EXPECT_EQ(p.y, 50 + 20 + 2 + 5 + 2);
    ScreenToClient(inner, &p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    RECT wr;
    GetWindowRect(outer, &wr);
    EXPECT_EQ(wr.left, 110);
    EXPECT_EQ(wr.top, 70);
    // The window rectangle includes the client edge, so the right side is 110 + 200.
    EXPECT_EQ(wr.right, 310);

    EXPECT_EQ(WindowFromPoint(POINT{100 + 10 + 2 + 5 + 3, 50 + 20 + 2 + 5 + 3}), inner);
    // Screen point 250, 200 lies within outer, which spans 110 to 310 and 70 to 270, but beyond
    // the small inner window.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 150, 50 + 150}), outer);
    EXPECT_EQ(WindowFromPoint(POINT{100 + 350, 50 + 250}), frame);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    ShowWindow(inner, SW_HIDE);
    // A hidden child no longer catches the point, so the search settles on its parent.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 10 + 2 + 5 + 3, 50 + 20 + 2 + 5 + 3}), outer);
    EnableWindow(outer, FALSE);
    // A disabled child is passed over too, and the point falls through to the frame.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 150, 50 + 150}), frame);
}

TEST_F(WindowTest, SetParentMovesAChildBetweenParentsKeepingItsPosition) {
    HWND frame = CreateWindow("Rec", "F", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND view = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 50, 60, 200, 200, frame, nullptr, nullptr, nullptr);
    HWND render = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, frame, nullptr, nullptr, nullptr);
    // SetParent returns the previous parent, so a caller can put the child back later.
    EXPECT_EQ(SetParent(render, view), frame);
    EXPECT_EQ(GetParent(render), view);
    EXPECT_EQ(GetWindow(view, GW_CHILD), render);
    RECT r;
    GetWindowRect(render, &r);
    // The child keeps its 5, 5 offset and not its place on the screen, so under a view at 50, 60
    // it lands on 55, 65.
    EXPECT_EQ(r.left, 55);
    EXPECT_EQ(r.top, 65);
    EXPECT_EQ(SetParent(render, frame), view);
    EXPECT_EQ(GetWindow(view, GW_CHILD), nullptr);
    // The frame is an ancestor of render. Accepting this would make a loop in the tree, and walks
    // up or down it would not end.
    EXPECT_EQ(SetParent(frame, render), nullptr);  // no cycles
}

TEST_F(WindowTest, MovingToTheSameRectangleSendsNothingAndInvalidatesNothing) {
    HWND frame = CreateWindow("Rec", "F", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND view = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, frame, nullptr, nullptr, nullptr);
    // Creation leaves both windows needing paint. Clearing that first means any update region
    // found later was caused by the move.
    ValidateRect(frame, nullptr);
    ValidateRect(view, nullptr);
    gLog.clear();
    MoveWindow(view, 10, 10, 100, 100, TRUE);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(view, &r, FALSE));
    EXPECT_FALSE(GetUpdateRect(frame, &r, FALSE));
    EXPECT_TRUE(Messages(WM_SIZE).empty());
    EXPECT_TRUE(Messages(WM_MOVE).empty());

    // The view goes from x 10 to 110 to x 20 to 140, so both its position and its width change,
    // and each message is expected once.
    MoveWindow(view, 20, 10, 120, 100, TRUE);
    ASSERT_EQ(Messages(WM_SIZE, view).size(), 1u);
    EXPECT_EQ(LOWORD(Messages(WM_SIZE, view)[0].lParam), 120);
    EXPECT_EQ(Messages(WM_MOVE, view).size(), 1u);
    EXPECT_TRUE(GetUpdateRect(view, &r, FALSE));
    // The strip the view uncovered belongs to the frame again.
    EXPECT_TRUE(GetUpdateRect(frame, &r, FALSE));
    // The new rectangle covers the old one except for x 10 to 20, so the frame is asked to repaint
    // that strip alone and not the view's whole old area.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 20);
}

TEST_F(WindowTest, VisibilityFollowsTheParentChain) {
    HWND frame = CreateWindow("Rec", "F", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND c = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, frame, nullptr, nullptr, nullptr);
    // The child has WS_VISIBLE itself, but visibility also needs every ancestor to be shown.
    EXPECT_FALSE(IsWindowVisible(c));
    // The result is the visibility before the call, not success: false here because the frame was
    // hidden, true further down when the child is hidden.
    EXPECT_FALSE(ShowWindow(frame, SW_SHOWNOACTIVATE));
    EXPECT_TRUE(IsWindowVisible(c));
    // SW_SHOWNOACTIVATE must leave activation alone, and nothing else here was active.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_TRUE(ShowWindow(c, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(c));
    // Position, size and order are all masked out, so the show flag is the one effect of the call.
    SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(c));
}

TEST_F(WindowTest, WindowTextRoundTripsAndTruncatesToTheBuffer) {
    HWND h = CreateWindow("Rec", "Design 1", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    char buf[5];
    EXPECT_EQ(GetWindowTextLength(h), 8);
    // The buffer size counts the terminator, so five bytes hold four characters, and the result
    // counts those four.
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Desi");
    SetWindowText(h, "Other");
    char full[32];
    EXPECT_EQ(GetWindowText(h, full, sizeof full), 5);
    EXPECT_STREQ(full, "Other");
}

TEST_F(WindowTest, MaximisedTopLevelFillsTheScreen) {
    // The 10, 10, 100 by 100 rectangle is not lost when the window starts maximised. It is kept as
    // the normal position that SW_RESTORE returns to.
    HWND h = CreateWindow("Rec", "F", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE, 10, 10, 100, 100, nullptr,
                          nullptr, nullptr, nullptr);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(IsZoomed(h));
    ShowWindow(h, SW_RESTORE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 10);
    // The restored right side is 10 + 100.
    EXPECT_EQ(r.right, 110);
    EXPECT_FALSE(IsZoomed(h));
}

}  // namespace

namespace {

// A stand-alone menu bar rule: 19 pixels when the window has a menu and none otherwise. The width
// argument slot is left unnamed because the height does not depend on it.
int MenuStrip(HWND hwnd, int) { return hwnd->menu ? 19 : 0; }

TEST_F(WindowTest, AMenuBarHookClaimsAStripAboveTheClientArea) {
    // Installed before CreateWindow so that the frame's first client rectangle already leaves out
    // the strip.
    gPlatformNonClientHooks.menuBarHeight = MenuStrip;
    static int sMenuToken;
    // Any non-null handle will do, since MenuStrip just tests whether one is present.
    HMENU menu = reinterpret_cast<HMENU>(&sMenuToken);
    HWND frame = CreateWindow("Rec", "F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, menu, nullptr,
                              nullptr);
    RECT rc;
    GetClientRect(frame, &rc);
    // The strip comes off the height alone: 200 - 19 = 181.
    EXPECT_EQ(Str(rc), "0,0,300,181");
    POINT p{5, 5};
    ClientToScreen(frame, &p);
    // The client area now starts below the strip, so client y 5 is screen y 5 + 19 = 24.
    EXPECT_EQ(p.y, 24);
    // With the window at the screen origin, y 10 falls inside the 19-pixel strip and y 30 below
    // it.
    EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(100, 10)), HTMENU);
    EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(100, 30)), HTCLIENT);

    // Removing the menu and recomputing gives the strip back, with a WM_SIZE.
    gLog.clear();
    // Writing the field changes no geometry by itself. The client area stays at 181 until
    // PlatformRecalcNonClient asks the hook again.
    frame->menu = nullptr;
    PlatformRecalcNonClient(frame);
    GetClientRect(frame, &rc);
    EXPECT_EQ(rc.bottom, 200);
    ASSERT_EQ(Messages(WM_SIZE, frame).size(), 1u);
    EXPECT_EQ(HIWORD(Messages(WM_SIZE, frame)[0].lParam), 200);

    // A hit-test hook answers before the default.
    gPlatformNonClientHooks.hitTest = [](HWND, POINT pt) -> LRESULT { return pt.x < 10 ? HTCAPTION : HTNOWHERE; };
    EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(5, 50)), HTCAPTION);
    EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(50, 50)), HTCLIENT);
    // The hooks are global. Left in place, they would change client areas and hit tests for
    // windows made by later tests in the process.
    gPlatformNonClientHooks = PlatformNonClientHooks{};
}

}  // namespace
