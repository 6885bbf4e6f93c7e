// The polygon and curve tools: click by click through the press routing,
// ending with a double-click near the start (closed) or away from it (open).
#include "draw_fixture.h"

#include "model/shapes.h"
#include "model/units.h"

namespace {

// Checks how clicks become the vertices of open and closed outlines. Collect queues a pointer move
// and a click for each vertex, then the double-click, and only then runs the input, so clicks a
// test queued beforehand join the same outline. The double-click's place decides the ending:
// strictly within the closing distance of the start it closes the shape without adding a vertex,
// while farther away its point becomes the last vertex. The tests then compare the resulting
// object with what the clicks should give.
class PolygonTool : public DrawTools {
protected:
    void SetUp() override {
        DrawTools::SetUp();
        gCurrentTool = 303;
    }
    // Clicks the points in turn (the first starts the tool) and double-clicks the last.
    void Collect(const std::vector<POINT>& clicks, POINT doubleClick) {
        for (POINT p : clicks) {
            Hold(p, 2);
            Click(p);
        }
        Hold(doubleClick, 2);
        DoubleClick(doubleClick);
        RunInput();
        Pump();
    }
    void ExpectPoints(const ObjectRecord* object, const std::vector<POINT>& expected) {
        std::vector<PointRecord*> points = ObjectPoints(object);
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) ExpectNear3(points[i], At(expected[i]));
    }
};

// A click that repeats the previous vertex adds nothing, so {a, b, b, c} still gives three points.
// A vertex clicked near the start stays when the double-click repeats it. At exactly 10 pixels the
// outline stays open, because the distance must be below the limit.
TEST_F(PolygonTool, TheDoubleClickClosesNearTheStartAndEndsAnOpenOutlineAway) {
    const POINT a = Centre(), b = Offset(a, 40, 0), c = Offset(a, 40, 30), far = Offset(a, -20, 50);
    const POINT near = Offset(a, 6, 5);  // 7.8 pixels from the start: inside 10
    struct Case {
        const char* name;
        std::vector<POINT> clicks;
        POINT doubleClick;
        uint16_t type;
        std::vector<POINT> points;
    } cases[] = {
        {"closed", {a, b, c}, near, ObjFreeform, {a, b, c}},
        {"open", {a, b, c}, far, ObjFreeformOpen, {a, b, c, far}},
        {"click on the previous vertex", {a, b, b, c}, near, ObjFreeform, {a, b, c}},
        {"double-click on the previous vertex", {a, b, near}, near, ObjFreeform, {a, b, near}},
        {"at the closing distance", {a, b, c}, Offset(a, 0, 10), ObjFreeformOpen, {a, b, c, Offset(a, 0, 10)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearLayer();
        Collect(k.clicks, k.doubleClick);
        ObjectRecord* shape = Only();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->type, k.type);
        EXPECT_EQ(shape->closed, k.type == ObjFreeform ? 1 : 0);
        EXPECT_EQ(shape->outlineCount, 1);
        ExpectPoints(shape, k.points);
        EXPECT_EQ(gUndoObject, shape);
        EXPECT_EQ(gActiveDocument->undoAction, UndoPolygon);
    }
}

TEST_F(PolygonTool, TooFewPointsLeaveNothingInTheLayer) {
    const POINT a = Centre();
    struct Case {
        std::vector<POINT> clicks;
        POINT doubleClick;
    } cases[] = {
        {{a}, a},                       // click, then a double-click on it
        {{a, Offset(a, 40, 0)}, Offset(a, 3, 3)},  // two points closed
        {{a}, Offset(a, 0, 60)},        // one point open: the double-click's first click gave the second
    };
    // A closed outline needs three points and an open one two, so the first two cases leave
    // nothing. The third makes an object and sets an undo action, so it runs last, after the
    // UndoNone checks.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ClearLayer();
        Collect(cases[i].clicks, cases[i].doubleClick);
        EXPECT_EQ(ObjectCount(), 0);
        EXPECT_EQ(gUndoPending, 0u);
        EXPECT_EQ(gActiveDocument->undoAction, UndoNone);
    }
    ClearLayer();
    Collect(cases[2].clicks, cases[2].doubleClick);
    ObjectRecord* line = Only();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, ObjFreeformOpen);
    ExpectPoints(line, {a, Offset(a, 0, 60)});
}

