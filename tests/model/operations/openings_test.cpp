// Parts generated for doors and windows, and their placement on the wall.
#include <cmath>

#include "fixture.h"
#include "model/dispatch.h"
#include "model/object_ops.h"

namespace {

// Builds openings on one straight wall and compares the generated parts point by point. An opening
// starts as a record and two points; BuildOpeningGeometry turns these into parts, while moving or
// flipping the wall places the opening anew and rebuilds them.
class OpeningsTest : public OperationsTest {
protected:
    ObjectRecord* wall = nullptr;
    float t = 0, h = 0;  // frame width (whole units) and half the wall thickness

    void SetUp() override {
        OperationsTest::SetUp();
        // A wall along x: an opening from (20, 0, 0) to (60, 0, 0).
        wall = MakeWall({{0, 0, 0}, {100, 0, 0}}, 0);
        // With display and model lengths equal, t is 3 and h is 6 / 2 = 3. Expected coordinates
        // below are written in terms of both.
        t = std::trunc(Model(3.0f));
        h = Model(wall->lineWidth) / 2;
    }

    // Adds an opening without parts, so a test can change the record before it builds them.
    // Repeated calls put further openings in the same place, which does no harm as each has its
    // own record.
    ObjectRecord* Opening(uint16_t type, uint16_t style, uint32_t vertical = 0,
                          uint32_t horizontal = 0) {
        ObjectRecord* opening = MakeOpening(wall, type, style, 0);
        auto* record = static_cast<OpeningRecord*>(opening->typeData);
        record->verticalBars = vertical;
        record->horizontalBars = horizontal;
        return opening;
    }

    static std::vector<size_t> PointCounts(const std::vector<ObjectRecord*>& parts) {
        std::vector<size_t> counts;
        for (ObjectRecord* part : parts) counts.push_back(Points(part).size());
        return counts;
    }
};

TEST_F(OpeningsTest, PartsByStyle) {
    // Bars and rail are made once per wall face. A rail window with 2 and 3 bars gives 2 * (1 + 2
    // + 3) = 12 panes after the frame. The glazed door has no rail, so one bar gives 2 panes.
    // Style 601 ignores its bar counts and yields the frame alone.
    struct Case {
        uint16_t type, style;
        uint32_t vertical, horizontal;
        std::vector<uint16_t> types;
    } cases[] = {
        {ObjDoor, StyleDoorFrame, 0, 0, {ObjOpeningPart}},
        {ObjWindow, 601, 2, 2, {ObjOpeningPart}},
        {ObjWindow, StyleWindowRail, 1, 0,
         {ObjOpeningPart, ObjWindowPane, ObjWindowPane, ObjWindowPane, ObjWindowPane}},
        {ObjWindow, StyleWindowRail, 2, 3,
         {ObjOpeningPart, ObjWindowPane, ObjWindowPane, ObjWindowPane, ObjWindowPane,
          ObjWindowPane, ObjWindowPane, ObjWindowPane, ObjWindowPane, ObjWindowPane,
          ObjWindowPane, ObjWindowPane, ObjWindowPane}},
        {ObjDoor, StyleGlazed, 0, 1, {ObjOpeningPart, ObjWindowPane, ObjWindowPane}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.style);
        ObjectRecord* opening = Opening(c.type, c.style, c.vertical, c.horizontal);
        BuildOpeningGeometry(opening);
        std::vector<ObjectRecord*> parts = Parts(opening);
        std::vector<uint16_t> types;
        for (ObjectRecord* part : parts) types.push_back(part->type);
        EXPECT_EQ(types, c.types);
        ASSERT_FALSE(parts.empty());
        // The frame holds one outline per wall face in a single point list, so these are 2 * 8
        // points for the door frame and 2 * 12 for the other styles.
        size_t frame = c.style == StyleDoorFrame ? 16 : 24;
        EXPECT_EQ(Points(parts[0]).size(), frame);
        EXPECT_EQ(parts[0]->outlineCount, 2);
        // Panes are single quadrilaterals, with separate parts for the front and the back face.
        for (size_t i = 1; i < parts.size(); ++i) {
            EXPECT_EQ(Points(parts[i]).size(), 4u);
            EXPECT_EQ(parts[i]->outlineCount, 1);
        }
        for (ObjectRecord* part : parts) {
            EXPECT_EQ(part->parent, opening);
            EXPECT_EQ(part->colourA[0], 7);
            EXPECT_EQ(part->closed, 1);
        }
    }
}

TEST_F(OpeningsTest, DoorFrameIsAnUpsideDownUOnBothFacesOfTheWall) {
    ObjectRecord* door = Opening(ObjDoor, StyleDoorFrame);
    BuildOpeningGeometry(door);
    std::vector<PointRecord*> p = Points(Parts(door)[0]);
    // Height is negative y: the top of an opening 80 high that stands on the floor lies at -80.
    const float top = -80.0f;
    // dir(a) is (cos a, -sin a) in x-z: the front face lies at z = -h.
    std::vector<Vec3> front = {{60, 0, -h},     {60, top, -h},     {20, top, -h},
                               {20, 0, -h},     {20 + t, 0, -h},   {20 + t, top + t, -h},
                               {60 - t, top + t, -h}, {60 - t, 0, -h}};
    // The outline goes round the outside of the U and back along the inside: inner corners lie 3
    // in from the sides, at x 23 and 57, and 3 below the top, at y -77. The second eight points
    // repeat it on the back face.
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectNear3(p[i], front[i]);
        ExpectNear3(p[8 + i], {front[i].x, front[i].y, h});
    }
}

