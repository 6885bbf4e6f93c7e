// Texture images uploaded at their own size, and a textured box drawn in
// perspective against its reference picture.
#include <gtest/gtest.h>

#include "render3d/bmp_bytes.h"
#include "render3d/fragment_drawing.h"
#include "render3d/gl/gl_fixture.h"
#include "render3d/outline_vertices.h"
#include "render3d/shading.h"
#include "render3d/tessellation.h"
#include "render3d/textures.h"

namespace {

// Follows texture images from files in a scratch directory into OpenGL, where LoadTexture makes a
// texture object under the same number it is given. The files have to be written before the load,
// and the tests here pair 850 with BRICK1.ZTX and 851 with BRICK2.ZTX. The first two tests look at
// the texture object itself, for a good image and for numbers without one. The last builds a box
// from face nodes, tessellates and draws it, and compares the frame with a stored picture.
class TextureUploadTest : public GlTest {
protected:
    ScratchWorkingDir dir_;
};

TEST_F(TextureUploadTest, FiveByThreeImageUploadsExactlyItsTexels) {
    // 3 x 5 = 15 bytes a row: the rows are not 4-byte aligned.
    std::vector<Rgb> pixels;
    // The three channels run differently, so swapped channels or a shifted pixel show up: pixel 1
    // is (17, 254, 4).
    for (int i = 0; i < 15; ++i) pixels.push_back({uint8_t(i * 17), uint8_t(255 - i), uint8_t(i * 3 + 1)});
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK1.ZTX", MakeBmp(5, 3, 24, pixels)));
    EXPECT_EQ(glIsTexture(850), GL_FALSE);
    LoadTexture(850);
    ASSERT_EQ(glIsTexture(850), GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 850);
    GLint width = 0, height = 0, wrap = 0, filter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(filter, GL_LINEAR);
    // The image takes 45 bytes; the 16 after them keep 0xEE unless the read-back writes too far,
    // which the last check would notice.
    std::vector<uint8_t> texels(15 * 3 + 16, 0xEE);
    // With the default alignment of 4, each 15-byte row would be padded to 16 and the second and
    // third rows would land in the wrong place.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    for (int y = 0; y < 3; ++y)  // texture rows bottom-up
        for (int x = 0; x < 5; ++x) {
            // The source pixels run top-down, so texture row 0 is compared with pixels 10 to 14.
            const Rgb& p = pixels[size_t((2 - y) * 5 + x)];
            const uint8_t* t = &texels[size_t(y * 5 + x) * 3];
            EXPECT_TRUE(t[0] == p.r && t[1] == p.g && t[2] == p.b) << x << ", " << y;
        }
    EXPECT_EQ(texels[45], 0xEE);
}

TEST_F(TextureUploadTest, NumbersOfNoImageUploadNothing) {
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK1.ZTX", std::string("not a bitmap")));
    // 850 has a file that holds no image, and 851 has no file at all. For 0 and 14000 the test
    // asks only that the call returns.
    for (int32_t n : {850, 851, 3, 0, 14000}) {
        LoadTexture(n);
        if (n > 0 && n < 14000) {
            EXPECT_EQ(glIsTexture(GLuint(n)), GL_FALSE) << n;
        }
    }
}

// Two texels of bricks and mortar in each direction.
std::vector<uint8_t> Checker(Rgb a, Rgb b) {
    std::vector<Rgb> p;
    // Squares of 4 by 4 pixels, two each way: (5, 2) gives 1 + 0, which is odd, and takes a; (1,
    // 2) gives 0 and takes b.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p.push_back(((x / 4) + (y / 4)) % 2 ? a : b);
    return MakeBmp(8, 8, 24, p);
}

TEST_F(TextureUploadTest, TexturedBoxInPerspective) {
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK1.ZTX", Checker({190, 60, 40}, {230, 220, 200})));
    ASSERT_TRUE(dir_.WriteTextureFile("BRICK", "BRICK2.ZTX", Checker({40, 90, 160}, {250, 250, 250})));
    settings_->renderStyle = StyleTextured;
    settings_->drawingScale = 1.0f;
    gViewTilt = 20.0f, gViewTurn = 330.0f;
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);
    // The rectangle starts at (-48, -36) and measures 96 by 72, the same area that BeginFrame
    // projects.
    gFaceCullOrigin[0] = -kWidth / 2, gFaceCullOrigin[1] = -kHeight / 2;
    gFaceCullSize[0] = kWidth, gFaceCullSize[1] = kHeight;
    UpdateLightDirection();
    // A cube of side 40 about the origin; y grows downwards, so y = -20 is its top.
    const float s = 20;
    struct Face {
        float q[4][3];
        bool cap;
    } faces[] = {
        {{{-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {-s, -s, s}}, true},    // top
        {{{-s, s, -s}, {-s, s, s}, {s, s, s}, {s, s, -s}}, true},        // bottom
        {{{-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}}, false},       // front
        {{{s, -s, -s}, {-s, -s, -s}, {-s, s, -s}, {s, s, -s}}, false},   // back
        {{{s, -s, s}, {s, -s, -s}, {s, s, -s}, {s, s, s}}, false},       // right
        {{{-s, -s, -s}, {-s, -s, s}, {-s, s, s}, {-s, s, -s}}, false},   // left
    };
    // The flat list is built without the perspective divide, drawn with it.
    gPerspectiveOn = 0;
    FaceNode* list = nullptr;
    for (const Face& f : faces) {
        FaceVertex* v = nullptr;
        int32_t size = 0;
        const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        // Edge k runs from the corner before k to corner k; adding 3 instead of subtracting 1
        // keeps the index from going negative at k = 0. Each edge brings the texture coordinates
        // of both its ends, and the four edges must leave four vertices.
        for (int k = 0; k < 4; ++k) AppendClippedEdge(&v, f.q[(k + 3) % 4], f.q[k], &size, uv[(k + 3) % 4], uv[k], 1);
        ASSERT_EQ(size, 4);
        float a, b, c, d;
        ComputeFragmentPlane(v, size, &a, &b, &c, &d);
        FaceNode* node = CreateFaceNode();
        node->kind = f.cap ? NodeCap : NodePlain;
        node->capTexture = 851;
        node->wallTexture = 850;
        node->wallRepeatU = 2.0f;
        for (int i = 0; i < 3; ++i) node->capColor[i] = node->wallColor[i] = 0x8080;
        AddFaceFragment(v, size, a, b, c, d, node, 1, f.cap ? SideCap : SideWall, nullptr);
        ASSERT_NE(node->firstFragment, nullptr);
        // The head of the list may change with the first node, so the returned pointer has to be
        // kept.
        list = AppendFaceNode(node, list);
    }
    gFaceListFlat = list;
    TessellateFaceList(gFaceListFlat, 0);
    // The switch goes back on only after tessellation, so that the drawing alone applies the
    // perspective.
    gPerspectiveOn = 1;
    ResetFragmentSmoothing();
    DrawFaceListGL(dc_, gFaceListFlat);
    ExpectPicture(std::string(CARVETTE_TEST_SOURCE_DIR) + "/tests/render3d/gl/textured_box.png");
    FreeFaceNodeChain(gFaceListFlat);
    // The list is global and its nodes are gone, so the pointer must not outlive them into the
    // next test.
    gFaceListFlat = nullptr;
}

}  // namespace
