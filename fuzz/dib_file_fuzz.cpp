// Feeds arbitrary bytes to the bitmap-file loader: read from disk and drawn
// into a small memory bitmap, unscaled as the splash and texture previews
// and stretched as the object previews.
#include <cstdint>
#include <string>

#include "fuzz/scratch_file.h"
#include "library/dib_file.h"
#include "platform/win32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("dib_file", ".bmp", data, size);
    if (path.empty()) return 0;

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
    HGDIOBJ old = dc && bitmap ? SelectObject(dc, bitmap) : nullptr;
    if (old) {
        DrawDibFile(nullptr, dc, path.c_str());
        DrawDibFileStretched(nullptr, dc, path.c_str(), 32, 32);
        SelectObject(dc, old);
    }
    ResetDibPalette();
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return 0;
}
