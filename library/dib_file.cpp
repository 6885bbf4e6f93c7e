#include "library/dib_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

HPALETTE gDibPalette = nullptr;

constexpr DWORD kMaxDibFileBytes = 64u << 20;

}  // namespace

bool ReadDibFileBytes(const char* path, std::vector<uint8_t>* data) {
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE || !file) return false;
    DWORD size = GetFileSize(file, nullptr);
    bool ok = size != 0xFFFFFFFFu && size <= kMaxDibFileBytes;
    if (ok) {
        data->resize(size);
        DWORD got = 0;
        ok = size == 0 || (ReadFile(file, data->data(), size, &got, nullptr) && got == size);
    }
    CloseHandle(file);
    return ok;
}

// The bitmap after its 14-byte file header, copied to aligned storage.
bool ParseDibFile(const std::vector<uint8_t>& data, std::vector<uint32_t>* body, DibView* view) {
    if (data.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return false;
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, data.data(), sizeof fh);
    if (fh.bfType != 0x4D42) return false;
    const size_t bodySize = data.size() - sizeof fh;
    body->assign((bodySize + 3) / 4, 0);
    std::memcpy(body->data(), data.data() + sizeof fh, bodySize);
    const auto* base = reinterpret_cast<const uint8_t*>(body->data());
    const auto* ih = reinterpret_cast<const BITMAPINFOHEADER*>(base);
    if (ih->biSize < sizeof(BITMAPINFOHEADER) || ih->biCompression != BI_RGB || ih->biPlanes != 1) return false;
    int64_t width = ih->biWidth, height = ih->biHeight < 0 ? -int64_t(ih->biHeight) : ih->biHeight;
    int bpp = ih->biBitCount;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    int64_t colours = bpp <= 8 ? (ih->biClrUsed ? int64_t(ih->biClrUsed) : int64_t(1) << bpp) : 0;
    if (colours > 256) return false;
    uint64_t tableEnd = sizeof fh + uint64_t(ih->biSize) + uint64_t(colours) * sizeof(RGBQUAD);
    uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
    if (tableEnd > data.size() || fh.bfOffBits < tableEnd) return false;
    if (uint64_t(fh.bfOffBits) + stride * uint64_t(height) > data.size()) return false;
    view->info = reinterpret_cast<const BITMAPINFO*>(ih);
    view->bits = base + (fh.bfOffBits - sizeof fh);
    view->width = int(width);
    view->height = int(height);
    view->colours = int(colours);
    return true;
}

namespace {

HPALETTE PaletteFromTable(const DibView& view) {
    if (view.colours == 0) return nullptr;
    std::vector<uint8_t> bytes(sizeof(LOGPALETTE) + size_t(view.colours) * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(view.colours);
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(view.info) +
                                                         view.info->bmiHeader.biSize);
    for (int i = 0; i < view.colours; ++i) {
        palette->palPalEntry[i].peRed = table[i].rgbRed;
        palette->palPalEntry[i].peGreen = table[i].rgbGreen;
        palette->palPalEntry[i].peBlue = table[i].rgbBlue;
        palette->palPalEntry[i].peFlags = 0;
    }
    return CreatePalette(palette);
}

}  // namespace

void DrawDibFile(HWND, HDC dc, const char* path) {
    if (!dc || !path) return;
    std::vector<uint8_t> data;
    std::vector<uint32_t> body;
    DibView view;
    if (!ReadDibFileBytes(path, &data) || !ParseDibFile(data, &body, &view)) return;
    if (!gDibPalette) gDibPalette = PaletteFromTable(view);
    HPALETTE old = gDibPalette ? SelectPalette(dc, gDibPalette, FALSE) : nullptr;
    if (gDibPalette) RealizePalette(dc);
    SetDIBitsToDevice(dc, 0, 0, DWORD(view.width), DWORD(view.height), 0, 0, 0, UINT(view.height), view.bits,
                      view.info, DIB_RGB_COLORS);
    if (old) SelectPalette(dc, old, FALSE);
}

void ResetDibPalette() {
    // Deselected after every drawing, so it can go.
    if (gDibPalette) DeleteObject(gDibPalette);
    gDibPalette = nullptr;
}
