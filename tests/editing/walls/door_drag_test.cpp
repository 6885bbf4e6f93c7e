// A door or window slid along its wall, or one jamb dragged, through queued
// mouse input; and the Pointer handing such presses over.
#include "fixture.h"

#include "model/selection.h"

namespace {

// Slides openings along a wall, or drags one jamb, and checks where the jambs, the stored
// distances and the selection end up. The wall starts at a pixel whose coordinates are also its
// floor coordinates, so in the top view a drag of 20 pixels is a move of 20 units. Some tests call
// the opening drag directly; others queue a whole press, move and release and let the Pointer
// route it. The side-view test replaces this wall with its own, because there the screen's
// vertical is height.
class DoorDrag : public Walls {
protected:
    POINT o{};  // the pixel of the wall's start point
    ObjectRecord* wall = nullptr;

    void SetUp() override {
        Walls::SetUp();
        if (HasFatalFailure()) return;
        // Whole positive coordinates: the drag rounds by adding 0.5 and truncating.
        o = Offset(Centre(), 10, 20);
        wall = Wall({{float(o.x), float(o.y)}, {float(o.x + 200), float(o.y)}});  // top view: z is the view's y
    }
    // Integer halves are enough for the middle step, since results are checked at the release: a
    // drag of -95 passes through -47.
    std::vector<POINT> Path(POINT press, int dx, int dy) const {
        return {press, Offset(press, dx / 2, dy / 2), Offset(press, dx, dy)};
    }
    // A Pointer drag whose press is held while the press routing runs.
    void PointerDrag(POINT press, int dx, int dy) {
        // Leftover input from an earlier drag would otherwise be taken as part of this one. The
        // press, moves and release are then queued before RunInput plays them.
        DrainInput();
        const POINT s = Screen(press);
        SetCursorPos(s.x, s.y);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        Hold(press, 12);
        Hold(Offset(press, dx / 2, dy / 2), 3);
        Hold(Offset(press, dx, dy), 6);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Hold(Offset(press, dx, dy), 3);
        RunInput();
    }
    // The pixel at distance d along the wall.
    POINT At(float d) const { return Offset(o, int(d), 0); }
    // A press on the opening's outline that is over when the drag starts.
    void Click(ObjectRecord* opening, POINT at) {
        DrainInput();
        const POINT s = Screen(at);
        SetCursorPos(s.x, s.y);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        // The position read here is not used. The reads come after both button events and before
        // the drag call, which is to find the button already up.
        POINT p;
        GetCursorPos(&p);
        GetCursorPos(&p);
        // This path skips the Pointer's hit test, so the record is cleared and filled by hand as a
        // hit on the outline between the opening's two jambs.
        gHitRecord = HitRecord{};
        gHitRecord.hit = gHitRecord.edgeHit = 1;
        gHitRecord.object = opening;
        gHitRecord.point = opening->firstPoint;
        gHitRecord.secondPoint = opening->firstPoint->next;
        DragOpeningAlongWall(0, 0, EventDown);
        DrainInput();
        DropMouseMessages();
    }
    // A selected 20 x 20 rectangle on the floor, its corner dz below the wall's start.
    ObjectRecord* Plate(int dz) const {
        const float x = float(o.x), z = float(o.y + dz);
        ObjectRecord* plate =
            MakePlainObject(ObjRectangle, 1, {{x, 0, z}, {x + 20, 0, z}, {x + 20, 0, z + 20}, {x, 0, z + 20}}, 1, Layer());
        ComputeObjectBounds(plate);
        return plate;
    }
};

TEST_F(DoorDrag, ASlidOpeningStaysClearOfTheSegmentEnds) {
    struct Case {
        float width, centre;
        int dx, dy;
        float first, second;
        const char* what;
    };
    // The jambs keep 17 from either end of the 200 long segment, so a 30 wide opening ranges from
    // 17 to 200 - 17 - 30 = 153. Off the wall the pointer is at (90, 120) from the start, which is
    // 150 away, giving 135 to 165. An opening 170 wide exceeds the 166 left between the
    // clearances; the start wins and the far end has just 13.
    const Case cases[] = {
        {30, 100, 20, 0, 105, 135, "along the wall"},
        {30, 100, -95, 0, 17, 47, "to the start: 17 clear"},
        {30, 100, 95, 0, 153, 183, "to the end: 17 clear"},
        {30, 100, -10, 120, 135, 165, "off the wall: the distance from the start counts"},
        {30, 100.4f, 0, 0, 85, 115, "pressed and released: re-placed on whole units"},
        {170, 100, -10, 0, 17, 187, "wider than the room: held at the start"},
    };
    for (const Case& k : cases) {
        ObjectRecord* door = Opening(wall, 0, k.centre, k.width, ObjWindow);
        ObjectRecord* other = Plate(60);
        // A null jamb slides the whole opening, so its width must come out unchanged.
        DragOpening(door, nullptr, Path(At(k.centre), k.dx, k.dy));
        EXPECT_NEAR(Jambs(door).first, k.first, 1e-3) << k.what;
        EXPECT_NEAR(Jambs(door).second, k.second, 1e-3) << k.what;
        EXPECT_EQ(door->firstPoint->position[2], float(o.y)) << k.what;
        EXPECT_EQ(Record(door)->width, k.width) << k.what;
        // Both distances run to the opening's middle, not to a jamb: with jambs at 105 and 135
        // they are 120 and 80.
        EXPECT_NEAR(Record(door)->startDistance, k.first + k.width / 2, 1e-3) << k.what;
        EXPECT_NEAR(Record(door)->endDistance, 200 - k.first - k.width / 2, 1e-3) << k.what;
        EXPECT_TRUE(IsObjectSelected(door)) << k.what;
        EXPECT_FALSE(IsObjectSelected(other)) << k.what;
        EXPECT_FALSE(IsObjectSelected(wall)) << k.what;
        // The next case puts its own opening on the same wall and counts on finding it bare.
        FreeObject(door);
        FreeObject(other);
    }
}

TEST_F(DoorDrag, ADraggedJambKeeps18FromTheOther) {
    struct Case {
        int jamb;  // 0 the first, 1 the second
        int dx;
        float first, second;
        const char* what;
    };
    // The door starts at 85 to 115 and the undragged jamb stays put. Moving the first by 60 would
    // reach 145, so it stops at 115 - 18 = 97; moving the second by -60 would reach 55, so it
    // stops at 85 + 18 = 103.
    const Case cases[] = {
        {0, 60, 97, 115, "the first past the second: 18 before it"},
        {0, -90, 17, 115, "the first to the start: 17 clear"},
        {1, 90, 85, 183, "the second to the end: 17 clear"},
        {1, -60, 85, 103, "the second past the first: 18 after it"},
        {1, 10, 85, 125, "the second a little further"},
    };
    for (const Case& k : cases) {
        ObjectRecord* door = Opening(wall, 0, 100, 30);
        PointRecord* jamb = ObjectPoints(door)[k.jamb];
        DragOpening(door, jamb, Path(At(k.jamb ? 115 : 85), k.dx, 0));
        EXPECT_NEAR(Jambs(door).first, k.first, 1e-3) << k.what;
        EXPECT_NEAR(Jambs(door).second, k.second, 1e-3) << k.what;
        // Unlike a slide, a jamb drag changes the width, and the middle moves with it: jambs at 97
        // and 115 give a width of 18 and a start distance of 106.
        EXPECT_NEAR(Record(door)->width, k.second - k.first, 1e-3) << k.what;
        EXPECT_NEAR(Record(door)->startDistance, (k.first + k.second) / 2, 1e-3) << k.what;
        FreeObject(door);
    }
}

TEST_F(DoorDrag, SideViewsFollowOnlyTheHorizontalMotion) {
    struct Case {
        float tilt, turn;
        bool alongZ;
        const char* what;
    };
    const Case cases[] = {{0, 0, false, "front"}, {0, 270, true, "left"}};
    for (const Case& k : cases) {
        // Removes the wall from SetUp or from the previous case before the view is turned.
        ClearLayer();
        LookAt(k.alongZ ? PlaneSide : PlaneFront, k.tilt, k.turn);
        // A wall across the screen's horizontal at the view's middle height.
        const POINT c = Centre();
        const float y = float(c.y);
        // The wall runs along the axis that lies across the screen in this view and is centred on
        // the origin, so an opening 100 along it has its middle at 0.
        ObjectRecord* w = k.alongZ ? Wall({{0, -100}, {0, 100}}, 6, 0, y) : Wall({{-100, 0}, {100, 0}}, 6, 0, y);
        ObjectRecord* door = Opening(w, 0, 100, 30, ObjDoor, y);
        const POINT centre = Project(0, y, 0);  // the door's middle
        Click(door, centre);
        EXPECT_NEAR(Jambs(door).first, 85.0f, 1e-3) << k.what << ": released before the first poll";
        DragOpening(door, nullptr, Path(centre, 0, 40));
        EXPECT_NEAR(Jambs(door).first, 85.0f, 1e-3) << k.what << ": up and down moves nothing";
        DragOpening(door, nullptr, Path(centre, 20, -30));
        const float mid[3] = {(door->firstPoint->position[0] + door->firstPoint->next->position[0]) / 2, y,
                              (door->firstPoint->position[2] + door->firstPoint->next->position[2]) / 2};
        // Compared on the screen and not in floor units, because which way along the wall is right
        // depends on the turn of the view.
        EXPECT_EQ(Project(mid[0], mid[1], mid[2]).x, centre.x + 20) << k.what;
        EXPECT_NEAR(Record(door)->width, 30.0f, 1e-3) << k.what;
        // The coordinate across the wall, x for a wall along z and z otherwise, must stay exactly
        // on the centre line.
        for (PointRecord* p : ObjectPoints(door)) EXPECT_EQ(p->position[k.alongZ ? 0 : 2], 0.0f) << k.what;
    }
}

TEST_F(DoorDrag, NothingSlidesOnASegmentOfNoLength) {
    ObjectRecord* door = Opening(wall, 0, 100, 30);
    const std::vector<Vec3> before = Positions(door);
    // Both wall points now coincide, so the segment has no direction to slide along. This is done
    // after the door is placed, which needed the full length.
    ObjectPoints(wall)[1]->position[0] = float(o.x);
    DragOpening(door, nullptr, Path(At(100), 30, 0));
    ExpectNearAll(door, before, 0.0f);
    EXPECT_TRUE(IsObjectSelected(door));
}

TEST_F(DoorDrag, ThePointerHandsTheDoorOverAndTheOutlineErasesItself) {
    ObjectRecord* door = Opening(wall, 0, 100, 30);
    ObjectRecord* other = Plate(60);
    SetSelectionAll(Layer(), SelDeselect, 0);
    SetObjectSelection(door, SelSelect, 0);
    SetObjectSelection(other, SelSelect, 0);
    InvalidateDesignView();
    Pump();
    const std::vector<uint32_t> shown = ViewPixels();
    ASSERT_FALSE(shown.empty());
    PointerDrag(At(100), 40, 0);
    // Compared before the messages are pumped, so a repaint cannot hide remains of the outline.
    // The door's record has already moved by 40, but the view still shows the old picture.
    EXPECT_TRUE(ViewPixels() == shown) << "the outline is gone at the release";
    EXPECT_NEAR(Jambs(door).first, 125.0f, 1e-3);
    EXPECT_TRUE(IsObjectSelected(door));
    EXPECT_FALSE(IsObjectSelected(other));
    EXPECT_FALSE(UndoOffered());
    Pump();
}

TEST_F(DoorDrag, ThePointerPullsADraggedWallEndToTheWallItMeets) {
    // An open wall is pressed through its body, which mode 7 builds on its
    // points; the dragged end lies off the corners of the selection's box.
    settings->offsetMode = 7;
    ObjectRecord* pulled =
        Wall({{float(o.x + 150), float(o.y + 100)}, {float(o.x), float(o.y + 50)}, {float(o.x + 100), float(o.y + 50)}});
    Wall({{float(o.x + 160), float(o.y - 50)}, {float(o.x + 160), float(o.y + 150)}}, 10);  // face at +155
    for (PointRecord* p : ObjectPoints(pulled)) p->selected = 1;
    const std::vector<Vec3> before = Positions(pulled);
    PointRecord* end = ObjectPoints(pulled)[2];
    // The end starts at 100 and is dragged to 148, which is 7 short of the other wall's face; the
    // pull makes up the rest to 155.
    PointerDrag(Project(end->position[0], 0, end->position[2]), 48, 0);
    EXPECT_EQ(end->position[0], float(o.x + 155));
    EXPECT_EQ(end->position[2], float(o.y + 50));
    // These points are selected as well, yet must not move at all: the drag belongs to the pressed
    // end.
    for (int i = 0; i < 2; ++i) ExpectNear3(ObjectPoints(pulled)[i], before[i], 0);
    EXPECT_FALSE(UndoOffered()) << "an offset cannot restore the extension";
    ASSERT_NE(pulled->secondBody, nullptr);
    // The body built for this mode has its own points, so its end must be brought to the face
    // together with the wall's.
    EXPECT_EQ(ObjectPoints(pulled->secondBody)[2]->position[0], float(o.x + 155));
}

}  // namespace
