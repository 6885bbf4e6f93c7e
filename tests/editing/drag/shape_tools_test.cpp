// Rectangles and ovals drawn with queued mouse input in a real design view,
// the XOR feedback, and the depth phase of the 3D tools.
#include "drag_fixture.h"

#include <cmath>

#include "editing/shape_tools.h"
#include "model/units.h"

namespace {

// Drives the rectangle and oval tools and checks the objects, undo state and screen pixels they
// leave behind. Most tests queue mouse or keyboard input, let RunInput work through it, and then
// read the current layer; a few call the tool handlers directly where a real mouse could not give
// the values needed. Tool 300 draws rectangles and 301 ovals. The tools share the drag anchor, key
// flags and undo globals, so tests that skip the press must fill in the anchor themselves. The
// last test follows a solid from its base drag through the later choice of depth.
class NewShapes : public DesignView {
protected:
    void SetUp() override {
        DesignView::SetUp();
        gCurrentTool = 300;
    }
    ObjectRecord* Only() {
        // This expectation does not stop the test, and the object returned is null when the layer
        // is empty, so callers check the pointer before using it.
        EXPECT_EQ(ObjectCount(), 1);
        return Layer()->firstObject;
    }
};

// Model point of a logical pixel for the cameras of LookAt.
Vec3 OnPlane(int16_t plane, POINT p, const DesignSettings* s) {
    // On the side plane pixels to the right run towards negative z, so pixel (30, 5) stands for z
    // -30 and y 5.
    const float x = float(p.x), y = float(p.y);
    if (plane == PlaneFront) return {x, y, s->gridOriginZ};
    if (plane == PlaneFloor) return {x, s->gridOriginY, y};
    return {s->gridOriginX, y, -x};
}

TEST_F(NewShapes, RectangleCornersLieOnTheActivePlaneAtTheAnchorsDepth) {
    for (int16_t plane : {PlaneFront, PlaneFloor, PlaneSide}) {
        SCOPED_TRACE(plane);
        for (ObjectRecord* o = Layer()->firstObject; o;) {
            // The link is read before the object is freed. Emptying the layer lets Only count just
            // the shape of this plane.
            ObjectRecord* next = o->next;
            FreeObject(o);
            o = next;
        }
        LookAt(plane);
        const POINT a = Offset(Centre(), -30, -20), b = Offset(Centre(), 25, 15);
        QueueDrag({a, Offset(a, 10, 10), b});
        RunInput();
        ObjectRecord* object = Only();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->type, ObjPolygon);
        EXPECT_EQ(object->closed, 1);
        EXPECT_EQ(object->outlineCount, 1);
        // End corner, end first axis with anchor second axis, anchor, anchor first axis with end second.
        const POINT corners[4] = {b, {b.x, a.y}, a, {a.x, b.y}};
        // The outline starts at the release point, not at the press, so the order of the points is
        // checked as well as their places.
        const std::vector<PointRecord*> points = ObjectPoints(object);
        ASSERT_EQ(points.size(), 4u);
        for (int i = 0; i < 4; ++i) ExpectNear3(points[i], OnPlane(plane, corners[i], settings));
        // A finished shape has to set the object, the pending flag and the action together for
        // undo to find it.
        EXPECT_EQ(gUndoObject, object);
        EXPECT_EQ(gUndoPending, 1u);
        EXPECT_EQ(gActiveDocument->undoAction, UndoRectangle);
    }
}

TEST_F(NewShapes, TheNewShapesBoxPlusThreePixelsIsInvalidated) {
    // Clears what is already waiting to be painted, so the update rectangle read later comes from
    // the new shape alone.
    ValidateRect(view, nullptr);
    const POINT a = Offset(Centre(), 10, 20), b = Offset(Centre(), 65, 55);  // positive: rounding is exact
    QueueDrag({a, b});
    RunInput();
    ObjectRecord* object = Only();
    ASSERT_NE(object, nullptr);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(view, &update, FALSE));

    POINT corners[2] = {a, b};
    HDC dc = GetDC(view);
    // The drag points are logical and the update rectangle is in device pixels, so the corners are
    // converted before the three pixel margin is added.
    LPtoDP(dc, corners, 2);
    ReleaseDC(view, dc);
    EXPECT_EQ(update.left, corners[0].x - 3);
    EXPECT_EQ(update.top, corners[0].y - 3);
    EXPECT_EQ(update.right, corners[1].x + 3);
    EXPECT_EQ(update.bottom, corners[1].y + 3);
}

