/*
 * Converts view pixels to world points and holds or snaps such points. ConvertPoint does the work
 * for both public conversions: it finds the depth on the wanted plane, then undoes perspective,
 * rotation and zoom in that order, and snaps last. Keeping a point inside the extents is a
 * separate step, ClampToViewLimits, which the conversion does not call. The settings come from the
 * active document, while the view's trigonometry, centre and plane come from globals that must
 * already match the view on screen.
 */
#include "editing/pointer.h"

#include <cmath>

#include "model/camera.h"
#include "model/document.h"
#include "model/units.h"

namespace {

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// The hit point's coordinate along the drawing plane's normal.
float LevelOfHitPoint(const HitRecord* record, int16_t plane) {
    // A plane that is neither front nor floor is treated as the side plane, whose normal is x.
    switch (plane) {
        case PlaneFront: return record->hitZ;
        case PlaneFloor: return record->hitY;
        default: return record->hitX;
    }
}

void ConvertPoint(int32_t x, int32_t y, float* wx, float* wy, float* wz, uint8_t snap,
                  const HitRecord* record, uint8_t divideByZoom) {
    if (!wx || !wy || !wz) return;
    const DesignSettings* settings = ActiveSettings();
    float px = float(x), py = float(y), pz;
    if (!settings) {
        *wx = px, *wy = py, *wz = 0.0f;
        return;
    }
    // A pixel fixes x and y alone, so the depth has to come from a plane: the one through the hit
    // point when an object was hit, otherwise the drawing plane in view coordinates. It must be
    // known before the perspective can be undone.
    if (record && record->object)
        pz = ComputeGridPlaneDepth(px, py, LevelOfHitPoint(record, settings->drawingPlane));
    else
        pz = SolvePlaneZ(px, py, gDrawingPlaneInView[0], gDrawingPlaneInView[1],
                         gDrawingPlaneInView[2], gDrawingPlaneInView[3]);
    if (gPerspectiveOn) UnapplyPerspective(&px, &py, &pz, gPerspectiveDistance, 0, 0, 0);
    UnrotatePointFromView(&px, &py, &pz, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                          gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                          gViewCentre[1], gViewCentre[2]);
    if (divideByZoom) {
        px = UnscaleByZoom(px);
        py = UnscaleByZoom(py);
        pz = UnscaleByZoom(pz);
    }
    // Snapping comes after the zoom is undone, because SnapToGrid3D measures its spacing in model
    // units.
    if (snap && settings->snapToGrid) SnapToGrid3D(settings, &px, &py, &pz);
    *wx = px, *wy = py, *wz = pz;
}

void ClampInto(float* v, float low, float high) {
    if (*v < low) *v = low;
    if (*v > high) *v = high;
}

// A locked origin line at o: the point stays on the reference's side.
void KeepSide(float reference, float* v, float origin) {
    // Sides are compared in whole units. With the origin at 100 and the reference at 150, a point
    // at 80 moves to 100 and one at 120 stays. A reference on the line passes both tests, so the
    // point is pinned to the line from either side.
    const int16_t r = TruncateTo16(reference), p = TruncateTo16(*v), o = TruncateTo16(origin);
    if (r >= o && p < o) *v = origin;
    else if (r <= o && p > o) *v = origin;
}

float SnapDown(float v, float g) {
    return float(std::floor(double(TruncateTo16(v)) / g) * g);
}

}  // namespace

int16_t TruncateTo16(float v) {
    // Written so that NaN fails the test too; converting such values to int32_t would be
    // undefined. Inside the range the low 16 bits are kept, so 40000 comes out as -25536.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return int16_t(uint16_t(uint32_t(int32_t(v))));
}

void ScreenToWorldPoint(int32_t x, int32_t y, float* wx, float* wy, float* wz, uint8_t snap,
                        const HitRecord* record, uint8_t divideByZoom) {
    ConvertPoint(x, y, wx, wy, wz, snap, record, divideByZoom);
}

void ScreenToWorldPointNoHitTest(int32_t x, int32_t y, float* wx, float* wy, float* wz,
                                 uint8_t snap, const HitRecord* record, uint8_t divideByZoom) {
    ConvertPoint(x, y, wx, wy, wz, snap, record, divideByZoom);
}

// Height y is held at the top alone, with no lower limit, while x and z are held at both ends. The
// locked origin lines are applied after the extents, so they have the last word.
void ClampToViewLimits(const float reference[3], float point[3]) {
    const DesignSettings* settings = ActiveSettings();
    if (!settings || !reference || !point) return;
    const float top = settings->extentTop, left = settings->extentLeft;
    const float bottom = settings->extentBottom, right = settings->extentRight;
    const bool lockX = settings->originMarkerX, lockY = settings->originMarkerY,
               lockZ = settings->originMarkerZ;
    switch (settings->drawingPlane) {
        case PlaneFront:
            ClampInto(&point[0], left, right);
            if (point[1] < top) point[1] = top;
            if (lockX) KeepSide(reference[0], &point[0], settings->gridOriginX);
            if (lockY) KeepSide(reference[1], &point[1], settings->gridOriginY);
            break;
        case PlaneFloor:
            ClampInto(&point[0], left, right);
            ClampInto(&point[2], top, bottom);
            if (lockX) KeepSide(reference[0], &point[0], settings->gridOriginX);
            if (lockZ) KeepSide(reference[2], &point[2], settings->gridOriginZ);
            break;
        case PlaneSide:
            ClampInto(&point[2], top, bottom);
            if (point[1] < top) point[1] = top;
            if (lockZ) KeepSide(reference[2], &point[2], settings->gridOriginZ);
            if (lockY) KeepSide(reference[1], &point[1], settings->gridOriginY);
            break;
        default: break;
    }
}

bool SnapToGrid3D(const DesignSettings* settings, float* x, float* y, float* z) {
    if (!settings || !x || !y || !z) return false;
    const float gx = DisplayToModel(settings->snapSpacingH, settings, 0);
    const float gy = DisplayToModel(settings->snapSpacingV, settings, 0);
    // Tested before anything is written, which keeps the point unchanged on failure and protects
    // the divisions in SnapDown.
    if (gx == 0.0f || gy == 0.0f) return false;
    *x = SnapDown(*x, gx);
    *y = SnapDown(*y, gy);
    *z = SnapDown(*z, gy);
    return true;
}

bool SnapToGrid2D(const DesignSettings* settings, int32_t x, int32_t y, float out[2]) {
    if (!settings || !out) return false;
    const float gx = DisplayToModel(settings->snapSpacingH, settings, 1);
    const float gy = DisplayToModel(settings->snapSpacingV, settings, 1);
    if (gx == 0.0f || gy == 0.0f) return false;
    // Rounds to the nearest line where SnapToGrid3D goes down: with a spacing of 10, 24 gives 20,
    // 25 gives 30 and -25 gives -20.
    out[0] = float(std::floor(double(x) / gx + 0.5) * gx);
    out[1] = float(std::floor(double(y) / gy + 0.5) * gy);
    return true;
}
