/*
 * Selects objects or points by a rectangle, tests a press against a point's handle, and moves the
 * selection so that a corner meets the grid. Whole-object selection demands that the complete box
 * lies inside, while the point functions use the box merely to skip objects and then test the
 * points one by one. Rectangles passed in must be normalised, as PtInRect finds nothing in one
 * whose sides are swapped.
 */
#include "editing/rect_selection.h"

#include "editing/drag_protocol.h"
#include "editing/hit_testing.h"
#include "model/bounds.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/selection.h"
#include "model/units.h"

namespace {

// A 2D box (top, left, bottom, right) rounded into a RECT and grown by 2.
RECT GrownRect(const float box[4]) {
    // The box stores y before x, hence the index order 1, 0, 3, 2. Growing it also gives a flat
    // box an area, without which IntersectRect would never report a meeting: a horizontal line at
    // y 50 becomes 48 to 52.
    RECT r = {RoundHalfUpToInt(box[1]), RoundHalfUpToInt(box[0]), RoundHalfUpToInt(box[3]),
              RoundHalfUpToInt(box[2])};
    InflateRect(&r, 2, 2);
    return r;
}

bool Meets(const RECT& a, const RECT* b) {
    RECT common;
    return IntersectRect(&common, &a, b) != 0;
}

// In point mode, points of grouped objects, text frames, labels and pictures still stand for the
// whole object.
bool SelectsPointByItself(const ObjectRecord* object) {
    return IsPointSelectionMode() && !IsGroupedObject(object) && object->type != ObjTextFrame &&
           object->type != ObjDimensionLabel && object->type != ObjPicture;
}

}  // namespace

void SelectObjectsInRect(LayerRecord* firstLayer, const RECT* rect, uint8_t mode, uint8_t redraw) {
    if (!rect) return;
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        if (!layer->visible || !layer->selectable) continue;
        for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
            float box[4];
            SeedBox2D(box);
            ComputeObjectPixelBounds(object, box);
            const RECT r = GrownRect(box);
            const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                                      {r.left, r.bottom}};
            bool inside = Meets(r, rect);
            // PtInRect leaves out the right and bottom edges, so with rect ending at 100 an object
            // box ending at 98 grows to 100 and is refused, while one ending at 97 passes.
            for (const POINT& c : corners) inside = inside && PtInRect(rect, c);
            if (inside) SetObjectSelection(object, mode, redraw);
        }
    }
}

uint8_t HitTestPointHandle(const PointRecord* point, const HitRecord* hit, int16_t insetX,
                           int16_t insetY) {
    if (!point || !hit || !gActiveDocument) return 0;
    const int16_t s = GetHandleSize();
    float x = point->position[0], y = point->position[1], z = point->position[2];
    ProjectModelPoint(&x, &y, &z);
    const int32_t px = ClampedPixel(x), py = ClampedPixel(y);
    // With a half-size of 4 and the point at 100, pixels 96 to 103 hit; an inset of 1 leaves 97 to
    // 102. An inset of the half-size or more empties the square and nothing hits.
    RECT square = {px - s, py - s, px + s, py + s};
    if (insetX || insetY) {
        square.left += insetX, square.right -= insetX;
        square.top += insetY, square.bottom -= insetY;
    }
    return PtInRect(&square, POINT{hit->pixelX, hit->pixelY}) ? 1 : 0;
}

bool SelectPointIfInRect(PointRecord* point, ObjectRecord* object, const RECT* rect, uint8_t mode,
                         uint8_t redraw) {
    if (gCurrentTool == 0xFFFF || !point || !object || !rect) return false;
    // The point is only zoomed here, not projected as in HitTestPointHandle, so the test applies
    // to its plain x and y.
    const POINT at = {RoundHalfUpToInt(ScaleByZoom(point->position[0])),
                      RoundHalfUpToInt(ScaleByZoom(point->position[1]))};
    if (!PtInRect(rect, at)) return false;
    if (SelectsPointByItself(object))
        SetPointSelection(point, mode, redraw);
    else
        SetObjectSelection(GetTopGroup(object), mode, redraw);
    return true;
}

void SelectPointsInRect(ObjectRecord* object, const RECT* rect, uint8_t mode, uint8_t redraw) {
    if (!object || !rect) return;
    float box[4];
    // Works on a copy because ScaleRectFloat changes the box in place and the object's own bounds
    // must stay unzoomed.
    for (int i = 0; i < 4; ++i) box[i] = object->bounds2D[i];
    ScaleRectFloat(box);
    if (Meets(GrownRect(box), rect)) {
        for (PointRecord* p = object->firstPoint; p; p = p->next)
            if (SelectPointIfInRect(p, object, rect, mode, redraw) && !IsPointSelectionMode()) break;
    }
    // Children are visited even when the parent's box misses the rectangle.
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        SelectPointsInRect(child, rect, mode, redraw);
}

void SnapSelectionCorner(uint16_t cornerCommand) {
    if (!gActiveDocument || !gActiveDocument->settings) return;
    float box[4];
    SeedBox2D(box);
    ComputeLayers2DBounds(gActiveDocument->firstLayer, 1, box, 0, 0);
    // The corner codes run clockwise from the top left, so the middle two are on the right and the
    // last two at the bottom.
    const bool right = cornerCommand == 5141 || cornerCommand == 5142;
    const bool bottom = cornerCommand == 5142 || cornerCommand == 5143;
    const float x = right ? box[3] : box[1], y = bottom ? box[2] : box[0];
    float snapped[2];
    if (!SnapToGrid2D(gActiveDocument->settings, RoundHalfUpToInt(x), RoundHalfUpToInt(y), snapped))
        return;
    TransformRecord move = {};
    // The shift is measured from the unrounded corner, so it lands exactly on the grid: a corner
    // at 47.3 with a spacing of 10 snaps to 50 and moves by 2.7. The scales of 1 keep the size.
    move.deltaX = snapped[0] - x;
    move.deltaY = snapped[1] - y;
    move.scaleX = move.scaleY = move.scaleZ = 1.0f;
    ApplyToAllLayers(gActiveDocument->firstLayer, 1, OpMove, &move);
}
