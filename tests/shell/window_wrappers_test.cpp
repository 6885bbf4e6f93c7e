/*
 * Calls the drawing, input, cursor and text wrappers against a live window and checks what they
 * leave behind: pixels, queued messages and DC state. The WithView fixture opens a 64 x 64 white
 * popup for each of its tests and publishes it in gActiveDesignView, where wrappers that take no
 * window or DC find their target. Setting gDrawToOutputDC and gOutputDC sends arcs to another DC
 * instead, and teardown resets all three globals.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "model/output_redirection.h"
#include "model/document.h"
#include "model/window_wrappers.h"

namespace {

// The x values arrive in falling order (10, -3) and are swapped, while the y values 5 and 8 are
// kept. A rectangle counts as zero-sized only when width and height are both 0: {0, 1, 0, 2} has
// no width but a height of 1, so it does not. A null pointer counts as zero-sized.
TEST(Wrappers, RectFromPointsIsNormalised) {
    RECT r;
    MakeRectFromPoints(10, 5, -3, 8, &r);
    EXPECT_EQ(r.left, -3);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 8);
    const RECT cases[] = {{4, 4, 4, 4}, {0, 1, 0, 2}, {1, 0, 2, 0}};
    EXPECT_TRUE(IsZeroSizeRect(nullptr));
    EXPECT_TRUE(IsZeroSizeRect(&cases[0]));
    EXPECT_FALSE(IsZeroSizeRect(&cases[1]));
    EXPECT_FALSE(IsZeroSizeRect(&cases[2]));
}

TEST(Wrappers, DoubleClickSpeedDefaultsTo550) {
    char dir[] = "/tmp/carvette-profile-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // An empty configuration folder holds no stored speed, so the read has to fall back on its
    // default.
    setenv("XDG_CONFIG_HOME", dir, 1);
    EXPECT_EQ(ReadDoubleClickSpeed(), 550u);
    rmdir(dir);
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WithView : public ::testing::Test {
protected:
    HWND view = nullptr;
    void SetUp() override {
        WNDCLASS wc = {};
        // The window keeps one DC for its whole life, so an origin set through one GetDC is still
        // there at the next. CursorInLogicalUnitsOfTheView depends on this.
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = PlatformProgramInstance();
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "WrapperView";
        RegisterClass(&wc);
        view = CreateWindow("WrapperView", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr,
                            PlatformProgramInstance(), nullptr);
        ASSERT_NE(view, nullptr);
        // Paints at once, so the white background is in place before a test counts pixels.
        UpdateWindow(view);
        gActiveDesignView = view;
    }
    void TearDown() override {
        // Clears the globals while the window still exists, so none of them outlives what it
        // points to. This also runs after a failed ASSERT.
        gActiveDesignView = nullptr;
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        DestroyWindow(view);
    }
    // Pixels that are not white in a rectangle.
    int Inked(HDC dc, int x0, int y0, int x1, int y1) {
        // The right and bottom edges are exclusive. GetPixel returns CLR_INVALID outside the DC's
        // area, which would count as ink, so rectangles should stay inside the 64 x 64 surface.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
        return n;
    }
};

TEST_F(WithView, PollsTakeOnlyInputAndReportOnlyPressesAndKeys) {
    struct Case {
        UINT msg;
        bool interrupts;
        bool interruptsWithoutDoubleClick;
        bool taken;
    };
    const Case cases[] = {
        {WM_MOUSEMOVE, false, false, true},   {WM_LBUTTONDOWN, true, true, true},
        {WM_RBUTTONDOWN, true, true, true},   {WM_LBUTTONDBLCLK, true, false, true},
        {WM_KEYDOWN, true, true, true},       {WM_COMMAND, false, false, false},
    };
    MSG msg;
    for (const Case& c : cases) {
        PostMessage(view, c.msg, 0, 0);
        EXPECT_EQ(PollUserInterrupt(&msg), c.interrupts) << c.msg;
        // Looks for the message the poll may have left. If it is still there, PM_REMOVE takes it
        // out, so the next poll starts without leftovers. The double-click row is the one where
        // the two polls differ: both take the message, but only the first reports it.
        EXPECT_EQ(PeekMessage(&msg, view, c.msg, c.msg, PM_REMOVE) != 0, !c.taken) << c.msg;
        PostMessage(view, c.msg, 0, 0);
        EXPECT_EQ(PollUserInterruptNoDoubleClick(&msg), c.interruptsWithoutDoubleClick) << c.msg;
        EXPECT_EQ(PeekMessage(&msg, view, c.msg, c.msg, PM_REMOVE) != 0, !c.taken) << c.msg;
    }
    EXPECT_FALSE(PollUserInterrupt(nullptr));
}

// The key is posted last, behind the command and the quit request, yet the poll must return it
// first. The second poll finds no input and must not swallow the quit, whose code 3 GetMessage
// later delivers in wParam.
TEST_F(WithView, PollsLeaveQuitAndPostedCommandsForTheLoop) {
    PostMessage(view, WM_COMMAND, 5179, 0);
    PostQuitMessage(3);
    PostMessage(view, WM_KEYDOWN, VK_SPACE, 0);
    MSG msg;
    EXPECT_TRUE(PollUserInterrupt(&msg));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_FALSE(PollUserInterrupt(&msg));
    // The message loop still gets the command, then the quit.
    ASSERT_GT(GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, UINT(WM_COMMAND));
    EXPECT_EQ(LOWORD(msg.wParam), 5179);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(3));
}

TEST_F(WithView, ArcFromCompassAngles) {
    HDC dc = GetDC(view);
    const RECT square = {8, 8, 48, 48};  // centre (28, 28)
    // Angle 0 is the top and positive sweeps run clockwise, so this arc goes from (28, 8) to (48,
    // 28). The sampled areas stop 2 pixels short of the centre lines, which keeps the arc's end
    // pixels out of the counts.
    DrawEllipticArc(&square, 0, 90);
    EXPECT_GT(Inked(dc, 30, 0, 64, 26), 10);  // upper right
    EXPECT_EQ(Inked(dc, 0, 0, 26, 64), 0);    // nothing left of the centre
    EXPECT_EQ(Inked(dc, 30, 30, 64, 64), 0);  // nor lower right
    // A negative sweep runs anticlockwise: from the top to the left.
    RECT white = {0, 0, 64, 64};
    FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawEllipticArc(&square, 0, -90);
    EXPECT_GT(Inked(dc, 0, 0, 26, 26), 10);
    EXPECT_EQ(Inked(dc, 30, 0, 64, 64), 0);
    // Full and empty sweeps have coinciding ends and draw nothing.
    FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawEllipticArc(&square, 45, 360);
    DrawEllipticArc(&square, 45, 0);
    EXPECT_EQ(Inked(dc, 0, 0, 64, 64), 0);
    ReleaseDC(view, dc);
}

TEST_F(WithView, RedirectedArcsGoToTheOutputDC) {
    HDC screen = GetDC(view);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
    // A new memory DC has only a 1 x 1 bitmap, so the 64 x 64 one must be selected before anything
    // is drawn or counted.
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, 64, 64};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    gDrawToOutputDC = 1;
    gOutputDC = memory;
    const RECT wide = {4, 20, 60, 40};
    // Starts at the right and sweeps clockwise through the bottom to the left. The centre row is
    // 30, so ink is expected from row 31 on and none above row 29.
    DrawEllipticArc(&wide, 90, 180);  // the lower half
    EXPECT_GT(Inked(memory, 0, 31, 64, 64), 10);
    EXPECT_EQ(Inked(memory, 0, 0, 64, 29), 0);
    EXPECT_EQ(Inked(screen, 0, 0, 64, 64), 0);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(view, screen);
}

TEST_F(WithView, CursorInLogicalUnitsOfTheView) {
    MoveWindow(view, 200, 100, 64, 64, TRUE);
    HDC dc = GetDC(view);
    SetWindowOrgEx(dc, -30, 40, nullptr);  // kept by the view's own DC
    ReleaseDC(view, dc);
    SetCursorPos(210, 105);
    POINT client = {210, 105};
    ScreenToClient(view, &client);
    POINT p = {0, 0};
    GetViewCursorPos(&p);
    // Logical position is client position plus window origin. With a client point of (10, 5) and
    // the origin (-30, 40), the result is (-20, 45).
    EXPECT_EQ(p.x, client.x - 30);
    EXPECT_EQ(p.y, client.y + 40);
    POINT untouched = {7, 7};
    GetWindowCursorPos(nullptr, &untouched);
    EXPECT_EQ(untouched.x, 7);
    // Nothing to compare here: the call only has to return when given no point.
    GetWindowCursorPos(view, nullptr);
}

TEST_F(WithView, TextHelpersWithAndWithoutADC) {
    uint16_t metrics[4] = {9, 9, 9, 9};
    GetDcTextMetrics(nullptr, metrics);
    EXPECT_EQ(metrics[0] | metrics[1] | metrics[2] | metrics[3], 0);
    // The width is the text extent plus 2, so without a DC only the 2 remains.
    EXPECT_EQ(GetDcTextWidth(nullptr, "abc"), 2);
    HDC dc = GetDC(view);
    GetDcTextMetrics(dc, metrics);
    EXPECT_GT(metrics[0], 0);
    SIZE size;
    GetTextExtentPoint32(dc, "Wide", 4, &size);
    EXPECT_EQ(GetDcTextWidth(dc, "Wide"), size.cx + 2);
    // The text is drawn at the current position, which moves on; the DC's modes come back.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    MoveToEx(dc, 5, 30, nullptr);
    DrawDcText(dc, "Wide");
    POINT at;
    GetCurrentPositionEx(dc, &at);
    // The position advances by the bare extent, without the 2 that GetDcTextWidth adds.
    EXPECT_EQ(at.x, 5 + size.cx);
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_LEFT | TA_TOP));
    // The current y of 30 serves as the baseline. Had the text hung from it by its top edge, the
    // ink would fall below row 31, where the next check expects none.
    EXPECT_GT(Inked(dc, 5, 10, 5 + size.cx, 31), 0);
    EXPECT_EQ(Inked(dc, 0, 31, 64, 64), 0);  // above the baseline only (no descenders)
    ReleaseDC(view, dc);
}

}  // namespace
