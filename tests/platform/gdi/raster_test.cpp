// Pixel rules of lines, shapes, fills, ROP2 modes, blits, coordinates and regions.
#include "gdi_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Pins down the exact pixels that GDI calls produce. Most tests draw on a small Canvas, which they
// expect to start white unless given a colour and to have a black one-pixel pen, then read the
// result back with GetPixel, CountNot or a before and after comparison of all pixels. Counting the
// changed pixels catches stray ones that single probes would miss. Pens, brushes and bitmaps made
// by a test are generally swapped out of the DC before they are deleted, because deleting a
// selected object only takes effect on its release.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

TEST(Lines, LineToLeavesOutItsEndPointAndKeepsThePosition) {
    struct Case {
        POINT from, to;
    } cases[] = {{{1, 1}, {9, 1}}, {{1, 1}, {1, 9}}, {{9, 9}, {1, 1}}, {{2, 1}, {5, 10}}, {{10, 3}, {0, 5}}};
    for (const Case& c : cases) {
        Canvas cv(12, 12);
        MoveToEx(cv.dc, c.from.x, c.from.y, nullptr);
        LineTo(cv.dc, c.to.x, c.to.y);
        EXPECT_EQ(GetPixel(cv.dc, c.from.x, c.from.y), kBlack) << c.to.x << "," << c.to.y;
        EXPECT_EQ(GetPixel(cv.dc, c.to.x, c.to.y), kWhite) << c.to.x << "," << c.to.y;
        int dx = std::abs(c.to.x - c.from.x), dy = std::abs(c.to.y - c.from.y);
        // A one-pixel line has one pixel per step along its longer axis, without the end point:
        // from 2,1 to 5,10 the distances are 3 and 9, so 9 pixels.
        EXPECT_EQ(cv.CountNot(kWhite), std::max(dx, dy));
        POINT p;
        // The position moves to the end point although that pixel is not drawn, so the next LineTo
        // starts there and a chain of lines has no gaps and no pixel drawn twice at the joints.
        GetCurrentPositionEx(cv.dc, &p);
        EXPECT_EQ(p.x, c.to.x);
        EXPECT_EQ(p.y, c.to.y);
    }
}

TEST(Lines, CoordinatesAreNarrowedToSixteenBits) {
    Canvas cv(10, 10);
    MoveToEx(cv.dc, 65536 + 1, 2, nullptr);  // wraps to x = 1
    // 65542 narrows to 6, so the line covers x = 1 to 5 and leaves out its end at 6.
    LineTo(cv.dc, 65536 + 6, 2);
    EXPECT_EQ(GetPixel(cv.dc, 1, 2), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 5, 2), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 6, 2), kWhite);
}

// Polyline points are not narrowed: lines from far outside draw the part that
// can be seen, as the walk from their first point puts it.
TEST(Lines, FarPolylinePointsDrawTheirVisiblePart) {
    struct Case {
        // The widest span here is 4000000000, more than a signed 32-bit int can hold, so the line
        // code has to take differences in a wider type.
        POINT a, b;
        // For the half slope, ties go to the larger row: x = 1 gives row 1, x = 2 gives row 1 and
        // x = 3 gives row 2.
        int (*row)(int x);  // the row drawn at column x
    } cases[] = {
        {{-2000000000, 5}, {2000000000, 5}, [](int) { return 5; }},
        {{-1000000000, -1000000000}, {1000000000, 1000000000}, [](int x) { return x; }},
        {{-2000000000, -1000000000}, {2000000000, 1000000000}, [](int x) { return (x + 1) / 2; }},
    };
    for (const Case& c : cases) {
        Canvas cv(16, 16);
        const POINT pts[] = {c.a, c.b};
        Polyline(cv.dc, pts, 2);
        for (int x = 0; x < 16; ++x) EXPECT_EQ(GetPixel(cv.dc, x, c.row(x)), kBlack) << c.b.y << " at " << x;
        // With the 16 expected pixels found above, a count of 16 leaves no room for an extra one.
        EXPECT_EQ(cv.CountNot(kWhite), 16) << c.b.y;
    }
}

