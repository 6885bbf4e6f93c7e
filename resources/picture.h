// A small picture drawn pixel by pixel in the button greys 128, 192 and 223
// (which LR_LOADMAP3DCOLORS maps to the system's 3D colours), black and
// white, and kept as a 24-bit bottom-up BMP file image.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace pictures {

// Colours are 0xRRGGBB; Bmp writes the lowest byte first, which gives the blue, green, red order
// of a 24-bit BMP.
inline constexpr uint32_t kShadow = 0x808080;
inline constexpr uint32_t kFace = 0xC0C0C0;
inline constexpr uint32_t kLight = 0xDFDFDF;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;

// Pixels are kept top row first. After construction Dot alone writes them, so the shift, the
// override and the clipping apply to every shape.
class Picture {
public:
    Picture(int width, int height, uint32_t background)
        : width_(width), height_(height), pixels_(size_t(width * height), background) {}

    // Everything drawn goes (dx, dy) further and in colour when one is given.
    void Shift(int dx, int dy) { dx_ = dx, dy_ = dy; }
    // The colour passed to the drawing calls is ignored until NoOverride, so a shape can be
    // redrawn as a silhouette.
    void Override(uint32_t colour) { override_ = colour, overriding_ = true; }
    void NoOverride() { overriding_ = false; }

    void Dot(int x, int y, uint32_t c) {
        x += dx_, y += dy_;
        // Tested after the shift: what a shifted shape pushes over an edge is dropped, not wrapped
        // into the next row.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        pixels_[size_t(y * width_ + x)] = overriding_ ? override_ : c;
    }
    // Bresenham's line in whole numbers, both ends drawn; err holds the drift from the true line.
    // From (0, 0) to (3, 1) it dots (0, 0), (1, 0), (2, 1) and (3, 1); equal ends give one dot.
    void Line(int x0, int y0, int x1, int y1, uint32_t c) {
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        const int ax = std::abs(x1 - x0), ay = -std::abs(y1 - y0);
        int err = ax + ay;
        for (;;) {
            Dot(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            const int e2 = 2 * err;
            if (e2 >= ay) err += ay, x0 += sx;
            if (e2 <= ax) err += ax, y0 += sy;
        }
    }
    void Box(int x0, int y0, int x1, int y1, uint32_t c) {
        Line(x0, y0, x1, y0, c);
        Line(x1, y0, x1, y1, c);
        Line(x1, y1, x0, y1, c);
        Line(x0, y1, x0, y0, c);
    }
    // Both corners are included, and reversed ones draw nothing.
    void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Dot(x, y, c);
    }
    // Part of the ellipse round (cx, cy), degrees anticlockwise from the right.
    void Arc(float cx, float cy, float rx, float ry, float from, float to, uint32_t c) {
        const float kRad = 3.14159265f / 180.0f;
        int px = 0, py = 0;
        // 49 points joined by 48 chords; the first point only sets the start.
        for (int i = 0; i <= 48; ++i) {
            const float a = (from + (to - from) * float(i) / 48.0f) * kRad;
            // Rows count downwards, so the sine is subtracted to make the angles run
            // anticlockwise.
            const int x = int(std::lround(cx + rx * std::cos(a))), y = int(std::lround(cy - ry * std::sin(a)));
            if (i) Line(px, py, x, y, c);
            px = x, py = y;
        }
    }
    void Polyline(std::initializer_list<int> xy, bool closed, uint32_t c) {
        const std::vector<int> v(xy);
        const size_t n = v.size() / 2;
        for (size_t i = 0; i + 1 < n; ++i) Line(v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3], c);
        if (closed && n > 2) Line(v[2 * n - 2], v[2 * n - 1], v[0], v[1], c);
    }

    // A 24-bit bottom-up BMP file image.
    std::vector<unsigned char> Bmp() const {
        // BMP rows are padded to four bytes: 26 pixels take 78 bytes and a stride of 80.
        const uint32_t stride = uint32_t((width_ * 3 + 3) & ~3);
        const uint32_t imageSize = stride * uint32_t(height_);
        // 14 bytes of file header and 40 of info header; the zero fill serves the fields not set
        // below and the row padding.
        std::vector<unsigned char> out(54 + imageSize, 0);
        auto put16 = [&](size_t at, uint32_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); };
        auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
        out[0] = 'B', out[1] = 'M';
        put32(2, uint32_t(out.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(width_));
        put32(22, uint32_t(height_));
        put16(26, 1);
        put16(28, 24);
        put32(34, imageSize);
        for (int y = 0; y < height_; ++y) {
            // The file's first row is the picture's lowest.
            unsigned char* row = &out[54 + size_t(height_ - 1 - y) * stride];
            for (int x = 0; x < width_; ++x) {
                const uint32_t c = pixels_[size_t(y * width_ + x)];
                row[3 * x] = uint8_t(c), row[3 * x + 1] = uint8_t(c >> 8), row[3 * x + 2] = uint8_t(c >> 16);
            }
        }
        return out;
    }

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
    int dx_ = 0, dy_ = 0;
    uint32_t override_ = 0;
    bool overriding_ = false;
};

}  // namespace pictures
