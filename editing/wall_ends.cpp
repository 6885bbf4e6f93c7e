#include "editing/wall_ends.h"

#include <cmath>
#include <cstdlib>

#include "editing/wire_frame.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/openings.h"
#include "model/units.h"
#include "model/walls.h"

namespace {

// How far beyond the moving end another wall is looked for.
constexpr float kReach = 20.0f;
// A crossing this close to an end of the segment it hits does not count.
constexpr float kSegmentEndClearance = 1.0f;
// The pulled end stays at least this far from the fixed point.
constexpr float kMinimumLength = 10.0f;
// Within this of the fixed point's x (or z) the end takes it.
constexpr float kAxisSnap = 1.0f;
// A crossing this close to the fixed point gives no direction.
constexpr float kCoincident = 0.001f;
constexpr float kNoHit = 32000.0f;
constexpr double kDegreesPerRadian = 57.29577951308232;

float X(const PointRecord* p) { return p->position[0]; }
float Z(const PointRecord* p) { return p->position[2]; }

float PlanDistance(float x0, float z0, float x1, float z1) { return Distance2D(x0, z0, x1, z1); }

bool IsWall(const ObjectRecord* object) { return object && object->type == ObjWall; }

PointRecord* LastPoint(const ObjectRecord* wall) {
    PointRecord* p = wall->firstPoint;
    while (p && p->next) p = p->next;
    return p;
}

// Whole degrees of the plan direction from a to b.
int32_t Direction(const PointRecord* a, const PointRecord* b) {
    float length = 0.0f;
    const double angle = AngleOfVector(X(a), Z(a), X(b), Z(b), &length);
    return static_cast<int32_t>(angle * kDegreesPerRadian + 0.5);
}

struct Crossing {
    float best = kNoHit;
    const ObjectRecord* wall = nullptr;
    float x = 0.0f, z = 0.0f;
};

// The crossing of the line a-b with the segment p-q when it counts and is
// nearer to a than the best so far.
void TrySegment(const PointRecord* a, const PointRecord* b, float length, const PointRecord* p,
                const PointRecord* q, const ObjectRecord* wall, Crossing* found) {
    float ix = 0.0f, iz = 0.0f;
    // Lines that count as parallel answer p, an end of the segment.
    IntersectLines(X(q), Z(q), X(p), Z(p), X(a), Z(a), X(b), Z(b), &ix, &iz);
    const float da = PlanDistance(X(a), Z(a), ix, iz);
    const float db = PlanDistance(X(b), Z(b), ix, iz);
    const float dp = PlanDistance(X(p), Z(p), ix, iz);
    const float dq = PlanDistance(X(q), Z(q), ix, iz);
    const float pq = PlanDistance(X(p), Z(p), X(q), Z(q));
    if (da <= length + kReach && db <= length && da < found->best && da >= kCoincident &&
        dp < pq - kSegmentEndClearance && dq < pq - kSegmentEndClearance) {
        found->best = da;
        found->wall = wall;
        found->x = ix;
        found->z = iz;
    }
}

// Removes p from the wall's chain and frees it; its doors and windows move
// to the segment from before to after.
void RemoveWallPoint(ObjectRecord* wall, PointRecord* p, PointRecord* before, PointRecord* after) {
    if (p->prev) p->prev->next = p->next;
    else wall->firstPoint = p->next;
    if (p->next) p->next->prev = p->prev;
    RelinkOpeningAnchors(wall, p, before, after);
    std::free(p);
    if (wall->pointCount) --wall->pointCount;
}

}  // namespace

void ExtendWallEndToWall(ObjectRecord*, PointRecord* fixed, PointRecord* end, LayerRecord* layer) {
    if (!fixed || !end || !layer || !gActiveDocument || !gActiveDocument->settings) return;
    const float length = PlanDistance(X(fixed), Z(fixed), X(end), Z(end));
    Crossing found;
    for (const ObjectRecord* object = layer->firstObject; object; object = object->next) {
        if (!IsWall(object) || !object->firstPoint) continue;
        const PointRecord* p = object->firstPoint;
        for (; p->next; p = p->next) TrySegment(fixed, end, length, p, p->next, object, &found);
        if (object->closed && p != object->firstPoint) TrySegment(fixed, end, length, p, object->firstPoint, object, &found);
    }
    if (!found.wall) return;
    const float half = DisplayToModel(found.wall->lineWidth, gActiveDocument->settings, 0) / 2.0f;
    float d = found.best - half;
    // A thickness that is not a number leaves the end where it is.
    if (!std::isfinite(d)) return;
    if (d < kMinimumLength) d = kMinimumLength;
    const double f = d / found.best;
    const float nx = static_cast<float>(X(fixed) + f * (static_cast<double>(found.x) - X(fixed)));
    const float nz = static_cast<float>(Z(fixed) + f * (static_cast<double>(found.z) - Z(fixed)));
    end->position[0] = std::fabs(X(fixed) - nx) < kAxisSnap ? X(fixed) : nx;
    end->position[2] = std::fabs(Z(fixed) - nz) < kAxisSnap ? Z(fixed) : nz;
}