TEST(Lines, WidePensCoverTheirWidthAndDotsFollowTheBackgroundMode) {
    for (int width : {2, 3}) {
        Canvas cv(20, 20);
        HPEN pen = CreatePen(PS_SOLID, width, kBlack);
        HGDIOBJ old = SelectObject(cv.dc, pen);
        MoveToEx(cv.dc, 5, 10, nullptr);
        LineTo(cv.dc, 15, 10);
        int across = 0;
        // Column 10 is the middle of the line, away from both ends, so the shape of the ends
        // cannot change the count.
        for (int y = 0; y < 20; ++y) across += GetPixel(cv.dc, 10, y) == kBlack;
        EXPECT_EQ(across, width);
        SelectObject(cv.dc, old);
        DeleteObject(pen);
    }
    // A dotted line: gaps keep the destination when transparent, take the background colour when opaque.
    for (int mode : {TRANSPARENT, OPAQUE}) {
        Canvas cv(30, 3, RGB(0, 0, 255));
        HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(cv.dc, pen);
        SetBkMode(cv.dc, mode);
        SetBkColor(cv.dc, RGB(0, 255, 0));
        MoveToEx(cv.dc, 0, 1, nullptr);
        LineTo(cv.dc, 30, 1);
        int red = 0, gap = 0;
        for (int x = 0; x < 30; ++x) {
            COLORREF p = GetPixel(cv.dc, x, 1);
            red += p == RGB(255, 0, 0);
            // The expected gap colour depends on the mode: the background colour when opaque, the
            // blue canvas when transparent.
            gap += p == (mode == OPAQUE ? RGB(0, 255, 0) : RGB(0, 0, 255));
        }
        EXPECT_GT(red, 5) << mode;
        EXPECT_GT(gap, 5) << mode;
        // A sum of 30 means that no pixel has a third colour, whatever the lengths of dots and
        // gaps.
        EXPECT_EQ(red + gap, 30) << mode;
        SelectObject(cv.dc, old);
        DeleteObject(pen);
    }
}

// The result bit of ROP2 mode r for pen bit p and destination bit d is bit (2p + d) of r - 1.
TEST(Rop2, EveryModeIsItsBitwiseTruthTable) {
    // Every byte of these two values contains all four pairings of pen and destination bits, so
    // each entry of the truth table is tested in each colour channel.
    const uint32_t d = 0x00C3A50F, p = 0x0096F05A;
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        uint32_t expect = 0;
        for (int bit = 0; bit < 24; ++bit) {
            int pb = (p >> bit) & 1, db = (d >> bit) & 1;
            // R2_COPYPEN is 13, and 12 is binary 1100: the result is 1 for indices 2 and 3, where
            // the pen bit is 1, whatever the destination. R2_XORPEN is 7, and 6 is binary 0110:
            // the result is 1 where the two bits differ.
            expect |= uint32_t(((mode - 1) >> (2 * pb + db)) & 1) << bit;
        }
        Canvas cv(4, 4);
        // COLORREF is 0x00BBGGRR; the bitwise result is the same in either byte order.
        SetPixel(cv.dc, 1, 1, d);
        HPEN pen = CreatePen(PS_SOLID, 1, p);
        HGDIOBJ old = SelectObject(cv.dc, pen);
        SetROP2(cv.dc, mode);
        MoveToEx(cv.dc, 1, 1, nullptr);
        // The end point is left out, so this draws the single pixel at 1,1.
        LineTo(cv.dc, 2, 1);
        EXPECT_EQ(GetPixel(cv.dc, 1, 1), expect) << "mode " << mode;
        SelectObject(cv.dc, old);
        DeleteObject(pen);
    }
}

