// Vector exports of the design (DXF).
#pragma once

#include <cstdint>

// ExportFormat of the DXF writer.
constexpr uint16_t kExportDxf = 2;

// Writes the active design to path in format; 2D or 3D DXF by gExportDxf2D and gExportDxf3D.
void ExportDrawingToFile(uint16_t format, const char* path);
