// What a dimension draws: extension and dimension lines, terminators by the
// style bits, and the measured text in its cleared box, on the output DC and
// on screen.
#include "dimension_fixture.h"

#include <algorithm>
#include <cmath>

#include "model/dispatch.h"
#include "model/units.h"
#include "support/memory_canvas.h"

namespace {

// The dimension's ends: B (400, 160) and C (100, 160); the measured ends A
// (400, 100) and D (100, 100).
const Seg kExtensionA = {400, 105, 400, 167};
// Each extension line starts 5 units away from its measured point, at 105, and runs 7 past the
// dimension line at 160.
const Seg kExtensionD = {100, 105, 100, 167};
const Seg kDimensionLine = {100, 160, 400, 160};

// With the style at 0 there are exactly three lines and no terminator. The measured 300 units at
// 10 to the inch make 30 inches, written as 2'-6".
TEST_F(Dimensions, PlainDimensionDrawsItsLinesAndTheLengthInAClearedBox) {
    const Picture picture = Record();
    const std::vector<Seg> segments = picture.Segments();
    EXPECT_EQ(segments.size(), 3u);
    EXPECT_TRUE(picture.Has(kExtensionA));
    EXPECT_TRUE(picture.Has(kExtensionD));
    EXPECT_TRUE(picture.Has(kDimensionLine));
    EXPECT_EQ(picture.Polygons().size(), 0u);
    EXPECT_EQ(picture.Ellipses().size(), 0u);
    ASSERT_EQ(picture.Texts().size(), 1u);
    EXPECT_EQ(picture.Texts()[0], "2'-6\"");
    // The box is centred on the label, at (250, 160).
    ASSERT_EQ(picture.Fills().size(), 1u);
    const RECT box = picture.Fills()[0];
    // The box edges are whole pixels, so its centre may lie a little off the label's point.
    EXPECT_NEAR((box.left + box.right) / 2.0, 250.0, 1.5);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 160.0, 1.5);
    EXPECT_GT(box.right - box.left, box.bottom - box.top);
}

TEST_F(Dimensions, FramedTextGetsTheBoxOutline) {
    // Bit 8 asks for the frame. Its sides are compared with the recorded fill, so the test does
    // not depend on the size of the text.
    Style() = 1u << 8;
    const Picture picture = Record();
    ASSERT_EQ(picture.Fills().size(), 1u);
    const RECT b = picture.Fills()[0];
    for (const Seg& side : {Seg{b.left, b.top, b.right, b.top}, Seg{b.right, b.top, b.right, b.bottom},
                            Seg{b.right, b.bottom, b.left, b.bottom}, Seg{b.left, b.bottom, b.left, b.top}})
        EXPECT_TRUE(picture.Has(side)) << side.x1 << "," << side.y1 << " " << side.x2 << "," << side.y2;
}