void MergeCollinearWallSegments(ObjectRecord* wall) {
    if (!IsWall(wall) || wall->pointCount <= 2 || !wall->firstPoint) return;
    bool removed = false;
    PointRecord* p0 = wall->firstPoint;
    PointRecord* p1 = p0->next;
    while (p1 && p1->next) {
        PointRecord* p2 = p1->next;
        if (Direction(p0, p1) == Direction(p1, p2)) {
            RemoveWallPoint(wall, p1, p0, p2);
            removed = true;
        } else {
            p0 = p1;
        }
        p1 = p2;
    }
    // A wall keeps two points at least.
    if (wall->closed && wall->pointCount > 2) {
        PointRecord* first = wall->firstPoint;
        PointRecord* last = LastPoint(wall);
        if (last != first && last->prev && Direction(last->prev, last) == Direction(last, first)) {
            RemoveWallPoint(wall, last, last->prev, first);
            removed = true;
        }
    }
    if (wall->closed && wall->pointCount > 2) {
        PointRecord* first = wall->firstPoint;
        PointRecord* last = LastPoint(wall);
        if (first->next && last != first && Direction(last, first) == Direction(first, first->next)) {
            RemoveWallPoint(wall, first, last, first->next);
            removed = true;
        }
    }
    if (!removed) return;
    RebuildWallShapes(wall);
    UpdateWallOpenings(wall);
    InvalidateDesignView();
}

void RelinkOpeningAnchors(ObjectRecord* wall, PointRecord* removed, PointRecord* before, PointRecord* after) {
    if (!wall || !removed || !before || !after) return;
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        OpeningRecord* record = GetOpeningRecord(child);
        if (!record) continue;
        if (record->startWallPoint == removed) record->startWallPoint = before;
        if (record->endWallPoint == removed) record->endWallPoint = after;
    }
}

void MoveOpeningsToWall(ObjectRecord* from, ObjectRecord* to) {
    // A wall joined to itself keeps its members.
    if (!IsWall(from) || !IsWall(to) || from == to || !from->firstChild) return;
    ObjectRecord* moved = from->firstChild;
    from->firstChild = nullptr;
    for (ObjectRecord* child = moved; child; child = child->next) child->parent = to;
    if (!to->firstChild) {
        moved->prev = nullptr;
        to->firstChild = moved;
        return;
    }
    ObjectRecord* last = to->firstChild;
    while (last->next) last = last->next;
    last->next = moved;
    moved->prev = last;
}

void DeleteOpeningsAtPoint(ObjectRecord* wall, PointRecord* point) {
    if (!IsWall(wall) || !point) return;
    for (ObjectRecord* child = wall->firstChild; child;) {
        ObjectRecord* next = child->next;
        const OpeningRecord* record = GetOpeningRecord(child);
        if (record && (record->startWallPoint == point || record->endWallPoint == point)) FreeObject(child);
        child = next;
    }
}

void ExtendWallEnds(ObjectRecord* wall, LayerRecord* layer) {
    if (!IsWall(wall) || !wall->firstPoint || !wall->firstPoint->next) return;
    PointRecord* first = wall->firstPoint;
    PointRecord* last = LastPoint(wall);
    if (first->next == last) {
        ExtendWallEndToWall(wall, first, last, layer);
    } else {
        ExtendWallEndToWall(wall, first->next, first, layer);
        ExtendWallEndToWall(wall, last->prev, last, layer);
    }
    RebuildWallShapes(wall);
    UpdateWallOpenings(wall);
}

void ExtendWallEndsInLayer(LayerRecord* layer, LayerRecord* search) {
    if (!layer || !layer->firstObject) return;
    ObjectRecord* object = layer->firstObject;
    while (object->next) object = object->next;
    for (; object; object = object->prev) ExtendWallEnds(object, search);
}
