/*
 * Finds what lies under a mouse press by projecting model geometry to pixels and testing small
 * rectangles against the press position, which comes in the same HitRecord that takes the result.
 * HitTestObjects goes through the layers, and HitTestLayerObjects through the objects, from last
 * to first, and the first success ends the search. An object passes a screen box check, then
 * offers its corner handles if selected, then its outline segments, which HitTestCurveHandles
 * sorts into vertex and edge hits. Projection reads the view globals, so the camera must stay
 * fixed during a search.
 */
#include "editing/hit_testing.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "editing/rect_selection.h"
#include "editing/segments.h"
#include "editing/wire_frame.h"
#include "model/bounds.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/selection.h"
#include "model/window_wrappers.h"

namespace {

constexpr float kPixelLimit = 32767.0f;

// A rectangle of logical pixels; the press is inside when left <= x < right
// and top <= y < bottom.
struct PixelRect {
    int32_t left, top, right, bottom;

    // Grown by h - 1 on every side, then widened by (dx, dy).
    void Grow(int16_t h, int16_t dx, int16_t dy) {
        left -= h - 1, top -= h - 1, right += h - 1, bottom += h - 1;
        // Negative dx and dy widen: with h = 5 and dx = -2, left goes from 100 to 96 to 94 and
        // right from 110 to 114 to 116.
        left += dx, top += dy, right -= dx, bottom -= dy;
    }
    bool Holds(const HitRecord* hit) const {
        return hit->pixelX >= left && hit->pixelX < right && hit->pixelY >= top &&
               hit->pixelY < bottom;
    }
};

bool IsWholeBoxType(uint16_t type) {
    return type == ObjTextFrame || type == ObjDimensionLabel || type == 301 || type == ObjPicture ||
           type == ObjType15;
}

bool TypeAllowed(uint16_t type, const uint16_t* filter, uint16_t count) {
    if (!filter || count < 1) return true;
    for (uint16_t i = 0; i < count; ++i)
        if (filter[i] == type) return true;
    return false;
}

// The point count steps on from p, or null past the end of the list.
PointRecord* Advance(PointRecord* p, uint32_t steps) {
    for (uint32_t i = 0; p && i < steps; ++i) p = p->next;
    return p;
}

void StoreVertexHit(HitRecord* hit, ObjectRecord* object, PointRecord* p) {
    hit->vertexHit = 1;
    hit->point = p;
    hit->object = object;
    hit->hitX = p->position[0];
    hit->hitY = p->position[1];
    hit->hitZ = p->position[2];
}

// Outline rows joined point by point: the first row's own segments only
// with the second, every row's segments and the connecting segments down to
// the next row. The walk stops at the end of the point list.
bool HitTestOutlineRows(ObjectRecord* object, HitRecord* hit, uint32_t rows, int16_t dx,
                        int16_t dy) {
    const uint32_t n = object->pointCount / rows;
    if (n == 0) return false;
    PointRecord* rowA = object->firstPoint;
    for (uint32_t r = 0; r + 1 < rows && rowA; ++r) {
        PointRecord* rowB = Advance(rowA, n);
        if (!rowB) return false;
        PointRecord* a = rowA;
        PointRecord* b = rowB;
        for (uint32_t i = 1; i < n; ++i) {
            PointRecord* a1 = a->next;
            PointRecord* b1 = b->next;
            if (!a1 || !b1) return false;
            // For 2 rows of 4 points each this loop tests 3 segments in each row and 3 connecting
            // ones; the fourth connection follows after the loop. After the first pass the upper
            // row was already tested as the lower one, hence r == 0.
            if (r == 0 && HitTestCurveHandles(object, a, a1, hit, dx, dy)) return true;
            if (HitTestCurveHandles(object, b, b1, hit, dx, dy)) return true;
            if (HitTestCurveHandles(object, a, b, hit, dx, dy)) return true;
            a = a1, b = b1;
        }
        if (object->closed) {
            if (r == 0 && HitTestCurveHandles(object, a, rowA, hit, dx, dy)) return true;
            if (HitTestCurveHandles(object, b, rowB, hit, dx, dy)) return true;
        }
        if (HitTestCurveHandles(object, a, b, hit, dx, dy)) return true;
        rowA = rowB;
    }
    return false;
}

void WidenBox(float box[4], float left, float top, float right, float bottom) {
    // Boxes are top, left, bottom, right. One still at kBoxSeed is empty, so the first
    // contribution replaces all four values at once.
    if (box[0] >= kBoxSeed) {
        box[0] = top, box[1] = left, box[2] = bottom, box[3] = right;
        return;
    }
    if (top < box[0]) box[0] = top;
    if (left < box[1]) box[1] = left;
    if (bottom > box[2]) box[2] = bottom;
    if (right > box[3]) box[3] = right;
}

// Without perspective the view is an affine map: a box projects to its
// centre's image widened by the images of its half sizes. The map is read
// from four projections and kept while the camera stays as it was.
struct AffineView {
    float key[9];
    float origin[2];
    float axis[3][2];
};

bool ReadAffineView(AffineView* view) {
    // The cache lives across calls and is shared by all of them. A value that comes to influence
    // the projection has to join the key, or a stale map would be used.
    static AffineView cached;
    static bool valid = false;
    // Perspective is not affine, so callers fall back to projecting all eight corners.
    if (gPerspectiveOn) return false;
    const float zoom = gActiveDocument && gActiveDocument->settings ? gActiveDocument->settings->zoom : 1.0f;
    const float key[9] = {gViewTrig[0], gViewTrig[1], gViewTrig[2], gViewTrig[3], gViewCentre[0],
                          gViewCentre[1], gViewCentre[2], zoom, gPerspectiveScale};
    if (!valid || std::memcmp(key, cached.key, sizeof key) != 0) {
        std::memcpy(cached.key, key, sizeof key);
        float x = 0, y = 0, z = 0;
        ProjectModelPoint(&x, &y, &z);
        cached.origin[0] = x, cached.origin[1] = y;
        for (int axis = 0; axis < 3; ++axis) {
            float p[3] = {0, 0, 0};
            p[axis] = 1.0f;
            ProjectModelPoint(&p[0], &p[1], &p[2]);
            cached.axis[axis][0] = p[0] - x;
            cached.axis[axis][1] = p[1] - y;
        }
        valid = true;
    }
    *view = cached;
    return true;
}

// The projected corners of the stored boxes of the object and its
// descendants (a wall by its derived body; a group only by its members), in
// the view's pixels, zoom included.
void AccumulateScreenBox(const ObjectRecord* object, float box[4], const AffineView* affine) {
    // For a wall typeData is the derived body, which takes the wall's place here, children
    // included; without a body there is nothing to add.
    if (object->type == ObjWall) {
        object = static_cast<const ObjectRecord*>(object->typeData);
        if (!object) return;
    }
    // Order in the stored box: least y, x, z, then greatest y, x, z.
    const float* b = object->bounds3D;
    if (object->type != ObjGroup && b[0] < kBoxSeed) {
        if (affine) {
            const float centre[3] = {(b[1] + b[4]) * 0.5f, (b[0] + b[3]) * 0.5f, (b[2] + b[5]) * 0.5f};
            const float half[3] = {(b[4] - b[1]) * 0.5f, (b[3] - b[0]) * 0.5f, (b[5] - b[2]) * 0.5f};
            float at[2] = {affine->origin[0], affine->origin[1]}, reach[2] = {0, 0};
            for (int axis = 0; axis < 3; ++axis)
                for (int k = 0; k < 2; ++k) {
                    at[k] += centre[axis] * affine->axis[axis][k];
                    // Absolute values give the farthest reach of any corner. Half sizes 10 in x
                    // and 4 in z, with axis images (1, 0) and (0.5, 0.5), reach 10 + 2 = 12 across
                    // and 2 down.
                    reach[k] += half[axis] * std::fabs(affine->axis[axis][k]);
                }
            WidenBox(box, at[0] - reach[0], at[1] - reach[1], at[0] + reach[0], at[1] + reach[1]);
        } else {
            for (int corner = 1; corner <= 8; ++corner) {
                float c[3];
                BoxCorner(b, corner, c);
                ProjectModelPoint(&c[0], &c[1], &c[2]);
                WidenBox(box, c[0], c[1], c[0], c[1]);
            }
        }
    }
    for (const ObjectRecord* child = object->firstChild; child; child = child->next)
        AccumulateScreenBox(child, box, affine);
}

// The object's pixel box, grown by the reach of the corner and point tests,
// holds the press. Only for objects whose every test lies in that box: no
// children, no generated parts, not a wall.
bool MayBeHit(const ObjectRecord* object, const HitRecord* hit) {
    if (object->firstChild || object->type == ObjWall || object->type == ObjDoor ||
        object->type == ObjWindow)
        return true;
    float box[4];
    SeedBox2D(box);
    AffineView affine;
    AccumulateScreenBox(object, box, ReadAffineView(&affine) ? &affine : nullptr);
    // Without a stored box nothing can be ruled out, so the full tests must run.
    if (box[0] >= kBoxSeed) return true;
    const int16_t h = GetHandleSize();
    // HitTestPoint reaches 3 pixels and the box test h - 1; the larger of the two plus one is
    // used, 5 for h = 5 and 4 for h = 2.
    const int32_t reach = (h - 1 > 3 ? h - 1 : 3) + 1;
    const PixelRect rect{ClampedPixel(box[1]) - reach, ClampedPixel(box[0]) - reach,
                         ClampedPixel(box[3]) + reach, ClampedPixel(box[2]) + reach};
    return rect.Holds(hit);
}

}  // namespace

