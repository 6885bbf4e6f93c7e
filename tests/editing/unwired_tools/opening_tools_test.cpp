// Door and window placement: refusals and their texts, sizes, the new
// member's record, the swing choice and a record that cannot be allocated.
#include "fixture.h"

#include "editing/opening_tools.h"
#include "model/layers.h"
#include "model/openings.h"

namespace {

// Tests door and window placement by two routes. Refusals call the place functions directly with a
// hand-made hit record and read the messages collected in gShown, while successful placements go
// through these adapters and Drive, so the press is really hit-tested and the release handled. The
// adapters pass zeros for the position, so the place found cannot come from those arguments.
// Expected sizes and distances follow from the settings and the 200-unit wall made in SetUp, and
// must be reworked if either changes.
void DoorTool(int32_t, int32_t, float, float, float, int16_t e) { TrackDoorTool(0, 0, 0, e); }
void WindowTool(int32_t, int32_t, float, float, float, int16_t e) { TrackWindowTool(0, 0, 0, e); }

class OpeningTools : public Unwired {
protected:
    // Starts at o and runs along x, so a distance from its first point equals the plan x used in
    // the tests.
    ObjectRecord* wall = nullptr;

    void SetUp() override {
        Unwired::SetUp();
        if (HasFatalFailure()) return;
        settings->doorWidth = 30.0f, settings->doorHeight = 80.0f, settings->doorFrameWidth = 3.0f;
        settings->doorStyle = StyleDoorFrame;
        settings->windowWidth = 36.0f, settings->windowHeight = 36.0f, settings->windowSillHeight = 44.0f;
        settings->windowFrameWidth = 3.0f;
        settings->windowStyle = StyleWindowRail;
        settings->windowVerticalBars = 0, settings->windowHorizontalBars = 1;
        Layer()->height = 96.0f;
        wall = WallAt({{0, 0}, {200, 0}});
    }
    // A hit record of an edge press on the wall's first segment at (x, 0).
    HitRecord EdgeHit(float x) const {
        // Stands in for a hit-tested press. The two points must be neighbours in the outline,
        // because together they name the segment; x enters only through the pixel.
        HitRecord h{};
        h.hit = h.edgeHit = 1;
        h.object = wall;
        h.point = wall->firstPoint;
        h.secondPoint = wall->firstPoint->next;
        h.pixelX = P(x, 0).x;
        h.pixelY = P(x, 0).y;
        return h;
    }
    // Keeps the order in which the messages were shown and drops caption and style, so several
    // refusals can be compared at once.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const ShownMessage& m : gShown) out.push_back(m.text);
        return out;
    }
    // The swing choice after a door drag from x0 to x1: the pointer goes
    // through the points, then a left click (keys on the way when asked).
    void PlaceSwingDoor(float x0, float x1, std::vector<POINT> pointer, bool key = false) {
        // Drive runs this callback after queueing the release but before its drag loop starts. The
        // moves and the click are therefore already waiting when the release leads into the swing
        // choice.
        Drive(DoorTool, {P(x0, 0), P((x0 + x1) / 2, 0), P(x1, 0)}, false, [&] {
            for (size_t i = 0; i < pointer.size(); ++i) {
                Hold(pointer[i], 3);
                // The key is sent at the first point only, with the pointer held there again
                // afterwards, so the choice has to carry on past it to reach the later points.
                if (key && i == 0) {
                    SendKeyInput('A', false);
                    SendKeyInput('A', true);
                    Hold(pointer[i], 3);
                }
            }
            // The click ends the choice, so it has to be queued last and at the final pointer
            // position.
            QueueClick(pointer.back());
        });
    }
};

