/*
 * Changes selected points in the two axes that GetPlaneAxes gives for the active drawing plane,
 * and moves whole objects to the centre of the drawing extents. The point functions do nothing
 * without an active document and its settings, and they handle the points of the one object
 * passed, not its members. UnsmoothObject needs no axes because it clears whole tangents.
 * CentreSelectedObjects goes through the dispatcher over the layers instead, measuring before and
 * after the move.
 */
#include "model/object_ops.h"

#include <cstring>
#include <initializer_list>

#include "model/bounds.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/object_copy.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/vertex_transforms.h"

// Zero at start, so a flip made before it is set reflects about the plane's origin.
float gMirrorCentre[2];

namespace {

// Null both without a document and without settings, so a non-null result also proves that
// gActiveDocument can be followed.
const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// The tangent is the step from one neighbour to the other times s, stored with the same sign in
// both fields. Neighbours at 10 and 30 with s 0.5 give 10. The axis outside the plane keeps its
// tangent.
void SmoothPoint(PointRecord* p, const PointRecord* a, const PointRecord* b, int u, int v,
                 double s) {
    for (int axis : {u, v}) {
        float t = static_cast<float>((static_cast<double>(b->position[axis]) - a->position[axis]) * s);
        p->outTangent[axis] = t;
        p->inTangent[axis] = t;
    }
}

float BoxCentre(float minimum, float maximum) {
    return static_cast<float>((static_cast<double>(maximum) - minimum) / 2.0 + minimum);
}

}  // namespace

void MirrorObjectPoints(ObjectRecord* object, uint8_t horizontal) {
    const DesignSettings* settings = ActiveSettings();
    if (!object || !settings) return;
    int u, v;
    if (!GetPlaneAxes(settings->drawingPlane, &u, &v)) return;
    int axis = horizontal ? u : v;
    double centre = horizontal ? gMirrorCentre[0] : gMirrorCentre[1];
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (!p->selected) continue;
        // With the centre at 100, a point at 130 goes to 70. The tangents are relative to the
        // point, so they change sign and need no centre.
        p->position[axis] = static_cast<float>(centre - (p->position[axis] - centre));
        p->inTangent[axis] = -p->inTangent[axis];
        p->outTangent[axis] = -p->outTangent[axis];
    }
    ComputeObjectBounds(object);
}

uint16_t (*gCurrentViewCommand)() = nullptr;

void NudgeObjectPoints(ObjectRecord* object, float distance, int16_t direction) {
    const DesignSettings* settings = ActiveSettings();
    if (!object || !settings) return;
    const uint16_t viewCommand = gCurrentViewCommand ? gCurrentViewCommand() : 0;
    int16_t plane = settings->drawingPlane;
    int u, v;
    if (!GetPlaneAxes(plane, &u, &v)) return;
    // Screen up is a smaller second coordinate except when the floor is seen
    // from below; screen right is a larger first coordinate except in the
    // views that look at the plane from behind.
    double upSign = plane == PlaneFloor && viewCommand == ViewCommandBottom ? -1.0 : 1.0;
    bool mirroredU = (plane == PlaneFront && viewCommand == ViewCommandBack) ||
                     (plane == PlaneSide && viewCommand == ViewCommandRight);
    double rightSign = mirroredU ? -1.0 : 1.0;
    int axis;
    double delta;
    // A nudge right by 10 normally adds 10; with the front plane seen from the back rightSign is
    // -1 and it subtracts 10. An unknown direction changes nothing.
    switch (direction) {
    case NudgeUp: axis = v; delta = -upSign * distance; break;
    case NudgeDown: axis = v; delta = upSign * distance; break;
    case NudgeLeft: axis = u; delta = -rightSign * distance; break;
    case NudgeRight: axis = u; delta = rightSign * distance; break;
    default: return;
    }
    // The boxes are not recomputed here, unlike in MirrorObjectPoints.
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (p->selected) p->position[axis] = static_cast<float>(p->position[axis] + delta);
    }
}

