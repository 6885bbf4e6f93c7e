// Dashes carried across segments, the back buffer, the background fill, the
// highlight frame and the flying drop rectangle.
#include <cstring>

#include "editing/screen_effects.h"
#include "exchange/rendered_output.h"
#include "fixture.h"

namespace {

class ScreenEffectsTest : public PaintTest {
protected:
    void TearDown() override {
        // The background cases leave gImageToPath at 1 after their last row, so it is cleared here
        // for the tests that follow.
        gImageToPath = 0;
        PaintTest::TearDown();
    }
};

TEST_F(ScreenEffectsTest, DashRhythmCarriesOverToTheNextSegment) {
    DashPattern pattern;
    InitDashPattern(9, &pattern);
    const std::vector<PenStep> steps = Redirected([&] {
        DrawDashedLine(0, 5, 50, 5, &pattern, 0);   // dash 20, gap 6, dash 20, 4 of a gap
        DrawDashedLine(50, 5, 60, 5, &pattern, 1);  // 2 more of the gap, then 8 of a dash
    });
    const std::vector<PenStep> expected = {{false, 0, 5},  {true, 20, 5}, {false, 26, 5},
                                           {true, 46, 5},  {false, 50, 5}, {false, 52, 5},
                                           {true, 60, 5}};
    EXPECT_EQ(steps, expected);
    // The pattern itself carries the rhythm from call to call: it stops 8 units into the dash at
    // index 0, so a third segment would begin with the remaining 12.
    EXPECT_EQ(pattern.current, 0);
    EXPECT_FLOAT_EQ(pattern.used, 8.0f);
}

TEST_F(ScreenEffectsTest, PatternsByStyleAndZoom) {
    settings_->zoom = 2.0f;
    DashPattern pattern;
    InitDashPattern(8, &pattern);
    EXPECT_EQ(pattern.count, 6);
    const float expected[6] = {120, 12, 14, 12, 14, 12};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(pattern.lengths[i], expected[i]);
    // An index away from the start makes any reset show up: an unknown style has to leave the
    // whole record alone, position included, byte for byte.
    pattern.current = 3;
    const DashPattern before = pattern;
    for (int16_t style : {6, 0, 12, -1}) {
        InitDashPattern(style, &pattern);
        EXPECT_EQ(std::memcmp(&pattern, &before, sizeof pattern), 0) << style;
    }
    InitDashPattern(7, nullptr);
}

TEST_F(ScreenEffectsTest, PatternOfZeroLengthsDrawsNothingAndEnds) {
    // All lengths become 0, so a walk that only adds dash lengths would never reach 40. A failure
    // here shows as a test that hangs, not as a wrong count.
    settings_->zoom = 0.0f;
    DashPattern pattern;
    InitDashPattern(10, &pattern);
    EXPECT_EQ(CountLines(Redirected([&] { DrawDashedLine(0, 0, 40, 0, &pattern, 0); })), 0);
    settings_->zoom = 1e-30f;  // steps lost against the length in f32
    InitDashPattern(10, &pattern);
    Redirected([&] { DrawDashedLine(0, 0, 40, 0, &pattern, 0); });
}

TEST_F(ScreenEffectsTest, BackgroundColourByState) {
    const struct {
        uint8_t navigating, imageToPath;
        COLORREF expected;
    } cases[] = {{0, 0, RGB(248, 248, 255)}, {1, 0, RGB(255, 255, 255)}, {0, 1, RGB(255, 255, 255)}};
    for (const auto& c : cases) {
        Canvas canvas(8, 8);
        // Black differs from both expected colours, so pixel (4, 0) shows that the fill stops
        // before the exclusive right edge of the rectangle.
        PatBlt(canvas.dc(), 0, 0, 8, 8, BLACKNESS);
        gNavigating = c.navigating;
        gImageToPath = c.imageToPath;
        const RECT rect = {0, 0, 4, 8};
        FillViewBackground(canvas.dc(), canvas.dc(), &rect);
        EXPECT_EQ(canvas.At(3, 7), c.expected);
        EXPECT_EQ(canvas.At(4, 0), RGB(0, 0, 0));
        FillViewBackground(nullptr, canvas.dc(), &rect);
        FillViewBackground(canvas.dc(), canvas.dc(), nullptr);
    }
}

class ViewWindowTest : public ScreenEffectsTest {
protected:
    void SetUp() override {
        ScreenEffectsTest::SetUp();
        view_ = MakeViewWindow("EffectsView", DefWindowProc, 0, 40, 30, 80, 50);
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        DestroyWindow(view_);
        ScreenEffectsTest::TearDown();
    }
    HWND view_ = nullptr;
};

TEST_F(ViewWindowTest, BackBufferIsOneBitUnlessColouredAndUsesTheViewsOrigin) {
    HDC viewDC = GetDC(view_);
    // The origin outlives ReleaseDC only if the window class keeps a DC of its own.
    // CreateViewBackBuffer is given just the window, so the buffer can learn 100, 200 only from
    // that DC.
    SetWindowOrgEx(viewDC, 100, 200, nullptr);
    ReleaseDC(view_, viewDC);
    RECT client;
    GetClientRect(view_, &client);
    for (uint8_t colour : {0, 1}) {
        HBITMAP previous = nullptr;
        HDC buffer = CreateViewBackBuffer(view_, &previous, colour);
        ASSERT_NE(buffer, nullptr);
        EXPECT_NE(previous, nullptr);
        BITMAP info{};
        GetObject(GetCurrentObject(buffer, OBJ_BITMAP), sizeof info, &info);
        EXPECT_EQ(info.bmWidth, client.right);
        EXPECT_EQ(info.bmHeight, client.bottom);
        // Both sides are truth values: colour 0 demands one bit per pixel, colour 1 demands any
        // other depth, since the screen's depth varies.
        EXPECT_EQ(info.bmBitsPixel == 1, colour == 0);
        POINT origin{};
        GetWindowOrgEx(buffer, &origin);
        EXPECT_EQ(origin.x, 100);
        EXPECT_EQ(origin.y, 200);
        ReleaseViewBackBuffer(buffer, previous);
    }
    HBITMAP previous = nullptr;
    EXPECT_EQ(CreateViewBackBuffer(nullptr, &previous, 0), nullptr);
    EXPECT_EQ(CreateViewBackBuffer(view_, nullptr, 0), nullptr);
    // Window and result pointer are valid now, so the null result comes from the missing active
    // document alone.
    gActiveDocument = nullptr;
    EXPECT_EQ(CreateViewBackBuffer(view_, &previous, 0), nullptr);
    ReleaseViewBackBuffer(nullptr, nullptr);
}

TEST_F(ViewWindowTest, HighlightFrameIsTwoGreenPixelsAndDoesNotInvert) {
    Canvas canvas(80, 50);
    RECT client;
    GetClientRect(view_, &client);
    DrawHighlightFrame(view_, canvas.dc(), nullptr);
    const std::vector<COLORREF> once = canvas.Pixels();
    DrawHighlightFrame(view_, canvas.dc(), nullptr);
    EXPECT_EQ(canvas.Pixels(), once);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(client.right - 2, client.bottom - 2), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 255, 255));
    // The outer ring of a w x h area has 2(w + h) - 4 pixels and the inner one, 2 smaller each
    // way, 2(w + h - 4) - 4. For 80 x 50 that is 256 + 248 = 504.
    EXPECT_EQ(canvas.Count(RGB(0, 255, 0)),
              2 * (client.right + client.bottom) - 4 + 2 * (client.right + client.bottom - 4) - 4);
}

TEST_F(ViewWindowTest, ZoomAnimationLeavesTheScreenAsItWas) {
    HWND desktop = GetDesktopWindow();
    HDC screen = GetDC(desktop);
    ASSERT_NE(screen, nullptr);
    const auto grab = [&] {
        // 160 x 120 reaches to 60 + 100 and 50 + 70, so the grab covers the start rectangle and
        // the target in the corner.
        Canvas copy(160, 120);
        BitBlt(copy.dc(), 0, 0, 160, 120, screen, 0, 0, SRCCOPY);
        return copy.Pixels();
    };
    const std::vector<COLORREF> before = grab();
    const RECT target = {0, 0, 10, 10};
    const DWORD start = GetTickCount();
    AnimateZoomRect(60, 50, 100, 70, &target);
    // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps to 0 in
    // between.
    EXPECT_GE(GetTickCount() - start, 29u) << "one tick per frame";
    EXPECT_EQ(grab(), before);
    AnimateZoomRect(60, 50, 100, 70, nullptr);
    ReleaseDC(desktop, screen);
}

}  // namespace
