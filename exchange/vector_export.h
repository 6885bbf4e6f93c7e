// Vector exports of the design: a fixed header, the wire frame redrawn with
// Draw3DLine handing each segment to the format's record writer, a fixed
// trailer. Only DXF is ever selected; HPGL, EPS, XYZ and IGES and the
// model walker below are complete but nothing calls them.
#pragma once

#include <cstdint>

#include "exchange/dxf_lines.h"
#include "model/records.h"
#include "platform/win32.h"

// Writes the active design to path in format, replacing the file only when
// everything was written; 2D or 3D DXF by gExportDxf2D and gExportDxf3D. A
// file that cannot be created beeps; a failed write beeps and shows the
// "Export failed" box, the old file kept.
void ExportDrawingToFile(uint16_t format, const char* path);

// Header and trailer by format; path goes on only to the EPS header.
void WriteVectorExportHeader(uint16_t format, HANDLE file, const char* path);
void WriteVectorExportTrailer(uint16_t format, HANDLE file);
// The whole "hdrs" 1 and "tlrs" 1 templates; nothing when missing.
void WriteDxfHeader(HANDLE file);
void WriteDxfTrailer(HANDLE file);
// The bytes of the named resource of the program's own module, or null when
// it is missing; *handle (may be null on return) goes to FreeNamedResource.
const void* LockNamedResource(const char* type, const char* name, HGLOBAL* handle);
void FreeNamedResource(HGLOBAL handle);
// Up to size bytes of the named resource (no more than it holds) onto the
// stream, gStreamFile set to file; nothing when it is missing.
void WriteNamedResource(const char* type, const char* name, uint32_t size, HANDLE file);

// The model walker: every layer in list order, the objects of a visible one
// in list order, each by its anchor points in chain order (closed objects
// joined back to the first), then its children; dimensions (100 to 108)
// only through their children. Model x and y, no projection.
void ExportAllLayersCurves(LayerRecord* firstLayer, int16_t format, HANDLE file);
void ExportLayerCurves(LayerRecord* layer, int16_t format, HANDLE file);
void ExportShapeCurves(ObjectRecord* object, int16_t format, HANDLE file);
// One anchor-to-anchor segment: straight without tangents, else the Hermite
// cubic sampled at the design's curve steps.
void ExportHermiteSegment(ObjectRecord* object, PointRecord* a, PointRecord* b, int16_t format,
                          HANDLE file);
// A pen move; only HPGL writes one.
void ExportMoveTo(float x, float y, int16_t format, HANDLE file);
