// Feeds arbitrary bytes to the layer's bitmap resource reader, as the picture
// of a bitmap resource loaded with LoadImage.
#include <cstdint>
#include <initializer_list>

#include "platform/resource_format.h"
#include "platform/win32.h"

namespace {

ResourcePicture gPicture = {"FUZZ", nullptr, 0, nullptr};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ResourceTables tables = [] {
        ResourceTables t;
        t.bitmaps = &gPicture;
        t.bitmapCount = 1;
        return t;
    }();
    static const bool registered = (PlatformRegisterResources(&tables), true);
    (void)registered;
    gPicture.data = data;
    gPicture.size = size;
    for (UINT flags : {0u, UINT(LR_LOADMAP3DCOLORS)}) {
        HANDLE bitmap = LoadImage(nullptr, "FUZZ", IMAGE_BITMAP, 0, 0, flags);
        if (bitmap) DeleteObject(static_cast<HBITMAP>(bitmap));
    }
    return 0;
}
