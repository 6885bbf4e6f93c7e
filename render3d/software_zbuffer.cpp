/*
 * Scan-converts projected polygons into rows of depths and 24-bit colours, keeping the nearest
 * surface at each pixel, and copies finished rows to a window. RenderCapInSoftware prepares the
 * colour and the quad tables, then FillPolygonZ walks the scan lines: edges are collected, turned
 * into crossings, sorted by x and filled in pairs. FillPolygonZ owns the heap array each stage
 * returns and frees it after the next stage has read it. AllocateRenderBuffers makes the buffers
 * and also sets the cull origin that maps window coordinates to buffer cells, so it comes before a
 * fill into them. The quad tables are shared state and must match the quad being drawn in modes 4
 * and 5.
 */
#include "render3d/software_zbuffer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/camera.h"
#include "render3d/face_records.h"
#include "render3d/outline_vertices.h"
#include "render3d/shading.h"

RenderRect gRenderRect = {0, 0, 0, 0};
float** gDepthRows = nullptr;
uint8_t** gColourRows = nullptr;
int32_t gRenderRowPadding = 0;
float gQuadCornerPoints[4][3] = {};
float gQuadCornerNormals[4][3] = {};

namespace {

// Rows held by the buffers, for freeing them whatever gRenderRect says.
int32_t gAllocatedRows = 0;

// Stands in for an exact zero, through NonZero, so that the slope arithmetic in IntersectScanLine
// never divides by zero.
constexpr float kNoZero = 1e-8f;
constexpr int32_t kEdgeBytes = static_cast<int32_t>(sizeof(ScanEdge));

float NonZero(float v) { return v == 0.0f ? kNoZero : v; }

// v rounded to the nearest whole unit, halves up, held to [lo, hi] so that
// no float outside int range is cast. Rounding by trunc(v + 0.5) would move
// every negative coordinate a unit to the right.
int64_t RoundHeld(double v, int64_t lo, int64_t hi) {
    // With floor, -1.2 becomes floor(-0.7) = -1, where truncation would give 0.
    const double r = std::floor(v + 0.5);
    // The negated test also sends NaN to lo, so the cast below is reached only by a number within
    // the range.
    if (!(r > double(lo))) return lo;
    if (r > double(hi)) return hi;
    return static_cast<int64_t>(r);
}

// The colour shaded by the normal, as the flat colour of a polygon is.
void ShadeByNormal(const uint16_t hsv[3], const float n[3], uint16_t rgb[3]) {
    // Works on a copy because the caller's hsv is shaded again for other normals. Saturation and
    // value are widened to 32 bits only for the call and narrowed afterwards.
    uint16_t shaded[3] = {hsv[0], hsv[1], hsv[2]};
    int32_t saturation = shaded[1], value = shaded[2];
    ComputeFaceShade(0.98f, n[0], n[1], n[2], &saturation, &value, 1, 0);
    shaded[1] = static_cast<uint16_t>(saturation);
    shaded[2] = static_cast<uint16_t>(value);
    HsvToRgb(shaded, rgb);
}

void StorePixel(uint8_t* row, int64_t column, const uint16_t rgb[3]) {
    uint8_t* p = row + 3 * column;
    // Bytes go down in blue, green, red order, as a 24-bit DIB expects. Dividing by 257 undoes the
    // v * 257 widening, so 65535 becomes 255.
    p[0] = static_cast<uint8_t>(rgb[2] / 257);
    p[1] = static_cast<uint8_t>(rgb[1] / 257);
    p[2] = static_cast<uint8_t>(rgb[0] / 257);
}

void ShowNotEnoughMemory() {
    MessageBox(nullptr,
               "Not enough memory to render...try closing other applications, or reducing the size "
               "of your 3D window.",
               "Not Enough Memory...", MB_OK | MB_TASKMODAL);
}

}  // namespace