// Each of these modes undoes itself when applied again with the same colour. A pixel touched k
// times in one drawing is touched 2k times in two, so it comes back even where a figure crosses
// itself. This needs both drawings to touch the same pixels, so a dotted pen must start its
// pattern at the same place each time.
TEST(Rop2, XorFiguresDrawnTwiceRestoreEveryPixel) {
    struct Figure {
        const char* name;
        int penStyle;
        std::function<void(HDC)> draw;
    };
    const POINT star[] = {{20, 2}, {30, 36}, {3, 14}, {37, 14}, {10, 36}};
    Figure figures[] = {
        {"line", PS_SOLID, [](HDC dc) { MoveToEx(dc, 3, 4, nullptr); LineTo(dc, 35, 29); }},
        {"polyline", PS_SOLID, [](HDC dc) { POINT p[] = {{2, 2}, {30, 8}, {5, 30}, {36, 36}}; Polyline(dc, p, 4); }},
        {"rectangle", PS_SOLID, [](HDC dc) { Rectangle(dc, 4, 5, 33, 30); }},
        {"dotted rectangle", PS_DOT, [](HDC dc) { Rectangle(dc, 4, 5, 33, 30); }},
        {"dotted box of lines", PS_DOT, [](HDC dc) {
             // Each LineTo goes on from the position left by the one before, which closes the box
             // at 3,3.
             MoveToEx(dc, 3, 3, nullptr); LineTo(dc, 30, 3); LineTo(dc, 30, 25); LineTo(dc, 3, 25); LineTo(dc, 3, 3); }},
        {"polygon", PS_SOLID, [&](HDC dc) { Polygon(dc, star, 5); }},
        {"ellipse", PS_SOLID, [](HDC dc) { Ellipse(dc, 3, 6, 36, 31); }},
        {"wide line", PS_SOLID, [](HDC dc) { MoveToEx(dc, 3, 30, nullptr); LineTo(dc, 30, 6); }},
    };
    for (int mode : {R2_NOTXORPEN, R2_NOT, R2_XORPEN}) {
        for (const Figure& f : figures) {
            Canvas cv(40, 40);
            // A varied background tests the round trip on many destination values instead of one.
            cv.Noise();
            std::vector<COLORREF> before = cv.Pixels();
            // The width is chosen by the figure's name, so renaming "wide line" would turn it into
            // a one-pixel line.
            int width = std::string(f.name) == "wide line" ? 3 : 1;
            HPEN pen = CreatePen(f.penStyle, width, RGB(200, 30, 90));
            HBRUSH brush = CreateSolidBrush(RGB(20, 140, 220));
            HGDIOBJ oldPen = SelectObject(cv.dc, pen);
            HGDIOBJ oldBrush = SelectObject(cv.dc, brush);
            SetROP2(cv.dc, mode);
            SetBkMode(cv.dc, TRANSPARENT);
            f.draw(cv.dc);
            std::vector<COLORREF> once = cv.Pixels();
            // A figure that drew nothing would pass the restore check below, so it is ruled out
            // first.
            EXPECT_FALSE(DiffText(before, once, 40).empty()) << f.name << " drew nothing";
            f.draw(cv.dc);
            EXPECT_EQ(DiffText(before, cv.Pixels(), 40), "") << f.name << " in mode " << mode;
            SelectObject(cv.dc, oldPen);
            SelectObject(cv.dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
    }
}

TEST(Shapes, RectangleAndEllipseLeaveTheirRightAndBottomEdge) {
    Canvas cv(20, 20);
    // With outline and fill both black, one count covers the whole shape.
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(cv.dc, 2, 3, 10, 8);
    EXPECT_EQ(GetPixel(cv.dc, 2, 3), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 9, 7), kBlack);
    for (int y = 0; y < 20; ++y) EXPECT_EQ(GetPixel(cv.dc, 10, y), kWhite) << y;
    for (int x = 0; x < 20; ++x) EXPECT_EQ(GetPixel(cv.dc, x, 8), kWhite) << x;
    // Columns 2 to 9 and rows 3 to 7 make 40 pixels.
    EXPECT_EQ(cv.CountNot(kWhite), 8 * 5);

    Canvas ce(20, 20);
    SelectObject(ce.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(ce.dc, 2, 3, 12, 11);
    // The starting values lie outside the canvas, so the first drawn pixel replaces them, and an
    // ellipse that drew nothing would fail the checks below.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (GetPixel(ce.dc, x, y) != kWhite) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX, 2);
    // The box ends at 12, 11, which are exclusive, so the last column drawn is 11 and the last row
    // 10.
    EXPECT_EQ(maxX, 11);
    EXPECT_EQ(minY, 3);
    EXPECT_EQ(maxY, 10);
    EXPECT_EQ(GetPixel(ce.dc, 2, 3), kWhite);  // corners stay outside
}

TEST(Shapes, RectangleOutlineAndFillAndTheNullPen) {
    Canvas cv(20, 20);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(cv.dc, brush);
    Rectangle(cv.dc, 2, 2, 8, 8);
    EXPECT_EQ(GetPixel(cv.dc, 2, 5), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 7, 5), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 4, 4), RGB(0, 0, 255));
    // Without a pen the filled area is one pixel smaller each way.
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    Rectangle(cv.dc, 10, 10, 16, 16);
    EXPECT_EQ(GetPixel(cv.dc, 10, 10), RGB(0, 0, 255));
    // The box ends at 16: an outline would reach 15, but without a pen the fill stops at 14.
    EXPECT_EQ(GetPixel(cv.dc, 14, 14), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(cv.dc, 15, 14), kWhite);
    EXPECT_EQ(GetPixel(cv.dc, 14, 15), kWhite);
    // Takes the brush out of the DC so that DeleteObject can free it at once.
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(Shapes, AlternateAndWindingFillsOfAStar) {
    // The points go to every second tip, so the edges cross and enclose the middle twice.
    const POINT star[] = {{20, 2}, {32, 38}, {1, 15}, {39, 15}, {8, 38}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas cv(40, 40);
        SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
        SelectObject(cv.dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(cv.dc, mode);
        Polygon(cv.dc, star, 5);
        EXPECT_EQ(GetPixel(cv.dc, 20, 8), kBlack) << "tip, mode " << mode;
        // The centre has winding number 2: WINDING fills it because that is not zero, ALTERNATE
        // leaves it open because a ray from there crosses an even number of edges. The tip is
        // enclosed once and filled in both modes.
        EXPECT_EQ(GetPixel(cv.dc, 20, 22), mode == WINDING ? kBlack : kWhite) << "centre, mode " << mode;
        EXPECT_EQ(GetPixel(cv.dc, 2, 2), kWhite);
    }
}

TEST(Fills, InvertRectAndPatInvertTwiceRestore) {
    Canvas cv(16, 16);
    cv.Noise();
    std::vector<COLORREF> before = cv.Pixels();
    RECT r{2, 3, 12, 9};
    InvertRect(cv.dc, &r);
    // Pixels come row by row, so x = 2, y = 3 is at 3 * 16 + 2 = 50. The mask drops the top byte,
    // which ~ sets and a COLORREF read from a pixel leaves at zero.
    EXPECT_EQ(GetPixel(cv.dc, 2, 3), (~before[3 * 16 + 2]) & 0xFFFFFF);
    // The rectangle's right edge is exclusive, so column 12 keeps its value.
    EXPECT_EQ(GetPixel(cv.dc, 12, 3), before[3 * 16 + 12]);
    InvertRect(cv.dc, &r);
    EXPECT_EQ(DiffText(before, cv.Pixels(), 16), "");
    HBRUSH brush = CreateSolidBrush(RGB(90, 200, 17));
    SelectObject(cv.dc, brush);
    PatBlt(cv.dc, 1, 1, 10, 10, PATINVERT);
    // PATINVERT combines brush and destination with XOR; index 17 is the pixel at 1,1.
    EXPECT_EQ(GetPixel(cv.dc, 1, 1), before[17] ^ RGB(90, 200, 17));
    PatBlt(cv.dc, 1, 1, 10, 10, PATINVERT);
    EXPECT_EQ(DiffText(before, cv.Pixels(), 16), "");
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(Fills, FrameRectDrawsAOnePixelBorderInsideTheRectangle) {
    Canvas cv(12, 12);
    RECT r{2, 2, 9, 7};
    FrameRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(cv.dc, 2, 2), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 8, 6), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 5, 4), kWhite);
    // The rectangle is 7 wide and 5 high: two full rows of 7, and two columns of the 3 rows left
    // between them.
    EXPECT_EQ(cv.CountNot(kWhite), 2 * 7 + 2 * 3);
}

