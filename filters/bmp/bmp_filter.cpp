// BMP.FLT: a Windows bitmap, read with the editor's bitmap loader and its
// checks, as one DIB record at the bitmap's resolution (72 without one).
#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/common/filter_support.h"
#include "library/bmp_loader.h"

extern "C" int ImportGr(HDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL) {
    if (!picture) return FilterInvalidData;
    std::memset(picture, 0, sizeof *picture);
    std::vector<uint8_t> head;
    if (uint16_t code = ReadFilterFile(file, &head)) return code;
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') return FilterInvalidData;
    if (head.size() < 14 + sizeof(BITMAPINFOHEADER)) return FilterIncomplete;
    const int32_t width = int32_t(ReadLe32(&head[18]));
    const int32_t height = int32_t(ReadLe32(&head[22]));
    const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
    if (!PictureSizeAllowed(width, rows)) return width <= 0 || rows == 0 ? FilterInvalidData : FilterNoMemory;
    head.clear();

    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1064);
    if (!memory) return FilterNoMemory;
    DWORD bitsOffset = 0;
    uint16_t result = 0;
    if (!LoadDibFile(nullptr, file->path, &memory, &bitsOffset)) {
        result = FilterIncomplete;
    } else {
        const auto* dib = static_cast<const uint8_t*>(GlobalLock(memory));
        const auto* info = reinterpret_cast<const BITMAPINFO*>(dib);
        // The drawing trusts the header: its colours and rows must lie in the block.
        const BITMAPINFOHEADER& h = info->bmiHeader;
        const uint64_t colours =
            h.biBitCount <= 8 ? std::min<uint64_t>(h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount, 1u << h.biBitCount) : 0;
        const uint64_t stride = (uint64_t(width) * h.biBitCount + 31) / 32 * 4;
        // More colours than the depth can index is no bitmap the drawing reads.
        const bool whole = h.biSize >= sizeof h && (h.biBitCount > 8 || h.biClrUsed <= (1u << h.biBitCount)) && bitsOffset >= h.biSize + colours * 4 &&
                           bitsOffset + stride * uint64_t(rows) <= GlobalSize(memory);
        HDC dc = whole ? CreateMetaFile(nullptr) : nullptr;
        const int drawn = dc ? StretchDIBits(dc, 0, 0, width, int(rows), 0, 0, width, int(rows), dib + bitsOffset,
                                             info, DIB_RGB_COLORS, SRCCOPY)
                             : 0;
        const LONG dotsPerMetre = info->bmiHeader.biXPelsPerMeter;
        GlobalUnlock(memory);
        HMETAFILE metafile = dc ? CloseMetaFile(dc) : nullptr;
        if (!whole) {
            result = FilterInvalidData;
        } else if (!metafile) {
            result = FilterNoMemory;
        } else if (drawn <= 0) {
            DeleteMetaFile(metafile);
            result = FilterInvalidData;  // a compression or depth not drawn
        } else {
            picture->metafile = metafile;
            picture->bounds[2] = width;
            picture->bounds[3] = int32_t(rows);
            picture->unitsPerInch = UnitsPerInchOf(dotsPerMetre * 0.0254);
        }
    }
    GlobalFree(memory);
    return result;
}
