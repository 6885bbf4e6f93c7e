// Bitmap files drawn through the loader: what lands on a memory DC for the
// files it takes, nothing for those it refuses, and the cached palette.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "library/dib_file.h"
#include "support/memory_canvas.h"

namespace {

// A new canvas is expected to be white, so this colour marks pixels that no drawing reached.
constexpr COLORREF kUntouched = RGB(255, 255, 255);

// Bitmap files store numbers low byte first. The bytes are overwritten in place, so the buffer
// must already reach past them.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// As above for four bytes: 40000 (0x9C40) is stored as 40 9C 00 00. Negative sizes arrive here
// already converted to unsigned.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A picture and the file that stores it: indexed depths take colour i % table
// size at pixel i, deeper ones a colour made from x and y.
struct Picture {
    int width, height;  // height < 0: rows stored top down
    int bits;
    int colours = 0;      // table entries written
    DWORD headerSize = 40;

    int Rows() const { return height < 0 ? -height : height; }
    // Green falls by one with each entry, so no two of up to 256 entries share a colour and a
    // wrong index shows as a wrong pixel. Entry 255 is (249, 0, 243).
    COLORREF TableColour(int i) const { return RGB(i * 7 % 256, 255 - i, i * 13 % 256); }
    // Needs a table, as it divides by its size. With 6 pixels a row and 20 colours, pixel (2, 3)
    // is number 20 and wraps round to entry 0.
    uint32_t Index(int x, int y) const { return uint32_t(y * width + x) % uint32_t(colours); }
    // The colour the file stores for (x, y), y counted from the top.
    COLORREF Stored(int x, int y) const {
        if (bits <= 8) return TableColour(int(Index(x, y)));
        if (bits == 16) {
            // Each channel loses its low three bits in the file, and the top bits of what is left
            // fill them again when it is read. 160 is stored as 20 and comes back as 160 + 5 =
            // 165.
            auto five = [](int v) { return (v >> 3 << 3) | (v >> 3 >> 2); };  // as 5 bits widen back
            return RGB(five(x * 40 % 256), five(y * 50 % 256), five((x + y) * 30 % 256));
        }
        return RGB(x * 40 % 256, y * 50 % 256, (x + y) * 30 % 256);
    }

    std::vector<uint8_t> File() const {
        // Rows are padded to whole groups of four bytes: 3 pixels at 24 bits need 9 bytes and take
        // 12, and 9 pixels at 1 bit take 4.
        const size_t stride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
        const size_t table = size_t(colours) * 4, rows = size_t(Rows());
        // The pixels follow the 14-byte file header, the info header and the table. With 256
        // colours and a 40-byte header that is 14 + 40 + 1024 = 1078.
        const size_t pixelsAt = 14 + headerSize + table;
        // Starting from zeros leaves the compression field at uncompressed and the row padding
        // clear. The packing of small depths below also depends on it.
        std::vector<uint8_t> b(pixelsAt + stride * rows, 0);
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 2, uint32_t(b.size()));
        Put32(b, 10, uint32_t(pixelsAt));
        Put32(b, 14, headerSize);
        Put32(b, 18, uint32_t(width));
        // A negative height keeps its sign bits in the conversion, which is how the format says
        // that rows run top down.
        Put32(b, 22, uint32_t(height));
        Put16(b, 26, 1);
        Put16(b, 28, uint32_t(bits));
        Put32(b, 34, uint32_t(stride * rows));
        // A full table is stored as 0, which the format reads as 2 to the power of the depth. A
        // shorter one, such as 20 colours at 8 bits, needs its real count.
        Put32(b, 46, bits <= 8 && colours == (1 << bits) ? 0 : uint32_t(colours));
        for (int i = 0; i < colours; ++i) {
            const COLORREF c = TableColour(i);
            // Table entries are stored blue, green, red, and the fourth byte stays 0.
            b[14 + headerSize + size_t(i) * 4] = GetBValue(c);
            b[14 + headerSize + size_t(i) * 4 + 1] = GetGValue(c);
            b[14 + headerSize + size_t(i) * 4 + 2] = GetRValue(c);
        }
        for (int y = 0; y < Rows(); ++y) {
            // Files normally hold the bottom row first, so in a picture of three rows the top one
            // is stored as row 2. A negative height keeps the order as it is.
            const int stored = height < 0 ? y : Rows() - 1 - y;
            uint8_t* row = &b[pixelsAt + size_t(stored) * stride];
            for (int x = 0; x < width; ++x) {
                const COLORREF c = Stored(x, y);
                if (bits <= 8) {
                    const int bit = x * bits;
                    // The leftmost pixel takes the highest bits. At 4 bits, pixel 0 is shifted by
                    // 4 and pixel 1 by 0, and both are merged into the same zeroed byte.
                    row[bit / 8] |= uint8_t(Index(x, y) << (8 - bits - bit % 8));
                } else if (bits == 16) {
                    // Uncompressed 16-bit pixels use five bits a channel, with red in bits 10 to
                    // 14 and the top bit left at 0.
                    Put16Into(row + x * 2, (GetRValue(c) >> 3) << 10 | (GetGValue(c) >> 3) << 5 | GetBValue(c) >> 3);
                } else {
                    // The step is 3 or 4 bytes. At 32 bits the fourth byte is left at 0.
                    uint8_t* p = row + x * (bits / 8);
                    p[0] = GetBValue(c);
                    p[1] = GetGValue(c);
                    p[2] = GetRValue(c);
                }
            }
        }
        return b;
    }

