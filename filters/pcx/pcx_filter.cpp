// PCX.FLT: a ZSoft PCX image (1-bit with 1 to 4 planes, 8-bit with a 256-colour
// palette, 24-bit as three planes), run-length coded or plain, as one DIB
// record at the file's horizontal resolution (72 without one).
#include <cstring>
#include <vector>

#include "filters/common/filter_support.h"

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kVgaPaletteBytes = 769;  // 0x0C, then 256 RGB triples

uint32_t Rgb(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

// Decodes the coded rows into plain bytes; false when the data ends early.
bool Expand(const std::vector<uint8_t>& file, size_t end, bool coded, size_t needed, std::vector<uint8_t>* out) {
    out->reserve(needed);
    size_t at = kHeaderBytes;
    while (out->size() < needed) {
        if (at >= end) return false;
        uint8_t value = file[at++];
        size_t count = 1;
        // A byte with its two top bits set holds a count in the other six, and the next byte is
        // the value: C5 07 gives five bytes of 07. A plain value from C0 up has to be written as a
        // run, such as C1 FF.
        if (coded && (value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (at >= end) return false;
            value = file[at++];
        }
        // Runs may cross from one row into the next, but the last is cut so that out ends at
        // exactly needed bytes.
        count = std::min(count, needed - out->size());
        out->insert(out->end(), count, value);
    }
    return true;
}

}  // namespace

extern "C" int ImportGr(HDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL) {
    if (!picture) return FilterInvalidData;
    std::memset(picture, 0, sizeof *picture);
    std::vector<uint8_t> bytes;
    if (uint16_t code = ReadFilterFile(file, &bytes)) return code;
    if (bytes.size() < 4 || bytes[0] != 0x0A || bytes[2] > 1) return FilterInvalidData;
    if (bytes.size() < kHeaderBytes) return FilterIncomplete;
    const bool coded = bytes[2] == 1;
    const int bits = bytes[3];
    // The header holds the first and last column, both included: 0 and 639 make a width of 640.
    const int32_t width = int32_t(ReadLe16(&bytes[8])) - int32_t(ReadLe16(&bytes[4])) + 1;
    const int32_t height = int32_t(ReadLe16(&bytes[10])) - int32_t(ReadLe16(&bytes[6])) + 1;
    const uint16_t dpi = ReadLe16(&bytes[12]);
    const int planes = bytes[65];
    const size_t lineBytes = ReadLe16(&bytes[66]);
    const bool mono = bits == 1 && planes >= 1 && planes <= 4;
    const bool indexed = bits == 8 && planes == 1;
    const bool rgb = bits == 8 && (planes == 3 || planes == 4);
    if (!mono && !indexed && !rgb) return FilterInvalidData;
    if (width <= 0 || height <= 0) return FilterInvalidData;
    if (!PictureSizeAllowed(width, height)) return FilterNoMemory;
    // Bytes one plane's row needs, rounded up: 10 pixels of 1 bit take 2. A file may pad its rows,
    // but lineBytes must not be smaller, or the reads below would run into the next plane.
    const size_t dataBytes = (size_t(width) * size_t(bits) + 7) / 8;
    if (lineBytes < dataBytes || lineBytes > dataBytes + 16) return FilterInvalidData;

    size_t end = bytes.size();
    const uint8_t* palette = nullptr;
    if (indexed) {
        if (bytes.size() < kHeaderBytes + kVgaPaletteBytes || bytes[bytes.size() - kVgaPaletteBytes] != 0x0C)
            return FilterIncomplete;
        // The palette sits at the end of the file. Moving end in front of it keeps Expand from
        // taking palette bytes for pixels.
        end = bytes.size() - kVgaPaletteBytes;
        palette = &bytes[end + 1];
    }
    // Each row holds its planes one after the other, lineBytes apart.
    const size_t scan = lineBytes * size_t(planes);
    std::vector<uint8_t> rows;
    // A run of two bytes makes at most 63: more than that cannot be in the file.
    if (scan * size_t(height) > (end - kHeaderBytes) * (coded ? 32 : 1)) return FilterIncomplete;
    if (!Expand(bytes, end, coded, scan * size_t(height), &rows)) return FilterIncomplete;

    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = &rows[size_t(y) * scan];
        for (int32_t x = 0; x < width; ++x) {
            uint32_t colour;
            if (indexed) {
                colour = Rgb(palette + 3 * size_t(row[x]));
            } else if (rgb) {
                // Red, green and blue are the first three planes; a fourth one is skipped.
                const uint8_t c[3] = {row[x], row[lineBytes + size_t(x)], row[2 * lineBytes + size_t(x)]};
                colour = Rgb(c);
            } else {
                int index = 0;
                // Plane p gives bit p of the index, and the leftmost pixel is the top bit of its
                // byte: x = 10 reads byte 1 shifted right by 5.
                for (int p = 0; p < planes; ++p)
                    index |= ((row[size_t(p) * lineBytes + size_t(x) / 8] >> (7 - x % 8)) & 1) << p;
                // A single plane is plain black and white. With more, the index is at most 15 and
                // its triple ends by byte 63, inside the header.
                colour = planes == 1 ? (index ? 0xFFFFFF : 0) : Rgb(&bytes[16 + 3 * size_t(index)]);
            }
            pixels[size_t(y) * size_t(width) + size_t(x)] = colour;
        }
    }
    return MakePixelPicture(width, height, pixels, UnitsPerInchOf(dpi), picture);
}