uint8_t AllocateRenderBuffers(HDC dc, HWND window) {
    // Releases the previous buffers first, so a repeated call after a resize doesn't leak them. It
    // also leaves gAllocatedRows at 0, which the failure path below relies on.
    FreeRenderBuffers();
    POINT origin = {0, 0};
    if (dc) GetWindowOrgEx(dc, &origin);
    gFaceCullOrigin[0] = origin.x;
    gFaceCullOrigin[1] = origin.y;
    RECT client = {0, 0, 0, 0};
    if (window) GetClientRect(window, &client);
    const int32_t width = client.right - client.left > 0 ? client.right - client.left : 0;
    const int32_t height = client.bottom - client.top > 0 ? client.bottom - client.top : 0;
    gRenderRect = {0, 0, width, height};
    // DIB rows are padded to a multiple of four bytes. For a width of 5, (120 + 31) / 32 = 4
    // words, so the stride is 16 bytes and the padding is 16 - 15 = 1.
    const int32_t stride = ((width * 24 + 31) / 32) * 4;
    gRenderRowPadding = stride - 3 * width;

    // An empty window still asks for one row pointer, because calloc of zero elements may return
    // null and would look like a failed allocation.
    const size_t rows = height > 0 ? size_t(height) : 1;
    gDepthRows = static_cast<float**>(std::calloc(rows, sizeof(float*)));
    gColourRows = static_cast<uint8_t**>(std::calloc(rows, sizeof(uint8_t*)));
    bool made = gDepthRows && gColourRows;
    // Set before the rows are made, so that FreeRenderBuffers can clean up a half-built buffer.
    // The calloc above leaves rows not yet reached null, and freeing null is harmless.
    if (made) gAllocatedRows = height;
    for (int32_t r = 0; made && r < height; ++r) {
        gDepthRows[r] = static_cast<float*>(std::malloc(size_t(width > 0 ? width : 1) * sizeof(float)));
        gColourRows[r] = static_cast<uint8_t*>(std::calloc(size_t(stride > 0 ? stride : 1), 1));
        made = gDepthRows[r] && gColourRows[r];
    }
    if (!made) {
        FreeRenderBuffers();
        ShowNotEnoughMemory();
        return 0;
    }
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t x = 0; x < width; ++x) gDepthRows[r][x] = kEmptyDepth;
        // Only the pixel bytes turn white; the padding at the end of the row keeps the zeros from
        // calloc.
        std::memset(gColourRows[r], 0xFF, size_t(3) * width);
    }
    return 1;
}

void FreeRenderBuffers() {
    // Uses its own row count rather than gRenderRect.height, which AllocateRenderBuffers
    // overwrites. Afterwards the count is 0 and both arrays are null, so a second call does
    // nothing.
    for (int32_t r = 0; r < gAllocatedRows; ++r) {
        if (gDepthRows) std::free(gDepthRows[r]);
        if (gColourRows) std::free(gColourRows[r]);
    }
    std::free(gDepthRows);
    std::free(gColourRows);
    gDepthRows = nullptr;
    gColourRows = nullptr;
    gAllocatedRows = 0;
}

