/*
 * Checks the default settings block byte for byte, then the code that derives values from such a
 * block. The expected image is written by offset, without using the struct's declaration, so a
 * field that moves or changes size shows up as a difference. The later tests start from
 * InitDesignSettings or a zeroed struct, change a few fields, call one function and read the
 * fields back. The defaults also depend on globals such as gMetricMode, which outlive a single
 * test, so their values at the moment of the call matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/document.h"
#include "model/globals.h"
#include "model/settings.h"

namespace {

// The expected block, written field by field at its byte offsets.
struct Image {
    // Starts as zeros, so an offset that is never written below is a claim that the byte is zero.
    uint8_t bytes[680] = {};
    void U8(int offset, uint8_t v) { bytes[offset] = v; }
    // Low byte first: 5086 is 0x13DE and is stored as DE 13.
    void U16(int offset, uint16_t v) {
        bytes[offset] = v & 0xFF;
        bytes[offset + 1] = v >> 8;
    }
    void U32(int offset, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[offset + i] = (v >> (8 * i)) & 0xFF;
    }
    // Copies the bit pattern instead of converting the number. Going through U32 byte by byte also
    // allows offsets such as 10 and 50, which are not multiples of four.
    void F32(int offset, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(offset, bits);
    }
    void Rgb(int offset, uint16_t r, uint16_t g, uint16_t b) {
        U16(offset, r);
        U16(offset + 2, g);
        U16(offset + 4, b);
    }
};

// Six rows of twelve hexadecimal words. Both counts are built into the layout: 72 entries of four
// bytes fill offsets 388 to 675, right up to the field at 676.
const char* const kPalettes[6] = {
    "4C9B59 FFFFFF 696CDF D36E5D 576F6A 26D457 B03C4C 4C3DC1 72A07F 5C7092 8A4E3E 8C847B",
    "C6D3EB 85ABBB 3D5DC2 4537A4 2EA9FF 52D5E6 B5BE84 B1BECD 7FA85B 3BD8C0 FE4B28 D29200",
    "0456B2 9494C2 26B6C0 12A01F 7D68C2 8CDCFA E2D3E4 3EB9FA 14611A C8B682 00E8FF 76376A",
    "BAE4EC AED7EF 9FCFF0 7A94BE 386382 57657B 6B7789 718FBF B9D2E1 5B82C2 9CAED5 3B59A2",
    "7F0000 7F00FF FF7F7F FF0000 FFFF00 0000FF 007FFF 1DE2BB 00FFFF FF00FF FF7FFF 3F003F",
    "FFFFFF F4F4F4 E0E0E0 D0D0D0 C0C0C0 A0A0A0 8E8E8E 888888 808080 707070 5C5C5C 000000",
};

Image ExpectedDefaults(bool metric) {
    Image m;
    m.F32(0, 1.0f);
    m.F32(4, -1.0f);
    m.U16(8, 1);
    // Half of 30 feet at scale 12, with 72 units to the inch: 30 * 12 * 72 / 12 / 2 = 1080. The
    // metric figure fits 50 units of 3.937 inches at scale 3.937: 50 * 72 / 2 = 1800.
    m.F32(10, metric ? 1800.0f : 1080.0f);
    m.F32(14, 0.0f);
    m.F32(18, metric ? -1800.0f : -1080.0f);
    m.U16(22, 2);
    m.U8(24, 1);
    m.U8(27, 1);
    m.U8(29, 1);
    m.U8(30, 1);
    m.F32(32, 1.0f);
    m.F32(36, 1.0f);
    m.F32(40, 0.25f);
    m.F32(44, 0.25f);
    m.U16(48, 40);
    m.F32(50, 1.0f);
    m.U16(54, 6);
    m.U16(56, 1);
    m.U16(58, 10);
    const float e = metric ? 1800.0f : 1080.0f;
    m.F32(60, -e);
    m.F32(64, -e);
    m.F32(68, e);
    m.F32(72, e);
    m.U16(76, 19);
    for (int o = 78; o <= 84; o += 2) m.U16(o, 1);
    m.U16(86, 3);
    m.F32(88, metric ? 50.0f : 30.0f);
    m.F32(92, metric ? 50.0f : 30.0f);
    m.U16(96, 5086);
    m.U16(106, 5053);
    m.F32(108, 4.0f);
    m.U16(112, 8);
    m.Rgb(120, 0x0000, 0x4040, 0x8888);
    m.Rgb(126, 0x0000, 0x4040, 0x8888);
    m.Rgb(132, 0xFFFF, 0xFFFF, 0xFFFF);
    m.U16(138, 5061);
    m.U16(140, 24);
    m.U8(142, 1);
    m.F32(144, metric ? 3.937f : 12.0f);
    m.U16(148, 1);
    m.U16(150, metric ? 7 : 2);
    m.F32(154, 1.0f);
    m.F32(158, 1.0f);
    m.U16(162, 8);
    m.U16(164, 6);
    m.U16(166, 50);
    m.U16(168, 5);
    m.U16(170, 5);
    m.F32(172, metric ? 0.25f : 1.0f);
    m.U16(176, 100);
    // Bits 0, 15 and 19. They agree with the codes written nearby: by the StyleFlags cases further
    // down, 5086 gives bit 0 and 5061 gives bit 15, while 5053 gives no bit. Bit 19 lies outside
    // the three groups tested there.
    m.U32(180, 0x00088001);
    m.U16(184, 5100);
    // Common properties: every flag set, the design's defaults.
    const int c = 186;
    // This group is 48 bytes long, from 186 up to the field at 234. Its offsets are relative to c,
    // so the group can be compared as a unit; 5086 and 5053 repeat the values at 96 and 106.
    m.U8(c + 0, 1);
    m.U8(c + 1, 1);
    m.U16(c + 2, 2);
    m.U8(c + 4, 1);
    m.Rgb(c + 6, 0x0000, 0x4040, 0x8888);
    m.U8(c + 12, 1);
    m.U16(c + 14, 1);
    m.U8(c + 16, 1);
    m.Rgb(c + 18, 0x0000, 0x4040, 0x8888);
    m.U8(c + 24, 1);
    m.U16(c + 26, 6);
    m.U8(c + 28, 1);
    m.U8(c + 32, 1);
    m.U16(c + 34, 5086);
    m.U8(c + 36, 1);
    m.U8(c + 40, 1);
    m.U16(c + 42, 5053);
    m.U8(c + 44, 1);
    m.U16(c + 46, 41);
    m.U16(234, 6);
    m.U16(236, 9);
    m.F32(238, 5.0f);
    m.F32(242, 4.0f);
    m.Rgb(246, 0xF9F9, 0xF2F2, 0xD3D3);
    m.U16(252, 500);
    m.F32(254, 30.0f);
    m.F32(258, 80.0f);
    m.F32(262, 3.0f);
    m.Rgb(266, 0xB0B0, 0x7C7C, 0x1E1E);
    m.U16(272, 600);
    m.U32(274, 0);
    m.U32(278, 1);
    m.F32(282, 36.0f);
    m.F32(286, 36.0f);
    m.F32(290, 44.0f);
    m.F32(294, 3.0f);
    m.Rgb(298, 0xB0B0, 0x7C7C, 0x1E1E);
    m.U16(304, 8);
    m.F32(306, 2.0f);
    m.F32(310, 3.0f);
    m.Rgb(314, 0xC7C7, 0x9B9B, 0x7070);
    m.Rgb(320, 0xEEEE, 0xD6D6, 0xA8A8);
    m.U16(326, 8);
    m.U16(334, 3);
    m.U16(336, 2);
    m.U8(338, 1);
    m.F32(344, 52.0f);
    m.F32(348, 5.0f);
    m.F32(352, 1.0f);
    m.F32(356, 90.0f);
    m.F32(360, 90.0f);
    m.F32(364, 0.0f);
    m.U16(368, 14);
    m.F32(370, 1.5f);
    m.F32(374, 20.0f);
    m.F32(378, 330.0f);
    m.U16(384, 5);
    m.U16(386, 6);
    // Runs on across the rows instead of restarting, so the second row begins at 388 + 4 * 12 =
    // 436.
    int entry = 0;
    for (const char* palette : kPalettes) {
        const char* p = palette;
        char* end = nullptr;
        // strtoul skips the blank before a word and leaves end just behind it, which is where the
        // next round starts. A row with fewer than twelve words would yield zeros for the rest.
        for (int i = 0; i < 12; ++i, p = end) {
            m.U32(388 + 4 * entry++, static_cast<uint32_t>(std::strtoul(p, &end, 16)));
        }
    }
    m.U16(676, 4);
    m.U8(678, 1);
    return m;
}

// Lists every differing byte rather than the first, since one shifted field usually changes a
// whole run of offsets.
std::string DescribeDifferences(const uint8_t* actual, const uint8_t* expected) {
    std::string out;
    for (int i = 0; i < 680; ++i) {
        if (actual[i] != expected[i]) {
            // The longest line, such as "byte 679: FF, expected FF" with its newline, takes 26
            // characters, so 64 leaves ample room.
            char line[64];
            std::snprintf(line, sizeof line, "byte %d: %02X, expected %02X\n", i, actual[i],
                          expected[i]);
            out += line;
        }
    }
    return out;
}

// The parameter is the unit system: false for imperial, true for metric.
class SettingsDefaults : public ::testing::TestWithParam<bool> {};

TEST_P(SettingsDefaults, WholeBlockMatchesTheGoldenImage) {
    gMetricMode = GetParam() ? 1 : 0;
    // The image holds fixed numbers, so these globals are set first; a value left by another test
    // could otherwise change the result.
    gNewObjectPattern = 2;  // the start-up values
    gNewTextAlignment = 41;
    // Dirty block: every byte the defaults do not list must come out zero.
    auto* settings = static_cast<DesignSettings*>(std::malloc(sizeof(DesignSettings)));
    // With A5 in each byte, a field or gap that the initialiser skips differs from the image even
    // where zero is expected.
    std::memset(settings, 0xA5, sizeof *settings);
    InitDesignSettings(settings);
    Image expected = ExpectedDefaults(GetParam());
    const auto* actual = reinterpret_cast<const uint8_t*>(settings);
    EXPECT_EQ(std::memcmp(actual, expected.bytes, 680), 0)
        << DescribeDifferences(actual, expected.bytes);
    std::free(settings);

    // The allocating form must give the same bytes as initialising in place. The caller owns the
    // block and releases it with free.
    DesignSettings* fresh = NewDesignSettings();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::memcmp(fresh, expected.bytes, 680), 0);
    std::free(fresh);
}

INSTANTIATE_TEST_SUITE_P(ImperialAndMetric, SettingsDefaults, ::testing::Values(false, true));

TEST(SettingsInit, ResetsRenderStateAndPlacesTheCameraOnlyWithADesignView) {
    // Each global starts at a value other than the one expected afterwards, so a reset that does
    // not happen is noticed.
    gFinalQualityPasses = 24;
    gFillAlpha = 7;
    gSeeThrough = 1;
    gRenderOptions = 0xFFFF;
    gCameraPlacement = {5.0f, 6.0f, 7.0f};
    DesignSettings settings;
    InitDesignSettings(&settings);
    EXPECT_EQ(gFinalQualityPasses, 8);
    EXPECT_EQ(gFillAlpha, 128);
    EXPECT_EQ(gSeeThrough, 0);
    EXPECT_EQ(gRenderOptions, 0u);
    EXPECT_EQ(gCameraPlacement.x, 5.0f);  // no design view: left alone
    EXPECT_EQ(gCameraPlacement.z, 6.0f);

    int view = 0;
    // Any non-null handle counts as a design view here, and the address of a local serves. It is
    // cleared again right after the call because the local dies with this test.
    gActiveDesignView = reinterpret_cast<HWND>(&view);
    InitDesignSettings(&settings);
    gActiveDesignView = nullptr;
    EXPECT_EQ(gCameraPlacement.x, 0.0f);
    EXPECT_EQ(gCameraPlacement.z, 1080.0f);
    // The heading keeps its old 7, so placing the camera changes its position but not its
    // direction.
    EXPECT_EQ(gCameraPlacement.heading, 7.0f);
}

// One call of a setter: the field it reads, the code put there, the bits it owns and the bit it
// should leave set.
struct FlagCase {
    void (*setter)(DesignSettings*);
    int16_t DesignSettings::*field;
    int16_t value;
    uint32_t groupMask;
    uint32_t expectedBits;
};

// Each group is probed just below its range, at its first and last code, and just above. The
// ranges are 5086 to 5092 for bits 0 to 6, 5054 to 5056 for bits 9 to 11, and 5058 to 5064 for
// bits 12 to 18. A code outside its range clears the group and sets nothing.
TEST(StyleFlags, EachSetterSetsOneBitOfItsGroupAndLeavesTheRest) {
    const FlagCase cases[] = {
        {SetStyleFlagsTerminator, &DesignSettings::dimensionTerminator, 5085, 0x7F, 0},
        {SetStyleFlagsTerminator, &DesignSettings::dimensionTerminator, 5086, 0x7F, 1u << 0},
        {SetStyleFlagsTerminator, &DesignSettings::dimensionTerminator, 5092, 0x7F, 1u << 6},
        {SetStyleFlagsTerminator, &DesignSettings::dimensionTerminator, 5093, 0x7F, 0},
        {SetStyleFlagsOption, &DesignSettings::dimensionOption, 5053, 0xE00, 0},
        {SetStyleFlagsOption, &DesignSettings::dimensionOption, 5054, 0xE00, 1u << 9},
        {SetStyleFlagsOption, &DesignSettings::dimensionOption, 5056, 0xE00, 1u << 11},
        {SetStyleFlagsOption, &DesignSettings::dimensionOption, 5057, 0xE00, 0},
        {SetStyleFlagsReadout, &DesignSettings::readoutFormat, 5057, 0x7F000, 0},
        {SetStyleFlagsReadout, &DesignSettings::readoutFormat, 5058, 0x7F000, 1u << 12},
        {SetStyleFlagsReadout, &DesignSettings::readoutFormat, 5064, 0x7F000, 1u << 18},
        {SetStyleFlagsReadout, &DesignSettings::readoutFormat, 5065, 0x7F000, 0},
    };
    for (const FlagCase& c : cases) {
        DesignSettings settings = {};
        settings.dimensionStyleFlags = 0xFFFFFFFFu;  // old choice bits must go
        settings.*c.field = c.value;
        c.setter(&settings);
        // For 5086 this is 0xFFFFFF80 | 1 = 0xFFFFFF81. The unary plus passes a copy, because
        // EXPECT_EQ takes references and those cannot bind to a packed field.
        EXPECT_EQ(+settings.dimensionStyleFlags, (0xFFFFFFFFu & ~c.groupMask) | c.expectedBits)
            << "value " << c.value;
    }
    SetStyleFlagsTerminator(nullptr);  // null is ignored
}

// Half sizes at 72 units to the inch, measured from the centre: 12 inches wide gives 12 * 72 / 2 =
// 432.
struct ExtentsCase {
    int16_t family;
    int16_t choice;  // stored in the family's own choice field
    float halfWidth;
    float halfDepth;
};

TEST(DrawingExtents, PaperFamiliesAndChoices) {
    const ExtentsCase cases[] = {
        {10, 1, 432.0f, 324.0f},    // 12 x 9 inches
        {10, 7, 1512.0f, 1080.0f},  // 42 x 30
        {10, 8, 432.0f, 432.0f},    // outside the family: 12 x 12
        {10, 0, 432.0f, 432.0f},
        {11, 1, 396.0f, 306.0f},    // 11 x 8.5
        {11, 5, 1584.0f, 1224.0f},  // 44 x 34
        {11, 6, 432.0f, 432.0f},
        {14, 5, 72.0f * (1189 * 0.03937f) / 2, 72.0f * (841 * 0.03937f) / 2},
        {14, 6, 72.0f * (1000 * 0.03937f) / 2, 72.0f * (707 * 0.03937f) / 2},
        {14, 7, 432.0f, 432.0f},
        {15, 1, 72.0f * (330 * 0.03937f) / 2, 72.0f * (240 * 0.03937f) / 2},
        {15, 5, 72.0f * (1230 * 0.03937f) / 2, 72.0f * (880 * 0.03937f) / 2},
        {12, 1, 432.0f, 432.0f},  // unknown family
    };
    for (const ExtentsCase& c : cases) {
        DesignSettings settings;
        InitDesignSettings(&settings);
        settings.paperFamily = c.family;
        // Each family keeps its choice in its own slot. Family 12 lands in the last slot, which
        // does no harm as an unknown family gets 12 x 12 whatever the choice.
        const int slot = c.family == 10 ? 0 : c.family == 11 ? 1 : c.family == 14 ? 2 : 3;
        settings.paperChoice[slot] = c.choice;
        ComputeDrawingExtents(&settings);
        SCOPED_TRACE(testing::Message() << "family " << c.family << " choice " << c.choice);
        // The metric sizes are products of rounded floats, hence a tolerance instead of equality.
        EXPECT_NEAR(+settings.extentRight, c.halfWidth, 0.01f);
        EXPECT_NEAR(+settings.extentLeft, -c.halfWidth, 0.01f);
        EXPECT_NEAR(+settings.extentBottom, c.halfDepth, 0.01f);
        EXPECT_NEAR(+settings.extentTop, -c.halfDepth, 0.01f);
    }
}

TEST(DrawingExtents, IsoChoiceFiveMatchesTheWorkedFigures) {
    DesignSettings settings;
    InitDesignSettings(&settings);
    settings.paperFamily = 14;
    settings.paperChoice[2] = 5;
    ComputeDrawingExtents(&settings);
    // 1189 * 0.03937 = 46.81 inches, times 36 is 1685.2; 841 gives 33.11 inches and 1192.0.
    EXPECT_NEAR(+settings.extentRight, 1685.2f, 0.05f);
    EXPECT_NEAR(+settings.extentBottom, 1192.0f, 0.05f);
}

TEST(DrawingExtents, UserDefinedSizeKeepsTheDefaultsAndClampsTheOrigin) {
    DesignSettings settings;
    InitDesignSettings(&settings);
    ComputeDrawingExtents(&settings);  // 30 x 30 feet at scale 12
    EXPECT_EQ(+settings.extentTop, -1080.0f);
    EXPECT_EQ(+settings.extentLeft, -1080.0f);
    EXPECT_EQ(+settings.extentBottom, 1080.0f);
    EXPECT_EQ(+settings.extentRight, 1080.0f);
    // The origin sits exactly on a corner of the extents, and clamping leaves a value on the limit
    // alone.
    EXPECT_EQ(+settings.gridOriginX, 1080.0f);
    EXPECT_EQ(+settings.gridOriginZ, -1080.0f);

    settings.gridWidth = 10.0f;  // 10 feet: +-360
    settings.gridDepth = -20.0f;  // the magnitude counts: +-720
    // Both values lie outside the new extents, so each is pulled to the nearest edge: -5000 to
    // -360 and 5000 to 720. Y has no extent and stays as it was.
    settings.gridOriginX = -5000.0f;
    settings.gridOriginZ = 5000.0f;
    ComputeDrawingExtents(&settings);
    EXPECT_EQ(+settings.extentRight, 360.0f);
    EXPECT_EQ(+settings.extentBottom, 720.0f);
    EXPECT_EQ(+settings.gridOriginX, -360.0f);
    EXPECT_EQ(+settings.gridOriginZ, 720.0f);
    EXPECT_EQ(+settings.gridOriginY, 0.0f);
}

}  // namespace
