/*
 * Turns TIFF bytes held in memory into a metafile picture by letting libtiff read them through
 * callbacks over one cursor struct. MakeTiffPicture checks the signature, opens the client handle,
 * checks the size, has the raster decoded whole and reads the resolution before closing, then
 * passes the repacked pixels on. The cursor is a local of that call, so the libtiff handle must be
 * closed before it returns.
 */
#include "filters/common/tiff_decode.h"

#include <tiffio.h>

#include <cstring>
#include <vector>

#include "filters/common/filter_support.h"

namespace {

struct Memory {
    const uint8_t* bytes;
    toff_t size;
    toff_t at;
};

tsize_t ReadMemory(thandle_t handle, tdata_t buffer, tsize_t length) {
    auto* m = static_cast<Memory*>(handle);
    if (length <= 0 || m->at >= m->size) return 0;
    const toff_t n = std::min<toff_t>(toff_t(length), m->size - m->at);
    std::memcpy(buffer, m->bytes + m->at, size_t(n));
    m->at += n;
    return tsize_t(n);
}

tsize_t WriteMemory(thandle_t, tdata_t, tsize_t) { return -1; }

// A target past the end is accepted and makes the next read return 0; one below zero fails and
// leaves the cursor where it was. The sum is signed so that a backward offset works.
toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(handle);
    toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
    const int64_t target = int64_t(base) + int64_t(offset);
    if (target < 0) return toff_t(-1);
    m->at = toff_t(target);
    return m->at;
}

int CloseMemory(thandle_t) { return 0; }

toff_t SizeOfMemory(thandle_t handle) { return static_cast<Memory*>(handle)->size; }

// Refusing to map makes libtiff fetch its data through ReadMemory.
int MapMemory(thandle_t, tdata_t*, toff_t*) { return 0; }

void UnmapMemory(thandle_t, tdata_t, toff_t) {}

bool LooksLikeTiff(const uint8_t* b, size_t size) {
    if (size < 8) return false;
    return (b[0] == 'I' && b[1] == 'I' && (b[2] == 42 || b[2] == 43) && b[3] == 0) ||
           (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43));
}

}  // namespace

uint16_t MakeTiffPicture(const uint8_t* bytes, size_t size, FilterPictureInfo* picture) {
    if (!bytes || !LooksLikeTiff(bytes, size)) return FilterInvalidData;
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    Memory memory{bytes, toff_t(size), 0};
    TIFF* tif = TIFFClientOpen("picture", "rm", &memory, ReadMemory, WriteMemory, SeekMemory, CloseMemory,
                               SizeOfMemory, MapMemory, UnmapMemory);
    if (!tif) return FilterIncomplete;
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    uint16_t result = 0;
    std::vector<uint32_t> pixels;
    if (!PictureSizeAllowed(width, height)) {
        result = width == 0 || height == 0 ? FilterInvalidData : FilterNoMemory;
    } else {
        std::vector<uint32_t> raster(size_t(width) * size_t(height));
        if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            result = FilterIncomplete;
        } else {
            pixels.resize(raster.size());
            // libtiff packs red into the low byte, so each pixel is repacked: 0xFF332211 becomes
            // 0x112233 and the alpha is dropped.
            for (size_t i = 0; i < raster.size(); ++i)
                pixels[i] = TIFFGetR(raster[i]) << 16 | TIFFGetG(raster[i]) << 8 | TIFFGetB(raster[i]);
        }
    }
    float resolution = 0.0f;
    uint16_t unit = RESUNIT_INCH;
    const bool hasResolution = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resolution) == 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFClose(tif);
    if (result) return result;
    double dotsPerInch = hasResolution ? resolution : 0.0;
    // Dots per centimetre become dots per inch, 100 giving 254. A unit that is neither inch nor
    // centimetre gives 0, the same value as a missing resolution.
    if (unit == RESUNIT_CENTIMETER) dotsPerInch *= 2.54;
    else if (unit != RESUNIT_INCH) dotsPerInch = 0.0;
    return MakePixelPicture(int32_t(width), int32_t(height), pixels, UnitsPerInchOf(dotsPerInch), picture);
}
