/*
 * Checks the geometry behind moving, resizing, skewing and rotating points, first as plain
 * functions on floats and then on point records. The object tests choose a design plane, build an
 * object and pass one TransformRecord to a routine that works through its points. The single-point
 * tests pass a DragRecord instead, and the amount comes from its start and current values.
 * SetPlane has to come before the transform, because the plane decides which two of the three axes
 * take part. A tolerance of 0 marks results that must be exact, while points moved by a rotation
 * are allowed 1e-5.
 */
#include "model/vertex_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fixture.h"

namespace {

using Transforms = ShapesTest;

TEST(PlaneGeometry, RatiosSkewsAndAngles) {
    // The arguments are start, current and anchor, and the ratio is (current - anchor) / (start -
    // anchor): (8 - 2) / (4 - 2) = 3, and (8 - 6) / (2 - 6) = -0.5, a mirror. A start on the
    // anchor would divide by zero and gives 1 instead.
    EXPECT_EQ(ScaleRatio(5, 8, 5), 1.0f);
    EXPECT_EQ(ScaleRatio(4, 8, 2), 3.0f);
    EXPECT_EQ(ScaleRatio(2, 8, 6), -0.5f);

    // The handle goes from (10, 10) to (14, 10) with the anchor at the origin, so x gains y * 4 /
    // 10: 5 + 2 = 7. The handle's y is unchanged, so y stays.
    float x = 5, y = 5;
    SkewPoint(10, 10, 14, 10, &x, &y, 0, 0);
    EXPECT_FLOAT_EQ(x, 7);
    EXPECT_FLOAT_EQ(y, 5);
    // A handle on the anchor's line gives no shear in that direction.
    x = 5, y = 5;
    SkewPoint(10, 0, 10, 6, &x, &y, 0, 0);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 8);

    // The difference is wrapped to the shorter way round: three quarters of a turn forward comes
    // back as a quarter turn backward.
    EXPECT_NEAR(AngleDifference(0, 3 * M_PI / 2), -M_PI / 2, 1e-6);
    EXPECT_NEAR(AngleDifference(M_PI / 2, M_PI), M_PI / 2, 1e-6);

    x = 10, y = 0;
    RotatePointAbout(&x, &y, 5, 0, float(M_PI / 2));  // counter-clockwise on screen
    EXPECT_NEAR(x, 5, 1e-5);
    EXPECT_NEAR(y, -5, 1e-5);
    // A point lying on the centre must come back bit for bit, hence EXPECT_EQ and an angle with no
    // round sine or cosine.
    x = 5, y = 5;
    RotatePointAbout(&x, &y, 5, 5, 1.0f);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
}

TEST_F(Transforms, RotateByQuarterTurnAboutAPointAndBack) {
    SetPlane(PlaneFront);
    ObjectRecord* object = MakeObject(ObjPolygon, 1, {{10, 0, 3}, {5, 0, 3}});
    PointRecord* p = object->firstPoint;
    // Tangents are offsets from their point, so the rotation turns them about zero and not about
    // the anchor: (2, 0) becomes (0, -2), while the point goes from (10, 0) to (5, -5) about (5,
    // 0).
    p->outTangent[0] = 2;
    p->inTangent[0] = 2;
    TransformRecord record{};
    record.angle = float(M_PI / 2);
    record.anchorX = 5;
    RotateSelectedVertices(object, &record);
    ExpectNear3(p, {5, -5, 3}, 1e-5f);
    ExpectTriple(p->outTangent, {0, -2, 0}, 1e-5f);
    ExpectTriple(p->next->inTangent, {0, 0, 0}, 0);  // zero tangents stay zero
    ExpectNear3(p->next, {5, 0, 3}, 0);
    EXPECT_NEAR(object->bounds3D[0], -5, 1e-5);  // bounds follow
    record.angle = float(-M_PI / 2);
    RotateSelectedVertices(object, &record);
    ExpectNear3(p, {10, 0, 3}, 1e-5f);
    ExpectTriple(p->inTangent, {2, 0, 0}, 1e-5f);
}

TEST_F(Transforms, ResizeOnTheFloorScalesXAndZAboutTheAnchor) {
    SetPlane(PlaneFloor);
    ObjectRecord* object = MakeObject(ObjPolygon, 1, {{3, 7, 4}, {1, 1, 1}});
    PointRecord* p = object->firstPoint;
    p->outTangent[0] = 1;
    p->outTangent[2] = 2;
    TransformRecord record{};
    record.scaleX = 2;
    record.scaleY = 9;  // not an axis of the floor
    record.scaleZ = 0.5f;
    ResizeSelectedVertices(object, &record);
    // The anchor is the zeroed (0, 0, 0), so x is 3 * 2 = 6 and z is 4 * 0.5 = 2. The tangent (1,
    // 0, 2) takes the same factors and becomes (2, 0, 1).
    ExpectNear3(p, {6, 7, 2}, 0);
    ExpectTriple(p->outTangent, {2, 0, 1}, 0);
    ExpectTriple(p->inTangent, {0, 0, 0}, 0);
}

