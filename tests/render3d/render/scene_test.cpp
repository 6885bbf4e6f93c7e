// The scene render: faces where the view's wire frame is, the backdrop,
// the grid, navigation, the see-through pair and Final Quality.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/internal/testing.h"
#include "render3d/render/render_fixture.h"
#include "render3d/textures.h"

namespace {

using SceneTest = RenderTest;

// The shift picks the channel of a 0x00RRGGBB pixel: 16 for red, 8 for green, 0 for blue.
int Channel(uint32_t p, int shift) { return int(p >> shift & 0xFF); }

// Every channel of a within one of b.
bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > 1) return false;
    return true;
}

// k of n parts of face over white.
uint32_t Mix(uint32_t face, int k, int n) {
    uint32_t out = 0;
    // A face channel of 48 with 2 of 8 parts gives (48 * 2 + 255 * 6) / 8 = 203. The division
    // drops the fraction, which is one reason why comparisons go through Near.
    for (int shift : {0, 8, 16}) out |= uint32_t((Channel(face, shift) * k + 255 * (n - k)) / n) << shift;
    return out;
}

TEST_F(SceneTest, ScrolledViewShowsTheFacesOnItsWireFrame) {
    AddFace(30, 20, 70, 50);
    for (POINT scroll : {POINT{0, 0}, POINT{-25, 12}}) {
        HDC dc = GetDC(gActiveDesignView);
        // A window origin of (-25, 12) moves the drawing 25 pixels right and 12 up, so the face at
        // x 30 to 70, y 20 to 50 appears at x 55 to 95, y 8 to 38.
        SetWindowOrgEx(dc, scroll.x, scroll.y, nullptr);
        // The wire frame, painted by the view itself.
        settings->renderStyle = StyleWireFrame;
        settings->viewMode = 1;
        RECT client;
        GetClientRect(gActiveDesignView, &client);
        // The client rectangle is in device pixels. After the origin has moved it must be turned
        // into logical coordinates, or the paint would be given the wrong part of the drawing.
        DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
        PaintDesignView(dc, &client, 1);
        int left = 10000, top = 10000, right = -1, bottom = -1;
        const SIZE size = ViewSize();
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                // GetPixel takes logical coordinates, so the scroll is added for the lookup, while
                // x and y stay view pixels that compare with the rendered frame.
                if ((GetPixel(dc, x + scroll.x, y + scroll.y) & 0xFFFFFF) == 0xFFFFFF) continue;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
        ReleaseDC(gActiveDesignView, dc);
        ASSERT_GT(right, 0) << "the wire frame was drawn";
        settings->renderStyle = StyleShadedColors;
        settings->viewMode = 2;
        Render();
        RECT faces;
        ASSERT_GT(Marked(Frame(), &faces), 0);
        // One pixel of slack is needed because a line marks the pixel at its edge, while a filled
        // face covers only pixels whose centres lie inside it.
        EXPECT_NEAR(faces.left, left, 1) << scroll.x;
        EXPECT_NEAR(faces.top, top, 1) << scroll.y;
        EXPECT_NEAR(faces.right, right, 1) << scroll.x;
        EXPECT_NEAR(faces.bottom, bottom, 1) << scroll.y;
    }
}

TEST_F(SceneTest, BackdropIsTexturedOnlyInTheTexturedStyles) {
    // Texture 850 (BRICK1) is pure magenta; the backdrop colour a blue.
    ASSERT_TRUE(WriteTexture("BRICK", "BRICK1.ZTX", MakeBmp(2, 2, 24, std::vector<Rgb>(4, Rgb{255, 0, 255}))));
    settings->backdropTexture = 850;
    // The settings hold 16 bits a channel and the frame 8, so 0x4040 and 0xC0C0 are expected back
    // as 0x40 and 0xC0.
    settings->backgroundColour[0] = settings->backgroundColour[1] = 0x4040;
    settings->backgroundColour[2] = 0xC0C0;
    struct Case {
        int16_t style;
        bool textured;
    } cases[] = {{StyleOutline, false}, {StyleShadedGray, true}, {StyleHiddenLine, false},
                 {StyleShadedColors, true}, {StyleTextured, true}, {StyleSeeThrough, false}};
    const SIZE size = ViewSize();
    for (const Case& c : cases) {
        settings->renderStyle = c.style;
        Render();
        const std::vector<uint32_t> frame = Frame();
        const uint32_t expected = c.textured ? 0xFF00FF : 0x4040C0;
        // The four outermost corner pixels show that the backdrop reaches every edge of the view.
        for (POINT p : {POINT{0, 0}, POINT{size.cx - 1, 0}, POINT{0, size.cy - 1}, POINT{size.cx - 1, size.cy - 1}})
            EXPECT_EQ(At(frame, p.x, p.y), expected) << "style " << c.style << " at " << p.x << ", " << p.y;
        EXPECT_EQ(settings->renderStyle, c.style);
    }
}

