// Windows bitmap files built in memory for the loader tests, and a scratch
// working directory with a texture library.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/texture_names.h"

// Builds bitmap files as byte vectors and puts them where code that reads gWorkingDir can find
// them. MakeBmp lays out headers, palette and padded rows; the result goes through
// WriteTextureFile to WriteBytes, which stores it below TEXTURES. ScratchWorkingDir points the
// global gWorkingDir into its own string and clears it on destruction, so only one should be alive
// at a time.
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A bitmap of the given bit count (1, 4, 8, 24 or 32), rows bottom-up unless
// topDown. pixels are rows top-down; for 8 bits and fewer, each pixel's r is
// its colour index into palette.
inline std::vector<uint8_t> MakeBmp(int width, int height, int bpp, const std::vector<Rgb>& pixels,
                                    const std::vector<Rgb>& palette = {}, bool topDown = false) {
    // Rounds the row's bits up to whole 4-byte units: 33 pixels of 1 bit take 8 bytes, 3 pixels of
    // 24 bits take 12.
    const size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
    const size_t table = palette.size() * 4;
    const size_t offset = 14 + 40 + table;
    std::vector<uint8_t> out(offset + stride * size_t(height), 0);
    auto put16 = [&](size_t at, uint32_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, v), put16(at + 2, v >> 16); };
    out[0] = 'B', out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, uint32_t(offset));
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(topDown ? -height : height));
    put16(26, 1);
    put16(28, uint32_t(bpp));
    put32(46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        out[54 + i * 4] = palette[i].b, out[55 + i * 4] = palette[i].g, out[56 + i * 4] = palette[i].r;
    }
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last picture row first: with height 3, y 0 goes to file row 2.
        const int fileRow = topDown ? y : height - 1 - y;
        uint8_t* row = &out[offset + stride * size_t(fileRow)];
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[size_t(y) * width + x];
            if (bpp >= 24) {
                uint8_t* q = row + size_t(x) * (bpp / 8);
                q[0] = p.b, q[1] = p.g, q[2] = p.r;
            } else {
                const int bit = x * bpp;
                // The leftmost pixel takes the highest bits: at 4 bits, x 0 shifts by 4 and x 1 by
                // 0. The index must fit in bpp bits, or it spills into its neighbours.
                row[bit / 8] |= uint8_t(p.r << (8 - bpp - bit % 8));
            }
        }
    }
    return out;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its result also
    // catches data that fails on the final flush.
    return std::fclose(f) == 0 && ok;
}

// A fresh directory that becomes gWorkingDir, removed with its files at the end.
class ScratchWorkingDir {
public:
    ScratchWorkingDir() {
        char pattern[] = "/tmp/carvette-textures-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir_ = made ? made : "";
        // Points into dir_, so dir_ must not change while the object lives.
        gWorkingDir = const_cast<char*>(dir_.c_str());
    }
    ~ScratchWorkingDir() {
        gWorkingDir = nullptr;
        if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // A copy would remove the same directory a second time and clear gWorkingDir early.
    ScratchWorkingDir(const ScratchWorkingDir&) = delete;
    ScratchWorkingDir& operator=(const ScratchWorkingDir&) = delete;

    const std::string& path() const { return dir_; }
    // Writes TEXTURES/<folder>/<file>, making the folders.
    bool WriteTextureFile(const std::string& folder, const std::string& file, const std::vector<uint8_t>& bytes) const {
        const std::string textures = dir_ + "/TEXTURES", sub = textures + "/" + folder;
        // Results are ignored because the folders may exist from an earlier call; if one is really
        // missing, WriteBytes fails.
        mkdir(textures.c_str(), 0755);
        mkdir(sub.c_str(), 0755);
        return WriteBytes(sub + "/" + file, bytes);
    }
    bool WriteTextureFile(const std::string& folder, const std::string& file, const std::string& text) const {
        return WriteTextureFile(folder, file, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::string dir_;
};
