// Pixels of the view as world points, snapping and the view limits, on a
// document without windows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "editing/pointer.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"

namespace {

// Checks how a view pixel becomes a world point, how such points snap to the grid, and how a moved
// point is held at the view limits. The fixture makes a fresh settings block for each test,
// attaches it to a document on the stack of globals the conversions read, and sets the camera.
// ScreenToWorldPoint takes its plane, zoom and snapping from those settings, so a test changes the
// settings first and then calls it. Camera and Project form the forward path, which gives the
// round trip something independent to be compared with.
class Pointer : public ::testing::Test {
protected:
    DocumentContext doc = {};
    DesignSettings* s = nullptr;

    void SetUp() override {
        s = NewDesignSettings();
        ASSERT_NE(s, nullptr);
        doc.settings = s;
        gActiveDocument = &doc;
        // Snapping starts off, so the conversions below return exact points even where they pass 1
        // for the snap argument.
        s->snapToGrid = 0;
        // The centre is off zero on all three axes and both angles are turned, so a conversion
        // that dropped one of them would miss its pixel.
        gViewCentre[0] = 40.0f, gViewCentre[1] = -25.0f, gViewCentre[2] = 10.0f;
        Camera(20.0f, 330.0f, 0);
    }
    void TearDown() override {
        // The document is a member of the fixture and its settings are freed here, so the global
        // must not keep pointing at either.
        gActiveDocument = nullptr;
        gPerspectiveOn = 0;
        std::free(s);
    }
    // Keeps the angles, the perspective flag and the cached sines and cosines in step. Project
    // reads the cache and the flag but not the angles, so setting the angles alone would leave it
    // on the old camera.
    void Camera(float tilt, float turn, uint8_t perspective) {
        gViewTilt = tilt, gViewTurn = turn, gPerspectiveOn = perspective;
        SetupViewTransform(tilt, turn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                           &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], perspective);
    }
    // Model point to view pixel, as the wire frame projects it.
    static void Project(float p[3]) {
        ProjectPoint(&p[0], &p[1], &p[2], gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                     gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1],
                     gViewCentre[2], 1);
        // Perspective works on coordinates already turned into view space, so it has to follow
        // ProjectPoint.
        if (gPerspectiveOn) ApplyPerspective(&p[0], &p[1], &p[2], gPerspectiveDistance, 0, 0, 0);
    }
};

TEST_F(Pointer, PixelToWorldAndBackLandsOnThePixelOnTheDrawingPlane) {
    struct Case {
        int16_t plane;
        uint8_t perspective;
        float zoom;
    };
    // Both tables are indexed by the plane constant, with slot 0 unused. The front plane fixes z
    // (axis 2) at -1080, the floor fixes y at 0 and the side fixes x at 1080.
    const int depthAxis[4] = {0, 2, 1, 0};
    const float level[4] = {0, -1080.0f, 0.0f, 1080.0f};  // origin z, y, x of the new design
    for (int16_t plane : {PlaneFront, PlaneFloor, PlaneSide})
        for (uint8_t perspective : {0, 1})
            for (float zoom : {1.0f, 2.0f}) {
                const Case c{plane, perspective, zoom};
                s->drawingPlane = c.plane;
                s->zoom = c.zoom;
                Camera(20.0f, 330.0f, c.perspective);
                for (int32_t px : {-120, 3, 77})
                    for (int32_t py : {-60, 0, 95}) {
                        float w[3];
                        ScreenToWorldPoint(px, py, &w[0], &w[1], &w[2], 1, nullptr, 1);
                        SCOPED_TRACE(testing::Message() << "plane " << c.plane << " perspective " << int(c.perspective)
                                                        << " zoom " << c.zoom << " pixel " << px << "," << py);
                        EXPECT_NEAR(w[depthAxis[c.plane]], level[c.plane], 0.05f);
                        // Project overwrites its argument, so it gets a copy of the world point.
                        float p[3] = {w[0], w[1], w[2]};
                        Project(p);
                        EXPECT_NEAR(p[0], float(px), 0.02f);
                        EXPECT_NEAR(p[1], float(py), 0.02f);
                    }
            }
}

