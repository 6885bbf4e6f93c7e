/*
 * Checks the two kinds of texture coordinates stored on an object's points, planar ones from a
 * bounding box and ones by distance along a row, and the shift of a mesh's first row. An object's
 * points form one linked list that runs row after row, so rows are told apart by counting. A test
 * builds an object in the pool, calls the function and reads the fields written to the points. The
 * fixture keeps a design active throughout, because the planar assignment does nothing without
 * one.
 */
#include "model/texture_coords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"
#include "model/geometry.h"

namespace {

class TexCoords : public ::testing::Test {
protected:
    void SetUp() override { ResetCamera(); }
    ActiveDesign design;
    ObjectPool pool;
};

// Lets tests index points across rows. The pointers refer to the object's own points, so later
// changes show through them; an object without points gives an empty vector.
std::vector<PointRecord*> Points(ObjectRecord* object) {
    std::vector<PointRecord*> points;
    for (PointRecord* p = object->firstPoint; p; p = p->next) points.push_back(p);
    return points;
}

struct PlaneCase {
    const char* name;
    std::vector<Vec3> row;
    uint16_t plane;
};

// The plane lies across the axis with the smallest extent. On a tie y wins over x, and z wins over
// x, so PlaneSide needs x to be strictly the thinnest. A line along y has no extent in x and z and
// gives PlaneFront.
TEST_F(TexCoords, PlaneOfTheThinnestExtentAndItsTies) {
    const PlaneCase cases[] = {
        {"front rectangle", {{0, 0, 5}, {10, 0, 5}, {10, 4, 5}, {0, 4, 5}}, PlaneFront},
        {"floor rectangle", {{0, 2, 0}, {10, 2, 0}, {10, 2, 4}, {0, 2, 4}}, PlaneFloor},
        {"side rectangle", {{3, 0, 0}, {3, 0, 10}, {3, 4, 10}, {3, 4, 0}}, PlaneSide},
        {"cube base in y = 0", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, PlaneFloor},
        {"x and z tie below y", {{0, 0, 0}, {0, 8, 0}}, PlaneFront},
        {"x and y tie below z", {{0, 0, 0}, {0, 0, 8}}, PlaneFloor},
        {"all equal", {{1, 1, 1}, {1, 1, 1}}, PlaneFloor},
        {"all extents equal", {{0, 0, 0}, {5, 5, 5}}, PlaneFloor},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord* object = pool.Make(ObjPolygon, 1, {});
        for (const Vec3& v : c.row) pool.Append(object, {v});
        AssignPlanarTexCoords(object);
        EXPECT_EQ(object->texPlane, c.plane);
    }
}

TEST_F(TexCoords, PlanarCoordinatesFromTheFirstRowBox) {
    // Row 1 in the front plane spans x 0..10, y 2..6; row 2 lies beyond it.
    ObjectRecord* object = pool.Make(ObjPolygon, 1,
                                     {{{0, 2, 0}}, {{10, 2, 0}}, {{10, 6, 0}}, {{5, 4, 0}},
                                      {{-5, 2, 30}}, {{20, 9, 30}}, {{2.5f, 3, 30}}, {{5, 4, 30}}},
                                     2);
    object->texPlane = 0;
    // Row 1 alone decides the plane: it has no extent in z, and the depth of 30 to row 2 does not
    // count.
    AssignPlanarTexCoords(object);
    EXPECT_EQ(object->texPlane, PlaneFront);
    const float box[4] = {2, 0, 6, 10};  // min v, min u, max v, max u
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(object->texBoxA[i], box[i]);
        EXPECT_EQ(object->texBoxB[i], box[i]);
    }
    // Coordinates are (value - min) / extent: the point (5, 4) gives 5/10 and (4 - 2)/4. Row 2
    // uses the same box but is limited to 0..1, so x = -5 gives 0 instead of -0.5 and y = 9 gives
    // 1 instead of 1.75.
    const float expected[8][2] = {{0, 0}, {1, 0}, {1, 1},   {0.5f, 0.5f},
                                  {0, 0}, {1, 1}, {0.25f, 0.25f}, {0.5f, 0.5f}};
    std::vector<PointRecord*> points = Points(object);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i]->planarU, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(points[i]->planarV, expected[i][1]) << i;
    }
}