TEST_F(SceneTest, BackdropQuadIsASquareOverTheWindow) {
    // The quad, clipped to the window, shows the share of its texture that
    // the window covers of a square as wide as its longer side.
    ASSERT_TRUE(WriteTexture("BRICK", "BRICK1.ZTX", MakeBmp(2, 2, 24, std::vector<Rgb>(4, Rgb{255, 0, 255}))));
    settings->backdropTexture = 850;
    settings->renderStyle = StyleTextured;
    const SIZE view = ViewSize();
    float ru = 1, rv = 1;
    // The repeats for the view's size serve as the unit below: dividing the measured texture spans
    // by them leaves the share of the texture that is visible.
    GetTextureRepeat(850, float(view.cx) * 18.0f, float(view.cy) * 18.0f, &ru, &rv);
    for (SIZE s : {SIZE{80, 50}, SIZE{50, 80}, SIZE{60, 60}}) {
        MoveWindow(gRenderWnd, 0, 0, s.cx, s.cy, FALSE);
        // The quad is drawn here without BeginRenderFrame, so the viewport is set to the new
        // window size by hand.
        glViewport(0, 0, s.cx, s.cy);
        GLfloat feedback[256];
        glFeedbackBuffer(256, GL_3D_COLOR_TEXTURE, feedback);
        // In feedback mode GL writes the clipped vertices to the buffer instead of drawing pixels,
        // which gives exact window and texture coordinates.
        glRenderMode(GL_FEEDBACK);
        DrawRenderBackground(0, 0);
        const GLint used = glRenderMode(GL_RENDER);
        // A polygon record is a token and a vertex count followed by 11 floats a vertex: three for
        // position, four for colour, four for texture. The smallest useful answer is one triangle,
        // 2 + 3 * 11 = 35 values.
        ASSERT_GE(used, 2 + 3 * 11);
        float x[2] = {1e9f, -1e9f}, y[2] = {1e9f, -1e9f}, u[2] = {1e9f, -1e9f}, v[2] = {1e9f, -1e9f};
        // The polygon may come back in pieces.
        std::vector<const GLfloat*> points;
        // Each step skips one whole record, its two leading values and 11 for each vertex, and the
        // walk ends at the first token that is not a polygon.
        for (GLint at = 0; at < used && feedback[at] == GL_POLYGON_TOKEN; at += 2 + 11 * GLint(feedback[at + 1]))
            for (int i = 0; i < int(feedback[at + 1]); ++i) points.push_back(feedback + at + 2 + 11 * i);
        ASSERT_GE(points.size(), 3u);
        for (const GLfloat* p : points) {
            x[0] = std::min(x[0], p[0]), x[1] = std::max(x[1], p[0]);
            y[0] = std::min(y[0], p[1]), y[1] = std::max(y[1], p[1]);
            u[0] = std::min(u[0], p[7]), u[1] = std::max(u[1], p[7]);
            v[0] = std::min(v[0], p[8]), v[1] = std::max(v[1], p[8]);
            EXPECT_EQ(p[3], 1.0f) << "white under the texture";
        }
        // For the 80 x 50 window the side is 80, so the visible share is 80 / 80 = 1 across and 50
        // / 80 = 0.625 down.
        const float side = float(std::max(s.cx, s.cy));
        EXPECT_FLOAT_EQ(x[1] - x[0], float(s.cx)) << "covers the window";
        EXPECT_FLOAT_EQ(y[1] - y[0], float(s.cy)) << "covers the window";
        EXPECT_NEAR((u[1] - u[0]) / ru, s.cx / side, 1e-4) << s.cx << "x" << s.cy;
        EXPECT_NEAR((v[1] - v[0]) / std::fabs(rv), s.cy / side, 1e-4) << s.cx << "x" << s.cy;
    }
}