TEST_F(NewShapes, AClickOrADragWithinOneUnitCreatesNothing) {
    QueueClick(Centre());
    RunInput();
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(gActiveDocument->undoAction, UndoNone);
    EXPECT_EQ(gUndoPending, 0u);
    for (uint16_t tool : {300, 301}) {
        gCurrentTool = tool;
        // Mouse input moves in whole pixels, so a drag of 0.3 by 0.2 units is made by setting the
        // anchor and end point and sending the release directly.
        gDragAnchor.anchorX = 0, gDragAnchor.anchorY = 0, gDragAnchor.anchorZ = settings->gridOriginZ;
        const float end[3] = {0.3f, 0.2f, settings->gridOriginZ};
        std::copy(end, end + 3, gDragEndPoint);
        DispatchToolEvent(0, 0, end[0], end[1], end[2], EventUp);
        EXPECT_EQ(ObjectCount(), 0) << tool;
        EXPECT_EQ(gUndoPending, 0u);
    }
}

TEST_F(NewShapes, ADragThatCreatesNothingLeavesEveryPixelOfTheView) {
    for (uint16_t tool : {300, 301}) {
        gCurrentTool = tool;
        // Painting still waiting is finished first; otherwise it could change pixels between the
        // two captures and look like leftover feedback.
        Pump();
        const std::vector<uint32_t> before = ViewPixels();
        ASSERT_FALSE(before.empty());
        const POINT a = Centre();
        // The pointer wanders off and returns to the press point, so the feedback shown on the way
        // has to be erased although no shape results.
        QueueDrag({a, Offset(a, 40, 25), Offset(a, -20, 30), a});
        RunInput();
        EXPECT_EQ(ObjectCount(), 0);
        EXPECT_TRUE(ViewPixels() == before) << tool;
    }
}

TEST_F(NewShapes, BandAndEllipseDrawnTwiceRestoreTheView) {
    HDC dc = GetDC(view);
    // R2_NOT inverts the pixels under the pen, so drawing the same figure a second time puts them
    // back.
    const int mode = SetROP2(dc, R2_NOT);
    const POINT a = Centre();
    // The handlers are called without a press, so the anchor they measure from is set by hand.
    gDragAnchor.anchorX = float(a.x), gDragAnchor.anchorY = float(a.y), gDragAnchor.anchorZ = settings->gridOriginZ;
    for (auto handler : {TrackRectangleTool, TrackEllipseTool}) {
        for (uint16_t shift : {0, MK_SHIFT}) {
            gKeyFlags = shift;
            const std::vector<uint32_t> before = ViewPixels();
            handler(0, 0, float(a.x + 37), float(a.y + 21), settings->gridOriginZ, EventDrag);
            EXPECT_FALSE(ViewPixels() == before) << "the feedback shows";
            handler(0, 0, float(a.x + 37), float(a.y + 21), settings->gridOriginZ, EventDrag);
            EXPECT_TRUE(ViewPixels() == before);
        }
    }
    // The flags are global and would otherwise carry a held Shift into later tests.
    gKeyFlags = 0;
    SetROP2(dc, mode);
    ReleaseDC(view, dc);
}

TEST_F(NewShapes, OvalIsAClosedFourPointOutlineInItsBoxOrACircleWithShift) {
    gCurrentTool = 301;
    const POINT a = Centre(), b = Offset(a, 40, 24);
    QueueDrag({a, b});
    RunInput();
    ObjectRecord* oval = Only();
    ASSERT_NE(oval, nullptr);
    std::vector<PointRecord*> points = ObjectPoints(oval);
    ASSERT_EQ(points.size(), 4u);
    for (PointRecord* p : points) {
        EXPECT_GE(p->position[0], a.x - 1e-3f);
        EXPECT_LE(p->position[0], b.x + 1e-3f);
        EXPECT_NEAR(p->position[2], +settings->gridOriginZ, 1e-3f);
    }
    EXPECT_EQ(gActiveDocument->undoAction, UndoOval);
    FreeObject(oval);
    SendKeyInput(VK_SHIFT, false);
    // Shift is down for the whole drag. The press point becomes the centre and the distance to the
    // release the radius: 30 across and 40 down give 50.
    QueueDrag({a, Offset(a, 30, 40)});
    RunInput();
    SendKeyInput(VK_SHIFT, true);
    Pump();
    ObjectRecord* circle = Layer()->firstObject;
    ASSERT_NE(circle, nullptr);
    for (PointRecord* p : ObjectPoints(circle))
        EXPECT_NEAR(std::hypot(p->position[0] - a.x, p->position[1] - a.y), 50.0f, 1e-2f);
}

