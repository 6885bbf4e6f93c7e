/*
 * Moves, resizes, skews and rotates points in two of their three coordinates, picked by the
 * drawing plane in the active document's settings. The object form checks its input, changes the
 * selected, unlocked points in a loop and then refreshes the object's derived data once. The
 * single-point form takes a drag from start to current, turns it into a delta, factors or an
 * angle, and leaves the derived data alone. Both forms share the same helpers, which treat a point
 * and its two tangents as a unit. Tangents are stored as offsets from the position, and that
 * decides how each edit handles them.
 */
#include "model/vertex_transforms.h"

#include <cmath>

#include "model/document.h"
#include "model/object_copy.h"
#include "model/texture_coords.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Tests just the two axes being edited, so a tangent that points purely along the third axis
// counts as zero here.
bool IsZero2(const float* v, int u, int w) { return v[u] == 0.0f && v[w] == 0.0f; }

// The settings of the active document, or null.
const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

bool CanChange(const PointRecord* p) { return p->selected && !p->locked; }

// Runs once after the point loop, because boxes and texture coordinates depend on the whole
// outline. The object form calls it even when no point could be changed.
void FinishObject(ObjectRecord* object) {
    ComputeObjectBounds(object);
    AssignPlanarTexCoords(object);
    AssignArcLengthTexCoords(object);
}

// The position is scaled about the anchor and the tangents about 0, since they are offsets. With
// anchor 4 and factor 2, a position of 10 goes to 16 and a tangent of 3 to 6; the control point
// thus moves from 13 to 22, just as if it had been scaled about 4 itself.
void ScaleTriple(PointRecord* p, int u, int v, float fu, float fv, float au, float av) {
    if (!IsZero2(p->inTangent, u, v))
        ScaleAboutPoint(&p->inTangent[u], &p->inTangent[v], 0.0f, 0.0f, fu, fv);
    ScaleAboutPoint(&p->position[u], &p->position[v], au, av, fu, fv);
    if (!IsZero2(p->outTangent, u, v))
        ScaleAboutPoint(&p->outTangent[u], &p->outTangent[v], 0.0f, 0.0f, fu, fv);
}

// The control points are sheared as points and the tangents derived again.
void SkewTriple(PointRecord* p, int u, int v, float fromU, float fromV, float toU, float toV,
                float au, float av) {
    // Noted before anything moves, so that a tangent that was zero in this plane is neither
    // sheared nor written back.
    bool hasIn = !IsZero2(p->inTangent, u, v);
    bool hasOut = !IsZero2(p->outTangent, u, v);
    // The control points have to be worked out from the old position, so this comes before the
    // position itself is sheared.
    float inU = static_cast<float>(static_cast<double>(p->position[u]) + p->inTangent[u]);
    float inV = static_cast<float>(static_cast<double>(p->position[v]) + p->inTangent[v]);
    float outU = static_cast<float>(static_cast<double>(p->position[u]) + p->outTangent[u]);
    float outV = static_cast<float>(static_cast<double>(p->position[v]) + p->outTangent[v]);
    if (hasIn) SkewPoint(fromU, fromV, toU, toV, &inU, &inV, au, av);
    SkewPoint(fromU, fromV, toU, toV, &p->position[u], &p->position[v], au, av);
    if (hasOut) SkewPoint(fromU, fromV, toU, toV, &outU, &outV, au, av);
    if (hasIn) {
        // The position is already the sheared one here, so the difference is the tangent as seen
        // from the point's new place.
        p->inTangent[u] = static_cast<float>(static_cast<double>(inU) - p->position[u]);
        p->inTangent[v] = static_cast<float>(static_cast<double>(inV) - p->position[v]);
    }
    if (hasOut) {
        p->outTangent[u] = static_cast<float>(static_cast<double>(outU) - p->position[u]);
        p->outTangent[v] = static_cast<float>(static_cast<double>(outV) - p->position[v]);
    }
}

