// Painting: visible areas and clipping, update regions, BeginPaint, immediate
// repaints, pixels left behind, scrolling and the composed screen.
#include "wm_test_util.h"
#include "platform/internal/testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Starts each test with an empty log and removes its handler afterwards. Tests look at painting
// from two sides: the recorded messages, and the window surfaces, which the helpers below read and
// write directly.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecordingClasses();
        gLog.clear();
    }
    void TearDown() override { gHandler = nullptr; }
};

// Adds up the visible rectangles in pixels, or returns -1 if there is no target. With whole set
// the border counts too, otherwise just the client area.
long VisibleArea(HWND hwnd, bool whole = false) {
    PlatformDrawTarget t;
    if (!PlatformQueryDrawTarget(hwnd, whole, &t)) return -1;
    long area = 0;
    for (const RECT& r : t.visible) area += long(r.right - r.left) * long(r.bottom - r.top);
    return area;
}

// Returns a reference, so tests can plant a marker pixel as well as read one. Pixels are stored
// row by row, so the index is y times the surface width plus x, counted from the window's top left
// corner.
uint32_t& PixelAt(HWND top, int x, int y) {
    PlatformDrawTarget t;
    PlatformQueryDrawTarget(top, true, &t);
    return t.surface->pixels[size_t(y) * size_t(t.surface->width) + size_t(x)];
}

// Paints a window's client area with one value, straight into its surface.
void PaintSolid(HWND hwnd, uint32_t value) {
    PlatformDrawTarget t;
    // This macro returns from the function on failure, which compiles only in a function returning
    // void.
    ASSERT_TRUE(PlatformQueryDrawTarget(hwnd, false, &t));
    for (const RECT& r : t.visible)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) t.surface->pixels[size_t(y) * size_t(t.surface->width) + size_t(x)] = value;
}

