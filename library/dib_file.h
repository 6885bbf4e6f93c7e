// Pictures drawn from Windows bitmap files (the splash and About boxes).
#pragma once

#include "platform/win32.h"

// Reads a BMP file and draws it 1:1 at (0, 0) of the DC, realising a palette
// built from its colour table; draws nothing when the file cannot be read or
// is not a well-formed uncompressed bitmap.
void DrawDibFile(HWND hwnd, HDC dc, const char* path);
// Forgets the cached picture palette.
void ResetDibPalette();