// Turning an offset about 0 by the same angle keeps it in line with its point, so just the
// position uses the real centre.
void RotateTriple(PointRecord* p, int u, int v, float angle, float cu, float cv) {
    if (!IsZero2(p->inTangent, u, v))
        RotatePointAbout(&p->inTangent[u], &p->inTangent[v], 0.0f, 0.0f, angle);
    RotatePointAbout(&p->position[u], &p->position[v], cu, cv, angle);
    if (!IsZero2(p->outTangent, u, v))
        RotatePointAbout(&p->outTangent[u], &p->outTangent[v], 0.0f, 0.0f, angle);
}

// Axes of the active plane for an object-form edit; false when it cannot run.
bool ObjectFormAxes(const ObjectRecord* object, const void* record, int* u, int* v) {
    const DesignSettings* settings = ActiveSettings();
    if (!object || !record || !settings) return false;
    return GetPlaneAxes(settings->drawingPlane, u, v);
}

// Axes for a single-point edit; false when the point is to stay.
bool PointFormAxes(const PointRecord* point, uint32_t flags, const void* record, int* u, int* v) {
    const DesignSettings* settings = ActiveSettings();
    if (!point || !record || !settings) return false;
    // Without VertexSelectedOnly the selected and locked marks are not looked at, and the point is
    // changed regardless.
    if ((flags & VertexSelectedOnly) && !CanChange(point)) return false;
    return GetPlaneAxes(settings->drawingPlane, u, v);
}

void RotateVertexBy(PointRecord* point, uint32_t flags, const float* drag) {
    // drag: the eleven DragRecord fields.
    int u, v;
    // The null check on the point and the plane lookup both happen in here, so u and v are set
    // once this passes.
    if (!PointFormAxes(point, flags, drag, &u, &v)) return;
    float angle = AngleDifference(drag[9], drag[10]);
    // Leaves the point bit for bit as it was; even a turn by 0 could change the last digit through
    // rounding.
    if (angle == 0.0f) return;
    // Fields 6 to 8 hold the centre as x, y, z, so u and v index it just like a position. Both
    // callers have to pack their records in this order.
    const float* centre = drag + 6;
    RotateTriple(point, u, v, angle, centre[u], centre[v]);
}

}  // namespace

// On false, u and v are not written, so callers must leave before using them. On the side plane u
// is z and v is y, which keeps y as the second axis there as on the front plane.
bool GetPlaneAxes(int16_t plane, int* u, int* v) {
    if (!u || !v) return false;
    switch (plane) {
    case PlaneFront: *u = 0; *v = 1; return true;
    case PlaneFloor: *u = 0; *v = 2; return true;
    case PlaneSide: *u = 2; *v = 1; return true;
    default: return false;
    }
}

int16_t GetActivePlane() {
    const DesignSettings* settings = ActiveSettings();
    // 0 is not one of the plane values, so GetPlaneAxes rejects it and an edit based on it does
    // nothing.
    return settings ? settings->drawingPlane : 0;
}

void AddDelta2D(float* a, float* b, float da, float db) {
    if (!a || !b) return;
    *a = static_cast<float>(static_cast<double>(*a) + da);
    *b = static_cast<float>(static_cast<double>(*b) + db);
}

float Difference(float a, float b) { return static_cast<float>(static_cast<double>(b) - a); }

float ScaleRatio(float oldValue, float newValue, float anchor) {
    // With anchor 10, a drag from 20 to 25 gives 15 / 10 = 1.5. A drag across the anchor to 5
    // gives -0.5, which mirrors the points as well as shrinking them.
    double divisor = static_cast<double>(oldValue) - anchor;
    // The test is made on the float value, so a divisor too small for a float counts as 0 too.
    if (static_cast<float>(divisor) == 0.0f) return 1.0f;
    return static_cast<float>((static_cast<double>(newValue) - anchor) / divisor);
}

void ScaleAboutPoint(float* x, float* y, float cx, float cy, float sx, float sy) {
    if (!x || !y) return;
    *x = static_cast<float>((static_cast<double>(*x) - cx) * sx + cx);
    *y = static_cast<float>((static_cast<double>(*y) - cy) * sy + cy);
}

