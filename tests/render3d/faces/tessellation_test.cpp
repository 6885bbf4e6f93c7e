// Tessellation on Mesa's libGLU and the ear clipping behind it.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "render3d/face_fixture.h"
#include "render3d/tessellation.h"

namespace {

class TessellationTest : public FaceTest {};

// Two lobes of three corners each around the crossing of edges 0-1 and 3-4
// at the origin.
const std::vector<FaceVertex> kFigureEight = {Vertex(-10, -6), Vertex(10, 6), Vertex(18, 1),
                                              Vertex(10, -5), Vertex(-10, 5), Vertex(-18, -1)};

// The set of outline edges {i, j} the triangles draw (marker 0), matched back
// to corner indices of the outline by position.
struct EdgeCensus {
    // Sets, so a diagonal shared by two triangles counts once. Any non-zero marker counts as
    // hidden, and the raw values are kept apart in markers because they differ with the path that
    // produced the triangles.
    std::set<std::pair<int, int>> visible, hidden;
    std::set<int16_t> markers;
};

// The first corner of the outline at the vertex's position.
int CornerAt(const std::vector<FaceVertex>& outline, const FaceVertex& v) {
    // Exact comparison works because output vertices are expected to carry the outline's own
    // coordinates. With a repeated position the lower index wins: in the repeated-corner outline,
    // corner 2 is reported as 1. A vertex that is not a corner gives -1, which then shows up in
    // the edge pair.
    for (size_t i = 0; i < outline.size(); ++i) {
        if (outline[i].x == v.x && outline[i].y == v.y) return int(i);
    }
    return -1;
}

// The smaller index comes first, so an edge gives the same pair whichever way a triangle runs
// along it.
std::pair<int, int> EdgeBetween(const std::vector<FaceVertex>& outline, const FaceVertex& p, const FaceVertex& q) {
    const int i = CornerAt(outline, p), j = CornerAt(outline, q);
    return {std::min(i, j), std::max(i, j)};
}

EdgeCensus Census(const FaceNode* node, const std::vector<FaceVertex>& outline) {
    EdgeCensus census;
    for (FaceFragment* f = node->firstFragment; f; f = f->next) {
        for (int k = 0; k < f->vertexCount; ++k) {
            // The marker at vertex k belongs to the edge from k to k + 1, and the modulo makes the
            // last vertex's marker describe the closing edge.
            const auto edge = EdgeBetween(outline, f->vertices[k], f->vertices[(k + 1) % f->vertexCount]);
            census.markers.insert(f->vertices[k].edgeMarker);
            (f->vertices[k].edgeMarker == 0 ? census.visible : census.hidden).insert(edge);
        }
    }
    return census;
}

// The edges go through the same position lookup as the census, so both sides use the same indices.
// Two coincident neighbours give a pair such as {1, 1}.
std::set<std::pair<int, int>> OutlineEdges(const std::vector<FaceVertex>& outline) {
    std::set<std::pair<int, int>> edges;
    for (size_t i = 0; i < outline.size(); ++i) {
        edges.insert(EdgeBetween(outline, outline[i], outline[(i + 1) % outline.size()]));
    }
    return edges;
}

TEST_F(TessellationTest, SmallConvexFragmentsAreCopiedWithTheirMarkersMapped) {
    // The four markers cover each mapping: 10000 becomes 1, while 0, 5 and -1 all become 0. Three-
    // and four-cornered convex fragments keep their corners instead of being cut up.
    ObjectRecord owner{};
    FaceFragment* quad = MakeFragment({Vertex(0, 0, 0, 0), Vertex(10, 0, 0, 10000), Vertex(10, 10, 0, 5),
                                       Vertex(0, 10, 0, -1)},
                                      SideCap, &owner);
    FaceFragment* triangle = MakeFragment({Vertex(0, 0), Vertex(4, 0, 0, 10000), Vertex(0, 4)});
    FaceNode* node = MakeNode({quad, triangle});
    gFaceList = node;
    TessellateFaceList(gFaceList, 0);
    std::vector<FaceFragment*> out = Fragments(node);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0]->vertexCount, 4);
    const int16_t expected[4] = {0, 1, 0, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out[0]->vertices[k].edgeMarker, expected[k]) << k;
    EXPECT_EQ(out[0]->side, SideCap);
    EXPECT_EQ(out[0]->owner, &owner);
    // The z of the cross product of the two 10-unit sides is 10 * 10 = 100, so the copy carries
    // the quad's plane.
    EXPECT_EQ(out[0]->planeC, 100.0f);
    EXPECT_EQ(out[1]->vertexCount, 3);
    EXPECT_EQ(out[1]->vertices[1].edgeMarker, 1);
}

