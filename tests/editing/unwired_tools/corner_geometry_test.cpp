// Fillets and corner arcs, the nearest segment of an outline, the curve
// sampler, and the corner-rounding and handle-editing entries.
#include "fixture.h"

#include "editing/corner_geometry.h"
#include "model/selection.h"

namespace {

// Checks the corner geometry functions against numbers worked out by hand: fillets, arcs about a
// corner, the nearest outline segment, the curve sampler and the segment evaluator, and finally
// the rounding entry. The fillet and arc calls pass 0 for drawing except in the one test that
// compares view pixels, so the others look only at returned values and output arrays. Outline puts
// a real object on the current layer, whereas Point gives a loose record linked to nothing.
class CornerGeometry : public Unwired {
protected:
    // An outline in x-y (the front plane) through the corners.
    ObjectRecord* Outline(std::vector<std::pair<float, float>> xy, uint8_t closed = 1) {
        std::vector<Vec3> v;
        for (auto [x, y] : xy) v.push_back({x, y, 0.0f});
        return MakePlainObject(ObjPolygon, closed, v, 1, Layer());
    }
    // The record is zeroed first, so both tangents are zero until a test sets them. The sampler
    // test's formula for x(t) holds only because of that.
    static PointRecord Point(float x, float y) {
        PointRecord p{};
        p.kind = PointOrdinary;
        p.position[0] = x, p.position[1] = y;
        return p;
    }
};

void ExpectPair(const float* got, float x, float y, const char* what) {
    EXPECT_NEAR(got[0], x, 1e-4f) << what;
    EXPECT_NEAR(got[1], y, 1e-4f) << what;
}

TEST_F(CornerGeometry, RightAngleFilletFromTheCentreDistanceOrTheRadius) {
    const float a[2] = {10, 0}, b[2] = {0, 10}, c[2] = {0, 0};
    // The middle lies one radius from the centre (5, 5), back towards the corner, so each
    // coordinate is 5 - 5 / 1.4142 = 1.4645.
    const float m = 5.0f - 5.0f / std::sqrt(2.0f);  // the arc middle on the bisector
    // Both rows describe the same circle. In a right angle the centre is radius times the square
    // root of 2 from the corner, so a centre distance of 7.071 and a radius of 5 must give
    // identical results.
    struct Case {
        float value;
        uint8_t isRadius;
    } cases[] = {{5.0f * std::sqrt(2.0f), 0}, {5.0f, 1}};
    for (const Case& k : cases) {
        float centre[2], first[2], middle[2], second[2];
        // The return value is the radius in both rows, even when the value passed in was the
        // centre distance.
        EXPECT_NEAR(ComputeCornerFillet(centre, a, b, c, first, middle, second, k.value, 0, k.isRadius), 5.0f, 1e-4f);
        ExpectPair(first, 5, 0, "first tangent point");
        ExpectPair(second, 0, 5, "second tangent point");
        ExpectPair(centre, 5, 5, "centre");
        ExpectPair(middle, m, m, "arc middle");
    }
}

TEST_F(CornerGeometry, ParallelDirectionsGiveNoFilletAndWriteNothing) {
    const float a[2] = {10, 0}, b[2] = {20, 0}, c[2] = {0, 0};
    // Seven is neither an input coordinate nor zero, so a write to any of the four outputs would
    // show.
    float centre[2] = {7, 7}, first[2] = {7, 7}, middle[2] = {7, 7}, second[2] = {7, 7};
    for (uint8_t isRadius : {0, 1}) {
        EXPECT_EQ(ComputeCornerFillet(centre, a, b, c, first, middle, second, 4.0f, 0, isRadius), 0.0f);
        for (const float* p : {centre, first, middle, second}) ExpectPair(p, 7, 7, "untouched");
    }
}

TEST_F(CornerGeometry, CornerArcIsCentredOnTheCorner) {
    // The directions are up the negative y axis and along x, so the arc ends 4 along each, at (0,
    // -4) and (4, 0). Its middle is 4 / 1.4142 = 2.828 along both axes, with y negative.
    const float a[2] = {0, -10}, b[2] = {10, 0}, c[2] = {0, 0};
    float centre[2], first[2], middle[2], second[2];
    EXPECT_EQ(ComputeCornerArc(centre, a, b, c, first, middle, second, 4.0f, 0), 4.0f);
    const float d = 4.0f / std::sqrt(2.0f);
    ExpectPair(centre, 0, 0, "centre");
    ExpectPair(first, 0, -4, "first");
    ExpectPair(second, 4, 0, "second");
    ExpectPair(middle, d, -d, "middle");
}

TEST_F(CornerGeometry, DrawnArcsRestoreTheViewWhenDrawnTwice) {
    const float a[2] = {float(o.x) + 60, float(o.y)}, b[2] = {float(o.x), float(o.y) + 60}, c[2] = {float(o.x), float(o.y)};
    float centre[2], first[2], middle[2], second[2];
    const auto before = ViewPixels();
    HDC dc = GetDC(view);
    // R2_NOT inverts the pixels under the pen, so a figure drawn an even number of times cancels
    // out. The second draw therefore has to cover exactly the pixels of the first.
    const int mode = SetROP2(dc, R2_NOT);
    ComputeCornerFillet(centre, a, b, c, first, middle, second, 20.0f, 1, 1);
    const auto once = ViewPixels();
    ComputeCornerFillet(centre, a, b, c, first, middle, second, 20.0f, 1, 1);
    // The fillet has been erased by now, so the arc pair starts from the original view. The last
    // comparison covers both pairs, while the snapshot taken after one draw covers the fillet
    // alone.
    ComputeCornerArc(centre, a, b, c, first, middle, second, 20.0f, 1);
    ComputeCornerArc(centre, a, b, c, first, middle, second, 20.0f, 1);
    SetROP2(dc, mode);
    ReleaseDC(view, dc);
    EXPECT_NE(once, before) << "the arc is drawn";
    EXPECT_EQ(ViewPixels(), before);
}

TEST_F(CornerGeometry, NearestSegmentTakesTheFirstOfTiesAndTheNearerNeighbour) {
    ObjectRecord* square = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto p = ObjectPoints(square);
    // The pair comes back in outline order, not nearest first. For (11, 9) the nearest point is
    // index 2 at (10, 10); its previous is 9.06 away and its next 11.05, so the answer is 1 then
    // 2.
    struct Case {
        float x, y;
        int first, second;
    } cases[] = {
        {5, -1, 0, 1},   // (0, 0) and (10, 0) tie: the first; its next is nearer
        {-1, 5, 3, 0},   // (0, 0) and (0, 10) tie: the first; its previous (the last) is nearer
        {0, 0, 0, 1},    // both neighbours equally near: the next
        {11, 9, 1, 2},
    };
    for (const Case& c : cases) {
        PointRecord* a = nullptr;
        PointRecord* b = nullptr;
        FindNearestSegment(square, c.x, c.y, &a, &b);
        // Pointers are compared, so the results must be the outline's own records and not equal
        // copies.
        EXPECT_EQ(a, p[c.first]) << c.x << ", " << c.y;
        EXPECT_EQ(b, p[c.second]) << c.x << ", " << c.y;
    }
}

TEST_F(CornerGeometry, CurveSamplerFindsTheNeighbouringSamples) {
    // Zero tangents: x(t) = 10 (3t^2 - 2t^3), y = 0.
    const PointRecord p0 = Point(0, 0), p1 = Point(10, 0);
    // Samples are 1 / (5 * steps) apart in t, which is 0.1 for two steps. A query of 5.1 is
    // nearest x(0.5) = 5; x(0.6) = 6.48 is 1.38 away and x(0.4) = 3.52 is 1.58 away, so the later
    // neighbour is taken. At 4.9 the two distances swap.
    auto x = [](double t) { return float(10.0 * (3 * t * t - 2 * t * t * t)); };
    struct Case {
        int16_t steps;
        float query;
        float a, b;
    } cases[] = {
        {2, 5.1f, x(0.5), x(0.6)},
        {2, 4.9f, x(0.4), x(0.5)},
        // The first sample's earlier neighbour is its later one, and the
        // last sample's later one its earlier: equally near, the later wins.
        {2, 0.0f, x(0.0), x(0.1)},
        {2, 10.0f, x(1.0), x(0.9)},
        {0, x(0.4), x(0.2), x(0.4)},  // steps below 1 count as 1: five samples apart
        {-3, x(0.4), x(0.2), x(0.4)},
    };
    for (const Case& c : cases) {
        settings->curveSteps = c.steps;
        // The curve's x stays within 0 to 10, so a result left at -1 fails.
        float a[2] = {-1, -1}, b[2] = {-1, -1};
        FindNearestCurvePoint(&p0, &p1, c.query, 0.0f, a, b);
        EXPECT_NEAR(a[0], c.a, 1e-4f) << c.steps << " " << c.query;
        EXPECT_NEAR(b[0], c.b, 1e-4f) << c.steps << " " << c.query;
    }
}

TEST_F(CornerGeometry, SegmentEvaluationFollowsTheTangents) {
    PointRecord p0 = Point(0, 0), p1 = Point(10, 0);
    // With both tangents 8, the slope is 8(3t^2 - 4t + 1) + 8(3t^2 - 2t). That gives 8 at either
    // end and -2 - 2 = -4 at the middle.
    p0.outTangent[1] = 8.0f;
    p1.inTangent[1] = 8.0f;
    float x, y, sx, sy;
    EvaluateSegmentAt(&p0, &p1, 0.0f, &x, &y, &sx, &sy);
    EXPECT_FLOAT_EQ(sy, 8.0f);
    EvaluateSegmentAt(&p0, &p1, 1.0f, &x, &y, &sx, &sy);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(sy, 8.0f);
    EvaluateSegmentAt(&p0, &p1, 0.5f, &x, &y, &sx, &sy);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);  // the two tangents' bulges cancel at the middle
    EXPECT_FLOAT_EQ(sy, -4.0f);
}

