// The drag protocol through the design view's press routing, seen by a spy
// in place of the rectangle tool's handler.
#include "drag_fixture.h"

#include "model/selection.h"
#include "model/units.h"

namespace {

class Protocol : public DesignView {
protected:
    void SetUp() override {
        DesignView::SetUp();
        // Both slots report to the spy because the tests here switch between tools 300 and 301.
        // The base fixture puts the saved handlers back in its TearDown.
        gDrawingToolHandlers[0] = SpyHandler;
        gDrawingToolHandlers[1] = SpyHandler;
        gCurrentTool = 300;
        // A hit left from an earlier press could turn the next one into something other than a
        // plain drag.
        gHitRecord = HitRecord{};
    }
};

TEST_F(Protocol, QueuedDragGivesDownDragPairsAndUpAtTheLastDrawnPoint) {
    const POINT p0 = Centre();
    const std::vector<POINT> path = {p0, Offset(p0, 5, 0), Offset(p0, 9, 4), Offset(p0, 20, 12)};
    QueueDrag(path);
    RunInput();
    ASSERT_GE(gSeen.size(), 4u);
    EXPECT_EQ(gSeen.front().event, EventDown);
    EXPECT_EQ(gSeen.front().x, p0.x);
    EXPECT_EQ(gSeen.front().y, p0.y);
    // At zoom 1 with the view centred on the origin, logical pixels equal model x and y in the
    // front plane; the depth comes from the grid origin.
    ExpectPoint(gSeen.front().w, float(p0.x), float(p0.y), settings->gridOriginZ);
    // One down, one up and two drags for each changed poll always add up to an even count.
    ASSERT_EQ(gSeen.size() % 2, 0u);
    POINT drawn = p0;
    // Starts after the down and stops before the up, taking an erase and its draw at each step.
    for (size_t i = 1; i + 1 < gSeen.size(); i += 2) {
        const Seen& erase = gSeen[i];
        const Seen& draw = gSeen[i + 1];
        EXPECT_EQ(erase.event, EventDrag);
        EXPECT_EQ(draw.event, EventDrag);
        EXPECT_EQ(erase.x, drawn.x) << "the erase repeats the last drawn point";
        EXPECT_EQ(erase.y, drawn.y);
        EXPECT_TRUE(draw.x != erase.x || draw.y != erase.y) << "only changed polls dispatch";
        drawn = {draw.x, draw.y};
    }
    const Seen& up = gSeen.back();
    EXPECT_EQ(up.event, EventUp);
    EXPECT_EQ(up.x, path.back().x);
    EXPECT_EQ(up.y, path.back().y);
    ExpectPoint(gDragEndPoint, float(up.x), float(up.y), settings->gridOriginZ);
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(Protocol, UpTakesThePreviousPositionNotTheReleasePoint) {
    BeginViewDrag(10, 10);
    ContinueViewDrag(30, 40, 10, 10);
    // The new point comes first and the previous one second. The up must arrive at (30, 40), where
    // the last outline was drawn, and not at (90, 95), which was never dispatched as a drag.
    EndViewDrag(90, 95, 30, 40);
    ASSERT_EQ(gSeen.size(), 4u);
    EXPECT_EQ(gSeen[3].event, EventUp);
    EXPECT_EQ(gSeen[3].x, 30);
    EXPECT_EQ(gSeen[3].y, 40);
    ExpectPoint(gDragEndPoint, 30, 40, settings->gridOriginZ);
    gSeen.clear();
    BeginViewDrag(7, 8);
    ContinueViewDrag(7, 8, 7, 8);
    EndViewDrag(7, 8, 7, 8);
    ASSERT_EQ(gSeen.size(), 2u) << "a drag without movement: down and up at the press";
    EXPECT_EQ(gSeen[1].event, EventUp);
    EXPECT_EQ(gSeen[1].x, 7);
}

TEST_F(Protocol, ShiftAloneErasesUnderTheOldStateAndDrawsUnderTheNew) {
    BeginViewDrag(10, 10);
    // A poll with the same point and the same keys sends nothing, so the pairs below come from
    // Shift alone.
    ContinueViewDrag(10, 10, 10, 10);
    EXPECT_EQ(gSeen.size(), 1u);
    SendKeyInput(VK_SHIFT, false);
    ContinueViewDrag(10, 10, 10, 10);
    ASSERT_EQ(gSeen.size(), 3u);
    // The erase has to repeat the shape already on the screen, so it still carries the old key
    // state; only the draw after it sees Shift.
    EXPECT_EQ(gSeen[1].keyFlags & MK_SHIFT, 0);
    EXPECT_EQ(gSeen[2].keyFlags & MK_SHIFT, MK_SHIFT);
    SendKeyInput(VK_SHIFT, true);
    ContinueViewDrag(10, 10, 10, 10);
    ASSERT_EQ(gSeen.size(), 5u);
    EXPECT_EQ(gSeen[3].keyFlags & MK_SHIFT, MK_SHIFT);
    EXPECT_EQ(gSeen[4].keyFlags & MK_SHIFT, 0);
}

TEST_F(Protocol, DrawFromCentreReflectsTheAnchorForTheCallOnly) {
    settings->drawFromCentre = 1;
    struct Case {
        uint16_t tool;
        bool shift;
        bool reflected;
    };
    // Tool 301 with Shift is the one combination that keeps the pressed point as its anchor.
    for (const Case c : {Case{300, false, true}, Case{300, true, true}, Case{301, false, true}, Case{301, true, false}}) {
        gCurrentTool = c.tool;
        gSeen.clear();
        if (c.shift) SendKeyInput(VK_SHIFT, false);
        BeginViewDrag(10, 10);
        ContinueViewDrag(14, 13, 10, 10);
        ASSERT_EQ(gSeen.size(), 3u);
        const Seen& drawn = gSeen[2];
        const float z = settings->gridOriginZ;
        // The anchor is mirrored through the press point, away from the pointer: 2 * 10 - 14 = 6
        // and 2 * 10 - 13 = 7.
        if (c.reflected) ExpectPoint(drawn.anchor, 6, 7, z);
        else ExpectPoint(drawn.anchor, 10, 10, z);
        ExpectPoint(drawn.w, 14, 13, z);
        // The stored anchor must be back at the press point after the call. Otherwise the next
        // poll would mirror an already mirrored value, 2 * 6 - 14 = -2 instead of 6.
        EXPECT_EQ(gDragAnchor.anchorX, 10.0f) << c.tool;
        EXPECT_EQ(gDragAnchor.anchorY, 10.0f) << c.tool;
        if (c.shift) SendKeyInput(VK_SHIFT, true);
        EndViewDrag(14, 13, 14, 13);
    }
}

TEST_F(Protocol, PointerPressOnABoxHandleBecomesAResize) {
    struct Case {
        uint16_t type;
        int16_t handle;
        uint8_t pointMode;
        bool resize;
    };
    // A resize needs a handle no higher than 8, an object other than a line, and point selection
    // off. The last three cases each break one of these conditions.
    const Case cases[] = {{ObjPolygon, 3, 0, true}, {ObjRectangle, 8, 0, true}, {ObjLine, 3, 0, false},
                          {ObjPolygon, 9, 0, false}, {ObjPolygon, 3, 1, false}};
    gCurrentTool = 200;
    for (const Case& c : cases) {
        ObjectRecord* object = AddRectangle({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
        object->type = c.type;
        gPointSelectionMode = c.pointMode;
        gHitRecord = HitRecord{};
        gHitRecord.hit = 1;
        gHitRecord.boxHandleHit = 1;
        gHitRecord.handle = c.handle;
        gHitRecord.object = object;
        // Preset to a different action, so that UndoResize can only come from the press and a
        // refused resize shows as an unchanged UndoMove.
        gActiveDocument->undoAction = UndoMove;
        BeginViewDrag(10, 10);
        EXPECT_EQ(gResizeHandleDrag, c.resize ? 1 : 0) << c.type << " " << c.handle;
        EXPECT_EQ(gActiveDocument->undoAction, c.resize ? UndoResize : UndoMove) << c.type;
        EndViewDrag(10, 10, 10, 10);
        EXPECT_EQ(gResizeHandleDrag, 0);
    }
    // The last case leaves the global mode at 1, which would refuse resizes in later tests.
    gPointSelectionMode = 0;
}

TEST_F(Protocol, ReadoutsShowTheAnchorMinusThePointOrTheLargerInPlaneDifferenceWithShift) {
    BeginViewDrag(10, 10);
    ContinueViewDrag(40, 20, 10, 10);
    // The values are signed, anchor minus point: 10 - 40 = -30 across and 10 - 20 = -10 up, then
    // converted to display units.
    EXPECT_NEAR(gReadoutValues[0], ModelToDisplay(-30, settings, 0), 1e-5f);
    EXPECT_NEAR(gReadoutValues[1], ModelToDisplay(-10, settings, 0), 1e-5f);
    SendKeyInput(VK_SHIFT, false);
    ContinueViewDrag(15, 50, 40, 20);
    // At (15, 50) the differences are -5 and -40. With Shift only the one larger in size is kept,
    // and the other field reads zero.
    EXPECT_EQ(gReadoutValues[0], 0.0f);
    EXPECT_NEAR(gReadoutValues[1], ModelToDisplay(-40, settings, 0), 1e-5f);
    EXPECT_EQ(gReadoutValues[2], 0.0f);
    SendKeyInput(VK_SHIFT, true);
    EndViewDrag(15, 50, 15, 50);
    EXPECT_EQ(gReadoutValues[0], 0.0f) << "nothing selected: the fields are cleared";
    EXPECT_EQ(gSelectionSize2D[0], 0.0f);
}

}  // namespace