// Five corners give 5 - 2 = 3 triangles and two inner diagonals. The visible edges must equal the
// outline exactly: none lost, none added.
TEST_F(TessellationTest, PentagonBecomesThreeTrianglesWithTwoDiagonals) {
    const std::vector<FaceVertex> pentagon = {Vertex(0, -50), Vertex(48, -15), Vertex(30, 40), Vertex(-30, 40),
                                              Vertex(-48, -15)};
    ObjectRecord owner{};
    FaceNode* node = MakeNode({MakeFragment(pentagon, SideWall, &owner)});
    gFaceList = node;
    TessellateFaceList(gFaceList, 0);
    std::vector<FaceFragment*> out = Fragments(node);
    ASSERT_EQ(out.size(), 3u);
    for (FaceFragment* f : out) {
        EXPECT_EQ(f->vertexCount, 3);
        EXPECT_EQ(f->owner, &owner);
    }
    EdgeCensus census = Census(node, pentagon);
    EXPECT_EQ(census.visible, OutlineEdges(pentagon));
    EXPECT_EQ(census.hidden.size(), 2u);
    // Diagonals made through GLU carry 10000, those from ear clipping carry 1. The marker set
    // therefore shows which of the two paths ran.
    EXPECT_EQ(census.markers, (std::set<int16_t>{0, 10000}));
}

TEST_F(TessellationTest, CrossingOrCoincidentCornersFallBackToEarClipping) {
    struct Case {
        const char* what;
        std::vector<FaceVertex> outline;
        // False where two corners share a position, because index lookup by position cannot then
        // tell a diagonal from an outline edge.
        bool distinct;
    } cases[] = {
        {"figure eight", kFigureEight, true},
        {"repeated corner", {Vertex(0, 0), Vertex(20, 0), Vertex(20, 0), Vertex(30, 15), Vertex(15, 30),
                             Vertex(0, 20)},
         false},
    };
    for (const Case& c : cases) {
        FaceNode* node = MakeNode({MakeFragment(c.outline)});
        gFaceList = node;
        TessellateFaceList(gFaceList, 0);
        EdgeCensus census = Census(node, c.outline);
        ASSERT_NE(node->firstFragment, nullptr);
        // The count of combined vertices must read 0 afterwards, even though GLU would need a new
        // vertex where the edges of the figure eight cross.
        EXPECT_EQ(gTessCombined, 0) << c.what;
        for (FaceFragment* f : Fragments(node)) EXPECT_EQ(f->vertexCount, 3) << c.what;
        const std::set<std::pair<int, int>> outline = OutlineEdges(c.outline);
        // Checked in one direction: whatever is drawn as visible must be an outline edge. Whether
        // each outline edge is present is not asked here.
        for (const auto& e : census.visible) EXPECT_TRUE(outline.count(e)) << c.what << " " << e.first << "-" << e.second;
        // A diagonal from the repeated corner looks like an outline edge.
        for (const auto& e : census.hidden) {
            if (c.distinct) {
                EXPECT_FALSE(outline.count(e)) << c.what << " " << e.first << "-" << e.second;
            }
        }
        // Marker 1 on the diagonals is the sign of ear clipping; 10000 would mean that GLU's
        // triangles were kept.
        EXPECT_EQ(census.markers, (std::set<int16_t>{0, 1})) << c.what;
        // Each case frees its own list and clears the global, so the next case does not overwrite
        // the only pointer to it and no later clean-up meets freed nodes.
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
    }
}

