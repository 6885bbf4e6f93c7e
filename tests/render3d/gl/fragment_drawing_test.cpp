// Fragments drawn with OpenGL: the colour of every rendering style, edge
// flags under GL_LINE, the perspective w, tessellated darts, navigation.
#include <gtest/gtest.h>

#include <cmath>

#include "render3d/bmp_bytes.h"
#include "render3d/fragment_drawing.h"
#include "render3d/gl/gl_fixture.h"
#include "render3d/shading.h"
#include "render3d/tessellation.h"
#include "render3d/textures.h"

namespace {

class FragmentDrawingTest : public GlTest {
protected:
    // The light direction is derived from the settings, so the base set-up precedes it. Smoothing
    // is reset because a curved step blends from the shade of the step drawn before it, and that
    // memory outlasts a single test.
    void SetUp() override {
        GlTest::SetUp();
        UpdateLightDirection();
        ResetFragmentSmoothing();
        settings_->drawingScale = 1.0f;
    }
    // Parks the list in the global, which TearDown frees. A test that draws several lists must
    // free the old one and clear the global first, or the earlier chain is lost.
    void Draw(FaceNode* node) {
        gFaceListFlat = node;
        DrawFaceListGL(dc_, node);
    }
    void TearDown() override {
        FreeFaceNodeChain(gFaceListFlat);
        gFaceListFlat = nullptr;
        GlTest::TearDown();
    }
    // The style's shading of a colour facing the viewer.
    static uint32_t Shaded(const uint16_t rgb[3], int16_t mode, bool grey) {
        uint16_t hsv[3], out[3];
        RgbToHsv(rgb, hsv);
        int32_t s = hsv[1], v = hsv[2];
        ComputeFaceShade(1.0f, 0, 0, 1, &s, &v, 0, mode);
        hsv[1] = uint16_t(s), hsv[2] = uint16_t(v);
        HsvToRgb(hsv, out);
        if (grey) RgbToGray(out, out);
        return Rgb8(out);
    }
    ScratchWorkingDir dir_;
};

// Covers -20 to 20 both ways, so pixel (0, 0) tests the face and (30, 0) the untouched background.
const std::vector<FaceVertex> kSquare = {Vertex(-20, -20), Vertex(20, -20), Vertex(20, 20), Vertex(-20, 20)};

TEST_F(FragmentDrawingTest, EachStyleColoursTheFaceItsWay) {
    // A 2 x 2 magenta texture (850, BRICK1); 852 has no image file.
    const std::vector<Rgb> magenta(4, Rgb{255, 0, 255});
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK1.ZTX", MakeBmp(2, 2, 24, magenta)));
    const uint16_t colour[3] = {0xC0C0, 0x4040, 0x2020};
    const uint16_t white[3] = {65535, 65535, 65535};
    const uint32_t shaded = Shaded(colour, 1, false), grey = Shaded(colour, 1, true);
    // The textured style with a texture starts from white in shading mode 2 and ignores the node's
    // colour, which is why it needs an expectation of its own.
    const uint32_t texturedWhite = Shaded(white, 2, true);
    // Modulating by magenta multiplies red and blue by 1 and green by 0, so masking the shaded
    // colour with FF00FF gives the expected pixel.
    struct Case {
        int16_t style;
        uint32_t texture;
        uint32_t expected;
    } cases[] = {
        {StyleWireFrame, 850, Rgb8(colour)},
        {StyleOutline, 850, Rgb8(gWireColor)},
        {StyleShadedGray, 0, grey},
        {StyleHiddenLine, 850, Rgb8(gFillColor)},
        {StyleShadedColors, 0, shaded},
        {StyleTextured, 0, shaded},
        // White shaded to grey, modulating magenta texels.
        {StyleTextured, 850, texturedWhite & 0xFF00FF},
        // The node colour's grey and shade modulate them in the other styles.
        {StyleShadedGray, 850, grey & 0xFF00FF},
        {StyleShadedColors, 850, shaded & 0xFF00FF},
        // An image that cannot be loaded leaves the computed colour.
        {StyleTextured, 852, texturedWhite},
    };
    for (const Case& c : cases) {
        settings_->renderStyle = c.style;
        FaceNode* node = MakeNode({MakeFragment(kSquare)});
        for (int i = 0; i < 3; ++i) node->wallColor[i] = colour[i];
        node->wallTexture = c.texture;
        BeginFrame();
        Draw(node);
        EXPECT_EQ(PixelAt(0, 0), c.expected) << "style " << c.style << ", texture " << c.texture;
        EXPECT_EQ(PixelAt(30, 0), 0xFFFFFFu);
        // Freed at once, because the next case's Draw overwrites the global.
        FreeFaceNodeChain(gFaceListFlat);
        gFaceListFlat = nullptr;
        // Texturing must be off again after each list, otherwise a following plain face would
        // still be modulated by the last bound image.
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    }
    // The texture number doubles as the GL object name. OpenGL reports a name as a texture only
    // after it has been bound once.
    EXPECT_EQ(glIsTexture(850), GL_TRUE);
    EXPECT_EQ(glIsTexture(852), GL_TRUE) << "an empty texture object, bound once";
}

TEST_F(FragmentDrawingTest, CapsTakeTheCapColourAndDisabledNodesAreSkipped) {
    settings_->renderStyle = StyleWireFrame;
    FaceNode* cap = MakeNode({MakeFragment(kSquare)}, NodeCap);
    // Cap red and wall green are set on the same node, so a red pixel proves that the node's kind
    // picked the cap colour. The wire-frame style shows it unshaded.
    cap->capColor[0] = 0xFFFF;
    cap->wallColor[1] = 0xFFFF;
    FaceNode* hidden = MakeNode({MakeFragment({Vertex(25, -5), Vertex(40, -5), Vertex(40, 5)})});
    // Visibility has two levels: enabled switches off a whole node, visible a single fragment. The
    // pixels (35, 0) and (-30, 0) lie inside these two triangles and would be coloured if either
    // were drawn.
    hidden->enabled = 0;
    FaceNode* invisible = MakeNode({MakeFragment({Vertex(-40, -5), Vertex(-25, -5), Vertex(-25, 5)})});
    invisible->firstFragment->visible = 0;
    Draw(AppendFaceNode(invisible, AppendFaceNode(hidden, cap)));
    EXPECT_EQ(PixelAt(0, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(35, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(-30, 0), 0xFFFFFFu);
}

TEST_F(FragmentDrawingTest, CurvedStepsBlendFromThePreviousStepsShade) {
    settings_->renderStyle = StyleShadedColors;
    ObjectRecord owner{};
    // Two steps of one band: the second faces the light less.
    FaceNode* first = MakeNode({MakeFragment({Vertex(-40, -20), Vertex(-10, -20), Vertex(-10, 20), Vertex(-40, 20)},
                                             SideWall, &owner)},
                               NodeCurvedPatch);
    FaceFragment* turned = MakeFragment({Vertex(10, 20), Vertex(10, -20), Vertex(40, -20), Vertex(40, 20)},
                                        SideWall, &owner);
    // The plane is set by hand while the corners stay flat, so the shade comes from the stored
    // normal. Its length is 2 and its z is 1, which makes the cosine 0.5.
    turned->planeA = 1.7320508f, turned->planeB = 0, turned->planeC = 1;  // 60 degrees off the light
    FaceNode* second = MakeNode({turned}, NodeCurvedPatch);
    // White has no saturation, so the three channels stay equal and the checks below can look at
    // blue alone.
    for (FaceNode* n : {first, second}) n->wallColor[0] = n->wallColor[1] = n->wallColor[2] = 0xFFFF;
    // List order matters: the second step can only blend from the first if that one is drawn
    // before it. Both also share one owner.
    Draw(AppendFaceNode(second, first));
    // The last two probes sit one unit inside the edges at x = 10 and x = 40. The blend drops from
    // 248 to 124 over 30 units, about 4 levels per unit, so the tolerance of 8 covers the offset.
    const uint32_t full = PixelAt(-25, 0), left = PixelAt(11, 0), right = PixelAt(39, 0);
    EXPECT_EQ(full, 0xF8F8F8u);
    // Its first two vertices (the left edge) take the first step's shade.
    EXPECT_GT(left & 0xFF, right & 0xFF);
    EXPECT_NEAR(double(left & 0xFF), 248.0, 8.0);
    EXPECT_NEAR(double(right & 0xFF), 124.0, 8.0);
}

TEST_F(FragmentDrawingTest, OutlineStyleDrawsOnlyTheOutlineOfATessellatedPentagon) {
    settings_->renderStyle = StyleOutline;
    const std::vector<FaceVertex> pentagon = {Vertex(0, -30), Vertex(29, -9), Vertex(18, 24), Vertex(-18, 24),
                                              Vertex(-29, -9)};
    FaceNode* node = MakeNode({MakeFragment(pentagon)});
    TessellateFaceList(node, 0);
    ASSERT_EQ(Fragments(node).size(), 3u);
    // In line mode a triangle's three sides would all be stroked; the edge flags taken from the
    // markers must suppress the diagonals.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    Draw(node);
    const std::vector<uint32_t> frame = Frame();
    // Lines may fall a pixel either way: look at the 3 x 3 pixels around a midpoint.
    auto wireNear = [&](float x, float y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = int(x + 0.5f) + kWidth / 2 + dx, py = int(y + 0.5f) + kHeight / 2 + dy;
                if (frame[size_t(py) * kWidth + px] == Rgb8(gWireColor)) return true;
            }
        return false;
    };
    int outlineEdges = 0, diagonals = 0;
    for (FaceFragment* f : Fragments(node)) {
        for (int k = 0; k < 3; ++k) {
            const FaceVertex &a = f->vertices[k], &b = f->vertices[(k + 1) % 3];
            const bool drawn = wireNear((a.x + b.x) / 2, (a.y + b.y) / 2);
            if (a.edgeMarker == 0) {
                ++outlineEdges;
                EXPECT_TRUE(drawn) << "outline edge from " << a.x << ", " << a.y;
            } else {
                ++diagonals;
                EXPECT_FALSE(drawn) << "diagonal from " << a.x << ", " << a.y;
            }
        }
    }
    // Three triangles have nine sides: five outline edges, each in one triangle, plus the diagonal
    // sides counted below.
    EXPECT_EQ(outlineEdges, 5);
    EXPECT_EQ(diagonals, 4);  // two diagonals, each in two triangles
}

TEST_F(FragmentDrawingTest, TessellatedDartLeavesItsNotchEmpty) {
    settings_->renderStyle = StyleWireFrame;
    // From a wing tip, a fan from vertex 0 would cover the notch.
    FaceNode* node = MakeNode({MakeFragment({Vertex(30, 30), Vertex(0, 10), Vertex(-30, 30), Vertex(0, -30)})});
    node->wallColor[2] = 0xFFFF;
    TessellateFaceList(node, 0);
    ASSERT_EQ(Fragments(node).size(), 2u);
    Draw(node);
    // Above x = 0 the body ends at y = 10, so (0, 20) lies in the open notch between the wings.
    // The pixel at (20, 20) is inside the right wing and shows that the wings themselves are
    // filled.
    EXPECT_EQ(PixelAt(0, 20), 0xFFFFFFu) << "the notch";
    EXPECT_EQ(PixelAt(0, -10), 0x0000FFu);
    EXPECT_EQ(PixelAt(20, 20), 0x0000FFu);
}

TEST_F(FragmentDrawingTest, VertexAtTheEyeGetsWOfOneTenThousandth) {
    settings_->renderStyle = StyleWireFrame;
    // Depth dropped from the projection, so that w alone places the vertex.
    const GLfloat flat[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(flat);
    glMatrixMode(GL_MODELVIEW);
    // At z = d the apex (0.002, 0) is divided by 0.0001: x 20.
    const std::vector<FaceVertex> wedge = {Vertex(-40, -20), Vertex(-40, 20), Vertex(0.002f, 0, 600)};
    // With perspective the apex lands at x = 20, so 15 is covered and 25 is not. Without it w
    // stays 1, the apex remains at x = 0.002 and both pixels stay white. The node's colour is left
    // unset and draws black.
    struct Case {
        uint8_t perspective;
        uint32_t at15, at25;
    } cases[] = {{1, 0x000000u, 0xFFFFFFu}, {0, 0xFFFFFFu, 0xFFFFFFu}};
    for (const Case& c : cases) {
        gPerspectiveOn = c.perspective;
        // Clearing the buffers directly leaves the projection loaded above in place.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Draw(MakeNode({MakeFragment(wedge)}));
        EXPECT_EQ(PixelAt(15, 0), c.at15) << "perspective " << int(c.perspective);
        EXPECT_EQ(PixelAt(25, 0), c.at25) << "perspective " << int(c.perspective);
        EXPECT_EQ(PixelAt(-30, 0), 0x000000u);
        FreeFaceNodeChain(gFaceListFlat);
        gFaceListFlat = nullptr;
    }
}

TEST_F(FragmentDrawingTest, NothingIsDrawnWhileNavigating) {
    settings_->renderStyle = StyleShadedColors;
    gNavigating = 1;
    Draw(MakeNode({MakeFragment(kSquare)}));
    for (uint32_t p : Frame()) ASSERT_EQ(p, 0xFFFFFFu);
    // The same list, still held by the global, is drawn again with only the flag changed, so the
    // empty frame before was due to navigation and not to the list.
    gNavigating = 0;
    DrawFaceListGL(dc_, gFaceListFlat);
    EXPECT_NE(PixelAt(0, 0), 0xFFFFFFu);
}

}  // namespace

namespace {

// Fragments gathered into one batch draw the pixels that fragment-by-fragment
// immediate drawing does: many overlapping convex faces (past the batch's
// first growth), textured and plain nodes in turn, curved-band blends,
// perspective, and the see-through alpha.
TEST_F(FragmentDrawingTest, BatchedListDrawsWhatSingleFragmentsDraw) {
    const std::vector<Rgb> texels = {Rgb{255, 0, 255}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 0}};
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK1.ZTX", MakeBmp(2, 2, 24, texels)));
    ObjectRecord owner{};
    // The seed is local to the builder, so each case starts from the same geometry and a
    // difference between cases comes from its settings.
    auto build = [&owner] {
        FaceNode* list = nullptr;
        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on each
            // platform. The upper 16 bits are used because the low bits of such a generator repeat
            // after short cycles; they also cover the full range asked for by next(65536).
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % uint32_t(range));
        };
        for (int n = 0; n < 300; ++n) {
            std::vector<FaceFragment*> fragments;
            for (int k = 0; k < 5; ++k) {
                const float cx = float(next(90) - 45), cy = float(next(66) - 33), z = float(next(400) - 200);
                const float r = float(3 + next(14));
                // Three to eight corners on a circle of radius 3 to 16, convex in x and y. Each
                // corner gets its own depth offset, so faces slope and cut through each other.
                const int corners = 3 + next(6);
                std::vector<FaceVertex> v;
                for (int c = 0; c < corners; ++c) {
                    const double a = 6.283185307179586 * c / corners;
                    FaceVertex p = Vertex(cx + r * float(std::cos(a)), cy + r * float(std::sin(a)),
                                          z + float(next(40)));
                    // u reaches 7 / 3 with eight corners, beyond one texture width, so wrapping is
                    // exercised too.
                    p.u = float(c) / 3.0f, p.v = float(c % 2);
                    v.push_back(p);
                }
                fragments.push_back(MakeFragment(v, SideWall, n % 7 == 0 ? &owner : nullptr));
                // The last fragment of each eleventh node is hidden, so the batch must leave out
                // fragments in the middle of the list.
                if (k == 4 && n % 11 == 0) fragments.back()->visible = 0;
            }
            // Curved nodes come first in the choice: n = 21 is curved although it also divides by
            // 3. Otherwise multiples of 3 are caps and the rest plain. The owner above follows the
            // same n % 7 test, so the curved nodes share one and can blend.
            FaceNode* node = MakeNode(fragments, n % 7 == 0 ? NodeCurvedPatch : n % 3 ? NodePlain : NodeCap);
            for (int i = 0; i < 3; ++i) node->wallColor[i] = uint16_t(next(65536)), node->capColor[i] = uint16_t(next(65536));
            // Wall and cap textures follow different periods, so textured and plain nodes
            // alternate irregularly and the batch has to be flushed at changes of state.
            node->wallTexture = n % 4 == 1 ? 850 : 0;
            node->capTexture = n % 5 == 2 ? 850 : 0;
            node->wallRepeatU = node->capRepeatU = 1.5f;
            node->wallRepeatV = node->capRepeatV = 0.5f;
            list = AppendFaceNode(node, list);
        }
        return list;
    };
    struct Case {
        int16_t style;
        uint8_t perspective;
        bool blend;
    } cases[] = {{StyleShadedColors, 0, false}, {StyleTextured, 0, false}, {StyleTextured, 1, false},
                 {StyleShadedGray, 1, false}, {StyleHiddenLine, 0, false}, {StyleShadedColors, 0, true}};
    const uint16_t alpha = gFillAlpha;
    for (const Case& c : cases) {
        settings_->renderStyle = c.style;
        gPerspectiveOn = c.perspective;
        // At half opacity overlapping faces mix, so the frame also depends on the order in which
        // the batch sends its fragments.
        gFillAlpha = c.blend ? 128 : 255;
        if (c.blend) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        FaceNode* list = build();
        BeginFrame();
        ResetFragmentSmoothing();
        DrawFaceListGL(dc_, list);
        const std::vector<uint32_t> batched = Frame();
        BeginFrame();
        // Reset before the second pass as well; otherwise its first curved fragment could blend
        // from the last shade of the batched pass and the frames would differ for no fault of the
        // batch.
        ResetFragmentSmoothing();
        for (FaceNode* node = list; node; node = node->next) {
            // Drawing single fragments leaves the choice of colour and the visibility test to the
            // caller, so the loop makes both itself.
            const uint16_t* colour = node->kind == NodeCap ? node->capColor : node->wallColor;
            for (FaceFragment* f = node->firstFragment; f; f = f->next)
                if (f->visible) DrawFragmentGL(dc_, node, f, colour);
        }
        const std::vector<uint32_t> single = Frame();
        size_t differing = 0;
        // Each comparison adds 0 or 1. No tolerance is given: both ways of drawing must agree on
        // each pixel.
        for (size_t i = 0; i < single.size(); ++i) differing += batched[i] != single[i];
        EXPECT_EQ(differing, 0u) << "style " << c.style << ", perspective " << int(c.perspective) << ", blend "
                                 << c.blend;
        size_t drawn = 0;
        for (uint32_t p : single) drawn += p != 0xFFFFFFu;
        // Two blank frames would also be equal, so more than half of the pixels must have been
        // painted.
        EXPECT_GT(drawn, single.size() / 2) << "style " << c.style;
        if (c.blend) glDisable(GL_BLEND);
        // This list went straight to the drawing calls and never into the global, so TearDown
        // would not free it.
        FreeFaceNodeChain(list);
    }
    // The fill alpha is a global and is given back its earlier value for the tests that follow.
    gFillAlpha = alpha;
}

}  // namespace