TEST_F(TexCoords, FlatExtentDividesByOne) {
    // A line along x in the floor plane: v (z) has no extent.
    ObjectRecord* object = pool.Make(ObjLine, 0, {{{0, 0, 3}}, {{8, 0, 3}}, {{4, 0, 3.5f}}}, 1);
    object->pointCount = 2;  // the third point lies outside row 1
    // The two counted points have the same z, so the divisor becomes 1 and the third point gets v
    // = (3.5 - 3) / 1 = 0.5. It receives coordinates although it is not counted, because the
    // assignment walks the whole list.
    AssignPlanarTexCoords(object);
    EXPECT_EQ(object->texPlane, PlaneFloor);
    std::vector<PointRecord*> points = Points(object);
    EXPECT_EQ(points[1]->planarU, 1.0f);
    EXPECT_EQ(points[1]->planarV, 0.0f);
    EXPECT_EQ(points[2]->planarU, 0.5f);
    EXPECT_EQ(points[2]->planarV, 0.5f);
}

TEST_F(TexCoords, PlanarNeedsAnActiveDocumentAndRows) {
    ObjectRecord* object = pool.Make(ObjPolygon, 1, {{{0, 0, 0}}, {{10, 5, 0}}}, 0);
    object->texPlane = 2;
    AssignPlanarTexCoords(object);  // no rows
    // The first point lies at the box minimum and would read 0 either way, so the second one is
    // checked.
    EXPECT_EQ(object->firstPoint->next->planarU, 0.0f);
    object->outlineCount = 1;
    // A row exists now, so the missing document alone has to stop the call.
    gActiveDocument = nullptr;
    AssignPlanarTexCoords(object);
    EXPECT_EQ(object->firstPoint->next->planarU, 0.0f);
}

// Two rows of an open polyline with straight segments 3 and 4 long.
TEST_F(TexCoords, RowLengthsOfATwoRowPolyline) {
    ObjectRecord* object = pool.Make(ObjCurve, 0,
                                     {{{0, 0, 0}}, {{3, 0, 0}}, {{3, 4, 0}},
                                      {{0, 0, 9}}, {{30, 0, 9}}, {{30, 40, 9}}},
                                     2);
    EXPECT_FLOAT_EQ(ComputeRowArcLength(object, 0), 7);
    AssignArcLengthTexCoords(object);
    const float distances[3] = {0, 3, 7};
    std::vector<PointRecord*> points = Points(object);
    // Row 2 is 30 + 40 = 70 long but receives the values of row 1, so points facing each other
    // across the two rows share one distance.
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i]->rowLength, 7) << i;
        EXPECT_FLOAT_EQ(points[i]->rowDistance, distances[i % 3]) << i;
    }
    // The number counts points from the row start. Three points make two segments, yet 4 still
    // returns the full 7, while 5 is refused with 0.
    EXPECT_EQ(ComputePartialRowArcLength(object, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(ComputePartialRowArcLength(object, 1, 0), 3);
    EXPECT_FLOAT_EQ(ComputePartialRowArcLength(object, 4, 0), 7);
    EXPECT_EQ(ComputePartialRowArcLength(object, 5, 0), 0.0f);
}

// Each row is a square of four points at constant y, 10 lower in y than the row before. A side of
// 10 gives 40 around the closed square and 30 without the closing segment.
ObjectRecord* MakeSquareRows(ObjectPool& pool, std::initializer_list<float> sides) {
    ObjectRecord* object = pool.Make(ObjPolygon, 1, {}, static_cast<uint16_t>(sides.size()));
    float y = 0;
    for (float side : sides) {
        for (Vec3 corner : {Vec3{0, y, 0}, Vec3{side, y, 0}, Vec3{side, y, side}, Vec3{0, y, side}}) {
            pool.Append(object, {corner});
        }
        y -= 10;
    }
    return object;
}

TEST_F(TexCoords, ClosedRowsAndTheThirdRow) {
    ObjectRecord* one = MakeSquareRows(pool, {10});
    // A single row is not measured at all, so the result is 0 instead of 40.
    EXPECT_EQ(ComputeRowArcLength(one, 0), 0.0f);
    AssignArcLengthTexCoords(one);
    EXPECT_EQ(one->firstPoint->rowLength, 1.0f);  // fewer than two rows: unchanged

    ObjectRecord* two = MakeSquareRows(pool, {10, 10});
    EXPECT_FLOAT_EQ(ComputeRowArcLength(two, 0), 40);
    EXPECT_FLOAT_EQ(ComputePartialRowArcLength(two, 4, 0), 40);  // through the closing segment

    // Three rows: row 3 is measured for its own points, without a closing
    // segment (it is the last row); rows 1 and 2 use row 1.
    ObjectRecord* three = MakeSquareRows(pool, {10, 15, 20});
    // The 1 asks for the third row and is not a row index. Row 3 open gives 3 * 20 = 60, but row 2
    // closed would give 4 * 15 = 60 as well, so it is the distances 0, 20, 40, 60 below that prove
    // which row was measured.
    EXPECT_FLOAT_EQ(ComputeRowArcLength(three, 1), 60);
    AssignArcLengthTexCoords(three);
    const float distances1[4] = {0, 10, 20, 30};
    const float distances3[4] = {0, 20, 40, 60};
    std::vector<PointRecord*> points = Points(three);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        // With four points per row, index 8 is the first point of row 3.
        bool third = i >= 8;
        EXPECT_FLOAT_EQ(points[i]->rowLength, third ? 60 : 40);
        EXPECT_FLOAT_EQ(points[i]->rowDistance, third ? distances3[i % 4] : distances1[i % 4]);
    }
    // Four rows: "third row" falls back to row 1.
    ObjectRecord* four = MakeSquareRows(pool, {10, 15, 20, 25});
    EXPECT_FLOAT_EQ(ComputeRowArcLength(four, 1), 40);
}

