/*
 * Checks the way from a native glyph outline to solid letter objects. OutlineBuilder writes the
 * byte layout that GetGlyphOutline delivers, ConvertGlyphOutline turns its fixed-point coordinates
 * into floats in place, and contours then become polygons. Each contour gets an outer and a
 * companion polygon, kept in two arrays with the same index; holes are cut into both and their
 * entries become null. The last fixture runs the whole path through BuildGlyphShapes for a letter
 * with a curve. Conversion has to come before the shapes are built, because these read the
 * coordinates as floats.
 */
#include <cstring>
#include <vector>

#include "model/glyph_contours.h"
#include "model/text/fixture.h"
#include "model/text3d.h"

namespace {

struct Pt {
    float x, y;
};

// A native outline buffer built from float points (16.16 fixed on the way).
struct OutlineBuilder {
    std::vector<uint8_t> bytes;
    // Offset of the header of the polygon being written. It is an offset and not a pointer because
    // the vector may move its storage as it grows.
    size_t headerAt = 0;

    // The fraction is the low 16 bits and the value is the number rounded down, also below zero.
    // So -2.25 becomes value -3 with fraction 0xC000, that is -3 + 0.75.
    static FIXED Fix(float v) {
        const int32_t f = DoubleToFixed(v);
        FIXED out;
        out.fract = WORD(uint32_t(f) & 0xFFFF);
        out.value = SHORT(f >> 16);
        return out;
    }
    void Put(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void PutPoint(Pt p) {
        POINTFX fx = {Fix(p.x), Fix(p.y)};
        Put(&fx, sizeof fx);
    }
    // Finishes a polygon that is still open, then writes a header with byte count 0. The real
    // count is known only after the curves have been added, and Close fills it in.
    OutlineBuilder& Polygon(Pt start) {
        Close();
        headerAt = bytes.size();
        TTPOLYGONHEADER h = {0, TT_POLYGON_TYPE, {Fix(start.x), Fix(start.y)}};
        Put(&h, sizeof h);
        open = true;
        return *this;
    }
    // Writes a curve record as type, point count and points, 4 bytes plus 8 for each point. A
    // polygon must have been started first, so that the record falls within its byte count.
    OutlineBuilder& Curve(WORD type, std::vector<Pt> points) {
        const WORD count = WORD(points.size());
        Put(&type, 2);
        Put(&count, 2);
        for (Pt p : points) PutPoint(p);
        return *this;
    }
    // Writes the distance from the header to the end of the buffer into the header's first four
    // bytes, so the count covers the header and its curves. It has to be called after the last
    // curve; a second call does nothing.
    void Close() {
        if (!open) return;
        const DWORD cb = DWORD(bytes.size() - headerAt);
        std::memcpy(&bytes[headerAt], &cb, 4);
        open = false;
    }
    bool open = false;
};

// Copies the bytes out instead of casting, as a position in a byte vector need not be a valid
// address for reading a float structure.
GlyphFloatPoint FloatAt(const std::vector<uint8_t>& bytes, size_t at) {
    GlyphFloatPoint p;
    std::memcpy(&p, &bytes[at], sizeof p);
    return p;
}

}  // namespace

TEST(GlyphMaths, SplinePointsFixedValuesAndMatrices) {
    struct Case {
        float t, x, y;
    };
    // P0 (0, 0), P1 (10, 20), P2 (30, 0).
    for (Case c : {Case{0, 0, 0}, Case{1, 30, 0}, Case{0.5f, 12.5f, 10}}) {
        // Starting from -1 makes sure that the expected 0 at t = 0 was really written. At t = 0.5
        // the weights are 1/4, 1/2 and 1/4: x = 5 + 7.5 = 12.5 and y = 10.
        float x = -1, y = -1;
        QuadraticSplinePoint(0, 0, 10, 20, 30, 0, c.t, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x) << c.t;
        EXPECT_FLOAT_EQ(y, c.y) << c.t;
    }
    EXPECT_EQ(DoubleToFixed(1.0), 65536);
    EXPECT_EQ(DoubleToFixed(-0.5), -32768);
    const MAT2 identity = MakeIdentityMatrix();
    EXPECT_EQ(identity.eM11.value, 1);
    EXPECT_EQ(identity.eM22.value, 1);
    EXPECT_EQ(identity.eM12.value | identity.eM12.fract | identity.eM21.value | identity.eM21.fract, 0);
    const MAT2 shear = MakeShearMatrix(0.5);
    EXPECT_EQ(shear.eM21.fract, 0x8000);
    const MAT2 turn = MakeRotationMatrix(90);
    EXPECT_EQ(int32_t(turn.eM12.value) * 65536 + turn.eM12.fract, 65535);  // sin 90 just below 1
    // The value part rounds down, so an entry just above -1 has the value -1 and keeps the rest in
    // its fraction.
    EXPECT_EQ(turn.eM21.value, -1);
    GlyphPoint p;
    // The last two arguments are scale and pen position: x = 100 + 10 * 0.5 = 105 and y = -(4 *
    // 0.5) = -2. The sign changes because font outlines count y upwards and the design counts it
    // downwards.
    TransformGlyphPoint(&p, 10, 4, kGlyphCurveSample, 0.5f, 100);
    EXPECT_FLOAT_EQ(p.x, 105);
    EXPECT_FLOAT_EQ(p.y, -2);
    EXPECT_EQ(p.flag, kGlyphCurveSample);
}

TEST(GlyphMaths, OutlineConvertsInPlaceAndStopsAtAnOverlongRecord) {
    OutlineBuilder b;
    b.Polygon({1.5f, -2.25f}).Curve(TT_PRIM_LINE, {{3, 4}}).Curve(TT_PRIM_QSPLINE, {{-0.5f, 7}, {8.75f, 0}});
    b.Close();
    std::vector<uint8_t> bytes = b.bytes;
    ConvertGlyphOutline(bytes.data(), uint32_t(bytes.size()));
    // Fixed and float coordinates both take 4 bytes, so offsets survive the conversion. The header
    // is 16 bytes with its start point at 8. The line record begins at 16 with its point at 20,
    // and the spline record at 28 with points at 32 and 40.
    const GlyphFloatPoint start = FloatAt(bytes, 8);
    EXPECT_FLOAT_EQ(start.x, 1.5f);
    EXPECT_FLOAT_EQ(start.y, -2.25f);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 20).x, 3);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 32).x, -0.5f);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 40).x, 8.75f);

    // A header claiming more bytes than the buffer holds converts nothing.
    std::vector<uint8_t> damaged = b.bytes;
    const DWORD cb = DWORD(damaged.size() + 8);
    std::memcpy(&damaged[0], &cb, 4);
    std::vector<uint8_t> before = damaged;
    ConvertGlyphOutline(damaged.data(), uint32_t(damaged.size()));
    EXPECT_EQ(damaged, before);
}

