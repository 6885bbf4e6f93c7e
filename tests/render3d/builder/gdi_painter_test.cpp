// The GDI hidden-surface painter on a memory DC: order of nodes and
// fragments, caps, brushes by style, hidden-edge over-draw, output scale.
#include <gtest/gtest.h>

#include "model/output_redirection.h"
#include "render3d/face_fixture.h"
#include "render3d/gdi_painter.h"
#include "render3d/shading.h"
#include "support/memory_canvas.h"

namespace {

// Paints hand-made nodes on a small memory canvas and checks both the pixels and the list that
// comes back. Node turns rectangles into a coloured node, Paint draws the list and stores its new
// head, and Ref and Shaded give the colours to expect. Larger z is nearer to the viewer.
class PainterTest : public FaceTest {
protected:
    void SetUp() override {
        FaceTest::SetUp();
        UpdateLightDirection();
        settings_->renderStyle = StyleHiddenLine;
    }
    void TearDown() override {
        // The redirection flag and scales are globals, so they are put back here for the tests
        // that follow.
        gDrawToOutputDC = 0;
        gOutputScaleX = gOutputScaleY = 1.0f;
        FaceTest::TearDown();
    }
    // A square (x0, y0)-(x1, y1) at depth z.
    static FaceFragment* Rect(float x0, float y0, float x1, float y1, float z, uint16_t side = SideWall,
                              std::vector<int16_t> markers = {0, 0, 0, 0}) {
        // Corners run from (x0, y0) along the y0 side first, so edge 0 -> 1 is the top on the
        // canvas, 1 -> 2 the right and 2 -> 3 the bottom. markers[i] belongs to vertex i.
        return MakeFragment({Vertex(x0, y0, z, markers[0]), Vertex(x1, y0, z, markers[1]),
                             Vertex(x1, y1, z, markers[2]), Vertex(x0, y1, z, markers[3])},
                            side);
    }
    static FaceNode* Node(std::vector<FaceFragment*> fragments, const uint16_t wall[3], const uint16_t cap[3] = kCap) {
        FaceNode* node = MakeNode(fragments);
        for (int i = 0; i < 3; ++i) node->wallColor[i] = wall[i], node->capColor[i] = cap[i];
        // MakeNode does not work out bounds for the node, so they are filled in here, once the
        // fragments are linked.
        ComputeFragmentListBounds(node, node->bounds);
        return node;
    }
    // Painting can reorder the nodes, so the returned head replaces the old one. Keeping it in
    // gFaceList also lets TearDown free the list.
    void Paint(FaceNode* list) { gFaceList = DrawFacesHiddenSurface(canvas_.dc(), list); }
    // Dividing by 257 maps 0..65535 onto 0..255: 0xC0C0 is 49344, which gives 192, or 0xC0.
    static COLORREF Ref(const uint16_t c[3]) { return RGB(c[0] / 257, c[1] / 257, c[2] / 257); }
    // The colour a face turned to the viewer gets in a shaded style.
    static COLORREF Shaded(const uint16_t c[3], bool grey) {
        uint16_t hsv[3], out[3];
        RgbToHsv(c, hsv);
        // The shade is applied to saturation and value in 32-bit copies, which are narrowed again
        // before the way back to RGB. The hue is left alone.
        int32_t s = hsv[1], v = hsv[2];
        ComputeFaceShade(1.0f, 0, 0, 1, &s, &v, 0, 1);
        hsv[1] = uint16_t(s), hsv[2] = uint16_t(v);
        HsvToRgb(hsv, out);
        if (grey) RgbToGray(out, out);
        return Ref(out);
    }

