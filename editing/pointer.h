// A logical pixel of the active design view as a world point on the drawing
// plane (or on the plane through the point a press hit), held inside the
// design extents and on one side of a locked origin line, and snapped.
#pragma once

#include <cstdint>

#include "model/records.h"

// With a hit object in record the point lies on the plane parallel to the
// drawing plane through the hit point. divideByZoom undoes the zoom; snap
// snaps when the design snaps. Without an active document with settings the
// result is (x, y, 0).
void ScreenToWorldPoint(int32_t x, int32_t y, float* wx, float* wy, float* wz, uint8_t snap,
                        const HitRecord* record, uint8_t divideByZoom);
// The same conversion, for the text frames.
void ScreenToWorldPointNoHitTest(int32_t x, int32_t y, float* wx, float* wy, float* wz,
                                 uint8_t snap, const HitRecord* record, uint8_t divideByZoom);
// Holds point inside the extents of the active plane, and on the side of
// each locked origin line on which reference lies (on it when reference is).
void ClampToViewLimits(const float reference[3], float point[3]);
// Each coordinate to the grid line at or below its whole value (x by the
// horizontal snap spacing, y and z by the vertical one); false, unchanged,
// for a missing argument or a spacing of 0.
bool SnapToGrid3D(const DesignSettings* settings, float* x, float* y, float* z);
// The nearest zoomed grid point of (x, y) into out; false when a spacing is 0.
bool SnapToGrid2D(const DesignSettings* settings, int32_t x, int32_t y, float out[2]);
// Truncated toward zero and kept to 16 bits (0 for values beyond the i32
// range or NaN).
int16_t TruncateTo16(float v);
