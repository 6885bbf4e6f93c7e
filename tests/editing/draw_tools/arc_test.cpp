// The four arc tools through the press routing: quarter ellipses from a
// drag, circular arcs from a drag and a sweep click.
#include "draw_fixture.h"

namespace {

class Arcs : public DrawTools {
protected:
    // A circular tool: the radius dragged from a to b, the sweep clicked at s.
    void Sweep(uint16_t tool, POINT a, POINT b, POINT s, bool shift = false) {
        gCurrentTool = tool;
        QueueDrag({a, b});
        if (shift) SendKeyInput(VK_SHIFT, false);
        Hold(s, 3);
        Click(s);
        if (shift) SendKeyInput(VK_SHIFT, true);
        RunInput();
        Pump();
    }
    static Vec3 Rel(POINT a, float du, float dv, float depth) { return {a.x + du, a.y + dv, depth}; }
};

// The quarter of the ellipse about (pointer u, anchor v) between the pointer
// and the anchor.
TEST_F(Arcs, QuarterEllipseFromThePointerToTheAnchorAboutTheFarCorner) {
    const POINT a = Centre();
    for (uint16_t tool : {306, 304}) {
        for (POINT d : {POINT{10, 10}, POINT{10, -10}, POINT{-10, 10}, POINT{-10, -10}}) {
            SCOPED_TRACE(testing::Message() << tool << " " << d.x << "," << d.y);
            ClearLayer();
            gCurrentTool = tool;
            const POINT b = Offset(a, d.x, d.y);
            QueueDrag({a, Offset(a, d.x / 2, d.y / 3), b});
            RunInput();
            ObjectRecord* arc = Only();
            ASSERT_NE(arc, nullptr);
            const bool closed = tool == 304;
            EXPECT_EQ(arc->type, closed ? ObjPolygon : ObjCurve);
            EXPECT_EQ(arc->closed, closed ? 1 : 0);
            const std::vector<PointRecord*> points = ObjectPoints(arc);
            ASSERT_EQ(points.size(), 2u);
            // Listed from the end of the sweep back: which end comes first depends on the quadrant.
            const bool anchorFirst = std::fabs(points.front()->position[0] - a.x) < 1e-3f;
            ExpectNear3(points.front(), At(anchorFirst ? a : b));
            ExpectNear3(points.back(), At(anchorFirst ? b : a));
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(points.front()->inTangent[k], 0.0f);
                EXPECT_EQ(points.back()->outTangent[k], 0.0f);
            }
            // About (b.x, a.y): at the anchor the edge leaves along v, at the pointer along u.
            const PointRecord* atA = anchorFirst ? points.front() : points.back();
            const PointRecord* atB = anchorFirst ? points.back() : points.front();
            const float* ta = anchorFirst ? atA->outTangent : atA->inTangent;
            const float* tb = anchorFirst ? atB->inTangent : atB->outTangent;
            EXPECT_NEAR(ta[0], 0.0f, 1e-3f);
            EXPECT_GT(std::fabs(ta[1]), 1.0f);
            EXPECT_NEAR(tb[1], 0.0f, 1e-3f);
            EXPECT_GT(std::fabs(tb[0]), 1.0f);
            // The closed arc and the open circular one leave nothing to undo.
            EXPECT_EQ(gActiveDocument->undoAction, closed ? UndoNone : UndoArc);
        }
    }
}

TEST_F(Arcs, SweepRunsOneWayOrWithShiftTheOther) {
    const POINT a = Centre(), b = Offset(a, 30, 0), s = Offset(a, 0, -30);  // start 0 degrees, pointer at 90
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        ClearLayer();
        Sweep(305, a, b, s, shift);
        ObjectRecord* sector = Only();
        ASSERT_NE(sector, nullptr);
        EXPECT_EQ(sector->type, ObjPolygon);
        EXPECT_EQ(sector->closed, 1);
        std::vector<PointRecord*> points = ObjectPoints(sector);
        ASSERT_EQ(points.size(), shift ? 3u : 5u) << "90 degrees in one segment, 270 in three, then the centre";
        ExpectNear3(points.back(), At(a));
        points.pop_back();
        bool otherSide = false;
        for (PointRecord* p : points) {
            EXPECT_NEAR(std::hypot(p->position[0] - a.x, p->position[1] - a.y), 30.0f, 1e-2f);
            otherSide = otherSide || p->position[0] < a.x - 1.0f;
        }
        EXPECT_EQ(otherSide, !shift);
        EXPECT_EQ(gActiveDocument->undoAction, UndoNone);
    }
}

TEST_F(Arcs, OpenCircularArcIsACurveOnTheCircle) {
    const POINT a = Centre();
    Sweep(307, a, Offset(a, 0, 25), Offset(a, -25, 0));
    ObjectRecord* arc = Only();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->type, ObjCurve);
    EXPECT_EQ(arc->closed, 0);
    for (PointRecord* p : ObjectPoints(arc))
        EXPECT_NEAR(std::hypot(p->position[0] - a.x, p->position[1] - a.y), 25.0f, 1e-2f);
}

TEST_F(Arcs, PreviewSweepFromTheStartDirection) {
    HDC dc = GetDC(view);
    const int mode = SetROP2(dc, R2_NOT);
    const float cu = 100, cv = 80, r = 40;
    for (float degrees : {0.0f, 45.0f, 90.0f, 180.0f, 300.0f}) {
        const double b = degrees / 57.29577951308232;
        const float pu = cu + float(r * std::cos(b)), pv = cv - float(r * std::sin(b));
        for (uint16_t shift : {0, MK_SHIFT}) {
            gKeyFlags = shift;
            const float sweep = DrawArcPreview(cu, cv, cu + r, cv, pu, pv, 0.0f, r, 305);
            DrawArcPreview(cu, cv, cu + r, cv, pu, pv, 0.0f, r, 305);
            EXPECT_NEAR(sweep, shift ? degrees : degrees - 360.0f, 1e-3f) << degrees;
        }
    }
    gKeyFlags = 0;
    SetROP2(dc, mode);
    ReleaseDC(view, dc);
}

TEST_F(Arcs, ReleaseAtThePressPointStillSweepsThenMakesNothing) {
    gCurrentTool = 307;
    const POINT a = Centre();
    Click(a);
    Hold(Offset(a, 20, 20), 3);
    Click(Offset(a, 20, 20));  // ends the sweep phase; a press outside it would wait for another
    RunInput();
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(gUndoPending, 0u);
}

TEST_F(Arcs, ASweepOfZeroMakesNothingAndANearlyFullSectorFitsItsPoints) {
    const POINT a = Centre(), b = Offset(a, 30, 0);
    Sweep(305, a, b, Offset(a, 50, 0), true);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(gUndoPending, 0u);
    Sweep(305, a, b, Offset(a, 30, -1));  // about -358 degrees: four segments
    ObjectRecord* sector = Only();
    ASSERT_NE(sector, nullptr);
    const std::vector<PointRecord*> points = ObjectPoints(sector);
    ASSERT_EQ(points.size(), 6u);
    ExpectNear3(points.back(), At(a));
}

}  // namespace