void ComputeObjectPixelBounds(const ObjectRecord* object, float box[4]) {
    if (!object || !box) return;
    const float zoom = gActiveDocument && gActiveDocument->settings ? gActiveDocument->settings->zoom : 1.0f;
    // Zero, negative and NaN zooms also take the direct path, which avoids the division below.
    if (zoom == 1.0f || !(zoom > 0.0f)) {
        ComputeObject2DBounds(object, 0, box, 0, 0);
        return;
    }
    // The model's 2D boxes leave out the zoom: with the centre unzoomed the
    // box comes out unzoomed, and scaled it lies on the pixels.
    const float centre[3] = {gViewCentre[0], gViewCentre[1], gViewCentre[2]};
    // With zoom 2 a centre of 400 is set to 200 for the call; a box from 50 to 80 then comes out
    // as 100 to 160. The global must be restored before any return, or later projections would use
    // the reduced centre.
    for (int i = 0; i < 3; ++i) gViewCentre[i] = centre[i] / zoom;
    float own[4];
    SeedBox2D(own);
    ComputeObject2DBounds(object, 0, own, 0, 0);
    for (int i = 0; i < 3; ++i) gViewCentre[i] = centre[i];
    if (own[0] >= kBoxSeed) return;
    for (float& v : own) v *= zoom;
    // box is merged into, not overwritten, so the caller has to seed it or pass an earlier result.
    if (box[0] >= kBoxSeed) {
        for (int i = 0; i < 4; ++i) box[i] = own[i];
        return;
    }
    if (own[0] < box[0]) box[0] = own[0];
    if (own[1] < box[1]) box[1] = own[1];
    if (own[2] > box[2]) box[2] = own[2];
    if (own[3] > box[3]) box[3] = own[3];
}

