/*
 * Checks the curve, angle, line and projection helpers against values worked out by hand. The
 * curve tests build on each other: Hermite coefficients are checked first, then used to test the
 * arc handles, and those handles fill the points whose length is measured. Input angles are in
 * radians and y grows downwards, as on a screen. Tests that depend on settings construct an
 * ActiveDesign, whose settings the functions read while it is in scope. The fixtures reset the
 * camera so that a view left by another test does not change the numbers.
 */
#include "model/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// With ends 0 and 1 and both slopes 1 the cubic collapses to the line x = t, so a, b and d vanish
// and c is 1. The inputs run point, tangent, point, tangent.
TEST(Hermite, CoefficientsGiveTheSegmentEndsAndTangents) {
    float a, b, c, d;
    ComputeHermiteCoefficients(0, 1, 1, 1, &a, &b, &c, &d);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 0);

    const float p0 = 3, t0 = -7, p1 = 11, t1 = 5;
    // These inputs give a = 2*3 - 2*11 - 7 + 5 = -18, b = 33, c = -7 and d = 3. At t = 1 the sum
    // is 11 and the slope is 3*(-18) + 2*33 - 7 = 5.
    ComputeHermiteCoefficients(p0, t0, p1, t1, &a, &b, &c, &d);
    // The caller supplies t, t squared and t cubed itself. 0 and 1 are their own powers, which is
    // why one number is repeated.
    EXPECT_FLOAT_EQ(EvaluateCubic(a, b, c, d, 0, 0, 0), p0);
    EXPECT_FLOAT_EQ(EvaluateCubic(a, b, c, d, 1, 1, 1), p1);
    EXPECT_FLOAT_EQ(EvaluateCubicSlope(a, b, c, 0, 0), t0);
    EXPECT_FLOAT_EQ(EvaluateCubicSlope(a, b, c, 1, 1), t1);

    float a2, b2, c2, d2;
    // This variant takes both points first and then both tangents. The comparison is exact, so the
    // two functions have to round identically.
    ComputeHermiteCoefficients2(p0, p1, t0, t1, &a2, &b2, &c2, &d2);
    EXPECT_EQ(a2, a);
    EXPECT_EQ(b2, b);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(d2, d);

    float r;
    // (5 - 2) * 3 = 9: the first value is subtracted from the second.
    ScaleDifference(2, 5, 3, &r);
    EXPECT_EQ(r, 9);
}

