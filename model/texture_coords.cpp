/*
 * Computes two kinds of texture coordinates for an object's points and writes them into the point
 * records. Both treat the linked point list as rows of equal length: the arc-length pass sums
 * segment lengths along a reference row, while the planar pass bounds the first row, picks a
 * projection plane and scales every point into that box. A single held vertex can go through the
 * same planar rule against a box the caller gives, and one further routine shifts the first row
 * itself. Results reflect the positions at the time of the call, so moving points afterwards
 * leaves them stale.
 */
#include "model/texture_coords.h"

#include "model/document.h"
#include "model/geometry.h"
#include "model/records.h"

FaceVertex gHeldFaceVertex = {0, 0, 0, 0, 0, 0, 0};

namespace {

bool HasSettings() { return gActiveDocument && gActiveDocument->settings; }

// The division drops a remainder: 10 points in 3 outlines count as 3 per row, and the tenth point
// lies outside those rows.
uint32_t PointsPerRow(const ObjectRecord* object) {
    return object->outlineCount ? object->pointCount / object->outlineCount : 0;
}

bool IsZero(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// Length of the segment a -> b as the arc-length coordinates measure it:
// straight when b's outgoing and a's incoming tangents are both zero.
float SegmentLength(const PointRecord* a, const PointRecord* b) {
    if (IsZero(b->outTangent) && IsZero(a->inTangent)) {
        return Distance3D(a->position[0], a->position[1], a->position[2], b->position[0],
                          b->position[1], b->position[2]);
    }
    return ComputeCurveSegmentLength(a, b);
}

// Sums in double but rounds back to float at each step. MeasureRow and AssignArcLengthTexCoords
// both accumulate through here, which keeps their sums identical; changing the rounding in only
// one of them would break that.
float Add(float sum, float length) { return static_cast<float>(sum + static_cast<double>(length)); }

// Stops at the end of the list, so a chain shorter than count gives null.
const PointRecord* Advance(const PointRecord* p, uint32_t count) {
    while (p && count--) p = p->next;
    return p;
}

// First point of the reference row, or null when the object has no rows to
// measure.
const PointRecord* ReferenceRowStart(const ObjectRecord* object, uint8_t thirdRow) {
    if (object->outlineCount < 2 || PointsPerRow(object) < 2) return nullptr;
    const PointRecord* start = object->firstPoint;
    // With 4 points per row this takes 8 steps and lands on the ninth point, the first of row 3.
    // For any other row count thirdRow has no effect.
    if (thirdRow && object->outlineCount == 3) start = Advance(start, 2 * PointsPerRow(object));
    return start;
}

// Walks the reference row adding segments until `column` segments are in
// (column 0: the whole row); a closed object's row ends with the segment
// back to the object's first point.
float MeasureRow(const ObjectRecord* object, uint8_t thirdRow, uint32_t column) {
    const PointRecord* a = ReferenceRowStart(object, thirdRow);
    uint32_t p = PointsPerRow(object);
    float sum = 0.0f;
    // A row of p points has p - 1 inner segments, and pass p is kept for the closing one. With p =
    // 4, passes 1 to 3 add a segment each, and pass 4 adds one only for a closed object.
    for (uint32_t k = 1; a && k <= p; ++k) {
        const PointRecord* b = a->next;
        if (!b) break;
        if (k < p) {
            sum = Add(sum, SegmentLength(a, b));
        } else if (object->closed) {
            return Add(sum, SegmentLength(a, object->firstPoint));
        }
        if (k == column) return sum;
        a = b;
    }
    return sum;
}

float Clamp01(float v) {
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

// (u, v) of a position in the texture plane.
void PlaneAxes(uint16_t plane, const float position[3], float* u, float* v) {
    switch (plane) {
        case PlaneFront: *u = position[0], *v = position[1]; break;
        case PlaneSide: *u = position[2], *v = position[1]; break;
        default: *u = position[0], *v = position[2]; break;
    }
}

// The plane of a box (x, y, z minima and maxima) in which it is thinnest;
// ties prefer the floor, then the front.
uint16_t ThinnestPlane(const float lo[3], const float hi[3]) {
    float ex = static_cast<float>(static_cast<double>(hi[0]) - lo[0]);
    float ey = static_cast<float>(static_cast<double>(hi[1]) - lo[1]);
    float ez = static_cast<float>(static_cast<double>(hi[2]) - lo[2]);
    // The order of the tests settles ties: extents x 10, y 4, z 4 give the floor, and x 4, y 10, z
    // 4 give the front.
    if (ey <= ex && ey <= ez) return PlaneFloor;
    if (ez <= ex && ez <= ey) return PlaneFront;
    if (ex <= ez && ex <= ey) return PlaneSide;
    // Reached only when an extent is NaN; otherwise one of the three is smallest and a test above
    // has returned.
    return PlaneFloor;
}

}  // namespace

float ComputeRowArcLength(const ObjectRecord* object, uint8_t thirdRow) {
    if (!object) return 0.0f;
    return MeasureRow(object, thirdRow, 0);
}

float ComputePartialRowArcLength(const ObjectRecord* object, int16_t column, uint8_t thirdRow) {
    if (!object || column <= 0) return 0.0f;
    // With 4 points per row, column 5 still passes and yields the whole row, since the walk never
    // counts that far, while column 6 gives 0. The earlier test for column <= 0 keeps the cast
    // from wrapping.
    if (static_cast<uint32_t>(column - 1) > PointsPerRow(object)) return 0.0f;
    return MeasureRow(object, thirdRow, static_cast<uint32_t>(column));
}

void AssignArcLengthTexCoords(ObjectRecord* object) {
    if (!object || object->outlineCount < 2) return;
    uint32_t p = PointsPerRow(object);
    if (p < 2) return;
    float rowLength1 = ComputeRowArcLength(object, 0);
    float rowLength3 = object->outlineCount > 2 ? ComputeRowArcLength(object, 1) : rowLength1;
    const PointRecord* row1 = ReferenceRowStart(object, 0);
    const PointRecord* row3 = ReferenceRowStart(object, 1);
    // Each row walks its reference row alongside, summing the segments up to
    // its own column: the same sums as ComputePartialRowArcLength(column - 1).
    uint32_t column = 1, row = 1;
    const PointRecord* reference = row1;
    float distance = 0.0f;
    for (PointRecord* point = object->firstPoint; point; point = point->next) {
        // The reference restarts with every row, so equal columns get equal distances wherever
        // rows share a reference. Segments of 3, 4 and 5 give the four columns 0, 3, 7 and 12.
        if (column == 1) {
            reference = row < 3 ? row1 : row3;
            distance = 0.0f;
        } else if (reference && reference->next) {
            distance = Add(distance, SegmentLength(reference, reference->next));
            reference = reference->next;
        }
        point->rowLength = row < 3 ? rowLength1 : rowLength3;
        point->rowDistance = distance;
        if (++column > p) {
            column = 1;
            ++row;
        }
    }
}

void AssignPlanarTexCoords(ObjectRecord* object) {
    if (!object || !HasSettings() || object->outlineCount == 0) return;
    uint32_t p = PointsPerRow(object);
    if (p == 0 || !object->firstPoint) return;
    float lo[3], hi[3];
    const PointRecord* point = object->firstPoint;
    for (int axis = 0; axis < 3; ++axis) lo[axis] = hi[axis] = point->position[axis];
    // Only row 1 shapes the box. Later rows are projected with it and clamped where they reach
    // outside.
    for (uint32_t k = 1; k < p && (point = point->next); ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            if (point->position[axis] < lo[axis]) lo[axis] = point->position[axis];
            if (point->position[axis] > hi[axis]) hi[axis] = point->position[axis];
        }
    }
    const uint16_t plane = ThinnestPlane(lo, hi);
    float minU, minV, maxU, maxV;
    point = object->firstPoint;
    PlaneAxes(plane, point->position, &minU, &minV);
    maxU = minU, maxV = minV;
    for (uint32_t k = 1; k < p && (point = point->next); ++k) {
        float u, v;
        PlaneAxes(plane, point->position, &u, &v);
        if (u < minU) minU = u;
        if (u > maxU) maxU = u;
        if (v < minV) minV = v;
        if (v > maxV) maxV = v;
    }
    const float box[4] = {minV, minU, maxV, maxU};
    for (int i = 0; i < 4; ++i) object->texBoxA[i] = object->texBoxB[i] = box[i];
    object->texPlane = plane;
    float du = static_cast<float>(static_cast<double>(maxU) - minU);
    float dv = static_cast<float>(static_cast<double>(maxV) - minV);
    // A row with no extent along an axis would divide by zero; with 1 instead, points at the
    // minimum map to 0.
    if (du == 0.0f) du = 1.0f;
    if (dv == 0.0f) dv = 1.0f;
    for (PointRecord* q = object->firstPoint; q; q = q->next) {
        float u, v;
        PlaneAxes(plane, q->position, &u, &v);
        // With minU 2 and maxU 6, a u of 5 maps to 0.75, and a u of 8 gives 1.5 and is clamped to
        // 1.
        q->planarU = Clamp01(static_cast<float>((static_cast<double>(u) - minU) / du));
        q->planarV = Clamp01(static_cast<float>((static_cast<double>(v) - minV) / dv));
    }
}

void OffsetFirstMeshRow(ObjectRecord* object) {
    if (!object || !HasSettings() || object->outlineCount < 2) return;
    uint32_t p = PointsPerRow(object);
    if (p < 2) return;
    float depth = gActiveDocument->settings->textDepth;
    PointRecord* a = object->firstPoint;
    // Starting p points ahead pairs equal columns of rows 1 and 2 as both pointers advance. Row 2
    // is only read.
    PointRecord* b = const_cast<PointRecord*>(Advance(a, p));
    for (uint32_t k = 1; k <= p && a && b; ++k, a = a->next, b = b->next) {
        float length;
        // Only the direction from b to a is used; the measured length is dropped because textDepth
        // replaces it. With b at x 0, z 0, a at x 3, z 4 and a depth of 10, a moves to x 6, z 8
        // and keeps its height.
        float angle = AngleOfVector(b->position[0], b->position[2], a->position[0],
                                    a->position[2], &length);
        float dx, dz;
        PolarToCartesian(angle, depth, &dx, &dz);
        a->position[0] = static_cast<float>(static_cast<double>(b->position[0]) + dx);
        a->position[2] = static_cast<float>(static_cast<double>(b->position[2]) + dz);
    }
}

// The caller fills x, y and z of gHeldFaceVertex first and takes u and v from it before holding
// another vertex. Unlike the object version, this needs no active document.
void AssignVertexPlanarTexCoords(const float box[6]) {
    if (!box) return;
    // The box stores y before x, while the plane helpers index x, y, z, hence the swap.
    const float lo[3] = {box[1], box[0], box[2]}, hi[3] = {box[4], box[3], box[5]};
    const uint16_t plane = ThinnestPlane(lo, hi);
    float minU, minV, maxU, maxV, u, v;
    PlaneAxes(plane, lo, &minU, &minV);
    PlaneAxes(plane, hi, &maxU, &maxV);
    const float position[3] = {gHeldFaceVertex.x, gHeldFaceVertex.y, gHeldFaceVertex.z};
    PlaneAxes(plane, position, &u, &v);
    float du = static_cast<float>(static_cast<double>(maxU) - minU);
    float dv = static_cast<float>(static_cast<double>(maxV) - minV);
    if (du == 0.0f) du = 1.0f;
    if (dv == 0.0f) dv = 1.0f;
    gHeldFaceVertex.u = Clamp01(static_cast<float>((static_cast<double>(u) - minU) / du));
    gHeldFaceVertex.v = Clamp01(static_cast<float>((static_cast<double>(v) - minV) / dv));
}
