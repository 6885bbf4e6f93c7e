// The software z-buffer: buffers, the scan rule, depth, the shading modes,
// the blit, and a design's faces against the OpenGL render.
#include <set>
#include <utility>
#include <vector>

#include "render3d/face_builder.h"
#include "render3d/held/held_fixture.h"
#include "render3d/tessellation.h"

namespace {

// Fixture for the filling tests: a 64 x 48 pop-up whose client sets the size of the buffers, and a
// canvas whose window origin sets their offset. The buffers are the globals gRenderRect,
// gDepthRows and gColourRows, so every fill in a test adds to the same picture. Calling
// AllocateRenderBuffers again is how a test gets an empty one.
class ZBufferTest : public HeldTest {
protected:
    // The base goes first because it sets the view and the light direction. A fatal assertion here
    // skips the test body, so tests can use the rows without checking them.
    void SetUp() override {
        HeldTest::SetUp();
        view_ = MakeViewWindow(64, 48);
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(AllocateRenderBuffers(canvas_.dc(), view_));
    }
    // Only the window goes here; the base frees the buffers afterwards.
    void TearDown() override {
        DestroyWindow(view_);
        HeldTest::TearDown();
    }

    // Fills one polygon in a grey. Multiplying by 257 widens a byte to 16 bits with both ends
    // exact: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    void Fill(const std::vector<FaceVertex>& v, uint8_t grey, int16_t mode = FillFlat) {
        const uint16_t rgb[3] = {uint16_t(grey * 257), uint16_t(grey * 257), uint16_t(grey * 257)};
        uint16_t hsv[3];
        RgbToHsv(rgb, hsv);
        FillPolygonZ(v.data(), int32_t(v.size()), &gRenderRect, gDepthRows, gColourRows, 0, hsv, mode);
    }
    // Goes by depth, not colour, so a polygon whose shade equals the white background would still
    // count as written.
    static std::set<std::pair<int, int>> Written() {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < gRenderRect.height; ++y)
            for (int x = 0; x < gRenderRect.width; ++x)
                if (gDepthRows[y][x] != kEmptyDepth) out.insert({x, y});
        return out;
    }
    // Blue, green, red of a buffer pixel as 0x00RRGGBB.
    static uint32_t Colour(int x, int y) {
        // Three bytes a pixel, counted from the row's own pointer, so the padding at the row ends
        // plays no part: x = 2 reads bytes 6, 7 and 8.
        const uint8_t* p = gColourRows[y] + 3 * x;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // Channel of a grey shaded by the normal as the flat fill shades it.
    static int Shade(uint8_t grey, float nx, float ny, float nz) {
        // A grey has no saturation, so only the value matters. It is shaded in 16 bits and brought
        // back to a byte by truncation: 32896 / 257 is 128, while 32895 / 257 is 127.
        int32_t s = 0, v = grey * 257;
        ComputeFaceShade(0.98f, nx, ny, nz, &s, &v, 1, 0);
        return v / 257;
    }

    Canvas canvas_{64, 48};
    HWND view_ = nullptr;
};

TEST_F(ZBufferTest, RowsArePaddedLikeABitmapAndStartEmptyAndWhite) {
    // Bytes that bring a row of 3 * width up to a multiple of four: width 1 takes 3 + 1, width 3
    // takes 9 + 3, width 4 needs none and width 5 takes 15 + 1.
    const int paddings[5] = {1, 2, 3, 0, 1};
    for (int width = 1; width <= 5; ++width) {
        HWND window = MakeViewWindow(width, 3);
        // An origin with two different, non-zero parts shows that allocation reads it from the
        // canvas and keeps x and y apart.
        SetWindowOrgEx(canvas_.dc(), 7, -4, nullptr);
        ASSERT_TRUE(AllocateRenderBuffers(canvas_.dc(), window));
        EXPECT_EQ(gRenderRowPadding, paddings[width - 1]) << width;
        EXPECT_EQ(gRenderRect.width, width);
        EXPECT_EQ(gRenderRect.height, 3);
        EXPECT_EQ(gFaceCullOrigin[0], 7);
        EXPECT_EQ(gFaceCullOrigin[1], -4);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                // The number is spelled out, so a change of the starting depth fails here even if
                // kEmptyDepth changes with it.
                EXPECT_EQ(gDepthRows[y][x], -32000.0f);
                EXPECT_EQ(Colour(x, y), 0xFFFFFFu);
            }
        DestroyWindow(window);
    }
    FreeRenderBuffers();
    EXPECT_EQ(gDepthRows, nullptr);
    EXPECT_EQ(gColourRows, nullptr);
}