void FillPolygonZ(const FaceVertex* vertices, int32_t count, const RenderRect* rect,
                  float** depthRows, uint8_t** colourRows, uint8_t cull, const uint16_t hsv[3],
                  int16_t mode) {
    if (!vertices || count < 1 || !rect || !depthRows || !colourRows || !hsv) return;
    float a, b, c, d;
    ComputeFragmentPlane(vertices, count, &a, &b, &c, &d);
    // Tested before any shading or edge work, so a culled polygon costs only its plane.
    if (cull && c > 0.0f) return;
    const float normal[3] = {a, b, c};
    uint16_t flat[3];
    // Used for the pixels in flat mode and for a lone last crossing in the other modes too.
    ShadeByNormal(hsv, normal, flat);

    float bounds[4];
    ComputeVertexBounds2D(vertices, count, bounds);
    // Scan lines outside the rectangle's rows write nothing.
    const int64_t firstRow = int64_t(gFaceCullOrigin[1]) + rect->top;
    const int64_t lastRow = firstRow + rect->height;
    // Holding both ends to the rectangle bounds the loop at height + 3 lines however far the
    // polygon reaches. The extra line on each side covers rounding, and FillScanLineSpans rejects
    // rows that fall outside.
    const int64_t from = RoundHeld(bounds[1], firstRow, lastRow) - 1;
    const int64_t to = RoundHeld(bounds[3], firstRow, lastRow) + 1;
    for (int64_t line = from; line <= to; ++line) {
        const float y = static_cast<float>(line);
        int32_t edgeCount = 0;
        ScanEdge* edges = CollectScanLineEdges(vertices, count, &edgeCount, y);
        if (!edges) continue;
        int32_t crossingCount = 0;
        FaceVertex* crossings = ComputeScanLineCrossings(edges, edgeCount, y, &crossingCount);
        // Each array is released as soon as the next stage has its own data, so the continue
        // statements below leave nothing allocated.
        FreeScanEdges(edges);
        if (!crossings) continue;
        FaceVertex* sorted = SortCrossingsByX(crossings, crossingCount);
        FreeCrossings(crossings);
        if (!sorted) continue;
        FillScanLineSpans(sorted, crossingCount, y, a, b, c, d, rect, depthRows, colourRows, mode,
                          hsv, flat);
        FreeCrossings(sorted);
    }
}

void ComputeVertexBounds2D(const FaceVertex* vertices, int32_t count, float bounds[4]) {
    if (!vertices || count < 1 || !bounds) return;
    bounds[0] = bounds[2] = vertices[0].x;
    bounds[1] = bounds[3] = vertices[0].y;
    for (int32_t i = 1; i < count; ++i) {
        if (vertices[i].x < bounds[0]) bounds[0] = vertices[i].x;
        if (vertices[i].x > bounds[2]) bounds[2] = vertices[i].x;
        if (vertices[i].y < bounds[1]) bounds[1] = vertices[i].y;
        if (vertices[i].y > bounds[3]) bounds[3] = vertices[i].y;
    }
}

ScanEdge* CollectScanLineEdges(const FaceVertex* vertices, int32_t count, int32_t* outCount,
                               float y) {
    if (outCount) *outCount = 0;
    if (!vertices || count < 1 || !outCount) return nullptr;
    ScanEdge* edges = nullptr;
    int32_t bytes = 0;
    for (int32_t i = 0; i < count; ++i) {
        const FaceVertex& p = vertices[i];
        const FaceVertex& q = vertices[(i + 1) % count];
        // An edge includes its larger y but not its smaller one, so a corner where the outline
        // passes through the line counts once. With edges 2 to 5 and 5 to 9 at y = 5, only the
        // first is taken. Horizontal edges never qualify, and a peak at the larger y counts twice,
        // which keeps the crossings paired.
        if (!((p.y >= y && y > q.y) || (p.y < y && y <= q.y))) continue;
        // AppendEdgeRecord has already freed the array when it fails, so there is nothing left to
        // release here.
        if (!AppendEdgeRecord(&edges, p.x, p.y, q.x, q.y, &bytes)) return nullptr;
        // A quad's edges carry their number for the corner tables.
        edges[bytes / kEdgeBytes - 1].flag = count == 4 ? static_cast<uint16_t>(i + 1) : 0;
    }
    *outCount = bytes / kEdgeBytes;
    return edges;
}

uint8_t AppendEdgeRecord(ScanEdge** array, float x0, float y0, float x1, float y1,
                         int32_t* byteSize) {
    if (!array || !byteSize || *byteSize < 0) return 0;
    void* grown = nullptr;
    // The size is an int32_t, so growth that would overflow it is treated like a failed realloc.
    if (*byteSize <= INT32_MAX - kEdgeBytes) grown = std::realloc(*array, size_t(*byteSize) + kEdgeBytes);
    if (!grown) {
        // A failed realloc leaves the old block alive, so it is freed here. Callers must not free
        // the array again.
        std::free(*array);
        *array = nullptr;
        *byteSize = -1;
        return 0;
    }
    *array = static_cast<ScanEdge*>(grown);
    (*array)[*byteSize / kEdgeBytes] = ScanEdge{x0, y0, x1, y1, 0};
    *byteSize += kEdgeBytes;
    return 1;
}

