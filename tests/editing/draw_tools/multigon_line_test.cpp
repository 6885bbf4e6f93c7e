// The multigon and line tools driven by queued drags through the design
// view's press routing.
#include "draw_fixture.h"

namespace {

// Checks the objects that the multigon and line tools build from a press, a drag and a release.
// Each fixture selects its tool in SetUp; a test then sets the options, queues the gesture, calls
// RunInput, and afterwards reads the layer and, in several tests, the undo state. With
// gShow3DTools set, a further move and click follow the drag and give the shape its second
// outline.
class Multigon : public DrawTools {
protected:
    void SetUp() override {
        DrawTools::SetUp();
        gCurrentTool = 302;
    }
};

TEST_F(Multigon, ReleaseAtThePressPointMakesNothing) {
    settings->multigonSides = 6;
    Click(Centre());
    RunInput();
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(gActiveDocument->undoAction, UndoNone);
    EXPECT_EQ(gUndoPending, 0u);
}

TEST_F(Multigon, SixSidesLieOnTheCircleThroughThePointerTheLastAtIt) {
    settings->multigonSides = 6;
    // An offset of 30 and 40 puts the pointer exactly 50 from the centre, the radius used below.
    const POINT a = Centre(), b = Offset(a, 30, -40);
    QueueDrag({a, Offset(a, 10, 5), b});
    RunInput();
    ObjectRecord* polygon = Only();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->type, ObjPolygon);
    EXPECT_EQ(polygon->closed, 1);
    EXPECT_EQ(polygon->outlineCount, 1);
    const std::vector<PointRecord*> points = ObjectPoints(polygon);
    ASSERT_EQ(points.size(), 6u);
    // a0 measured with y growing downwards in the plane's v.
    const double a0 = std::atan2(-(b.y - a.y), b.x - a.x), step = 2 * M_PI / 6;
    // Point k lies k + 1 steps past the pointer's angle, so k = 5 completes the turn. Here a0 is
    // 53.13 degrees, and point 0, at 113.13 degrees, lies near (-19.6, -46.0) from the centre.
    for (int k = 0; k < 6; ++k) {
        const double angle = a0 + (k + 1) * step;
        ExpectNear3(points[k], {float(a.x + 50 * std::cos(angle)), float(a.y - 50 * std::sin(angle)), Depth()},
                    2e-3f);
    }
    ExpectNear3(points[5], At(b), 2e-3f);
    EXPECT_EQ(gUndoObject, polygon);
    EXPECT_EQ(gUndoPending, 1u);
    EXPECT_EQ(gActiveDocument->undoAction, UndoMultigon);
}

TEST_F(Multigon, FewerThanThreeSidesDrawAndMakeNothing) {
    // The count is signed, so a negative value is tried as well as zero and the value just below
    // the limit of three.
    for (int16_t sides : {0, 2, -3}) {
        SCOPED_TRACE(sides);
        settings->multigonSides = sides;
        Pump();
        const std::vector<uint32_t> before = ViewPixels();
        const POINT a = Centre();
        QueueDrag({a, Offset(a, 20, 10), Offset(a, 35, -15)});
        RunInput();
        EXPECT_EQ(ObjectCount(), 0);
        EXPECT_EQ(gUndoPending, 0u);
        EXPECT_TRUE(ViewPixels() == before);
    }
}

TEST_F(Multigon, With3DToolsTwoOutlinesDifferOnlyInDepth) {
    gShow3DTools = 1;
    settings->multigonSides = 5;
    const POINT a = Centre(), b = Offset(a, 25, 10);
    QueueDrag({a, b});
    Hold(Offset(b, 0, -30), 3);
    Click(Offset(b, 0, -30));
    RunInput();
    ObjectRecord* solid = Only();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->type, ObjPolygon);
    EXPECT_EQ(solid->outlineCount, 2);
    const std::vector<PointRecord*> points = ObjectPoints(solid);
    ASSERT_EQ(points.size(), 10u);
    // The second outline follows the first in the same order, so point 5 + i pairs with point i; x
    // and y must match exactly.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(points[5 + i]->position[0], points[i]->position[0]);
        EXPECT_EQ(points[5 + i]->position[1], points[i]->position[1]);
        EXPECT_EQ(points[5 + i]->position[2], points[5]->position[2]);
    }
}