int16_t GetHandleSize() {
    if (!gActiveDocument || !gActiveDocument->settings) return 5;
    const int16_t h = gActiveDocument->settings->handleSize;
    // Grow adds h - 1 to each side. With 1 it would add nothing, and a flat segment's rectangle
    // without height would hold no pixel, as Holds excludes the far edge.
    return h < 2 ? 2 : h;
}

int16_t ClampedPixel(float v) {
    // NaN is the one value unequal to itself. It would pass both clamps and make the cast
    // undefined.
    if (v != v) return 0;
    if (v > kPixelLimit) v = kPixelLimit;
    if (v < -kPixelLimit) v = -kPixelLimit;
    return static_cast<int16_t>(static_cast<double>(v) + 0.5);
}

void ProjectModelPoint(float* x, float* y, float* z) {
    ProjectPoint(x, y, z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt], gViewTrig[kTrigCosTurn],
                 gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1], gViewCentre[2], 1);
    if (gPerspectiveOn) ApplyPerspective(x, y, z, gPerspectiveDistance, 0, 0, 0);
}

void BoxCorner(const float box[6], int n, float out[3]) {
    // Corners 1 to 4 go round the face at least z, 5 to 8 round the one at greatest z in the same
    // order: corner 7 gives i = 6 and the greatest x, y and z. The mask wraps other numbers into
    // range.
    const int i = (n - 1) & 7;
    const bool maxX = i == 1 || i == 2 || i == 5 || i == 6;
    const bool maxY = (i & 3) >= 2;
    out[0] = maxX ? box[4] : box[1];
    out[1] = maxY ? box[3] : box[0];
    out[2] = i >= 4 ? box[5] : box[2];
}

bool HitTestPoint(float x, float y, float z, const HitRecord* hit) {
    if (!hit) return false;
    ProjectModelPoint(&x, &y, &z);
    const int32_t px = ClampedPixel(x), py = ClampedPixel(y);
    return PixelRect{px - 3, py - 3, px + 3, py + 3}.Holds(hit);
}

