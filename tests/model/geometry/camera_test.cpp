/*
 * Follows a point through the camera, from model space to the screen and back. The forward path
 * zooms, rotates about the view centre, clips against the eye and divides for perspective; the
 * inverse functions undo those steps in reverse order. Most tests compare one step with worked
 * numbers, and the later ones run a round trip. Angles, centre, perspective switches and clip
 * flags are globals, so the fixture resets them around each test. A test must set the perspective
 * flag and any active design before it aims the camera, since the set-up reads both.
 */
#include "model/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "model/units.h"

namespace {

class Camera : public ::testing::Test {
protected:
    void SetUp() override { ResetCamera(); }
    void TearDown() override { ResetCamera(); }

    // Sets up gViewTrig for the angles (without a document: no plane).
    void Aim(float tilt, float turn) {
        // The four trigonometric values go straight into the globals that Rotate and Unrotate
        // read. With an active document the call also recomputes the drawing plane in view space.
        SetupViewTransform(tilt, turn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                           &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
    }
    // The camera functions overwrite their coordinates through pointers, so the point is taken by
    // value and the caller's copy stays intact.
    Vec3 Rotate(Vec3 p) {
        RotatePointToView(&p.x, &p.y, &p.z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                          gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                          gViewCentre[1], gViewCentre[2]);
        return p;
    }
    // Undoes Rotate as long as the angles, the centre and the perspective flag have not changed in
    // between.
    Vec3 Unrotate(Vec3 p) {
        UnrotatePointFromView(&p.x, &p.y, &p.z, gViewTrig[kTrigCosTilt],
                              gViewTrig[kTrigSinTilt], gViewTrig[kTrigCosTurn],
                              gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1],
                              gViewCentre[2]);
        return p;
    }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The angles are in degrees, and centre is the point that the rotation turns about.
struct RotationCase {
    const char* name;
    float tilt, turn;
    uint8_t perspective;
    Vec3 centre;
    Vec3 point;
    Vec3 expected;
};

// The centre is subtracted first: (3, -4, 5) about (10, 20, 30) gives (-7, -24, -25). In the top
// view y takes the old z, and z takes the negated y. In the perspective row (2 - 1) * 6 = 6, and
// likewise 12 and 18.
const RotationCase kRotationCases[] = {
    {"identity", 0, 0, 0, {0, 0, 0}, {3, -4, 5}, {3, -4, 5}},
    {"identity about a centre", 0, 0, 0, {10, 20, 30}, {3, -4, 5}, {-7, -24, -25}},
    {"top view", 90, 0, 0, {0, 0, 0}, {3, -4, 5}, {3, 5, 4}},
    {"bottom view", 270, 0, 0, {0, 0, 0}, {3, -4, 5}, {3, -5, -4}},
    {"right view", 0, 90, 0, {0, 0, 0}, {3, -4, 5}, {-5, -4, 3}},
    {"back view", 0, 180, 0, {0, 0, 0}, {3, -4, 5}, {-3, -4, -5}},
    // Perspective scales point and centre by 6 before rotating.
    {"perspective scale", 0, 0, 1, {1, 1, 1}, {2, 3, 4}, {6, 12, 18}},
};

TEST_F(Camera, RotationTable) {
    for (const RotationCase& c : kRotationCases) {
        SCOPED_TRACE(c.name);
        gPerspectiveOn = c.perspective;
        gViewCentre[0] = c.centre.x, gViewCentre[1] = c.centre.y, gViewCentre[2] = c.centre.z;
        Aim(c.tilt, c.turn);
        Vec3 p = Rotate(c.point);
        // At zero angles the cosines are exactly 1 and the sines exactly 0, so the result must be
        // exact. Other angles carry rounding, as the cosine of 90 degrees does not come out as a
        // true zero.
        if (c.tilt == 0 && c.turn == 0) {
            EXPECT_EQ(p.x, c.expected.x);
            EXPECT_EQ(p.y, c.expected.y);
            EXPECT_EQ(p.z, c.expected.z);
        } else {
            ExpectNear(p, c.expected, 1e-5f);
        }
    }
}

TEST_F(Camera, TrigUsesSinglePrecisionDegreeFactor) {
    float cosTilt, sinTilt, cosTurn, sinTurn;
    SetupViewTransform(20.0f, 330.0f, &cosTilt, &sinTilt, &cosTurn, &sinTurn, 0);
    // The factor is a float, the product with the angle is formed in double, and the result is
    // rounded to float before the cosine or sine is taken. The exact comparisons hold the function
    // to this order, since another one can differ in the last bit.
    float k = 0.01745329238474369f;
    EXPECT_EQ(cosTilt, static_cast<float>(std::cos(static_cast<float>(k * 20.0))));
    EXPECT_EQ(sinTurn, static_cast<float>(std::sin(static_cast<float>(k * 330.0))));
    EXPECT_LT(sinTurn, 0.0f);
}

TEST_F(Camera, PerspectiveDivide) {
    Vec3 p{10, -20, 300};
    // w is 1 - 300 / 600 = 0.5, and all three coordinates are divided by it, z included: 300
    // becomes 600.
    ApplyPerspective(&p.x, &p.y, &p.z, 600, 0, 0, 0);
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, -40);
    EXPECT_FLOAT_EQ(p.z, 600);
    // At the eye w is 0 and 0.0001 stands in.
    Vec3 eye{1, 2, 600};
    // 1 / 0.0001 is 10000 and 2 / 0.0001 is 20000, so a point at the eye stays finite.
    ApplyPerspective(&eye.x, &eye.y, &eye.z, 600, 0, 0, 0);
    EXPECT_FLOAT_EQ(eye.x, 10000);
    EXPECT_FLOAT_EQ(eye.y, 20000);
    // The offset is added before the divide.
    Vec3 shifted{0, 0, 0};
    // z becomes 0 + 300, so w is 0.5, and x becomes (0 + 5) / 0.5 = 10.
    ApplyPerspective(&shifted.x, &shifted.y, &shifted.z, 600, 5, 0, 300);
    EXPECT_FLOAT_EQ(shifted.x, 10);
    EXPECT_FLOAT_EQ(shifted.z, 600);
}

// The cut fields are the flags expected afterwards, one for each end of the segment.
struct ClipCase {
    const char* name;
    Vec3 a, b;
    Vec3 expectedA, expectedB;
    uint8_t startCut, endCut;
};

// The cut lies at z 599, one unit before the eye at 600. For the end at (100, -50, 1000) the
// fraction kept is 0.599, which gives (59.9, -29.95, 599). A segment wholly behind collapses to
// the origin with both flags set. Clamping x and y to 32000 sets no flag.
const ClipCase kClipCases[] = {
    {"in front", {1, 2, 0}, {3, 4, 500}, {1, 2, 0}, {3, 4, 500}, 0, 0},
    {"end behind", {0, 0, 0}, {100, -50, 1000}, {0, 0, 0}, {59.9f, -29.95f, 599}, 0, 1},
    {"start behind", {100, 10, 1000}, {0, 10, 0}, {59.9f, 10, 599}, {0, 10, 0}, 1, 0},
    {"both behind", {5, 5, 700}, {6, 6, 700}, {0, 0, 0}, {0, 0, 0}, 1, 1},
    {"clamped", {40000, -50000, 0}, {-32001, 32000.5f, -9000}, {32000, -32000, 0},
     {-32000, 32000, -9000}, 0, 0},
};

TEST_F(Camera, EyeClipTable) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        // The clip sets these flags but does not clear them, so a leftover 1 from the row before
        // would spoil this one.
        gClipStartCut = gClipEndCut = 0;
        Vec3 a = c.a, b = c.b;
        ClipSegmentToEye(&a.x, &a.y, &a.z, &b.x, &b.y, &b.z);
        ExpectNear(a, c.expectedA, 1e-3f);
        ExpectNear(b, c.expectedB, 1e-3f);
        EXPECT_EQ(gClipStartCut, c.startCut);
        EXPECT_EQ(gClipEndCut, c.endCut);
    }
}