TEST_F(Pointer, AHitObjectPutsThePointOnThePlaneThroughItsHitPoint) {
    ObjectRecord object = {};
    HitRecord hit = {};
    hit.object = &object;
    hit.hitX = 5.0f, hit.hitY = -30.0f, hit.hitZ = 12.0f;
    s->drawingPlane = PlaneFloor;
    float w[3];
    // The plane is the floor, so only the height of the hit point matters: y becomes -30, while
    // hitX and hitZ do not fix x and z.
    ScreenToWorldPoint(17, -8, &w[0], &w[1], &w[2], 0, &hit, 1);
    EXPECT_NEAR(w[1], -30.0f, 0.05f);
    hit.object = nullptr;  // the record without an object: the grid plane
    ScreenToWorldPoint(17, -8, &w[0], &w[1], &w[2], 0, &hit, 1);
    EXPECT_NEAR(w[1], 0.0f, 0.05f);
}

TEST_F(Pointer, WithoutADocumentThePointIsThePixel) {
    gActiveDocument = nullptr;
    // The nines show that all three outputs are written, z included, which must come back as 0.
    float w[3] = {9, 9, 9};
    ScreenToWorldPoint(12, -7, &w[0], &w[1], &w[2], 1, nullptr, 1);
    EXPECT_EQ(w[0], 12.0f);
    EXPECT_EQ(w[1], -7.0f);
    EXPECT_EQ(w[2], 0.0f);
}

// Each value is first truncated towards zero and then floored to a multiple of the spacing. With
// spacing 2, 5.7 becomes 5 and then 4, while -5.7 becomes -5 and then -6. If either spacing is
// zero the call returns false and leaves all three values alone, even on an axis whose own spacing
// is valid.
TEST_F(Pointer, SnappingFloorsTheWholeValueToTheGrid) {
    struct Case {
        float spacingH, spacingV;  // model units
        float in[3];
        bool snaps;
        float out[3];
    };
    const Case cases[] = {
        {2, 2, {5.7f, -5.7f, 0.4f}, true, {4, -6, 0}},
        {2, 3, {4.0f, 7.9f, -1.0f}, true, {4, 6, -3}},  // y and z by the vertical spacing
        {2, 3, {-4.0f, -0.9f, 8.2f}, true, {-4, 0, 6}},  // -0.9 truncates to 0 first
        {0, 2, {5.7f, 5.7f, 5.7f}, false, {5.7f, 5.7f, 5.7f}},
        {2, 0, {5.7f, 5.7f, 5.7f}, false, {5.7f, 5.7f, 5.7f}},
    };
    for (const Case& c : cases) {
        // The settings hold spacings in display units, so the model spacing is converted on the
        // way in. The round trip through units is why the results are compared with a tolerance.
        s->snapSpacingH = ModelToDisplay(c.spacingH, s, 0);
        s->snapSpacingV = ModelToDisplay(c.spacingV, s, 0);
        float v[3] = {c.in[0], c.in[1], c.in[2]};
        EXPECT_EQ(SnapToGrid3D(s, &v[0], &v[1], &v[2]), c.snaps);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.out[i], 1e-4f) << c.in[0] << " axis " << i;
    }
    float v = 1.0f;
    EXPECT_FALSE(SnapToGrid3D(nullptr, &v, &v, &v));
}

TEST_F(Pointer, SnappedConversionLandsOnGridLines) {
    s->snapToGrid = 1;
    s->snapSpacingH = s->snapSpacingV = ModelToDisplay(18.0f, s, 0);
    s->drawingPlane = PlaneFloor;
    float w[3];
    // Snapping needs both the setting and the sixth argument. The raw call below passes 0 there
    // and gets the unsnapped point although snapToGrid is still on.
    ScreenToWorldPoint(41, 23, &w[0], &w[1], &w[2], 1, nullptr, 1);
    EXPECT_EQ(std::fmod(w[0], 18.0f), 0.0f);
    EXPECT_EQ(std::fmod(w[2], 18.0f), 0.0f);
    float raw[3];
    ScreenToWorldPoint(41, 23, &raw[0], &raw[1], &raw[2], 0, nullptr, 1);
    // Together these bounds say that the snapped x is the grid line at or just below the truncated
    // raw x, less than one spacing of 18 away.
    EXPECT_LE(w[0], std::trunc(raw[0]));
    EXPECT_GT(w[0], std::trunc(raw[0]) - 18.0f);
}