TEST_F(Dimensions, EachTerminatorBitDrawsItsKindAtBothEnds) {
    struct Case {
        uint32_t flags;
        int extraSegments, polygons, ellipses;
        std::vector<Seg> atB;
        std::vector<POINT> triangleAtB;
        RECT ellipseAtB;
    };
    // The shapes at B follow from a few sizes. An arrow is 12 long and 3 to each side, so its base
    // is at x = 388; a slash reaches 6 each way; the circles have radius 2 and 6, and their boxes
    // are 2r + 1 wide, 5 and 13. The segment count covers both ends: an open arrow adds two arms
    // at each, 4 in all, and a slash adds 2.
    const Case cases[] = {
        {1u << 0, 0, 2, 0, {}, {{400, 160}, {388, 163}, {388, 157}}, {}},
        {1u << 1, 0, 2, 0, {}, {{400, 160}, {388, 163}, {388, 157}}, {}},
        {1u << 2, 4, 0, 0, {{400, 160, 388, 163}, {400, 160, 388, 157}}, {}, {}},
        {1u << 3, 2, 0, 0, {{394, 166, 406, 154}}, {}, {}},
        {1u << 4, 2, 0, 0, {{406, 166, 394, 154}}, {}, {}},
        {1u << 5, 0, 0, 2, {}, {}, {398, 158, 403, 163}},
        {1u << 6, 0, 0, 2, {}, {}, {394, 154, 407, 167}},
        // The lowest set bit decides.
        {(1u << 3) | (1u << 5), 2, 0, 0, {{394, 166, 406, 154}}, {}, {}},
        {(1u << 5) | (1u << 6), 0, 0, 2, {}, {}, {398, 158, 403, 163}},
        {0, 0, 0, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        Style() = c.flags;
        const Picture picture = Record();
        EXPECT_EQ(picture.Segments().size(), 3u + c.extraSegments);
        EXPECT_TRUE(picture.Has(kDimensionLine));
        for (const Seg& s : c.atB) EXPECT_TRUE(picture.Has(s)) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
        const auto polygons = picture.Polygons();
        ASSERT_EQ(int(polygons.size()), c.polygons);
        if (c.polygons) {
            ASSERT_EQ(polygons[0].size(), 3u);
            // The corners are compared by position, so the tip has to come first and the arms in
            // this order.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(polygons[0][i].x, c.triangleAtB[i].x);
                EXPECT_EQ(polygons[0][i].y, c.triangleAtB[i].y);
            }
            // At C the arrow points the other way.
            EXPECT_EQ(polygons[1][0].x, 100);
            // The base at C is at 100 + 12, the mirror image of 400 - 12 at B.
            EXPECT_EQ(polygons[1][1].x, 112);
        }
        const auto ellipses = picture.Ellipses();
        ASSERT_EQ(int(ellipses.size()), c.ellipses);
        if (c.ellipses) {
            EXPECT_TRUE(EqualRect(&ellipses[0], &c.ellipseAtB));
        }
    }
}

TEST_F(Dimensions, AFilledArrowUsesABrushOfTheDimensionsColour) {
    // The channels have 16 bits, so full red is 0xFFFF here and 0xFF in the recorded brush.
    dimension->colourC[0] = 0xFFFF, dimension->colourC[1] = 0, dimension->colourC[2] = 0;
    Style() = 1u << 0;
    const Picture picture = Record();
    int red = 0;
    // In a brush record word 0 is the style, word 1 holds green and red with red in the low byte,
    // and word 2 holds blue. Pure red is therefore 0x00FF followed by 0, and each of the two
    // arrows creates one such brush.
    for (const MetaRecord& r : picture.records)
        if (r.function == META_CREATEBRUSHINDIRECT && r.params.size() >= 3 && uint16_t(r.params[1]) == 0x00FF &&
            r.params[2] == 0)
            ++red;
    EXPECT_EQ(red, 2);
}

TEST_F(Dimensions, HiddenLineTurnsTheArrowsOutwardsOnStubs) {
    // Bit 7 hides the dimension line and bit 0 asks for filled arrows. Each end then gets a stub
    // 36 long that points away from the other end, which with the two extension lines makes four
    // segments.
    Style() = (1u << 7) | (1u << 0);
    const Picture picture = Record();
    EXPECT_FALSE(picture.Has(kDimensionLine));
    EXPECT_TRUE(picture.Has({400, 160, 436, 160}));
    EXPECT_TRUE(picture.Has({100, 160, 64, 160}));
    EXPECT_EQ(picture.Segments().size(), 4u);
    const auto polygons = picture.Polygons();
    ASSERT_EQ(polygons.size(), 2u);
    // Tip at the end, arms along the stub: it points toward the other end.
    EXPECT_EQ(polygons[0][0].x, 400);
    EXPECT_EQ(polygons[0][1].x, 412);
    EXPECT_EQ(polygons[0][2].x, 412);
    // Without a terminator kind there are no stubs.
    Style() = 1u << 7;
    EXPECT_EQ(Record().Segments().size(), 2u);
}

