// Pictures drawn from Windows bitmap files: the splash and About boxes, the
// symbol bar's texture and object previews. Each drawing loads the file into
// gDibMemory and frees it again; only the palette is kept between drawings.
#pragma once

#include <cstdint>
#include <vector>

#include "library/bmp_loader.h"
#include "platform/win32.h"

// The block of the bitmap being drawn (see LoadDibFile), or null.
extern HGLOBAL gDibMemory;
// Offset of its pixel rows: header and colour table.
extern DWORD gDibBitsOffset;
// The palette made from the first bitmap with colours drawn since the last
// ResetDibPalette, used for every later one; or null.
extern HPALETTE gDibPalette;

// Deletes the cached palette and forgets it.
void ResetDibPalette();

// Load the file and draw it at (0, 0) of the DC, unscaled or stretched to
// width x height; a file the loader refuses draws nothing. Nothing without a
// DC. The window is not used.
void DrawDibFile(HWND window, HDC dc, const char* path);
void DrawDibFileStretched(HWND window, HDC dc, const char* path, int width, int height);

// Draw the loaded gDibMemory at (0, 0), realising gDibPalette (made first
// when needed) for a bitmap with colours; nothing without a block, a DC or
// a palette.
void BlitDib(HWND window, HDC dc);
void StretchDib(HWND window, HDC dc, int width, int height);
// The palette of a header followed by its colour table: the default palette
// for a header without colours; null when it cannot be made.
HPALETTE CreateDibPalette(const BITMAPINFOHEADER* header);

// A bitmap of 1, 4, 8, 24 or 32 bits read with LoadDibFile, for reading its
// pixels: the block's bytes copied to aligned storage.
struct DibView {
    const BITMAPINFO* info;
    const void* bits;
    int width;
    int height;  // absolute
    int colours;
};
bool LoadDibPixels(const char* path, std::vector<uint32_t>* body, DibView* view);