TEST_F(PolygonTool, EscapeAndRightClicksChangeNothingWhileCollecting) {
    const POINT a = Centre(), b = Offset(a, 40, 0), c = Offset(a, 40, 30);
    for (POINT p : {a, b}) Click(p);
    SendKeyInput(VK_ESCAPE, false);
    SendKeyInput(VK_ESCAPE, true);
    // At (-30, -30) from the start, this point would show up as an extra vertex if the right click
    // counted.
    ClickAt(Offset(a, -30, -30), Later(), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    Collect({c}, Offset(a, 2, -3));
    ObjectRecord* shape = Only();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->type, ObjFreeform);
    ExpectPoints(shape, {a, b, c});
}

// Each segment is measured from the last constrained vertex, not from the raw click. From (30, 0),
// the click at (33, 45) is 3 across and 45 down and becomes (30, 45); from there (-10, 47) becomes
// (-10, 45).
TEST_F(PolygonTool, ShiftMakesEachSegmentAxisParallel) {
    const POINT a = Centre();
    Click(a);
    SendKeyInput(VK_SHIFT, false);
    Collect({Offset(a, 30, 5), Offset(a, 33, 45)}, Offset(a, -10, 47));
    SendKeyInput(VK_SHIFT, true);
    Pump();
    ObjectRecord* shape = Only();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->type, ObjFreeformOpen);
    ExpectPoints(shape, {a, Offset(a, 30, 0), Offset(a, 30, 45), Offset(a, -10, 45)});
}

TEST_F(PolygonTool, ClosingDistanceFollowsTheSmallerSnapSpacing) {
    for (float spacing : {0.25f, 0.5f}) {
        settings->snapToGrid = 1;
        settings->snapSpacingH = spacing;
        // The vertical spacing is twice the horizontal, so a limit taken from the larger one would
        // differ.
        settings->snapSpacingV = 2 * spacing;
        const float c = DisplayToModel(spacing, settings, 0) + 1.0f;
        SCOPED_TRACE(c);
        ASSERT_GT(c, 1.5f);
        ASSERT_LT(c, 60.0f);
        for (bool inside : {true, false}) {
            ClearLayer();
            // Picks the whole distances on either side of the limit: for c = 5.5, 5 closes and 6
            // stays open; for a whole c = 19, 18 closes and 19 stays open.
            const int d = inside ? int(std::ceil(c)) - 1 : int(std::ceil(c));
            const POINT a = Centre();
            Collect({a, Offset(a, 80, 0), Offset(a, 80, 80)}, Offset(a, 0, d));
            ObjectRecord* shape = Only();
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->type, inside ? ObjFreeform : ObjFreeformOpen) << d;
        }
    }
}

TEST_F(PolygonTool, AQuitPostedBeforeTheDoubleClickSurvivesTheSwallow) {
    const POINT a = Centre();
    Click(a);
    Click(Offset(a, 50, 0));
    Click(Offset(a, 50, 50));
    // The quit is pending while the tool still collects. It has to survive so that the GetMessage
    // loop at the end can finish, which also takes it off the queue.
    PostQuitMessage(0);
    Collect({}, Offset(a, 1, 1));
    EXPECT_EQ(ObjectCount(), 1);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) << "the release was swallowed";
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);  // ends at the WM_QUIT
}

TEST_F(PolygonTool, CurveKeepsTheSmoothTangentsOfItsBuilder) {
    gCurrentTool = 309;
    const POINT a = Centre(), b = Offset(a, 40, -20), c = Offset(a, 70, 30), d = Offset(a, 0, 60);
    Collect({a, b, c}, d);
    ObjectRecord* curve = Only();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->type, ObjFreeformOpen);
    EXPECT_EQ(gActiveDocument->undoAction, UndoSpline);
    ObjectRecord* reference = nullptr;
    // The reference goes through the builder directly: 1 starts the curve, 2 adds a point and 3
    // finishes it. It is built in the same layer, so Only() has to run before this.
    for (POINT p : {a, b, c, d}) {
        const Vec3 v = At(p);
        reference = BuildSmoothCurveIncrementally(reference, v.x, v.y, v.z, Layer(), reference ? 2 : 1, 1,
                                                  PlaneFront);
    }
    reference = BuildSmoothCurveIncrementally(reference, 0, 0, 0, Layer(), 3, 1, PlaneFront);
    ASSERT_NE(reference, nullptr);
    const std::vector<PointRecord*> got = ObjectPoints(curve), want = ObjectPoints(reference);
    ASSERT_EQ(got.size(), want.size());
    // Guards against a match in which all the tangents are zero.
    bool curved = false;
    for (size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(got[i]->inTangent[k], want[i]->inTangent[k]);
            EXPECT_FLOAT_EQ(got[i]->outTangent[k], want[i]->outTangent[k]);
            curved = curved || got[i]->outTangent[k] != 0.0f;
        }
    EXPECT_TRUE(curved);
}

}  // namespace