TEST_F(Pointer, TwoDimensionalSnapTakesTheNearestZoomedLine) {
    s->snapSpacingH = ModelToDisplay(4.0f, s, 0);
    s->snapSpacingV = ModelToDisplay(6.0f, s, 0);
    s->zoom = 2.0f;
    float out[2];
    ASSERT_TRUE(SnapToGrid2D(s, 11, -13, out));
    EXPECT_NEAR(out[0], 8.0f, 1e-4f);
    EXPECT_NEAR(out[1], -12.0f, 1e-4f);
    s->snapSpacingV = 0;
    EXPECT_FALSE(SnapToGrid2D(s, 11, -13, out));
}

// The limits act on the two axes that lie in the drawing plane; the depth axis passes through, as
// 9999 does in the side case. A locked origin line stops a point that would cross it from the
// reference: from y 10 to y 30 with the line at 20 ends at 20. A reference already on the line is
// held there too.
TEST_F(Pointer, LimitsHoldTheExtentsAndLockedOriginLines) {
    struct Case {
        const char* what;
        int16_t plane;
        uint8_t lockX, lockY, lockZ;
        float reference[3], point[3], out[3];
    };
    // Extents +-1080, origin (1080, 0, -1080): moved to (100, 20, -50) below.
    const Case cases[] = {
        {"floor extents", PlaneFloor, 0, 0, 0, {0, 0, 0}, {2000, 5, -3000}, {1080, 5, -1080}},
        {"front top", PlaneFront, 0, 0, 0, {0, 0, 0}, {-5000, -2000, 7}, {-1080, -1080, 7}},
        {"side", PlaneSide, 0, 0, 0, {0, 0, 0}, {9999, -2000, 5000}, {9999, -1080, 1080}},
        {"y lock from above", PlaneFront, 0, 1, 0, {0, 10, 0}, {0, 30, 0}, {0, 20, 0}},
        {"y lock from below", PlaneFront, 0, 1, 0, {0, 30, 0}, {0, 10, 0}, {0, 20, 0}},
        {"y lock unlocked", PlaneFront, 0, 0, 0, {0, 30, 0}, {0, 10, 0}, {0, 10, 0}},
        {"start on the line", PlaneSide, 0, 1, 0, {0, 20, 0}, {0, 25, 0}, {0, 20, 0}},
        {"start on the line, other side", PlaneSide, 0, 1, 0, {0, 20.6f, 0}, {0, 12, 0}, {0, 20, 0}},
        {"x lock", PlaneFloor, 1, 0, 0, {90, 0, 0}, {150, 0, 0}, {100, 0, 0}},
        {"z lock", PlaneFloor, 0, 0, 1, {0, 0, -80}, {0, 0, -20}, {0, 0, -50}},
        {"z lock on floor, y ignored", PlaneFloor, 0, 1, 1, {0, 0, -20}, {0, 99, -60}, {0, 99, -50}},
    };
    // The three origin values differ, so a lock that took its line from the wrong axis would give
    // a wrong number.
    s->gridOriginX = 100, s->gridOriginY = 20, s->gridOriginZ = -50;
    for (const Case& c : cases) {
        s->drawingPlane = c.plane;
        // The origin marker flags are what switch the lock on for each axis.
        s->originMarkerX = c.lockX, s->originMarkerY = c.lockY, s->originMarkerZ = c.lockZ;
        float p[3] = {c.point[0], c.point[1], c.point[2]};
        ClampToViewLimits(c.reference, p);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i], c.out[i]) << c.what << " axis " << i;
    }
}

}  // namespace