FaceVertex* ComputeScanLineCrossings(const ScanEdge* edges, int32_t count, float y,
                                     int32_t* outCount) {
    if (outCount) *outCount = 0;
    if (!edges || count < 1 || !outCount) return nullptr;
    FaceVertex* crossings = nullptr;
    int32_t size = 0;
    for (int32_t i = 0; i < count; ++i) {
        const float start[2] = {edges[i].x0, edges[i].y0}, end[2] = {edges[i].x1, edges[i].y1};
        float at[2];
        IntersectScanLine(start, end, at, y);
        // Depth stays 0 here; FillScanLineSpans solves it from the polygon's plane at each pixel.
        const float point[3] = {at[0], at[1], 0.0f};
        if (!AppendScreenPoint(&crossings, point, &size, 0) || size < 0) {
            FreePointArray(crossings);
            return nullptr;
        }
        // Passes the quad edge number on to InterpolateEdgeNormals, which uses it to find the two
        // corners to blend.
        crossings[size - 1].edgeMarker = static_cast<int16_t>(edges[i].flag);
    }
    *outCount = size;
    return crossings;
}

void IntersectScanLine(const float start[2], const float end[2], float out[2], float y) {
    if (!start || !end || !out) return;
    const float x0 = start[0], y0 = start[1], x1 = end[0], y1 = end[1];
    out[1] = y;
    // A line through an end returns that end's x exactly, without rounding from the division. A
    // vertical edge has the same x throughout.
    if (y == y0 || x1 == x0) {
        out[0] = x0;
    } else if (y == y1) {
        out[0] = x1;
    } else {
        // s is the slope dy / dx. From (0, 0) to (10, 20) at y = 5, s = 2 and x = 5 / 2 + 0 = 2.5.
        // The outer NonZero covers a quotient that becomes zero when narrowed to float.
        const float s = NonZero(static_cast<float>(double(NonZero(y1 - y0)) / NonZero(x1 - x0)));
        out[0] = static_cast<float>(double(NonZero(y - y0)) / s + x0);
    }
}

FaceVertex* SortCrossingsByX(const FaceVertex* crossings, int32_t count) {
    if (!crossings || count < 1) return nullptr;
    auto* sorted = static_cast<FaceVertex*>(std::malloc(size_t(count) * sizeof(FaceVertex)));
    if (!sorted) return nullptr;
    // Insertion sort, which suits the few crossings on a line. The strict comparison keeps
    // crossings with equal x in outline order.
    for (int32_t i = 0; i < count; ++i) {
        int32_t j = i;
        for (; j > 0 && sorted[j - 1].x > crossings[i].x; --j) sorted[j] = sorted[j - 1];
        sorted[j] = crossings[i];
    }
    return sorted;
}

