// The bar's parts on the frame: the header and strips as painted, the hot
// header, presses on the header, and the layout's reset of the offsets.
#include "symbol_fixture.h"

namespace {

// Checks the bar's header and scroll strips by reading pixels straight from the frame window and
// comparing them with the bitmap resources. SetUp stores the frame's client rectangle in r, and
// the tests derive positions from its right and top edges, where the 53-pixel-wide parts sit.
// Hovering, pressing and resizing are driven by messages sent to the frame, after which the tests
// read the pixels or globals. Code that changes the catalogue must call Repaint before comparing.
class FrameParts : public SymbolBar {
protected:
    void SetUp() override {
        SymbolBar::SetUp();
        if (HasFatalFailure()) return;
        GetClientRect(gFrameWnd, &r);
        Repaint();
    }
    static void Repaint() {
        // RDW_UPDATENOW paints before the call returns, so a pixel read that follows sees the new
        // contents.
        RedrawWindow(gFrameWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    static COLORREF FramePixel(int x, int y) {
        HDC dc = GetDC(gFrameWnd);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(gFrameWnd, dc);
        return c;
    }
    // Pixels of the frame at (x, y) that differ from the picture's rows
    // [first, end), skipping the one-pixel ring of the given rectangle (frame coordinates).
    static int Differing(int id, int x, int y, const RECT* ring = nullptr, int first = 0, int end = 14) {
        // LR_LOADMAP3DCOLORS replaces the picture's greys with the system's 3D colours, so the
        // expected pixels follow the same system colours as the edges checked below.
        HBITMAP picture = static_cast<HBITMAP>(
            LoadImage(gInstance, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
        EXPECT_NE(picture, nullptr) << id;
        // -1 can't be mistaken for a match, as callers expect 0.
        if (!picture) return -1;
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, picture);
        HDC frame = GetDC(gFrameWnd);
        int differing = 0;
        for (int py = first; py < end; ++py)
            for (int px = 0; px < 53; ++px) {
                const int fx = x + px, fy = y + py;
                // The ring's right and bottom are inclusive here, unlike an ordinary RECT's, so
                // callers subtract one from each first.
                if (ring &&
                    (((fx == ring->left || fx == ring->right) && fy >= ring->top && fy <= ring->bottom) ||
                     ((fy == ring->top || fy == ring->bottom) && fx >= ring->left && fx <= ring->right)))
                    continue;
                if (fx >= 0 && fy >= 0) differing += GetPixel(frame, fx, fy) != GetPixel(memory, px, py);
            }
        ReleaseDC(gFrameWnd, frame);
        // The picture must leave the DC before it is deleted, since GDI will not delete a bitmap
        // that is still selected.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(picture);
        return differing;
    }
    RECT r = {};
};

TEST_F(FrameParts, HeaderAndStripsShowTheirPicturesAndRaisedStrips) {
    struct Case {
        uint16_t kind;
        int header;
    } cases[] = {{CatTextures, 6014}, {CatColors, 6015}, {CatObjects, 6017}};
    for (const Case& c : cases) {
        Show(c.kind);
        Repaint();
        EXPECT_EQ(Differing(c.header, r.right - 53, r.top + 29), 0) << c.header;
    }
    // The strips' edges, 50 x 11 inside their pictures; the up strip's last row and
    // the down strip's first lie under the bar.
    for (const RECT& strip : {SymbolBarUpRect(gFrameWnd), SymbolBarDownRect(gFrameWnd)}) {
        const RECT edge = {strip.left, strip.top, strip.right - 1, strip.bottom - 1};
        const int id = strip.top == r.top + 44 ? 5100 : 5102;
        // The picture begins one row above the strip. Leaving out rows 0 and 13 lets one call
        // serve both strips, and the ring is skipped because the raised edge is painted over the
        // picture.
        EXPECT_EQ(Differing(id, r.right - 53, strip.top - 1, &edge, 1, 13), 0) << id;
        EXPECT_EQ(FramePixel(edge.left, edge.top), GetSysColor(COLOR_BTNHIGHLIGHT)) << id;
        EXPECT_EQ(FramePixel(edge.right, edge.bottom), GetSysColor(COLOR_BTNSHADOW)) << id;
    }
}

TEST_F(FrameParts, TheHeaderIsRaisedWhileTheMouseIsOverIt) {
    // This point is inside the header, which covers the last 53 columns and rows 29 to 42.
    SendMessage(gFrameWnd, WM_MOUSEMOVE, 0, MAKELPARAM(r.right - 20, r.top + 35));
    EXPECT_EQ(gHotWnd, gFrameWnd);
    const RECT hover = SymbolBarHeaderHoverRect(gFrameWnd);
    EXPECT_TRUE(EqualRect(&gHotRect, &hover));
    EXPECT_EQ(FramePixel(r.right - 53, r.top + 29), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(FramePixel(r.right - 1, r.top + 42), GetSysColor(COLOR_BTNSHADOW));
    SendMessage(gFrameWnd, WM_MOUSEMOVE, 0, MAKELPARAM(r.right - 300, r.top + 200));
    EXPECT_EQ(gHotWnd, nullptr);
    // Matching the plain picture again proves that the raised edge was removed, not just that the
    // hot state was cleared.
    EXPECT_EQ(Differing(6014, r.right - 53, r.top + 29), 0);
}

TEST_F(FrameParts, APressOnTheHeaderOpensTheMenuOnlyWithADesign) {
    const LPARAM header = MAKELPARAM(r.right - 20, r.top + 35);
    DocumentContext* document = gActiveDocument;
    gActiveDocument = nullptr;
    SendMessage(gFrameWnd, WM_LBUTTONDOWN, MK_LBUTTON, header);  // a menu would wait for input here
    // Put back before the second press, which needs a design for the menu to open.
    gActiveDocument = document;
    // Eight Downs and a Return are queued ahead of the press and choose the eighth selectable
    // item. The new first texture and entry count below show that the choice took effect.
    for (int i = 0; i < 8; ++i) Answer({VK_DOWN});
    Answer({VK_RETURN});
    SendMessage(gFrameWnd, WM_LBUTTONDOWN, MK_LBUTTON, header);
    EXPECT_EQ(gTextureCategoryFirst, 1700);
    EXPECT_EQ(gSymEntryCount, 135);
    EXPECT_EQ(gSwallowNextClick, 0);
}

TEST_F(FrameParts, LayingOutTheFrameForgetsTheScrollOffsetsAndRefills) {
    // Gives the three catalogues distinct non-zero offsets, 52, 104 and 156, so a reset that
    // misses one is noticed.
    for (int i = 0; i < 3; ++i) gCatalogueScroll[i] = 52 * (i + 1);
    HWND before = Entry(1);
    // The size is unchanged; the message alone must trigger the layout.
    SendMessage(gFrameWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gCatalogueScroll[i], 0) << i;
    // The old entry window is gone, so the column was rebuilt rather than moved. The 66 new
    // entries match the fixture's category count.
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(gSymEntryCount, 66);
    EXPECT_EQ(EntryTop(1), -1);
}

}  // namespace
