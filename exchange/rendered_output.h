// Rendered images written as BMP files, for the print manager or a chosen file.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Set while an image export writes to a file the user chose.
extern uint8_t gImageToPath;

// The boxes of the rendered output.
extern const char kRenderMemoryError[];
extern const char kRenderFileError[];
extern const char kPrintManagerMissingTitle[];
extern const char kPrintManagerMissing[];

// Renders the active design view again at the quality of command 5377..5380
// (white backdrop, no grid) and writes it as a 24-bit BMP the size of the
// view: to path while gImageToPath is set, else as "PRINT3D.BMP" in the
// working directory, which then goes to the print manager. width and height
// are not used.
void OutputRenderedImage(int width, int height, uint16_t qualityCommand, const char* path);

// The OpenGL back buffer of the current viewport as bottom-up BGR rows, and
// its header in *header (40 bytes, 2952 pixels per metre). Both are malloc'd
// for the caller to free; null (and no header) without a context, an empty
// viewport or memory.
BYTE* ReadRenderPixels(BITMAPINFOHEADER** header);

// Writes the active design view's wire frame, on white, as a BMP at path.
// Leaves the view in the wire-frame style with the grid shown.
void ExportWireFrameBmp(const char* path);