class GlyphTest : public TextTest {
protected:
    // A closed square contour with its closing point.
    static std::vector<GlyphPoint> Square(float x0, float y0, float x1, float y1) {
        return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    }
    // All contours lie one after another in points, and counts gives the length of each, closing
    // point included. A contour's start is the sum of the counts before it.
    struct Contours {
        std::vector<GlyphPoint> points;
        std::vector<uint16_t> counts;
        void Add(const std::vector<GlyphPoint>& c) {
            points.insert(points.end(), c.begin(), c.end());
            counts.push_back(uint16_t(c.size()));
        }
    };
    // Outer and companion polygons of each contour, then the hole cut.
    void Cut(Contours& c, std::vector<ObjectRecord*>* outer, std::vector<ObjectRecord*>* companion) {
        size_t start = 0;
        for (uint16_t n : c.counts) {
            outer->push_back(CreatePolygonFromPoints(c.points.data() + start, n));
            companion->push_back(CreatePolygonFromPoints(c.points.data() + start, n));
            start += n;
        }
        CutGlyphHoles(outer->data(), companion->data(), c.points.data(), c.counts.data(),
                      int32_t(c.counts.size()), 0);
    }
};

TEST_F(GlyphTest, PolygonDropsClosingAndRepeatedStartAndNeedsThreePoints) {
    struct Case {
        std::vector<GlyphPoint> points;
        uint32_t expected;  // 0: no polygon
    };
    const Case cases[] = {
        {Square(0, 0, 10, 10), 4},
        // The start repeated before the closing point is dropped too.
        {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {0, 0, 0}}, 4},
        {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, 3},
        {{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, 0},
    };
    // What counts is the number of points left after the closing ones are dropped: a closed
    // triangle has four points and gives 3, while two distinct points enclose no area and give
    // null.
    for (const Case& c : cases) {
        ObjectRecord* polygon = CreatePolygonFromPoints(c.points.data(), uint32_t(c.points.size()));
        if (!c.expected) {
            EXPECT_EQ(polygon, nullptr);
            continue;
        }
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->type, ObjPolygon);
        EXPECT_EQ(polygon->pointCount, c.expected);
        EXPECT_EQ(gUndoObject, polygon);
        for (PointRecord* p : Points(polygon)) EXPECT_EQ(p->position[2], kGlyphPlaneZ);
    }
    const std::vector<GlyphPoint> square = Square(0, 0, 10, 10);
    // Without a design view no polygon can be made, even from a valid square. The global is
    // cleared as well because the handle is dead once the window is destroyed.
    DestroyWindow(gActiveDesignView);
    gActiveDesignView = nullptr;
    EXPECT_EQ(CreatePolygonFromPoints(square.data(), 5), nullptr);
}

