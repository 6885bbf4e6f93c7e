// Wall bodies, outline offsets and the removal of one segment of a wall.
#include <cstring>

#include "fixture.h"
#include "model/arrange.h"
#include "model/dispatch.h"
#include "model/object_ops.h"
#include "model/selection.h"

namespace {

// Adds wall helpers to the operations fixture. A rebuilt closed wall has two bodies, the offset
// one in typeData and the one on the wall's own points in secondBody. An open wall has only
// secondBody, so code that reads typeData must expect null there.
class WallsTest : public OperationsTest {
protected:
    // The corners run (0,0), (100,0), (100,100), (0,100), so outward means smaller x and y at
    // index 0 and larger x and y at index 2. The offset checks below depend on that order.
    ObjectRecord* Square(uint8_t closed = 1) {
        return MakeWall({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, closed);
    }

    // Bodies are in no layer: the layer holds only what was put there.
    void ExpectBodyRows(const ObjectRecord* body, const std::vector<Vec3>& floorRow) {
        // A failed ASSERT leaves only this helper, not the test that called it. The null check
        // must come first because Points() is then asked for the points of body.
        ASSERT_NE(body, nullptr);
        std::vector<PointRecord*> points = Points(body);
        // A body keeps both of its outlines in one point list: the floor row first, then the
        // second row in the same corner order. Four wall points therefore give eight body points,
        // and corner i has its partner at i + 4.
        ASSERT_EQ(points.size(), 2 * floorRow.size());
        EXPECT_EQ(body->outlineCount, 2);
        // The second row lies one layer height away in the negative y direction, with x and z
        // unchanged.
        float h = Model(layer->height);
        for (size_t i = 0; i < floorRow.size(); ++i) {
            ExpectNear3(points[i], floorRow[i]);
            ExpectNear3(points[floorRow.size() + i],
                        {floorRow[i].x, floorRow[i].y - h, floorRow[i].z});
        }
    }
};

TEST_F(WallsTest, ClosedWallInModeEightGrowsOutwardAndLowersTheOffsetRow) {
    ASSERT_EQ(settings->offsetMode, 8);
    ObjectRecord* wall = Square();
    RebuildWallShapes(wall);
    float t = Model(wall->lineWidth);
    // The floor row of the offset body is lowered in z by the sum of two settings. The literal -57
    // also pins their default values, which a later test uses directly.
    float z = -(settings->textDepth + settings->offsetDistance);
    EXPECT_FLOAT_EQ(z, -57.0f);
    auto* body = static_cast<ObjectRecord*>(wall->typeData);
    EXPECT_EQ(body->type, ObjFreeform);
    // The field has two meanings: on a wall secondBody is the body on its points, on the offset
    // body it leads back to the wall.
    EXPECT_EQ(body->secondBody, wall);
    // Every corner moves out by the full thickness t in both x and y, so (0,0) becomes (-t,-t) and
    // (100,100) becomes (100+t,100+t). The inner body keeps the wall's points and z = 0.
    ExpectBodyRows(body, {{-t, -t, z}, {100 + t, -t, z}, {100 + t, 100 + t, z}, {-t, 100 + t, z}});
    ExpectBodyRows(wall->secondBody, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    EXPECT_EQ(wall->secondBody->hasSurface, 0);
    EXPECT_EQ(body->hasSurface, 1);
    EXPECT_EQ(Objects(layer).size(), 1u);
}

// The offset body stays on the wall's points in mode 7 and grows by half a thickness in mode 9,
// where mode 8 takes a whole one. Points 0 and 2 are opposite corners, so one coordinate of each
// shows growth on two sides.
TEST_F(WallsTest, ModeSevenOffsetsInwardAndModeNineTakesTheOuterHalf) {
    struct Case {
        uint16_t mode;
        float grow;  // of the body, in wall thicknesses
    } cases[] = {{7, 0.0f}, {9, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        settings->offsetMode = c.mode;
        ObjectRecord* wall = Square();
        RebuildWallShapes(wall);
        float d = c.grow * Model(wall->lineWidth);
        auto* body = static_cast<ObjectRecord*>(wall->typeData);
        ASSERT_NE(body, nullptr);
        std::vector<PointRecord*> points = Points(body);
        ASSERT_EQ(points.size(), 8u);
        EXPECT_NEAR(points[0]->position[0], -d, 1e-3);
        EXPECT_NEAR(points[2]->position[1], 100 + d, 1e-3);
        EXPECT_EQ(Objects(layer).size(), 1u);
        // The next pass again expects a single object in the layer, so this wall has to be gone
        // before another is made.
        FreeObject(wall);
    }
}

TEST_F(WallsTest, OpenWallHasOnlyTheBodyOnItsPointsAndNoTemporaryOutline) {
    // The last point differs in z, which shows that both rows of the body carry the wall's own z.
    // Three points give a body of six.
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}, {100, 0, 50}}, 0);
    RebuildWallShapes(wall);
    EXPECT_EQ(wall->typeData, nullptr);
    ASSERT_NE(wall->secondBody, nullptr);
    EXPECT_EQ(wall->secondBody->type, ObjFreeformOpen);
    ExpectBodyRows(wall->secondBody, {{0, 0, 0}, {100, 0, 0}, {100, 0, 50}});
    EXPECT_EQ(Objects(layer).size(), 1u);
}

// The second rebuild has to replace the bodies of the first. Appending to them would give sixteen
// points instead of eight.
TEST_F(WallsTest, RebuildingTwiceKeepsTwoBodiesAndAddsNothingToTheLayer) {
    ObjectRecord* wall = Square();
    RebuildWallShapes(wall);
    RebuildWallShapes(wall);
    EXPECT_NE(wall->typeData, nullptr);
    EXPECT_NE(wall->secondBody, nullptr);
    EXPECT_EQ(Objects(layer).size(), 1u);
    EXPECT_EQ(Points(static_cast<ObjectRecord*>(wall->typeData)).size(), 8u);
}

TEST_F(WallsTest, BodiesFollowAPointMovedThroughTheDispatcher) {
    // With the front plane the two deltas act on x and y, so the selected corner goes from
    // (100,100,0) to (120,110,0).
    settings->drawingPlane = PlaneFront;
    ObjectRecord* wall = Square();
    RebuildWallShapes(wall);
    Points(wall)[2]->selected = 1;
    TransformRecord move{};
    move.deltaX = 20.0f;
    move.deltaY = 10.0f;
    // RebuildWallShapes is not called again after this, so the checks below pass only if the move
    // itself brings the bodies up to date.
    ApplyToAllLayers(document.firstLayer, 1, OpMove, &move);
    ExpectBodyRows(wall->secondBody, {{0, 0, 0}, {100, 0, 0}, {120, 110, 0}, {0, 100, 0}});
    // The offset corner moved with it: the edges into it are no longer axis
    // aligned, so only the fixed corner keeps its place.
    auto* body = static_cast<ObjectRecord*>(wall->typeData);
    float t = Model(wall->lineWidth);
    ExpectNear3(Points(body)[0], {-t, -t, -57.0f});
    // The edges at this corner are slanted now, so the offset is no longer simply t in x. The test
    // asks only that the corner lies outside the moved wall point.
    EXPECT_GT(Points(body)[2]->position[0], 120.0f);
    EXPECT_EQ(Objects(layer).size(), 1u);
}

// --- removing one segment -------------------------------------------------

struct SegmentCase {
    const char* name;
    uint8_t closed;
    std::vector<int> selected;
    std::vector<std::vector<float>> walls;  // x of each remaining wall's points
    std::vector<uint8_t> closedAfter;
    bool changed;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class SegmentDeleteTest : public WallsTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentDeleteTest, LeavesTheExpectedWalls) {
    const SegmentCase& c = GetParam();
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}, {200, 0, 50}, {300, 0, 0}}, c.closed);
    for (int i : c.selected) Points(wall)[i]->selected = 1;
    // The wall was never rebuilt before this command, so a secondBody found afterwards can only
    // come from the command itself.
    ApplyToSelectedObjects(document.firstLayer, CmdClear, nullptr);
    std::vector<ObjectRecord*> walls = Objects(layer);
    // The loop uses w as an index into the expected lists too, so a different number of walls must
    // stop the test here.
    ASSERT_EQ(walls.size(), c.walls.size());
    for (size_t w = 0; w < walls.size(); ++w) {
        SCOPED_TRACE(w);
        std::vector<float> xs;
        for (PointRecord* p : Points(walls[w])) xs.push_back(p->position[0]);
        // Exact comparison of floats works because the points keep their coordinates; nothing is
        // recomputed.
        EXPECT_EQ(xs, c.walls[w]);
        EXPECT_EQ(walls[w]->pointCount, c.walls[w].size());
        EXPECT_EQ(walls[w]->closed, c.closedAfter[w]);
        // Splitting or rotating a wall makes an inner point the new head of the list, and its back
        // link must be cleared.
        EXPECT_EQ(walls[w]->firstPoint->prev, nullptr);
        // Changed walls get their bodies; unchanged ones are left alone.
        EXPECT_EQ(walls[w]->secondBody != nullptr, c.changed);
    }
    EXPECT_TRUE(messages.empty());
}

