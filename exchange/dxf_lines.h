// Segment records of the vector exports: the DXF LINE entity and the
// records of the formats that nothing selects (HPGL, XYZ, IGES; EPS in
// exchange/metafile_export.h). Every writer stores the file into
// gStreamFile and writes through the stream. Numbers always use a point.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

// ExportFormat (u16).
enum : uint16_t {
    kExportDxf = 2,
    kExportHpgl = 3,
    kExportEps = 4,
    kExportXyz = 5,
    kExportIges = 6,
};

// value as C's "%0.<decimals>f" in the C locale, whatever LC_NUMERIC says.
void AppendFixed(std::string* out, double value, int decimals);

// One segment record by format; a format outside 2..6 writes nothing and
// answers the format code, the others 0. Draw3DLine calls them while
// gExportDxf2D (or gExportDxf3D) is set. The 3D form drops z for every
// format but DXF.
int32_t ExportLine2D(float x1, float y1, float x2, float y2, int16_t format, HANDLE file);
int32_t ExportLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int16_t format,
                     HANDLE file);

// One LINE entity, y negated, each line ended by CR LF; the 2D form puts
// both ends at z "0.0000".
void WriteDxfLine2D(float x1, float y1, float x2, float y2, HANDLE file);
void WriteDxfLine3D(float x1, float y1, float z1, float x2, float y2, float z2, HANDLE file);
// "PD x,y;" and "PU x,y;" at 14.11 plotter units per unit, LF.
void WriteHpglPenDown(float x, float y, HANDLE file);
void WriteHpglPenUp(float x, float y, HANDLE file);
// The end point "x, y, 0.0000", LF.
void WriteXyzLine(float x1, float y1, float x2, float y2, HANDLE file);
// An entity 110 line, LF.
void WriteIgesLine(float x1, float y1, float x2, float y2, HANDLE file);
