/*
 * Draws bitmap files on a device context and hands out their contents for direct reading. The
 * drawing path loads a file into gDibMemory, with its rows at gDibBitsOffset, locks the block,
 * selects a palette if the bitmap has colours, draws and frees the block. gDibPalette outlives
 * that block: it is built from the first bitmap that needs one and reused until ResetDibPalette,
 * so the reset belongs between bitmaps with different colours. LoadDibPixels uses none of these
 * globals and copies its block into the caller's vector.
 */
#include "library/dib_file.h"

#include <cstdlib>
#include <cstring>

HGLOBAL gDibMemory = nullptr;
DWORD gDibBitsOffset = 0;
HPALETTE gDibPalette = nullptr;

namespace {

constexpr SIZE_T kFirstBlockBytes = 1064;  // a 40-byte header and 256 colours

// A negative height marks rows stored top down, so the count is its magnitude. PlanLayout's limit
// of 32767 keeps the negation from overflowing for loaded files.
int Rows(const BITMAPINFOHEADER& header) { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }

// Selects and realises the palette a bitmap with colours needs; false when
// there is none to draw with. *old receives the DC's palette to put back.
bool SelectDibPalette(HDC dc, const BITMAPINFOHEADER& header, HPALETTE* old) {
    *old = nullptr;
    // Bitmaps deeper than 8 bits are loaded with no colours and are drawn without a palette.
    if (header.biClrUsed == 0) return true;
    if (!gDibPalette) gDibPalette = CreateDibPalette(&header);
    if (!gDibPalette) return false;
    *old = SelectPalette(dc, gDibPalette, FALSE);
    RealizePalette(dc);
    return true;
}

// Runs draw on the locked block with its palette selected.
template <typename Draw>
void DrawLockedDib(HDC dc, Draw draw) {
    // With no block loaded, BlitDib and StretchDib end here and draw nothing.
    if (!gDibMemory || !dc) return;
    const BYTE* block = static_cast<const BYTE*>(GlobalLock(gDibMemory));
    if (!block) return;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block);
    HPALETTE old = nullptr;
    if (SelectDibPalette(dc, info->bmiHeader, &old)) {
        draw(info, block + gDibBitsOffset);
        // Deselected again, so that ResetDibPalette may delete it.
        if (old) SelectPalette(dc, old, FALSE);
    }
    GlobalUnlock(gDibMemory);
}

// Loads the file into a fresh gDibMemory, draws it and frees the block.
template <typename Draw>
void DrawLoadedFile(HWND window, HDC dc, const char* path, Draw draw) {
    if (!dc || !path) return;
    gDibMemory = GlobalAlloc(GMEM_MOVEABLE, kFirstBlockBytes);
    if (!gDibMemory) return;
    // The handle goes in by address because loading may replace it; GlobalFree below must get the
    // current one, also after a failed load.
    if (LoadDibFile(window, path, &gDibMemory, &gDibBitsOffset)) draw();
    GlobalFree(gDibMemory);
    gDibMemory = nullptr;
}

}  // namespace

void ResetDibPalette() {
    if (gDibPalette) DeleteObject(gDibPalette);
    gDibPalette = nullptr;
}

HPALETTE CreateDibPalette(const BITMAPINFOHEADER* header) {
    if (!header) return nullptr;
    // A stock object, which needs no deletion by the caller.
    if (header->biClrUsed == 0) return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    const WORD count = LOWORD(header->biClrUsed);
    // LOGPALETTE already contains one entry, so this leaves one to spare. CreatePalette copies the
    // entries, which lets the buffer go right after it.
    auto* palette = static_cast<LOGPALETTE*>(std::calloc(1, sizeof(LOGPALETTE) + size_t(count) * sizeof(PALETTEENTRY)));
    if (!palette) return nullptr;
    palette->palVersion = 0x300;
    palette->palNumEntries = count;
    // The table starts biSize bytes in and stores each colour as blue, green, red and a spare
    // byte: 10 20 30 00 gives red 30, green 20, blue 10.
    const BYTE* table = reinterpret_cast<const BYTE*>(header) + header->biSize;
    for (WORD i = 0; i < count; ++i) {
        palette->palPalEntry[i].peRed = table[i * 4 + 2];
        palette->palPalEntry[i].peGreen = table[i * 4 + 1];
        palette->palPalEntry[i].peBlue = table[i * 4];
        palette->palPalEntry[i].peFlags = 0;
    }
    HPALETTE made = CreatePalette(palette);
    std::free(palette);
    return made;
}

void BlitDib(HWND, HDC dc) {
    DrawLockedDib(dc, [dc](const BITMAPINFO* info, const void* bits) {
        // WORD keeps the low 16 bits, enough for the loader's limit of 32767 a side.
        const DWORD width = WORD(info->bmiHeader.biWidth), rows = WORD(Rows(info->bmiHeader));
        SetDIBitsToDevice(dc, 0, 0, width, rows, 0, 0, 0, UINT(rows), bits, info, DIB_RGB_COLORS);
    });
}

void StretchDib(HWND, HDC dc, int width, int height) {
    DrawLockedDib(dc, [=](const BITMAPINFO* info, const void* bits) {
        StretchDIBits(dc, 0, 0, width, height, 0, 0, info->bmiHeader.biWidth, Rows(info->bmiHeader), bits, info,
                      DIB_RGB_COLORS, SRCCOPY);
    });
}

void DrawDibFile(HWND window, HDC dc, const char* path) {
    DrawLoadedFile(window, dc, path, [=] { BlitDib(window, dc); });
}

void DrawDibFileStretched(HWND window, HDC dc, const char* path, int width, int height) {
    DrawLoadedFile(window, dc, path, [=] { StretchDib(window, dc, width, height); });
}

bool LoadDibPixels(const char* path, std::vector<uint32_t>* body, DibView* view) {
    if (!path || !body || !view) return false;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, kFirstBlockBytes);
    if (!memory) return false;
    DWORD bitsOffset = 0;
    bool ok = LoadDibFile(nullptr, path, &memory, &bitsOffset);
    // The block stays null both when loading failed and when the lock did, which is why the return
    // value tests it along with ok.
    const BYTE* block = ok ? static_cast<const BYTE*>(GlobalLock(memory)) : nullptr;
    if (block) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, block, sizeof header);
        // The pixel readers convert no 16-bit rows.
        ok = header.biBitCount != 16;
        if (ok) {
            const SIZE_T bytes = GlobalSize(memory);
            // Rounded up to whole 32-bit elements, so 1065 bytes take 267. That element type also
            // aligns the start for the BITMAPINFO cast below.
            body->assign((bytes + 3) / 4, 0);
            std::memcpy(body->data(), block, bytes);
            const auto* base = reinterpret_cast<const BYTE*>(body->data());
            // The view points into body and owns nothing: it holds only as long as the vector is
            // neither resized nor destroyed.
            view->info = reinterpret_cast<const BITMAPINFO*>(base);
            view->bits = base + bitsOffset;
            view->width = int(header.biWidth);
            view->height = Rows(header);
            view->colours = int(header.biClrUsed);
        }
        GlobalUnlock(memory);
    }
    GlobalFree(memory);
    return ok && block;
}
