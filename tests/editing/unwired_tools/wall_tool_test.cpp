// The wall tool driven through the drag entries: the 0/45/90 degree rule,
// short drags, walls started on a face, joins, extensions, closing, Undo.
#include "fixture.h"

#include "editing/wall_tool.h"
#include "editing/undo.h"

namespace {

// Drives the wall tool through simulated drags and checks the wall records it leaves behind. The
// wrapper gives the tracker the signature that Drive is called with. The fixture clears the undo
// globals and swaps the pointer-reset hook for a counter, so a test reads its outcome from the
// layer's walls, the undo object and that counter. Floor positions are x, z pairs, compared point
// by point in list order. The tests that loop over cases clear the layer first, because they count
// the walls on it.
void WallTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t e) { TrackWallTool(x, y, wx, wy, wz, e); }

class WallToolTest : public Unwired {
protected:
    int pointerResets = 0;
    void (*savedReset)(uint8_t) = nullptr;
    // The hook is a plain function pointer, so the lambda put there cannot capture the fixture; it
    // reaches the running test through this static.
    static WallToolTest* current;

    void SetUp() override {
        Unwired::SetUp();
        if (HasFatalFailure()) return;
        current = this;
        // Saved before the next line replaces it, since TearDown puts this value back for whatever
        // runs afterwards.
        savedReset = gResetToPointerTool;
        gResetToPointerTool = [](uint8_t) { ++current->pointerResets; };
        // Starts with no undo on offer, so a non-null gUndoObject after a drag must come from that
        // drag.
        gUndoObject = nullptr;
        gUndoPending = 0;
    }
    void TearDown() override {
        gResetToPointerTool = savedReset;
        Unwired::TearDown();
    }
    void Draw(std::vector<POINT> path, bool shift = false) { Drive(WallTool, path, shift); }
    // Reads the points in list order and drops the height, so a reversed or rotated point list
    // shows up as a difference.
    std::vector<std::pair<float, float>> Plan(const ObjectRecord* wall) const {
        std::vector<std::pair<float, float>> out;
        for (PointRecord* p : ObjectPoints(wall)) out.push_back({X(p->position), Z(p->position)});
        return out;
    }
    void ExpectPlanPoints(const ObjectRecord* wall, std::vector<std::pair<float, float>> expected) const {
        const auto got = Plan(wall);
        // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this
        // helper only; the calling test goes on.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, expected[i].first, 1e-3f) << "point " << i;
            EXPECT_NEAR(got[i].second, expected[i].second, 1e-3f) << "point " << i;
        }
    }
};
WallToolTest* WallToolTest::current = nullptr;

TEST_F(WallToolTest, NewWallsOnEmptyFloorKeepToTheAnglesUnlessShiftIsHeld) {
    struct Case {
        float x, z;
        bool shift;
        float endX, endZ;
    } cases[] = {
        {100, 30, false, 100, 0},
        {100, 60, false, 100, 100},
        {100, 60, true, 100, 60},
        {30, 100, false, 0, 100},
        {100, -60, false, 100, -100},
    };
    for (const Case& c : cases) {
        ClearLayer();
        Draw({P(0, 0), P(c.x / 2, c.z / 2), P(c.x, c.z)}, c.shift);
        const auto walls = OfType(ObjWall);
        ASSERT_EQ(walls.size(), 1u) << c.x << ", " << c.z;
        ObjectRecord* wall = walls[0];
        ExpectPlanPoints(wall, {{0, 0}, {c.endX, c.endZ}});
        EXPECT_EQ(wall->lineWidth, 6.0f);
        EXPECT_EQ(0, std::memcmp(wall->colourA, settings->doorColour, sizeof wall->colourA));
        EXPECT_NE(wall->typeData, nullptr) << "the wall body is built";
        // A new wall is what Undo would take back, unlike the joins and extensions tested below,
        // which leave this null.
        EXPECT_EQ(gUndoObject, wall);
        EXPECT_EQ(gUndoPending, 1u);
    }
}

TEST_F(WallToolTest, DrawFromCentreMakesTheDragPointTheMiddle) {
    settings->drawFromCentre = 1;
    Draw({P(50, 50), P(100, 50)});
    const auto walls = OfType(ObjWall);
    ASSERT_EQ(walls.size(), 1u);
    // The press at (50, 50) becomes the middle: the release lies 50 to the right, so the other end
    // is mirrored to x = 50 - 50 = 0.
    ExpectPlanPoints(walls[0], {{0, 50}, {100, 50}});
}

