/*
 * Checks operations that change the points of existing objects: smoothing and its reverse,
 * nudging, mirroring and centring. The tests set the drawing plane, build an object with known
 * points, run the operation and compare positions and tangents, mostly with zero tolerance. The
 * plane decides which two axes an operation may touch, and points that are not selected must stay
 * put. Nudging also depends on the view being shown, and mirroring on a global centre.
 */
#include "model/object_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "fixture.h"

namespace {

using Ops = ShapesTest;

// Each tangent is half the step from the previous point to the next, and the closed outline wraps
// round. At (0, 0) the neighbours are (0, 2) and (2, 0), which gives (1, -1).
TEST_F(Ops, SmoothingASquareGivesCornerTangentsFromNeighbours) {
    SetPlane(PlaneFront);
    ObjectRecord* square = MakeObject(ObjRectangle, 1, {{0, 0, 4}, {2, 0, 4}, {2, 2, 4}, {0, 2, 4}});
    for (PointRecord* p : Points(square)) p->outTangent[2] = 9;  // third axis is kept
    SmoothObject(square);
    EXPECT_EQ(square->type, ObjPolygon);
    const Vec3 expected[] = {{1, -1, 9}, {1, 1, 9}, {-1, 1, 9}, {-1, -1, 9}};
    auto points = Points(square);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectTriple(points[i]->outTangent, expected[i], 0);
        ExpectTriple(points[i]->inTangent, {expected[i].x, expected[i].y, 0}, 0);
    }
}

TEST_F(Ops, SmoothingAnOpenPolylineKeepsItsEnds) {
    SetPlane(PlaneFloor);
    // At this tension the tangent is the whole vector between the neighbours, where the square
    // above got half of it.
    settings->curveTension = 10;
    ObjectRecord* line = MakeObject(ObjLine, 0, {{0, 0, 0}, {4, 0, 2}, {8, 0, 0}, {8, 0, 8}});
    auto points = Points(line);
    // Marks on the outer tangents: an open line has no neighbour beyond its ends, so these values
    // must survive the smoothing.
    points[0]->outTangent[0] = 7;
    points[3]->inTangent[2] = 7;
    points[2]->selected = 0;
    SmoothObject(line);
    EXPECT_EQ(line->type, ObjCurve);
    ExpectTriple(points[0]->outTangent, {7, 0, 0}, 0);
    ExpectTriple(points[3]->inTangent, {0, 0, 7}, 0);
    ExpectTriple(points[1]->outTangent, {8, 0, 0}, 0);  // x and z of (8,0,0) - (0,0,0)
    ExpectTriple(points[2]->outTangent, {0, 0, 0}, 0);  // not selected
}

TEST_F(Ops, UnsmoothClearsSelectedTangentsAndRetypes) {
    SetPlane(PlaneFront);
    // Nothing is selected at first, so neither the tangents nor the type may change. Once the
    // points are selected, the same call clears the tangents and turns the rectangle into a
    // polygon.
    ObjectRecord* rect = MakeObject(ObjRectangle, 1, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 0);
    rect->firstPoint->inTangent[1] = 3;
    UnsmoothObject(rect);
    EXPECT_EQ(rect->type, ObjRectangle);
    EXPECT_EQ(rect->firstPoint->inTangent[1], 3);
    for (PointRecord* p : Points(rect)) p->selected = 1;
    UnsmoothObject(rect);
    EXPECT_EQ(rect->type, ObjPolygon);
    ExpectTriple(rect->firstPoint->inTangent, {0, 0, 0}, 0);
}

