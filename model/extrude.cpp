/*
 * Grows a single outline into a grid of points by appending copied rows to the object's own point
 * list. Both operations first note the last original point and the count, then read just those
 * first points as the source while the list lengthens behind them. If a copy fails, the list is
 * cut back to that note. The outline count changes after the last row is in, followed by the
 * bounds.
 */
#include "model/extrude.h"

#include <cmath>
#include <cstdlib>

#include "model/document.h"
#include "model/object_copy.h"
#include "model/texture_coords.h"
#include "model/vertex_transforms.h"

namespace {

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// Null for an empty list, which DropPointsAfter reads as "keep nothing".
PointRecord* LastPoint(ObjectRecord* object) {
    PointRecord* p = object->firstPoint;
    while (p && p->next) p = p->next;
    return p;
}

// Frees every point after keep (all points when keep is null) and restores
// the count.
void DropPointsAfter(ObjectRecord* object, PointRecord* keep, uint32_t count) {
    PointRecord* p = keep ? keep->next : object->firstPoint;
    if (keep) {
        keep->next = nullptr;
    } else {
        object->firstPoint = nullptr;
    }
    while (p) {
        PointRecord* next = p->next;
        std::free(p);
        p = next;
    }
    object->pointCount = count;
}

PointRecord* CopyOf(const PointRecord* p, const float position[3], ObjectRecord* object) {
    PointRecord* copy = CreatePoint(p->kind, p->selected, p->locked, p->inTangent, position,
                                    p->outTangent, p->auxVector, object);
    // CreatePoint takes no selectable argument, so that flag is carried over separately.
    if (copy) copy->selectable = p->selectable;
    return copy;
}

}  // namespace

void ExtrudeObject(ObjectRecord* object, float depth) {
    const DesignSettings* settings = ActiveSettings();
    if (!object || !settings || object->outlineCount != 1) return;
    int axis;
    switch (settings->drawingPlane) {
    case PlaneFront: axis = 2; break;
    case PlaneFloor: axis = 1; break;
    case PlaneSide: axis = 0; break;
    default: return;
    }
    uint32_t count = object->pointCount;
    PointRecord* lastOriginal = LastPoint(object);
    PointRecord* p = object->firstPoint;
    // The count ends this loop, not the end of the list: the copies join the same list, so running
    // to null would copy copies without end.
    for (uint32_t i = 0; i < count && p; ++i, p = p->next) {
        float position[3] = {p->position[0], p->position[1], p->position[2]};
        position[axis] = static_cast<float>(static_cast<double>(position[axis]) + depth);
        PointRecord* copy = CopyOf(p, position, object);
        if (!copy) {
            DropPointsAfter(object, lastOriginal, count);
            return;
        }
        AppendObjectPoint(copy, object);
    }
    // Set after the loop, so a failed copy leaves the object with its single outline.
    object->outlineCount = 2;
    ComputeObjectBounds(object);
    AssignPlanarTexCoords(object);
    AssignArcLengthTexCoords(object);
}

void RevolveObject(ObjectRecord* object, RevolveRecord* record) {
    const DesignSettings* settings = ActiveSettings();
    if (!object || !record || !settings || object->outlineCount != 1) return;
    uint32_t count = object->pointCount;
    double degrees = static_cast<double>(record->totalAngle) * 57.29577951308232;
    // A full turn entered as 2 pi arrives a hair above 360 degrees in single
    // precision; it still takes four quarters.
    double quarters = std::ceil(std::fabs(degrees / 90.0) - 1e-5);
    // Angles beyond what a u16 row count can hold are refused.
    if (!(quarters <= 4096.0)) return;
    // A zero angle still gives one quarter, hence four rows.
    int k = quarters < 1.0 ? 1 : static_cast<int>(quarters);
    // Example: 180 degrees gives k = 2, so 8 steps of 22.5 degrees and 9 rows.
    int steps = 4 * k;
    if (static_cast<uint64_t>(count) * (steps + 1) > 0xFFFFFFFFull) return;
    float step = static_cast<float>(degrees / steps * 0.017453292519943295);
    float angle = record->startAngle;
    PointRecord* lastOriginal = LastPoint(object);
    for (int s = 0; s < steps; ++s) {
        angle = static_cast<float>(static_cast<double>(angle) + step);
        record->currentAngle = angle;
        PointRecord* p = object->firstPoint;
        for (uint32_t i = 0; i < count && p; ++i, p = p->next) {
            // Each copy starts from the first outline, not from the previous row, so rounding in
            // positions does not build up.
            PointRecord* copy = CopyOf(p, p->position, object);
            if (!copy) {
                DropPointsAfter(object, lastOriginal, count);
                return;
            }
            RotateVertexWithControls(copy, 0, record);
            AppendObjectPoint(copy, object);
        }
    }
    // Fits 16 bits: k is at most 4096, so the largest value is 16385.
    object->outlineCount = static_cast<uint16_t>(steps + 1);
    ComputeObjectBounds(object);
}