TEST_F(Camera, ClipFlagsAreNeverCleared) {
    // The segment below needs no cut, so flags that are still 1 afterwards come from here. A
    // caller that wants to know about one segment has to clear them first.
    gClipStartCut = gClipEndCut = 1;
    Vec3 a{0, 0, 0}, b{1, 1, 1};
    ClipSegmentToEye(&a.x, &a.y, &a.z, &b.x, &b.y, &b.z);
    EXPECT_EQ(gClipStartCut, 1);
    EXPECT_EQ(gClipEndCut, 1);
}

TEST_F(Camera, ProjectedSegmentIsCutAgainAfterTheDivide) {
    // Cut at z 599 first; the divide throws that end far out (w = 1/600), so
    // the second clip cuts it back to z 599 in screen space.
    Vec3 a{0, 0, 0}, b{100, 0, 1000};
    // In numbers, b is cut to (59.9, 0, 599), the divide by 1 / 600 throws it to (35940, 0,
    // 359400), and the second cut at the fraction 599 / 359400 brings it back to (59.9, 0, 599).
    ProjectSegment(&a.x, &a.y, &a.z, &b.x, &b.y, &b.z, 1);
    ExpectNear(a, {0, 0, 0}, 1e-4f);
    ExpectNear(b, {59.9f, 0, 599}, 0.01f);
    EXPECT_EQ(gClipStartCut, 0);
    EXPECT_EQ(gClipEndCut, 1);

    // Without the divide only the first cut and the clamp apply.
    gClipStartCut = gClipEndCut = 0;
    // z 100 lies in front of the eye, so x is merely clamped from 80000 to 32000, and that does
    // not count as a cut.
    Vec3 c{0, 0, 0}, d{80000, 0, 100};
    ProjectSegment(&c.x, &c.y, &c.z, &d.x, &d.y, &d.z, 0);
    ExpectNear(d, {32000, 0, 100}, 0);
    EXPECT_EQ(gClipEndCut, 0);
}

