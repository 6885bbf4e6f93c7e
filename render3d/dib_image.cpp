/*
 * Loads a bitmap file and repacks its padded rows as plain R, G, B bytes, bottom row first, with
 * LoadDibImage locating every row and ConvertRow decoding its pixels.
 */
#include "render3d/dib_image.h"

#include <cstdlib>
#include <vector>

#include "library/dib_file.h"

namespace {

// One row of the bitmap's pixels as R, G, B.
void ConvertRow(const DibView& view, const uint8_t* row, uint8_t* out) {
    const BITMAPINFOHEADER& header = view.info->bmiHeader;
    const int bpp = header.biBitCount;
    const auto* table =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(view.info) + header.biSize);
    for (int x = 0; x < view.width; ++x, out += 3) {
        if (bpp >= 24) {
            // The file stores blue, green, red; a 32-bit pixel's fourth byte is stepped over.
            const uint8_t* p = row + static_cast<size_t>(x) * (bpp / 8);
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            continue;
        }
        const int bitOffset = x * bpp;
        // The leftmost pixel sits in the high bits: at 4 bits, x = 1 gives bitOffset 4 and shift
        // 0, the low half of the byte.
        const int shift = 8 - bpp - bitOffset % 8;
        const int index = (row[bitOffset / 8] >> shift) & ((1 << bpp) - 1);
        if (index < view.colours) {
            out[0] = table[index].rgbRed;
            out[1] = table[index].rgbGreen;
            out[2] = table[index].rgbBlue;
        } else {
            // Indexes past the colour table become black instead of reading beyond it.
            out[0] = out[1] = out[2] = 0;
        }
    }
}

}  // namespace

RgbImageRecord* LoadDibImage(const char* path) {
    if (!path) return nullptr;
    std::vector<uint32_t> body;
    DibView view;
    if (!LoadDibPixels(path, &body, &view)) return nullptr;
    const size_t rowBytes = static_cast<size_t>(view.width) * 3;
    auto* image = static_cast<RgbImageRecord*>(std::malloc(sizeof(RgbImageRecord)));
    auto* pixels = static_cast<uint8_t*>(std::malloc(rowBytes * static_cast<size_t>(view.height)));
    if (!image || !pixels) {
        std::free(image);
        std::free(pixels);
        return nullptr;
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, hence 16 bytes.
    const size_t stride = ((static_cast<size_t>(view.width) * view.info->bmiHeader.biBitCount + 31) / 32) * 4;
    const bool topDown = view.info->bmiHeader.biHeight < 0;
    const auto* bits = static_cast<const uint8_t*>(view.bits);
    for (int r = 0; r < view.height; ++r) {
        // A negative biHeight means the top row comes first, so rows are taken in reverse.
        const int source = topDown ? view.height - 1 - r : r;
        ConvertRow(view, bits + stride * static_cast<size_t>(source), pixels + rowBytes * static_cast<size_t>(r));
    }
    image->width = view.width;
    image->height = view.height;
    image->pixels = pixels;
    return image;
}

void FreeRgbImage(RgbImageRecord* image) {
    if (!image) return;
    std::free(image->pixels);
    std::free(image);
}