void FillScanLineSpans(const FaceVertex* sorted, int32_t count, float y, float a, float b, float c,
                       float d, const RenderRect* rect, float** depthRows, uint8_t** colourRows,
                       int16_t mode, const uint16_t hsv[3], const uint16_t flatRgb[3]) {
    if (!sorted || count < 1 || !rect || !depthRows || !colourRows || !hsv || !flatRgb) return;
    const int64_t row = int64_t(y) - gFaceCullOrigin[1];
    // Rejecting the row here protects the row lookups below, since FillPolygonZ also passes lines
    // just outside the rectangle.
    if (!(row > rect->top && row < int64_t(rect->top) + rect->height)) return;
    float* depths = depthRows[row];
    uint8_t* colours = colourRows[row];
    const int64_t columnOffset = gFaceCullOrigin[0];
    const int64_t firstColumn = int64_t(rect->left) + 1;
    const int64_t lastColumn = int64_t(rect->left) + rect->width - 1;
    const float flatNormal[3] = {a, b, c};

    for (int32_t i = 0; i + 1 < count; i += 2) {
        const FaceVertex& left = sorted[i];
        const FaceVertex& right = sorted[i + 1];
        constexpr int64_t kFar = int64_t(1) << 40;
        // The wide limit keeps far-off coordinates from overflowing the 64-bit column arithmetic;
        // the actual clipping to the rectangle comes later.
        const int64_t start = RoundHeld(left.x, -kFar, kFar);
        const int64_t end = RoundHeld(right.x, -kFar, kFar);
        const double length = double(right.x) - left.x;

        float normals[2][3], normalStep[3];
        uint16_t ends[2][3];
        double colourStep[3] = {0, 0, 0};
        if (mode == FillInterpolated || mode == FillPerPixel) {
            InterpolateEdgeNormals(&left, &right, y, flatNormal, normals, normalStep);
            ShadeByNormal(hsv, normals[0], ends[0]);
            ShadeByNormal(hsv, normals[1], ends[1]);
            // Rounding both ends can make the span up to almost one pixel longer than length, so
            // dividing by length + 1 keeps the blend between the two end colours. From 1000 to
            // 2000 over a length of 4 the step is 200, and pixel 4 gets 1800.
            for (int k = 0; k < 3; ++k) colourStep[k] = (double(ends[1][k]) - ends[0][k]) / (length + 1.0);
        }
        const int64_t from = start > firstColumn + columnOffset ? start : firstColumn + columnOffset;
        const int64_t to = end < lastColumn + columnOffset ? end : lastColumn + columnOffset;
        for (int64_t x = from; x <= to; ++x) {
            // Counted from the unclipped start, so a span cut off at the left edge still has the
            // right colour and normal at its first visible pixel.
            const int64_t k = x - start;
            // The first pixel takes its depth at the exact crossing rather than at the rounded
            // column.
            const float z = SolvePlaneZ(k == 0 ? left.x : static_cast<float>(x), y, a, b, c, d);
            const int64_t column = x - columnOffset;
            // The comparison is strict, so at equal depth the surface drawn first stays. Points at
            // or beyond gPerspectiveDistance are not drawn.
            if (!(depths[column] < z && z < gPerspectiveDistance)) continue;
            depths[column] = z;
            uint16_t rgb[3] = {flatRgb[0], flatRgb[1], flatRgb[2]};
            if (mode == FillInterpolated) {
                for (int ch = 0; ch < 3; ++ch)
                    rgb[ch] = static_cast<uint16_t>(std::trunc(ends[0][ch] + double(k) * colourStep[ch] + 0.5));
            } else if (mode == FillPerPixel) {
                float n[3];
                for (int ch = 0; ch < 3; ++ch)
                    n[ch] = static_cast<float>(normals[0][ch] + double(k) * normalStep[ch]);
                ShadeByNormal(hsv, n, rgb);
            }
            StorePixel(colours, column, rgb);
        }
    }
    // With three crossings, 0 and 1 form a span and 2 is left over. It is drawn as a single pixel
    // in the flat colour, whatever the mode.
    if (count % 2) {
        const FaceVertex& last = sorted[count - 1];
        const int64_t column = RoundHeld(last.x, -(int64_t(1) << 40), int64_t(1) << 40) - columnOffset;
        if (column < firstColumn || column > lastColumn) return;
        const float z = SolvePlaneZ(last.x, y, a, b, c, d);
        if (!(depths[column] < z)) return;
        depths[column] = z;
        StorePixel(colours, column, flatRgb);
    }
}

