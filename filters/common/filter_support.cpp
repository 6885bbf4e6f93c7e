/*
 * Shared steps of the picture filters: a file is read whole into memory under a size cap, its
 * dimensions are checked, and the result is delivered as a metafile. MakePixelPicture wraps a
 * pixel array in one, while MetafileBytes gathers records and running totals until Finish puts a
 * header in front of them.
 */
#include "filters/common/filter_support.h"

#include <cmath>
#include <cstring>

uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t ReadLe32(const uint8_t* p) {
    // Each byte is widened before the shift, which keeps the top one out of a sign bit: 78 56 34
    // 12 reads as 0x12345678.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadFilterFile(const FilterFileSpec* file, std::vector<uint8_t>* bytes) {
    // The path must end inside its fixed array, or CreateFile would read beyond it.
    if (!file || !bytes || !std::memchr(file->path, 0, sizeof file->path)) return FilterCantOpen;
    HANDLE handle = CreateFile(file->path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE || !handle) return FilterCantOpen;
    DWORD high = 0;
    const DWORD size = GetFileSize(handle, &high);
    if (high || size > kFilterMaxFileBytes) {
        CloseHandle(handle);
        return FilterNoMemory;
    }
    bytes->assign(size, 0);
    DWORD read = 0;
    // An empty file succeeds with no bytes, so callers check the length themselves; a short read
    // fails.
    const bool ok = size == 0 || (ReadFile(handle, bytes->data(), size, &read, nullptr) && read == size);
    CloseHandle(handle);
    return ok ? 0 : FilterCantOpen;
}

bool PictureSizeAllowed(int64_t width, int64_t height) {
    // Both sides are bounded before they are multiplied.
    return width > 0 && height > 0 && width <= kFilterMaxSide && height <= kFilterMaxSide &&
           width * height <= int64_t(kFilterMaxPixels);
}

uint16_t UnitsPerInchOf(double dotsPerInch) {
    // NaN and infinity also give 72. The upper limit keeps the result within a signed 16-bit
    // value.
    if (!std::isfinite(dotsPerInch) || dotsPerInch < 1.0 || dotsPerInch > 32767.0) return 72;
    return uint16_t(dotsPerInch + 0.5);
}

uint16_t MakePixelPicture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                          uint16_t unitsPerInch, FilterPictureInfo* picture) {
    if (!PictureSizeAllowed(width, height) || pixels.size() != size_t(width) * size_t(height))
        return FilterNoMemory;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At this depth each pixel is read as 0x00RRGGBB and rows need no padding.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateMetaFile(nullptr);
    if (!dc) return FilterNoMemory;
    const int drawn = StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, pixels.data(), &info,
                                    DIB_RGB_COLORS, SRCCOPY);
    HMETAFILE metafile = CloseMetaFile(dc);
    if (!metafile) return FilterNoMemory;
    if (drawn <= 0) {
        // The metafile exists even when the drawing failed, so it is deleted here; on success it
        // passes to the picture.
        DeleteMetaFile(metafile);
        return FilterNoMemory;
    }
    picture->metafile = metafile;
    picture->bounds[0] = 0;
    picture->bounds[1] = 0;
    picture->bounds[2] = width;
    picture->bounds[3] = height;
    picture->unitsPerInch = unitsPerInch;
    return 0;
}

void MetafileBytes::Record(uint16_t function, const std::vector<int16_t>& params) {
    // Sizes count 16-bit words, three of them for the size and function fields: four parameters
    // make 7.
    const uint32_t words = uint32_t(3 + params.size());
    const uint8_t head[6] = {uint8_t(words), uint8_t(words >> 8), uint8_t(words >> 16), uint8_t(words >> 24),
                             uint8_t(function), uint8_t(function >> 8)};
    records_.insert(records_.end(), head, head + 6);
    for (int16_t p : params) {
        records_.push_back(uint8_t(uint16_t(p)));
        records_.push_back(uint8_t(uint16_t(p) >> 8));
    }
    if (words > largest_) largest_ = words;
    if (function == META_CREATEPENINDIRECT || function == META_CREATEBRUSHINDIRECT) ++objects_;
}

HMETAFILE MetafileBytes::Finish() {
    // Appends to the stored records, so Finish is meant to be called once.
    Record(META_EOF, {});
    METAHEADER header;
    std::memset(&header, 0, sizeof header);
    header.mtType = 1;
    header.mtHeaderSize = 9;
    header.mtVersion = 0x0300;
    // In words, header included: with no other records, (18 + 6) / 2 = 12.
    header.mtSize = DWORD((sizeof header + records_.size()) / 2);
    header.mtNoObjects = objects_;
    header.mtMaxRecord = largest_;
    std::vector<uint8_t> bits(sizeof header);
    std::memcpy(bits.data(), &header, sizeof header);
    bits.insert(bits.end(), records_.begin(), records_.end());
    return SetMetaFileBitsEx(UINT(bits.size()), bits.data());
}