void SkewPoint(float x0, float y0, float x1, float y1, float* x, float* y, float ax, float ay) {
    if (!x || !y) return;
    double dy0 = static_cast<double>(y0) - ay;
    double dx0 = static_cast<double>(x0) - ax;
    // The shift in x grows with the distance from the anchor in y. With the anchor at (0, 0) and a
    // drag from (10, 20) to (14, 20), the point (0, 10) moves by 10 / 20 * 4 = 2 in x. A start
    // level with the anchor gives no such ratio, so that shift is 0.
    double dx = dy0 == 0.0 ? 0.0 : (static_cast<double>(*y) - ay) / dy0 * (static_cast<double>(x1) - x0);
    // Uses the old x, so both shifts have to be known before either coordinate is written.
    double dy = dx0 == 0.0 ? 0.0 : (static_cast<double>(*x) - ax) / dx0 * (static_cast<double>(y1) - y0);
    *x = static_cast<float>(*x + dx);
    *y = static_cast<float>(*y + dy);
}

void RotatePointAbout(float* x, float* y, float cx, float cy, float angle) {
    if (!x || !y) return;
    // Both offsets are taken before x is overwritten, since the new y needs the old x. A quarter
    // turn about (0, 0) takes (10, 0) to (0, -10), which is upward where y grows downward.
    double dx = static_cast<double>(*x) - cx;
    double dy = static_cast<double>(*y) - cy;
    double c = std::cos(static_cast<double>(angle));
    double s = std::sin(static_cast<double>(angle));
    *x = static_cast<float>(cx + dx * c + dy * s);
    *y = static_cast<float>(cy - dx * s + dy * c);
}

float AngleDifference(float a, float b) {
    // Compared in single precision, so that pi itself stays pi.
    const float pi = static_cast<float>(kPi);
    // Makes a drag across the zero direction come out small: from 6.0 to 0.2, a becomes about
    // -0.283 and the result is about 0.483 instead of -5.8. Across pi the result can be off by a
    // full turn, which rotates a point to the same place.
    double da = a > pi ? a - kTwoPi : a;
    double db = b > pi ? b - kTwoPi : b;
    return static_cast<float>(db - da);
}

void MoveSelectedVertices(ObjectRecord* object, const TransformRecord* record) {
    int u, v;
    if (!ObjectFormAxes(object, record, &u, &v)) return;
    // Laid out as x, y, z so that u and v can index it; the delta of the third axis is ignored.
    const float delta[3] = {record->deltaX, record->deltaY, record->deltaZ};
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        // The tangents need no change, because offsets from the position move along with it.
        if (CanChange(p)) AddDelta2D(&p->position[u], &p->position[v], delta[u], delta[v]);
    }
    FinishObject(object);
}

void ResizeSelectedVertices(ObjectRecord* object, const TransformRecord* record) {
    int u, v;
    if (!ObjectFormAxes(object, record, &u, &v)) return;
    // The factor of the axis outside the plane has no effect, so scaling x, y and z takes two
    // calls with different planes.
    const float scale[3] = {record->scaleX, record->scaleY, record->scaleZ};
    const float anchor[3] = {record->anchorX, record->anchorY, record->anchorZ};
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (CanChange(p)) ScaleTriple(p, u, v, scale[u], scale[v], anchor[u], anchor[v]);
    }
    FinishObject(object);
}

void SkewSelectedVertices(ObjectRecord* object, const TransformRecord* record) {
    int u, v;
    if (!ObjectFormAxes(object, record, &u, &v)) return;
    const float from[3] = {record->skewFromX, record->skewFromY, record->skewFromZ};
    const float to[3] = {record->skewToX, record->skewToY, record->skewToZ};
    const float anchor[3] = {record->anchorX, record->anchorY, record->anchorZ};
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (CanChange(p))
            SkewTriple(p, u, v, from[u], from[v], to[u], to[v], anchor[u], anchor[v]);
    }
    FinishObject(object);
}