    static void Put16Into(uint8_t* p, unsigned v) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
};

// Gives each test an empty folder named after it and starts and ends without a cached palette. The
// palette is a global, so one test's bitmap would otherwise decide what the next one finds.
class DibDrawing : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        // An empty variable is treated like one that is not set.
        const char* out = std::getenv("CARVETTE_TEST_OUTPUT");
        folder = std::filesystem::path(out && *out ? out : "/tmp") / "library-bmp-loader" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an interrupted run are removed before the folder is made again.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ResetDibPalette();
    }
    void TearDown() override {
        ResetDibPalette();
        std::filesystem::remove_all(folder);
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (folder / name).string();
        // A second file of the same name replaces the first. The stream is closed on return, so
        // the loader finds all the bytes on disk.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
};

// The canvas one pixel wider and taller than the picture, so that drawing
// past it shows.
std::vector<COLORREF> Expected(const Picture& p, bool drawn) {
    std::vector<COLORREF> out;
    // Both loops run one step past the picture, which adds the extra row and column that must stay
    // untouched.
    for (int y = 0; y <= p.Rows(); ++y)
        for (int x = 0; x <= p.width; ++x)
            out.push_back(drawn && x < p.width && y < p.Rows() ? p.Stored(x, y) : kUntouched);
    return out;
}