TEST_F(TessellationTest, EarClippingMarksTheClosingEdgeVisible) {
    const std::vector<FaceVertex>& figure = kFigureEight;
    FaceFragment* f = MakeFragment(figure);
    // The result is a new chain, separate from the source fragment. Source and chain are released
    // separately below, the chain through the node that holds it.
    FaceFragment* list = TriangulateByEarClipping(f, nullptr);
    ASSERT_NE(list, nullptr);
    FaceNode* node = MakeNode({list});  // keeps the chain behind list
    EdgeCensus census = Census(node, figure);
    // Corner 5 to corner 0 is the edge that wraps round the end of the vertex array, where
    // neighbour indices are easiest to get wrong.
    EXPECT_TRUE(census.visible.count({0, 5})) << "edge from the last corner to the first";
    EXPECT_EQ(census.markers, (std::set<int16_t>{0, 1}));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(f->vertices[k].edgeMarker, 0) << "the source keeps its markers";
    FreeFaceFragment(f);
    FreeFaceNode(node);
    EXPECT_EQ(TriangulateByEarClipping(nullptr, nullptr), nullptr);
}

TEST_F(TessellationTest, DartQuadGoesThroughGlu) {
    // Starting at a wing tip, a fan from vertex 0 would cover the notch.
    const std::vector<FaceVertex> dart = {Vertex(30, 30), Vertex(0, 10), Vertex(-30, 30), Vertex(0, -30)};
    FaceNode* node = MakeNode({MakeFragment(dart)});
    gFaceList = node;
    TessellateFaceList(gFaceList, 0);
    // Four corners alone do not qualify for plain copying; the quad must be convex too. A reflex
    // corner sends it to GLU, which makes 4 - 2 = 2 triangles.
    ASSERT_EQ(Fragments(node).size(), 2u);
    EdgeCensus census = Census(node, dart);
    EXPECT_EQ(census.visible, OutlineEdges(dart));
    // The one valid diagonal joins the notch corner (0, 10) to the tip (0, -30). The other, 0-2,
    // would run across the open notch.
    EXPECT_EQ(census.hidden, (std::set<std::pair<int, int>>{{1, 3}}));
}

TEST_F(TessellationTest, EmptyListsAndNodesWithoutOutputStayAsTheyAre) {
    TessellateFaceList(nullptr, 0);
    // Five corners in one line: GLU makes no triangle, so the node keeps it.
    FaceFragment* line = MakeFragment({Vertex(0, 0), Vertex(1, 1), Vertex(2, 2), Vertex(3, 3), Vertex(4, 4)});
    FaceNode* node = MakeNode({line});
    gFaceList = node;
    TessellateFaceList(gFaceList, 0);
    // The very same pointer is expected: the old fragment may be dropped only once there are
    // triangles to put in its place.
    EXPECT_EQ(node->firstFragment, line);
}

TEST_F(TessellationTest, PointInPolygon) {
    const FaceVertex square[4] = {Vertex(0, 0), Vertex(10, 0), Vertex(10, 10), Vertex(0, 10)};
    // Crossings to the right of the point are counted, and an odd count means inside. An edge
    // takes part when its minimum y < y <= its maximum y, so a height shared by two edges is not
    // counted twice. At (0, 5) both upright edges count, 2 is even, and the point is outside.
    struct Case {
        float x, y;
        uint8_t inside;
    } cases[] = {
        {5, 5, 1},
        {15, 5, 0},
        {-1, 5, 0},
        {5, 0, 0},     // on the top edge: y is not above every vertex's minimum
        {5, 10, 1},    // on the bottom edge: y = max y counts
        {5, -3, 0},
        {10, 5, 1},    // on the right edge: x <= the crossing
        {0, 5, 0},     // on the left edge: both upright edges lie at or right of it
    };
    for (const Case& c : cases) {
        const FaceVertex p = Vertex(c.x, c.y);
        EXPECT_EQ(IsPointInPolygon(&p, square, 4), c.inside) << c.x << ", " << c.y;
    }
    // A horizontal edge at the point's height never counts: the notch of a U.
    const FaceVertex u[8] = {Vertex(0, 0), Vertex(3, 0), Vertex(3, 7), Vertex(6, 7),
                             Vertex(6, 0), Vertex(9, 0), Vertex(9, 10), Vertex(0, 10)};
    // Traced by the edges at or right of each point: inNotch meets x = 6 and 9, two and so
    // outside; belowNotch meets only x = 9, so inside; leg meets 3, 6 and 9, three and so inside.
    const FaceVertex inNotch = Vertex(4.5f, 3), belowNotch = Vertex(4.5f, 8), leg = Vertex(1, 3);
    EXPECT_EQ(IsPointInPolygon(&inNotch, u, 8), 0);
    EXPECT_EQ(IsPointInPolygon(&belowNotch, u, 8), 1);
    EXPECT_EQ(IsPointInPolygon(&leg, u, 8), 1);
    // A null point or a polygon without vertices counts as outside.
    EXPECT_EQ(IsPointInPolygon(nullptr, u, 8), 0);
    EXPECT_EQ(IsPointInPolygon(&leg, u, 0), 0);
}