bool IsSmoothableType(uint16_t type) {
    switch (type) {
    case ObjRectangle:
    case ObjOval:
    case ObjMultigon:
    case ObjArc:
    case ObjLine:
    case ObjPolygon:
    case ObjCurve:
    case ObjFreeform:
    case ObjFreeformOpen:
        return true;
    default:
        return false;
    }
}

void SmoothObject(ObjectRecord* object) {
    const DesignSettings* settings = ActiveSettings();
    if (!object || !settings || !object->firstPoint) return;
    // Walls, openings, dimensions, labels, text frames, pictures and groups
    // keep their type: their type data depends on it.
    if (!IsSmoothableType(object->type)) return;
    int u, v;
    if (!GetPlaneAxes(settings->drawingPlane, &u, &v)) return;
    int16_t tension = settings->curveTension;
    // A tension of 5 gives a factor of 0.5.
    double s = static_cast<float>(tension / 10.0);
    // The type changes even when no point is selected; UnsmoothObject changes it only on meeting a
    // selected point.
    object->type = object->closed ? ObjPolygon : ObjCurve;
    PointRecord* first = object->firstPoint;
    PointRecord* last = first;
    while (last->next) last = last->next;
    for (PointRecord* p = first; p; p = p->next) {
        bool end = p == first || p == last;
        // The ends of an open outline have a neighbour on one side only. On a closed one the first
        // and last points count as neighbours of each other.
        if (!p->selected || (end && !object->closed)) continue;
        const PointRecord* a = p->prev ? p->prev : last;
        const PointRecord* b = p->next ? p->next : first;
        SmoothPoint(p, a, b, u, v, s);
    }
}

void UnsmoothObject(ObjectRecord* object) {
    if (!object || !ActiveSettings() || !IsSmoothableType(object->type)) return;
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (!p->selected) continue;
        object->type = object->closed ? ObjPolygon : ObjCurve;
        std::memset(p->inTangent, 0, sizeof p->inTangent);
        std::memset(p->outTangent, 0, sizeof p->outTangent);
    }
}

void CentreSelectedObjects(uint8_t selectedOnly, float rect[4]) {
    if (!rect) return;
    // Cleared before the other checks so that an early return leaves zeros.
    std::memset(rect, 0, 4 * sizeof(float));
    const DesignSettings* settings = ActiveSettings();
    if (!settings || !gActiveDesignView || !gActiveDocument->firstLayer) return;
    LayerRecord* firstLayer = gActiveDocument->firstLayer;

    float box2D[4];
    float box3D[6];
    SeedBox2D(box2D);
    SeedBox3D(box3D);
    ComputeLayers2DBounds(firstLayer, selectedOnly, box2D, 0, 0);
    ComputeLayers3DBounds(firstLayer, selectedOnly, box3D, 0);

    int32_t top = RoundHalfUpToInt(settings->extentTop);
    int32_t left = RoundHalfUpToInt(settings->extentLeft);
    int32_t bottom = RoundHalfUpToInt(settings->extentBottom);
    int32_t right = RoundHalfUpToInt(settings->extentRight);
    // Widened to 64 bits so that the difference of two distant extents cannot overflow. A left of
    // 100 and a right of 800 give 450.
    int64_t cx = (static_cast<int64_t>(right) - left) / 2 + left;
    int64_t cz = (static_cast<int64_t>(bottom) - top) / 2 + top;

    TransformRecord move{};
    // Continuing that example, objects whose box centre lies at x 400 get a deltaX of 50.
    move.deltaX = static_cast<float>(static_cast<double>(cx) - BoxCentre(box3D[1], box3D[4]));
    move.deltaZ = static_cast<float>(static_cast<double>(cz) - BoxCentre(box3D[2], box3D[5]));
    // Walls moved by the centring get their bodies and openings again.
    ApplyToAllLayers(firstLayer, selectedOnly, OpMove, &move);

    // The move has made the first box stale, so it is seeded and measured again for the caller.
    SeedBox2D(box2D);
    ComputeLayers2DBounds(firstLayer, selectedOnly, box2D, 0, 0);
    std::memcpy(rect, box2D, sizeof box2D);
}
