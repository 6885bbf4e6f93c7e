/*
 * Turns the two points of a drag into ordered bounds and reports the drag to the shell.
 * ConstrainedRect applies the Shift square first and DragRectFromPoints then scales by the zoom
 * and hands each axis to Span, which orders, rounds and centres it. UpdateDragReadouts works apart
 * from these and remembers the last point it showed.
 */
#include "editing/drag_rects.h"

#include <cmath>

#include "editing/pointer.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/units.h"

void (*gShowDragPositionReadout)(float x, float y) = nullptr;
void (*gShowDragSizeReadout)(float width, float height) = nullptr;
void (*gShowDragAngleReadout)(float degrees) = nullptr;

namespace {

int32_t Round16(float v) { return TruncateTo16(v + 0.5f); }

// One axis: low and high of the two values, the first value's side pushed
// outward by their difference when centred.
void Span(float v0, float v1, uint8_t centred, float* low, float* high, int32_t* iLow, int32_t* iHigh) {
    const bool firstLow = v0 < v1;
    *low = firstLow ? v0 : v1;
    *high = firstLow ? v1 : v0;
    *iLow = Round16(*low);
    *iHigh = Round16(*high);
    if (!centred) return;
    const float d = std::fabs(v1 - v0);
    // Doubles the span around the first value: 10 and 14 give 6 to 14, centred on 10. The
    // difference is rounded on its own, so the integer side need not equal the rounded float side.
    if (firstLow) *low -= d, *iLow -= Round16(d);
    else *high += d, *iHigh += Round16(d);
}

// The point last shown, relative to the grid origin; it is kept from one drag to the next.
float gLastRelative[2] = {0.0f, 0.0f};

}  // namespace

void DragRectFromPoints(float x0, float y0, float x1, float y1, float bounds[4], int32_t rect[4],
                        uint8_t scaleByZoom, uint8_t centred) {
    if (!bounds || !rect) return;
    if (scaleByZoom) {
        x0 = ScaleByZoom(x0), y0 = ScaleByZoom(y0), x1 = ScaleByZoom(x1), y1 = ScaleByZoom(y1);
    }
    Span(y0, y1, centred, &bounds[0], &bounds[2], &rect[1], &rect[3]);
    Span(x0, x1, centred, &bounds[1], &bounds[3], &rect[0], &rect[2]);
}

void ConstrainedRect(int16_t keyFlags, float x0, float y0, float x1, float y1, float bounds[4],
                     int32_t rect[4], uint8_t scaleByZoom, uint8_t centred) {
    // The height takes the width's size: from (0, 0) to (30, -10), y1 becomes -30. Without
    // vertical movement the square extends towards smaller y.
    if (keyFlags & 4) {
        const float d = std::fabs(x1 - x0);
        y1 = y1 > y0 ? y0 + d : y0 - d;
    }
    DragRectFromPoints(x0, y0, x1, y1, bounds, rect, scaleByZoom, centred);
}

void ConstrainedRectCopy(int16_t keyFlags, float x0, float y0, float x1, float y1, float bounds[4],
                         int32_t rect[4], uint8_t scaleByZoom, uint8_t centred) {
    ConstrainedRect(keyFlags, x0, y0, x1, y1, bounds, rect, scaleByZoom, centred);
}

bool IsDragRectFixed() { return false; }

void UpdateDragReadouts(float startX, float currentX, float startY, float currentY, int32_t mode) {
    const DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (!settings || !gActiveDesignView) return;
    // The y difference is reversed, so points with a smaller y than the grid origin read as
    // positive.
    const float rx = currentX - settings->gridOriginX, ry = settings->gridOriginY - currentY;
    // A repeated point sends nothing to the hooks, even if the start point or the mode differs.
    if (rx == gLastRelative[0] && ry == gLastRelative[1]) return;
    gLastRelative[0] = rx, gLastRelative[1] = ry;
    const float sx = ModelToDisplay(startX, settings, 1), sy = ModelToDisplay(startY, settings, 1);
    const float cx = ModelToDisplay(currentX, settings, 1), cy = ModelToDisplay(currentY, settings, 1);
    if (gShowDragPositionReadout)
        gShowDragPositionReadout(ModelToDisplay(rx, settings, 1), ModelToDisplay(ry, settings, 1));
    if (mode != 0 && mode != 8 && gShowDragSizeReadout) gShowDragSizeReadout(std::fabs(cx - sx), std::fabs(cy - sy));
    if (mode != 0 && mode != 4 && mode != 8 && gShowDragAngleReadout) {
        float length;
        // The angle runs from start to current point in display units; the factor converts radians
        // to degrees.
        gShowDragAngleReadout(AngleOfVector(sx, sy, cx, cy, &length) * 57.29578f);
    }
}
