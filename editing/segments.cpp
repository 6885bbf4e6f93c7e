/*
 * Turns model segments into lines on a DC or in an export file. Draw3DLine zooms on request,
 * projects through the camera, drops what falls outside a coordinate window and then picks the
 * destination from global state; redirection to the output DC is tested first and excludes the
 * export. The flat routines skip the camera: those for the output DC multiply by its scales, those
 * for the view fetch and release its DC on each call. Float positions are rounded and clamped by
 * ToPixel16 before GDI gets them.
 */
#include "editing/segments.h"

#include <cmath>

#include "exchange/dxf_lines.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/units.h"
#include "model/window_wrappers.h"

namespace {

// This lies below the 16-bit limit of 32767, so a segment that passes the test is never bent by
// clamping. A segment with either end outside is dropped whole, not shortened.
constexpr float kSegmentWindow = 30000.0f;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and
// throw the line across the view.
int16_t Clamp16(int32_t v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(v);
}

// Strictly inside the window on both axes; NaN fails every comparison.
bool InsideWindow(float x1, float y1, float x2, float y2) {
    return x1 < kSegmentWindow && y1 < kSegmentWindow && x1 > -kSegmentWindow &&
           y1 > -kSegmentWindow && x2 < kSegmentWindow && y2 < kSegmentWindow &&
           x2 > -kSegmentWindow && y2 > -kSegmentWindow;
}

// Projects in place; false when nothing of the segment lies before the eye.
bool ProjectVisibleSegment(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2) {
    // The cut flags are globals, so they are cleared first to keep an earlier segment's result
    // from counting. With only one end cut, the rest is still visible and is kept.
    gClipStartCut = gClipEndCut = 0;
    ProjectSegment(x1, y1, z1, x2, y2, z2, gPerspectiveOn);
    return !(gClipStartCut && gClipEndCut);
}

bool OutputActive() { return gDrawToOutputDC == 1 && gOutputDC; }

}  // namespace

int16_t ToPixel16(float v) { return Clamp16(RoundHalfUpToInt(v)); }

void Draw3DLine(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2,
                uint8_t zoom) {
    // The zoom flag is not passed on; on the output DC the output scales set the size instead.
    if (gDrawToOutputDC == 1) {
        Draw3DLineInMetafile(x1, y1, z1, x2, y2, z2);
        return;
    }
    if (!dc) return;
    if (zoom) {
        // Zoom applies to the model coordinates, so it must come before the projection.
        x1 = ScaleByZoom(x1), y1 = ScaleByZoom(y1), z1 = ScaleByZoom(z1);
        x2 = ScaleByZoom(x2), y2 = ScaleByZoom(y2), z2 = ScaleByZoom(z2);
    }
    if (!ProjectVisibleSegment(&x1, &y1, &z1, &x2, &y2, &z2)) return;
    if (!InsideWindow(x1, y1, x2, y2)) return;
    // Projection works in place, so both exports receive projected values, and only segments
    // inside the window. The 2D export wins when both flags are set.
    if (gExportDxf2D == 1) {
        ExportLine2D(x1, y1, x2, y2, static_cast<int16_t>(gExportFormat), gExportFile);
        return;
    }
    if (gExportDxf3D == 1) {
        ExportLine3D(x1, y1, z1, x2, y2, z2, static_cast<int16_t>(gExportFormat), gExportFile);
        return;
    }
    MoveToPoint(dc, ToPixel16(x1), ToPixel16(y1));
    LineTo(dc, ToPixel16(x2), ToPixel16(y2));
}

void Draw3DLineInMetafile(float x1, float y1, float z1, float x2, float y2, float z2) {
    if (!OutputActive()) return;
    if (!ProjectVisibleSegment(&x1, &y1, &z1, &x2, &y2, &z2)) return;
    // Scaling comes before the window test so that the test sees the final coordinates: 20000 at a
    // scale of 2 becomes 40000 and is dropped.
    x1 = static_cast<float>(static_cast<double>(x1) * gOutputScaleX);
    x2 = static_cast<float>(static_cast<double>(x2) * gOutputScaleX);
    y1 = static_cast<float>(static_cast<double>(y1) * gOutputScaleY);
    y2 = static_cast<float>(static_cast<double>(y2) * gOutputScaleY);
    if (!InsideWindow(x1, y1, x2, y2)) return;
    MoveToPoint(gOutputDC, ToPixel16(x1), ToPixel16(y1));
    LineTo(gOutputDC, ToPixel16(x2), ToPixel16(y2));
}

