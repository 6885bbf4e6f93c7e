// The Pointer's drag of the selection: drawing limits, the origin marker,
// Shift, point mode, wall ends and Undo of the offset really applied.
#include "fixture.h"

#include "model/selection.h"

namespace {

using Move = Transforms;

// The drag asks for -20, but the left limit is 5 pixels from the box, so only -5 is applied. Undo
// has to use that applied offset: taking back -20 would leave the box 15 too far right.
TEST_F(Move, TheLimitStopsTheBoxAndUndoRestoresEveryCoordinate) {
    ObjectRecord* o = Box(c, 60, 40);
    settings->extentLeft = float(c.x - 5);
    const std::vector<Vec3> before = Positions(o);
    const POINT press = Offset(c, 30, 0);  // the top edge
    Drag({press, Offset(press, -10, 0), Offset(press, -20, 0)});
    ExpectMoved(o, before, -5, 0, "pushed back to the limit");
    EXPECT_EQ(gActiveDocument->undoAction, UndoMove);
    ASSERT_TRUE(UndoOffered());
    Command(16);
    ExpectMoved(o, before, 0, 0, "undone");
    // The same command alternates between undo and redo, so a second call brings the -5 back.
    Command(16);
    ExpectMoved(o, before, -5, 0, "redone");
}

// The drawn box of an object in device pixels: its model box (min y, x, z,
// max y, x, z) at the zoom; view x, y are model x, y here.
RECT DrawnBox(HWND view, const ObjectRecord* o, float zoom) {
    const float* b = o->bounds3D;
    // Rounding the minimum down and the maximum up keeps partly covered pixels inside: an edge at
    // 40.5 becomes 40 on the near side and 41 on the far side.
    POINT corners[2] = {{LONG(std::floor(b[1] * zoom)), LONG(std::floor(b[0] * zoom))},
                        {LONG(std::ceil(b[4] * zoom)), LONG(std::ceil(b[3] * zoom))}};
    HDC dc = GetDC(view);
    LPtoDP(dc, corners, 2);
    ReleaseDC(view, dc);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Undo repaints where the box was and where it is, as drawn at the view's
// zoom, so no handle or outline is left half drawn.
TEST_F(Move, UndoAtAZoomRepaintsBothDrawnBoxes) {
    int x = 10;
    for (float zoom : {0.5f, 2.0f}) {
        SCOPED_TRACE(zoom);
        settings->zoom = zoom;
        // Dividing by the zoom keeps the drawn size the same in both passes: 120 units at 0.5 and
        // 30 units at 2 both show as 60 pixels. The presses at 30 and 50 therefore land on the top
        // edge each time.
        ObjectRecord* o = Box(POINT{LONG(c.x / zoom), LONG(c.y / zoom)}, LONG(60 / zoom), LONG(40 / zoom));
        const POINT press = Offset(c, x += 20, 0);  // the top edge as drawn; no double-click
        Drag({press, Offset(press, 40, 0), Offset(press, 80, 0)});
        const RECT moved = DrawnBox(view, o, zoom);
        ASSERT_GT(moved.left, c.x) << "the drag did not move the box";
        // Empties the update region left by the drag, so whatever is found below was invalidated
        // by the undo alone.
        ValidateRect(view, nullptr);
        Command(16);
        const RECT restored = DrawnBox(view, o, zoom);
        RECT update;
        // Read straight after the command, because painting would validate the region and leave
        // nothing to measure.
        ASSERT_TRUE(GetUpdateRect(view, &update, FALSE));
        for (const RECT& box : {moved, restored}) {
            RECT inside;
            IntersectRect(&inside, &update, &box);
            // The intersection equals the box only when the whole box lies inside the update
            // rectangle.
            EXPECT_TRUE(EqualRect(&inside, &box)) << "box " << box.left << ", " << box.top << " - " << box.right
                                                  << ", " << box.bottom << " outside the update " << update.left
                                                  << ", " << update.top << " - " << update.right << ", "
                                                  << update.bottom;
        }
        ClearLayer();
    }
}

// The offset is cut where the box would cross y = c.y. A top at 10 dragged by -20 moves -10 and
// stops at 0, and a bottom at -10 dragged by 30 moves only 10. Moving away from the line is not
// limited.
TEST_F(Move, TheOriginMarkerKeepsTheBoxOnItsSideOnALockedAxis) {
    struct Case {
        int top, bottom, dy, moved;
        const char* what;
    };
    // y grows downward in this view; the marker lies at y = c.y.
    const Case cases[] = {
        {0, 30, -20, 0, "on the line: cannot cross it"},
        {10, 40, -20, -10, "above: stops on the line"},
        {-40, -10, -20, -20, "below: moves further away freely"},
        {-40, -10, 30, 10, "below: across only until its far side meets the line"},
    };
    // Only the y marker is on, since SetUp clears the x and z ones.
    settings->originMarkerY = 1;
    settings->gridOriginY = float(c.y);
    int x = 0;
    for (const Case& k : cases) {
        ObjectRecord* o = Box(Offset(c, 0, k.top), 60, k.bottom - k.top);
        const std::vector<Vec3> before = Positions(o);
        const POINT press = Offset(c, x += 12, k.bottom);  // away from the marker; no double-click
        Drag({press, Offset(press, 0, k.dy / 2), Offset(press, 0, k.dy)});
        ExpectMoved(o, before, 0, float(k.moved), k.what);
        // In the first case nothing has moved, and the command must still leave the box where it
        // is.
        Command(16);
        ExpectMoved(o, before, 0, 0, k.what);
        ClearLayer();
    }
}

// With 25 in both directions neither axis is larger, and the tie goes to y.
TEST_F(Move, ShiftWithAnEqualDiagonalMovesAlongVAndUndoRestores) {
    ObjectRecord* o = Box(c, 60, 40);
    const std::vector<Vec3> before = Positions(o);
    const POINT press = Offset(c, 30, 0), to = Offset(press, 25, 25);
    SetCursorPos(Screen(press).x, Screen(press).y);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
    Hold(press, 3);
    // Shift goes down after the press and comes up only after RunInput, so it is held for the rest
    // of the drag and at the release. Drag has no place for a key, which is why the input is sent
    // step by step.
    SendKeyInput(VK_SHIFT, false);
    Hold(Offset(press, 10, 10), 3);
    Hold(to, 6);
    SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
    Hold(to, 3);
    RunInput();
    SendKeyInput(VK_SHIFT, true);
    Pump();
    ExpectMoved(o, before, 0, 25, "v only");
    Command(16);
    ExpectMoved(o, before, 0, 0, "undone");
}

TEST_F(Move, PointModeMovesOnlySelectedUnlockedPointsAndThePreviewShowsThem) {
    gPointSelectionMode = 1;
    ObjectRecord* o = Box(c, 60, 40);
    std::vector<PointRecord*> p = ObjectPoints(o);
    // Points 2 and 3 are unselected and point 1 is selected but locked, which leaves point 0 as
    // the only one free to move.
    p[2]->selected = p[3]->selected = 0;
    p[1]->locked = 1;
    const std::vector<Vec3> before = Positions(o);
    // The preview at an offset is the outline with those points moved.
    HDC dc = GetDC(view);
    // R2_NOT inverts what is already on the view, so drawing the same shape a second time removes
    // it.
    const int mode = SetROP2(dc, R2_NOT);
    Pump();
    const std::vector<uint32_t> base = ViewPixels();
    // The handler is called directly, so the hit, the selection box and the drag positions that it
    // may read are filled in by hand.
    gHitRecord = HitRecord{};
    gHitRecord.hit = 1;
    gHitRecord.object = o;
    std::memcpy(gSelectionBox, o->bounds3D, sizeof gSelectionBox);
    const float s[3] = {float(c.x), float(c.y), settings->gridOriginZ};
    std::memcpy(gDragStart, s, sizeof s);
    gDragCurrent[0] = s[0] + 17, gDragCurrent[1] = s[1] + 9, gDragCurrent[2] = s[2];
    TrackMoveSelection(0, 0, 0, EventDrag);
    const std::vector<uint32_t> preview = ViewPixels();
    TrackMoveSelection(0, 0, 0, EventDrag);
    EXPECT_TRUE(ViewPixels() == base) << "drawn twice, the preview is gone";
    // The model point is moved for a moment so that ordinary drawing produces the reference
    // picture. This works only because the second preview call has put the view back to base.
    p[0]->position[0] += 17, p[0]->position[1] += 9;
    DrawLayers(dc, Layer(), nullptr, DrawSelectedOnly | DrawInverted, nullptr);
    EXPECT_TRUE(ViewPixels() == preview) << "exactly the outline with the first point moved";
    p[0]->position[0] -= 17, p[0]->position[1] -= 9;
    SetROP2(dc, mode);
    ReleaseDC(view, dc);
    // The reference outline was drawn once and is still inverted on the view, so a repaint is
    // needed before the real drag.
    InvalidateDesignView();
    Pump();
    // The real drag from the selected, unlocked corner.
    Drag({c, Offset(c, 10, 5), Offset(c, 17, 9)});
    ExpectNear3(p[0], {before[0].x + 17, before[0].y + 9, before[0].z}, 0);
    for (int i = 1; i < 4; ++i) ExpectNear3(p[i], before[i], 0);
    gPointSelectionMode = 0;
}

// The end starts at x = 100 with its neighbour at 0. Dragged to 8 it is too near and stays at 100;
// dragged to 60 it lands on 60. The refused move comes first, so both passes start from 100.
TEST_F(Move, AWallEndNearItsNeighbourKeepsItsPlanPlace) {
    LookAt(PlaneFloor);
    const float y = settings->gridOriginY;
    ObjectRecord* wall = MakePlainObject(ObjWall, 0, {{0, y, 0}, {100, y, 0}}, 1, Layer());
    ComputeObjectBounds(wall);
    PointRecord* end = ObjectPoints(wall)[1];
    struct Case {
        float toX;
        float expectX;
    };
    for (const Case& k : {Case{8, 100}, Case{60, 60}}) {
        gHitRecord = HitRecord{};
        gHitRecord.hit = gHitRecord.vertexHit = 1;
        gHitRecord.object = wall;
        gHitRecord.point = end;
        gCurrentTool = 200;
        std::memcpy(gSelectionBox, wall->bounds3D, sizeof gSelectionBox);
        const int32_t x0 = int32_t(end->position[0]);
        BeginViewDrag(x0, 0);
        EXPECT_EQ(gWallEndDrag, 1);
        EXPECT_EQ(gWallEndNeighbour, ObjectPoints(wall)[0]);
        ContinueViewDrag(int32_t(k.toX), 0, x0, 0);
        EndViewDrag(int32_t(k.toX), 0, int32_t(k.toX), 0);
        EXPECT_EQ(end->position[0], k.expectX) << k.toX;
        EXPECT_EQ(ObjectPoints(wall)[0]->position[0], 0.0f) << "only the pressed point moves";
        // The flag must be cleared even when the move was refused, or the next drag would start
        // with it already set.
        EXPECT_EQ(gWallEndDrag, 0);
    }
}

}  // namespace
