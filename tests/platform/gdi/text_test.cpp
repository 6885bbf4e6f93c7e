// Fonts: face resolution, metrics, text placement, extents, ABC widths and glyph outlines.
#include "gdi_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Exercises GDI text through real device contexts: each test creates a font, selects it, then
// measures, draws or extracts outlines, and compares the results with each other or with numbers
// worked out from the font size. Drawing tests find the ink again with InkRows, while outline
// tests decode the raw glyph buffer through Outline. Every test selects another font before it
// deletes its own, because a font must not be deleted while a DC still holds it.
HFONT Arial(int height, int weight = FW_NORMAL) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, 0x34, "Arial");
}

// Rows that hold ink of colour c, as [top, bottom].
void InkRows(const Canvas& cv, COLORREF c, int* top, int* bottom, int* left = nullptr, int* right = nullptr) {
    *top = 1 << 20;
    *bottom = -1;
    // These start values mark an empty result: with no pixel of colour c the top stays far below
    // the bottom of -1, so range checks in the callers fail instead of passing by chance.
    int l = 1 << 20, r = -1;
    // Only exact matches count, so a pixel blended between text and background colour would not be
    // taken as ink.
    for (int y = 0; y < cv.height; ++y)
        for (int x = 0; x < cv.width; ++x)
            if (GetPixel(cv.dc, x, y) == c) {
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y);
                l = std::min(l, x);
                r = std::max(r, x);
            }
    if (left) *left = l;
    if (right) *right = r;
}