TEST_F(ZBufferTest, TriangleCoversThePixelsOfTheScanRule) {
    // Rows 11..30 are crossed by x = 10 and x = 40 - y; each span is filled
    // from one rounded crossing to the other, both included.
    Fill({Vertex(10, 10, 5), Vertex(30, 10, 5), Vertex(10, 30, 5)}, 0x80);
    // Row 10, the polygon's top edge, stays empty. Row 11 holds x = 10..29 and row 30 the single
    // pixel x = 10, 210 pixels in all.
    std::set<std::pair<int, int>> expected;
    for (int y = 11; y <= 30; ++y)
        for (int x = 10; x <= 40 - y; ++x) expected.insert({x, y});
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(gDepthRows[20][15], 5.0f);
    EXPECT_EQ(int(Colour(15, 20) & 0xFF), Shade(0x80, 0, 0, 1));
}

TEST_F(ZBufferTest, FirstRowAndColumnAreNeverWritten) {
    // The square reaches past the top left corner, so row 0 and column 0 lie inside it and stay
    // empty only by the rule, not for lack of coverage.
    Fill({Vertex(-5, -5), Vertex(10, -5), Vertex(10, 10), Vertex(-5, 10)}, 0x80);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(gDepthRows[0][i], kEmptyDepth);
        EXPECT_EQ(gDepthRows[i][0], kEmptyDepth);
    }
    EXPECT_NE(gDepthRows[1][1], kEmptyDepth);
    // The far corner is filled: the last row and the right end of a span are included.
    EXPECT_NE(gDepthRows[10][10], kEmptyDepth);
    // Beyond the last row and column nothing is touched either.
    Fill({Vertex(50, 40), Vertex(90, 40), Vertex(90, 90), Vertex(50, 90)}, 0x80);
    EXPECT_NE(gDepthRows[47][63], kEmptyDepth);
}

// A larger z is nearer. The squares overlap in 15..25, so (20, 20) belongs to both and must show
// the near one, while (30, 30) lies in the far one alone.
TEST_F(ZBufferTest, NearerPolygonWinsInEitherOrder) {
    const std::vector<FaceVertex> near = {Vertex(5, 5, 20), Vertex(25, 5, 20), Vertex(25, 25, 20), Vertex(5, 25, 20)};
    const std::vector<FaceVertex> far = {Vertex(15, 15, 10), Vertex(35, 15, 10), Vertex(35, 35, 10), Vertex(15, 35, 10)};
    for (bool nearFirst : {true, false}) {
        // Empties the buffers; otherwise the second pass would be tested against the depths of the
        // first.
        ASSERT_TRUE(AllocateRenderBuffers(canvas_.dc(), view_));
        if (nearFirst) Fill(near, 0x40);
        Fill(far, 0xC0);
        if (!nearFirst) Fill(near, 0x40);
        EXPECT_EQ(gDepthRows[20][20], 20.0f) << nearFirst;
        EXPECT_EQ(int(Colour(20, 20) & 0xFF), Shade(0x40, 0, 0, 1)) << nearFirst;
        EXPECT_EQ(int(Colour(30, 30) & 0xFF), Shade(0xC0, 0, 0, 1)) << nearFirst;
    }
    // At or beyond the eye nothing is drawn.
    Fill({Vertex(40, 5, 600), Vertex(60, 5, 600), Vertex(60, 25, 600)}, 0x40);
    // Row 8 of this triangle would run from x = 43 to 60, so the pixel is empty because of the
    // depth and not because it lies outside.
    EXPECT_EQ(gDepthRows[8][55], kEmptyDepth);
}

