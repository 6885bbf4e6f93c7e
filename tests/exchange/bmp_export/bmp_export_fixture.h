// The editor's frame with one design rendered on OSMesa, and readers of the
// BMP files the exports write.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "exchange/bmp_writer.h"
#include "exchange/rendered_output.h"
#include "platform/internal/kernel.h"
#include "render3d/render/render_fixture.h"
#include "support/outside_programs.h"

namespace {

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

inline bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The fields of a file header and info header as written.
struct BmpFields {
    uint32_t fileSize, offset, headerSize, width, height, planesAndBits, compression, imageSize, xRes, yRes,
        colours, important;
};
inline BmpFields Fields(const std::vector<uint8_t>& b) {
    return {Le32(b, 2),  Le32(b, 10), Le32(b, 14), Le32(b, 18), Le32(b, 22), Le32(b, 26),
            Le32(b, 30), Le32(b, 34), Le32(b, 38), Le32(b, 42), Le32(b, 46), Le32(b, 50)};
}

// The pixel (x, y), y counted from the top, of a 24-bit bottom-up file, as 0x00RRGGBB.
inline uint32_t FilePixel(const std::vector<uint8_t>& b, int x, int y) {
    const int width = int(Le32(b, 18)), height = int(Le32(b, 22));
    const size_t at = 54 + BmpRowStride(width) * size_t(height - 1 - y) + size_t(x) * 3;
    return uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at];
}

// What python3-pil reads from an image file: "width height r,g,b" of pixel (x, y).
inline std::string PilReads(const std::string& path, int x, int y) {
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; i = Image.open(sys.argv[1]); "
                                "p = i.convert('RGB').getpixel((" + std::to_string(x) + ", " + std::to_string(y) +
                                ")); print(i.format, i.size[0], i.size[1], '%d,%d,%d' % p)\" '" + path + "' 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

inline std::string Hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", rgb);
    return text;
}

class ImageOutput : public RenderTest {
protected:
    // Makes the active design view's client area width x height pixels.
    static void SizeView(int width, int height) {
        HWND document = GetParent(gActiveDesignView);
        RECT outer, client;
        GetWindowRect(document, &outer);
        GetClientRect(gActiveDesignView, &client);
        MoveWindow(document, 0, 0, outer.right - outer.left + width - client.right,
                   outer.bottom - outer.top + height - client.bottom, TRUE);
        Pump();
        GetClientRect(gActiveDesignView, &client);
        ASSERT_EQ(client.right, width);
        ASSERT_EQ(client.bottom, height);
    }
    // An image export of the quality command to path, as 5381..5384 run it.
    static void ExportImage(uint16_t quality, const std::string& path) {
        gImageToPath = 1;
        OutputRenderedImage(0, 0, quality, path.c_str());
        gImageToPath = 0;
        Pump();
    }
    static void SetBackdrop(uint16_t r, uint16_t g, uint16_t b) {
        DesignSettings* s = gActiveDocument->settings;
        s->backgroundColour[0] = r, s->backgroundColour[1] = g, s->backgroundColour[2] = b;
    }
};

}  // namespace