// Removing 100-200 from an open wall splits it in two. On a closed wall the same choice leaves one
// open wall that starts behind the gap: 200, 300, 0, 100. Removing an end segment of an open wall
// drops the end point, since a single point makes no wall. Points 0 and 3 of a closed wall are its
// closing segment, so only the closed flag changes. Any selection other than two neighbours
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SegmentDeleteTest,
    ::testing::Values(
        SegmentCase{"OpenMiddle", 0, {1, 2}, {{0, 100}, {200, 300}}, {0, 0}, true},
        SegmentCase{"OpenFirst", 0, {0, 1}, {{100, 200, 300}}, {0}, true},
        SegmentCase{"OpenLast", 0, {2, 3}, {{0, 100, 200}}, {0}, true},
        SegmentCase{"ClosedMiddle", 1, {1, 2}, {{200, 300, 0, 100}}, {0}, true},
        SegmentCase{"ClosedFirst", 1, {0, 1}, {{100, 200, 300, 0}}, {0}, true},
        SegmentCase{"ClosedLast", 1, {2, 3}, {{300, 0, 100, 200}}, {0}, true},
        SegmentCase{"ClosingSegment", 1, {0, 3}, {{0, 100, 200, 300}}, {0}, true},
        SegmentCase{"ThreePoints", 0, {0, 1, 2}, {{0, 100, 200, 300}}, {0}, false},
        SegmentCase{"OnePoint", 1, {2}, {{0, 100, 200, 300}}, {1}, false},
        SegmentCase{"NotNeighbours", 0, {0, 2}, {{0, 100, 200, 300}}, {0}, false},
        SegmentCase{"NotNeighboursToLast", 0, {1, 3}, {{0, 100, 200, 300}}, {0}, false}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return info.param.name; });