TEST_F(Dimensions, OutputCirclesKeepTheirRadiusBeforeTheOutputScale) {
    // The zoom must not enter the result: radius 2 gives (2 * 2 + 1) * 3 = 15 and radius 6 gives
    // 13 * 3 = 39. A radius doubled by the zoom would give 27 and 75.
    settings->zoom = 2.0f;
    struct Case {
        uint32_t flags;
        int side;  // (2 r + 1) at scale 3
    };
    for (const Case& c : {Case{1u << 5, 15}, Case{1u << 6, 39}}) {
        SCOPED_TRACE(c.flags);
        Style() = c.flags;
        const auto ellipses = Record(3.0f).Ellipses();
        ASSERT_EQ(ellipses.size(), 2u);
        for (const RECT& e : ellipses) {
            EXPECT_EQ(e.right - e.left, c.side);
            EXPECT_EQ(e.bottom - e.top, c.side);
        }
    }
}

// The length is measured between the model points, not on the screen.
TEST_F(Dimensions, TurnedZoomedOrPerspectiveViewsReadTheModelLength) {
    struct Case {
        float tilt, turn, zoom;
        uint8_t perspective;
    };
    // Zoom, rotation and perspective all change the drawn length; at zoom 0.5 the line covers 150
    // units instead of 300, but the text has to stay the same.
    for (const Case& c : {Case{0, 0, 0.5f, 0}, Case{20, 330, 1.0f, 0}, Case{20, 330, 2.0f, 1}, Case{0, 60, 1.0f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.tilt << " " << c.turn << " " << c.zoom);
        LookAt(PlaneFront, c.tilt, c.turn);
        settings->zoom = c.zoom;
        gPerspectiveOn = c.perspective;
        const std::vector<std::string> texts = Record().Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "2'-6\"");
    }
    // This is a global, so it is cleared for whatever draws next.
    gPerspectiveOn = 0;
}

TEST_F(Dimensions, WithoutALabelNothingIsWritten) {
    auto* record = static_cast<DimensionRecord*>(dimension->typeData);
    ObjectRecord* label = record->label;
    record->label = nullptr;
    const Picture picture = Record();
    // The label is put back as soon as the picture is taken, before any check, so the record is
    // whole again whatever the checks find.
    record->label = label;
    EXPECT_EQ(picture.Segments().size(), 3u);
    EXPECT_EQ(picture.Texts().size(), 0u);
    EXPECT_EQ(picture.Fills().size(), 0u);
}

// One condition is broken at a time: the record is put back before a point is taken away, and the
// four points are restored before the type changes. Each empty picture thus has a single cause.
TEST_F(Dimensions, NoRecordOrTooFewPointsDrawsNothing) {
    void* record = dimension->typeData;
    dimension->typeData = nullptr;
    EXPECT_EQ(Record().Segments().size(), 0u);
    dimension->typeData = record;
    dimension->pointCount = 3;
    EXPECT_EQ(Record().Segments().size(), 0u);
    dimension->pointCount = 4;
    dimension->type = 103;
    EXPECT_EQ(Record().Segments().size(), 0u);
}

TEST_F(Dimensions, TheMovePreviewDrawsTheLinesDisplaced) {
    // All other fields are zero, so the displacement is (10, 5): the line from (100, 160) to (400,
    // 160) moves to (110, 165) and (410, 165). The original line must not be drawn as well.
    DragRecord block{};
    block.currentX = 10.0f, block.currentY = 5.0f;
    const Picture picture = Record(1.0f, DrawAll | PreviewMove, &block);
    EXPECT_TRUE(picture.Has({110, 165, 410, 165}));
    EXPECT_FALSE(picture.Has(kDimensionLine));
}

