// Grids of the three drawing planes, the axes through the world origin and
// the grid variants of the navigation previews and of redirected output.
// Extents are top, left, bottom, right; the plane origin is x0, y0, z0.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Grid line colour of the design views.
constexpr COLORREF kGridColor = RGB(169, 176, 200);

// Projected y of the first origin marker, for the walk-through navigation.
extern float gOriginMarkerY;

// The grid lines of one plane (1 front, 2 floor, 3 side); coloured 0 draws
// black. Lines go to DrawGLGridLine while gDrawingToGL is set.
void DrawGridPlane(HDC dc, float stepA, float stepB, float offsetA, float offsetB,
                   const float* extents, uint8_t coloured, int16_t plane, const float* origin);
// The axes of one plane through the world origin; grey 1 draws grey and then
// the origin markers, 0 black without markers.
void DrawOriginAxes(HDC dc, const float* origin, const float* extents, uint8_t grey,
                    int16_t plane);
void DrawOriginMarkers(HDC dc);
// While output is redirected in view mode 1: the extents filled with the
// design's background colour on gOutputDC. The arguments are not used.
void FillExtentsRectInMetafile(HDC dc, float stepA, float stepB, float offsetA, float offsetB,
                               const float* extents, uint8_t coloured, int16_t plane,
                               const float* origin);
// Navigation preview grids: a front-plane grid with a framed, shadowed page,
// or a flat grid over the zoomed extents.
void DrawPreviewGridPlane(HDC dc, float stepA, float stepB, float offsetA, float offsetB,
                          const float* extents, uint8_t coloured, int16_t plane,
                          const float* origin);
void DrawPreviewGridFrame(HDC dc, float stepA, float stepB, float offsetA, float offsetB,
                          const float* extents, uint8_t coloured, int16_t plane,
                          const float* origin);
// Tick marks along the axes of a plane, while the design asks for them.
void DrawRulerTicks(HDC dc, int16_t plane, const float* extents, float stepA, float stepB,
                    const float* origin);