TEST(Hermite, SegmentPointFollowsPositionsAndTangents) {
    // Value initialisation zeroes the other tangents, so x and z are plain blends of the end
    // positions: halfway, x = (0 + 10) / 2 = 5.
    PointRecord a{}, b{};
    const float pa[3] = {0, 0, 0}, pb[3] = {10, 0, 4};
    std::copy(pa, pa + 3, a.position);
    std::copy(pb, pb + 3, b.position);
    a.outTangent[1] = 12;  // bulges towards +y
    b.inTangent[1] = -12;
    float x, y, z;
    EvaluateSegmentPoint(&a, &b, 0, &x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EvaluateSegmentPoint(&a, &b, 1, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(z, 4);
    EvaluateSegmentPoint(&a, &b, 0.5f, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 3);  // (t0 - t1) / 8
    EXPECT_FLOAT_EQ(z, 2);
}

TEST(ArcHandles, QuarterCircleFollowsTheArc) {
    float x0, tx0, tx1, x1, y0, ty0, ty1, y1;
    // The arc is centred on the x axis, so a quarter turn runs from -45 to +45 degrees. Each
    // tangent is 4 * tan(angle / 4) = 4 * 0.41421 = 1.65685 long at radius 1.
    ComputeArcHandles(kPi / 2, 1, &x0, &tx0, &tx1, &x1, &y0, &ty0, &ty1, &y1);
    EXPECT_NEAR(x0, 0.70711f, 1e-5);
    EXPECT_NEAR(x1, 0.70711f, 1e-5);
    EXPECT_NEAR(y0, -0.70711f, 1e-5);
    EXPECT_NEAR(y1, 0.70711f, 1e-5);
    EXPECT_NEAR(std::hypot(tx0, ty0), 1.65685f, 1e-4);
    EXPECT_NEAR(std::hypot(tx1, ty1), 1.65685f, 1e-4);
    // The cubic stays on the unit circle within the usual error of 0.03 %.
    for (float t = 0; t <= 1.0f; t += 0.125f) {
        float ax, bx, cx, dx, ay, by, cy, dy;
        // The handles come out as point, tangent, tangent, point and must be reordered here to
        // point, tangent, point, tangent. All are floats, so the compiler would not notice a
        // mix-up.
        ComputeHermiteCoefficients(x0, tx0, x1, tx1, &ax, &bx, &cx, &dx);
        ComputeHermiteCoefficients(y0, ty0, y1, ty1, &ay, &by, &cy, &dy);
        float x = EvaluateCubic(ax, bx, cx, dx, t, t * t, t * t * t);
        float y = EvaluateCubic(ay, by, cy, dy, t, t * t, t * t * t);
        EXPECT_NEAR(std::hypot(x, y), 1.0f, 3e-4) << "t " << t;
    }
}

// Without any sweep the arc starts at (radius, 0) and the checked tangent parts are exactly zero,
// not NaN.
TEST(ArcHandles, ZeroAngleGivesZeroLengthTangents) {
    float x0, tx0, tx1, x1, y0, ty0, ty1, y1;
    ComputeArcHandles(0, 5, &x0, &tx0, &tx1, &x1, &y0, &ty0, &ty1, &y1);
    EXPECT_EQ(x0, 5);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(tx0, 0);
    EXPECT_EQ(ty0, 0);
    EXPECT_EQ(ty1, 0);
}

struct AngleCase {
    float x1, y1;
    float angle;
    float length;
};

// Angles run anticlockwise as seen on the screen: (0, -1) points up and gives pi/2, (-2, 2) points
// left and down and gives 225 degrees. The zero vector has angle 0.
TEST(Angles, AngleOfVectorInScreenOrientation) {
    const AngleCase cases[] = {
        {1, 0, 0, 1},           {0, -1, kPi / 2, 1},  {-1, 0, kPi, 1},
        {0, 1, 3 * kPi / 2, 1}, {0, 0, 0, 0},         {3, -3, kPi / 4, 4.2426405f},
        {-2, 2, 5 * kPi / 4, 2.828427f},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1);
        // -1 cannot be a length, so an output left unwritten would be noticed, even for the zero
        // vector.
        float length = -1;
        EXPECT_NEAR(AngleOfVector(0, 0, c.x1, c.y1, &length), c.angle, 1e-5);
        EXPECT_FLOAT_EQ(length, c.length);
    }
    // Without a length pointer the result is 0, although this vector points to pi/2. Callers that
    // want just the angle still have to supply one.
    EXPECT_EQ(AngleOfVector(0, 0, 0, -1, nullptr), 0.0f);
    // Nearly horizontal vectors stay defined.
    float length;
    // Here dx is -2 and dy about 2.4e-7, so the length rounds to the size of dx. The angle must be
    // a number, but its value is left open.
    EXPECT_FALSE(std::isnan(AngleOfVector(1e7f, 3, 1.0000001e7f - 3, 3.0000002f, &length)));
}

TEST(Angles, PolarToCartesianIsTheInverse) {
    float x, y;
    PolarToCartesian(kPi / 2, 10, &x, &y);
    EXPECT_NEAR(x, 0, 1e-5);
    EXPECT_FLOAT_EQ(y, -10);
    // One angle from each quadrant, all within a single turn from 0, so they come back unchanged.
    for (float angle : {0.3f, 2.0f, 4.0f, 6.0f}) {
        PolarToCartesian(angle, 7, &x, &y);
        float length;
        EXPECT_NEAR(AngleOfVector(0, 0, x, y, &length), angle, 1e-5);
        EXPECT_NEAR(length, 7, 1e-5);
    }
}

// Compass degrees count clockwise from straight up: 90 minus the angle, brought into one turn. An
// angle of pi gives 90 - 180 = -90, which becomes 270.
TEST(Angles, CompassDegrees) {
    const struct {
        float radians;
        uint16_t degrees;
    } cases[] = {
        {0, 90},          {kPi / 2, 0},     {kPi, 270},      {-kPi / 2, 180},
        {3 * kPi / 2, 180}, {kPi / 4, 45},  {-kPi / 4, 135},
        // 90.4 degrees: 359.6 rounds to 360, not wrapped to 0.
        {90.4f * kPi / 180, 360},
    };
    for (const auto& c : cases) {
        uint16_t degrees = 999;
        RadiansToCompassDegrees(c.radians, &degrees);
        EXPECT_EQ(degrees, c.degrees) << c.radians;
    }
}

// The plain slope takes a segment 0.4 wide as vertical and one 0.5 wide as sloped, with the same
// positive sentinel for both directions. The exact one still divides 7 / 0.4 = 17.5 and uses the
// sentinel at width 0.
TEST(Lines, SlopeSentinels) {
    const struct {
        float x1, y1;
        float slope, exact;
    } cases[] = {
        {0.4f, 7, kVerticalSlope, 17.5f}, {-0.4f, 7, kVerticalSlope, -17.5f},
        {0.5f, 1, 2, 2},                  {-0.5f, 1, -2, -2},
        {0, 5, kVerticalSlope, kVerticalSlope}, {4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x1);
        EXPECT_EQ(SlopeOfSegment(0, 0, c.x1, c.y1), c.slope);
        EXPECT_EQ(SlopeOfSegmentExact(0, 0, c.x1, c.y1), c.exact);
    }
    // 7 - 2 * 3 = 1: the middle argument is y.
    EXPECT_EQ(InterceptOfLine(2, 7, 3), 1);
}

struct IntersectionCase {
    const char* name;
    float l1[4], l2[4];
    float loose[2], exact[2];
};

const IntersectionCase kIntersections[] = {
    {"crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, {5, 5}, {5, 5}},
    // Slopes 1.00 and 1.05 count as parallel for the loose test only.
    {"near parallel", {0, 0, 10, 10}, {0, 1, 20, 22}, {10, 10}, {-20, -20}},
    {"parallel", {0, 0, 1, 1}, {0, 1, 1, 2}, {1, 1}, {32000, 32000}},
    {"first vertical", {5, 0, 5, 10}, {0, 0, 10, 10}, {5, 5}, {5, 5}},
    {"second vertical", {0, 2, 10, 2}, {3, -5, 3, 5}, {3, 2}, {3, 2}},
    {"both vertical", {1, 0, 1, 4}, {2, 0, 2, 4}, {1, 4}, {32000, 32000}},
    // Nearly vertical: vertical for the loose test, steep for the exact one.
    {"steep", {0, 0, 0.25f, 10}, {0, 5, 10, 5}, {0, 5}, {0.125f, 5}},
};

// Lines are extended beyond their end points: y = x and y = 1 + 1.05x meet at x = -20. Without a
// crossing the loose version yields the end of the first line, such as (1, 4) for the two
// verticals, while the exact one yields 32000 in both outputs.
TEST(Lines, IntersectionTable) {
    for (const IntersectionCase& c : kIntersections) {
        SCOPED_TRACE(c.name);
        float x, y;
        IntersectLines(c.l1[0], c.l1[1], c.l1[2], c.l1[3], c.l2[0], c.l2[1], c.l2[2], c.l2[3],
                       &x, &y);
        EXPECT_NEAR(x, c.loose[0], 1e-4);
        EXPECT_NEAR(y, c.loose[1], 1e-4);
        IntersectLinesExact(c.l1[0], c.l1[1], c.l1[2], c.l1[3], c.l2[0], c.l2[1], c.l2[2],
                            c.l2[3], &x, &y);
        EXPECT_NEAR(x, c.exact[0], 1e-4);
        EXPECT_NEAR(y, c.exact[1], 1e-4);
    }
}

// Horizontal and vertical lines are included because a perpendicular slope of -1 / m breaks down
// there. The last line is x + y = 4, whose nearest point to the origin is (2, 2).
TEST(Lines, FootOfPerpendicular) {
    const struct {
        float line[4];
        float p[2];
        float foot[2];
    } cases[] = {
        {{0, 0, 10, 0}, {3, 5}, {3, 0}},
        {{2, 0, 2, 10}, {7, 4}, {2, 4}},
        {{0, 0, 10, 10}, {0, 10}, {5, 5}},
        {{0, 4, 4, 0}, {0, 0}, {2, 2}},
    };
    for (const auto& c : cases) {
        float x, y;
        FootOfPerpendicular(c.line[0], c.line[1], c.line[2], c.line[3], c.p[0], c.p[1], &x, &y);
        EXPECT_NEAR(x, c.foot[0], 1e-5);
        EXPECT_NEAR(y, c.foot[1], 1e-5);
    }
}

TEST(Distances, TwoAndThreeDimensions) {
    EXPECT_EQ(Distance2D(1, 1, 4, 5), 5);
    EXPECT_EQ(Distance3D(1, 2, 3, 3, 5, 9), 7);
}

class SegmentLength : public ::testing::Test {
protected:
    void SetUp() override { ResetCamera(); }
    // A straight segment of length 10 along x, each tangent 10 long along it.
    PointRecord a{}, b{};
    // Tangents equal to the span of 10 cancel the cubic and square terms and leave x = 10t. Equal
    // steps in t then cover equal lengths, so the step count cannot change the total.
    void MakeStraight() {
        b.position[0] = 10;
        a.outTangent[0] = 10;
        b.inTangent[0] = 10;
    }
};

TEST_F(SegmentLength, StraightSegmentForAnyStepCount) {
    MakeStraight();
    ActiveDesign design;
    for (int16_t steps : {1, 2, 8, 13}) {
        design.settings.curveSteps = steps;
        EXPECT_NEAR(ComputeCurveSegmentLength(&a, &b), 10, 1e-4) << steps;
    }
}

// The stored setting is limited to 1..1000 when it is read, as -2 and 30000 show. The length
// tolerance is ten times wider than above because rounding adds up over many short pieces.
TEST_F(SegmentLength, StepCountFromTheFileIsHeldInRange) {
    MakeStraight();
    ActiveDesign design;
    for (int16_t steps : {0, -5, 30000}) {
        design.settings.curveSteps = steps;
        EXPECT_NEAR(ComputeCurveSegmentLength(&a, &b), 10, 1e-3) << steps;
    }
    design.settings.curveSteps = 30000;
    EXPECT_EQ(GetCurveSteps(), 1000);
    design.settings.curveSteps = -2;
    EXPECT_EQ(GetCurveSteps(), 1);
}

TEST_F(SegmentLength, QuarterArcMeasuresItsArcLength) {
    ActiveDesign design;
    design.settings.curveSteps = 32;
    float x0, tx0, tx1, x1, y0, ty0, ty1, y1;
    // A quarter turn at radius 100 is 50 * pi = 157.08 long. Thirty-two straight chords would fall
    // short by about 0.016, well inside the tolerance of 0.1.
    ComputeArcHandles(kPi / 2, 100, &x0, &tx0, &tx1, &x1, &y0, &ty0, &ty1, &y1);
    a.position[0] = x0, a.position[1] = y0, a.outTangent[0] = tx0, a.outTangent[1] = ty0;
    b.position[0] = x1, b.position[1] = y1, b.inTangent[0] = tx1, b.inTangent[1] = ty1;
    EXPECT_NEAR(ComputeCurveSegmentLength(&a, &b), 50 * kPi, 0.1);
}

TEST_F(SegmentLength, NeedsAnActiveDocument) {
    MakeStraight();
    // No ActiveDesign exists yet, so the length is 0 although both points are valid.
    EXPECT_EQ(ComputeCurveSegmentLength(&a, &b), 0.0f);
    ActiveDesign design;
    EXPECT_EQ(ComputeCurveSegmentLength(&a, nullptr), 0.0f);
}

class ProjectedBounds : public ::testing::Test {
protected:
    void SetUp() override { ResetCamera(); }
    void TearDown() override { ResetCamera(); }
};

TEST_F(ProjectedBounds, ControlPolygonRoundedAndOrdered) {
    // a (0, 0), a + out (10.6, -5.6), b - in (10.6, 10.8), b (20.4, 2.6).
    const float xs[4] = {0, 10.6f, 9.8f, 20.4f};
    const float ys[4] = {0, -5.6f, -8.2f, 2.6f};
    const float zs[4] = {0, 0, 0, 0};
    RECT r{};
    // The arrays hold start, outgoing tangent, incoming tangent and end. Tangents are offsets, and
    // the incoming one is subtracted from the end: 2.6 - (-8.2) = 10.8, which becomes 11 after
    // adding 0.5 and truncating.
    ComputeProjectedBounds(xs, ys, zs, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.top, -5);  // -5.6 + 0.5 truncated toward zero
    EXPECT_EQ(r.bottom, 11);
}

TEST_F(ProjectedBounds, FollowsZoomAndClampsFarPoints) {
    ActiveDesign design;
    design.settings.zoom = 2.0f;
    const float xs[4] = {1, 0, 0, 3};
    const float ys[4] = {-1, 0, 0, 4};
    const float zs[4] = {0, 0, 0, 0};
    RECT r{};
    // Zero tangents put the inner control points onto the ends, so the box is that of the two ends
    // doubled by the zoom.
    ComputeProjectedBounds(xs, ys, zs, &r);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.top, -1);  // -2 + 0.5 truncated toward zero
    EXPECT_EQ(r.bottom, 8);

    const float far[4] = {40000, 0, 0, 50000};
    // Doubled to 80000 and more, the coordinates are limited to 32767 before rounding, so the far
    // sides all land on the same value.
    ComputeProjectedBounds(far, far, zs, &r);
    EXPECT_EQ(r.left, 32767);
    EXPECT_EQ(r.right, 32767);
    EXPECT_EQ(r.top, 32767);
    EXPECT_EQ(r.bottom, 32767);
    const float nearSide[4] = {-40000, 0, 0, -50000};
    ComputeProjectedBounds(nearSide, nearSide, zs, &r);
    EXPECT_EQ(r.left, -32766);  // -32767 + 0.5 truncated toward zero
}

}  // namespace
