// Rendered images written as BMP files, for the print manager or a chosen file.
#pragma once

#include <cstdint>

// Set while an image export writes to a file the user chose.
extern uint8_t gImageToPath;

// Renders the design at the quality of command 5377..5380 and writes a 24-bit
// BMP: to path while gImageToPath is set, else "PRINT3D.BMP" for the print manager.
void OutputRenderedImage(int width, int height, uint16_t qualityCommand, const char* path);
// Writes the wire-frame view as a BMP.
void ExportWireFrameBmp(const char* path);