// On screen: the box is the text's extent plus one, grown by the zoom
// rounded, and cleared in the background colour.
// A label height from a file times the output scale or the zoom can leave the
// font height's range: the text is still written, in the largest face.
TEST_F(Dimensions, ALabelHeightBeyondTheFontRangeStillWritesTheText) {
    ObjectRecord* label = static_cast<DimensionRecord*>(dimension->typeData)->label;
    ASSERT_NE(label, nullptr);
    // A reference into the label's own record, so the heights set below are the ones the drawing
    // reads.
    LOGFONT& font = static_cast<DimensionLabelRecord*>(label->typeData)->font;
    // Both signs are tried, because a negative font height means character height and a positive
    // one cell height. Times 8, either is far outside the range of a 32-bit LONG.
    for (LONG height : {LONG(-2147483647), LONG(2147483647)}) {
        SCOPED_TRACE(height);
        font.lfHeight = height;
        const Picture printed = Record(8.0f);
        ASSERT_EQ(printed.Texts().size(), 1u);
        EXPECT_EQ(printed.Texts()[0], "2'-6\"");
        // The same height on the screen path, where the zoom does the multiplying. Only completion
        // matters here, as the canvas is not examined.
        settings->zoom = 8.0f;
        Canvas canvas(500, 300);
        DrawObject(canvas.dc(), dimension, nullptr, DrawAll, nullptr);
        settings->zoom = 1.0f;
    }
}

TEST_F(Dimensions, OnScreenTheBoxGrowsByTheRoundedZoom) {
    // The canvas is grey and the DC's background colour white, so the white pixels mark the
    // cleared box.
    constexpr COLORREF kGrey = RGB(128, 128, 128), kPaper = RGB(255, 255, 255);
    for (float zoom : {1.0f, 0.25f}) {
        SCOPED_TRACE(zoom);
        settings->zoom = zoom;
        Canvas canvas(500, 300);
        HBRUSH grey = CreateSolidBrush(kGrey);
        RECT all = {0, 0, 500, 300};
        FillRect(canvas.dc(), &all, grey);
        DeleteObject(grey);
        SetBkColor(canvas.dc(), kPaper);
        DrawObject(canvas.dc(), dimension, nullptr, DrawAll, nullptr);
        // The limits start reversed, so the first white pixel sets all four; if none is found,
        // right stays -1 and the assertion below fails.
        int left = 500, right = -1, top = 300, bottom = -1;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 500; ++x)
                if (canvas.At(x, y) == kPaper) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        // The text measured independently with the label's font at the zoom.
        LOGFONT font = gTextLogFont;
        // The height is negative: -20 at zoom 0.25 becomes -5, and -5.5 is cut back to -5.
        // Truncating after the 0.5 is taken off rounds the size to the nearest whole number.
        font.lfHeight = LONG(std::trunc(ScaleByZoom(float(font.lfHeight)) - 0.5));
        HFONT handle = CreateFontIndirect(&font);
        HGDIOBJ old = SelectObject(canvas.dc(), handle);
        SIZE extent;
        GetTextExtentPoint32(canvas.dc(), "2'-6\"", 5, &extent);
        TEXTMETRIC tm;
        GetTextMetrics(canvas.dc(), &tm);
        SelectObject(canvas.dc(), old);
        DeleteObject(handle);
        const float w = float(extent.cx + 2), h = float(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading);
        const float cx = 250.0f * zoom, cy = 160.0f * zoom;
        // The zoom rounded to a whole number: 1 stays 1, and 0.25 becomes 0, so the small box does
        // not grow.
        const int grow = zoom >= 0.5f ? 1 : 0;
        EXPECT_EQ(left, RoundHalfUpToInt(cx - w / 2) - grow);
        // The scan found the last white pixel; adding 1 turns it into the exclusive edge that the
        // box is computed with.
        EXPECT_EQ(right + 1, RoundHalfUpToInt(cx + w / 2) + 1 + grow);
        EXPECT_EQ(top, RoundHalfUpToInt(cy - h / 2) - grow);
        EXPECT_EQ(bottom + 1, RoundHalfUpToInt(cy + h / 2) + 1 + grow);
    }
}

}  // namespace