TEST_F(SceneTest, GridOnlyWhenShownAndNotIntoAnOutputDC) {
    const uint32_t grid = 0xA9B0C8;  // 169, 176, 200
    struct Case {
        uint8_t visible, output;
        bool lines;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
    for (const Case& c : cases) {
        settings->gridVisible = c.visible;
        gDrawToOutputDC = c.output;
        Render();
        gDrawToOutputDC = 0;
        // Passing the grid colour makes Marked count exact matches only, so other pixels that are
        // not white do not pass for grid lines.
        EXPECT_EQ(Marked(Frame(), nullptr, grid) > 0, c.lines) << int(c.visible) << int(c.output);
    }
}

TEST_F(SceneTest, NoFaceIsDrawnWhileNavigating) {
    AddFace(20, 20, 60, 60);
    gNavigating = 1;
    Render();
    EXPECT_EQ(Marked(Frame()), 0);
    // The second render is the control: it shows that the face was missing because of navigation
    // and not for some other reason.
    gNavigating = 0;
    Render();
    EXPECT_GT(Marked(Frame()), 0);
}

TEST_F(SceneTest, SeeThroughShowsHiddenLinesAndRestoresItsStyle) {
    // The higher z is nearer the viewer. This face covers 20 to 60 and hides the left edge of the
    // next one, which runs down x 30.
    AddFace(20, 20, 60, 60, 10);
    AddFace(30, 30, 80, 80, 0);  // partly behind the first
    gSeeThrough = 1;
    settings->renderStyle = StyleSeeThrough;
    Render();
    EXPECT_EQ(settings->renderStyle, StyleSeeThrough);
    const std::vector<uint32_t> blended = Frame();
    // Only the flag is cleared and the style stays see-through, which gives the plain hidden-line
    // picture to compare with.
    gSeeThrough = 0;
    Render();
    const std::vector<uint32_t> opaque = Frame();
    // The far face's edge at x 30 behind the near face shows only blended.
    EXPECT_TRUE(At(blended, 29, 40) != At(opaque, 29, 40) || At(blended, 30, 40) != At(opaque, 30, 40));
    // Pixel (40, 40) is inside the near face. Columns 29 and 30 must match it, since the hidden
    // edge may fall on either of them.
    EXPECT_EQ(At(opaque, 29, 40), At(opaque, 40, 40)) << "hidden-line drawing";
    EXPECT_EQ(At(opaque, 30, 40), At(opaque, 40, 40)) << "hidden-line drawing";
}

// An edge 0.2 pixels right of a pixel centre covers the pixel in the passes
// whose jitter moves the scene left by at least 0.2.
TEST_F(SceneTest, FinalQualityAveragesJitteredPasses) {
    AddFace(20.7f, 10, 60, 50);
    Render();
    // The colour is taken from a pixel well inside the face in a single pass, so it is the unmixed
    // face colour that the averages are computed from.
    const uint32_t face = At(Frame(), 30, 30);
    EXPECT_EQ(At(Frame(), 20, 30), 0xFFFFFFu) << "one pass: not covered";
    struct Case {
        int32_t passes;
        int covered, of;
    } cases[] = {{4, 2, 4}, {8, 2, 8}, {0, 2, 8}, {15, 4, 15}, {24, 7, 24}, {5, 2, 5}};
    for (const Case& c : cases) {
        int expected = 0;
        for (int i = 0; i < c.of; ++i) expected += GetJitterPoint(c.of == 5 ? 5 : c.of, i).x >= 0.2f;
        // The counts written in the table are first checked against the jitter points, so a
        // changed jitter table fails here and not as a puzzling colour below.
        ASSERT_EQ(expected, c.covered) << "table of " << c.passes;
        gFinalQualityPasses = c.passes;
        gFinalQuality = 1;
        Render();
        gFinalQuality = 0;
        EXPECT_TRUE(Near(At(Frame(), 20, 30), Mix(face, c.covered, c.of)))
            << c.passes << " passes: " << std::hex << At(Frame(), 20, 30);
        // A pass count of 0 is replaced by 8, and the replacement stays in the global; other
        // counts are left as they were.
        EXPECT_EQ(gFinalQualityPasses, c.passes ? c.passes : 8);
    }
}

TEST_F(SceneTest, FinalQualityOfTheSeeThroughStyleBuildsOnce) {
    AddFace(20, 20, 60, 60);
    gFinalQualityPasses = 4;
    for (int16_t style : {StyleSeeThrough, StyleShadedColors}) {
        settings->renderStyle = style;
        gSeeThrough = style == StyleSeeThrough;
        Render();
        // Disabling every node marks the lists of this build: a later picture shows the face only
        // if the lists were built anew.
        for (FaceNode* n = gFaceListFlat; n; n = n->next) n->enabled = 0;
        gFinalQuality = 1;
        // Called directly because the fixture's Render frees the face lists first, and the
        // disabled nodes would be gone with them.
        RenderScene3D(gRenderWnd, nullptr, 1);
        gFinalQuality = 0;
        // The see-through passes draw the lists of the first build, where
        // nothing is enabled any more; the other styles rebuild every pass.
        EXPECT_EQ(Marked(Frame()) > 0, style != StyleSeeThrough) << style;
    }
    gSeeThrough = 0;
}

TEST_F(SceneTest, FarGeometryShowsInTheImageAndInFinalQuality) {
    // The face lies 5000 units behind the usual depth of 0, so it disappears if either way of
    // rendering clips too near.
    AddFace(20, 20, 60, 60, -5000);
    Render();
    EXPECT_GT(Marked(Frame()), 0);
    gFinalQualityPasses = 4;
    gFinalQuality = 1;
    Render();
    gFinalQuality = 0;
    EXPECT_GT(Marked(Frame()), 0);
}

TEST_F(SceneTest, SoftwareAverageMatchesTheAccumulationBuffer) {
    // All four edges lie at fractions of a pixel, so the averaging shows on every side of the
    // face.
    AddFace(20.7f, 10.3f, 60.4f, 50.6f);
    gFinalQualityPasses = 8;
    gFinalQuality = 1;
    Render();
    const std::vector<uint32_t> accumulated = Frame();
    // A render window whose context has no accumulation buffer.
    HWND parent = GetParent(gRenderWnd);
    // The old window must go first, because its destruction clears the context globals that the
    // new window then fills.
    DestroyWindow(gRenderWnd);
    PlatformWglOfferAccumulation(false);
    gRenderWnd = CreateWindow("RenderClass", "", WS_CHILD, 0, 0, 100, 100, parent, nullptr, gInstance, nullptr);
    // Offered again at once, before any assertion can leave the test, so that later windows get
    // their accumulation buffer.
    PlatformWglOfferAccumulation(true);
    ASSERT_NE(gGLContext, nullptr);
    GLint bits = -1;
    glGetIntegerv(GL_ACCUM_RED_BITS, &bits);
    // The variable started at -1, so a 0 also proves that the query answered.
    EXPECT_EQ(bits, 0);
    EXPECT_EQ(gGLHasAccum, 0);
    // Final Quality is still on with 8 passes, so this render differs from the first only in how
    // the passes are averaged.
    Render();
    gFinalQuality = 0;
    const std::vector<uint32_t> averaged = Frame();
    ASSERT_EQ(averaged.size(), accumulated.size());
    int differing = 0;
    for (size_t i = 0; i < averaged.size(); ++i) differing += !Near(averaged[i], accumulated[i]);
    EXPECT_EQ(differing, 0);
    // Two images without any averaging would also match each other; a pixel that is not white at
    // the partly covered edge rules that out.
    EXPECT_NE(At(averaged, 20, 30), 0xFFFFFFu) << "the edge pixel is a mix";
}

TEST_F(SceneTest, CloseAllFreesBothLists) {
    AddFace(20, 20, 60, 60);
    Render();
    // Both lists must exist before closing, or finding them null afterwards would prove nothing.
    EXPECT_NE(gFaceList, nullptr);
    EXPECT_NE(gFaceListFlat, nullptr);
    gFrameClosing = 1;
    Command(9000);
    gFrameClosing = 0;
    EXPECT_EQ(gFaceList, nullptr);
    EXPECT_EQ(gFaceListFlat, nullptr);
    Command(2);  // the fixture closes a design at the end
}

}  // namespace