// Every object-form transform leaves locked and unselected points alone.
TEST_F(Transforms, LockedAndUnselectedPointsStay) {
    // One record carries values for all four routines. They are chosen so that the free point (7,
    // 8, 9) has to change under each of them in each plane; a neutral value would let a routine
    // that does nothing pass.
    TransformRecord record{};
    record.deltaX = record.deltaY = record.deltaZ = 5;
    record.scaleX = record.scaleY = record.scaleZ = 2;
    record.angle = 1;
    record.anchorX = record.anchorY = record.anchorZ = -3;
    record.skewFromX = record.skewFromY = record.skewFromZ = 10;
    record.skewToX = record.skewToY = record.skewToZ = 14;
    const std::pair<const char*, std::function<void(ObjectRecord*)>> transforms[] = {
        {"move", [&](ObjectRecord* o) { MoveSelectedVertices(o, &record); }},
        {"resize", [&](ObjectRecord* o) { ResizeSelectedVertices(o, &record); }},
        {"skew", [&](ObjectRecord* o) { SkewSelectedVertices(o, &record); }},
        {"rotate", [&](ObjectRecord* o) { RotateSelectedVertices(o, &record); }},
    };
    for (int16_t plane : {PlaneFront, PlaneFloor, PlaneSide}) {
        SetPlane(plane);
        for (const auto& [name, apply] : transforms) {
            SCOPED_TRACE(name);
            // A fresh object for each routine keeps one transform's result out of the next one's
            // starting position.
            ObjectRecord* object = MakeObject(ObjPolygon, 1, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
            PointRecord* locked = object->firstPoint;
            locked->locked = 1;
            PointRecord* unselected = locked->next;
            unselected->selected = 0;
            PointRecord* free = unselected->next;
            apply(object);
            ExpectNear3(locked, {1, 2, 3}, 0);
            ExpectNear3(unselected, {4, 5, 6}, 0);
            Vec3 after = Position(free);
            EXPECT_TRUE(after.x != 7 || after.y != 8 || after.z != 9);
        }
    }
    // Without a plane of its own the design's points do not move.
    SetPlane(0);
    ObjectRecord* object = MakeObject(ObjPolygon, 1, {{1, 2, 3}});
    MoveSelectedVertices(object, &record);
    ExpectNear3(object->firstPoint, {1, 2, 3}, 0);
}

TEST_F(Transforms, SkewShearsControlPointsWithThePosition) {
    SetPlane(PlaneFront);
    ObjectRecord* object = MakeObject(ObjCurve, 0, {{0, 10, 0}, {0, 0, 0}});
    PointRecord* p = object->firstPoint;
    p->outTangent[1] = -10;  // control point on the anchor's line
    TransformRecord record{};
    record.skewFromX = 10;
    record.skewFromY = 10;
    record.skewToX = 14;
    record.skewToY = 10;
    // The shear adds 0.4 * y to x, so the point goes from (0, 10) to (4, 10). Its control point
    // sits at (0, 10) + (0, -10) = (0, 0) and stays there, which makes the new tangent (0, 0) -
    // (4, 10) = (-4, -10).
    SkewSelectedVertices(object, &record);
    ExpectNear3(p, {4, 10, 0});
    // The control point at height 0 does not move: the tangent is rebuilt.
    ExpectTriple(p->outTangent, {-4, -10, 0});
    ExpectTriple(p->inTangent, {0, 0, 0}, 0);
    ExpectNear3(p->next, {0, 0, 0}, 0);
}

TEST_F(Transforms, SinglePointMoveKeepsTheLargerAxisWhenConstrained) {
    SetPlane(PlaneFront);
    ObjectRecord* object = MakeObject(ObjPolygon, 1, {{1, 1, 1}});
    PointRecord* p = object->firstPoint;
    DragRecord drag{};
    drag.currentX = 3;
    drag.currentY = -5;
    // The drag is (3, -5). The constraint compares sizes without sign, so y wins and x is dropped:
    // (1, 1) becomes (1, -4). The following call without the flag adds both parts and gives (4,
    // -9).
    MoveVertexWithControls(p, VertexConstrain, &drag);
    ExpectNear3(p, {1, -4, 1}, 0);
    MoveVertexWithControls(p, 0, &drag);
    ExpectNear3(p, {4, -9, 1}, 0);
    p->selected = 0;
    MoveVertexWithControls(p, VertexSelectedOnly, &drag);
    ExpectNear3(p, {4, -9, 1}, 0);
    p->selected = 1;
    p->locked = 1;
    MoveVertexWithControls(p, VertexSelectedOnly, &drag);
    ExpectNear3(p, {4, -9, 1}, 0);
    MoveVertexWithControls(p, 0, &drag);  // without the flag the preview moves it
    ExpectNear3(p, {7, -14, 1}, 0);
}

TEST_F(Transforms, SinglePointResizeAndRotateFollowTheDrag) {
    SetPlane(PlaneFloor);
    ObjectRecord* object = MakeObject(ObjPolygon, 1, {{3, 7, 4}});
    PointRecord* p = object->firstPoint;
    DragRecord drag{};
    drag.startX = 10;
    drag.currentX = 20;
    drag.startZ = 10;
    drag.currentZ = 5;
    // Measured from the zero anchor, x scales by 20 / 10 = 2 and z by 5 / 10 = 0.5.
    ResizeVertexWithControls(p, 0, &drag);
    ExpectNear3(p, {6, 7, 2});
    // Constrained, both axes take one factor, here the 2 of x, so z goes from 2 to 4 instead of
    // shrinking to 1.
    ResizeVertexWithControls(p, VertexConstrain, &drag);
    ExpectNear3(p, {12, 7, 4});
    // In z both start and current lie on the anchor, the case in which the ratio falls back to 1;
    // x has 4 / 4 = 1.
    DragRecord still{};
    still.startX = still.currentX = 4;
    ResizeVertexWithControls(p, 0, &still);
    ExpectNear3(p, {12, 7, 4}, 0);

    DragRecord turn{};
    turn.startAngle = float(3 * M_PI / 2);  // taken as -pi/2
    turn.currentAngle = 0;
    // From -pi/2 to 0 is a quarter turn, which takes (x, z) to (z, -x): (12, 4) becomes (4, -12).
    RotateVertexWithControls(p, 0, &turn);
    ExpectNear3(p, {4, 7, -12}, 1e-5f);
}

}  // namespace
