// View colours from the settings file: defaults, values held to a 16-bit
// channel, the active design's backdrop as the fill colour.
#include <gtest/gtest.h>

#include "render3d/bmp_bytes.h"
#include "render3d/face_fixture.h"
#include "render3d/view_colors.h"

namespace {

using ViewColorsTest = FaceTest;

TEST_F(ViewColorsTest, ValuesAreReadHeldToAChannelAndTheBackdropFills) {
    ScratchWorkingDir dir;
    ASSERT_TRUE(WriteBytes(dir.path() + "/Z!PREFS.INI",
                           [] {
                               const std::string text =
                                   "[ForegroundColor]\nRed=-5\nGreen=70000\nBlue=4660\n";
                               return std::vector<uint8_t>(text.begin(), text.end());
                           }()));
    gActiveDocument = nullptr;
    LoadViewColors();
    EXPECT_EQ(gWireColor[0], 0);
    EXPECT_EQ(gWireColor[1], 65535);
    EXPECT_EQ(gWireColor[2], 4660);
    EXPECT_EQ(gFillColor[0], 0xF8F8);  // no section: the defaults
    EXPECT_EQ(gFillColor[1], 0xF8F8);
    EXPECT_EQ(gFillColor[2], 0xFFFF);

    gActiveDocument = &document_;
    settings_->backgroundColour[0] = 0x1111, settings_->backgroundColour[1] = 0x2222;
    settings_->backgroundColour[2] = 0x3333;
    LoadViewColors();
    EXPECT_EQ(gFillColor[0], 0x1111);
    EXPECT_EQ(gFillColor[2], 0x3333);
}

}  // namespace
