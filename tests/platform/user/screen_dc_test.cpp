// Drawing on the screen DC: it lands on the top-level windows beneath, the
// topmost one at each pixel, and XOR drawing twice restores them.
#include "wm_test_util.h"

#include <gtest/gtest.h>

namespace {

class ScreenDC : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecordingClasses();
        lower = Popup(100, 100, 200, 150);
        upper = Popup(250, 150, 100, 100);
        RunUntilIdle();
    }
    void TearDown() override {
        DestroyWindow(upper);
        DestroyWindow(lower);
    }
    static HWND Popup(int x, int y, int w, int h) {
        return CreateWindow("Rec", "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    }
    // A pixel of a window's own surface, read through its DC.
    static COLORREF Pixel(HWND hwnd, int x, int y) {
        HDC dc = GetDC(hwnd);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return c;
    }
    // A black dotted NOTXOR line across both windows and the desktop (screen y 200).
    static void DrawAcross() {
        HDC screen = GetDC(nullptr);
        HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(screen, pen);
        SetROP2(screen, R2_NOTXORPEN);
        MoveToEx(screen, 50, 200, nullptr);
        LineTo(screen, 400, 200);
        SelectObject(screen, old);
        DeleteObject(pen);
        ReleaseDC(nullptr, screen);
    }
    HWND lower = nullptr;
    HWND upper = nullptr;
};

TEST_F(ScreenDC, DrawingLandsOnTheTopmostWindowAndASecondDrawingErasesIt) {
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    DrawAcross();
    // The dotted line inverts about half the pixels it crosses.
    int inverted = 0;
    for (int x = 0; x < 150; ++x) inverted += Pixel(lower, x, 100) == black;
    EXPECT_GT(inverted, 40) << "the line did not reach the lower window";
    // Where the upper window covers the lower one, only the upper one changed.
    for (int x = 150; x < 200; ++x) EXPECT_EQ(Pixel(lower, x, 100), white) << x;
    int upperInverted = 0;
    for (int x = 0; x < 100; ++x) upperInverted += Pixel(upper, x, 50) == black;
    EXPECT_GT(upperInverted, 25);
    // The screen reads what the windows now hold.
    HDC screen = GetDC(nullptr);
    for (int x = 100; x < 350; ++x) {
        COLORREF expected = x < 250 ? Pixel(lower, x - 100, 100) : Pixel(upper, x - 250, 50);
        ASSERT_EQ(GetPixel(screen, x, 200), expected) << x;
    }
    ReleaseDC(nullptr, screen);

    DrawAcross();
    for (int x = 0; x < 200; ++x) ASSERT_EQ(Pixel(lower, x, 100), white) << x;
    for (int x = 0; x < 100; ++x) ASSERT_EQ(Pixel(upper, x, 50), white) << x;
}

}  // namespace