TEST_F(OpeningsTest, WindowWithGlazingBarsSpacesThemAcrossTheInnerFrame) {
    ObjectRecord* window = Opening(ObjWindow, StyleWindowRail, 1, 1);
    BuildOpeningGeometry(window);
    std::vector<ObjectRecord*> parts = Parts(window);
    // Per face: rail, one horizontal and one vertical bar.
    ASSERT_EQ(parts.size(), 7u);
    std::vector<PointRecord*> frame = Points(parts[0]);
    // In numbers the inner frame reaches from y -30.5 at the bottom to -107 at the top, and from x
    // 23 to 57.
    const float bottom = -30.0f - 0.5f;  // sill 30, rail of the ring 0.5
    const float top = -30.0f - 80.0f + t;
    // Points 6 to 9 of the front outline are the inner corners, which bound the area for rail and
    // bars.
    ExpectNear3(frame[6], {20 + t, bottom, -h});
    ExpectNear3(frame[7], {20 + t, top, -h});
    ExpectNear3(frame[8], {60 - t, top, -h});
    ExpectNear3(frame[9], {60 - t, bottom, -h});

    std::vector<PointRecord*> rail = Points(parts[1]);
    ExpectNear3(rail[0], {20 + t, bottom, -h});
    ExpectNear3(rail[1], {20 + t, bottom - 6, -h});
    ExpectNear3(rail[2], {60 - t, bottom - 6, -h});

    // Bars of half-width 1 in the middle of the glazing above the rail.
    float glazingBottom = bottom - 6;
    // The rail takes 6 units, so the glazing runs from -36.5 to -107. Its middle is -36.5 - 35.25
    // = -71.75, and the horizontal bar reaches one unit to either side of it.
    float middle = glazingBottom - (glazingBottom - top) / 2;
    std::vector<PointRecord*> across = Points(parts[2]);
    EXPECT_NEAR(across[0]->position[1], middle + 1, 1e-3);
    EXPECT_NEAR(across[1]->position[1], middle - 1, 1e-3);
    EXPECT_NEAR(across[2]->position[0], 60 - t, 1e-3);
    std::vector<PointRecord*> upright = Points(parts[3]);
    // The upright is centred on x = 40, halfway between 23 and 57, and stands on the rail and not
    // on the frame's bottom.
    ExpectNear3(upright[0], {39, glazingBottom, -h});
    ExpectNear3(upright[1], {39, top, -h});
    ExpectNear3(upright[2], {41, top, -h});
    ExpectNear3(upright[3], {41, glazingBottom, -h});
    // The back face's bars stand on the back of the wall.
    EXPECT_NEAR(Points(parts[6])[0]->position[2], h, 1e-3);
}