HWND Popup(int x, int y, int w, int h, DWORD style = 0) {
    return CreateWindow("Rec", "", WS_POPUP | WS_VISIBLE | style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

// Children clip their siblings by default; passing 0 gives one that draws over its siblings.
HWND Child(HWND parent, int x, int y, int w, int h, DWORD style = WS_CLIPSIBLINGS) {
    return CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr, nullptr, nullptr);
}

TEST_F(PaintTest, VisibleAreasFollowClipChildrenClipSiblingsAndZOrder) {
    HWND clipping = Popup(0, 0, 200, 200, WS_CLIPCHILDREN);
    HWND loose = Child(clipping, 100, 100, 150, 150, 0);  // lowest, without WS_CLIPSIBLINGS
    HWND a = Child(clipping, 0, 0, 100, 100);
    HWND b = Child(clipping, 50, 50, 100, 100);  // above a and loose
    // Of 200 x 200 pixels the children hide 25000. Each covers 10000 within the parent, where
    // loose is cut from 150 to 100 pixels each way, and the two 50 x 50 overlaps with b are
    // counted once. That leaves 15000.
    EXPECT_EQ(VisibleArea(clipping), 40000 - (10000 + 10000 + 10000 - 2500 - 2500));
    EXPECT_EQ(VisibleArea(a), 10000 - 2500);
    EXPECT_EQ(VisibleArea(b), 10000);
    EXPECT_EQ(VisibleArea(loose), 10000);  // clipped by the parent only, b draws over it
    // Raising a above b moves the shared 2500 pixels from one to the other.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(VisibleArea(a), 10000);
    EXPECT_EQ(VisibleArea(b), 10000 - 2500);

    HWND open = Popup(300, 0, 200, 200);
    HWND c = Child(open, 10, 10, 50, 50);
    EXPECT_EQ(VisibleArea(open), 40000);  // no WS_CLIPCHILDREN: draws over its children
    // The whole-window area of a bordered child includes its border.
    HWND bordered = Child(open, 100, 100, 50, 50, WS_BORDER);
    // The border takes one pixel on each side, so 50 becomes 48.
    EXPECT_EQ(VisibleArea(bordered), 48 * 48);
    EXPECT_EQ(VisibleArea(bordered, true), 50 * 50);
    // Hidden, or parked far outside the parent: nothing to draw on.
    ShowWindow(c, SW_HIDE);
    EXPECT_EQ(VisibleArea(c), 0);
    ShowWindow(c, SW_SHOWNA);
    MoveWindow(c, 10000, 10000, 50, 50, FALSE);
    EXPECT_EQ(VisibleArea(c), 0);
    // The address of the log is not a window handle, so the query has to refuse it.
    EXPECT_FALSE(PlatformQueryDrawTarget(reinterpret_cast<HWND>(&gLog), false, nullptr));
}

TEST_F(PaintTest, BeginPaintOutsideWmPaintErasesAndValidates) {
    HWND frame = Popup(0, 0, 200, 200);
    RunUntilIdle();
    HWND view = Child(frame, 20, 20, 60, 40);
    RunUntilIdle();
    // Gives the view a colour that the class brush does not produce, so the erase can be seen in
    // the pixels afterwards.
    PaintSolid(view, 0x123456);
    static int sErases;
    sErases = 0;
    gHandler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        // Adds one for each erase message, and the false result leaves the erasing itself to the
        // default handling.
        sErases += m == WM_ERASEBKGND;
        return false;
    };
    InvalidateRect(view, nullptr, TRUE);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(view, &ps);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(ps.rcPaint.right, 60);
    EXPECT_EQ(ps.rcPaint.bottom, 40);
    EXPECT_FALSE(ps.fErase);  // the default handling erased with the class brush
    EndPaint(view, &ps);
    EXPECT_EQ(sErases, 1);
    // The view starts at (20,20) in the frame, so this is its centre.
    EXPECT_EQ(PixelAt(frame, 20 + 30, 20 + 20), 0xFFFFFFu);  // COLOR_WINDOW
    RECT r;
    EXPECT_FALSE(GetUpdateRect(view, &r, FALSE));
    MSG msg;
    // A pending update region would show up here as a WM_PAINT; BeginPaint has emptied it, so
    // there is none.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // Without erase there is no WM_ERASEBKGND.
    InvalidateRect(view, nullptr, FALSE);
    BeginPaint(view, &ps);
    EndPaint(view, &ps);
    EXPECT_EQ(sErases, 1);
    // With no update region BeginPaint still works and paints nothing.
    hdc = BeginPaint(view, &ps);
    EXPECT_NE(hdc, nullptr);
    EXPECT_TRUE(IsRectEmpty(&ps.rcPaint));
    EndPaint(view, &ps);
}