TEST(Coordinates, WindowOriginOffsetsDrawingAndDPtoLPInvertsLPtoDP) {
    Canvas cv(20, 20);
    POINT old;
    SetWindowOrgEx(cv.dc, 100, 50, &old);
    EXPECT_EQ(old.x, 0);
    // The origin is subtracted, so this lands on device pixel 3,4, which is read directly once the
    // origin is back at zero.
    SetPixel(cv.dc, 103, 54, RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(cv.dc, 103, 54), RGB(255, 0, 0));
    SetWindowOrgEx(cv.dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(cv.dc, 3, 4), RGB(255, 0, 0));
    SetWindowOrgEx(cv.dc, -7, 13, nullptr);
    POINT pts[] = {{0, 0}, {5, -9}, {-300, 1200}};
    POINT orig[3];
    std::copy(pts, pts + 3, orig);
    LPtoDP(cv.dc, pts, 3);
    // Device x is 0 - (-7) = 7 and device y is 0 - 13 = -13.
    EXPECT_EQ(pts[0].x, 7);
    EXPECT_EQ(pts[0].y, -13);
    DPtoLP(cv.dc, pts, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pts[i].x, orig[i].x);
        EXPECT_EQ(pts[i].y, orig[i].y);
    }
}

TEST(Blits, MonochromeToColourTakesTextAndBackgroundColours) {
    // A 16x2 monochrome bitmap: left half 0 bits, right half 1 bits.
    const BYTE bits[] = {0x00, 0xFF, 0x00, 0xFF};
    // Rows of a bitmap made this way are padded to 16 bits, so each 16-pixel row takes exactly two
    // of the bytes.
    HBITMAP mono = CreateBitmap(16, 2, 1, 1, bits);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, mono);
    Canvas cv(16, 2);
    SetTextColor(cv.dc, RGB(192, 192, 192));
    SetBkColor(cv.dc, RGB(10, 20, 30));
    // The colours come from the destination DC: 0 bits take its text colour and 1 bits its
    // background colour.
    BitBlt(cv.dc, 0, 0, 16, 2, src, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(cv.dc, 3, 1), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(cv.dc, 12, 0), RGB(10, 20, 30));
    SelectObject(src, old);
    DeleteObject(mono);
    DeleteDC(src);
}

