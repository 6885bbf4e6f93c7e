// The held software renderer: projected polygons are scan-converted into a
// buffer of f32 depths and a 24-bit colour buffer, then copied to a window
// row by row. Modes: 3 flat, 4 colour interpolated along each span, 5 shaded
// per pixel. Nothing in the program calls it.
//
// Buffer pixel (column, row) is window pixel (x, y) minus gFaceCullOrigin;
// a larger depth is nearer the eye.
#pragma once

#include <cstdint>

#include "model/face_vertex.h"
#include "platform/win32.h"

struct RenderRect {
    int32_t left, top, width, height;  // left and top 0; the window's client size
};

enum : int16_t { FillFlat = 3, FillInterpolated = 4, FillPerPixel = 5 };

// Depth where nothing is drawn yet.
constexpr float kEmptyDepth = -32000.0f;

extern RenderRect gRenderRect;
extern float** gDepthRows;     // height rows of width depths
extern uint8_t** gColourRows;  // height rows of stride bytes, blue, green, red per pixel
extern int32_t gRenderRowPadding;  // stride - 3 x width

// One polygon edge crossing the current scan line; flag is the number 1..4
// of a quad's edge (from corner flag to the next), else 0.
struct ScanEdge {
    float x0, y0, x1, y1;
    uint16_t flag;
};

// Corners of the quad being filled (window x, y and depth) and their
// normals, read by modes 4 and 5.
extern float gQuadCornerPoints[4][3];
extern float gQuadCornerNormals[4][3];

// Sets the cull origin to the DC's window origin and gRenderRect to the
// window's client size, allocates both buffers and clears them (depths
// kEmptyDepth, colours white). On a failed allocation frees what was made,
// says so and returns 0.
uint8_t AllocateRenderBuffers(HDC dc, HWND window);
// Frees every row and both row arrays; nulls them.
void FreeRenderBuffers();

// Fills one polygon. With cull set a polygon whose plane's c > 0 is skipped.
// hsv is its colour; mode FillFlat, FillInterpolated or FillPerPixel.
void FillPolygonZ(const FaceVertex* vertices, int32_t count, const RenderRect* rect,
                  float** depthRows, uint8_t** colourRows, uint8_t cull, const uint16_t hsv[3],
                  int16_t mode);
// left, top, right, bottom of the vertices.
void ComputeVertexBounds2D(const FaceVertex* vertices, int32_t count, float bounds[4]);
// The edges (closing edge included) with y0 >= y > y1 or y0 < y <= y1; null
// when there are none or the array could not grow.
ScanEdge* CollectScanLineEdges(const FaceVertex* vertices, int32_t count, int32_t* outCount,
                               float y);
// Grows the array by one record (flag 0). On failure frees it, nulls it and
// sets the size to -1; returns 0 then.
uint8_t AppendEdgeRecord(ScanEdge** array, float x0, float y0, float x1, float y1,
                         int32_t* byteSize);
// One point (x, y, 0) per edge, its marker the edge's flag.
FaceVertex* ComputeScanLineCrossings(const ScanEdge* edges, int32_t count, float y,
                                     int32_t* outCount);
// out = the point of start -> end at y.
void IntersectScanLine(const float start[2], const float end[2], float out[2], float y);
// A new array of the crossings by ascending x; null when it cannot be made.
FaceVertex* SortCrossingsByX(const FaceVertex* crossings, int32_t count);
// Fills between crossings 0 and 1, 2 and 3, ...; an odd last crossing sets
// its one pixel. flatRgb is the polygon's shaded colour (RGB16).
void FillScanLineSpans(const FaceVertex* sorted, int32_t count, float y, float a, float b, float c,
                       float d, const RenderRect* rect, float** depthRows, uint8_t** colourRows,
                       int16_t mode, const uint16_t hsv[3], const uint16_t flatRgb[3]);
// Normals at the two span ends, blended along the quad edges their markers
// name (flat for a marker outside 1..4), and the step per pixel between them.
void InterpolateEdgeNormals(const FaceVertex* left, const FaceVertex* right, float y,
                            const float flat[3], float normals[2][3], float step[3]);
// One 24-bit row at a time at the DC's window origin.
void BlitRenderRows(HDC dc, const RenderRect* rect, uint8_t** colourRows);
void FreeScanEdges(ScanEdge* edges);
void FreeCrossings(FaceVertex* crossings);

// The face builder's software modes: a cap polygon (window x, y, depth)
// filled into the caller's buffers (a RenderRect, depth rows, colour rows),
// black as white. A quad's corners fill the corner tables, with
// cornerNormals or else the polygon's own normal.
void RenderCapInSoftware(const FaceVertex* vertices, int32_t count, void* rect, void* depthRows,
                         void* colourRows, const uint16_t colour[3],
                         const float (*cornerNormals)[3], int16_t mode);
