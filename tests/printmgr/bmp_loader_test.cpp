// The bitmap file loader: what arrives in the caller's block, and the files it refuses.
#include "library/bmp_loader.h"
#include "printmgr/bmp_files.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using bmp::Put16;
using bmp::Put32;

// Checks LoadDibFile and ReadFileChunked against bitmap files that the tests build byte by byte
// and write to scratch folders. Load hands the loader a small movable block, then copies out
// whatever the block holds afterwards, so the tests compare plain bytes. The accepting tests
// expect a 40-byte header, then the colour table, then the rows, in a block of exactly that size.
// The refusing test starts from a good file, breaks it in one way per case and expects the block
// to keep its size.
struct Loaded {
    BOOL ok = FALSE;
    DWORD offset = 0;
    SIZE_T blockBytes = 0;
    std::vector<uint8_t> block;
};

Loaded Load(const std::string& path) {
    Loaded r;
    // 1064 bytes hold a 40-byte header and 256 colours of 4 bytes, with no room for rows. A size
    // other than 1064 afterwards therefore shows that the loader resized the block.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 1064);
    EXPECT_NE(memory, nullptr);
    r.ok = LoadDibFile(nullptr, path.c_str(), &memory, &r.offset);
    // The handle went in by address, so size and contents are taken through whatever handle the
    // loader left there.
    r.blockBytes = GlobalSize(memory);
    const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(memory));
    r.block.assign(p, p + r.blockBytes);
    GlobalUnlock(memory);
    GlobalFree(memory);
    return r;
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    // Starts at the highest byte because the fields are little-endian: 10 04 00 00 gives 0x410,
    // which is 1040. The caller must make sure that four bytes exist from at onwards.
    for (int i = 3; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
    return v;
}

// An 8-bit file of width x height with a full colour table written as
// colours-used 0 and image size 0; pixel i holds index i.
std::vector<uint8_t> EightBitFile(int width, int height) {
    // Rows are padded to a multiple of four bytes: a width of 7 gives a stride of 8, so 7 x 3
    // takes 24 bytes.
    const size_t stride = (size_t(width) + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + 1024 + stride * size_t(height), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, bmp::kPixelOffset, 54 + 1024);
    Put32(b, bmp::kHeaderSize, 40);
    Put32(b, bmp::kWidth, uint32_t(width));
    Put32(b, bmp::kHeight, uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, bmp::kBitCount, 8);
    for (int i = 0; i < 256; ++i) {
        // Blue, green and red run differently, so a shifted table or swapped channels would not
        // compare equal. The fourth byte of each entry stays 0.
        b[54 + size_t(i) * 4] = uint8_t(i);
        b[54 + size_t(i) * 4 + 1] = uint8_t(255 - i);
        b[54 + size_t(i) * 4 + 2] = uint8_t(i / 2);
    }
    // The padding bytes are numbered too, and the values wrap after 255.
    for (size_t i = 0; i < stride * size_t(height); ++i) b[54 + 1024 + i] = uint8_t(i);
    return b;
}

TEST(BmpLoader, ReadsTheRenderedImageLayoutIntoTheBlock) {
    bmp::ScratchFolder dir("loader-layout");
    std::vector<uint8_t> file = bmp::TwoToneFile(301, 200, {10, 20, 30}, {200, 100, 50});
    bmp::WriteFile(dir.File("a.bmp"), file);
    Loaded r = Load(dir.File("a.bmp"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.offset, 40u);
    // 301 pixels of 3 bytes are 903, padded to 904; 200 such rows make 180800. This must hold
    // before the comparison below, which reads that many bytes from the block.
    ASSERT_EQ(r.blockBytes, 40u + 180800u);
    // Everything after the 14-byte file header arrives unchanged.
    EXPECT_TRUE(std::equal(file.begin() + 14, file.end(), r.block.begin()));
}

// Files the loader takes, each changed from a plain one, and what the block then holds.
TEST(BmpLoader, FillsInTheHeaderAndFindsTheRows) {
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> file;
        // Where the rows start in the block: 40 plus the colour table's bytes.
        DWORD offset;
        uint32_t coloursUsed, imageSize;
        size_t rowsAt;  // where the rows start in the file
    } cases[] = {
        {"image size 0 is computed",
         [] {
             auto b = bmp::TwoToneFile(50, 50, {1, 2, 3}, {4, 5, 6});
             Put32(b, bmp::kImageSize, 0);
             return b;
         },
         40, 0, 7600, 54},
        {"8 bits with colours-used 0 take 256 colours",
         [] { return EightBitFile(7, 3); }, 40 + 1024, 256, 24, 54 + 1024},
        {"rows read from the pixel offset past a gap",
         [] {
             auto b = bmp::TwoToneFile(4, 2, {1, 2, 3}, {4, 5, 6});
             // A loader that took the rows from directly behind the header would deliver these
             // 0xEE bytes.
             b.insert(b.begin() + 54, 16, 0xEE);
             Put32(b, bmp::kPixelOffset, 54 + 16);
             return b;
         },
         40, 0, 24, 54 + 16},
        {"a 124-byte header is kept as 40 bytes, its colour table behind them",
         [] {
             auto b = EightBitFile(4, 2);
             // 84 more bytes turn the 40-byte header into one of 124 and push the colour table and
             // the rows back by as much.
             b.insert(b.begin() + 54, 84, 0);
             Put32(b, bmp::kHeaderSize, 124);
             Put32(b, bmp::kPixelOffset, 14 + 124 + 1024);
             return b;
         },
         40 + 1024, 256, 8, 14 + 124 + 1024},
        {"32 bits have no colour table",
         [] {
             auto b = bmp::TwoToneFile(2, 2, {1, 2, 3}, {4, 5, 6});
             b.resize(54 + 16);
             Put16(b, bmp::kBitCount, 32);
             Put32(b, bmp::kImageSize, 16);
             return b;
         },
         40, 0, 16, 54},
        {"rows stored top down",
         [] {
             auto b = bmp::TwoToneFile(3, 5, {1, 2, 3}, {4, 5, 6});
             // A negative height marks rows stored top down. The size must come from its
             // magnitude: 5 rows of 12 bytes are 60. The block keeps the -5 and the order of the
             // rows.
             Put32(b, bmp::kHeight, uint32_t(-5));
             Put32(b, bmp::kImageSize, 0);
             return b;
         },
         40, 0, 60, 54},
    };
    bmp::ScratchFolder dir("loader-cases");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = c.file();
        bmp::WriteFile(dir.File("c.bmp"), file);
        Loaded r = Load(dir.File("c.bmp"));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_EQ(Get32(r.block, 32), c.coloursUsed);
        EXPECT_EQ(Get32(r.block, 20), c.imageSize);
        ASSERT_EQ(r.blockBytes, c.offset + c.imageSize);
        // The first 40 bytes of the header, with the three fields the loader fills in.
        const DWORD header = Get32(file, bmp::kHeaderSize);
        std::vector<uint8_t> expected(file.begin() + 14, file.begin() + 14 + 40);
        Put32(expected, 0, 40);
        Put32(expected, 20, c.imageSize);
        Put32(expected, 32, c.coloursUsed);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), r.block.begin()));
        // Either 0 or 1024 bytes; with 0 the table comparison covers an empty range and passes.
        const size_t table = c.offset - 40;
        // The table is looked for behind the header's own length, at 14 + 124 = 138 for the long
        // header, yet at 40 in the block.
        EXPECT_TRUE(std::equal(file.begin() + 14 + header, file.begin() + 14 + header + long(table),
                               r.block.begin() + 40));
        EXPECT_TRUE(std::equal(file.begin() + long(c.rowsAt), file.begin() + long(c.rowsAt + c.imageSize),
                               r.block.begin() + c.offset));
    }
}

