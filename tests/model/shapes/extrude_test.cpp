/*
 * Checks the two operations that give a one-outline object depth by adding rows of points: a
 * straight extrusion along the axis across the drawing plane, and a revolve in x and z. The tests
 * build an object in the fixture's layer, apply the operation and compare the point list, the
 * outline count and, for the extrusion, the 3D box with expected values. Both operations work from
 * a single outline, so repeating one on its own result must change nothing. A run that fails to
 * get memory must leave the object as it was, which the calloc countdown brings about.
 */
#include "model/extrude.h"

#include <gtest/gtest.h>

#include <cmath>

#include "failing_calloc.h"
#include "fixture.h"
#include "model/shapes.h"

namespace {

using Extrude = ShapesTest;

TEST_F(Extrude, RectangleGainsASecondRowAtThePlaneDepth) {
    struct Case {
        int16_t plane;
        Vec3 offset;
    } cases[] = {
        {PlaneFront, {0, 0, 10}},
        {PlaneFloor, {0, 10, 0}},
        {PlaneSide, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        SetPlane(c.plane);
        ObjectRecord* rect = CreateRectangleShape(0, 0, 20, 5, layer, 1);
        ASSERT_NE(rect, nullptr);
        // Locking one point gives the flag comparison below something to find: point 4, the copy
        // of this one, must come out locked as well.
        rect->firstPoint->locked = 1;
        ExtrudeObject(rect, 10);
        auto points = Points(rect);
        ASSERT_EQ(points.size(), 8u);
        EXPECT_EQ(rect->pointCount, 8u);
        EXPECT_EQ(rect->outlineCount, 2);
        for (int i = 0; i < 4; ++i) {
            Vec3 a = Position(points[i]);
            ExpectNear3(points[i + 4], {a.x + c.offset.x, a.y + c.offset.y, a.z + c.offset.z}, 0);
            EXPECT_EQ(points[i + 4]->selected, points[i]->selected);
            EXPECT_EQ(points[i + 4]->locked, points[i]->locked);
        }
        // Entries 3, 4 and 5 are the largest y, x and z, in that order. On the floor plane the
        // rectangle's y runs from 0 to 5 and the copy lies 10 further, so entry 3 is 15.
        EXPECT_EQ(rect->bounds3D[3], 5 + c.offset.y);
        EXPECT_EQ(rect->bounds3D[4], 20 + c.offset.x);
        EXPECT_EQ(rect->bounds3D[5], c.offset.z);
        // An object with two outlines is not extruded again.
        ExtrudeObject(rect, 10);
        EXPECT_EQ(rect->pointCount, 8u);
        EXPECT_EQ(rect->outlineCount, 2);
    }
}

TEST_F(Extrude, FailedPointLeavesTheObjectAsItWas) {
    SKIP_UNLESS_CALLOC_CAN_FAIL();
    SetPlane(PlaneFront);
    ObjectRecord* rect = CreateRectangleShape(0, 0, 20, 5, layer, 1);
    ASSERT_NE(rect, nullptr);
    {
        // Two allocations pass and the third fails. The block ends the countdown before the object
        // is inspected or worked on again.
        CallocFailure failure(2);
        ExtrudeObject(rect, 10);
    }
    EXPECT_EQ(rect->pointCount, 4u);
    EXPECT_EQ(rect->outlineCount, 1);
    EXPECT_EQ(Points(rect).size(), 4u);
    EXPECT_EQ(Points(rect).back()->next, nullptr);

    RevolveRecord record{};
    record.totalAngle = float(M_PI);
    {
        CallocFailure failure(9);
        RevolveObject(rect, &record);
    }
    EXPECT_EQ(rect->pointCount, 4u);
    EXPECT_EQ(rect->outlineCount, 1);
    EXPECT_EQ(Points(rect).size(), 4u);
    ExtrudeObject(rect, 10);  // and it can still be extruded
    EXPECT_EQ(rect->pointCount, 8u);
}

struct RevolveCase {
    double degrees;
    int steps;
};

TEST_F(Extrude, RevolveAddsRowsOfAtMostAQuarterOfNinetyDegrees) {
    SetPlane(PlaneFloor);
    // Four steps are taken for each started 90 degrees, and at least four: 100 degrees takes 8
    // steps of 12.5 degrees, and a turn of 0 still adds 4 rows. The sign only sets the direction.
    const RevolveCase cases[] = {{360, 16}, {100, 8}, {-100, 8}, {0, 4}, {45, 4}};
    for (const RevolveCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        ObjectRecord* profile = MakeObject(ObjCurve, 0, {{10, 0, 0}, {12, -5, 0}});
        profile->firstPoint->outTangent[0] = 2;
        RevolveRecord record{};
        record.centreX = 0;
        record.centreZ = 0;
        record.totalAngle = float(c.degrees * M_PI / 180.0);
        RevolveObject(profile, &record);
        EXPECT_EQ(profile->outlineCount, c.steps + 1);
        auto points = Points(profile);
        ASSERT_EQ(points.size(), size_t(2 * (c.steps + 1)));
        double step = c.degrees / c.steps * M_PI / 180.0;
        EXPECT_NEAR(record.currentAngle, c.degrees * M_PI / 180.0, 1e-5);
        for (int row = 0; row <= c.steps; ++row) {
            SCOPED_TRACE(row);
            double a = row * step;
            // Seen from above, the turn in x and z: x' = x cos a, z' = -x sin a.
            for (int j = 0; j < 2; ++j) {
                const PointRecord* base = points[j];
                const PointRecord* p = points[row * 2 + j];
                double x = base->position[0];
                ExpectNear3(p, {float(x * std::cos(a)), base->position[1], float(-x * std::sin(a))},
                            1e-3f);
            }
            const PointRecord* first = points[row * 2];
            ExpectTriple(first->outTangent, {float(2 * std::cos(a)), 0, float(-2 * std::sin(a))},
                         1e-4f);
        }
        if (c.degrees == 360) {
            // A full turn ends in a row of its own that coincides with the first within float
            // error; it does not share the first row's points.
            ExpectNear3(points[2 * c.steps], Position(points[0]), 1e-3f);
        }
        RevolveObject(profile, &record);  // a second revolve changes nothing
        EXPECT_EQ(profile->outlineCount, c.steps + 1);
    }
}

}  // namespace