TEST_F(OpeningsTest, SingleVerticalBarIsFourWide) {
    ObjectRecord* window = Opening(ObjWindow, StyleWindowRail, 1, 0);
    BuildOpeningGeometry(window);
    // Part 0 is the frame and part 1 the front rail, so the front bar is part 2. Without a
    // horizontal bar it reaches 2 to either side of x = 40, twice the half-width used when both
    // kinds are present.
    std::vector<PointRecord*> bar = Points(Parts(window)[2]);
    EXPECT_NEAR(bar[0]->position[0], 38.0f, 1e-3);
    EXPECT_NEAR(bar[2]->position[0], 42.0f, 1e-3);
}

TEST_F(OpeningsTest, DoorLeafOnlyWhenItSwingsToTheChosenSideByMoreThanTwoDegrees) {
    // The flag value 4 asks for the positive side and 0 for the negative one; a turn to the other
    // side gives no leaf. The angles are in radians: 0.03 is about 1.7 degrees and counts as
    // closed.
    struct Case {
        float angle;
        uint16_t flags;
        bool leaf;
    } cases[] = {
        {1.5707964f, 4, true},    // a quarter turn to the positive side
        {1.5707964f, 0, false},   // the same turn, negative side wanted
        {-1.5707964f, 0, true},
        {0.03f, 4, false},        // under 2 degrees
        {0.0f, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " flags " << c.flags);
        ObjectRecord* door = Opening(ObjDoor, StyleDoorSwing);
        auto* record = static_cast<OpeningRecord*>(door->typeData);
        // Puts the hinge at the opening's start, so it lies one frame width in from x = 20, at 23.
        record->hingeSide = 1;
        record->swingAngle = c.angle;
        record->swingFlags = c.flags;
        BuildOpeningGeometry(door);
        std::vector<ObjectRecord*> parts = Parts(door);
        ASSERT_EQ(parts.size(), c.leaf ? 2u : 1u);
        if (!c.leaf) continue;
        ObjectRecord* leaf = parts[1];
        EXPECT_EQ(leaf->type, ObjDoorSwing);
        ASSERT_EQ(Points(leaf).size(), 8u);
        // The leaf stands square to the wall at the hinge end, 2 thick.
        std::vector<PointRecord*> p = Points(leaf);
        float tw = Model(3.0f);
        float hingeX = 20 + std::floor(tw + 0.5f);
        // Points 0 and 3 lie on the two faces of the leaf at the hinge, so their mean is the hinge
        // line and their distance the thickness.
        EXPECT_NEAR((p[0]->position[0] + p[3]->position[0]) / 2, hingeX, 1e-3);
        EXPECT_NEAR(std::fabs(p[0]->position[0] - p[3]->position[0]), 2.0f, 1e-3);
        EXPECT_NEAR(p[0]->position[1], -2.0f, 1e-3);
        // The leaf is 80 - 3 - 4 = 73 high and starts 2 above the floor, so its upper points lie
        // at -75.
        EXPECT_NEAR(p[4]->position[1], -2.0f - (80.0f - tw - 4.0f), 1e-3);
        float sign = c.angle > 0 ? -1.0f : 1.0f;  // dir() turns +angle toward -z
        // Checks both the direction and the length: the free edge must be more than 30 from the
        // wall's centre line on the side the angle turns to.
        EXPECT_GT(sign * p[1]->position[2], 30.0f);
    }
}

TEST_F(OpeningsTest, RebuildingReplacesTheParts) {
    ObjectRecord* window = Opening(ObjWindow, StyleWindowRail, 1, 0);
    BuildOpeningGeometry(window);
    BuildOpeningGeometry(window);
    std::vector<ObjectRecord*> parts = Parts(window);
    // Frame plus rail and bar on both faces. If the second build added to the old list, there
    // would be ten parts.
    EXPECT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0]->prev, nullptr);
}