TEST_F(TessellationTest, SegmentsCrossOnlyStrictlyInside) {
    // Only entries 0 and 2 form the diagonal, the side an ear would cut along; the middle entry is
    // the ear's tip and must not influence the answer.
    const FaceVertex diagonal[3] = {Vertex(0, 0), Vertex(99, 99), Vertex(10, 10)};  // a -> c
    // Touching is not crossing. Edges next to an ear share a corner with its diagonal, so counting
    // contact would reject every ear. The one real crossing meets at (5, 5), strictly inside both
    // segments.
    struct Case {
        const char* what;
        FaceVertex p, q;
        uint8_t cross;
    } cases[] = {
        {"crossing", Vertex(0, 10), Vertex(10, 0), 1},
        {"shares the corner a", Vertex(0, 0), Vertex(10, 0), 0},
        {"shares the corner c", Vertex(10, 10), Vertex(0, 20), 0},
        {"ends on the diagonal", Vertex(5, 5), Vertex(10, 0), 0},
        {"apart", Vertex(20, 0), Vertex(30, 5), 0},
        {"parallel", Vertex(1, 0), Vertex(11, 10), 0},
        {"a point", Vertex(3, 4), Vertex(3, 4), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SegmentsCross(&c.p, &c.q, diagonal), c.cross) << c.what;

    float box[4];
    const FaceVertex a = Vertex(3, 8), b = Vertex(3, 2);
    // The box is ordered min y, min x, max y, max x. An upright segment has no width, so x = 3 is
    // widened by half a unit each way to 2.5 and 3.5.
    SegmentBounds(&a, &b, box);
    EXPECT_EQ(box[0], 2.0f);
    EXPECT_EQ(box[1], 2.5f);
    EXPECT_EQ(box[2], 8.0f);
    EXPECT_EQ(box[3], 3.5f);
}

TEST_F(TessellationTest, EarTestNeedsTheDiagonalInside) {
    const FaceVertex u[8] = {Vertex(0, 0), Vertex(3, 0), Vertex(3, 7), Vertex(6, 7),
                             Vertex(6, 0), Vertex(9, 0), Vertex(9, 10), Vertex(0, 10)};
    // The diagonal runs from (0, 10) to (3, 0); its midpoint (1.5, 5) lies in the left leg of the
    // U.
    const FaceVertex ear[3] = {u[7], u[0], u[1]};         // the U's corner 0: diagonal inside
    // From (3, 0) to (6, 0) the diagonal strictly crosses no edge, so a crossing test alone would
    // let it through; its midpoint (4.5, 0) is not inside the U.
    const FaceVertex acrossNotch[3] = {u[1], u[2], u[4]};  // its diagonal runs through the notch
    EXPECT_EQ(IsEarTriangle(ear, u, 8), 1);
    EXPECT_EQ(IsEarTriangle(acrossNotch, u, 8), 0);
    // Two vertices make no polygon, so no ear can be found in it.
    EXPECT_EQ(IsEarTriangle(ear, u, 2), 0);
}

}  // namespace