TEST(Blits, ColourToMonochromeWhitensOnlyTheSourceBackground) {
    Canvas cv(8, 1, RGB(255, 255, 255));
    SetPixel(cv.dc, 1, 0, RGB(192, 192, 192));  // a grey grid line must not vanish
    SetPixel(cv.dc, 2, 0, RGB(0, 0, 255));
    HDC mem = CreateCompatibleDC(nullptr);
    // A new memory DC holds a monochrome bitmap, so a bitmap compatible with it is monochrome too.
    // Asking with cv.dc would not serve this test, which needs one bit per pixel.
    HBITMAP mono = CreateCompatibleBitmap(mem, 8, 1);
    BITMAP bm;
    ASSERT_EQ(GetObject(mono, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mem, mono);
    // In this direction the source DC's background colour decides: pixels equal to it become white
    // and the others black, with no nearest-colour match. That is why light grey turns black.
    SetBkColor(cv.dc, RGB(255, 255, 255));
    BitBlt(mem, 0, 0, 8, 1, cv.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mem, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mem, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(mem, 2, 0), kBlack);
    SelectObject(mem, old);
    DeleteObject(mono);
    DeleteDC(mem);
}

TEST(Blits, OverlappingCopyAndStretch) {
    Canvas cv(10, 4);
    for (int x = 0; x < 4; ++x) SetPixel(cv.dc, x, 0, RGB(x * 50, 0, 0));
    // Source columns 2 and 3 are also destination columns. A plain left to right copy would
    // overwrite them before reading them and put the value of column 0 into column 4, where 100 is
    // expected.
    BitBlt(cv.dc, 2, 0, 4, 1, cv.dc, 0, 0, SRCCOPY);  // overlaps its source
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(cv.dc, 2 + x, 0), RGB(x * 50, 0, 0));
    // Doubles four pixels to eight and one row to two, so destination column x shows source column
    // x / 2.
    StretchBlt(cv.dc, 0, 2, 8, 2, cv.dc, 2, 0, 4, 1, SRCCOPY);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(GetPixel(cv.dc, x, 2), RGB((x / 2) * 50, 0, 0)) << x;
        EXPECT_EQ(GetPixel(cv.dc, x, 3), RGB((x / 2) * 50, 0, 0)) << x;
    }
}

TEST(Pixels, GetPixelOutsideTheClipIsWhite) {
    // The fill is not white, so a white result can only mean that the point was refused.
    Canvas cv(10, 10, RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(cv.dc, 5, 5), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(cv.dc, -1, 5), kWhite);
    EXPECT_EQ(GetPixel(cv.dc, 10, 5), kWhite);
    HRGN clip = CreateRectRgn(0, 0, 4, 4);
    SelectClipRgn(cv.dc, clip);
    // This pixel is on the bitmap, but the clip region only covers 0 to 3 both ways.
    EXPECT_EQ(GetPixel(cv.dc, 5, 5), kWhite);
    EXPECT_EQ(GetPixel(cv.dc, 3, 3), RGB(1, 2, 3));
    DeleteObject(clip);
}