void MoveToInMetafile(float x, float y) {
    if (!OutputActive()) return;
    MoveToPoint(gOutputDC, ToPixel16(static_cast<float>(static_cast<double>(x) * gOutputScaleX)),
                ToPixel16(static_cast<float>(static_cast<double>(y) * gOutputScaleY)));
}

void LineToInMetafile(float x, float y) {
    if (!OutputActive()) return;
    LineTo(gOutputDC, ToPixel16(static_cast<float>(static_cast<double>(x) * gOutputScaleX)),
           ToPixel16(static_cast<float>(static_cast<double>(y) * gOutputScaleY)));
}

void SegmentInMetafile(float x1, float y1, float x2, float y2) {
    MoveToInMetafile(x1, y1);
    LineToInMetafile(x2, y2);
}

namespace {

// Zooming can carry a valid pixel past 16 bits, so the result is clamped again; without zoom the
// value passes unchanged.
int16_t ZoomPixel(int16_t v, uint8_t zoom) { return zoom ? Clamp16(ScaleIntByZoom(v)) : v; }

// The active view's own DC, or null.
HDC GetDrawWndDC() { return gActiveDesignView ? GetDC(gActiveDesignView) : nullptr; }

}  // namespace

// The position set here has to last until LineToOnDrawWnd fetches the DC again. That works because
// the view keeps its own DC; with a shared one, the position would be lost on release.
void MoveToOnDrawWnd(int16_t x, int16_t y, uint8_t zoom) {
    HDC dc = GetDrawWndDC();
    if (!dc) return;
    MoveToPoint(dc, ZoomPixel(x, zoom), ZoomPixel(y, zoom));
    ReleaseDC(gActiveDesignView, dc);
}

void LineToOnDrawWnd(int16_t x, int16_t y, uint8_t zoom) {
    HDC dc = GetDrawWndDC();
    if (!dc) return;
    LineTo(dc, ZoomPixel(x, zoom), ZoomPixel(y, zoom));
    ReleaseDC(gActiveDesignView, dc);
}

void DrawLineOnDrawWnd(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t zoom) {
    HDC dc = GetDrawWndDC();
    if (!dc) return;
    MoveToPoint(dc, ZoomPixel(x1, zoom), ZoomPixel(y1, zoom));
    LineTo(dc, ZoomPixel(x2, zoom), ZoomPixel(y2, zoom));
    ReleaseDC(gActiveDesignView, dc);
}

void DrawThickSegmentXor(HDC dc, float x1, float, float z1, float x2, float, float z2,
                         float thickness) {
    if (!dc || !gActiveDocument || !gActiveDocument->settings) return;
    constexpr float kHalfPi = 1.57079632679f;
    const float half = thickness / 2.0f;
    float length = 0.0f;
    const float forward = AngleOfVector(x1, z1, x2, z2, &length);
    const float backward = AngleOfVector(x2, z2, x1, z1, &length);
    // Band corners in the floor plane: (x, z) around A and B.
    float corner[4][2];
    // Backward is forward turned by half a circle, so backward minus a quarter turn points to the
    // same side as forward plus one. For A (0, 0), B (100, 0) and thickness 10 the corners are (0,
    // 5), (100, 5), (100, -5) and (0, -5), which run round the band without crossing.
    PolarToCartesian(forward + kHalfPi, half, &corner[0][0], &corner[0][1]);
    PolarToCartesian(backward - kHalfPi, half, &corner[1][0], &corner[1][1]);
    PolarToCartesian(backward + kHalfPi, half, &corner[2][0], &corner[2][1]);
    PolarToCartesian(forward - kHalfPi, half, &corner[3][0], &corner[3][1]);
    const float base[4][2] = {{x1, z1}, {x2, z2}, {x2, z2}, {x1, z1}};
    float view[4][3];
    for (int i = 0; i < 4; ++i) {
        view[i][0] = base[i][0] + corner[i][0];
        view[i][1] = 0.0f;
        view[i][2] = base[i][1] + corner[i][1];
    }
    // ProjectSegment takes two ends at a time, so each long side of the band is projected as one
    // segment.
    for (int pair = 0; pair < 4; pair += 2) {
        float* a = view[pair];
        float* b = view[pair + 1];
        ProjectSegment(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], gPerspectiveOn);
    }
    POINT polygon[4];
    for (int i = 0; i < 4; ++i) polygon[i] = {ToPixel16(view[i][0]), ToPixel16(view[i][1])};
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush keeps the inside untouched, so only the outline is inverted and a second
    // identical call removes it.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    SetROP2(dc, R2_NOTXORPEN);
    Polygon(dc, polygon, 4);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

int16_t GetObjectLineWidth(const ObjectRecord*, int32_t) { return 1; }