TEST_F(PaintTest, InvalidationReachesChildrenOnlyThroughNonClippingParents) {
    HWND open = Popup(0, 0, 200, 200);
    HWND clipping = Popup(300, 0, 200, 200, WS_CLIPCHILDREN);
    HWND c1 = Child(open, 10, 10, 50, 50);
    HWND c2 = Child(clipping, 10, 10, 50, 50);
    RunUntilIdle();
    RECT r;
    InvalidateRect(open, nullptr, TRUE);
    InvalidateRect(clipping, nullptr, TRUE);
    // The child of the open parent is drawn over when the parent repaints, so it must repaint too.
    // WS_CLIPCHILDREN keeps the other child's pixels intact, and it stays valid.
    EXPECT_TRUE(GetUpdateRect(c1, &r, FALSE));
    EXPECT_FALSE(GetUpdateRect(c2, &r, FALSE));
    // A rectangle that misses the child leaves it alone.
    RunUntilIdle();
    // c1 ends at 60 in both directions, so this rectangle does not touch it.
    RECT away{100, 100, 150, 150};
    InvalidateRect(open, &away, TRUE);
    EXPECT_FALSE(GetUpdateRect(c1, &r, FALSE));
    RunUntilIdle();

    // RDW_ALLCHILDREN | RDW_UPDATENOW repaints the children before it returns.
    gLog.clear();
    // RDW_ALLCHILDREN reaches the child even though its parent has WS_CLIPCHILDREN. The log is
    // read without pumping, which shows that both paints ran inside the call.
    RedrawWindow(clipping, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(Sequence({{clipping, "parent"}, {c2, "child"}}, {WM_PAINT}),
              (std::vector<std::string>{"PAINT@parent", "PAINT@child"}));
    EXPECT_FALSE(GetUpdateRect(c2, &r, FALSE));
    // UpdateWindow with nothing to paint sends nothing.
    gLog.clear();
    UpdateWindow(clipping);
    EXPECT_TRUE(Messages(WM_PAINT).empty());
}

TEST_F(PaintTest, UpdateRegionsGrowAndShrinkByRectangles) {
    HWND w = Popup(0, 0, 200, 200);
    RunUntilIdle();
    RECT a{10, 10, 50, 50};
    RECT b{40, 40, 100, 60};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    RECT r;
    ASSERT_TRUE(GetUpdateRect(w, &r, FALSE));
    // GetUpdateRect reports the box around both rectangles, including corners that neither of them
    // covers.
    EXPECT_EQ(Str(r), "10,10,100,60");
    RECT top{0, 0, 200, 30};
    ValidateRect(w, &top);
    ASSERT_TRUE(GetUpdateRect(w, &r, FALSE));
    // Validating the rows above 30 trims a to 10,30,50,50, while b is untouched; the box around
    // the two now starts at 30.
    EXPECT_EQ(Str(r), "10,30,100,60");
    // Outside the client area nothing is invalid.
    ValidateRect(w, nullptr);
    RECT outside{300, 300, 400, 400};
    InvalidateRect(w, &outside, TRUE);
    EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
}

TEST_F(PaintTest, AChildMovedAwayWithoutRepaintLeavesItsPixels) {
    HWND frame = Popup(0, 0, 300, 300, WS_CLIPCHILDREN);
    HWND render = Child(frame, 10, 10, 100, 100);
    RunUntilIdle();
    PaintSolid(render, 0xFF0000);
    MoveWindow(render, 10000, 10000, 100, 100, FALSE);
    // The point lies where the child used to be. Without repaint, nothing draws over its old
    // pixels and the parent gets no update region.
    EXPECT_EQ(PixelAt(frame, 50, 50), 0xFF0000u);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(frame, &r, FALSE));
    // Moved back with repaint, the parent repaints what it uncovered.
    MoveWindow(render, 10, 10, 100, 100, TRUE);
    MoveWindow(render, 150, 150, 100, 100, TRUE);
    ASSERT_TRUE(GetUpdateRect(frame, &r, FALSE));
    // The uncovered area begins at the child's previous position.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndChildrenAndInvalidatesTheStrip) {
    HWND frame = Popup(0, 0, 300, 300);
    HWND list = Child(frame, 0, 0, 100, 100);
    HWND inner = Child(list, 10, 20, 10, 10);
    RunUntilIdle();
    PaintSolid(list, 0x000000);
    // The list sits at the frame's origin, so frame and list coordinates agree and this marker can
    // be followed through the scroll from row 40 to row 35.
    PixelAt(frame, 30, 40) = 0x00FF00;
    ScrollWindow(list, 0, -5, nullptr, nullptr);
    EXPECT_EQ(PixelAt(frame, 30, 35), 0x00FF00u);
    RECT r;
    ASSERT_TRUE(GetUpdateRect(list, &r, FALSE));
    // Moving the content up by 5 uncovers the bottom 5 of 100 rows, and only those need painting.
    EXPECT_EQ(Str(r), "0,95,100,100");
    RECT wr;
    GetWindowRect(inner, &wr);
    // The inner child moves along with the pixels, from 20 to 15.
    EXPECT_EQ(wr.top, 15);
    // A scroll rectangle keeps the children in place.
    RECT part{0, 0, 50, 100};
    ScrollWindow(list, 0, 10, &part, nullptr);
    GetWindowRect(inner, &wr);
    EXPECT_EQ(wr.top, 15);
}