TEST(Regions, PolygonRegionOfAConcaveShape) {
    // A U: two arms joined at the bottom.
    const POINT u[] = {{0, 0}, {10, 0}, {10, 30}, {20, 30}, {20, 0}, {30, 0}, {30, 40}, {0, 40}};
    HRGN rgn = CreatePolygonRgn(u, 8, ALTERNATE);
    ASSERT_NE(rgn, nullptr);
    // The gap between the arms covers columns 10 to 19 and rows 0 to 29, so 15,29 is its last row.
    // Right and bottom edges are exclusive: 30,20 and 5,40 are outside, while 29,39 is still in.
    struct Probe {
        int x, y;
        bool in;
    } probes[] = {{5, 5, true}, {25, 5, true}, {15, 5, false}, {15, 29, false}, {15, 35, true},
                  {0, 0, true}, {29, 39, true}, {30, 20, false}, {5, 40, false}, {-1, 20, false}};
    for (const Probe& p : probes) EXPECT_EQ(PtInRegion(rgn, p.x, p.y) != 0, p.in) << p.x << "," << p.y;
    RECT box;
    // More than one rectangle is needed for a U, hence a complex region.
    EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 40);
    DeleteObject(rgn);
}

TEST(Regions, CombineAndClipDrawing) {
    // CombineRgn writes into a region that already exists, so out starts as an empty one. The
    // boxes overlap from 5 to 9: 2,2 is only in a, 7,7 is in both and 12,12 is only in b.
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        bool at2_2, at7_7, at12_12;
    } cases[] = {{RGN_AND, false, true, false}, {RGN_OR, true, true, true}, {RGN_XOR, true, false, true},
                 {RGN_DIFF, true, false, false}};
    for (const Case& c : cases) {
        CombineRgn(out, a, b, c.mode);
        EXPECT_EQ(PtInRegion(out, 2, 2) != 0, c.at2_2) << c.mode;
        EXPECT_EQ(PtInRegion(out, 7, 7) != 0, c.at7_7) << c.mode;
        EXPECT_EQ(PtInRegion(out, 12, 12) != 0, c.at12_12) << c.mode;
    }
    Canvas cv(20, 20);
    // The loop leaves the RGN_DIFF result in out, so the region is built again for clipping.
    CombineRgn(out, a, b, RGN_XOR);
    SelectClipRgn(cv.dc, out);
    RECT all{0, 0, 20, 20};
    FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The clip must go before reading: GetPixel gives white outside it, so 7,7 and 17,17 would
    // look untouched even if they had been painted.
    SelectClipRgn(cv.dc, nullptr);
    EXPECT_EQ(GetPixel(cv.dc, 2, 2), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 7, 7), kWhite);
    EXPECT_EQ(GetPixel(cv.dc, 12, 12), kBlack);
    EXPECT_EQ(GetPixel(cv.dc, 17, 17), kWhite);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(out);
}

