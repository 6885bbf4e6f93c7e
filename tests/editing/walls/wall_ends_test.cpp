// Wall ends pulled to the walls they meet, collinear segments merged, and
// the doors and windows that follow their wall points.
#include "fixture.h"

namespace {

using WallEnds = Walls;

// Each row lays the target walls, then a two-point wall whose second point is pulled along its own
// line. The end stops at the target's near face, half the thickness before the centre line: 115 -
// 10 / 2 = 110.
TEST_F(WallEnds, AFreeEndMeetsTheNearFaceOfTheWallItPointsAt) {
    struct Target {
        std::vector<std::pair<float, float>> xz;
        float thickness;
        uint8_t closed;
    };
    struct Case {
        float ax, az, bx, bz;  // fixed point and moving end
        std::vector<Target> targets;
        float ex, ez;  // where the end lies afterwards
        const char* what;
    };
    const Target across = {{{115, -100}, {115, 100}}, 10, 0};  // face at 110
    const Target further = {{{130, -100}, {130, 100}}, 10, 0};
    // The moving wall's line crosses x = 115 at z = 0, only 0.5 from this wall's end, and that
    // does not count as meeting it.
    const Target endingAhead = {{{115, -100}, {115, 0.5f}}, 10, 0};
    // Its near face is at 20 - 15 = 5, closer to the fixed point than the shortest length of 10,
    // so the end stops at 10 instead.
    const Target thick = {{{20, -100}, {20, 100}}, 30, 0};
    // The side that faces the moving wall runs from the last point back to the first. A search
    // that only followed the next links would miss it.
    const Target square = {{{115, -100}, {215, -100}, {215, 100}, {115, 100}}, 10, 1};
    const Target unreadable = {{{115, -100}, {115, 100}}, std::nanf(""), 0};
    const Case cases[] = {
        {0, 0, 100, 0, {across}, 110, 0, "15 short of the centre line: pulled to the face"},
        {0, 0, 90, 0, {across}, 90, 0, "25 short: out of reach"},
        {0, 0, 150, 0, {further, across}, 110, 0, "across two walls: the nearer"},
        {0, 0, 100, 0, {endingAhead}, 100, 0, "at the other wall's end point"},
        {0, 0, 12, 0, {thick}, 10, 0, "the face nearer than 10: 10 from the fixed point"},
        {0, 0, 100, 0.8f, {across}, 110, 0, "within 1 of the fixed point's z: along the x axis"},
        {0, 0, 100, 0, {square}, 110, 0, "the closing segment of a closed wall"},
        {115, 0, 215, 0, {across}, 215, 0, "starting on another wall's centre line: unmoved, finite"},
        {0, 0, 100, 0, {unreadable}, 100, 0, "a thickness that is not a number: unmoved, finite"},
    };
    for (const Case& k : cases) {
        // The targets must be in the layer before the call, since ExtendWallEndToWall looks for
        // walls there.
        for (const Target& t : k.targets) Wall(t.xz, t.thickness, t.closed);
        ObjectRecord* wall = Wall({{k.ax, k.az}, {k.bx, k.bz}});
        PointRecord* end = wall->firstPoint->next;
        ExtendWallEndToWall(nullptr, wall->firstPoint, end, Layer());
        // A NaN position fails this check too, which is what the "finite" rows depend on.
        EXPECT_NEAR(end->position[0], k.ex, 1e-3) << k.what;
        // The z is compared exactly. In the 0.8 row the end moves along the x axis and keeps 0.8;
        // following the wall's slope out to 110 would give 0.88.
        EXPECT_EQ(end->position[2], k.ez) << k.what;
        EXPECT_EQ(end->position[1], 0.0f) << k.what;
        ClearLayer();
    }
}

// Two neighbouring segments merge when their directions agree in whole degrees. The point between
// them is removed and the remaining ones stay where they were.
TEST_F(WallEnds, CollinearSegmentsMergeByWholeDegrees) {
    struct Case {
        std::vector<std::pair<float, float>> xz;
        uint8_t closed;
        std::vector<std::pair<float, float>> left;
        const char* what;
    };
    // 0.4 and 0.3 degrees either side of the x axis (z grows the other way
    // round from the angle).
    const float up = 100 * std::tan(0.4f * 3.14159265f / 180), down = 100 * std::tan(0.3f * 3.14159265f / 180);
    // The closed rows also test the joints at the last and first points. When the first point
    // itself lies mid-side, it is removed and the list then starts at the old second point.
    // Turning back is a change of 180 degrees, so those points stay.
    const Case cases[] = {
        {{{0, 0}, {100, 0}, {200, 0}}, 0, {{0, 0}, {200, 0}}, "three in a line"},
        {{{0, 0}, {100, up}, {200, up - down}}, 0, {{0, 0}, {100, up}, {200, up - down}}, "359.6 and 0.3 degrees"},
        {{{0, 0}, {100, -down}, {200, -2 * down}}, 0, {{0, 0}, {200, -2 * down}}, "0.3 and 0.3 degrees"},
        {{{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, 1, {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
         "a closed square with a point mid-side"},
        {{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}, 1, {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
         "the last point on the closing line"},
        {{{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1, {{100, 0}, {100, 100}, {0, 100}, {0, 0}},
         "the closing segment continues the first"},
        {{{0, 0}, {100, 0}, {0, 0}, {100, 0}}, 0, {{0, 0}, {100, 0}, {0, 0}, {100, 0}}, "turning back"},
    };
    for (const Case& k : cases) {
        ObjectRecord* wall = Wall(k.xz, 6, k.closed);
        MergeCollinearWallSegments(wall);
        std::vector<std::pair<float, float>> left;
        for (PointRecord* p : ObjectPoints(wall)) left.push_back({p->position[0], p->position[2]});
        // Exact equality is right here because merging deletes points without moving the others.
        EXPECT_EQ(left, k.left) << k.what;
        // The count is stored apart from the list, so it must be checked separately.
        EXPECT_EQ(wall->pointCount, k.left.size()) << k.what;
        // When the first point is removed, its successor becomes the head and must lose its link
        // back.
        EXPECT_EQ(wall->firstPoint->prev, nullptr) << k.what;
        ClearLayer();
    }
}

// The merge must do two things for the openings: point them at the ends of the longer segment, and
// place them by the proportion they had on their old one. They do not keep their place in the
// plan: the window at x = 150 ends up centred on x = 100.
TEST_F(WallEnds, DoorsOfMergedSegmentsKeepTheirProportionalPlace) {
    ObjectRecord* wall = Wall({{0, 0}, {100, 0}, {200, 0}, {200, 100}});
    // The points are listed before the merge, while p[1] still exists; the checks afterwards use
    // only points that remain.
    std::vector<PointRecord*> p = ObjectPoints(wall);
    ObjectRecord* first = Opening(wall, 0, 30, 20);
    ObjectRecord* second = Opening(wall, 1, 50, 20, ObjWindow);
    ObjectRecord* third = Opening(wall, 2, 50, 20);
    MergeCollinearWallSegments(wall);
    EXPECT_EQ(Record(first)->startWallPoint, p[0]);
    EXPECT_EQ(Record(first)->endWallPoint, p[2]);
    EXPECT_EQ(Record(second)->startWallPoint, p[0]);
    EXPECT_NEAR(Jambs(first).first, 50.0f, 1e-4);  // 0.3 of the new 200
    // The window was halfway along its old segment, so it goes to half of 200, and its near jamb
    // to 100 - 10.
    EXPECT_NEAR(Jambs(second).first, 90.0f, 1e-4);
    EXPECT_EQ(Record(third)->startWallPoint, p[2]);
    EXPECT_NEAR(Jambs(third).first, 40.0f, 1e-4);
    ASSERT_NE(wall->secondBody, nullptr);  // the body rebuilt on the merged points
    // The body has two points for each wall point, so the three that are left give six.
    EXPECT_EQ(wall->secondBody->pointCount, 2 * wall->pointCount);

    // Closed: the first point goes; the door of the closing segment now ends
    // at the new first point.
    ClearLayer();
    wall = Wall({{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 6, 1);
    p = ObjectPoints(wall);
    // The closing segment is 50 long and the door sits at its middle. After the merge the segment
    // is 100 long, so the centre is 50 and the near jamb 50 - 5 = 45.
    ObjectRecord* closing = Opening(wall, 4, 25, 10);
    MergeCollinearWallSegments(wall);
    EXPECT_EQ(Record(closing)->startWallPoint, p[4]);
    EXPECT_EQ(Record(closing)->endWallPoint, p[1]);
    EXPECT_NEAR(Jambs(closing).first, 45.0f, 1e-4);  // 0.5 of the new 100
}

// Relinking, moving and deleting are run in turn on the same openings, so each step relies on the
// anchors and lists left by the one before.
TEST_F(WallEnds, OpeningsFollowTheirWallPoints) {
    ObjectRecord* from = Wall({{0, 0}, {100, 0}, {100, 100}});
    ObjectRecord* to = Wall({{0, 50}, {100, 50}});
    std::vector<PointRecord*> p = ObjectPoints(from);
    ObjectRecord* a = Opening(from, 0, 50, 20);
    ObjectRecord* b = Opening(from, 1, 50, 20, ObjWindow);
    ObjectRecord* c = Opening(from, 1, 80, 10);
    ObjectRecord* kept = Opening(to, 0, 50, 20);

    // Openings that ended at p[1] now end at p[2], and those that started there now start at p[0].
    // Afterwards a, b and c all span p[0] to p[2].
    RelinkOpeningAnchors(from, p[1], p[0], p[2]);
    EXPECT_EQ(Record(a)->startWallPoint, p[0]);
    EXPECT_EQ(Record(a)->endWallPoint, p[2]);
    EXPECT_EQ(Record(b)->startWallPoint, p[0]);
    RelinkOpeningAnchors(from, p[2], p[1], nullptr);  // an argument missing: nothing
    EXPECT_EQ(Record(a)->endWallPoint, p[2]);

    // Moving a wall's openings to itself must leave the list as it is.
    MoveOpeningsToWall(to, to);
    EXPECT_EQ(Members(to), std::vector<ObjectRecord*>{kept});
    MoveOpeningsToWall(from, to);
    // Moved openings go behind those already there, in their old order.
    EXPECT_EQ(Members(to), (std::vector<ObjectRecord*>{kept, a, b, c}));
    EXPECT_EQ(from->firstChild, nullptr);
    for (ObjectRecord* o : {a, b, c}) EXPECT_EQ(o->parent, to);
    EXPECT_EQ(a->prev, kept);

    MoveOpeningsToWall(to, from);
    DeleteOpeningsAtPoint(to, p[2]);  // not a wall's member: nothing
    EXPECT_EQ(Members(from).size(), 4u);
    DeleteOpeningsAtPoint(from, p[2]);  // a ends there, b and c too
    // The kept door is now a member of this wall but still anchored to points of the other one, so
    // deleting by point does not reach it.
    EXPECT_EQ(Members(from), std::vector<ObjectRecord*>{kept});
}

// In a two-point wall only the second point is moved, while a wall with more points has both ends
// moved. Interior points stay put.
TEST_F(WallEnds, ExtendingAWallMovesOnlyItsFreeEnds) {
    Wall({{-15, -100}, {-15, 100}}, 10);  // face at -10
    Wall({{215, -100}, {215, 100}}, 10);  // face at 210
    ObjectRecord* two = Wall({{0, 50}, {200, 50}});
    ObjectRecord* three = Wall({{0, 0}, {100, 0}, {200, 0}});
    ObjectRecord* door = Opening(three, 1, 50, 20);
    ExtendWallEndsInLayer(Layer(), Layer());
    std::vector<PointRecord*> p2 = ObjectPoints(two), p3 = ObjectPoints(three);
    // The face at -10 is within reach of this start, yet it stays at 0.
    EXPECT_EQ(p2[0]->position[0], 0.0f);
    EXPECT_NEAR(p2[1]->position[0], 210.0f, 1e-3);
    EXPECT_NEAR(p3[0]->position[0], -10.0f, 1e-3);
    EXPECT_EQ(p3[1]->position[0], 100.0f);
    EXPECT_NEAR(p3[2]->position[0], 210.0f, 1e-3);
    // The last segment now runs from 100 to 210, so the door's centre is at 55 and its near jamb
    // at 45. This shows that the walk also refits the openings.
    EXPECT_NEAR(Jambs(door).first, 45.0f, 1e-3);  // centred on the new 110
    ASSERT_NE(three->secondBody, nullptr);
    // The body must be rebuilt after the ends move, or it would still start at the old point.
    EXPECT_NEAR(ObjectPoints(three->secondBody)[0]->position[0], -10.0f, 1e-3);
    // The end goes back to 200, from where the earlier call reached 210, so staying there can only
    // come from the missing layer.
    p2[1]->position[0] = 200.0f;
    ExtendWallEndToWall(nullptr, p2[0], p2[1], nullptr);  // no layer to search
    EXPECT_EQ(p2[1]->position[0], 200.0f);
}

}  // namespace