class Line : public DrawTools {
protected:
    void SetUp() override {
        DrawTools::SetUp();
        gCurrentTool = 308;
    }
    void ExpectSegment(Vec3 from, Vec3 to) {
        ObjectRecord* line = Only();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->type, ObjCurve);
        EXPECT_EQ(line->closed, 0);
        const std::vector<PointRecord*> points = ObjectPoints(line);
        ASSERT_EQ(points.size(), 2u);
        ExpectNear3(points[0], from);
        ExpectNear3(points[1], to);
        // A straight segment's handles must cancel at each point: both zero, or equal and
        // opposite.
        for (PointRecord* p : points)
            for (int i = 0; i < 3; ++i) EXPECT_EQ(p->inTangent[i] + p->outTangent[i], 0.0f);
    }
};

// Shift keeps the larger of the two offsets, and a tie keeps the vertical one: (30, -12) becomes
// (30, 0), but (20, 20) becomes (0, 20). Drawing from the centre mirrors the pointer through the
// press point, so a pointer at (10, 5) starts the line at (-10, -5).
TEST_F(Line, EndsAtTheAnchorAndThePointerUnlessShiftOrFromTheCentre) {
    const POINT a = Centre();
    struct Case {
        bool shift, centred;
        POINT to, start, end;
    } cases[] = {
        {false, false, Offset(a, 10, 5), a, Offset(a, 10, 5)},
        {true, false, Offset(a, 20, 20), a, Offset(a, 0, 20)},     // equal: v kept, u fixed
        {true, false, Offset(a, 30, -12), a, Offset(a, 30, 0)},
        {false, true, Offset(a, 10, 5), Offset(a, -10, -5), Offset(a, 10, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x - a.x);
        // ExpectSegment expects a single object, so the previous case's line has to go first.
        ClearLayer();
        settings->drawFromCentre = c.centred;
        // Shift goes down before the drag is queued and comes up after RunInput, so it is held for
        // the whole gesture.
        if (c.shift) SendKeyInput(VK_SHIFT, false);
        QueueDrag({a, Offset(a, 3, 2), c.to});
        RunInput();
        if (c.shift) SendKeyInput(VK_SHIFT, true);
        Pump();
        ExpectSegment(At(c.start), At(c.end));
        EXPECT_EQ(gActiveDocument->undoAction, UndoLine);
        EXPECT_EQ(gUndoPending, 1u);
    }
}

TEST_F(Line, ReleaseAtThePressPointMakesNothing) {
    Click(Centre());
    RunInput();
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(gActiveDocument->undoAction, UndoNone);
}

TEST_F(Line, With3DToolsASheetOfTwoOutlines) {
    gShow3DTools = 1;
    const POINT a = Centre(), b = Offset(a, 40, 0);
    QueueDrag({a, b});
    Hold(Offset(b, 0, -30), 3);
    Click(Offset(b, 0, -30));
    RunInput();
    ObjectRecord* sheet = Only();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->type, ObjCurve);
    EXPECT_EQ(sheet->outlineCount, 2);
    // Points 0 and 1 are the drawn line, 2 and 3 its copy in the same order.
    const std::vector<PointRecord*> points = ObjectPoints(sheet);
    ASSERT_EQ(points.size(), 4u);
    ExpectNear3(points[0], At(a));
    ExpectNear3(points[1], At(b));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(points[2 + i]->position[0], points[i]->position[0]);
        EXPECT_EQ(points[2 + i]->position[1], points[i]->position[1]);
    }
    EXPECT_EQ(points[2]->position[2], points[3]->position[2]);
}

}  // namespace