bool HitTestCurveSegment(PointRecord* a, PointRecord* b, HitRecord* hit, int16_t dx, int16_t dy) {
    if (!a || !b || !hit) return false;
    const bool haveSettings = gActiveDocument && gActiveDocument->settings;
    const int samples = haveSettings ? 2 * GetCurveSteps() : 10;
    const int16_t h = GetHandleSize();

    const float xs[4] = {a->position[0], a->outTangent[0], b->inTangent[0], b->position[0]};
    const float ys[4] = {a->position[1], a->outTangent[1], b->inTangent[1], b->position[1]};
    const float zs[4] = {a->position[2], a->outTangent[2], b->inTangent[2], b->position[2]};
    RECT coarse;
    ComputeProjectedBounds(xs, ys, zs, &coarse);
    PixelRect box{coarse.left, coarse.top, coarse.right, coarse.bottom};
    box.Grow(h, dx, dy);
    // A press outside the box of both ends and both tangent points ends here, before the costly
    // sampling. Lying inside it is not yet a hit.
    if (!box.Holds(hit)) return false;

    float coeff[3][4];
    for (int axis = 0; axis < 3; ++axis)
        ComputeHermiteCoefficients(a->position[axis], a->outTangent[axis], b->position[axis],
                                   b->inTangent[axis], &coeff[axis][0], &coeff[axis][1],
                                   &coeff[axis][2], &coeff[axis][3]);
    float before[3] = {0, 0, 0}, tBefore = 0.0f;
    for (int i = 0; i <= samples; ++i) {
        // Computed from i rather than summed, so the last sample has t exactly 1 and falls on the
        // end of the curve.
        const float t = static_cast<float>(static_cast<double>(i) / samples);
        const float t2 = static_cast<float>(static_cast<double>(t) * t);
        const float t3 = static_cast<float>(static_cast<double>(t2) * t);
        float model[3], view[3];
        for (int axis = 0; axis < 3; ++axis)
            model[axis] = view[axis] = EvaluateCubic(coeff[axis][0], coeff[axis][1], coeff[axis][2],
                                                     coeff[axis][3], t, t2, t3);
        ProjectModelPoint(&view[0], &view[1], &view[2]);
        for (float& v : view) v = v > kPixelLimit ? kPixelLimit : v < -kPixelLimit ? -kPixelLimit : v;
        if (i > 0) {
            RECT span;
            MakeRectFromPoints(ClampedPixel(before[0]), ClampedPixel(before[1]), ClampedPixel(view[0]),
                               ClampedPixel(view[1]), &span);
            PixelRect rect{span.left, span.top, span.right, span.bottom};
            rect.Grow(h, dx, dy);
            if (rect.Holds(hit)) {
                for (int k = 0; k < 3; ++k) {
                    hit->sampleBefore[k] = before[k];
                    hit->sampleAfter[k] = view[k];
                }
                hit->tBefore = tBefore;
                hit->tAfter = t;
                // The record gets the span's far end as its model point, not the press itself.
                // With 10 samples a hit in the fourth span gives tBefore 0.3, tAfter 0.4 and the
                // model point at 0.4.
                hit->hitX = model[0];
                hit->hitY = model[1];
                hit->hitZ = model[2];
                return true;
            }
        }
        for (int k = 0; k < 3; ++k) before[k] = view[k];
        tBefore = t;
    }
    return false;
}

bool HitTestCurveHandles(ObjectRecord* object, PointRecord* a, PointRecord* b, HitRecord* hit,
                         int16_t dx, int16_t dy) {
    // The segment test comes first and fills in the samples, parameters and model point, so these
    // can change even when the result is false; the hit flags then stay as they were.
    if (!HitTestCurveSegment(a, b, hit, dx, dy)) return false;
    for (PointRecord* end : {a, b}) {
        if (!HitTestPointHandle(end, hit, dx, dy)) continue;
        // A press on an end that may not be selected is refused outright; it does not count as a
        // press on the edge.
        if (!end->selectable) return false;
        StoreVertexHit(hit, object, end);
        return true;
    }
    if (!a->selectable && !b->selectable) return false;
    hit->edgeHit = 1;
    hit->point = a;
    hit->secondPoint = b;
    hit->object = object;
    return true;
}