// Objects whose type data depends on their type keep type and tangents.
TEST_F(Ops, SmoothingLeavesWallsAndFramesAsTheyAre) {
    SetPlane(PlaneFront);
    // Only the address of this byte is used, as a recognisable value for the frame's type data.
    static char textWindowStandIn;
    const uint16_t colour[3] = {};
    const float box[4] = {};
    struct Case {
        uint16_t type;
        void* typeData;
    } cases[] = {
        {ObjWall, CreateObject(ObjFreeform, 1, 1, colour, colour, 1, 6, 0, box, nullptr, nullptr,
                               nullptr, nullptr, nullptr)},
        {ObjTextFrame, &textWindowStandIn},
        {ObjDimensionLabel, nullptr},
        {ObjDoor, nullptr},
        {ObjGroup, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ObjectRecord* object = MakeObject(c.type, 1, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
        object->typeData = c.typeData;
        SmoothObject(object);
        UnsmoothObject(object);
        EXPECT_EQ(object->type, c.type);
        EXPECT_EQ(object->typeData, c.typeData);
        ExpectTriple(object->firstPoint->outTangent, {0, 0, 0}, 0);
        // The address is no real window, so it is taken out again before the fixture deletes the
        // layer.
        if (c.type == ObjTextFrame) object->typeData = nullptr;
    }
}

struct NudgeCase {
    int16_t plane;
    uint16_t view;
    int16_t direction;
    Vec3 delta;
};

// The view hook takes no arguments, so the view of the current case is handed to it through this
// variable.
uint16_t gShownView = 0;
uint16_t ShownView() { return gShownView; }

// Up is -y on the front and side planes and -z on the floor. Looking from the opposite side flips
// one direction: the back view swaps left and right on the front plane, the right view does so on
// the side plane, and the bottom view swaps up and down on the floor. The back view has no effect
// on the floor, and a plane of 0 moves nothing.
TEST_F(Ops, NudgeFollowsThePlaneAndTheView) {
    gCurrentViewCommand = ShownView;
    const NudgeCase cases[] = {
        {PlaneFront, 5149, NudgeUp, {0, -1, 0}},
        {PlaneFront, 5149, NudgeDown, {0, 1, 0}},
        {PlaneFront, 5149, NudgeRight, {1, 0, 0}},
        {PlaneFront, ViewCommandBack, NudgeLeft, {1, 0, 0}},
        {PlaneFront, ViewCommandBack, NudgeRight, {-1, 0, 0}},
        {PlaneFloor, 5149, NudgeUp, {0, 0, -1}},
        {PlaneFloor, ViewCommandBottom, NudgeUp, {0, 0, 1}},
        {PlaneFloor, ViewCommandBottom, NudgeDown, {0, 0, -1}},
        {PlaneFloor, ViewCommandBack, NudgeLeft, {-1, 0, 0}},
        {PlaneSide, 5149, NudgeUp, {0, -1, 0}},
        {PlaneSide, 5149, NudgeLeft, {0, 0, -1}},
        {PlaneSide, ViewCommandRight, NudgeLeft, {0, 0, 1}},
        {PlaneSide, ViewCommandRight, NudgeRight, {0, 0, -1}},
        {0, 5149, NudgeUp, {0, 0, 0}},
    };
    for (const NudgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plane << " " << c.view << " " << c.direction);
        SetPlane(c.plane);
        ObjectRecord* object = MakeObject(ObjPolygon, 1, {{10, 10, 10}, {0, 0, 0}});
        object->firstPoint->locked = 1;  // a nudge moves locked points too
        object->firstPoint->next->selected = 0;
        gShownView = c.view;
        NudgeObjectPoints(object, 1.0f, c.direction);
        ExpectNear3(object->firstPoint, {10 + c.delta.x, 10 + c.delta.y, 10 + c.delta.z}, 0);
        ExpectNear3(object->firstPoint->next, {0, 0, 0}, 0);
    }
    // The hook is global, so it is cleared to keep later tests from being given this view.
    gCurrentViewCommand = nullptr;
}

TEST_F(Ops, MirrorReflectsSelectedPointsAboutTheCentre) {
    struct Case {
        int16_t plane;
        uint8_t horizontal;
        Vec3 position, tangent;
    } cases[] = {
        {PlaneSide, 1, {1, 2, 6}, {1, 1, -1}},
        {PlaneFront, 1, {8, 2, 3}, {-1, 1, 1}},
        {PlaneFront, 0, {1, 18, 3}, {1, -1, 1}},
        {PlaneFloor, 0, {1, 2, 17}, {1, 1, -1}},
    };
    // The first entry serves horizontal mirroring and the second vertical. A coordinate v becomes
    // twice the centre minus v, so x = 1 goes to 9 - 1 = 8 and y = 2 goes to 20 - 2 = 18. Tangents
    // are directions, so they just change sign on that axis.
    gMirrorCentre[0] = 4.5f;
    gMirrorCentre[1] = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plane << " " << int(c.horizontal));
        SetPlane(c.plane);
        ObjectRecord* object = MakeObject(ObjPolygon, 1, {{1, 2, 3}, {1, 2, 3}});
        PointRecord* p = object->firstPoint;
        p->locked = 1;
        for (float* t : {p->inTangent, p->outTangent}) t[0] = t[1] = t[2] = 1;
        p->next->selected = 0;
        MirrorObjectPoints(object, c.horizontal);
        ExpectNear3(p, c.position, 0);
        ExpectTriple(p->inTangent, c.tangent, 0);
        ExpectTriple(p->outTangent, c.tangent, 0);
        ExpectNear3(p->next, {1, 2, 3}, 0);
    }
}

TEST_F(Ops, CentringMovesTheSelectionOverTheExtents) {
    SetPlane(PlaneFloor);
    float rect[4] = {1, 1, 1, 1};
    HWND view = gActiveDesignView;
    // The handle is kept aside and put back, because TearDown destroys the window through this
    // global.
    gActiveDesignView = nullptr;
    CentreSelectedObjects(1, rect);  // no design view: nothing
    for (float v : rect) EXPECT_EQ(v, 0);
    gActiveDesignView = view;

    ObjectRecord* chosen = MakeObject(ObjPolygon, 1, {{100, 0, -50}, {300, 5, 50}});
    ObjectRecord* other = MakeObject(ObjPolygon, 1, {{7, 0, 7}}, 0);
    // The selection spans x from 100 to 300, with its middle at 200, and is moved by -200 to lie
    // around 0. In z it is already centred, and its y is left alone on the floor plane.
    CentreSelectedObjects(1, rect);
    ExpectNear3(chosen->firstPoint, {-100, 0, -50}, 0);
    ExpectNear3(chosen->firstPoint->next, {100, 5, 50}, 0);
    ExpectNear3(other->firstPoint, {7, 0, 7}, 0);
    // The returned box is the 2D box of the moved selection (the view looks
    // along -z here: x across, y down).
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], -100);
    EXPECT_EQ(rect[2], 5);
    EXPECT_EQ(rect[3], 100);

    // Odd extents halve toward zero; the front plane moves in x only.
    settings->extentLeft = 0;
    settings->extentRight = 201;
    settings->extentTop = 0;
    settings->extentBottom = 400;
    SetPlane(PlaneFront);
    // Half of 201 is cut to 100, so the selection, centred on 0 after the first call, moves by 100
    // and its first x goes from -100 to 0. The vertical extent has its middle at 200, yet y stays
    // 0.
    CentreSelectedObjects(1, rect);
    ExpectNear3(chosen->firstPoint, {0, 0, -50}, 0);
    ExpectNear3(other->firstPoint, {7, 0, 7}, 0);
}

}  // namespace