TEST_F(WallToolTest, ShortDragFromAWallSelectsItAndFromEmptyFloorDoesNothing) {
    // Pressed on the centre line of a wall 6.2 thick: the anchor is on its
    // face 3.1 away, so a drag of 23 pixels is 19.9 long and one of 24 is 20.9.
    struct Case {
        bool onWall;
        int distance;
        bool selects;
        size_t walls;
    } cases[] = {{true, 23, true, 1}, {true, 24, false, 2}, {false, 19, false, 0}};
    for (const Case& c : cases) {
        ClearLayer();
        pointerResets = 0;
        ObjectRecord* wall = c.onWall ? WallAt({{0, 0}, {200, 0}}, 6.2f) : nullptr;
        // On the wall the press is half way along it and the drag runs straight across, so exactly
        // half the thickness is lost from the length.
        const float x0 = c.onWall ? 100.0f : 50.0f, z0 = c.onWall ? 0.0f : 50.0f;
        Draw({P(x0, z0), P(x0, z0 + float(c.distance) / 2), P(x0, z0 + float(c.distance))});
        EXPECT_EQ(OfType(ObjWall).size(), c.walls) << c.distance;
        EXPECT_EQ(pointerResets, c.selects ? 1 : 0) << c.distance;
        if (wall) {
            EXPECT_EQ(IsObjectSelected(wall), c.selects) << c.distance;
        }
    }
}

// The line from foot to release is (-40, 80), which neither 45 nor 90 degrees would allow, so an
// end at exactly (60, 130) shows that the angle rule was not applied.
TEST_F(WallToolTest, WallStartedOnAFaceRunsPerpendicularToItWithoutTheAngleRule) {
    ObjectRecord* pressed = WallAt({{0, 0}, {200, 100}});
    // The foot of (60, 130) on the pressed wall's centre line is (100, 50).
    Draw({P(100, 50), P(80, 90), P(60, 130)});
    const auto walls = OfType(ObjWall);
    ASSERT_EQ(walls.size(), 2u);
    ObjectRecord* wall = walls[1];
    ASSERT_NE(wall, pressed);
    const auto points = Plan(wall);
    ASSERT_EQ(points.size(), 2u);
    // As a fraction of the line's length, 3 / 89.44 is about 0.0335, which puts the start on the
    // face near (98.66, 52.68).
    const float along = 3.0f / std::sqrt(8000.0f);  // half the thickness over |CF|
    EXPECT_NEAR(points[0].first, 100.0f - 40.0f * along, 1e-3f);
    EXPECT_NEAR(points[0].second, 50.0f + 80.0f * along, 1e-3f);
    EXPECT_NEAR(points[1].first, 60.0f, 1e-3f);
    EXPECT_NEAR(points[1].second, 130.0f, 1e-3f);
}

// With the release on the centre line too, its distance to that line is zero, and scaling by half
// the thickness over that distance would give infinities or NaN. How many walls result is left
// open; their coordinates must be finite.
TEST_F(WallToolTest, PressExactlyOnASnappedCentreLineGivesFinitePoints) {
    settings->snapToGrid = 1;
    settings->snapSpacingH = settings->snapSpacingV = 10.0f;
    WallAt({{0, 0}, {200, 0}});
    // The press snaps onto the centre line and the pointer stays on it.
    Draw({P(100, 0), P(140, 0), P(180, 0)});
    for (ObjectRecord* wall : OfType(ObjWall))
        for (PointRecord* p : ObjectPoints(wall))
            for (float v : p->position) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(WallToolTest, JoiningTwoWallsKeepsPointOrderAndBothWallsOpenings) {
    struct Case {
        bool startAtFirst, endAtFirst;
        std::vector<std::pair<float, float>> points;
    } cases[] = {
        {false, true, {{0, 0}, {100, 0}, {150, 60}, {150, 160}}},
        {true, false, {{150, 60}, {150, 160}, {0, 0}, {100, 0}}},
        {true, true, {{150, 160}, {150, 60}, {0, 0}, {100, 0}}},
        {false, false, {{0, 0}, {100, 0}, {150, 160}, {150, 60}}},
    };
    for (const Case& c : cases) {
        ClearLayer();
        gUndoObject = nullptr;
        ObjectRecord* w = WallAt({{0, 0}, {100, 0}});
        ObjectRecord* v = WallAt({{150, 60}, {150, 160}});
        ObjectRecord* doors[2] = {Opening(w, 0, 50, 30), Opening(v, 0, 40, 30, ObjWindow)};
        // Taken before the drag, since the join must leave the openings where they stand on the
        // floor.
        std::vector<std::pair<float, float>> jambs[2];
        for (int i = 0; i < 2; ++i)
            for (PointRecord* p : ObjectPoints(doors[i])) jambs[i].push_back({X(p->position), Z(p->position)});
        const POINT s = c.startAtFirst ? P(0, 0) : P(100, 0);
        const POINT e = c.endAtFirst ? P(150, 60) : P(150, 160);
        Draw({s, Offset(s, (e.x - s.x) / 2, (e.y - s.y) / 2), e});
        const auto walls = OfType(ObjWall);
        ASSERT_EQ(walls.size(), 1u);
        // The wall where the drag began survives under the same record, even when the other wall's
        // points now come first.
        ASSERT_EQ(walls[0], w);
        ExpectPlanPoints(w, c.points);
        const auto members = Members(w);
        ASSERT_EQ(members.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            ObjectRecord* opening = members[i];
            EXPECT_EQ(opening->parent, w);
            const OpeningRecord* r = Record(opening);
            ASSERT_NE(r, nullptr);
            // Its segment is still a segment of the joined wall, start first.
            EXPECT_EQ(r->startWallPoint->next, r->endWallPoint);
            std::vector<std::pair<float, float>> now;
            for (PointRecord* p : ObjectPoints(opening)) now.push_back({X(p->position), Z(p->position)});
            // Reversing a wall may swap its opening's two jambs, so both lists are sorted and
            // compared as sets of positions.
            std::sort(now.begin(), now.end());
            std::sort(jambs[i].begin(), jambs[i].end());
            ASSERT_EQ(now.size(), 2u);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(now[k].first, jambs[i][k].first, 1e-3f);
                EXPECT_NEAR(now[k].second, jambs[i][k].second, 1e-3f);
            }
        }
        EXPECT_EQ(gUndoObject, nullptr) << "a join is not undone";
    }
}