TEST_F(OpeningsTest, SillSlabLiesAcrossTheWallBetweenTheJambsAtTheBottom) {
    ObjectRecord* window = Opening(ObjWindow, 601);
    auto* record = static_cast<OpeningRecord*>(window->typeData);
    BuildOpeningGeometry(window);
    // Comes after the geometry because the slab is appended behind the frame; the checks on index
    // 1 and on prev depend on that order.
    BuildOpeningSill(window, wall, record);
    std::vector<ObjectRecord*> parts = Parts(window);
    ASSERT_EQ(parts.size(), 2u);
    ObjectRecord* sill = parts[1];
    EXPECT_EQ(sill->type, ObjPolygon);
    EXPECT_EQ(sill->outlineCount, 2);
    EXPECT_EQ(sill->closed, 1);
    EXPECT_EQ(sill->parent, window);
    EXPECT_EQ(sill->prev, parts[0]);
    // Sill height 30: the slab runs from y -30 up to -30.5, its ends one unit
    // inside the frame's inner faces at 20 + t and 60 - t.
    std::vector<PointRecord*> p = Points(sill);
    ASSERT_EQ(p.size(), 8u);
    // One unit more than the frame width: 4 in from both ends, so the slab covers x from 24 to 56.
    const float in = t + 1;
    std::vector<Vec3> front = {{60 - in, -30, -h}, {60 - in, -30.5f, -h},
                               {20 + in, -30.5f, -h}, {20 + in, -30, -h}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectNear3(p[i], front[i]);
        ExpectNear3(p[4 + i], {front[i].x, front[i].y, h});
    }
    EXPECT_NEAR(sill->bounds3D[4], 60 - in, 1e-3);  // max x

    // Without a wall there is no thickness to span: nothing is added.
    BuildOpeningSill(window, nullptr, record);
    EXPECT_EQ(Parts(window).size(), 2u);
}

TEST_F(OpeningsTest, MovingTheWallKeepsEachOpeningAtItsShareOfTheSegment) {
    ObjectRecord* door = Opening(ObjDoor, StyleDoorFrame);
    // An opening of another wall's points is left alone.
    ObjectRecord* stray = MakeOpening(wall, ObjWindow, 601, 0, 0.7f, 0.9f);
    static_cast<OpeningRecord*>(stray->typeData)->endWallPoint = nullptr;
    // With just the second point selected, the move stretches the wall instead of shifting it.
    Points(wall)[1]->selected = 1;
    TransformRecord move{};
    move.deltaX = 100.0f;  // the segment doubles: 0..200
    ApplyToAllLayers(document.firstLayer, 1, OpMove, &move);
    // The middle keeps its share of the segment while the width stays 40. It was at 40 of 100 and
    // goes to 80 of 200, so the door covers 60 to 100. Scaling both ends would have given 40 to
    // 120.
    ExpectNear3(door->firstPoint, {60, 0, 0});
    ExpectNear3(door->firstPoint->next, {100, 0, 0});
    auto* record = static_cast<OpeningRecord*>(door->typeData);
    EXPECT_NEAR(record->startDistance, 80.0f, 1e-3);
    EXPECT_NEAR(record->endDistance, 120.0f, 1e-3);
    ASSERT_EQ(Parts(door).size(), 1u);
    EXPECT_NEAR(Points(Parts(door)[0])[0]->position[0], 100.0f, 1e-3);
    // Without an end point the opening has no segment to be placed on, so it keeps its position
    // and gets no parts.
    EXPECT_NEAR(stray->firstPoint->position[0], 70.0f, 1e-3);
    EXPECT_TRUE(Parts(stray).empty());
}

}  // namespace

namespace {

TEST_F(OpeningsTest, FlippingAWallPlacesItsDoorOnTheFlippedWall) {
    ObjectRecord* door = Opening(ObjDoor, StyleDoorFrame);
    for (PointRecord* p : Points(wall)) p->selected = 1;
    // Wall and door are both selected, so the flip reaches both, and the door must still end up
    // where the flipped wall puts it.
    for (PointRecord* p : Points(door)) p->selected = 1;
    // x becomes 400 - x. The wall then runs from 400 to 300, and the door's ends go from 20 and 60
    // to 380 and 340, still in the order of the wall's direction.
    gMirrorCentre[0] = 200.0f;
    ApplyToAllLayers(document.firstLayer, 1, CmdFlipHorizontal, nullptr);
    ExpectNear3(wall->firstPoint, {400, 0, 0});
    ExpectNear3(door->firstPoint, {380, 0, 0});
    ExpectNear3(door->firstPoint->next, {340, 0, 0});
    ASSERT_EQ(Parts(door).size(), 1u);
    // The frame must have been rebuilt at the new place: parts left from the old position would
    // lie between 20 and 60.
    for (PointRecord* p : Points(Parts(door)[0])) {
        EXPECT_GE(p->position[0], 340.0f - 1e-3f);
        EXPECT_LE(p->position[0], 380.0f + 1e-3f);
    }
}

}  // namespace
