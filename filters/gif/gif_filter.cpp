// GIF.FLT: the first image of a GIF file, placed on its logical screen
// filled with the background colour, as one DIB record at 72 units per inch.
// Sizes are checked before any row is decoded.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/common/filter_support.h"

namespace {

struct Source {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

// Hands giflib what is left when it asks for more than that, and 0 at the end; at therefore stays
// within the size of the bytes.
int ReadSource(GifFileType* gif, GifByteType* buffer, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    const size_t left = source->bytes->size() - source->at;
    const size_t n = std::min(left, size_t(length < 0 ? 0 : length));
    if (n == 0) return 0;
    std::memcpy(buffer, source->bytes->data() + source->at, n);
    source->at += n;
    return int(n);
}

// Data that ends early counts as incomplete, while errors without a case of their own count as
// invalid data.
uint16_t CodeOfGifError(int error) {
    switch (error) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON: return FilterIncomplete;
    case D_GIF_ERR_NOT_ENOUGH_MEM: return FilterNoMemory;
    default: return FilterInvalidData;
    }
}

// A missing map or an index beyond its colours gives black, so pixel values need no check by the
// caller.
uint32_t Colour(const ColorMapObject* map, int index) {
    if (!map || index < 0 || index >= map->ColorCount) return 0;
    const GifColorType& c = map->Colors[index];
    return uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
}

// Reads the first image into the screen's pixels.
uint16_t ReadFirstImage(GifFileType* gif, std::vector<uint32_t>* pixels) {
    const int screenW = gif->SWidth, screenH = gif->SHeight;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return CodeOfGifError(gif->Error);
        if (type == TERMINATE_RECORD_TYPE) return FilterIncomplete;  // no image
        if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* block = nullptr;
            // Extensions may come before the image. Their sub-blocks must be read to the end,
            // where block becomes null, before the next record can be fetched.
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return CodeOfGifError(gif->Error);
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return CodeOfGifError(gif->Error);
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return CodeOfGifError(gif->Error);
        const GifImageDesc& d = gif->Image;
        // The image has a size of its own, independent of the screen's, so it is checked again
        // before the line buffer is made.
        if (!PictureSizeAllowed(d.Width, d.Height)) return d.Width <= 0 || d.Height <= 0 ? FilterInvalidData : FilterNoMemory;
        // The image's own colour map goes before the screen's.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) return FilterInvalidData;
        std::vector<GifPixelType> line(size_t(d.Width));
        std::vector<int> rows;
        if (d.Interlace) {
            // Interlaced rows are stored in four passes. For a height of 10 the order is 0, 8,
            // then 4, then 2, 6, then 1, 3, 5, 7, 9.
            const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int r = starts[pass]; r < d.Height; r += steps[pass]) rows.push_back(r);
        } else {
            for (int r = 0; r < d.Height; ++r) rows.push_back(r);
        }
        for (int r : rows) {
            // Each row is decoded even when it falls outside the screen, since the compressed data
            // can be read in sequence only.
            if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return CodeOfGifError(gif->Error);
            const int y = d.Top + r;
            if (y < 0 || y >= screenH) continue;
            for (int i = 0; i < d.Width; ++i) {
                const int x = d.Left + i;
                // The image may reach over the screen's edge on either side. With Left 90 and a
                // screen 100 wide, columns from i = 10 on are dropped.
                if (x >= 0 && x < screenW) (*pixels)[size_t(y) * size_t(screenW) + size_t(x)] = Colour(map, line[size_t(i)]);
            }
        }
        return 0;
    }
}

}  // namespace

extern "C" int ImportGr(HDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL) {
    if (!picture) return FilterInvalidData;
    std::memset(picture, 0, sizeof *picture);
    std::vector<uint8_t> bytes;
    if (uint16_t code = ReadFilterFile(file, &bytes)) return code;
    // giflib keeps a pointer to this through UserData, so it must live until DGifCloseFile.
    Source source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadSource, &error);
    if (!gif) return CodeOfGifError(error);
    uint16_t result = 0;
    std::vector<uint32_t> pixels;
    if (!PictureSizeAllowed(gif->SWidth, gif->SHeight)) {
        result = gif->SWidth <= 0 || gif->SHeight <= 0 ? FilterInvalidData : FilterNoMemory;
    } else {
        // ReadFirstImage writes into this buffer by screen position and relies on its being screen
        // width times screen height. Parts the image does not cover keep the background.
        pixels.assign(size_t(gif->SWidth) * size_t(gif->SHeight),
                      Colour(gif->SColorMap, gif->SBackGroundColor));
        result = ReadFirstImage(gif, &pixels);
    }
    // Copied now because closing frees gif.
    const int width = gif->SWidth, height = gif->SHeight;
    DGifCloseFile(gif, &error);
    if (result) return result;
    return MakePixelPicture(width, height, pixels, 72, picture);
}
