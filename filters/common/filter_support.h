// What the import filters share: the file read whole, pixels and metafile
// bytes turned into the host's metafile, and the limits every filter keeps.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/filter_interface.h"

// Largest file a filter reads and largest picture it makes.
constexpr uint32_t kFilterMaxFileBytes = 64u << 20;
constexpr uint32_t kFilterMaxPixels = 8u << 20;
// Metafile coordinates are 16-bit.
constexpr int32_t kFilterMaxSide = 32767;

// The file named by the FilterFileSpec; 0 or FilterCantOpen / FilterNoMemory.
uint16_t ReadFilterFile(const FilterFileSpec* file, std::vector<uint8_t>* bytes);

// True when a width by height picture is within the limits.
bool PictureSizeAllowed(int64_t width, int64_t height);

// A metafile of one DIB record of the pixels (top-down rows, 0x00RRGGBB),
// bounds (0, 0, width, height); 0 or an error code.
uint16_t MakePixelPicture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                          uint16_t unitsPerInch, FilterPictureInfo* picture);

// Units per inch from a resolution, 72 when it is missing or out of range.
uint16_t UnitsPerInchOf(double dotsPerInch);

// Metafile records collected as bytes and handed to the host at the end.
class MetafileBytes {
public:
    void Record(uint16_t function, const std::vector<int16_t>& params);
    // The host's metafile of the records, with an end record; null on failure.
    HMETAFILE Finish();
    size_t Size() const { return records_.size(); }

private:
    std::vector<uint8_t> records_;
    uint32_t largest_ = 3;
    uint16_t objects_ = 0;
};

uint16_t ReadLe16(const uint8_t* p);
uint32_t ReadLe32(const uint8_t* p);