TEST_F(PaintTest, WmPaintGoesToParentsBeforeChildren) {
    HWND frame = Popup(0, 0, 300, 300);
    HWND child = Child(frame, 10, 10, 50, 50);
    RunUntilIdle();
    // The child is invalidated first on purpose: the paint order must come from the window tree,
    // not from the order of the calls.
    InvalidateRect(child, nullptr, TRUE);
    InvalidateRect(frame, nullptr, TRUE);
    gLog.clear();
    RunUntilIdle();
    EXPECT_EQ(Sequence({{frame, "frame"}, {child, "child"}}, {WM_PAINT}),
              (std::vector<std::string>{"PAINT@frame", "PAINT@child"}));
}

TEST_F(PaintTest, TheScreenShowsTopLevelWindowsInZOrder) {
    HWND low = Popup(100, 50, 40, 30);
    HWND high = Popup(120, 60, 40, 30);
    HWND hidden = CreateWindow("Rec", "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    RunUntilIdle();
    PixelAt(low, 0, 0) = 0x010203;
    // (25,15) in the lower window is screen point (125,65), which is also (5,5) in the upper one,
    // so the composed screen must show the upper window's value there.
    PixelAt(low, 25, 15) = 0x0A0B0C;  // under the upper window
    PixelAt(high, 5, 5) = 0x405060;
    // A hidden window still has a surface to write to, but composing the screen must leave it out.
    PixelAt(hidden, 1, 1) = 0x777777;
    PlatformSurface* s = PlatformComposeScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 1024);
    EXPECT_EQ(s->height, 768);
    auto at = [&](int x, int y) { return s->pixels[size_t(y) * size_t(s->width) + size_t(x)]; };
    EXPECT_EQ(at(100, 50), 0x010203u);
    EXPECT_EQ(at(125, 65), 0x405060u);
    EXPECT_NE(at(125, 65), 0x0A0B0Cu);
    EXPECT_EQ(at(1, 1), 0x008080u);  // the desktop colour, not the hidden window
    (void)high;

    const char* outDir = std::getenv("CARVETTE_TEST_OUTPUT");
    // An empty variable counts as unset, and the picture then goes to /tmp.
    std::string path = std::string(outDir && *outDir ? outDir : "/tmp") + "/wm-screen-test.png";
    std::string mk = "mkdir -p '" + path.substr(0, path.rfind('/')) + "'";
    ASSERT_EQ(std::system(mk.c_str()), 0);
    ASSERT_TRUE(PlatformWriteScreenPng(path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // A PNG starts with an 8-byte signature, then the length and type of the IHDR chunk at 4 bytes
    // each. Width and height follow at 16 and 20 with the high byte first, so 24 bytes are enough.
    unsigned char head[24];
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 1024);  // IHDR width
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 768);
    // The write fails when the folder does not exist, which is why the test creates its own folder
    // first.
    EXPECT_FALSE(PlatformWriteScreenPng("/nonexistent-dir/x.png"));
}

}  // namespace

namespace {

TEST_F(PaintTest, DrawingThroughDCsIsClippedAndTheScreenDCReadsIt) {
    HWND frame = Popup(100, 50, 200, 150, WS_CLIPCHILDREN);
    HWND child = Child(frame, 20, 20, 40, 40);
    RunUntilIdle();
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HDC hdc = GetDC(frame);
    ASSERT_NE(hdc, nullptr);
    // The rectangle covers the child as well, so only the clipping of the frame's DC can keep the
    // child's pixels.
    RECT all{0, 0, 200, 150};
    FillRect(hdc, &all, blue);
    ReleaseDC(frame, hdc);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // The screen DC counts from the screen's corner, so the frame's position of (100,50) is added.
    EXPECT_EQ(GetPixel(screen, 100 + 5, 50 + 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(screen, 100 + 30, 50 + 30), RGB(255, 255, 255));  // the child's erased client
    // One pixel beyond the frame's top left corner, where the desktop shows.
    EXPECT_EQ(GetPixel(screen, 99, 49), GetSysColor(COLOR_BACKGROUND));
    ReleaseDC(nullptr, screen);
    (void)child;
    DeleteObject(blue);
}

}  // namespace