std::vector<Vec3> gReadouts;
// The readout hook is a plain function pointer and cannot carry state, so the calls are collected
// in a global.
void ReadoutSpy(float x, float y, float z) { gReadouts.push_back({x, y, z}); }

TEST_F(NewShapes, DepthPhaseGivesTheSolidAWholeBackDepthAndEndsOnlyOnALeftPress) {
    gShow3DTools = 1;
    LookAt(PlaneFloor, 30.0f, 0.0f);
    auto* savedReadout = gShowPositionReadout;
    gShowPositionReadout = ReadoutSpy;
    const POINT a = Offset(Centre(), -30, -10), b = Offset(Centre(), 20, 15);
    // The depth is read on the front wall through the first corner: y = (Y - sin 30 z) / cos 30.
    const double z0 = 2.0 * b.y, c30 = std::cos(30.0 * M_PI / 180.0);
    // Looks for a pixel whose depth tells truncation from rounding. Since half of z0 is b.y, depth
    // is the pixel offset from b divided by cos 30. Offset -20 gives -23.09 and is passed over;
    // -23 gives -26.56, whose fraction fits, so the expected depth is -26, where rounding would
    // give -27.
    POINT deep = Offset(b, 0, -20);
    for (int i = 0; i < 40; ++i, --deep.y) {
        const double y = (deep.y - 0.5 * z0) / c30, frac = std::fabs(y - std::trunc(y));
        if (frac > 0.55 && frac < 0.9) break;
    }
    const double expected = std::trunc((deep.y - 0.5 * z0) / c30);
    // A quit message is pending before the input starts, and the depth phase must neither end on
    // it nor swallow it.
    PostQuitMessage(0);
    QueueDrag({a, b});
    Hold(Offset(b, 5, -40), 3);
    // Neither the right click nor the key may end the phase. If one did, the depth would come from
    // this position instead of from deep.
    QueueClick(Offset(b, 5, -40), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    SendKeyInput('A', false);
    SendKeyInput('A', true);
    Hold(deep, 3);
    QueueClick(deep);
    RunInput();
    // Restored before the assertions, because a failed ASSERT leaves the test at once and would
    // leave the spy installed.
    gShowPositionReadout = savedReadout;
    ObjectRecord* solid = Only();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->outlineCount, 2);
    const std::vector<PointRecord*> points = ObjectPoints(solid);
    ASSERT_EQ(points.size(), 8u);
    // Points 0 to 3 are the drawn face on the floor, and 4 to 7 repeat it in the same order at the
    // new depth.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(points[i]->position[1], 0.0f, 1e-4f);
        EXPECT_EQ(points[4 + i]->position[1], float(expected)) << "whole, truncated depth";
        EXPECT_EQ(points[4 + i]->position[0], points[i]->position[0]);
        EXPECT_EQ(points[4 + i]->position[2], points[i]->position[2]);
    }
    // Only the depth readout changed: y, x and z kept from the drag.
    bool sawDepth = false;
    // Each readout is compared with the one before it, so the loop starts at 1. It also finds
    // nothing in an empty list, which sawDepth then reports.
    for (size_t i = 1; i < gReadouts.size(); ++i)
        if (std::fabs(gReadouts[i].y - ModelToDisplay(float(expected), settings, 0)) < 1e-5f && gReadouts[i].y != 0) {
            EXPECT_EQ(gReadouts[i].x, gReadouts[i - 1].x);
            EXPECT_EQ(gReadouts[i].z, gReadouts[i - 1].z);
            sawDepth = true;
        }
    EXPECT_TRUE(sawDepth);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE))
        << "the left press that ended the phase was taken";
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);  // ends at the WM_QUIT that survived
}

}  // namespace
