// Feeds arbitrary bytes as a metafile to the walk that turns its records
// into shapes; the first two bytes give the units per inch.
#include <cstdint>

#include "exchange/filter_import.h"
#include "fuzz/import_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    FuzzDocument document;
    FilterPictureInfo picture = {};
    picture.unitsPerInch = uint16_t(data[0] | data[1] << 8);
    picture.metafile = SetMetaFileBitsEx(UINT(size - 2), data + 2);
    if (!picture.metafile) return 0;
    gImportKind = data[0] & 1 ? 2 : 1;
    HDC dc = GetDC(gActiveDesignView);
    ImportMetafile(dc, gActiveDesignView, &picture);
    ReleaseDC(gActiveDesignView, dc);
    DeleteMetaFile(picture.metafile);
    return 0;
}