TEST_F(OpeningTools, PressesOffAWallAskForOneByView) {
    // The order is width, height, sill.
    const OpeningSize size = {36, 83, 0};
    // The wording depends on the tilt: 90 asks for a wall and 0 asks for its bottom base. The last
    // row adds a turn of 90, which does not alter the choice.
    struct Case {
        float tilt, turn;
        bool window;
        const char* text;
    } cases[] = {
        {90, 0, false, "Please click-and-drag on a wall to place this door."},
        {0, 0, false, "Please click-and-drag on the bottom base of a wall to place this door."},
        {90, 0, true, "Please click-and-drag on a wall to place this window."},
        {0, 90, true, "Please click-and-drag on the bottom base of a wall to place this window."},
    };
    for (const Case& c : cases) {
        gShown.clear();
        LookAt(PlaneFloor, c.tilt, c.turn);
        HitRecord none{};
        if (c.window) PlaceWindowOnWall(0, 0, 0, EventDown, none, 0, &size);
        else PlaceDoorInWall(0, 0, 0, EventDown, none, 0, &size);
        // This has to stop the test, because the lines below index the first message.
        ASSERT_EQ(gShown.size(), 1u);
        EXPECT_EQ(gShown[0].text, c.text);
        EXPECT_EQ(gShown[0].caption, std::string(gAppTitle));
        EXPECT_EQ(gShown[0].style, UINT(MB_TASKMODAL | MB_ICONINFORMATION));
    }
}

TEST_F(OpeningTools, EdgeOfSomethingElseIsRefusedByTheDoorAndIgnoredByTheWindow) {
    ObjectRecord* box = Box({0, 0}, 50, 50);
    HitRecord h{};
    h.hit = h.edgeHit = 1;
    h.object = box;
    h.point = box->firstPoint;
    h.secondPoint = box->firstPoint->next;
    const OpeningSize size = {36, 83, 0};
    PlaceDoorInWall(0, 0, 0, EventDown, h, 0, &size);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please click-and-drag on a wall to place this door."});
    gShown.clear();
    PlaceWindowOnWall(0, 0, 0, EventDown, h, 0, &size);
    // The window stays silent for an edge that belongs to something other than a wall, although it
    // does ask for a wall when nothing at all was hit.
    EXPECT_TRUE(gShown.empty());
    EXPECT_EQ(box->firstChild, nullptr);
}

TEST_F(OpeningTools, OnTheFrontPlaneNothingHappens) {
    // The hits below are valid presses on a wall, so the drawing plane is the only reason left for
    // nothing to happen.
    settings->drawingPlane = PlaneFront;
    const OpeningSize size = {36, 83, 0};
    PlaceDoorInWall(0, 0, 0, EventDown, EdgeHit(100), 0, &size);
    PlaceWindowOnWall(0, 0, 0, EventDown, EdgeHit(100), 0, &size);
    EXPECT_TRUE(gShown.empty());
    EXPECT_EQ(wall->firstChild, nullptr);
}

TEST_F(OpeningTools, NarrowSegmentsAreRefused) {
    // The segment is 70 long, longer than either opening. The window of 60 leaves 10 over and the
    // door of 47 leaves 23, and both are still refused, so the check wants a margin beyond the
    // bare width.
    ObjectRecord* shortWall = WallAt({{0, 50}, {70, 50}});
    HitRecord h{};
    h.hit = h.edgeHit = 1;
    h.object = shortWall;
    h.point = shortWall->firstPoint;
    h.secondPoint = shortWall->firstPoint->next;
    const OpeningSize window = {60, 40, 30};
    PlaceWindowOnWall(0, 0, 0, EventDown, h, 0, &window);
    const OpeningSize door = {47, 83, 0};
    PlaceDoorInWall(0, 0, 0, EventDown, h, 0, &door);
    // The extra parentheses keep the comma between the two strings from being read as a separator
    // of macro arguments.
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "This section of the wall is too narrow for this window.  Please click-and-drag on a wider "
                           "section of the wall to place this window.",
                           "This section of the wall is too narrow for this door.  Please click-and-drag on a wider "
                           "section of the wall to place this door.",
                       }));
    EXPECT_EQ(shortWall->firstChild, nullptr);
}

TEST_F(OpeningTools, SizesFollowTheSettingsAndTheLayer) {
    // The door is 30 + 2 * 3 = 36 wide and 80 + 3 = 83 high, held to the layer height less 6, so a
    // layer of 80 gives 74. The window gives up its sill first: at 80 the sill drops to 74 - 41 =
    // 33. At 40 the sill reaches 0 and the height itself is cut to 34.
    struct Case {
        float layerHeight;
        bool window;
        OpeningSize expected;
    } cases[] = {
        {96, false, {36, 83, 0}},
        {80, false, {36, 74, 0}},
        {96, true, {42, 41, 42}},
        {80, true, {42, 41, 33}},
        {40, true, {42, 34, 0}},
    };
    for (const Case& c : cases) {
        Layer()->height = c.layerHeight;
        OpeningSize size{};
        ASSERT_TRUE(c.window ? ComputeWindowSize(&size) : ComputeDoorSize(&size));
        EXPECT_FLOAT_EQ(size.width, c.expected.width) << c.layerHeight << " " << c.window;
        EXPECT_FLOAT_EQ(size.height, c.expected.height) << c.layerHeight << " " << c.window;
        EXPECT_FLOAT_EQ(size.sill, c.expected.sill) << c.layerHeight << " " << c.window;
    }
}