TEST_F(WallsTest, SplittingAnOpenWallHandsEachDoorToTheWallHoldingItsSegment) {
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}}, 0);
    // The last argument is the index of the segment: the door sits on 0..100 and the window on
    // 200..300, on either side of the segment that is removed.
    ObjectRecord* keep = MakeOpening(wall, ObjDoor, StyleDoorFrame, 0);
    MakeOpening(wall, ObjWindow, StyleWindowRail, 2);
    Points(wall)[1]->selected = Points(wall)[2]->selected = 1;
    ApplyToSelectedObjects(document.firstLayer, CmdClear, nullptr);

    std::vector<ObjectRecord*> walls = Objects(layer);
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(Children(walls[0]).size(), 1u);
    EXPECT_EQ(Children(walls[0])[0], keep);
    auto* kept = static_cast<OpeningRecord*>(keep->typeData);
    // An opening refers to the two wall points of its segment by pointer. After a split these must
    // be points of the wall that now holds it.
    EXPECT_EQ(kept->startWallPoint, walls[0]->firstPoint);
    EXPECT_EQ(kept->endWallPoint, walls[0]->firstPoint->next);
    EXPECT_EQ(Parts(keep).size(), 1u);

    ASSERT_EQ(Children(walls[1]).size(), 1u);
    // The window is looked up again through the second wall, so the test does not rely on it still
    // being the same record.
    ObjectRecord* moved = Children(walls[1])[0];
    EXPECT_EQ(moved->type, ObjWindow);
    EXPECT_EQ(moved->parent, walls[1]);
    auto* record = static_cast<OpeningRecord*>(moved->typeData);
    EXPECT_EQ(record->startWallPoint, walls[1]->firstPoint);
    EXPECT_EQ(record->endWallPoint, walls[1]->firstPoint->next);
    // Re-placed on the copy's segment (200..300) with its parts rebuilt.
    EXPECT_NEAR(moved->firstPoint->position[0], 220.0f, 1e-3);
    EXPECT_NEAR(moved->firstPoint->next->position[0], 260.0f, 1e-3);
    EXPECT_FALSE(Parts(moved).empty());
}

