/*
 * Draws six small pictures in memory and hands them out as icon resources numbered 100 to 105.
 * Draw paints a cube, and for all but the first a lamp, on a 32 by 32 canvas; EncodeBmp turns the
 * pixels into the bytes of a bitmap file; DialogIcons does both on its first call and keeps the
 * results in static storage for later calls.
 */
#include "resources/dialog_icons.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr uint32_t kInk = 0xFF000000;
constexpr uint32_t kTop = 0xFFE8E8E8;
constexpr uint32_t kFront = 0xFFB4B4C8;
constexpr uint32_t kSide = 0xFF78788C;
constexpr uint32_t kSun = 0xFFFFD200;

struct Canvas {
    uint32_t pixels[kSize * kSize] = {};

    void Put(int x, int y, uint32_t c) {
        // Points off the canvas are dropped, and the shapes rely on it: the lamp at (16, 5) with
        // radius 3 has a ray that reaches y = 5 - 7 = -2.
        if (x >= 0 && x < kSize && y >= 0 && y < kSize) pixels[y * kSize + x] = c;
    }
    void Line(int x0, int y0, int x1, int y1, uint32_t c) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            Put(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    // A parallelogram from a corner and two edge vectors, filled and outlined.
    void Face(int x, int y, int ax, int ay, int bx, int by, uint32_t fill) {
        // The edge vectors used here are at most 16 pixels long, so 64 steps move less than a
        // pixel at a time and leave no holes in the fill.
        const int steps = 64;
        for (int i = 0; i <= steps; ++i)
            for (int j = 0; j <= steps; ++j)
                Put(x + (ax * i + bx * j) / steps, y + (ay * i + by * j) / steps, fill);
        Line(x, y, x + ax, y + ay, kInk);
        Line(x, y, x + bx, y + by, kInk);
        Line(x + ax, y + ay, x + ax + bx, y + ay + by, kInk);
        Line(x + bx, y + by, x + ax + bx, y + ay + by, kInk);
    }
    // A cube seen from above and to the right: front square of side s at (x, y).
    void Cube(int x, int y, int s) {
        const int d = s / 2;
        Face(x, y, s, 0, 0, s, kFront);
        Face(x, y, d, -d, s, 0, kTop);
        Face(x + s, y, d, -d, 0, s, kSide);
    }
    // A lamp: a disc of radius r with eight rays.
    void Sun(int cx, int cy, int r) {
        for (int y = -r - 3; y <= r + 3; ++y)
            for (int x = -r - 3; x <= r + 3; ++x) {
                const int dd = x * x + y * y;
                if (dd <= r * r) Put(cx + x, cy + y, kSun);
                else if (dd <= (r + 1) * (r + 1)) Put(cx + x, cy + y, kInk);
            }
        const int ray = r + 4;
        Line(cx - ray, cy, cx - r - 2, cy, kInk);
        Line(cx + r + 2, cy, cx + ray, cy, kInk);
        Line(cx, cy - ray, cx, cy - r - 2, kInk);
        Line(cx, cy + r + 2, cx, cy + ray, kInk);
    }
};

// 32-bit top-down BMP with the alpha channel.
std::vector<unsigned char> EncodeBmp(const Canvas& canvas) {
    const uint32_t header = 14 + 40, data = kSize * kSize * 4;
    std::vector<unsigned char> out;
    // Writes the low byte first, so the pixel 0xFFFFD200 goes out as 00 D2 FF FF: blue, green,
    // red, alpha.
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    put(header + data, 4);
    put(0, 4);
    put(header, 4);
    put(40, 4);
    put(kSize, 4);
    // A negative height marks the rows as stored top first, which matches the order of the canvas.
    put(static_cast<uint32_t>(-kSize), 4);
    put(1, 2);
    put(32, 2);
    put(0, 4);
    put(data, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (uint32_t p : canvas.pixels) put(p, 4);
    return out;
}

Canvas Draw(int icon) {
    Canvas c;
    if (icon == 0) {
        c.Cube(5, 12, 16);
        return c;
    }
    c.Cube(11, 15, 10);
    switch (icon) {
        case 1: c.Sun(16, 5, 3); break;
        case 2: c.Sun(27, 19, 3); break;
        case 3: c.Sun(16, 28, 3); break;
        case 4: c.Sun(4, 19, 3); break;
        // Icon 5 puts the lamp over the cube's front face, so the cube has to be drawn first.
        default: c.Sun(13, 22, 4); break;
    }
    return c;
}

}  // namespace

const ResourcePicture* DialogIcons(size_t* count) {
    // The pictures point into these buffers, so the buffers must outlive them and stay unchanged;
    // a filled first buffer also marks the set as built.
    static std::vector<unsigned char> bytes[6];
    static ResourcePicture icons[6];
    if (bytes[0].empty())
        for (int i = 0; i < 6; ++i) {
            bytes[i] = EncodeBmp(Draw(i));
            icons[i] = ResourcePicture{MAKEINTRESOURCE(100 + i), bytes[i].data(), bytes[i].size(), nullptr};
        }
    *count = 6;
    return icons;
}