TEST_F(GlyphTest, HoleIsCutThroughABridgeIntoItsContour) {
    Contours c;
    c.Add(Square(0, 0, 100, 100));
    c.Add(Square(30, 30, 70, 70));
    std::vector<ObjectRecord*> outer, companion;
    Cut(c, &outer, &companion);
    EXPECT_EQ(outer[1], nullptr);
    EXPECT_EQ(companion[1], nullptr);
    ASSERT_NE(outer[0], nullptr);
    for (ObjectRecord* o : {outer[0], companion[0]}) {
        // The bridge is walked in both directions, so each of its two end points appears twice: 4
        // + 4 points and 2 duplicates.
        ASSERT_EQ(o->pointCount, 4u + 4u + 2u);
        EXPECT_EQ(CountKind(o, PointBridgeStart), 2);
        EXPECT_EQ(CountKind(o, PointBridgeEnd), 2);
        // Closest pair: container (0, 0) and hole (30, 30). The ring runs
        // K, P, the other hole points, P', K', then K's old successor.
        const std::vector<PointRecord*> p = Points(o);
        // Each corner of the hole is equally far from the container corner nearest to it, 30 in x
        // and y. The expected bridge at (0, 0) therefore depends on the search keeping the first
        // of several equal pairs; changing the comparison or the order of the search would move
        // it.
        const float expected[10][2] = {{0, 0},   {30, 30}, {70, 30},  {70, 70}, {30, 70},
                                       {30, 30}, {0, 0},   {100, 0},  {100, 100}, {0, 100}};
        const uint16_t kinds[10] = {6, 2, 1, 1, 1, 6, 2, 1, 1, 1};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(p[i]->position[0], expected[i][0]) << i;
            EXPECT_EQ(p[i]->position[1], expected[i][1]) << i;
            EXPECT_EQ(p[i]->kind, kinds[i]) << i;
            EXPECT_EQ(p[i]->ownerObject, o);
            // The back links are checked as well as the forward ones, since splicing the hole in
            // has to repair both directions.
            if (i) {
                EXPECT_EQ(p[i]->prev, p[i - 1]);
            }
        }
    }
    EXPECT_EQ(CountObjects(layer), 2);  // outer and companion; the holes are gone
}

