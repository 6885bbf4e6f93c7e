// Redirection of drawing to another device context while printing or
// exporting, and the line-export state of a running vector export.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern uint8_t gDrawToOutputDC;  // set while drawing goes to gOutputDC
extern HDC gOutputDC;
// Scale of view units to output units while drawing is redirected, and
// whether the output is a metafile (else a printer).
extern float gOutputScaleX;
extern float gOutputScaleY;
extern uint8_t gOutputIsMetafile;

// While set, segments that survive projection and clipping go to the export
// file as 2D (or, with only the second set, 3D) lines instead of the DC.
extern uint8_t gExportDxf2D;
extern uint8_t gExportDxf3D;
extern uint16_t gExportFormat;  // ExportFormat of the running export, else 0
extern HANDLE gExportFile;      // the open export file, else null