TEST(BmpLoader, RefusesFilesItCannotHoldWithoutGrowingTheBlock) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
    } cases[] = {
        {"one byte short", [](auto& b) { b.pop_back(); }},
        {"not BM", [](auto& b) { b[1] = 'A'; }},
        {"core header", [](auto& b) { Put32(b, bmp::kHeaderSize, 12); }},
        {"header shorter than 40 bytes", [](auto& b) { Put32(b, bmp::kHeaderSize, 20); }},
        {"header longer than the file", [](auto& b) { Put32(b, bmp::kHeaderSize, 0x7FFFFFF0); }},
        {"width the file cannot hold",
         [](auto& b) {
             // With the image size set to 0 as well, the stated size cannot be what gets the file
             // refused; the width has to be. Three bytes for each of 0x7FFFFFFF pixels no longer
             // fit in 32 bits.
             Put32(b, bmp::kWidth, 0x7FFFFFFF);
             Put32(b, bmp::kImageSize, 0);
         }},
        {"image size beyond the file", [](auto& b) { Put32(b, bmp::kImageSize, 0xFFFFFF00); }},
        {"image size smaller than the rows", [](auto& b) { Put32(b, bmp::kImageSize, 4); }},
        {"negative width", [](auto& b) { Put32(b, bmp::kWidth, uint32_t(-4)); }},
        {"colour table beyond the file", [](auto& b) { Put32(b, bmp::kColoursUsed, 60000); }},
        {"pixel offset past the end", [](auto& b) { Put32(b, bmp::kPixelOffset, 100000); }},
        {"shorter than a file header", [](auto& b) { b.resize(10); }},
    };
    bmp::ScratchFolder dir("loader-refused");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one change never carries over into the next.
        std::vector<uint8_t> file = bmp::TwoToneFile(4, 4, {1, 2, 3}, {4, 5, 6});
        c.change(file);
        bmp::WriteFile(dir.File("r.bmp"), file);
        Loaded r = Load(dir.File("r.bmp"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.blockBytes, 1064u);
    }
    EXPECT_FALSE(Load(dir.File("missing.bmp")).ok);
}

TEST(BmpLoader, ReadFileChunkedGivesTheLengthOnlyWhenAllArrives) {
    bmp::ScratchFolder dir("chunked");
    std::vector<uint8_t> data(70000);
    // i * 7 alone would repeat every 256 bytes. The slow second term makes offsets 0, 32768 and
    // 65536 hold 0, 130 and 5, so a piece read twice or put in the wrong place shows up.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + i / 251);
    bmp::WriteFile(dir.File("d.bin"), data);
    struct Case {
        DWORD length, expected;
    } cases[] = {{32768, 32768}, {65536, 65536}, {70000, 70000}, {70001, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Opened again for each length, so every read starts at the first byte.
        HANDLE file = CreateFile(dir.File("d.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        std::vector<uint8_t> buffer(c.length + 1, 0);
        EXPECT_EQ(ReadFileChunked(file, buffer.data(), c.length), c.expected);
        // Asking for 70001 of 70000 bytes must give 0, not a partial count. What the buffer then
        // holds is left open, and comparing that length would run past the end of data.
        if (c.expected) {
            EXPECT_TRUE(std::equal(data.begin(), data.begin() + c.length, buffer.begin()));
        }
        CloseHandle(file);
    }
}

}  // namespace