    // Both bytes of a channel are equal in these colours, so Ref loses nothing and pixels can be
    // compared exactly.
    static constexpr uint16_t kRed[3] = {0xC0C0, 0x2020, 0x2020};
    static constexpr uint16_t kBlue[3] = {0x2020, 0x2020, 0xC0C0};
    static constexpr uint16_t kCap[3] = {0x2020, 0xA0A0, 0x2020};
    static constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
    Canvas canvas_{48, 48};
};

// Reads one pixel inside the square and one on its left edge for each style. In the two shaded
// styles both have the same colour, because no separate outline shows.
TEST_F(PainterTest, EachStyleHasItsBrushAndPen) {
    struct Case {
        int16_t style;
        COLORREF inside, edge;
    } cases[] = {
        {StyleWireFrame, kWhite, kBlack},
        {StyleOutline, kWhite, kBlack},
        {StyleShadedGray, Shaded(kRed, true), Shaded(kRed, true)},
        {StyleHiddenLine, Ref(kRed), kBlack},
        {StyleShadedColors, Shaded(kRed, false), Shaded(kRed, false)},
        {StyleTextured, kWhite, kBlack},
        {StyleSeeThrough, kWhite, kBlack},
    };
    for (const Case& c : cases) {
        settings_->renderStyle = c.style;
        // A black canvas tells a white fill from no fill: the styles expecting white inside must
        // actually have painted it.
        PatBlt(canvas_.dc(), 0, 0, 48, 48, BLACKNESS);
        Paint(Node({Rect(10, 10, 30, 30, 0)}, kRed));
        EXPECT_EQ(canvas_.At(20, 20), c.inside) << "style " << c.style;
        EXPECT_EQ(canvas_.At(10, 20), c.edge) << "style " << c.style;
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
    }
}

// A marker of -1 hides the edge starting at that vertex by drawing over it in the fill colour.
// Nothing is hidden unless the first vertex is marked, and after a hidden edge the vertex at its
// end starts none, so markers on 0 and 2 hide top and bottom while markers on 0 and 1 hide only
// the top.
TEST_F(PainterTest, HiddenEdgesAreOverDrawnOnlyAfterAFirstMarker) {
    struct Case {
        std::vector<int16_t> markers;
        COLORREF top, right;  // edges 0 -> 1 and 1 -> 2
    } cases[] = {
        {{-1, 0, 0, 0}, Ref(kRed), kBlack},
        {{0, -1, 0, 0}, kBlack, kBlack},  // the first vertex decides
        {{-1, -1, 0, 0}, Ref(kRed), kBlack},  // the edge's end vertex starts no edge
        {{-1, 0, -1, 0}, Ref(kRed), kBlack},
    };
    for (const Case& c : cases) {
        PatBlt(canvas_.dc(), 0, 0, 48, 48, WHITENESS);
        Paint(Node({Rect(10, 10, 30, 30, 0, SideWall, c.markers)}, kRed));
        EXPECT_EQ(canvas_.At(20, 10), c.top) << c.markers[0] << c.markers[1] << c.markers[2];
        EXPECT_EQ(canvas_.At(30, 20), c.right) << c.markers[0] << c.markers[1] << c.markers[2];
        const COLORREF bottom = c.markers[2] == -1 ? Ref(kRed) : kBlack;
        EXPECT_EQ(canvas_.At(20, 30), bottom);
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
    }
}

// The near node is put first in the list, which is the wrong order for painting over. With the far
// one starting at x 20 they only touch and the order stays; starting at 18 they share 18..20, and
// the far node must move to the front.
TEST_F(PainterTest, NodesOverlappingInXAndYAreDrawnFarFirst) {
    settings_->renderStyle = StyleShadedColors;  // no outlines
    struct Case {
        const char* name;
        float farLeft;  // the far node spans farLeft..30, the near one 10..20
        bool reordered;
    } cases[] = {{"touching", 20, false}, {"overlapping", 18, true}};
    for (const Case& c : cases) {
        PatBlt(canvas_.dc(), 0, 0, 48, 48, WHITENESS);
        FaceNode* nearNode = Node({Rect(10, 10, 20, 30, 10)}, kRed);
        FaceNode* farNode = Node({Rect(c.farLeft, 10, 30, 30, 0)}, kBlue);
        Paint(AppendFaceNode(farNode, nearNode));
        EXPECT_EQ(gFaceList, c.reordered ? farNode : nearNode) << c.name;
        // x 19 lies inside the shared strip of the second case, where the near node's red has to
        // win. x 25 belongs to the far node alone.
        EXPECT_EQ(canvas_.At(19, 20), Shaded(kRed, false)) << c.name;
        EXPECT_EQ(canvas_.At(25, 20), Shaded(kBlue, false)) << c.name;
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
    }
}

// Two overlapping caps in one node are reduced to the one with the larger z, and at equal depth
// the first stays. The left edge tells which survived: 10 for the first, 12 for the second.
TEST_F(PainterTest, TheNearerCapStaysAndAWallGoesUnderACap) {
    struct Case {
        float z1, z2;
        float keptLeft;
    } cases[] = {{5, 10, 12}, {10, 5, 10}, {7, 7, 10}};
    for (const Case& c : cases) {
        Paint(Node({Rect(10, 10, 30, 30, c.z1, SideCap), Rect(12, 12, 30, 30, c.z2, SideCap)}, kRed));
        const std::vector<FaceFragment*> left = Fragments(gFaceList);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0]->vertices[0].x, c.keptLeft) << c.z1 << " " << c.z2;
        FreeFaceNodeChain(gFaceList);
        gFaceList = nullptr;
    }
    // At one depth the wall is drawn first, so the cap covers it.
    FaceFragment* cap = Rect(10, 10, 30, 30, 4, SideCap);
    // The wall follows the cap in the list, so the fragments have to change places. Pixel (20, 20)
    // lies in both and shows the cap; (35, 35) lies only in the wall.
    FaceFragment* wall = Rect(16, 16, 40, 40, 4);
    Paint(Node({cap, wall}, kRed));
    EXPECT_EQ(Fragments(gFaceList), (std::vector<FaceFragment*>{wall, cap}));
    EXPECT_EQ(canvas_.At(20, 20), Ref(kCap));
    EXPECT_EQ(canvas_.At(35, 35), Ref(kRed));
}