TEST_F(DibDrawing, DrawsEveryDepthAndLayoutItTakes) {
    struct Case {
        const char* name;
        Picture picture;
        // The change patches the finished file, after the picture has fixed what should appear. An
        // empty function leaves the file as built.
        std::function<void(std::vector<uint8_t>&)> change;
    } cases[] = {
        {"24 bits, image size 0", {50, 50, 24}, [](auto& b) { Put32(b, 34, 0); }},
        {"1 bit", {9, 3, 1, 2}, nullptr},
        {"4 bits", {5, 4, 4, 16}, nullptr},
        {"8 bits, colours-used 0 (256 colours)", {7, 3, 8, 256}, nullptr},
        {"8 bits, 20 colours used", {6, 5, 8, 20}, nullptr},
        {"16 bits", {5, 3, 16}, nullptr},
        {"32 bits", {4, 4, 32}, nullptr},
        {"rows stored top down", {3, -5, 24}, nullptr},
        {"top-down 8 bits", {4, -3, 8, 256}, nullptr},
        {"V4 header", {4, 3, 8, 12, 108}, nullptr},
        {"V5 header, image size 0", {6, 2, 24, 0, 124}, [](auto& b) { Put32(b, 34, 0); }},
        {"rows at the pixel offset past a gap",
         {4, 2, 24},
         [](auto& b) {
             // 54 is where the pixels start after headers of 14 and 40 bytes. The 16 bytes put in
             // there move them to 70, and a loader that ignored the offset would draw the filler.
             b.insert(b.begin() + 54, 16, 0xEE);
             Put32(b, 10, 54 + 16);
         }},
        {"24 bits carrying a colour table",
         {3, 3, 24},
         [](auto& b) {
             // Three entries of four bytes make the 12 added here. The table has no use at 24 bits
             // but still has to be skipped.
             b.insert(b.begin() + 54, 12, 0x55);
             Put32(b, 46, 3);
             Put32(b, 10, 54 + 12);
         }},
        {"24 bits carrying a colour table, pixel offset 0",
         {3, 3, 24},
         [](auto& b) {
             // With an offset of 0 the start of the pixels has to be worked out from the header
             // size and the table.
             b.insert(b.begin() + 54, 12, 0x55);
             Put32(b, 46, 3);
             Put32(b, 10, 0);
         }},
        {"a stored image size larger than the rows",
         {3, 2, 24},
         [](auto& b) {
             // The rows need 12 x 2 = 24 bytes. The file grows by 8 so that the stated 32 are
             // really there.
             b.resize(b.size() + 8, 0);
             Put32(b, 34, 32);
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture& p = c.picture;
        std::vector<uint8_t> file = p.File();
        if (c.change) c.change(file);
        Canvas canvas(p.width + 1, p.Rows() + 1);
        DrawDibFile(nullptr, canvas.dc(), Write("a.bmp", file).c_str());
        EXPECT_EQ(canvas.Pixels(), Expected(p, true));
        // The loaded bitmap is released again by the time the call returns. The palette stays, so
        // it is reset before the next case.
        EXPECT_EQ(gDibMemory, nullptr);
        EXPECT_EQ(gDibPalette != nullptr, p.bits <= 8) << "only indexed bitmaps make a palette";
        ResetDibPalette();
    }
}

TEST_F(DibDrawing, RefusedFilesDrawNothing) {
    // Each case damages one thing in a picture that would otherwise draw. A 4 x 4 picture at 24
    // bits needs 12 x 4 = 48 bytes, so a stored size of 47 is one too few. With 256 colours the
    // table runs from 54 to 1078, so a pixel offset of 60 falls inside it.
    struct Case {
        const char* name;
        Picture picture;
        std::function<void(std::vector<uint8_t>&)> change;
    } cases[] = {
        {"one byte short", {4, 4, 24}, [](auto& b) { b.pop_back(); }},
        {"8 bits one byte short", {4, 4, 8, 256}, [](auto& b) { b.pop_back(); }},
        {"shorter than its headers", {4, 4, 24}, [](auto& b) { b.resize(40); }},
        {"not BM", {4, 4, 24}, [](auto& b) { b[0] = 'X'; }},
        {"core header", {4, 4, 24}, [](auto& b) { Put32(b, 14, 12); }},
        {"header size beyond the file", {4, 4, 24}, [](auto& b) { Put32(b, 14, 0x7FFFFFF0); }},
        {"two planes", {4, 4, 24}, [](auto& b) { Put16(b, 26, 2); }},
        {"RLE8", {4, 4, 8, 256}, [](auto& b) { Put32(b, 30, BI_RLE8); }},
        {"RLE4", {4, 4, 4, 16}, [](auto& b) { Put32(b, 30, BI_RLE4); }},
        {"bit fields", {4, 4, 32}, [](auto& b) { Put32(b, 30, BI_BITFIELDS); }},
        {"2 bits", {4, 4, 8, 4}, [](auto& b) { Put16(b, 28, 2); }},
        {"0 bits", {4, 4, 24}, [](auto& b) { Put16(b, 28, 0); }},
        {"width 0", {4, 4, 24}, [](auto& b) { Put32(b, 18, 0); }},
        {"negative width", {4, 4, 24}, [](auto& b) { Put32(b, 18, uint32_t(-4)); }},
        {"height 0", {4, 4, 24}, [](auto& b) { Put32(b, 22, 0); }},
        {"width 40000", {4, 4, 24}, [](auto& b) { Put32(b, 18, 40000); }},
        {"top-down height -40000", {4, 4, 24}, [](auto& b) { Put32(b, 22, uint32_t(-40000)); }},
        {"most negative height", {4, 4, 24}, [](auto& b) { Put32(b, 22, 0x80000000u); }},
        {"300 colours at 8 bits", {4, 4, 8, 256}, [](auto& b) { Put32(b, 46, 300); }},
        {"3 colours at 1 bit", {8, 2, 1, 2}, [](auto& b) { Put32(b, 46, 3); }},
        {"a 24-bit colour table beyond the file", {4, 4, 24}, [](auto& b) { Put32(b, 46, 60000); }},
        {"stored image size below the rows' need", {4, 4, 24}, [](auto& b) { Put32(b, 34, 47); }},
        {"stored image size beyond the file", {4, 4, 24}, [](auto& b) { Put32(b, 34, 0xFFFFFF00); }},
        {"pixel offset inside the colour table", {4, 4, 8, 256}, [](auto& b) { Put32(b, 10, 60); }},
        {"pixel offset past the end", {4, 4, 24}, [](auto& b) { Put32(b, 10, 100000); }},
        {"pixel offset near 4 GB", {4, 4, 24}, [](auto& b) { Put32(b, 10, 0xFFFFFFF0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture& p = c.picture;
        std::vector<uint8_t> file = p.File();
        // Unlike in the test above, the function is called unchecked, so a new case must supply
        // one.
        c.change(file);
        const std::string path = Write("r.bmp", file);
        Canvas canvas(p.width + 1, p.Rows() + 1);
        DrawDibFile(nullptr, canvas.dc(), path.c_str());
        // Both ways of drawing use the same canvas, so a mark from either one fails the
        // comparison.
        DrawDibFileStretched(nullptr, canvas.dc(), path.c_str(), p.width, p.Rows());
        EXPECT_EQ(canvas.Pixels(), Expected(p, false));
        EXPECT_EQ(gDibPalette, nullptr);
        EXPECT_EQ(gDibMemory, nullptr);
    }
    Canvas canvas(2, 2);
    DrawDibFile(nullptr, canvas.dc(), (folder / "missing.bmp").string().c_str());
    EXPECT_EQ(canvas.Count(kUntouched), 4);
}

TEST_F(DibDrawing, StretchedDrawingScalesTheWholePicture) {
    const Picture p{3, 2, 24};
    const std::string path = Write("s.bmp", p.File());
    Canvas canvas(7, 5);
    DrawDibFileStretched(nullptr, canvas.dc(), path.c_str(), 6, 4);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // At twice the size each stored pixel fills a block of 2 x 2, so (5, 3) shows the
            // pixel at (2, 1). Column 6 and row 4 lie outside and stay white.
            const COLORREF want = x < 6 && y < 4 ? p.Stored(x / 2, y / 2) : kUntouched;
            EXPECT_EQ(canvas.At(x, y), want) << x << ", " << y;
        }
    // Without a DC nothing is loaded.
    DrawDibFileStretched(nullptr, nullptr, path.c_str(), 6, 4);
    EXPECT_EQ(gDibMemory, nullptr);
}

// The first bitmap with colours makes the palette; later ones reuse it until
// a reset, which deletes it. Pixels always take the file's own table.
TEST_F(DibDrawing, PaletteIsCachedUntilReset) {
    Picture first{4, 2, 8, 256};
    Picture second{4, 2, 8, 16};
    const std::string a = Write("a.bmp", first.File()), b = Write("b.bmp", second.File());
    const std::string deep = Write("c.bmp", Picture{2, 2, 24}.File());
    // Reading an entry fails once the palette is deleted, and that failure is turned into
    // CLR_INVALID so that it can be compared like a colour.
    auto entry = [](HPALETTE palette, UINT i) {
        PALETTEENTRY e = {};
        return GetPaletteEntries(palette, i, 1, &e) == 1 ? RGB(e.peRed, e.peGreen, e.peBlue) : CLR_INVALID;
    };

    Canvas canvas(5, 3);
    // The deep bitmap goes first, while no palette exists, so that one made by it would be
    // noticed.
    DrawDibFile(nullptr, canvas.dc(), deep.c_str());
    EXPECT_EQ(gDibPalette, nullptr) << "24 bits make no palette";
    DrawDibFile(nullptr, canvas.dc(), a.c_str());
    HPALETTE made = gDibPalette;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(entry(made, 255), first.TableColour(255));
    DrawDibFile(nullptr, canvas.dc(), b.c_str());
    EXPECT_EQ(gDibPalette, made);
    EXPECT_EQ(entry(made, 15), first.TableColour(15));
    // The second picture is as large as the first and covers it fully. Its 16 colours come out
    // right although the cached palette was made from the other file.
    EXPECT_EQ(canvas.Pixels(), Expected(second, true));

    ResetDibPalette();
    EXPECT_EQ(gDibPalette, nullptr);
    // The old handle was kept to ask about it after the reset. Clearing the global alone would
    // leave its entries readable.
    EXPECT_EQ(entry(made, 0), CLR_INVALID) << "the reset deletes the palette";
    DrawDibFile(nullptr, canvas.dc(), b.c_str());
    ASSERT_NE(gDibPalette, nullptr);
    // Asking for no entries returns the size of the palette. 16 shows that it was made anew from
    // the second file, as the old one had 256.
    EXPECT_EQ(GetPaletteEntries(gDibPalette, 0, 0, nullptr), 16u);
}

TEST_F(DibDrawing, PixelReaderRefusesSixteenBits) {
    std::vector<uint32_t> body;
    DibView view = {};
    // The drawing functions take this depth, but the reader that hands out raw pixels does not.
    EXPECT_FALSE(LoadDibPixels(Write("p.bmp", Picture{3, 2, 16}.File()).c_str(), &body, &view));
    const Picture p{5, -3, 8, 20};
    ASSERT_TRUE(LoadDibPixels(Write("q.bmp", p.File()).c_str(), &body, &view));
    EXPECT_EQ(view.width, 5);
    // The file stores -3 for its top-down rows, and the view reports the count without the sign.
    EXPECT_EQ(view.height, 3);
    EXPECT_EQ(view.colours, 20);
    const auto* rows = static_cast<const uint8_t*>(view.bits);
    EXPECT_EQ(rows[1], p.Index(1, 0));
    // Rows of 5 pixels are padded to 8 bytes, so pixel (4, 1) is at 8 + 4 and holds index 1 x 5 +
    // 4 = 9. The top row comes first, as in the file.
    EXPECT_EQ(rows[8 + 4], p.Index(4, 1));
}

}  // namespace