TEST_F(Camera, ProjectPointZoomsOnlyWhenAsked) {
    ActiveDesign design;
    design.settings.zoom = 0.5f;
    Vec3 p{10, 20, 30};
    // The cosines are 1, the sines 0 and the centre is the origin, so the zoom from the active
    // design is the one visible effect. The last argument switches it on.
    ProjectPoint(&p.x, &p.y, &p.z, 1, 0, 1, 0, 0, 0, 0, 1);
    ExpectNear(p, {5, 10, 15}, 0);
    Vec3 q{10, 20, 30};
    ProjectPoint(&q.x, &q.y, &q.z, 1, 0, 1, 0, 0, 0, 0, 0);
    ExpectNear(q, {10, 20, 30}, 0);
}

TEST_F(Camera, InverseStepsRoundTrip) {
    const float angles[][2] = {{20, 330}, {90, 0}, {45, 135}, {300, 75}};
    const Vec3 points[] = {{0, 0, 0}, {120, -35, 410}, {-900, 64, -3}};
    for (uint8_t perspective : {0, 1}) {
        for (const auto& angle : angles) {
            // Perspective also scales by 6 inside the rotation step, so the inverse has to take
            // that out again as well.
            gPerspectiveOn = perspective;
            gViewCentre[0] = 15, gViewCentre[1] = -40, gViewCentre[2] = 7;
            Aim(angle[0], angle[1]);
            for (const Vec3& point : points) {
                SCOPED_TRACE(testing::Message() << "tilt " << angle[0] << " turn " << angle[1]
                                                << " perspective " << int(perspective));
                ExpectNear(Unrotate(Rotate(point)), point, 1e-3f);
            }
        }
    }
    Vec3 p{250, -90, 150};
    ApplyPerspective(&p.x, &p.y, &p.z, 600, 0, 0, 0);
    UnapplyPerspective(&p.x, &p.y, &p.z, 600, 0, 0, 0);
    ExpectNear(p, {250, -90, 150}, 1e-3f);
    Vec3 q{-40, 70, -2000};
    // The inverse needs the same distance and offsets as the forward call. Here z becomes -1995
    // and w is 1 + 1995 / 400, about 5.99.
    ApplyPerspective(&q.x, &q.y, &q.z, 400, 3, 4, 5);
    UnapplyPerspective(&q.x, &q.y, &q.z, 400, 3, 4, 5);
    ExpectNear(q, {-40, 70, -2000}, 1e-2f);
}

TEST_F(Camera, PlaneEquationAndDepth) {
    float a, b, c, d;
    // The plane is a x + b y + c z = d. The order of the three points sets the sign of the normal,
    // here +z.
    ComputePlaneEquation(0, 0, 0, 1, 0, 0, 0, 1, 0, &a, &b, &c, &d);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 0);
    // The plane x + 2y + 4z = 8 through three of its points.
    ComputePlaneEquation(8, 0, 0, 0, 4, 0, 0, 0, 2, &a, &b, &c, &d);
    // The coefficients may come out multiplied by a common factor, so their ratios are compared.
    EXPECT_FLOAT_EQ(d / a, 8);
    EXPECT_FLOAT_EQ(b / a, 2);
    EXPECT_FLOAT_EQ(c / a, 4);
    // 2 + 2 * 1 + 4 z = 8 gives z = 1.
    EXPECT_FLOAT_EQ(SolvePlaneZ(2, 1, a, b, c, d), 1);
    // Seen edge-on (c = 0): the bare numerator.
    EXPECT_EQ(SolvePlaneZ(1, 2, 1, 1, 0, 10), 7);
}

