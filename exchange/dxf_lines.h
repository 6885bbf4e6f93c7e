// Line records of the vector exports.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// One line of the segment in the given ExportFormat; only DXF (2) writes.
void ExportLine2D(float x1, float y1, float x2, float y2, int16_t format, HANDLE file);
void ExportLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int16_t format,
                  HANDLE file);
