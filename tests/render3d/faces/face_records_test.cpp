// Face records: the cull rectangle, bounds, node chains, marks and planes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/output_redirection.h"
#include "render3d/face_fixture.h"

namespace {

// A square at z 0 in malloc'd memory, like the copy MakeFragment makes; callers pass it on to
// AddFaceFragment and do not free it.
FaceVertex* SquareAt(float left, float top, float side) {
    auto* v = static_cast<FaceVertex*>(std::malloc(4 * sizeof(FaceVertex)));
    v[0] = Vertex(left, top), v[1] = Vertex(left + side, top);
    v[2] = Vertex(left + side, top + side), v[3] = Vertex(left, top + side);
    return v;
}

// Moves a square of side 20 across each edge of the window in turn. The edges count as inside: at
// left 80 its right side is 80 + 20 = 100 and it is kept, at 79 it reaches only 99 and is dropped.
// With culling off or output redirected, position does not matter.
TEST_F(FaceTest, CullRectangleKeepsTouchingPolygonsAndDropsOnesBeyondIt) {
    gFaceCullOrigin[0] = 100, gFaceCullOrigin[1] = 50;
    gFaceCullSize[0] = 200, gFaceCullSize[1] = 80;  // x 100..300, y 50..130
    struct Case {
        float left, top;
        uint8_t cull, outputDC;
        bool kept;
    } cases[] = {
        {300, 60, 1, 0, true},   // min x on the right edge
        {301, 60, 1, 0, false},  // a unit beyond
        {80, 60, 1, 0, true},    // max x on the left edge
        {79, 60, 1, 0, false},
        {150, 130, 1, 0, true},  // min y on the bottom edge
        {150, 131, 1, 0, false},
        {150, 30, 1, 0, true},   // max y on the top edge
        {150, 29, 1, 0, false},
        {301, 60, 0, 0, true},   // cull off
        {301, 60, 1, 1, true},   // drawing redirected to the output DC
    };
    for (const Case& c : cases) {
        FaceNode* node = CreateFaceNode();
        ObjectRecord owner{};
        gDrawToOutputDC = c.outputDC;
        AddFaceFragment(SquareAt(c.left, c.top, 20), 4, 0, 0, 1, 0, node, c.cull, SideCap, &owner);
        // Cleared right after the call, before the assertion that could leave the test early with
        // the flag still set.
        gDrawToOutputDC = 0;
        ASSERT_EQ(node->firstFragment != nullptr, c.kept) << c.left << ", " << c.top;
        if (c.kept) {
            EXPECT_EQ(node->firstFragment->side, SideCap);
            EXPECT_EQ(node->firstFragment->owner, &owner);
            EXPECT_EQ(node->firstFragment->visible, 1);
            // Bounds are stored y before x: min y, min x, min z, then max y, max x, max z. Index 1
            // is thus the left side and index 3 the lower one.
            EXPECT_FLOAT_EQ(node->firstFragment->bounds[1], c.left);
            EXPECT_FLOAT_EQ(node->firstFragment->bounds[3], c.top + 20);
        }
        FreeFaceNode(node);
    }
}

TEST_F(FaceTest, FragmentsAppendInOrder) {
    FaceNode* node = CreateFaceNode();
    // Culling is off here, so the window left behind by another test has no say.
    AddFaceFragment(SquareAt(0, 0, 1), 4, 0, 0, 1, 0, node, 0, SideWall, nullptr);
    AddFaceFragment(SquareAt(5, 0, 1), 4, 0, 0, 1, 0, node, 0, SideWall, nullptr);
    AddFaceFragment(SquareAt(9, 0, 1), 4, 0, 0, 1, 0, node, 0, SideWall, nullptr);
    std::vector<FaceFragment*> chain = Fragments(node);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_FLOAT_EQ(chain[2]->bounds[1], 9);
    EXPECT_EQ(chain[2]->prev, chain[1]);
    EXPECT_EQ(chain[1]->prev, chain[0]);
    FreeFaceNode(node);
}

// A single vertex is its own minimum and maximum. For a list, only visible fragments are merged,
// and when none is visible the last one's bounds are given.
TEST_F(FaceTest, BoundsOfOneVertexAndOfInvisibleFragments) {
    const FaceVertex one = Vertex(3, -4, 7);
    float bounds[6];
    ComputeVertexArrayBounds(&one, 1, bounds);
    const float expected[6] = {-4, 3, 7, -4, 3, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bounds[i], expected[i]) << i;

    FaceNode* node = MakeNode({MakeFragment({Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)}),
                               MakeFragment({Vertex(10, 10), Vertex(12, 10), Vertex(10, 15)}),
                               MakeFragment({Vertex(-5, 20, 2), Vertex(-3, 20), Vertex(-5, 22)})});
    std::vector<FaceFragment*> f = Fragments(node);
    for (FaceFragment* fragment : f) fragment->visible = 0;
    ComputeFragmentListBounds(node, bounds);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bounds[i], f[2]->bounds[i]) << "all invisible: the last, " << i;

    f[1]->visible = 1;
    f[2]->visible = 1;
    ComputeFragmentListBounds(node, bounds);
    // The first fragment is still invisible; had it been merged, the smallest y would be 0 and not
    // 10.
    const float unionOfVisible[6] = {10, -5, 0, 22, 12, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bounds[i], unionOfVisible[i]) << i;
    FreeFaceNode(node);
}

