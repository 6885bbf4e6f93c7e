// Window DCs: own-DC state, fresh defaults, placement and clipping on the top-level surface, the paint DC.
#include "platform/win32.h"
#include "platform/internal/gdi.h"

#include <gtest/gtest.h>

namespace {

// Checks what DCs obtained for windows draw on, where they clip and which state they keep. The
// fixture builds and paints a frame with two children, one of them from a class with its own DC,
// so tests start from known colours. Tests then draw through one DC and read back through another,
// or straight from the surface that PlatformDCTarget gives for the frame. Window origins, sizes
// and colours in the fixture are the basis of the coordinates and pixel values expected later.
constexpr COLORREF kFrame = RGB(10, 200, 30);
constexpr COLORREF kChild = RGB(250, 250, 250);

// Leaves every message to the default handling, which erases with the class brush; that is how the
// windows get the colours the tests look for.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WindowDC : public ::testing::Test {
protected:
    void SetUp() override {
        // Classes last for the whole process and a second registration of the same name fails, so
        // only the first test registers them. The brushes belong to their classes afterwards and
        // are not deleted here.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc = {};
            wc.lpfnWndProc = PlainProc;
            wc.lpszClassName = "GdiTestFrame";
            wc.hbrBackground = CreateSolidBrush(kFrame);
            ASSERT_NE(RegisterClass(&wc), 0);
            wc.lpszClassName = "GdiTestChild";
            wc.hbrBackground = CreateSolidBrush(kChild);
            ASSERT_NE(RegisterClass(&wc), 0);
            // Set only now, so the two classes registered above stay without an own DC. The
            // background brush carries over from the child class.
            wc.style = CS_OWNDC;
            wc.lpszClassName = "GdiTestOwn";
            ASSERT_NE(RegisterClass(&wc), 0);
            registered = true;
        }
        // A popup has no border, so client and window coordinates agree: the frame's (5, 5) is the
        // screen's (25, 25). Clipping children keeps the frame's painting off them.
        frame = CreateWindowEx(0, "GdiTestFrame", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 200, 150,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        // Covers columns 30 to 79 and rows 40 to 69 of the frame; its sibling below covers columns
        // 120 to 169 in the same rows.
        child = CreateWindowEx(0, "GdiTestChild", "", WS_CHILD | WS_VISIBLE, 30, 40, 50, 30, frame, nullptr, nullptr,
                               nullptr);
        own = CreateWindowEx(0, "GdiTestOwn", "", WS_CHILD | WS_VISIBLE, 120, 40, 50, 30, frame, nullptr, nullptr,
                             nullptr);
        ASSERT_NE(child, nullptr);
        ASSERT_NE(own, nullptr);
        // No message loop runs here, so pending paints are forced now; otherwise a test could read
        // pixels before the backgrounds are there.
        UpdateWindow(frame);
        UpdateWindow(child);
        UpdateWindow(own);
    }
    void TearDown() override {
        // Destroying the frame takes its remaining children with it.
        if (frame) DestroyWindow(frame);
    }
    HWND frame = nullptr, child = nullptr, own = nullptr;
};

TEST_F(WindowDC, ChildDrawingLandsInItsRectangleOfTheFrameAndIsClippedToIt) {
    HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(PlatformWindowFromDC(dc), child);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, -20, 5, nullptr);
    LineTo(dc, 100, 5);  // runs past both ends of the child
    SelectObject(dc, old);
    DeleteObject(pen);
    EXPECT_EQ(GetPixel(dc, 0, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 49, 5), RGB(255, 0, 0));
    ReleaseDC(child, dc);
    // On the frame's surface the line sits at the child's position; the frame's DC,
    // clipped around its children, reads white there.
    HDC fdc = GetDC(frame);
    PlatformSurface* surface = nullptr;
    POINT origin;
    ASSERT_TRUE(PlatformDCTarget(fdc, &surface, &origin, nullptr));
    // Rows are surface->width pixels long and the origin shifts frame coordinates onto the
    // surface. Pixels are stored as 0xRRGGBB, unlike a COLORREF with red lowest, so kFrame (10,
    // 200, 30) reads as 0x0AC81E.
    auto at = [&](int x, int y) { return surface->pixels[size_t(origin.y + y) * size_t(surface->width) + size_t(origin.x + x)]; };
    // The child starts at (30, 40), so its pixel (0, 5) is the frame's (30, 45) and its last
    // column 49 is 79. Columns 29 and 80 lie just outside and must keep the frame's colour.
    EXPECT_EQ(at(30, 45), 0xFF0000u);
    EXPECT_EQ(at(79, 45), 0xFF0000u);
    EXPECT_EQ(at(29, 45), 0x0AC81Eu);
    EXPECT_EQ(at(80, 45), 0x0AC81Eu);
    EXPECT_EQ(GetPixel(fdc, 30, 45), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(fdc, 29, 45), kFrame);
    // The frame clips its children: its own fill leaves them alone.
    RECT all{0, 0, 200, 150};
    FillRect(fdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Shows that the fill took place; without this, the child's unchanged pixel below would prove
    // nothing.
    EXPECT_EQ(GetPixel(fdc, 10, 10), RGB(0, 0, 0));
    ReleaseDC(frame, fdc);
    HDC again = GetDC(child);
    EXPECT_EQ(GetPixel(again, 10, 10), kChild);
    ReleaseDC(child, again);
}