TEST_F(GlyphTest, ParityDecidesWhatIsCut) {
    struct Case {
        std::vector<std::vector<GlyphPoint>> contours;
        int objectsLeft;  // outer polygons left
        std::vector<uint32_t> pointCounts;
    };
    // A contour inside an odd number of others is a hole, and inside an even number it is a part
    // of its own. In the last case the four squares have depths 0, 1, 2 and 3, so the second is
    // cut into the first and the fourth into the third, leaving two parts of 4 + 4 + 2 = 10
    // points.
    const Case cases[] = {
        // Side by side: nothing is cut.
        {{Square(0, 0, 40, 40), Square(60, 0, 100, 40)}, 2, {4, 4}},
        // Ring with an island: the island stays a part of its own.
        {{Square(0, 0, 100, 100), Square(20, 20, 80, 80), Square(40, 40, 60, 60)}, 2, {10, 4}},
        // A hole in the island is cut into the island, its innermost container.
        {{Square(0, 0, 100, 100), Square(10, 10, 90, 90), Square(20, 20, 80, 80),
          Square(40, 40, 60, 60)},
         2,
         {10, 10}},
    };
    for (const Case& k : cases) {
        Contours c;
        for (const auto& contour : k.contours) c.Add(contour);
        std::vector<ObjectRecord*> outer, companion;
        Cut(c, &outer, &companion);
        std::vector<uint32_t> counts;
        for (ObjectRecord* o : outer) {
            if (o) counts.push_back(o->pointCount);
        }
        EXPECT_EQ(int(counts.size()), k.objectsLeft);
        EXPECT_EQ(counts, k.pointCounts);
        // The arrays still contain null for the holes that were cut, so FreeObject is called with
        // null here too.
        for (ObjectRecord* o : outer) FreeObject(o);
        for (ObjectRecord* o : companion) FreeObject(o);
    }
}

TEST_F(GlyphTest, CutWithoutAPartnerOrOntoItselfChangesNothing) {
    Contours c;
    c.Add(Square(0, 0, 100, 100));
    c.Add(Square(30, 30, 70, 70));
    std::vector<ObjectRecord*> outer, companion;
    size_t start = 0;
    for (uint16_t n : c.counts) {
        outer.push_back(CreatePolygonFromPoints(c.points.data() + start, n));
        companion.push_back(CreatePolygonFromPoints(c.points.data() + start, n));
        start += n;
    }
    // The two numbers are the hole's index and the container's. When they are equal the contour
    // would be spliced into itself.
    CutHoleIntoContour(outer.data(), companion.data(), 1, 1);
    // Only the container's companion is missing here, while its outer polygon could be cut.
    // Neither may change, or the two would no longer have the same points.
    ObjectRecord* missing[2] = {outer[0], nullptr};
    CutHoleIntoContour(outer.data(), missing, 1, 0);
    // A container made only of bridge points offers no pair.
    for (PointRecord* p : Points(companion[0])) p->kind = PointBridgeEnd;
    CutHoleIntoContour(outer.data(), companion.data(), 1, 0);
    EXPECT_EQ(outer[0]->pointCount, 4u);
    EXPECT_EQ(outer[1]->pointCount, 4u);
    EXPECT_EQ(CountObjects(layer), 4);
}

TEST_F(GlyphTest, MeshJoinAddsARowAndFreesTheSource) {
    const std::vector<GlyphPoint> a = Square(0, 0, 10, 10), b = Square(0, 0, 20, 20);
    ObjectRecord* target = CreatePolygonFromPoints(a.data(), 5);
    ObjectRecord* source = CreatePolygonFromPoints(b.data(), 5);
    ASSERT_TRUE(target && source);
    const uint16_t rows = target->outlineCount;
    // The source's four points are moved behind the target's four as one more row. Index 4 is
    // therefore the source's first corner and index 5 its second, at x = 20. The source object is
    // freed by the join and must not be used afterwards.
    EXPECT_TRUE(AppendContourMesh(source, target));
    EXPECT_EQ(target->pointCount, 8u);
    EXPECT_EQ(target->outlineCount, rows + 1);
    for (PointRecord* p : Points(target)) EXPECT_EQ(p->ownerObject, target);
    EXPECT_EQ(Points(target)[4]->position[0], 0.0f);
    EXPECT_EQ(Points(target)[5]->position[0], 20.0f);
    EXPECT_EQ(CountObjects(layer), 1);
    EXPECT_FALSE(AppendContourMesh(nullptr, target));
    EXPECT_EQ(target->pointCount, 8u);
}

