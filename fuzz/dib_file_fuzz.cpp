// Feeds arbitrary bytes to the bitmap-file picture of the splash and About
// boxes: read from disk and drawn into a small memory bitmap.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "library/dib_file.h"
#include "platform/win32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_dib_file_" + std::to_string(getpid()) + ".bmp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
    HGDIOBJ old = dc && bitmap ? SelectObject(dc, bitmap) : nullptr;
    if (old) {
        DrawDibFile(nullptr, dc, path.c_str());
        SelectObject(dc, old);
    }
    ResetDibPalette();
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return 0;
}