TEST_F(TexCoords, SegmentsCurveByTheIncomingTangentOfTheStart) {
    // b's outgoing and a's incoming tangents decide: a's large outgoing
    // tangent alone leaves the segment measured straight.
    ObjectRecord* object = pool.Make(ObjCurve, 0,
                                     {{{0, 0, 0}, {0, 0, 0}, {0, 50, 0}},
                                      {{10, 0, 0}},
                                      {{0, 0, 5}},
                                      {{10, 0, 5}}},
                                     2);
    EXPECT_FLOAT_EQ(ComputeRowArcLength(object, 0), 10);
    // The incoming tangent acts as a switch. Once it is not zero, the outgoing tangent of 50
    // shapes the segment, which rises to 50 * 4/27 = 7.4 at t = 1/3 and comes back down, a path
    // well over 15 long.
    object->firstPoint->inTangent[0] = 1;
    EXPECT_GT(ComputeRowArcLength(object, 0), 15);
}

TEST_F(TexCoords, FirstRowMovedToTheTextDepth) {
    ObjectRecord* object = pool.Make(ObjPolygon, 1,
                                     {{{3, 7, 4}}, {{0, -2, -1}}, {{5, 5, 5}},
                                      {{0, 0, 0}}, {{0, 0, 0}}, {{5, 9, 5}}},
                                     2);
    // Each point of row 1 is placed 52 away from the point at the same index in row 2, in the
    // direction it already lay. (3, 4) has length 5, so the first goes to 52 * 3/5 = 31.2 and 52 *
    // 4/5 = 41.6.
    OffsetFirstMeshRow(object);
    std::vector<PointRecord*> p = Points(object);
    // Along (3, 4) from its partner at distance 52; y unchanged.
    EXPECT_NEAR(p[0]->position[0], 31.2f, 1e-4);
    EXPECT_NEAR(p[0]->position[2], 41.6f, 1e-4);
    EXPECT_EQ(p[0]->position[1], 7);
    EXPECT_NEAR(p[1]->position[0], 0, 1e-4);
    EXPECT_NEAR(p[1]->position[2], -52, 1e-4);
    // Coincident in x and z: moved along +x.
    EXPECT_NEAR(p[2]->position[0], 57, 1e-4);
    // The partner has y = 9 against 5, so height plays no part in finding them coincident. A
    // direction of length 0 cannot be scaled to 52, hence the fixed one.
    EXPECT_NEAR(p[2]->position[2], 5, 1e-4);
    EXPECT_EQ(p[5]->position[0], 5);  // row 2 stays
}

}  // namespace
