// Pictures drawn from Windows bitmap files (the splash and About boxes).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"

// The header, colour table and bits of a file, checked against its length.
struct DibView {
    const BITMAPINFO* info;
    const void* bits;
    int width;
    int height;  // absolute
    int colours;
};

// The whole file, at most 64 MB; false when it cannot be read.
bool ReadDibFileBytes(const char* path, std::vector<uint8_t>* data);
// An uncompressed bitmap of 1, 4, 8, 24 or 32 bits from the file's bytes,
// at most 32767 pixels a side, its rows within the file. The view points
// into body, which receives the bytes after the file header.
bool ParseDibFile(const std::vector<uint8_t>& data, std::vector<uint32_t>* body, DibView* view);

// Reads a BMP file and draws it 1:1 at (0, 0) of the DC, realising a palette
// built from its colour table; draws nothing when the file cannot be read or
// is not a well-formed uncompressed bitmap.
void DrawDibFile(HWND hwnd, HDC dc, const char* path);
// Forgets the cached picture palette.
void ResetDibPalette();
