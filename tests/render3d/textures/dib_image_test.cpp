// The bitmap loader behind the textures: every pixel layout it reads, and
// damaged files, which give no image.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "render3d/bmp_bytes.h"
#include "render3d/dib_image.h"

namespace {

class DibImageTest : public ::testing::Test {
protected:
    // Each call writes over the same image.bmp, so one test can load many cases in turn. The
    // caller owns the returned image and gives it to FreeRgbImage.
    RgbImageRecord* Load(const std::vector<uint8_t>& bytes) {
        const std::string path = dir_.path() + "/image.bmp";
        EXPECT_TRUE(WriteBytes(path, bytes));
        return LoadDibImage(path.c_str());
    }
    ScratchWorkingDir dir_;
};

// 5 x 3 pixels, top row first: each a distinct colour.
std::vector<Rgb> FiveByThree() {
    std::vector<Rgb> p;
    // Pixel (2, 1) becomes (90, 140, 15). The largest value is 200, so nothing wraps in a byte,
    // and a swapped row, column or channel shows up as a wrong colour.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) p.push_back({uint8_t(10 + x * 40), uint8_t(200 - y * 60), uint8_t(x * 7 + y)});
    return p;
}

// The image's pixel at (x, y) counted from the top row.
Rgb At(const RgbImageRecord* image, int x, int y) {
    // Rows are stored bottom up, three bytes a pixel without padding. In a 5 x 3 image the top
    // left pixel is in stored row 2, at byte (2 * 5 + 0) * 3 = 30.
    const uint8_t* p = image->pixels + (size_t(image->height - 1 - y) * image->width + x) * 3;
    return {p[0], p[1], p[2]};
}

TEST_F(DibImageTest, ReadsEveryLayoutAsRgbRowsBottomUp) {
    // A width of 5 makes the row padding of the file count: a row of 24-bit pixels has 15 bytes
    // stored as 16, and a row of 4-bit pixels 3 bytes stored as 4.
    const std::vector<Rgb> colours = FiveByThree();
    const std::vector<Rgb> palette = {{0, 0, 0}, {255, 0, 0}, {0, 128, 255}, {9, 8, 7}};
    std::vector<Rgb> indexed;  // colour indices in r
    for (int i = 0; i < 15; ++i) indexed.push_back({uint8_t(i % 4), 0, 0});
    std::vector<Rgb> indexedColours;
    for (const Rgb& i : indexed) indexedColours.push_back(palette[i.r]);
    std::vector<Rgb> mono, monoColours;
    // Every third pixel is set. As 3 does not divide the width of 5, the three rows get different
    // patterns: 10010, 01001 and 00100.
    for (int i = 0; i < 15; ++i) mono.push_back({uint8_t(i % 3 == 0), 0, 0});
    for (const Rgb& i : mono) monoColours.push_back(palette[i.r]);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const std::vector<Rgb>* expected;
    } cases[] = {
        {"24 bits", MakeBmp(5, 3, 24, colours), &colours},
        {"24 bits top-down", MakeBmp(5, 3, 24, colours, {}, true), &colours},
        {"32 bits", MakeBmp(5, 3, 32, colours), &colours},
        {"8 bits", MakeBmp(5, 3, 8, indexed, palette), &indexedColours},
        {"4 bits", MakeBmp(5, 3, 4, indexed, palette), &indexedColours},
        {"1 bit", MakeBmp(5, 3, 1, mono, {palette[0], palette[1]}), &monoColours},
    };
    for (const Case& c : cases) {
        RgbImageRecord* image = Load(c.file);
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->width, 5);
        EXPECT_EQ(image->height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_TRUE(At(image, x, y) == (*c.expected)[size_t(y * 5 + x)]) << c.what << " at " << x << ", " << y;
        FreeRgbImage(image);
    }
}

TEST_F(DibImageTest, IndexesBeyondTheColourTableReadBlack) {
    // Every pixel holds index 3 while the table below has entries 0 and 1 only.
    std::vector<Rgb> indexed(15, Rgb{3, 0, 0});
    RgbImageRecord* image = Load(MakeBmp(5, 3, 8, indexed, {{1, 2, 3}, {4, 5, 6}}));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(At(image, 4, 2) == (Rgb{0, 0, 0}));
    FreeRgbImage(image);
}

TEST_F(DibImageTest, DamagedFilesGiveNoImage) {
    const std::vector<uint8_t> good = MakeBmp(5, 3, 24, FiveByThree());
    // Overwrites four bytes, lowest first, as BMP stores its numbers. A width of -5 becomes FB FF
    // FF FF.
    auto with32 = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
        return b;
    };
    // The two-byte form of the same patch. Writing 0x4D43 at 0 stores 43 4D, the letters CM, in
    // place of BM.
    auto with16 = [&](size_t at, uint16_t v) {
        std::vector<uint8_t> b = good;
        b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
        return b;
    };
    // Only the last byte is dropped, so the header still describes a full image and the row data
    // alone is too short.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> longTable = MakeBmp(5, 3, 8, std::vector<Rgb>(15, Rgb{0, 0, 0}), {{1, 2, 3}});
    longTable[46] = 200;  // colours used: 200 entries, beyond the file
    // The file header takes 14 bytes and the info header 40, so a file of 40 bytes ends inside the
    // second.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 40);
    // A negative height is no damage in itself, as it marks a top-down image. 0x80000000 is
    // refused because its positive value does not fit in 32 signed bits.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"cut in the header", headerOnly},
        {"one byte short of its rows", truncated},
        {"not BM", with16(0, 0x4D43)},
        {"width 0", with32(18, 0)},
        {"negative width", with32(18, uint32_t(-5))},
        {"height 0", with32(22, 0)},
        {"most negative height", with32(22, 0x80000000u)},
        {"width past any file", with32(18, 0x7FFFFFFF)},
        {"rows past the end", with32(10, 0xFFFFFFF0u)},
        {"RLE compression", with32(30, 1)},
        {"16 bits", with16(28, 16)},
        {"2 bits", with16(28, 2)},
        {"core header", with32(14, 12)},
        {"colour table past the end", longTable},
    };
    for (const Case& c : cases) {
        RgbImageRecord* image = Load(c.file);
        EXPECT_EQ(image, nullptr) << c.what;
        // When the case passes, image is null here, so FreeRgbImage has to accept null.
        FreeRgbImage(image);
    }
    // A file that does not exist and a null path give the same null answer as a damaged file.
    EXPECT_EQ(LoadDibImage((dir_.path() + "/missing.bmp").c_str()), nullptr);
    EXPECT_EQ(LoadDibImage(nullptr), nullptr);
}

}  // namespace
