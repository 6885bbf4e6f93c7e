// The segment primitive: every wire-frame edge, drag outline and exported
// line goes through Draw3DLine, which sends it to the given DC, to the
// redirected output DC or to the export file. Also the pixel-level line
// routines on the active design view and on the output DC.
#pragma once

#include <cstdint>

#include "model/output_redirection.h"
#include "model/records.h"
#include "platform/win32.h"

// Model-coordinate segment through the camera onto dc (or gOutputDC / the
// export file by the redirection state). dc may be null while redirected.
void Draw3DLine(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2,
                uint8_t zoom);
// The same segment on gOutputDC at the output scales.
void Draw3DLineInMetafile(float x1, float y1, float z1, float x2, float y2, float z2);

// View coordinates scaled by the output scales onto gOutputDC, unclipped;
// only while drawing is redirected.
void MoveToInMetafile(float x, float y);
void LineToInMetafile(float x, float y);
void SegmentInMetafile(float x1, float y1, float x2, float y2);

// Pixel coordinates of the active design view, zoomed when zoom is set; drawn
// with the pen and raster mode already on the view's own DC.
void MoveToOnDrawWnd(int16_t x, int16_t y, uint8_t zoom);
void LineToOnDrawWnd(int16_t x, int16_t y, uint8_t zoom);
void DrawLineOnDrawWnd(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t zoom);

// Inverting red outline of a band of the given thickness around the floor
// segment (x, z of both ends); leaves the DC in R2_NOTXORPEN.
void DrawThickSegmentXor(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2,
                         float thickness);

// Screen line width of an object: always 1.
int16_t GetObjectLineWidth(const ObjectRecord* object, int32_t unused);

// Pixel rule of the drawing code: add 0.5, truncate toward zero, clamp to i16.
int16_t ToPixel16(float v);
