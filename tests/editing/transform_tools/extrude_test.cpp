// The Extrude tool: the face it pulls, the corner the depth is read at, and
// the solid made at the release.
#include "fixture.h"

namespace {

using Extrude = Transforms;

// The box is stored as min y, x, z, then max y, x, z. The corner is the one nearest the press
// within the face: in front, (3, 30) is 1 and 10 away from (2, 20), so index 1. On a tie the front
// view answers 3 but the floor view 0, so the order in which corners are examined is part of the
// result.
TEST_F(Extrude, TheFaceInTheDrawingPlaneAndTheNearestCornerFirstOfEquals) {
    const float box[6] = {10, 1, 100, 20, 2, 200};  // y 10..20, x 1..2, z 100..200
    struct Case {
        int16_t plane;
        float corner0[3], corner2[3];
        float press[3];
        uint32_t index;
        const char* what;
    };
    const Case cases[] = {
        {PlaneFront, {1, 20, 100}, {2, 10, 100}, {0, 0, 0}, 3, "front: min z, (min x, min y) is 3"},
        {PlaneFront, {1, 20, 100}, {2, 10, 100}, {1.5f, 15, 0}, 3, "front: all equal, the first examined"},
        {PlaneFront, {1, 20, 100}, {2, 10, 100}, {3, 30, 0}, 1, "front: (max x, max y) is 1"},
        {PlaneFloor, {1, 20, 100}, {2, 20, 200}, {3, 0, 300}, 2, "floor: max y, (max x, max z) is 2"},
        {PlaneFloor, {1, 20, 100}, {2, 20, 200}, {1.5f, 0, 150}, 0, "floor: all equal, the first examined"},
        {PlaneSide, {2, 20, 100}, {2, 10, 200}, {0, 0, 0}, 1, "side: max x, (min z, min y) is 1"},
        {PlaneSide, {2, 20, 100}, {2, 10, 200}, {0, 30, 90}, 0, "side: (min z, max y) is 0"},
    };
    for (const Case& k : cases) {
        float corners[4][3];
        ExtrudeFace(k.plane, box, corners);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(corners[0][i], k.corner0[i]) << k.what;
            EXPECT_EQ(corners[2][i], k.corner2[i]) << k.what;
        }
        EXPECT_EQ(ExtrudeCorner(k.plane, box, k.press), k.index) << k.what;
    }
}

TEST_F(Extrude, AClickAddsAnEqualSecondOutlineThenThePointerIsCurrentWithoutUndo) {
    gCurrentTool = 203;
    ObjectRecord* o = Box(c, 60, 40);
    const std::vector<Vec3> front = Positions(o);
    // The press is on the top edge of the box and never moves, so the depth stays 0 and the new
    // outline coincides with the old one.
    QueueClick(Offset(c, 30, 0));
    RunInput();
    Pump();
    EXPECT_EQ(o->outlineCount, 2);
    const std::vector<Vec3> all = Positions(o);
    // The loop reads up to index 7, so a wrong count has to stop the test here.
    ASSERT_EQ(all.size(), 8u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].x, front[i].x);
        EXPECT_EQ(all[4 + i].x, front[i].x);
        EXPECT_EQ(all[4 + i].y, front[i].y);
        EXPECT_EQ(all[4 + i].z, front[i].z) << "depth 0";
    }
    // The tool goes back to 200 by itself after one use, and the added outline leaves no undo
    // entry.
    EXPECT_EQ(gCurrentTool, 200);
    EXPECT_FALSE(UndoOffered());
}

}  // namespace