// A letter with a quadratic spline: a corner at (0, 0), a line to (100, 0)
// and a spline through the control point (100, 100) to (0, 100) and back to
// the start, in font units (scaled by 0.5, y negated, pen 0 + A width / 2).
class SplineLetterTest : public TextTest {
protected:
    GlyphRecord glyph = {};
    // Holds the bytes that glyph.outline points to, so it has to live as long as the glyph and
    // must not be resized after SetUp.
    std::vector<uint8_t> outline;

    void SetUp() override {
        TextTest::SetUp();
        OutlineBuilder b;
        b.Polygon({0, 0}).Curve(TT_PRIM_LINE, {{100, 0}}).Curve(TT_PRIM_QSPLINE, {{100, 100}, {0, 100}});
        b.Curve(TT_PRIM_LINE, {{0, 0}});
        b.Close();
        outline = b.bytes;
        ConvertGlyphOutline(outline.data(), uint32_t(outline.size()));
        glyph.character = 'D';
        glyph.aWidth = 20;
        glyph.outline = outline.data();
        glyph.outlineSize = uint32_t(outline.size());
        glyph.cellIncX = 120;
        settings->textDepth = 52;
    }
};

TEST_F(SplineLetterTest, SplineIsSampledAtTheCurveSteps) {
    for (int16_t steps : {8, 3}) {
        settings->curveSteps = steps;
        BuildGlyphShapes(gActiveDesignView, &glyph, "D", 0);
        std::vector<ObjectRecord*> letters = LayerObjects();
        ASSERT_EQ(letters.size(), 1u) << steps;
        ObjectRecord* letter = letters[0];
        // Start, line end, steps samples, the line back to the start (the
        // repeated start is dropped); two rows after the extrusion.
        const uint32_t row = 2 + uint32_t(steps);
        ASSERT_EQ(letter->pointCount, 2 * row) << steps;
        EXPECT_EQ(letter->outlineCount, 2);
        const std::vector<PointRecord*> p = Points(letter);
        EXPECT_FLOAT_EQ(p[0]->position[0], 10);  // pen 20 / 2
        EXPECT_FLOAT_EQ(p[1]->position[0], 60);
        EXPECT_FLOAT_EQ(p[1]->position[1], 0);
        // The parameter is summed up step by step, so with 3 steps it may miss 1 by a rounding
        // error. EXPECT_FLOAT_EQ allows for that.
        float t = 0;
        for (int i = 0; i < steps; ++i) {
            t += 1.0f / float(steps);
            float x, y;
            // The spline's points after scaling, turning y over and adding the pen position 10:
            // (100, 0) becomes (60, 0), (100, 100) becomes (60, -50) and (0, 100) becomes (10,
            // -50).
            QuadraticSplinePoint(60, 0, 60, -50, 10, -50, t, &x, &y);
            EXPECT_FLOAT_EQ(p[2 + i]->position[0], x) << steps << " " << i;
            EXPECT_FLOAT_EQ(p[2 + i]->position[1], y) << steps << " " << i;
            EXPECT_EQ(p[2 + i]->kind, PointCurveSample);
            EXPECT_FLOAT_EQ(p[2 + i]->position[2], kGlyphPlaneZ);
        }
        EXPECT_EQ(p[0]->kind, PointOrdinary);
        // The last sample is the spline's end point.
        EXPECT_FLOAT_EQ(p[1 + steps]->position[0], 10);
        EXPECT_FLOAT_EQ(p[1 + steps]->position[1], -50);
        // For a letter typeData holds the character code itself, not an address, so it must not be
        // followed or freed as a pointer.
        EXPECT_EQ(uintptr_t(letter->typeData), uintptr_t('D'));
        EXPECT_EQ(letter->lineWidth, 52.0f);
        EXPECT_EQ(gUndoObject, letter);
        // The layer has to be empty again before the next step count, which also expects to find
        // exactly one object.
        FreeObject(letter);
    }
}