TEST_F(OpeningTools, OnAnUpperFloorOnlyTheDoorLimitCountsTheElevation) {
    LayerRecord* ground = Layer();
    // The ground layer below is 96 high. The door's limit becomes 96 + 80 - 6 = 170, which leaves
    // its 83 alone, while the window gets the same sill of 33 as on a ground layer of height 80.
    LayerRecord* upper = CreateLayer("Upper", 1, 1, nullptr);
    ASSERT_NE(upper, nullptr);
    AppendLayer(upper);
    upper->height = 80.0f;
    gActiveDocument->currentLayer = upper;
    OpeningSize door{}, window{};
    ASSERT_TRUE(ComputeDoorSize(&door));
    ASSERT_TRUE(ComputeWindowSize(&window));
    gActiveDocument->currentLayer = ground;
    EXPECT_FLOAT_EQ(door.height, 83.0f) << "below 96 + 80 - 6";
    EXPECT_FLOAT_EQ(window.height, 41.0f);
    EXPECT_FLOAT_EQ(window.sill, 33.0f) << "held below 80 - 6";
}

TEST_F(OpeningTools, DraggedDoorAndWindowBecomeMembersWithTheirRecords) {
    // The door is dragged rightwards and the window leftwards. Both end up centred on the release
    // point, 120 and 150, and not on the press.
    Drive(DoorTool, {P(60, 0), P(90, 0), P(120, 0)});
    Drive(WindowTool, {P(170, 0), P(160, 0), P(150, 0)});
    const auto members = Members(wall);
    ASSERT_EQ(members.size(), 2u);
    struct Expect {
        uint16_t type, style;
        float centre, width, height, sill;
        // Vertical bars, then horizontal. The window's pair repeats the settings, 0 and 1, while
        // the door's does not come from them.
        uint32_t bars[2];
    } expected[] = {{ObjDoor, StyleDoorFrame, 120, 36, 83, 0, {1, 0}}, {ObjWindow, StyleWindowRail, 150, 42, 41, 42, {0, 1}}};
    for (size_t i = 0; i < 2; ++i) {
        ObjectRecord* opening = members[i];
        const Expect& e = expected[i];
        EXPECT_EQ(opening->type, e.type);
        EXPECT_EQ(opening->parent, wall);
        EXPECT_EQ(opening->pointCount, 2u);
        const OpeningRecord* r = Record(opening);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->openingType, e.type);
        EXPECT_EQ(r->style, e.style);
        EXPECT_EQ(r->startWallPoint, wall->firstPoint);
        EXPECT_EQ(r->endWallPoint, wall->firstPoint->next);
        // Both distances run to the opening's centre, not to a jamb, so together they make up the
        // wall's 200: for the door 120 and 80.
        EXPECT_NEAR(r->startDistance, e.centre, 0.01f);
        EXPECT_NEAR(r->endDistance, 200 - e.centre, 0.01f);
        EXPECT_FLOAT_EQ(r->width, e.width);
        EXPECT_FLOAT_EQ(r->height, e.height);
        EXPECT_FLOAT_EQ(r->sillHeight, e.sill);
        EXPECT_EQ(r->verticalBars, e.bars[0]);
        EXPECT_EQ(r->horizontalBars, e.bars[1]);
        EXPECT_FLOAT_EQ(r->frameWidth, 3.0f);
        EXPECT_NE(r->parts, nullptr) << "its parts are built";
        // The member's own two points are its jambs, half a width either side of the centre. For
        // the door that is 120 - 18 = 102 and 120 + 18 = 138.
        EXPECT_NEAR(X(opening->firstPoint->position), e.centre - e.width / 2, 0.01f);
        EXPECT_NEAR(X(opening->firstPoint->next->position), e.centre + e.width / 2, 0.01f);
    }
    EXPECT_TRUE(IsObjectSelected(members[1]));
}

