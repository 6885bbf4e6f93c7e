// Uncompressed 24-bit Windows bitmap files: the 14-byte file header, the
// 40-byte info header and bottom-up rows of blue, green, red, no colour table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

// Bytes of one row of width 24-bit pixels: width x 3 rounded up to 4.
size_t BmpRowStride(int32_t width);

// Fills info for a bottom-up 24-bit image of width x height, with the given
// resolution in pixels per metre both ways.
void FillBmpInfoHeader(BITMAPINFOHEADER* info, int32_t width, int32_t height, LONG pixelsPerMetre);

// Writes info (biSizeImage bytes of bits follow it) as a file at path: file
// size 54 + image size, pixel rows at 54. The file takes the place of an old
// one only when every write and the close succeeded; false otherwise.
bool WriteBmpFile(const char* path, const BITMAPINFOHEADER& info, const void* bits);