TEST_F(WallsTest, ASegmentWithADoorIsRefusedWithTheMessage) {
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}}, 1);
    MakeOpening(wall, ObjDoor, StyleDoorFrame, 1);
    MakeOpening(wall, ObjDoor, StyleDoorFrame, 3);  // on the closing segment
    struct {
        int a, b;
    } segments[] = {{1, 2}, {0, 3}};
    for (auto s : segments) {
        messages.clear();
        // Selection is reset for each pass so that exactly the two points of the current case are
        // selected.
        for (PointRecord* p : Points(wall)) p->selected = 0;
        Points(wall)[s.a]->selected = Points(wall)[s.b]->selected = 1;
        ApplyToSelectedObjects(document.firstLayer, CmdClear, nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0],
                  "This wall segment contains windows or doors.  All windows and doors must be "
                  "removed from the wall segment before it can be deleted.");
        // A refusal must leave the wall as it was, which also lets the second pass use the same
        // wall.
        EXPECT_EQ(Objects(layer).size(), 1u);
        EXPECT_EQ(wall->pointCount, 4u);
        EXPECT_EQ(wall->closed, 1);
        EXPECT_EQ(Children(wall).size(), 2u);
    }
}

TEST_F(WallsTest, AWallWithEveryPointSelectedGoesWithItsDoors) {
    // The final argument selects the wall's points. With nothing left unselected the clear command
    // removes the whole wall instead of a segment.
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, 0, 1);
    MakeOpening(wall, ObjDoor, StyleDoorSwing, 0);
    UpdateWallOpenings(wall);
    // This object is not selected and must survive, which shows that the command does not empty
    // the layer.
    MakeObject(ObjRectangle, 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0);
    ApplyToSelectedObjects(document.firstLayer, CmdClear, nullptr);
    ASSERT_EQ(Objects(layer).size(), 1u);
    EXPECT_EQ(Objects(layer)[0]->type, ObjRectangle);
}

TEST_F(WallsTest, DoorsLeftOnTheOpenEndOfARotatedWallAreRefitted) {
    // Closed wall with a door on the closing segment (start = last point):
    // removing the first segment makes that segment an ordinary one.
    ObjectRecord* wall = MakeWall({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, 1);
    ObjectRecord* door = MakeOpening(wall, ObjDoor, StyleDoorFrame, 3);
    Points(wall)[0]->selected = Points(wall)[1]->selected = 1;
    ASSERT_TRUE(DeleteSelectedWallSegment(wall));
    std::vector<PointRecord*> points = Points(wall);
    auto* record = static_cast<OpeningRecord*>(door->typeData);
    // Without the segment 0-1 the points run in the order 1, 2, 3, 0. The old last point is now at
    // index 2 and the old first point at index 3, so the door still spans the same two points.
    EXPECT_EQ(record->startWallPoint, points[2]);  // (0, 0, 100)
    EXPECT_EQ(record->endWallPoint, points[3]);    // (0, 0, 0), now last
}

}  // namespace

namespace {

TEST_F(WallsTest, CentringAWallBringsItsBodiesAlong) {
    // Closed: the design's boxes measure a wall by its offset body.
    ObjectRecord* wall = MakeWall({{5000, 0, 0}, {5100, 0, 0}, {5100, 0, 40}}, 1, 1);
    RebuildWallShapes(wall);
    float rect[4];
    CentreSelectedObjects(0, rect);
    // Makes sure the wall really moved; otherwise the comparison below would also pass if nothing
    // had happened.
    ASSERT_NE(wall->firstPoint->position[0], 5000.0f);
    ASSERT_NE(wall->secondBody, nullptr);
    std::vector<PointRecord*> body = Points(wall->secondBody);
    std::vector<PointRecord*> points = Points(wall);
    // Counting over the wall's points covers only the first half of the body's list, its floor
    // row, which matches the wall point by point.
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(body[i]->position[0], points[i]->position[0]);
        EXPECT_FLOAT_EQ(body[i]->position[2], points[i]->position[2]);
    }
}

}  // namespace
