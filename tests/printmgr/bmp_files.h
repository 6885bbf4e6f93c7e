// Bitmap files and scratch folders for the print manager tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bmp {

inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Offsets of the fields tests change.
enum : size_t {
    kFileSize = 2,
    kPixelOffset = 10,
    kHeaderSize = 14,
    kWidth = 18,
    kHeight = 22,
    kBitCount = 28,
    kImageSize = 34,
    kColoursUsed = 46,
};

struct Rgb {
    uint8_t r, g, b;
};

// An uncompressed 24-bit file in the rendered-image layout: the top half of
// the picture in one colour, the bottom half in another; rows bottom first.
inline std::vector<uint8_t> TwoToneFile(int width, int height, Rgb top, Rgb bottom) {
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    const size_t image = stride * size_t(height);
    std::vector<uint8_t> b(54 + image, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, kFileSize, uint32_t(54 + image));
    Put32(b, kPixelOffset, 54);
    Put32(b, kHeaderSize, 40);
    Put32(b, kWidth, uint32_t(width));
    Put32(b, kHeight, uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, kBitCount, 24);
    Put32(b, kImageSize, uint32_t(image));
    Put32(b, 38, 2952);
    Put32(b, 42, 2952);
    for (int row = 0; row < height; ++row) {
        const Rgb c = row < height / 2 ? bottom : top;  // stored bottom row first
        uint8_t* p = &b[54 + size_t(row) * stride];
        for (int x = 0; x < width; ++x) {
            p[x * 3] = c.b;
            p[x * 3 + 1] = c.g;
            p[x * 3 + 2] = c.r;
        }
    }
    return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh folder under the test output folder, removed afterwards.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name) {
        const char* out = std::getenv("CARVETTE_TEST_OUTPUT");
        std::filesystem::path p = std::filesystem::path(out && *out ? out : "/tmp") / "printmgr" / name;
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        path = std::filesystem::absolute(p).lexically_normal().string();
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

}  // namespace bmp
