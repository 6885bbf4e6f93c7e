// Colour maths: HSV round trips, grey levels and the shading of faces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render3d/face_fixture.h"
#include "render3d/shading.h"

namespace {

class ShadingTest : public FaceTest {
protected:
    // The base set-up runs first because UpdateLightDirection works from the settings, which a
    // test may change later and then has to call it again.
    void SetUp() override {
        FaceTest::SetUp();
        UpdateLightDirection();  // default angles 90, 90, 0: light along the view axis
    }
    // The perspective scale is a global that the shading table overwrites in each case, so it is
    // put back to 6 before the base fixture cleans up.
    void TearDown() override {
        gPerspectiveScale = 6.0f;
        FaceTest::TearDown();
    }
    // Shades one value for a normal with threshold 1 and hands the result back. The value is a
    // by-value parameter whose address is passed on, so the caller's number stays as it was.
    // Saturation must come out untouched at this threshold, which each call checks in passing.
    int32_t Shade(float nx, float ny, float nz, int32_t value, int16_t mode) {
        int32_t saturation = 1000;
        ComputeFaceShade(1.0f, nx, ny, nz, &saturation, &value, 0, mode);
        EXPECT_EQ(saturation, 1000);
        return value;
    }
};

TEST_F(ShadingTest, HsvOfGreyAndRed) {
    // A colour without saturation is given hue 65535, while red sits at hue 0. Green and blue lie
    // at one and two thirds of the circle: 65535 / 3 = 21845 and twice that is 43690.
    struct Case {
        uint16_t rgb[3];
        uint16_t hsv[3];
    } cases[] = {
        {{0x8080, 0x8080, 0x8080}, {65535, 0, 0x8080}},
        {{65535, 0, 0}, {0, 65535, 65535}},
        {{0, 65535, 0}, {21845, 65535, 65535}},
        {{0, 0, 65535}, {43690, 65535, 65535}},
        {{0, 0, 0}, {65535, 0, 0}},
    };
    for (const Case& c : cases) {
        uint16_t hsv[3], back[3];
        RgbToHsv(c.rgb, hsv);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(hsv[i], c.hsv[i]) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
        HsvToRgb(hsv, back);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], c.rgb[i]) << "round trip " << i;
    }
    // Hues between the sextants: h6 is a real quotient, so 90 degrees is half way.
    const uint16_t lime[3] = {16384, 65535, 0};
    uint16_t hsv[3], back[3];
    RgbToHsv(lime, hsv);
    HsvToRgb(hsv, back);
    // The hue is rounded to 16 bits, and at full saturation one hue unit moves a channel by about
    // 6, because a sextant spans only a sixth of the hue range. Hence a tolerance here, where the
    // pure colours above must match exactly.
    EXPECT_NEAR(back[0], 16384, 200);
    EXPECT_EQ(back[1], 65535);
    EXPECT_EQ(back[2], 0);
    // Nothing is asserted after these two calls: a null source merely has to be survived.
    RgbToHsv(nullptr, hsv);
    HsvToRgb(nullptr, back);
}

TEST_F(ShadingTest, GreyLevelAndChannelExtremes) {
    uint16_t rgb[3] = {65535, 0, 0};
    // Source and target are the same array, so the grey has to be computed from all three channels
    // before the first is overwritten. Red weighs 0.3: 65535 * 0.3 = 19660.5, cut to 19660.
    RgbToGray(rgb, rgb);
    for (uint16_t c : rgb) EXPECT_EQ(c, 19660);
    const uint16_t mixed[3] = {300, 65000, 7};
    EXPECT_EQ(MinOfRgb(mixed), 7);
    EXPECT_EQ(MaxOfRgb(mixed), 65000);
}