TEST_F(PainterTest, DisabledNodesStayPutUnpaintedButTheirCapsAreResolved) {
    FaceNode* near = Node({Rect(10, 10, 30, 30, 20)}, kRed);
    FaceNode* hidden = Node({Rect(10, 10, 30, 30, 0, SideCap), Rect(10, 10, 30, 30, 2, SideCap)}, kBlue);
    hidden->enabled = 0;
    // The disabled node is farther away and overlaps the near one, which would normally send it to
    // the front. It stays second, yet its two caps are still cut down to one.
    Paint(AppendFaceNode(hidden, near));
    EXPECT_EQ(gFaceList, near);
    EXPECT_EQ(near->next, hidden);
    EXPECT_EQ(Fragments(hidden).size(), 1u);
    EXPECT_EQ(canvas_.Count(Ref(kBlue)), 0);
    EXPECT_EQ(canvas_.At(20, 20), Ref(kRed));
}

TEST_F(PainterTest, OutputScaleAppliesBeforeRounding) {
    gDrawToOutputDC = 1;
    gOutputScaleX = gOutputScaleY = 2.0f;
    // The left edge scales to 10.6 and lands on pixel 11, the right one to 30.4 and lands on 30.
    // Rounding 5.3 to 5 before scaling would put the left edge on 10.
    Paint(Node({Rect(5.3f, 5.3f, 15.2f, 15.2f, 0)}, kRed));
    EXPECT_EQ(canvas_.At(20, 20), Ref(kRed));
    EXPECT_EQ(canvas_.At(11, 20), kBlack);  // 5.3 * 2 + 0.5 truncated
    EXPECT_EQ(canvas_.At(30, 20), kBlack);
    EXPECT_EQ(canvas_.At(32, 20), kWhite);
}

// Without a DC or an active document the painter hands back the same list, so the caller still
// holds it. gFaceList was never set here, which is why the node is freed directly.
TEST_F(PainterTest, ListIsKeptWhenItCannotBePainted) {
    FaceNode* node = Node({Rect(10, 10, 30, 30, 0)}, kRed);
    EXPECT_EQ(DrawFacesHiddenSurface(nullptr, node), node);
    gActiveDocument = nullptr;
    EXPECT_EQ(DrawFacesHiddenSurface(canvas_.dc(), node), node);
    FreeFaceNodeChain(node);
}

// The ends of an interval may come in either order. 0..10 and 10..20 share only a point and do not
// overlap, while 0..10 and 9.5..20 share half a unit and do.
TEST_F(PainterTest, IntervalsOverlapOnlyWithPositiveLength) {
    EXPECT_FALSE(TestIntervalsOverlap(0, 10, 10, 20));
    EXPECT_FALSE(TestIntervalsOverlap(20, 10, 10, 0));
    EXPECT_TRUE(TestIntervalsOverlap(10, 0, 9.5f, 20));
    EXPECT_TRUE(TestIntervalsOverlap(5, 6, 0, 20));
    EXPECT_FALSE(TestIntervalsOverlap(30, 40, 0, 20));
}

}  // namespace