TEST(Fonts, NegativeHeightsAreCharacterHeightsAndPositiveOnesCellHeights) {
    Canvas cv(4, 4);
    for (int h : {-11, -12, -20, -200}) {
        HFONT f = Arial(h);
        HGDIOBJ old = SelectObject(cv.dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
        // A negative height asks for the em size, which is the cell height less the internal
        // leading: for -12 the difference must be exactly 12, whatever the cell height turns out
        // to be.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -h);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        SelectObject(cv.dc, old);
        DeleteObject(f);
    }
    for (int h : {16, 20, 40}) {
        HFONT f = Arial(h);
        HGDIOBJ old = SelectObject(cv.dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
        // A positive height asks for the whole cell, leading included. One pixel of slack leaves
        // room for rounding when the face is scaled to fit.
        EXPECT_NEAR(tm.tmHeight, h, 1);
        // Leading above zero shows that the em came out smaller than the cell, so the height was
        // not simply taken as the em size.
        EXPECT_GT(tm.tmInternalLeading, 0);
        SelectObject(cv.dc, old);
        DeleteObject(f);
    }
}

// Font sizes read from files can be any LONG: the face is made at most 4096
// pixels high and wide, and text measures and draws with it.
TEST(Fonts, ExtremeHeightsAndWidthsAreHeldToTheLargestSize) {
    Canvas cv(8, 8);
    // INT_MIN has no positive counterpart in an int, so negating it overflows, while INT_MIN + 1
    // still negates to INT_MAX. The rows with -12 keep the height ordinary and put only the width
    // out of range.
    const struct {
        int height, width;
    } cases[] = {{INT_MIN, 0}, {INT_MAX, 0}, {-5000, 0}, {-12, INT_MAX}, {INT_MIN + 1, INT_MAX}, {-12, INT_MIN}};
    for (const auto& c : cases) {
        HFONT f = CreateFont(c.height, c.width, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0x34, "Arial");
        ASSERT_NE(f, nullptr);
        HGDIOBJ old = SelectObject(cv.dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(cv.dc, &tm)) << c.height << " x " << c.width;
        const int em = tm.tmHeight - tm.tmInternalLeading;
        EXPECT_GE(em, 1) << c.height << " x " << c.width;
        EXPECT_LE(em, 4096) << c.height << " x " << c.width;
        SIZE size = {};
        EXPECT_TRUE(GetTextExtentPoint32(cv.dc, "W", 1, &size));
        EXPECT_GT(size.cx, 0);
        // 'W' is wider than an average character, so its advance may exceed the size limit; twice
        // the limit still catches a runaway width.
        EXPECT_LE(size.cx, 2 * 4096);
        EXPECT_TRUE(TextOut(cv.dc, 0, 0, "W", 1));
        SelectObject(cv.dc, old);
        DeleteObject(f);
    }
}

TEST(Fonts, ArialMeasuresLikeItsMetricCompatibleFace) {
    // Liberation Sans shares Arial's advance widths: at 2048 units per em, 'i' advances 455
    // and 'W' 1933, so at 2048 pixels they are exact; at -12 they round.
    Canvas cv(4, 4);
    // At this height one font unit is one pixel. At -12 the same advances would be 455 * 12 / 2048
    // = 2.67 and 1933 * 12 / 2048 = 11.33, and rounding would hide small errors.
    HFONT f = Arial(-2048);
    SelectObject(cv.dc, f);
    SIZE s;
    ASSERT_TRUE(GetTextExtentPoint32(cv.dc, "i", 1, &s));
    EXPECT_NEAR(s.cx, 455, 1);
    ASSERT_TRUE(GetTextExtentPoint32(cv.dc, "W", 1, &s));
    EXPECT_NEAR(s.cx, 1933, 1);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, ExtentOfAWordIsTheSumOfItsAdvances) {
    Canvas cv(4, 4);
    HFONT f = Arial(-12);
    SelectObject(cv.dc, f);
    const char* word = "Carvette";
    int sum = 0;
    for (const char* p = word; *p; ++p) {
        ABC abc;
        // Going through BYTE keeps a char above 127 from being sign-extended into a huge character
        // code where char is signed.
        ASSERT_TRUE(GetCharABCWidths(cv.dc, UINT(BYTE(*p)), UINT(BYTE(*p)), &abc));
        SIZE one;
        GetTextExtentPoint32(cv.dc, p, 1, &one);
        // The A and C spacings are signed and may be negative, but abcB is unsigned; without the
        // cast the sum would be done in unsigned arithmetic.
        EXPECT_EQ(abc.abcA + int(abc.abcB) + abc.abcC, one.cx) << *p;
        sum += one.cx;
    }
    SIZE s;
    ASSERT_TRUE(GetTextExtentPoint32(cv.dc, word, int(std::strlen(word)), &s));
    // Equality means that no kerning is applied between letters, so callers may add up single
    // advances to find a position inside a word.
    EXPECT_EQ(s.cx, sum);
    TEXTMETRIC tm;
    GetTextMetrics(cv.dc, &tm);
    EXPECT_EQ(s.cy, tm.tmHeight);
    // The sum check would still pass if every advance were wrong by the same scale. These bounds
    // tie eight letters to between 3.75 and 7.5 pixels each on average.
    EXPECT_GT(sum, 30);
    EXPECT_LT(sum, 60);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, AlignmentPlacesTheReferencePoint) {
    HFONT f = Arial(-20);
    struct Case {
        UINT align;
        const char* name;
    } cases[] = {{TA_BASELINE, "baseline"}, {TA_TOP, "top"}, {TA_BOTTOM, "bottom"},
                 {TA_BASELINE | TA_RIGHT, "right"}, {TA_BASELINE | TA_CENTER, "center"}};
    for (const Case& c : cases) {
        // A fresh canvas for each case keeps the ink of earlier alignments out of the measured
        // bounds.
        Canvas cv(120, 80);
        SelectObject(cv.dc, f);
        SetBkMode(cv.dc, TRANSPARENT);
        SetTextAlign(cv.dc, c.align);
        TEXTMETRIC tm;
        GetTextMetrics(cv.dc, &tm);
        SIZE ext;
        GetTextExtentPoint32(cv.dc, "HH", 2, &ext);
        TextOut(cv.dc, 60, 40, "HH", 2);
        int top, bottom, left, right;
        InkRows(cv, RGB(0, 0, 0), &top, &bottom, &left, &right);
        // 'H' sits on the baseline: its lowest ink row is the one above it.
        int baseline = (c.align & TA_BASELINE) == TA_BASELINE ? 40 : (c.align & TA_BOTTOM) ? 40 - tm.tmDescent : 40 + tm.tmAscent;
        // The reference y is 40. With TA_TOP it is the top of the cell, so the baseline lies an
        // ascent lower; with TA_BOTTOM it is the cell's bottom, so the baseline lies a descent
        // higher.
        EXPECT_EQ(bottom, baseline - 1) << c.name;
        EXPECT_GT(bottom - top, 10) << c.name;
        // TA_CENTER (6) contains the TA_RIGHT bit (2), as TA_BASELINE (24) contains TA_BOTTOM (8).
        // The combined values are therefore compared whole and first; a single-bit test in front
        // would take centred text for right-aligned.
        int x0 = (c.align & TA_CENTER) == TA_CENTER ? 60 - ext.cx / 2 : (c.align & TA_RIGHT) ? 60 - ext.cx : 60;
        EXPECT_GE(left, x0) << c.name;
        EXPECT_LE(right, x0 + ext.cx) << c.name;
        // The ink starts a little right of the origin because of the side bearing of 'H'; more
        // than 3 pixels would mean a misplaced string.
        EXPECT_LE(left - x0, 3) << c.name;
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(f);
}

TEST(Text, UpdateCPAdvancesTheCurrentPosition) {
    Canvas cv(200, 40);
    HFONT f = Arial(-12);
    SelectObject(cv.dc, f);
    SetTextAlign(cv.dc, TA_UPDATECP | TA_BASELINE);
    MoveToEx(cv.dc, 10, 30, nullptr);
    SIZE a, b;
    GetTextExtentPoint32(cv.dc, "Car", 3, &a);
    GetTextExtentPoint32(cv.dc, "vette", 5, &b);
    TextOut(cv.dc, 999, 999, "Car", 3);  // the position, not the arguments, places the text
    TextOut(cv.dc, 999, 999, "vette", 5);
    POINT p;
    GetCurrentPositionEx(cv.dc, &p);
    // The second call starts where the first one ended, so both extents add to the starting x of
    // 10.
    EXPECT_EQ(p.x, 10 + a.cx + b.cx);
    EXPECT_EQ(p.y, 30);
    int top, bottom;
    InkRows(cv, RGB(0, 0, 0), &top, &bottom);
    EXPECT_EQ(bottom, 29);  // no descenders in "Carvette"
    EXPECT_LT(top, 29);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, OpaqueModeFillsTheCellAndTransparentLeavesIt) {
    HFONT f = Arial(-12);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        // Blue differs from both the text and the background colour, so untouched pixels can be
        // told from drawn ones.
        Canvas cv(80, 30, RGB(0, 0, 255));
        SelectObject(cv.dc, f);
        SetBkMode(cv.dc, mode);
        SetBkColor(cv.dc, RGB(0, 255, 0));
        SetTextColor(cv.dc, RGB(255, 0, 0));
        TextOut(cv.dc, 5, 5, "ab", 2);
        SIZE ext;
        GetTextExtentPoint32(cv.dc, "ab", 2, &ext);
        int green = 0, red = 0;
        for (COLORREF p : cv.Pixels()) {
            green += p == RGB(0, 255, 0);
            red += p == RGB(255, 0, 0);
        }
        EXPECT_GT(red, 10);
        // The total matches the cell area only if every cell pixel is pure red or pure green and
        // none lies outside, so blended glyph edges would fail here too.
        if (mode == OPAQUE) EXPECT_EQ(green + red, ext.cx * ext.cy);
        else EXPECT_EQ(green, 0);
        // The cell covers columns 5 to 5 + cx - 1, which makes this the first column to its right.
        EXPECT_EQ(GetPixel(cv.dc, 5 + ext.cx, 5), RGB(0, 0, 255));
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(f);
}

// One decoded contour: its start point, then its curve records as primitive type and points. Each
// record continues from the last point before it, so the start is not repeated. The points are
// copies and outlive the raw buffer.
struct Contour {
    POINTFX start;
    std::vector<std::pair<WORD, std::vector<POINTFX>>> curves;
};

// The whole part is signed and the fraction always counts upwards: -0.25 is held as value -1 and
// fract 49152, giving -1 + 0.75. A double holds each such sum exactly, so results can be compared
// with ==.
double Fx(FIXED f) {
    return f.value + f.fract / 65536.0;
}

// Asks for the size with a null buffer, fetches the data with a second call, then walks it contour
// by contour. Checks here do not abort, since a gtest ASSERT cannot be used in a function that
// returns a value.
std::vector<Contour> Outline(HDC dc, char c, GLYPHMETRICS* gm) {
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    DWORD size = GetGlyphOutline(dc, UINT(BYTE(c)), GGO_NATIVE, gm, 0, nullptr, &identity);
    EXPECT_NE(size, GDI_ERROR);
    std::vector<BYTE> buf(size);
    EXPECT_EQ(GetGlyphOutline(dc, UINT(BYTE(c)), GGO_NATIVE, gm, size, buf.data(), &identity), size);
    std::vector<Contour> out;
    size_t at = 0;
    // A remainder too short for a header ends the loop and is then reported by the size comparison
    // after it.
    while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
        TTPOLYGONHEADER h;
        // Records are copied out because a byte offset in the buffer promises no alignment for the
        // struct.
        std::memcpy(&h, &buf[at], sizeof h);
        EXPECT_EQ(h.dwType, DWORD(TT_POLYGON_TYPE));
        // cb counts the header and its curves. A value of 0 would keep the loop at the same place
        // forever, and one past the buffer's end would read beyond it.
        if (h.cb < sizeof h || at + h.cb > buf.size()) {
            ADD_FAILURE() << "bad contour size";
            break;
        }
        Contour ct;
        ct.start = h.pfxStart;
        size_t p = at + sizeof h;
        while (p < at + h.cb) {
            WORD type, count;
            std::memcpy(&type, &buf[p], 2);
            std::memcpy(&count, &buf[p + 2], 2);
            std::vector<POINTFX> pts(count);
            std::memcpy(pts.data(), &buf[p + 4], count * sizeof(POINTFX));
            ct.curves.emplace_back(type, pts);
            // Each record is two WORDs followed by 8-byte points, so a line with one point takes
            // 12 bytes.
            p += 4 + count * sizeof(POINTFX);
        }
        EXPECT_EQ(p, at + h.cb);
        out.push_back(ct);
        at += h.cb;
    }
    EXPECT_EQ(at, buf.size());
    return out;
}

TEST(GlyphOutlines, ContoursAreClosedAndInTheRequestedSize) {
    // Expected counts are outer shapes plus holes: 'O' has a ring's two edges, 'B' an outline and
    // two holes, 'i' a stem and a dot.
    struct Case {
        char c;
        size_t contours;
    } cases[] = {{'O', 2}, {'l', 1}, {'B', 3}, {'i', 2}};
    for (int height : {-100, -200}) {
        Canvas cv(4, 4);
        HFONT f = Arial(height);
        SelectObject(cv.dc, f);
        for (const Case& c : cases) {
            GLYPHMETRICS gm;
            std::vector<Contour> contours = Outline(cv.dc, c.c, &gm);
            EXPECT_EQ(contours.size(), c.contours) << c.c;
            double maxY = -1e9, minY = 1e9;
            for (const Contour& ct : contours) {
                ASSERT_FALSE(ct.curves.empty());
                const POINTFX& last = ct.curves.back().second.back();
                EXPECT_EQ(Fx(last.x), Fx(ct.start.x)) << c.c;
                EXPECT_EQ(Fx(last.y), Fx(ct.start.y)) << c.c;
                for (const auto& curve : ct.curves) {
                    EXPECT_TRUE(curve.first == TT_PRIM_LINE || curve.first == TT_PRIM_QSPLINE);
                    // A quadratic spline needs at least a control point and an end point, a line
                    // only an end point.
                    EXPECT_GE(curve.second.size(), curve.first == TT_PRIM_QSPLINE ? 2u : 1u);
                    for (const POINTFX& p : curve.second) {
                        maxY = std::max(maxY, Fx(p.y));
                        minY = std::min(minY, Fx(p.y));
                    }
                }
            }
            // Y runs up from the baseline; capitals and 'l' stand about 0.72 em tall.
            if (c.c != 'i') {
                // For -100 this accepts 68 to 76, for -200 136 to 152, so the outline must scale
                // with the font.
                EXPECT_NEAR(maxY, -height * 0.72, -height * 0.04) << c.c;
                EXPECT_NEAR(minY, 0, -height * 0.03) << c.c;
            }
            SIZE ext;
            // The length is given as 1 because c.c is a lone char with no terminator after it.
            GetTextExtentPoint32(cv.dc, &c.c, 1, &ext);
            EXPECT_EQ(gm.gmCellIncX, ext.cx) << c.c;
        }
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

TEST(GlyphOutlines, TooSmallABufferFails) {
    Canvas cv(4, 4);
    HFONT f = Arial(-50);
    SelectObject(cv.dc, f);
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    GLYPHMETRICS gm;
    DWORD size = GetGlyphOutline(cv.dc, 'O', GGO_NATIVE, &gm, 0, nullptr, &identity);
    ASSERT_NE(size, GDI_ERROR);
    std::vector<BYTE> buf(size);
    // One byte short must fail outright rather than return part of an outline.
    EXPECT_EQ(GetGlyphOutline(cv.dc, 'O', GGO_NATIVE, &gm, size - 1, buf.data(), &identity), GDI_ERROR);
    EXPECT_NE(GetGlyphOutline(cv.dc, 'O', GGO_METRICS, &gm, 0, nullptr, &identity), GDI_ERROR);
    EXPECT_GT(gm.gmBlackBoxX, 20u);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, FaceNamesWithoutTerminatorAreRead) {
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::memset(lf.lfFaceName, 'A', LF_FACESIZE);  // no NUL: an unknown face, still a usable font
    HFONT f = CreateFontIndirect(&lf);
    Canvas cv(40, 20);
    SelectObject(cv.dc, f);
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(cv.dc, &tm));
    // The requested height holds even when the face name matches nothing.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, DrawTextCentresASingleLine) {
    Canvas cv(100, 30);
    HFONT f = Arial(-12);
    SelectObject(cv.dc, f);
    SetBkMode(cv.dc, TRANSPARENT);
    RECT r{0, 0, 100, 30};
    // DT_CALCRECT writes the measured size into its rectangle, so it gets a copy and r stays whole
    // for the drawing call.
    RECT calc = r;
    // The '&' marks the next letter for underlining and takes no width itself, hence the
    // comparison with plain "Open".
    int h = DrawText(cv.dc, "&Open", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    SIZE ext;
    GetTextExtentPoint32(cv.dc, "Open", 4, &ext);
    EXPECT_EQ(calc.right - calc.left, ext.cx);
    EXPECT_EQ(h, ext.cy);
    DrawText(cv.dc, "&Open", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    int top, bottom, left, right;
    InkRows(cv, RGB(0, 0, 0), &top, &bottom, &left, &right);
    // The ink is not symmetric within its cell, as 'p' descends and 'O' may be underlined, so the
    // centre may be off by up to 3 pixels.
    EXPECT_NEAR((left + right) / 2.0, 50, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 15, 3);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

}  // namespace