void RotateSelectedVertices(ObjectRecord* object, const TransformRecord* record) {
    int u, v;
    if (!ObjectFormAxes(object, record, &u, &v)) return;
    const float centre[3] = {record->anchorX, record->anchorY, record->anchorZ};
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (CanChange(p)) RotateTriple(p, u, v, record->angle, centre[u], centre[v]);
    }
    FinishObject(object);
}

void MoveVertexWithControls(PointRecord* point, uint32_t flags, const DragRecord* record) {
    int u, v;
    if (!PointFormAxes(point, flags, record, &u, &v)) return;
    const float start[3] = {record->startX, record->startY, record->startZ};
    const float current[3] = {record->currentX, record->currentY, record->currentZ};
    // This is the whole way from start to current, not the step since the last call, so repeating
    // the call on the same point adds the full distance again.
    float du = Difference(start[u], current[u]);
    float dv = Difference(start[v], current[v]);
    if (flags & VertexConstrain) {
        // Keeps the axis with the larger movement. On a tie v wins: du 5 and dv -5 leave just the
        // -5.
        if (std::fabs(du) <= std::fabs(dv)) {
            du = 0.0f;
        } else {
            dv = 0.0f;
        }
    }
    AddDelta2D(&point->position[u], &point->position[v], du, dv);
}

void ResizeVertexWithControls(PointRecord* point, uint32_t flags, const DragRecord* record) {
    int u, v;
    if (!PointFormAxes(point, flags, record, &u, &v)) return;
    // The preview follows the plane's own axes; Shift keeps the two factors
    // equal.
    const float start[3] = {record->startX, record->startY, record->startZ};
    const float current[3] = {record->currentX, record->currentY, record->currentZ};
    const float anchor[3] = {record->anchorX, record->anchorY, record->anchorZ};
    float fu = ScaleRatio(start[u], current[u], anchor[u]);
    float fv = ScaleRatio(start[v], current[v], anchor[v]);
    // The u axis sets both factors. If the drag starts level with the anchor in u, fu is 1 and the
    // point stays, whatever the movement in v.
    if (flags & VertexConstrain) fv = fu;
    if (fu == 1.0f && fv == 1.0f) return;
    ScaleTriple(point, u, v, fu, fv, anchor[u], anchor[v]);
}

void SkewVertexWithControls(PointRecord* point, uint32_t flags, const DragRecord* record) {
    int u, v;
    if (!PointFormAxes(point, flags, record, &u, &v)) return;
    const float start[3] = {record->startX, record->startY, record->startZ};
    const float current[3] = {record->currentX, record->currentY, record->currentZ};
    const float anchor[3] = {record->anchorX, record->anchorY, record->anchorZ};
    // The start of the drag is the handle that lands on the current place, and the anchor stays
    // fixed. VertexConstrain has no effect on a skew.
    SkewTriple(point, u, v, start[u], start[v], current[u], current[v], anchor[u], anchor[v]);
}

void RotateVertexWithControls(PointRecord* point, uint32_t flags, const DragRecord* record) {
    // The record is read right below, before the checks in RotateVertexBy, so null has to be
    // caught here.
    if (!record) return;
    const float drag[11] = {record->startX,  record->startY,     record->startZ,
                            record->currentX, record->currentY,  record->currentZ,
                            record->anchorX, record->anchorY,    record->anchorZ,
                            record->startAngle, record->currentAngle};
    RotateVertexBy(point, flags, drag);
}

void RotateVertexWithControls(PointRecord* point, uint32_t flags, const RevolveRecord* record) {
    if (!record) return;
    // Fills the same eleven places as the DragRecord form, with the revolve centre where that one
    // puts the anchor.
    const float drag[11] = {record->startX,  record->startY,     record->startZ,
                            record->currentX, record->currentY,  record->currentZ,
                            record->centreX, record->centreY,    record->centreZ,
                            record->startAngle, record->currentAngle};
    RotateVertexBy(point, flags, drag);
}
