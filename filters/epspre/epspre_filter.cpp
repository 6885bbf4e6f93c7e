// EPSPRE.FLT: the preview of an EPS file with the DOS binary header: its
// Windows metafile (placeable or not) or, failing that, its TIFF. An EPS
// without a preview gives FilterIncomplete.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/common/filter_support.h"
#include "filters/common/tiff_decode.h"

namespace {

constexpr size_t kHeaderBytes = 30;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableBytes = 22;

// The bounds a metafile sets with its window origin and extent; false without an extent.
bool WindowOfMetafile(const uint8_t* bits, size_t size, int32_t box[4]) {
    int32_t org[2] = {0, 0}, ext[2] = {0, 0};
    bool hasExtent = false;
    // The records start behind the 18-byte metafile header. Each begins with its length in 16-bit
    // words and its function number, 6 bytes together.
    size_t at = 18;
    while (at + 6 <= size) {
        const uint32_t words = ReadLe32(bits + at);
        const uint16_t function = ReadLe16(bits + at + 4);
        // A record has at least 3 words. Refusing less keeps the loop moving, and the upper bound
        // keeps at within size.
        if (words < 3 || words > (size - at) / 2) return false;
        if ((function == META_SETWINDOWORG || function == META_SETWINDOWEXT) && words >= 5) {
            int32_t* target = function == META_SETWINDOWORG ? org : ext;
            // Metafile parameters are stored last one first, so y comes before x. A later window
            // record replaces an earlier one.
            target[1] = int16_t(ReadLe16(bits + at + 6));
            target[0] = int16_t(ReadLe16(bits + at + 8));
            if (function == META_SETWINDOWEXT) hasExtent = true;
        }
        if (function == META_EOF) break;
        at += size_t(words) * 2;
    }
    // A negative extent is turned round: origin (0, 100) with extent (200, -100) gives the box (0,
    // 0, 200, 100).
    box[0] = std::min(org[0], org[0] + ext[0]);
    box[1] = std::min(org[1], org[1] + ext[1]);
    box[2] = std::max(org[0], org[0] + ext[0]);
    box[3] = std::max(org[1], org[1] + ext[1]);
    return hasExtent;
}

// A placeable header supplies bounds and units per inch. Without one the bounds come from the
// window records and the units stay 72.
uint16_t MakeWmfPicture(const uint8_t* bytes, size_t size, FilterPictureInfo* picture) {
    int32_t box[4];
    uint16_t units = 72;
    bool placeable = size >= kPlaceableBytes && ReadLe32(bytes) == kPlaceableKey;
    if (placeable) {
        for (int i = 0; i < 4; ++i) box[i] = int16_t(ReadLe16(bytes + 6 + 2 * i));
        units = ReadLe16(bytes + 14);
        // The placeable header is not part of the metafile that SetMetaFileBitsEx expects, so it
        // is stepped over.
        bytes += kPlaceableBytes;
        size -= kPlaceableBytes;
    }
    HMETAFILE metafile = SetMetaFileBitsEx(UINT(size), bytes);
    if (!metafile) return FilterInvalidData;
    if (!placeable && !WindowOfMetafile(bytes, size, box)) {
        // The picture has not taken the handle yet, so it must be released here.
        DeleteMetaFile(metafile);
        return FilterInvalidData;
    }
    picture->metafile = metafile;
    std::memcpy(picture->bounds, box, sizeof box);
    picture->unitsPerInch = units;
    return 0;
}

}  // namespace

extern "C" int ImportGr(HDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL) {
    if (!picture) return FilterInvalidData;
    std::memset(picture, 0, sizeof *picture);
    std::vector<uint8_t> bytes;
    if (uint16_t code = ReadFilterFile(file, &bytes)) return code;
    if (bytes.size() >= 2 && bytes[0] == '%' && bytes[1] == '!') return FilterIncomplete;  // text EPS, no preview
    if (bytes.size() < 4 || ReadLe32(bytes.data()) != 0xC6D3D0C5) return FilterInvalidData;
    if (bytes.size() < kHeaderBytes) return FilterIncomplete;
    const uint32_t wmfOffset = ReadLe32(&bytes[12]), wmfLength = ReadLe32(&bytes[16]);
    const uint32_t tiffOffset = ReadLe32(&bytes[20]), tiffLength = ReadLe32(&bytes[24]);
    // The sum is made in 64 bits, because an offset near 4 GB plus a length would wrap in 32 bits
    // and seem to fit.
    auto inside = [&](uint32_t offset, uint32_t length) {
        return length > 0 && offset >= kHeaderBytes && uint64_t(offset) + length <= bytes.size();
    };
    // A metafile range inside the file settles the result, errors included. The TIFF is tried when
    // that range is empty or does not fit.
    if (wmfLength && inside(wmfOffset, wmfLength)) return MakeWmfPicture(&bytes[wmfOffset], wmfLength, picture);
    if (tiffLength && inside(tiffOffset, tiffLength))
        return MakeTiffPicture(&bytes[tiffOffset], tiffLength, picture);
    return FilterIncomplete;
}
