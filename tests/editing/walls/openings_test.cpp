// Doors and windows put back on their segment when the wall changes: the
// proportional place, the jamb margins, the floor height.
#include "fixture.h"

namespace {

using Openings = Walls;

// Each row builds a 100 long wall with one door, moves the wall's second point and lets
// UpdateWallOpenings refit the door. The new centre is startDistance / (startDistance +
// endDistance) of the new length: a centre at 40 gives 40 / (40 + 60) * 200 = 80, so a 20 wide
// door has its jambs at 70 and 90.
TEST_F(Openings, OpeningsKeepTheirProportionalPlaceOrGo) {
    struct Case {
        float newEnd;               // the wall's second point moves to (newEnd, 0)
        float centre, width;        // as stored, on a 100 segment
        float startDistance, endDistance;  // overrides of the stored pair (NaN: keep)
        bool stays;
        float first, second;        // jamb distances from the start afterwards
        const char* what;
    };
    // NaN can mark an unchanged pair because it equals no number, itself included; this is why the
    // loop asks std::isnan instead of comparing with keep.
    const float keep = NAN;
    // A door stays only if both jambs keep at least 12 from the segment's ends. At centre 50,
    // width 76 leaves 50 - 38 = 12 and stays, while width 77 leaves 11.5 and goes. In the 40 long
    // row the centre falls to 12 and the near jamb to 2.
    const Case cases[] = {
        {200, 40, 20, keep, keep, true, 70, 90, "stretched twice: centre at twice the distance, width kept"},
        {100, 50, 76, keep, keep, true, 12, 88, "both margins touched exactly"},
        {100, 50, 77, keep, keep, false, 0, 0, "one unit over the margins"},
        {50, 50, 20, keep, keep, true, 15, 35, "halved, still 12 clear"},
        {40, 30, 20, keep, keep, false, 0, 0, "shortened into the margins"},
        {100, 50, 20, 0, 0, false, 0, 0, "both distances 0"},
        {100, 50, 20, -20, -30, false, 0, 0, "negative distances"},
        {100, 50, 20, 30, -30, false, 0, 0, "distances summing to 0"},
        {100, 50, 20, INFINITY, 10, false, 0, 0, "an infinite distance"},
        {0, 50, 20, keep, keep, false, 0, 0, "a segment of no length"},
    };
    for (const Case& k : cases) {
        ObjectRecord* wall = Wall({{0, 0}, {100, 0}});
        ObjectRecord* door = Opening(wall, 0, k.centre, k.width);
        // The two distances are overridden as a pair, so testing the first one is enough.
        if (!std::isnan(k.startDistance)) {
            Record(door)->startDistance = k.startDistance;
            Record(door)->endDistance = k.endDistance;
        }
        ObjectPoints(wall)[1]->position[0] = k.newEnd;
        UpdateWallOpenings(wall);
        if (!k.stays) {
            // The door was the wall's only member, so its removal leaves the list empty.
            EXPECT_EQ(wall->firstChild, nullptr) << k.what;
        } else {
            // This must be an assert: the checks below read the door, which has to be on the wall
            // still.
            ASSERT_EQ(Members(wall), std::vector<ObjectRecord*>{door}) << k.what;
            auto [first, second] = Jambs(door);
            EXPECT_NEAR(first, k.first, 1e-4) << k.what;
            EXPECT_NEAR(second, k.second, 1e-4) << k.what;
            EXPECT_EQ(Record(door)->width, k.width) << k.what;
            // The stored pair is rewritten for the new length, 80 + 120 = 200 in the first row, so
            // a later update starts from the right proportion.
            EXPECT_NEAR(Record(door)->startDistance + Record(door)->endDistance, k.newEnd, 1e-4) << k.what;
            EXPECT_EQ(door->pointCount, 2u) << k.what;
            EXPECT_FALSE(Record(door)->parts == nullptr) << k.what;
            // Element 1 of the bounds is the smallest x, so it must match the lower jamb, 70 in
            // the first row. Bounds left over from before the move would still say 30.
            EXPECT_EQ(door->bounds3D[1], std::fmin(door->firstPoint->position[0], door->firstPoint->next->position[0]))
                << k.what;
        }
        ClearLayer();
    }
}

// Here the segment's start moves instead of its end, so places are still measured from the start
// point, now at x = 100.
TEST_F(Openings, AShortenedSegmentLosesOnlyTheOpeningsThatNoLongerFit) {
    ObjectRecord* wall = Wall({{0, 0}, {200, 0}, {200, 100}});
    ObjectRecord* near = Opening(wall, 0, 60, 20);
    // Its centre goes from 170 of 200 to 85 of 100, which puts the far jamb at 95, only 5 from the
    // end, so this window is dropped.
    Opening(wall, 0, 170, 20, ObjWindow);
    ObjectRecord* other = Opening(wall, 1, 50, 20);
    ObjectPoints(wall)[0]->position[0] = 100;  // the first segment is now 100 long
    UpdateWallOpenings(wall);
    EXPECT_EQ(Members(wall), (std::vector<ObjectRecord*>{near, other}));
    EXPECT_NEAR(Jambs(near).first, 20.0f, 1e-4);  // centre 60 of 200 -> 30 of 100
    // The second segment did not change, so its door stays at 50 - 10 = 40.
    EXPECT_NEAR(Jambs(other).first, 40.0f, 1e-4);
}

TEST_F(Openings, JambsGoToTheLayerFloorInSegmentOrder) {
    // A layer above the first: its floor lies the first layer's height up (y
    // grows downward).
    LayerRecord* upper = CreateLayer("Upper", 1, 1, nullptr);
    ASSERT_NE(upper, nullptr);
    AppendLayer(upper);
    gActiveDocument->currentLayer = upper;
    const float elevation = DisplayToModel(GetLayerElevation(upper), settings, 0);
    // With an elevation of 0 the upper floor could not be told from the ground floor.
    ASSERT_GT(elevation, 0.0f);
    ObjectRecord* wall = Wall({{0, 0}, {0, 100}});
    // The height 7 is on neither floor, so the update has to replace it.
    ObjectRecord* window = Opening(wall, 0, 50, 20, ObjWindow, 7.0f);
    // Jambs stored the other way round.
    std::swap(window->firstPoint->position, window->firstPoint->next->position);
    // The first point must get the jamb nearer the segment's start, 50 - 10 = 40, although the
    // swap above had put it at 60.
    UpdateWallOpenings(wall);
    ExpectNear3(window->firstPoint, {0, -elevation, 40});
    ExpectNear3(window->firstPoint->next, {0, -elevation, 60});
}

TEST_F(Openings, OnlyPlacedOpeningsOfRealWallsAreTouched) {
    ObjectRecord* wall = Wall({{0, 0}, {100, 0}});
    ObjectRecord* stray = Opening(wall, 0, 50, 20);
    ObjectRecord* other = Wall({{0, 50}, {100, 50}});
    // The end point now belongs to another wall, so the door has no segment on its own wall to be
    // placed on.
    Record(stray)->endWallPoint = other->firstPoint;  // not a point of its wall
    ObjectRecord* polygon = MakePlainObject(ObjPolygon, 0, {{0, 0, 80}, {100, 0, 80}}, 0, Layer());
    // Centre 1 and width 20 would put the near jamb at -9. On a wall this door would be removed,
    // so its survival shows that the polygon was skipped.
    ObjectRecord* child = Opening(polygon, 0, 1, 20);  // would not fit
    const std::vector<Vec3> before = Positions(stray);
    UpdateWallOpenings(wall);
    UpdateWallOpenings(polygon);
    UpdateWallOpenings(nullptr);
    // The tolerance of 0 demands untouched positions, not ones recomputed to nearly the same
    // values.
    ExpectNearAll(stray, before, 0.0f);
    EXPECT_EQ(polygon->firstChild, child);
}

TEST_F(Openings, TheLayerWalksReachVisibleLayersOnly) {
    ObjectRecord* wall = Wall({{0, 0}, {100, 0}});
    ObjectRecord* door = Opening(wall, 0, 50, 20);
    ObjectPoints(wall)[1]->position[0] = 200;
    Layer()->visible = 0;
    UpdateAllWallOpenings(gActiveDocument->firstLayer);
    // While the layer is hidden the door keeps its old near jamb, 50 - 10 = 40, although its wall
    // is already 200 long.
    EXPECT_NEAR(Jambs(door).first, 40.0f, 1e-4);
    Layer()->visible = 1;
    UpdateAllWallOpenings(gActiveDocument->firstLayer);
    // Once visible, the centre moves to half of 200, so the near jamb is at 100 - 10 = 90.
    EXPECT_NEAR(Jambs(door).first, 90.0f, 1e-4);
}

TEST_F(Openings, TheUsableLengthLeavesTheJambMargins) {
    ObjectRecord* wall = Wall({{0, 0}, {30, 40}});
    float start = -1, end = -1;
    // The sides 30 and 40 make a segment 50 long. Taking 12 from each end leaves 26, from 12 to
    // 38.
    EXPECT_FLOAT_EQ(GetWallUsableLength(7, 9, wall->firstPoint, wall->firstPoint->next, &start, &end), 26.0f);
    EXPECT_FLOAT_EQ(start, 12.0f);
    EXPECT_FLOAT_EQ(end, 38.0f);
    // The -1 values show whether a call that lacks a point or a result pointer writes its outputs:
    // it must return 0 and leave them alone.
    start = end = -1;
    EXPECT_EQ(GetWallUsableLength(0, 0, wall->firstPoint, nullptr, &start, &end), 0.0f);
    EXPECT_EQ(GetWallUsableLength(0, 0, wall->firstPoint, wall->firstPoint->next, nullptr, &end), 0.0f);
    EXPECT_EQ(start, -1.0f);
    EXPECT_EQ(end, -1.0f);
}

}  // namespace