TEST_F(CornerGeometry, ChordBetweenThePointsAtTheDistanceFromTheCorner) {
    const PointRecord corner = Point(0, 0), previous = Point(10, 0), next = Point(0, 10), same = Point(0, 0);
    EXPECT_NEAR(CornerChordLength(&corner, &previous, &next, 3.0f), 3.0f * std::sqrt(2.0f), 1e-4f);
    // A neighbour lying on the corner gives no direction, so its end of the chord stays at the
    // corner and the length is the plain distance 3.
    EXPECT_NEAR(CornerChordLength(&corner, &same, &next, 3.0f), 3.0f, 1e-4f);
}

TEST_F(CornerGeometry, CornerRoundingDeselectsOnReleaseUnlessTheCornerIsAControlPoint) {
    struct Case {
        uint16_t kind;
        int16_t event;
        bool deselects;
    } cases[] = {{PointOrdinary, EventUp, true}, {PointOrdinary, EventDrag, false}, {PointArcCentre, EventUp, false}};
    for (const Case& c : cases) {
        // Outlines are created selected and the first row deselects its own, so every row needs a
        // new square.
        ClearLayer();
        ObjectRecord* square = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        PointRecord* corner = square->firstPoint->next;
        corner->kind = c.kind;
        HitRecord hit{};
        hit.hit = hit.vertexHit = 1;
        hit.object = square;
        hit.point = corner;
        TrackCornerRounding(14.0f, 3.0f, c.event, 0, 0, 0, 0, &hit, 0);
        EXPECT_EQ(IsObjectSelected(square), !c.deselects) << c.kind << " " << c.event;
        EXPECT_EQ(ObjectPoints(square).size(), 4u) << "the rounding itself changes nothing";
    }
}

}  // namespace
