// Internal view of the rasteriser for the other parts of the layer (controls,
// dialogs, resources). Not for the system's code.
#pragma once

#include "platform/gdi.h"
#include "platform/internal/surface.h"

#include <vector>

// The surface a DC draws on right now, the surface position of its logical
// (0, 0) and its clip rectangles in surface coordinates. False for DCs that
// have no pixels (metafile DCs, printer DCs outside a page, hidden windows).
bool PlatformDCTarget(HDC hdc, PlatformSurface** surface, POINT* origin, std::vector<RECT>* clip);

// A colour bitmap holding a copy of 0x00RRGGBB pixels (rows top-down).
HBITMAP PlatformCreateBitmapFromPixels(int width, int height, const uint32_t* pixels);

// A printer DC for the named CUPS printer, or for a PDF written to pdfPath
// when printer is null or empty. Null when neither can be used.
HDC PlatformCreatePrinterDC(const char* printer, const char* pdfPath);