TEST_F(WindowDC, AnOwnDCStaysTheWindowsAcrossANewParent) {
    HDC a = GetDC(own);
    // A value other than the default serves as a marker to recognise the kept state by.
    SetROP2(a, R2_NOT);
    ReleaseDC(own, a);
    // Moved into the other child, at its top left.
    ASSERT_EQ(SetParent(own, child), frame);
    MoveWindow(own, 0, 0, 20, 10, FALSE);
    HDC b = GetDC(own);
    EXPECT_EQ(b, a);
    EXPECT_EQ(GetROP2(b), R2_NOT);
    SetROP2(b, R2_COPYPEN);
    // Drawn through the handle obtained before the move, so the DC itself has to follow the window
    // to its new place.
    SetPixel(a, 3, 4, RGB(9, 9, 9));
    ReleaseDC(own, b);
    HDC fdc = GetDC(frame);
    PlatformSurface* surface = nullptr;
    POINT origin;
    ASSERT_TRUE(PlatformDCTarget(fdc, &surface, &origin, nullptr));
    // The window now sits at the frame's (30, 40), so its pixel (3, 4) lands on (33, 44).
    EXPECT_EQ(surface->pixels[size_t(origin.y + 44) * size_t(surface->width) + size_t(origin.x + 33)], 0x090909u);
    ReleaseDC(frame, fdc);
}

TEST_F(WindowDC, OwnDCsKeepTheirStateAndOthersStartFromDefaults) {
    HDC a = GetDC(own);
    SetROP2(a, R2_NOT);
    SetWindowOrgEx(a, 7, 8, nullptr);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    // The pen stays selected when the DC is released, so it has to live as long as this DC.
    SelectObject(a, pen);
    ReleaseDC(own, a);
    HDC b = GetDC(own);
    EXPECT_EQ(b, a);
    EXPECT_EQ(GetROP2(b), R2_NOT);
    POINT org;
    GetWindowOrgEx(b, &org);
    EXPECT_EQ(org.x, 7);
    EXPECT_EQ(GetCurrentObject(b, OBJ_PEN), pen);
    ReleaseDC(own, b);
    PAINTSTRUCT ps;
    InvalidateRect(own, nullptr, FALSE);
    // Painting hands out the same own DC with its state intact, not a fresh one.
    HDC painting = BeginPaint(own, &ps);
    EXPECT_EQ(painting, a);
    EXPECT_EQ(GetROP2(painting), R2_NOT);
    EndPaint(own, &ps);
    // After EndPaint the own DC is no longer held to the update rectangle.
    RECT part{0, 0, 5, 5};
    InvalidateRect(own, &part, FALSE);
    HDC small = BeginPaint(own, &ps);
    SetROP2(small, R2_COPYPEN);
    // With the origin at 7, 8 this is device (13, 12), beyond the 5 by 5 update rectangle.
    SetPixel(small, 20, 20, RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(small, 20, 20), RGB(255, 255, 255));  // outside the paint clip
    EndPaint(own, &ps);
    HDC later = GetDC(own);
    SetPixel(later, 27, 28, RGB(9, 9, 9));  // window origin 7, 8: device (20, 20)
    EXPECT_EQ(GetPixel(later, 27, 28), RGB(9, 9, 9));
    SetROP2(later, R2_NOT);
    ReleaseDC(own, later);

    HDC c = GetDC(child);
    SetROP2(c, R2_NOT);
    SetWindowOrgEx(c, 7, 8, nullptr);
    ReleaseDC(child, c);
    HDC d = GetDC(child);
    // An ordinary class gets defaults at each GetDC, so the mode and origin set just before are
    // gone.
    EXPECT_EQ(GetROP2(d), R2_COPYPEN);
    GetWindowOrgEx(d, &org);
    EXPECT_EQ(org.x, 0);
    ReleaseDC(child, d);
    // The pen goes when the window's own DC goes.
    DestroyWindow(own);
    own = nullptr;
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetROP2(a), 0);  // the DC went with its window
}

TEST_F(WindowDC, ThePaintDCIsClippedToTheUpdateRectangle) {
    RECT part{0, 0, 10, 10};
    // FALSE asks for no erase, so a black pixel can only come from the fill below.
    InvalidateRect(child, &part, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(child, &ps);
    ASSERT_NE(dc, nullptr);
    RECT all{0, 0, 50, 30};
    // The fill asks for the full 50 by 30 client area, yet only the 10 by 10 update rectangle may
    // change.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(child, &ps);
    HDC probe = GetDC(child);
    EXPECT_EQ(GetPixel(probe, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(probe, 20, 20), kChild);
    ReleaseDC(child, probe);
}

TEST_F(WindowDC, TheScreenDCAnswersForTheScreen) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(PlatformWindowFromDC(screen), nullptr);
    EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
    // At 32 bits per pixel colours are direct, which is why the palette size is expected to be 0.
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
    // The frame shows on the screen where it was placed.
    EXPECT_EQ(GetPixel(screen, 25, 25), kFrame);
    ReleaseDC(nullptr, screen);
}

}  // namespace
