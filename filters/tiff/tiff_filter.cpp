// TIFF.FLT: the first image of a TIFF file, read with libtiff, as one DIB
// record at the file's resolution (72 without one).
#include <cstring>
#include <vector>

#include "filters/common/filter_support.h"
#include "filters/common/tiff_decode.h"

extern "C" int ImportGr(HDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL) {
    if (!picture) return FilterInvalidData;
    std::memset(picture, 0, sizeof *picture);
    std::vector<uint8_t> bytes;
    if (uint16_t code = ReadFilterFile(file, &bytes)) return code;
    return MakeTiffPicture(bytes.data(), bytes.size(), picture);
}