TEST_F(WallToolTest, ExtendingAFreeEndAddsAPointAndNoUndo) {
    struct Case {
        POINT from, to;
        std::vector<std::pair<float, float>> points;
    } cases[] = {
        {P(100, 0), P(100, 80), {{0, 0}, {100, 0}, {100, 80}}},
        {P(0, 0), P(0, 80), {{0, 80}, {0, 0}, {100, 0}}},
        // Released on a free end: the point goes at that end, at the anchor.
        {P(-60, 0), P(0, 0), {{-60, 0}, {0, 0}, {100, 0}}},
    };
    for (const Case& c : cases) {
        ClearLayer();
        gUndoObject = nullptr;
        ObjectRecord* w = WallAt({{0, 0}, {100, 0}});
        Draw({c.from, Offset(c.from, (c.to.x - c.from.x) / 2, (c.to.y - c.from.y) / 2), c.to});
        const auto walls = OfType(ObjWall);
        ASSERT_EQ(walls.size(), 1u);
        EXPECT_EQ(walls[0], w);
        // Segments in one direction merge: the third case keeps two points.
        if (c.points[0].second == c.points[1].second && c.points[1].second == c.points[2].second)
            ExpectPlanPoints(w, {c.points[0], c.points[2]});
        else
            ExpectPlanPoints(w, c.points);
        EXPECT_EQ(gUndoObject, nullptr);
    }
}

TEST_F(WallToolTest, ReleasingOnTheFirstPointClosesTheWallStraightened) {
    ObjectRecord* w = WallAt({{0, 0}, {100, 0}, {100, 100}, {3, 100}});
    Draw({P(3, 100), P(2, 50), P(0, 0)});
    ASSERT_EQ(OfType(ObjWall).size(), 1u);
    EXPECT_EQ(w->closed, 1);
    // Closing adds no fifth point. The segment from (3, 100) to (0, 0) would lean by 3, so the
    // first point moves to x = 3 and the segment stands upright.
    ExpectPlanPoints(w, {{3, 0}, {100, 0}, {100, 100}, {3, 100}});
    EXPECT_EQ(gUndoObject, nullptr);
}

TEST_F(WallToolTest, WithShiftTheClosingSegmentIsNotStraightened) {
    ObjectRecord* w = WallAt({{0, 0}, {100, 0}, {100, 100}, {3, 100}});
    Draw({P(3, 100), P(2, 50), P(0, 0)}, true);
    EXPECT_EQ(w->closed, 1);
    // The same drag as in the test above, but the first point stays at (0, 0) and the closing
    // segment keeps its lean.
    ExpectPlanPoints(w, {{0, 0}, {100, 0}, {100, 100}, {3, 100}});
}

TEST_F(WallToolTest, ReleaseOnAnotherWallsFaceEndsThereFromAStartedFace) {
    WallAt({{0, 0}, {200, 0}});
    WallAt({{0, 100}, {200, 100}}, 10.0f);
    // From the face of the first wall (z = 3) towards the second (face at 95).
    Draw({P(50, 0), P(50, 50), P(50, 100)});
    const auto walls = OfType(ObjWall);
    ASSERT_EQ(walls.size(), 3u);
    // Half of each wall's own thickness counts: 0 + 6 / 2 = 3 at the start and 100 - 10 / 2 = 95
    // at the end.
    ExpectPlanPoints(walls[2], {{50, 3}, {50, 95}});
}

TEST_F(WallToolTest, AnEndWallThicknessThatIsNotANumberKeepsTheReleasePoint) {
    WallAt({{0, 0}, {200, 0}});
    ObjectRecord* end = WallAt({{0, 100}, {200, 100}}, 10.0f);
    // Set after the wall is made, so that the tool meets the NaN when it works out the end face.
    // The start face comes from the other wall and stays at 3, while the end falls back to the
    // release at 100.
    end->lineWidth = std::nanf("");
    Draw({P(50, 0), P(50, 50), P(50, 100)});
    const auto walls = OfType(ObjWall);
    ASSERT_EQ(walls.size(), 3u);
    for (PointRecord* p : ObjectPoints(walls[2]))
        EXPECT_TRUE(std::isfinite(p->position[0]) && std::isfinite(p->position[2]));
    ExpectPlanPoints(walls[2], {{50, 3}, {50, 100}});
}

}  // namespace