TEST_F(ShadingTest, FaceShadeByNormalViewAndMode) {
    const int32_t v = 0x8080;
    // The normals need not have unit length. For (sqrt 3, 0, 1) the length is 2, so the cosine to
    // the light is 1 / 2; with v = 32896 the ordinary view gives 32896 * 0.5 * 0.975 + 0.5, cut to
    // 16037. Scale 1 selects the camera factors, 1.275 plain and 1.5 for mode 2.
    struct Case {
        const char* what;
        float scale, nx, nz;
        int16_t mode;
        int32_t expected;
    } cases[] = {
        {"facing, ordinary view", 6.0f, 0, 1, 1, int32_t(std::trunc(v * 0.975 + 0.5))},
        {"edge-on", 6.0f, 1, 0, 1, 0},
        {"60 degrees off, ordinary view", 6.0f, std::sqrt(3.0f), 1, 1, int32_t(std::trunc(v * 0.5 * 0.975 + 0.5))},
        {"60 degrees off, camera, plain", 1.0f, std::sqrt(3.0f), 1, 1, int32_t(std::trunc(v * 0.5 * 1.275 + 0.5))},
        {"60 degrees off, camera, textured", 1.0f, std::sqrt(3.0f), 1, 2, int32_t(std::trunc(v * 0.5 * 1.5 + 0.5))},
        {"facing, camera, textured: never brighter", 1.0f, 0, 1, 2, v},
        {"zero normal", 6.0f, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        gPerspectiveScale = c.scale;
        // Bright results may differ by one from float rounding, but the black cases must be
        // exactly 0.
        EXPECT_NEAR(Shade(c.nx, 0, c.nz, v, c.mode), c.expected, c.expected > 1000 ? 1 : 0) << c.what;
    }
}

TEST_F(ShadingTest, QuadWithCoincidentFirstCornersIsNotBlack) {
    // A band quad whose first two corners meet on a revolve axis.
    const FaceVertex quad[4] = {Vertex(0, 0, 5), Vertex(0, 0, 5), Vertex(30, 20, 5), Vertex(0, 20, 5)};
    float a, b, c, d;
    // A normal taken from the first three corners alone would be zero here, and a zero normal
    // shades to 0. The plane must still face along z, which gives the full 39000.
    ComputeFragmentPlane(quad, 4, &a, &b, &c, &d);
    EXPECT_EQ(Shade(a, b, c, 40000, 1), int32_t(std::trunc(40000 * 0.975 + 0.5)));
}

TEST_F(ShadingTest, ShadeStaysBetweenZeroAndTheInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A negative, a NaN and a huge brightness each have to be limited before the product becomes
    // an integer, since converting an out-of-range float is undefined.
    for (float brightness : {-2.0f, nan, 1e30f}) {
        settings_->brightness = brightness;
        const int32_t shaded = Shade(0, 0, 1, 40000, 1);
        EXPECT_GE(shaded, 0) << brightness;
        EXPECT_LE(shaded, 40000) << brightness;
    }
    // A usable brightness again, so that the NaN in the normal is the sole cause of the 0.
    settings_->brightness = 1.5f;
    EXPECT_EQ(Shade(nan, 0, 1, 40000, 1), 0);
}

TEST_F(ShadingTest, SaturationAndTheGdiView) {
    settings_->viewMode = 1;
    int32_t saturation = 60000, value = 60000;
    // d0 = 0.8 of a threshold 0.5: d = min(0.8 / 0.5, 1) = 1; saturation (1 - 0.8) / 0.5.
    ComputeFaceShade(0.5f, 0.6f, 0, 0.8f, &saturation, &value, 1, 1);
    EXPECT_EQ(value, int32_t(std::trunc(60000 * 0.975 + 0.5)));
    EXPECT_NEAR(saturation, 24000, 1);
    // Only the saturation is reset; value goes in as the previous call left it and is not checked.
    // The cosine 0.8 stays under the threshold 0.9, so the saturation is not reduced.
    saturation = 60000;
    ComputeFaceShade(0.9f, 0.6f, 0, 0.8f, &saturation, &value, 1, 1);
    EXPECT_EQ(saturation, 60000) << "below the threshold";
    // Without an active document there are no settings to shade by, and the value must come back
    // as it went in.
    gActiveDocument = nullptr;
    value = 5;
    ComputeFaceShade(1.0f, 0, 0, 1, &saturation, &value, 0, 1);
    EXPECT_EQ(value, 5);
}

TEST_F(ShadingTest, LightFollowsTheDesignAngles) {
    // The middle angle keeps its default of 90, so the cosines become (1, 0, 0) and the light runs
    // along x. A face with normal z is then edge-on to it and turns black.
    settings_->lightAngles[0] = 0.0f;
    settings_->lightAngles[2] = 90.0f;
    UpdateLightDirection();
    EXPECT_NEAR(gLightCosines[0], 1.0f, 1e-6);
    EXPECT_NEAR(gLightCosines[2], 0.0f, 1e-6);
    EXPECT_EQ(gLightAngles[2], 90.0f);
    EXPECT_EQ(Shade(0, 0, 1, 30000, 1), 0) << "a face turned away from the new light";
}

}  // namespace