TEST(Dibs, ColourTablesAreHonouredAndRowsRunBottomUp) {
    // 4x2, 8 bits per pixel, bottom-up: the first row in memory is the bottom row.
    struct {
        // BITMAPINFO declares a single colour entry, so the header and a longer table are laid out
        // together here and cast for the call.
        BITMAPINFOHEADER h;
        RGBQUAD colours[3];
    } info{};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = 4;
    info.h.biHeight = 2;
    info.h.biPlanes = 1;
    info.h.biBitCount = 8;
    info.h.biClrUsed = 3;
    // RGBQUAD stores blue, green, red, the reverse of the order of RGB().
    info.colours[0] = RGBQUAD{0, 0, 255, 0};  // red
    info.colours[1] = RGBQUAD{0, 255, 0, 0};  // green
    info.colours[2] = RGBQUAD{255, 0, 0, 0};  // blue
    // DIB rows are padded to four bytes, which four 8-bit pixels fill exactly. The first four
    // indices give the bottom row red, green, blue, red.
    const BYTE bits[8] = {0, 1, 2, 0, 2, 2, 1, 1};
    Canvas cv(8, 8);
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
    // Drawn at 1,1, so the bottom row in memory lands on y = 2 and the top one on y = 1. The
    // result counts scan lines.
    EXPECT_EQ(SetDIBitsToDevice(cv.dc, 1, 1, 4, 2, 0, 0, 0, 2, bits, bmi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(cv.dc, 1, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(cv.dc, 2, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(cv.dc, 3, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(cv.dc, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(cv.dc, 4, 1), RGB(0, 255, 0));
    Canvas big(8, 4);
    // The result is the 2 source lines, not the 4 rows painted. Pixel 5,3 comes from column 2 of
    // the bottom row, which is blue.
    EXPECT_EQ(StretchDIBits(big.dc, 0, 0, 8, 4, 0, 0, 4, 2, bits, bmi, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(GetPixel(big.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(big.dc, 7, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(big.dc, 5, 3), RGB(0, 0, 255));

    // GetDIBits gives 24-bit bottom-up rows: blue, green, red bytes.
    BITMAPINFO out{};
    out.bmiHeader.biSize = sizeof out.bmiHeader;
    out.bmiHeader.biWidth = 8;
    out.bmiHeader.biHeight = 8;
    out.bmiHeader.biPlanes = 1;
    out.bmiHeader.biBitCount = 24;
    std::vector<BYTE> rows(8 * 24);
    // GetDIBits requires a bitmap that is not selected into a DC, so it is taken out for the call
    // and put back after it.
    SelectObject(cv.dc, cv.old);
    EXPECT_EQ(GetDIBits(cv.dc, cv.bitmap, 0, 8, rows.data(), &out, DIB_RGB_COLORS), 8);
    SelectObject(cv.dc, cv.bitmap);
    // Top-down row 2 is the sixth row from the bottom.
    const BYTE* px = &rows[5 * 24 + 1 * 3];
    // Row 5 from the bottom is y = 7 - 5 = 2, and the offset of 3 bytes is x = 1: the red pixel
    // drawn above.
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 255);
}

TEST(Objects, DeletingASelectedObjectWaitsForItsRelease) {
    Canvas cv(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(cv.dc, brush);
    EXPECT_TRUE(DeleteObject(brush));
    RECT r{0, 0, 2, 2};
    FillRect(cv.dc, &r, brush);  // still usable while selected
    EXPECT_EQ(GetPixel(cv.dc, 0, 0), RGB(1, 2, 3));
    SelectObject(cv.dc, old);
    // Releasing the brush completes the deletion, and the handle then has no type.
    EXPECT_EQ(GetObjectType(brush), 0u);
    LOGFONT lf{};
    lf.lfHeight = -200;
    // Six bytes are the five letters and the closing zero.
    std::memcpy(lf.lfFaceName, "Arial", 6);
    HFONT font = CreateFontIndirect(&lf);
    LOGFONT back{};
    // 60 bytes are five 4-byte LONGs, eight single bytes and a 32-byte face name, so LONG has to
    // stay four bytes wide on every platform.
    EXPECT_EQ(GetObject(font, sizeof back, &back), 60);
    EXPECT_EQ(back.lfHeight, -200);
    EXPECT_STREQ(back.lfFaceName, "Arial");
    DeleteObject(font);
}

TEST(Objects, SaveAndRestoreDCState) {
    Canvas cv(4, 4);
    SetROP2(cv.dc, R2_NOT);
    SetWindowOrgEx(cv.dc, 5, 6, nullptr);
    int level = SaveDC(cv.dc);
    SetROP2(cv.dc, R2_COPYPEN);
    SetWindowOrgEx(cv.dc, 0, 0, nullptr);
    EXPECT_TRUE(RestoreDC(cv.dc, level));
    EXPECT_EQ(GetROP2(cv.dc), R2_NOT);
    POINT org;
    GetWindowOrgEx(cv.dc, &org);
    EXPECT_EQ(org.x, 5);
    EXPECT_EQ(org.y, 6);
    // The first restore removed the saved level, so the same number cannot be used again.
    EXPECT_FALSE(RestoreDC(cv.dc, level));
}

}  // namespace

namespace {

TEST(Dibs, AColourCountPastTheDepthIsHeldToIt) {
    // biClrUsed above 2^31 from a file: the table still has the depth's two colours.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[2];
    } info{};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = 2;
    info.h.biHeight = 1;
    info.h.biPlanes = 1;
    info.h.biBitCount = 1;
    // One bit per pixel allows two colours. Taken at its word, this count would read far past the
    // table, and in a signed 32-bit int it would be negative.
    info.h.biClrUsed = 0x80000001u;
    info.colours[1] = RGBQUAD{0, 0, 255, 0};
    // The highest bit is the leftmost pixel, and 0x40 is binary 01000000.
    const BYTE bits[4] = {0x40, 0, 0, 0};  // pixel 0 colour 0, pixel 1 colour 1
    Canvas cv(4, 4);
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
    EXPECT_EQ(SetDIBitsToDevice(cv.dc, 0, 0, 2, 1, 0, 0, 0, 1, bits, bmi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(GetPixel(cv.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(cv.dc, 1, 0), RGB(255, 0, 0));
}

TEST(Dibs, ABandOfScanLinesLandsOnItsRowsOnly) {
    // A 1x4 bottom-up 24-bit DIB handed over as scan lines 1 and 2 (counted from the bottom).
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    // One 24-bit pixel takes three bytes, padded to four per row.
    const BYTE band[8] = {0, 0, 255, 0, /* scan 1: red */ 255, 0, 0, 0 /* scan 2: blue */};
    Canvas cv(1, 4, RGB(9, 9, 9));
    // The 1 and 2 before band are the first scan line and the number of lines. Scan n of this
    // four-row image belongs at y = 3 - n, so scan 1 goes to row 2 and scan 2 to row 1.
    EXPECT_EQ(SetDIBitsToDevice(cv.dc, 0, 0, 1, 4, 0, 0, 1, 2, band, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(cv.dc, 0, 0), RGB(9, 9, 9));  // scan 3
    EXPECT_EQ(GetPixel(cv.dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(cv.dc, 0, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(cv.dc, 0, 3), RGB(9, 9, 9));  // scan 0
    // Formats it cannot read are refused.
    info.bmiHeader.biCompression = BI_RLE8;
    EXPECT_EQ(SetDIBitsToDevice(cv.dc, 0, 0, 1, 4, 0, 0, 0, 4, band, &info, DIB_RGB_COLORS), 0);
}

}  // namespace

namespace {

TEST(Palettes, PaletteColoursAndTablesOnATrueColourSurface) {
    Canvas cv(4, 2);
    // Palette-relative colours draw as their RGB value.
    HBRUSH brush = CreateSolidBrush(PALETTERGB(1, 2, 3));
    RECT r{0, 0, 1, 1};
    FillRect(cv.dc, &r, brush);
    EXPECT_EQ(GetPixel(cv.dc, 0, 0), RGB(1, 2, 3));
    DeleteObject(brush);
    // PALETTERGB marks the colour in its top byte, which must be gone from the result.
    EXPECT_EQ(GetNearestColor(cv.dc, PALETTERGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetDeviceCaps(cv.dc, SIZEPALETTE), 0);
    PALETTEENTRY sys[4];
    EXPECT_EQ(GetSystemPaletteEntries(cv.dc, 0, 4, sys), 0u);

    // A selected palette serves DIB_PAL_COLORS tables.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    // LOGPALETTE already contains one entry, so the buffer's two extra ones make three.
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
    lp->palPalEntry[1] = PALETTEENTRY{200, 100, 50, 0};
    lp->palPalEntry[2] = PALETTEENTRY{5, 6, 7, 0};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_NE(pal, nullptr);
    HPALETTE old = SelectPalette(cv.dc, pal, FALSE);
    EXPECT_NE(old, nullptr);
    RealizePalette(cv.dc);
    struct {
        BITMAPINFOHEADER h;
        // With DIB_PAL_COLORS the table holds 16-bit indices into the selected palette instead of
        // colours.
        WORD indices[2];
    } info{};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = 2;
    info.h.biHeight = -1;  // top-down
    info.h.biPlanes = 1;
    info.h.biBitCount = 8;
    info.h.biClrUsed = 2;
    // Lookup takes two steps: pixel byte 0 picks indices[0], which is 2, and palette entry 2 is 5,
    // 6, 7. Byte 1 leads to entry 1 in the same way.
    info.indices[0] = 2;
    info.indices[1] = 1;
    const BYTE bits[4] = {0, 1, 0, 0};
    SetDIBitsToDevice(cv.dc, 0, 1, 2, 1, 0, 0, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_PAL_COLORS);
    EXPECT_EQ(GetPixel(cv.dc, 0, 1), RGB(5, 6, 7));
    EXPECT_EQ(GetPixel(cv.dc, 1, 1), RGB(200, 100, 50));
    // The old palette goes back in first, so pal is no longer selected when it is deleted.
    SelectPalette(cv.dc, old, FALSE);
    DeleteObject(pal);

    // On a monochrome DC the nearest colour is black or white.
    HDC mono = CreateCompatibleDC(nullptr);
    // No bitmap is selected here, so the DC still has the monochrome one it was created with.
    EXPECT_EQ(GetNearestColor(mono, RGB(230, 230, 230)), RGB(255, 255, 255));
    EXPECT_EQ(GetNearestColor(mono, RGB(40, 40, 90)), RGB(0, 0, 0));
    DeleteDC(mono);
}

}  // namespace