TEST_F(ZBufferTest, CrossingsAtTheEdgeEnds) {
    // An edge from (x0, y0) to (x1, y1), the row y that cuts it and the expected x. On the slope,
    // y = 2 is 2/5 of the way, giving x = 4. The last case runs the same edge backwards, since the
    // result must not depend on its direction.
    struct Case {
        float x0, y0, x1, y1, y, x;
    } cases[] = {
        {3, 2, 9, 8, 2, 3},     // at the start
        {3, 2, 9, 8, 8, 9},     // at the end
        {4, 0, 4, 10, 6, 4},    // vertical
        {0, 0, 10, 5, 2, 4},    // along the slope
        {10, 5, 0, 0, 4, 8},
    };
    for (const Case& c : cases) {
        const float a[2] = {c.x0, c.y0}, b[2] = {c.x1, c.y1};
        float out[2];
        IntersectScanLine(a, b, out, c.y);
        EXPECT_FLOAT_EQ(out[0], c.x) << c.x0 << "," << c.y0 << " " << c.y;
        EXPECT_EQ(out[1], c.y);
    }
}

// A square of gQuadCornerPoints whose left corners face the light and right
// corners are turned edge-on.
class ShadingModeTest : public ZBufferTest {
protected:
    void FillQuad(int16_t mode, uint8_t grey = 0xC0) {
        const std::vector<FaceVertex> quad = {Vertex(10, 10), Vertex(40, 10), Vertex(40, 40), Vertex(10, 40)};
        // One normal per corner, in the order of the quad's points: the first and last are the
        // left side, the middle two the right.
        const float normals[4][3] = {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        const uint16_t colour[3] = {uint16_t(grey * 257), uint16_t(grey * 257), uint16_t(grey * 257)};
        RenderCapInSoftware(quad.data(), 4, &gRenderRect, gDepthRows, gColourRows, colour, normals, mode);
    }
    // The lowest byte is enough, as all three channels of a grey are equal.
    static int Channel(int x, int y) { return int(Colour(x, y) & 0xFF); }
};

TEST_F(ShadingModeTest, InterpolatedColourRunsFromCornerShadeToCornerShade) {
    FillQuad(FillInterpolated);
    const int left = Shade(0xC0, 0, 0, 1), right = Shade(0xC0, 1, 0, 0);
    // The tolerance below counts on a right end of zero: what remains at the last pixel is then
    // just one step of the left shade.
    EXPECT_EQ(right, 0);
    // The first filled row, a middle one and the last.
    for (int y : {11, 25, 40}) {
        EXPECT_EQ(Channel(10, y), left) << y;
        // The last pixel is one step short of the right end's shade.
        EXPECT_NEAR(Channel(40, y), right, left / 30.0 + 1) << y;
        EXPECT_LT(Channel(40, y), Channel(25, y));
        EXPECT_LT(Channel(25, y), Channel(10, y));
    }
}

TEST_F(ShadingModeTest, PerPixelShadingFollowsTheBlendedNormal) {
    FillQuad(FillPerPixel);
    const int perPixel = Channel(25, 25);
    EXPECT_EQ(Channel(10, 25), Shade(0xC0, 0, 0, 1));
    // Pixel 40 is 30 steps of 1/31 from the left end, so its normal is still 1/31 short of the
    // right corner's.
    EXPECT_LE(Channel(40, 25), Shade(0xC0, 30.0f / 31, 0, 1.0f / 31) + 1);
    // The same quad is filled again at the same depths, so it needs empty buffers to be drawn
    // afresh.
    ASSERT_TRUE(AllocateRenderBuffers(canvas_.dc(), view_));
    FillQuad(FillInterpolated);
    EXPECT_GT(perPixel, Channel(25, 25) + 10) << "the shade of the middle normal is not the middle shade";
}

TEST_F(ShadingModeTest, SpanEndsWithoutAQuadEdgeAreShadedFlat) {
    // The corner tables hold the quad's; a triangle's crossings carry no edge.
    FillQuad(FillFlat);
    ASSERT_TRUE(AllocateRenderBuffers(canvas_.dc(), view_));
    for (int16_t mode : {FillInterpolated, FillPerPixel}) {
        Fill({Vertex(5, 5), Vertex(45, 5), Vertex(5, 45)}, 0xC0, mode);
        // Row 12 of the triangle runs from x = 5 to 38, so all samples lie inside it.
        for (int x = 5; x <= 30; x += 5) EXPECT_EQ(Channel(x, 12), Shade(0xC0, 0, 0, 1)) << mode << " " << x;
    }
    FaceVertex left = Vertex(10, 20), right = Vertex(40, 20);
    // Marker 0 means no edge, so this end must take the flat normal. Marker 2 is the side x = 40,
    // whose two corners both have (1, 0, 0); that lookup uses the corner tables left by FillQuad
    // above.
    left.edgeMarker = 0;
    right.edgeMarker = 2;
    // No corner has a 7, so finding it in the result proves that the flat normal was used.
    const float flat[3] = {0, 0, 7};
    float normals[2][3], step[3];
    InterpolateEdgeNormals(&left, &right, 20, flat, normals, step);
    EXPECT_EQ(normals[0][2], 7.0f);
    EXPECT_EQ(normals[1][0], 1.0f);
    // x goes from 0 to 1 over the pixels 10..40, which are 31 with both ends counted.
    EXPECT_FLOAT_EQ(step[0], 1.0f / 31);
}

TEST_F(ZBufferTest, BlitLandsAtTheWindowOrigin) {
    Canvas target(80, 60);
    // Black tells pixels the blit never reached from the buffer's white empty ones.
    PatBlt(target.dc(), 0, 0, 80, 60, BLACKNESS);
    // Logical (0, 0) now falls on device (10, 20), while the buffer's first pixel stands for
    // logical (-10, -20) and lands on device (0, 0). The square therefore fills device columns
    // 10..20 and rows 21..30.
    SetWindowOrgEx(target.dc(), -10, -20, nullptr);
    ASSERT_TRUE(AllocateRenderBuffers(target.dc(), view_));
    Fill({Vertex(0, 0), Vertex(10, 0), Vertex(10, 10), Vertex(0, 10)}, 0x40);
    BlitRenderRows(target.dc(), &gRenderRect, gColourRows);
    // Back to a zero origin, so that the positions read below are device pixels.
    SetWindowOrgEx(target.dc(), 0, 0, nullptr);
    const COLORREF grey = RGB(Shade(0x40, 0, 0, 1), Shade(0x40, 0, 0, 1), Shade(0x40, 0, 0, 1));
    EXPECT_EQ(target.At(15, 25), grey);
    EXPECT_EQ(target.At(10, 21), grey);
    EXPECT_EQ(target.At(9, 25), 0xFFFFFFu);
    EXPECT_EQ(target.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(target.At(63, 47), 0xFFFFFFu);
    EXPECT_EQ(target.At(64, 10), 0x000000u) << "the width of the buffer only";
    EXPECT_EQ(target.At(10, 48), 0x000000u) << "its height only";
}

TEST_F(ZBufferTest, BuilderFillsCapsInTheSoftwareModesBlackAsWhite) {
    struct Case {
        int profiles;
        uint16_t mode;
        uint16_t colour;
    } cases[] = {{1, 3, 0xFFFF}, {1, 3, 0}, {2, 3, 0}, {2, 4, 0}, {1, 5, 0}, {2, 2, 0}};
    // The expected shade for black caps as well as white ones.
    const int white = Shade(0xFF, 0, 0, 1);
    // Allocation set only the origin of the culling rectangle as checked above; its size is given
    // here to match the buffers.
    gFaceCullSize[0] = 64;
    gFaceCullSize[1] = 48;
    for (const Case& c : cases) {
        ASSERT_TRUE(AllocateRenderBuffers(canvas_.dc(), view_));
        const uint16_t colour[3] = {c.colour, c.colour, c.colour};
        const float box[4] = {0, 0, 0, 0};
        ObjectRecord* o = CreateObject(ObjPolygon, 1, 1, colour, colour, 1.0f, 6, 0, box, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
        for (int p = 0; p < c.profiles; ++p)
            for (const Vec3& at : {Vec3{10, 10, 0}, Vec3{30, 10, 0}, Vec3{30, 30, 0}, Vec3{10, 30, 0}}) {
                // The second profile lies 20 below the first, so the cap at depth 0 is the nearer
                // and must win.
                const float position[3] = {at.x, at.y, at.z - 20.0f * p}, zero[3] = {0, 0, 0};
                AppendObjectPoint(CreatePoint(PointOrdinary, 0, 0, zero, position, zero, nullptr, o), o);
            }
        // Tells how the flat list of points divides: four points to each profile.
        o->outlineCount = uint16_t(c.profiles);
        AddObjectToLayer(o, &layer_);
        BuildLayerFaces(canvas_.dc(), &layer_, 0, 0, &gRenderRect, gDepthRows, gColourRows, c.mode);
        if (c.mode == BuildFragments) {
            EXPECT_EQ(gDepthRows[20][20], kEmptyDepth) << "only the software modes fill";
            EXPECT_NE(gFaceList, nullptr);
        } else {
            EXPECT_EQ(gDepthRows[20][20], 0.0f) << c.profiles << " " << c.mode << ": the nearer cap";
            EXPECT_EQ(Colour(20, 20), uint32_t(white) * 0x010101u) << c.profiles << " " << c.mode;
            EXPECT_EQ(gFaceList, nullptr) << "no faces are built";
        }
        FreeFaceNodeChain(gFaceList);
        // The list is a global, so a pointer left here would reach the next case as a freed chain.
        gFaceList = nullptr;
        FreeObject(o);
    }
}

// A grey box seen from the default view, its tessellated faces filled in
// mode 3 and blitted, against OpenGL's shaded colours.
TEST_F(ZBufferTest, DesignMatchesTheOpenGLRender) {
    UseView(20.0f, 330.0f);
    const uint16_t grey[3] = {0x9090, 0x9090, 0x9090};
    const float box[4] = {0, 0, 0, 0};
    ObjectRecord* o = CreateObject(ObjPolygon, 1, 1, grey, grey, 1.0f, 6, 0, box, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    for (float z : {-15.0f, 15.0f})
        for (const Vec3& c : {Vec3{-18, -18, z}, Vec3{18, -18, z}, Vec3{18, 18, z}, Vec3{-18, 18, z}}) {
            const float at[3] = {c.x, c.y, c.z}, zero[3] = {0, 0, 0};
            AppendObjectPoint(CreatePoint(PointOrdinary, 0, 0, zero, at, zero, nullptr, o), o);
        }
    o->outlineCount = 2;
    AddObjectToLayer(o, &layer_);
    // A culling rectangle from -10000 to 10000 on both axes keeps the whole box. Allocating the
    // buffers later overwrites the origin, so this must stand before the faces are built.
    gFaceCullOrigin[0] = gFaceCullOrigin[1] = -10000;
    gFaceCullSize[0] = gFaceCullSize[1] = 20000;
    BuildLayerFaces(canvas_.dc(), &layer_, 0, 0, nullptr, nullptr, nullptr, BuildFragments);
    TessellateFaceList(gFaceList, 0);
    ASSERT_NE(gFaceList, nullptr);

    const std::vector<uint32_t> expected = RenderGL(gFaceList);
    CentredCanvas canvas;
    // Sized by the OpenGL window, not view_, so that both pictures have the same pixels. The
    // canvas is centred first because allocation takes its origin.
    ASSERT_TRUE(AllocateRenderBuffers(canvas.dc(), window_));
    int fragments = 0;
    for (FaceNode* n = gFaceList; n; n = n->next)
        for (FaceFragment* f = n->firstFragment; f; f = f->next) {
            if (!f->visible) continue;
            uint16_t hsv[3];
            RgbToHsv(n->kind == NodeCap ? n->capColor : n->wallColor, hsv);
            // Fragments are filled in list order without sorting; the depth test alone decides
            // which face shows.
            FillPolygonZ(f->vertices, f->vertexCount, &gRenderRect, gDepthRows, gColourRows, 0, hsv, FillFlat);
            ++fragments;
        }
    // Two caps and four walls, including those turned away from the viewer.
    EXPECT_GE(fragments, 6);
    BlitRenderRows(canvas.dc(), &gRenderRect, gColourRows);
    size_t compared = 0;
    EXPECT_EQ(CompareAwayFromEdges(expected, canvas.Pixels(), 1, &compared), 0u);
    // Guards against an empty success: no differences would mean little if nearly every pixel had
    // been left out as an edge.
    EXPECT_GT(compared, 3000u);
    // Three faces show, in three shades.
    std::set<uint32_t> shades(expected.begin(), expected.end());
    // The three shades and the background.
    EXPECT_GE(shades.size(), 4u);
    FreeObject(o);
}

}  // namespace