TEST_F(OpeningTools, SwingChoiceTakesTheNearerJambAndTheShorterWay) {
    settings->doorStyle = StyleDoorSwing;
    // About 1.31 radians, or 75 degrees. Pointers at x 110 and 130 are each 8 inside their nearer
    // jamb, 102 and 138, so the same angle serves the first three rows.
    const double turn = std::atan2(30.0, 8.0);  // of (8, 30) from a jamb
    struct Case {
        std::vector<POINT> pointer;
        uint8_t hingeSide;
        // Here the pointer is on the wall's line: (119, 0) is 17 from the jamb at 102 and 19 from
        // the other, so the sweep is 0, and (50, 0) lies straight behind the jamb at 102, a half
        // turn.
        uint16_t flags;
        float angle;
    } cases[] = {
        {{P(110, -30)}, 1, 4, float(turn)},
        {{P(110, 30)}, 1, 0, float(2 * 3.141592653589793 - turn)},
        {{P(130, -30)}, 0, 0, float(-turn)},
        // A sweep of 0 and one of -180 leave the record as it was made.
        {{P(110, -30), P(119, 0)}, 0, 0, 0},
        {{P(50, 0)}, 0, 0, 0},
    };
    // The earlier door is freed on each pass, so the single member found afterwards is the one
    // just placed.
    for (const Case& c : cases) {
        while (wall->firstChild) FreeObject(wall->firstChild);
        // Jambs at 102 and 138.
        std::vector<POINT> path = {P(115, 20)};
        path.insert(path.end(), c.pointer.begin(), c.pointer.end());
        PlaceSwingDoor(60, 120, path);
        const auto members = Members(wall);
        ASSERT_EQ(members.size(), 1u);
        const OpeningRecord* r = Record(members[0]);
        ASSERT_NE(r, nullptr);
        // Only the last position counts. The fourth row passes (110, -30), which on its own would
        // give hinge side 1 and flags 4, yet it ends with zeros.
        const POINT last = c.pointer.back();
        EXPECT_EQ(r->style, StyleDoorSwing);
        EXPECT_EQ(r->hingeSide, c.hingeSide) << last.x - o.x << ", " << last.y - o.y;
        EXPECT_EQ(r->swingFlags, c.flags) << last.x - o.x << ", " << last.y - o.y;
        EXPECT_NEAR(r->swingAngle, c.angle, 1e-4f) << last.x - o.x << ", " << last.y - o.y;
    }
}

TEST_F(OpeningTools, KeysDoNotEndTheSwingChoice) {
    settings->doorStyle = StyleDoorSwing;
    PlaceSwingDoor(60, 120, {P(110, 30), P(110, -30)}, true);
    const auto members = Members(wall);
    ASSERT_EQ(members.size(), 1u);
    // Had the key ended the choice at (110, 30), the flags would be 0, as in the second row of the
    // swing test. The 4 can only come from (110, -30).
    EXPECT_EQ(Record(members[0])->swingFlags, 4) << "the click after the key chose the swing";
}

TEST_F(OpeningTools, RecordThatCannotBeAllocatedLeavesTheWallAsItWas) {
    void* (*saved)(size_t, size_t) = gOpeningRecordAlloc;
    // The replacement refuses every request, so both tools reach the point of needing a record and
    // must then back out of what they have made.
    gOpeningRecordAlloc = [](size_t, size_t) -> void* { return nullptr; };
    Drive(DoorTool, {P(60, 0), P(90, 0), P(120, 0)});
    Drive(WindowTool, {P(150, 0), P(160, 0), P(170, 0)});
    gOpeningRecordAlloc = saved;
    EXPECT_EQ(wall->firstChild, nullptr);
    // The layer's own list is searched as well as the wall's children, so an opening left without
    // a parent would also be found.
    EXPECT_EQ(OfType(ObjDoor).size() + OfType(ObjWindow).size(), 0u);
    // Rebuilding the wall would bring out a leftover opening as extra outline points; two points
    // mean only the wall's ends remain.
    UpdateWallOpenings(wall);
    EXPECT_EQ(ObjectPoints(wall).size(), 2u);
}

}  // namespace
