// The old dimension tool: its inverting dimension line, the placement loop
// that only a left press ends, and the plane coordinates it measures in.
#include "editing/drag/drag_fixture.h"

#include "editing/old_dimension_tool.h"
#include "model/dimensions.h"
#include "model/geometry.h"

namespace {

class OldDimensionTool : public DesignView {
protected:
    void SetUp() override {
        DesignView::SetUp();
        if (HasFatalFailure()) return;
        gViewCaptured = 0;
    }
    void Anchor(const float p[3]) {
        gDragAnchor.anchorX = p[0], gDragAnchor.anchorY = p[1], gDragAnchor.anchorZ = p[2];
    }
    void Last(const float p[3]) { gDragAnchor.lastX = p[0], gDragAnchor.lastY = p[1], gDragAnchor.lastZ = p[2]; }
    // The release at end after a press at start, inverting as the drag loop
    // draws.
    void Release(const float start[3], const float end[3]) {
        Anchor(start);
        Last(end);
        HDC dc = GetDC(view);
        const int mode = SetROP2(dc, R2_NOT);
        TrackOldDimensionTool(end[0], end[1], end[2], EventUp);
        SetROP2(dc, mode);
        ReleaseDC(view, dc);
    }
    ObjectRecord* FindDimension() {
        for (ObjectRecord* o = Layer()->firstObject; o; o = o->next)
            for (ObjectRecord* c = o->firstChild; c; c = c->next)
                if (c->type == ObjLinearDimension) return c;
        return nullptr;
    }
};

TEST_F(OldDimensionTool, DimensionLineDrawnTwiceIsGone) {
    Pump();
    const POINT c = Centre();
    HDC dc = GetDC(view);
    SetROP2(dc, R2_NOT);
    const std::vector<uint32_t> before = ViewPixels();
    DrawDimensionLine(int16_t(c.x - 80), int16_t(c.y), int16_t(c.x + 80), int16_t(c.y), int16_t(c.x), int16_t(c.y + 40));
    const std::vector<uint32_t> drawn = ViewPixels();
    DrawDimensionLine(int16_t(c.x - 80), int16_t(c.y), int16_t(c.x + 80), int16_t(c.y), int16_t(c.x), int16_t(c.y + 40));
    const std::vector<uint32_t> after = ViewPixels();
    SetROP2(dc, R2_COPYPEN);
    ReleaseDC(view, dc);
    EXPECT_NE(drawn, before);
    EXPECT_EQ(after, before);
}

TEST_F(OldDimensionTool, AClickWithoutADragMakesNothing) {
    const float p[3] = {10.0f, 20.0f, 0.0f};
    const float near[3] = {14.0f, 24.0f, 0.0f};  // 5.66 away
    gViewCaptured = 1;
    Release(p, p);
    Release(p, near);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(gViewCaptured, 0u);
}

// Moves, a right click and a key do not end the placement; the left press
// does, and the dimension line passes through where it was made.
TEST_F(OldDimensionTool, OnlyALeftPressPlacesTheDimensionInThePlanesCoordinates) {
    for (int16_t plane : {PlaneFront, PlaneFloor, PlaneSide}) {
        SCOPED_TRACE(plane);
        while (Layer()->firstObject) FreeObject(Layer()->firstObject);
        LookAt(plane);
        const POINT c = Centre();
        const POINT a = Offset(c, -60, 0), b = Offset(c, 60, 0), place = Offset(c, 0, 30);
        float start[3], end[3];
        ScreenToWorldPoint(a.x, a.y, &start[0], &start[1], &start[2], 0, nullptr, 1);
        ScreenToWorldPoint(b.x, b.y, &end[0], &end[1], &end[2], 0, nullptr, 1);
        Hold(Offset(c, 10, 10), 2);
        Hold(Offset(c, 0, 50), 2);
        SendMouseInput(MOUSEEVENTF_RIGHTDOWN, 0, 0);
        SendMouseInput(MOUSEEVENTF_RIGHTUP, 0, 0);
        Hold(Offset(c, 0, 40), 2);
        SendKeyInput('A', false);
        SendKeyInput('A', true);
        Hold(place, 3);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Release(start, end);
        ObjectRecord* d = FindDimension();
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(MeasureDimensionLength(d), 120.0f, 1e-3f);
        // In the plane's coordinates: P1 is the segment's end, P2 lies over
        // it on the line through the placement point.
        float placed[3];
        ScreenToWorldPoint(place.x, place.y, &placed[0], &placed[1], &placed[2], 0, nullptr, 1);
        const int u = plane == PlaneSide ? 2 : 0, v = plane == PlaneFloor ? 2 : 1;
        const PointRecord* p1 = d->firstPoint;
        const PointRecord* p2 = p1->next;
        EXPECT_NEAR(p1->position[u], end[u], 1e-3f);
        EXPECT_NEAR(p1->position[v], end[v], 1e-3f);
        EXPECT_NEAR(p2->position[u], end[u], 1e-3f);
        EXPECT_NEAR(p2->position[v], placed[v], 1e-3f);
        EXPECT_NE(placed[v], end[v]);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

}  // namespace