void InterpolateEdgeNormals(const FaceVertex* left, const FaceVertex* right, float y,
                            const float flat[3], float normals[2][3], float step[3]) {
    if (!left || !right || !flat || !normals || !step) return;
    const FaceVertex* ends[2] = {left, right};
    for (int e = 0; e < 2; ++e) {
        // Marker k names the edge from corner k - 1 to corner k % 4, so marker 4 runs from corner
        // 3 back to corner 0.
        const int k = ends[e]->edgeMarker;
        if (k < 1 || k > 4) {
            for (int ch = 0; ch < 3; ++ch) normals[e][ch] = flat[ch];
            continue;
        }
        // Distances on the screen: the crossing has no depth of its own.
        const float* from = gQuadCornerPoints[k - 1];
        const float* to = gQuadCornerPoints[k % 4];
        const double edge = std::hypot(double(to[0]) - from[0], double(to[1]) - from[1]);
        const double along = std::hypot(double(ends[e]->x) - from[0], double(y) - from[1]);
        // The crossing's share of the edge: 4 units along an edge 10 long gives 0.4 of the way
        // from n0 to n1. An edge of no length takes n0.
        const double ratio = edge > 0.0 ? along / edge : 0.0;
        const float* n0 = gQuadCornerNormals[k - 1];
        const float* n1 = gQuadCornerNormals[k % 4];
        for (int ch = 0; ch < 3; ++ch) normals[e][ch] = static_cast<float>(n0[ch] + ratio * (double(n1[ch]) - n0[ch]));
    }
    // Same divisor as the colour step in FillScanLineSpans, so normals and colours advance alike
    // across a span.
    const double length = double(right->x) - left->x;
    for (int ch = 0; ch < 3; ++ch)
        step[ch] = static_cast<float>((double(normals[1][ch]) - normals[0][ch]) / (length + 1.0));
}

void BlitRenderRows(HDC dc, const RenderRect* rect, uint8_t** colourRows) {
    if (!dc || !rect || !colourRows) return;
    POINT origin = {0, 0};
    GetWindowOrgEx(dc, &origin);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = rect->width;
    // Rows are separate allocations, so each is sent as a bitmap of its own, one line high.
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    for (int32_t r = 0; r < rect->height; ++r) {
        if (!colourRows[r]) continue;
        SetDIBitsToDevice(dc, origin.x, origin.y + r, DWORD(rect->width), 1, 0, 0, 0, 1, colourRows[r],
                          &info, DIB_RGB_COLORS);
    }
}

void FreeScanEdges(ScanEdge* edges) { std::free(edges); }

void FreeCrossings(FaceVertex* crossings) { std::free(crossings); }

void RenderCapInSoftware(const FaceVertex* vertices, int32_t count, void* rect, void* depthRows,
                         void* colourRows, const uint16_t colour[3],
                         const float (*cornerNormals)[3], int16_t mode) {
    if (!vertices || count < 1 || !rect || !depthRows || !colourRows || !colour) return;
    uint16_t rgb[3] = {colour[0], colour[1], colour[2]};
    // Shading only ever darkens the value, so black would show no relief at all; it is drawn from
    // white instead.
    if (!rgb[0] && !rgb[1] && !rgb[2]) rgb[0] = rgb[1] = rgb[2] = 65535;
    uint16_t hsv[3];
    RgbToHsv(rgb, hsv);
    // Only quads need the tables: CollectScanLineEdges gives other polygons flag 0, and their
    // spans then use the flat normal.
    if (count == 4) {
        float a, b, c, d;
        ComputeFragmentPlane(vertices, count, &a, &b, &c, &d);
        for (int i = 0; i < 4; ++i) {
            gQuadCornerPoints[i][0] = vertices[i].x;
            gQuadCornerPoints[i][1] = vertices[i].y;
            gQuadCornerPoints[i][2] = vertices[i].z;
            const float own[3] = {a, b, c};
            const float* n = cornerNormals ? cornerNormals[i] : own;
            for (int ch = 0; ch < 3; ++ch) gQuadCornerNormals[i][ch] = n[ch];
        }
    }
    // Culling is off, so a cap is filled whichever way it faces.
    FillPolygonZ(vertices, count, static_cast<const RenderRect*>(rect), static_cast<float**>(depthRows),
                 static_cast<uint8_t**>(colourRows), 0, hsv, mode);
}