TEST_F(Camera, SetupWithoutDocumentKeepsThePlane) {
    // 7 is a marker value: finding it again after Aim shows that the plane was not written,
    // although the angles were.
    for (float& v : gDrawingPlaneInView) v = 7;
    Aim(30, 40);
    for (float v : gDrawingPlaneInView) EXPECT_EQ(v, 7);
    EXPECT_NEAR(gViewTrig[kTrigCosTurn], std::cos(40 * M_PI / 180), 1e-6);
}

struct PlaneCase {
    int16_t plane;
    Vec3 normal;  // direction of the model plane's normal
};

TEST_F(Camera, SetupStoresTheDrawingPlaneInViewSpace) {
    ActiveDesign design;
    // The three origins differ in size and sign, so a level taken from the wrong axis cannot match
    // by chance.
    design.settings.gridOriginX = 11;
    design.settings.gridOriginY = -22;
    design.settings.gridOriginZ = 33;
    const PlaneCase cases[] = {{PlaneFront, {0, 0, 1}}, {PlaneFloor, {0, 1, 0}},
                               {PlaneSide, {1, 0, 0}}, {0, {0, 1, 0}}};
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.plane);
        design.settings.drawingPlane = c.plane;
        // Cleared so that a plane left over from the previous row fails the length check below.
        for (float& v : gDrawingPlaneInView) v = 0;
        Aim(0, 0);
        const float* p = gDrawingPlaneInView;
        float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        ASSERT_GT(length, 0);
        // The sign of the normal is left open, so absolute values are compared after scaling to
        // unit length.
        EXPECT_NEAR(std::fabs(p[0] / length), c.normal.x, 1e-6);
        EXPECT_NEAR(std::fabs(p[1] / length), c.normal.y, 1e-6);
        EXPECT_NEAR(std::fabs(p[2] / length), c.normal.z, 1e-6);
        // The grid origin's fixed coordinate lies on the plane (0 for the
        // fallback plane through y = 0).
        float level = c.plane == PlaneFront ? 33 : c.plane == PlaneSide ? 11 : c.plane ? -22 : 0;
        // With the camera at zero angles the normal has one component that is not zero, so the sum
        // equals that component with its sign. Dividing by it gives the level whichever way the
        // normal points.
        EXPECT_NEAR(p[3] / (p[0] + p[1] + p[2]), level, 1e-3);
    }
}

// A model point on the drawing plane, projected to the screen, comes back
// through the grid depth and the inverse steps.
TEST_F(Camera, ScreenPointBackToTheDrawingPlane) {
    ActiveDesign design;
    design.settings.zoom = 0.5f;
    const float level = -30;
    const struct {
        int16_t plane;
        Vec3 point;
    } cases[] = {{PlaneFloor, {120, level, -75}}, {PlaneFront, {-60, 40, level}},
                 {PlaneSide, {level, 15, 200}}};
    for (uint8_t perspective : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "plane " << c.plane << " perspective "
                                            << int(perspective));
            design.settings.drawingPlane = c.plane;
            gPerspectiveOn = perspective;
            gViewCentre[0] = 10, gViewCentre[1] = 0, gViewCentre[2] = -20;
            // Aim must follow the choice of plane and perspective, because it stores the plane
            // that ComputeGridPlaneDepth works with.
            Aim(20, 330);
            Vec3 s = c.point;
            ProjectPoint(&s.x, &s.y, &s.z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                         gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                         gViewCentre[1], gViewCentre[2], 1);
            if (perspective) ApplyPerspective(&s.x, &s.y, &s.z, gPerspectiveDistance, 0, 0, 0);

            // Just the screen x and y are kept. The depth is worked out anew from the drawing
            // plane, as it would be for a position picked on the screen.
            Vec3 m{s.x, s.y, ComputeGridPlaneDepth(s.x, s.y, level)};
            if (perspective) UnapplyPerspective(&m.x, &m.y, &m.z, gPerspectiveDistance, 0, 0, 0);
            m = Unrotate(m);
            // The zoom is removed last because the view centre is applied to zoomed coordinates,
            // so Unrotate still returns zoomed ones.
            m = {UnscaleByZoom(m.x), UnscaleByZoom(m.y), UnscaleByZoom(m.z)};
            ExpectNear(m, c.point, 0.05f);
        }
    }
}

TEST_F(Camera, GridDepthWithoutDocumentIsZero) {
    // Without a document the result is a plain 0, whatever the screen position and level.
    EXPECT_EQ(ComputeGridPlaneDepth(10, 20, 5), 0.0f);
}

}  // namespace