bool HitTestObjectOutline(ObjectRecord* object, HitRecord* hit) {
    if (!object || !hit) return false;
    int16_t dx = 0, dy = 0;
    GetHalfWidthOffset(GetObjectLineWidth(object, 0), &dx, &dy);
    // Ovals, lines and multigons keep an outline count of 0: one outline, as
    // the wire frame draws them.
    const uint32_t rows = object->outlineCount;
    if (rows > 1) return HitTestOutlineRows(object, hit, rows, dx, dy);
    PointRecord* last = nullptr;
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (p->next && HitTestCurveHandles(object, p, p->next, hit, dx, dy)) return true;
        last = p;
    }
    return object->closed && last && HitTestCurveHandles(object, last, object->firstPoint, hit, dx, dy);
}

bool HitTestObjectPoints(ObjectRecord* object, HitRecord* hit, uint8_t selectedOnly,
                         const uint16_t* typeFilter, uint16_t filterCount) {
    if (!object || !hit || !gActiveDocument) return false;
    // Failing the filter or the selection test skips only this object's own outline; its parts or
    // children are still searched below.
    if (TypeAllowed(object->type, typeFilter, filterCount) &&
        (!selectedOnly || IsObjectSelected(object))) {
        float box[4];
        SeedBox2D(box);
        AffineView affine;
        AccumulateScreenBox(object, box, ReadAffineView(&affine) ? &affine : nullptr);
        PixelRect screen{ClampedPixel(box[1]), ClampedPixel(box[0]), ClampedPixel(box[3]),
                         ClampedPixel(box[2])};
        screen.Grow(GetHandleSize(), 0, 0);
        if (screen.Holds(hit)) {
            // These types count as hit anywhere in their box, on their first point; hitX, hitY and
            // hitZ are not written.
            if (IsWholeBoxType(object->type)) {
                hit->vertexHit = 1;
                hit->point = object->firstPoint;
                hit->object = object;
                return true;
            }
            if (HitTestObjectOutline(object, hit)) return true;
        }
    }
    if (object->type == ObjDoor || object->type == ObjWindow) {
        const auto* opening = static_cast<const OpeningRecord*>(object->typeData);
        for (ObjectRecord* part = opening ? opening->parts : nullptr; part; part = part->next) {
            if (!HitTestObjectPoints(part, hit, selectedOnly, typeFilter, filterCount)) continue;
            PointRecord* first = object->firstPoint;
            // A hit on a generated part is reported as a hit on the first edge of the door or
            // window itself. With fewer than two points the record keeps the part.
            if (first && first->next) {
                hit->hit = 1;
                hit->edgeHit = 1;
                hit->point = first;
                hit->secondPoint = first->next;
                hit->object = object;
            }
            return true;
        }
        // Doors and windows end here; their child list is not searched.
        return false;
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        if (HitTestObjectPoints(child, hit, selectedOnly, typeFilter, filterCount)) return true;
    return false;
}

bool HitTestLayerObjects(LayerRecord* layer, HitRecord* hit, uint8_t selectedOnly,
                         const uint16_t* typeFilter, uint16_t filterCount) {
    if (!layer || !hit || !layer->visible || !layer->selectable || !layer->firstObject) return false;
    ObjectRecord* object = layer->firstObject;
    while (object->next) object = object->next;
    const bool objectMode = !IsPointSelectionMode();
    for (; object; object = object->prev) {
        if (!MayBeHit(object, hit)) continue;
        // Corner handles are tested before the object's outline, so they win where both overlap.
        // The type filter does not apply to them.
        if (objectMode && IsObjectSelected(object)) {
            for (int corner = 1; corner <= 8; ++corner) {
                float c[3];
                BoxCorner(object->bounds3D, corner, c);
                if (!HitTestPoint(c[0], c[1], c[2], hit)) continue;
                hit->boxHandleHit = 1;
                hit->handle = static_cast<int16_t>(corner);
                hit->object = object;
                hit->hitX = c[0];
                hit->hitY = c[1];
                hit->hitZ = c[2];
                return true;
            }
            // With selectedOnly a selected object offers just its corners. An unselected one goes
            // on, since a selected child may lie inside it.
            if (selectedOnly) continue;
        }
        if (HitTestObjectPoints(object, hit, selectedOnly, typeFilter, filterCount)) return true;
    }
    return false;
}

bool HitTestObjects(LayerRecord* layer, HitRecord* hit, uint8_t selectedOnly,
                    const uint16_t* typeFilter, uint16_t filterCount) {
    if (!layer) return false;
    while (layer->next) layer = layer->next;
    // Any layer of the list may be passed in: the walk first reaches the tail, then goes back
    // through prev to the head.
    for (; layer; layer = layer->prev)
        if (HitTestLayerObjects(layer, hit, selectedOnly, typeFilter, filterCount)) return true;
    return false;
}