// The first argument is appended to the list in the second, and the head of the result is
// returned. Either may be null, and the added part may itself be a chain: a, then b with c behind
// it, ends as a, b, c.
TEST_F(FaceTest, AppendFaceNodeLinksWholeChains) {
    FaceNode* a = CreateFaceNode();
    EXPECT_EQ(AppendFaceNode(a, nullptr), a);
    EXPECT_EQ(AppendFaceNode(nullptr, a), a);
    FaceNode* b = CreateFaceNode();
    FaceNode* c = CreateFaceNode();
    EXPECT_EQ(AppendFaceNode(c, b), b);  // chain b, c
    EXPECT_EQ(AppendFaceNode(b, a), a);  // appended at once
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, nullptr);
    FreeFaceNodeChain(a);
}

// Clearing marks passes over what is switched off: a disabled node and an invisible fragment both
// keep the mark they had.
TEST_F(FaceTest, NewNodeDefaultsAndMarks) {
    FaceNode* a = CreateFaceNode();
    EXPECT_EQ(a->enabled, 1);
    EXPECT_EQ(a->kind, NodePlain);
    EXPECT_EQ(a->capRepeatU * a->capRepeatV * a->wallRepeatU * a->wallRepeatV, 1.0f);
    FaceNode* b = CreateFaceNode();
    AppendFaceNode(b, a);
    a->mark = b->mark = 0xFFFF;
    b->enabled = 0;
    ClearFaceNodeMarks(a);
    EXPECT_EQ(a->mark, 0);
    EXPECT_EQ(b->mark, 0xFFFF);
    FreeFaceNodeChain(a);

    FaceNode* node = MakeNode({MakeFragment({Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)}),
                               MakeFragment({Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)})});
    std::vector<FaceFragment*> f = Fragments(node);
    f[0]->mark = f[1]->mark = -1;
    f[1]->visible = 0;
    ClearFragmentMarks(node->firstFragment);
    EXPECT_EQ(f[0]->mark, 0);
    EXPECT_EQ(f[1]->mark, -1);
    FreeFaceNode(node);
}

TEST_F(FaceTest, FreeingANodeClearsItsChildObjectsFaceLinks) {
    FaceNode* node = CreateFaceNode();
    ObjectRecord first{}, second{};
    first.faceCache = second.faceCache = node;
    // Three zeroed slots for two objects leave a null at the end, which marks where the list
    // stops.
    node->childObjects = static_cast<ObjectRecord**>(std::calloc(3, sizeof(ObjectRecord*)));
    node->childObjects[0] = &first;
    node->childObjects[1] = &second;
    FreeFaceNode(node);
    EXPECT_EQ(first.faceCache, nullptr);
    EXPECT_EQ(second.faceCache, nullptr);
    // Freeing a null node or fragment is allowed and does nothing.
    FreeFaceNode(nullptr);
    FreeFaceFragment(nullptr);
}

// The normal is not scaled to unit length, and d is its product with a point of the plane. In the
// first row the first three corners give a z of 4, and at depth 5 that makes d 20. Where those
// corners lie in line or coincide, the whole outline is used: the 2 by 2 square in the third row
// gives twice its area, 8. Outlines with no area or under three corners give zeros.
TEST_F(FaceTest, FragmentPlaneFallsBackToTheNewellNormal) {
    struct Case {
        const char* what;
        std::vector<FaceVertex> vertices;
        float a, b, c, d;
    } cases[] = {
        {"first three span the plane", {Vertex(0, 0, 5), Vertex(2, 0, 5), Vertex(2, 2, 5), Vertex(0, 2, 5)},
         0, 0, 4, 20},
        // First two corners meet (a band quad on the axis): the whole outline decides.
        {"coincident first corners", {Vertex(0, 0, 5), Vertex(0, 0, 5), Vertex(2, 2, 5), Vertex(0, 2, 5)},
         0, 0, 4, 20},
        {"three in a row", {Vertex(0, 0, 1), Vertex(1, 0, 1), Vertex(2, 0, 1), Vertex(2, 2, 1), Vertex(0, 2, 1)},
         0, 0, 8, 8},
        {"all in one line", {Vertex(0, 0), Vertex(1, 1), Vertex(2, 2), Vertex(3, 3)}, 0, 0, 0, 0},
        {"too few", {Vertex(0, 0), Vertex(1, 1)}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the zeros in the degenerate rows are really written by the
        // call.
        float a = -1, b = -1, cc = -1, d = -1;
        ComputeFragmentPlane(c.vertices.data(), int32_t(c.vertices.size()), &a, &b, &cc, &d);
        EXPECT_FLOAT_EQ(a, c.a) << c.what;
        EXPECT_FLOAT_EQ(b, c.b) << c.what;
        EXPECT_FLOAT_EQ(cc, c.c) << c.what;
        EXPECT_FLOAT_EQ(d, c.d) << c.what;
    }
}

}  // namespace
