/*
 * Builds the bodies that give a wall its height and thickness, and deletes single segments of a
 * wall. A wall holds two derived bodies: typeData, built from an outline that may be offset by the
 * thickness, and secondBody, built straight on the wall's own points. Both are freed and built
 * again after the points change. A segment delete finds the two selected points, refuses if a door
 * or window stands between them, and then edits the point list by opening, shortening or splitting
 * the wall. Openings refer to wall points by pointer, so those on points about to go are freed
 * before the points.
 */
#include "model/walls.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/bounds.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/object_copy.h"
#include "model/openings.h"
#include "model/shapes.h"
#include "model/units.h"
#include "platform/win32.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// Walks the list instead of trusting the stored pointCount, which a fresh copy may not have up to
// date.
uint32_t CountPoints(const ObjectRecord* object) {
    uint32_t n = 0;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) ++n;
    return n;
}

void ShowWallMessageBox(const char* text) {
    MessageBox(nullptr, text, gAppTitle, MB_ICONINFORMATION | MB_TASKMODAL);
}

// Invalidates the object's box (inflated by 3) in the active design view.
void InvalidateObjectBox(const ObjectRecord* object) {
    if (!gActiveDesignView) return;
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    // The bounds are stored as top, left, bottom, right, so index 1 and 3 give x and index 0 and 2
    // give y. The margin of 3 is added in logical units, before the conversion.
    POINT corners[2] = {
        {RoundHalfUpToInt(object->bounds2D[1]) - 3, RoundHalfUpToInt(object->bounds2D[0]) - 3},
        {RoundHalfUpToInt(object->bounds2D[3]) + 3, RoundHalfUpToInt(object->bounds2D[2]) + 3}};
    // InvalidateRect expects client pixels, while the bounds are logical coordinates.
    LPtoDP(dc, corners, 2);
    ReleaseDC(gActiveDesignView, dc);
    RECT rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    InvalidateRect(gActiveDesignView, &rect, TRUE);
}

// A two-row body from one outline: the floor row on the outline's points,
// the raised row height h above it (smaller y).
ObjectRecord* BuildBodyFromOutline(const ObjectRecord* outline, LayerRecord* layer, float h,
                                   const ObjectRecord* wall, uint8_t closedSurface) {
    uint32_t n = CountPoints(outline);
    if (n == 0) return nullptr;
    std::vector<float> floorRow, raisedRow, inTangents, outTangents;
    floorRow.reserve(3 * n);
    raisedRow.reserve(3 * n);
    inTangents.reserve(3 * n);
    outTangents.reserve(3 * n);
    for (const PointRecord* p = outline->firstPoint; p; p = p->next) {
        for (int axis = 0; axis < 3; ++axis) {
            floorRow.push_back(p->position[axis]);
            // y grows downward, so a height of 96 puts the raised row of a point at y 200 to y
            // 104; x and z are the same in both rows.
            raisedRow.push_back(axis == 1 ? static_cast<float>(static_cast<double>(p->position[1]) - h)
                                          : p->position[axis]);
            inTangents.push_back(p->inTangent[axis]);
            outTangents.push_back(p->outTangent[axis]);
        }
    }
    ObjectRecord* body;
    // A closed outline becomes a polygon shape and may carry a surface; an open one becomes a
    // curve shape, and closedSurface is not used for it. Both rows get the same tangents, so
    // curved walls keep their curve at the top.
    if (outline->closed) {
        body = CreatePolygonShape(floorRow.data(), raisedRow.data(), inTangents.data(),
                                  outTangents.data(), inTangents.data(), outTangents.data(),
                                  static_cast<int32_t>(n), layer, 1);
        if (body) {
            body->type = ObjFreeform;
            body->hasSurface = closedSurface;
        }
    } else {
        body = CreateCurveShape(floorRow.data(), raisedRow.data(), inTangents.data(),
                                outTangents.data(), inTangents.data(), outTangents.data(),
                                static_cast<int32_t>(n), layer, 1);
        if (body) body->type = ObjFreeformOpen;
    }
    if (!body) return nullptr;
    for (int c = 0; c < 3; ++c) {
        body->colourA[c] = wall->colourA[c];
        body->colourC[c] = wall->colourC[c];
    }
    UnlinkObject(body);
    // On a body this field leads back to its wall, while on a wall it holds the centre body, so
    // its meaning depends on the object.
    body->secondBody = const_cast<ObjectRecord*>(wall);
    return body;
}

// The layer a wall's body stands on and its height in model units.
LayerRecord* WallLayer(const ObjectRecord* wall, float* height) {
    const DesignSettings* settings = ActiveSettings();
    if (!settings || !gActiveDocument->firstLayer) return nullptr;
    // A wall without a layer of its own takes the current layer, and with it that layer's height.
    LayerRecord* layer = wall->layer ? wall->layer : gActiveDocument->currentLayer;
    if (!layer) return nullptr;
    *height = DisplayToModel(layer->height, settings, 0);
    // The height is written just on this path; on null the caller's value is unchanged.
    return layer;
}

}  // namespace

// Can be pointed at another function or set to null, in which case a refused delete stays silent.
void (*gShowWallMessage)(const char* text) = ShowWallMessageBox;

void RebuildWallShapes(ObjectRecord* object) {
    if (!object || object->type != ObjWall) return;
    FreeObject(static_cast<ObjectRecord*>(object->typeData));
    // Cleared before the build, because BuildWallBody copies the wall and must not meet a pointer
    // to a freed body. If the build fails, the field simply stays null.
    object->typeData = nullptr;
    object->typeData = BuildWallBody(object);
    FreeObject(object->secondBody);
    object->secondBody = nullptr;
    object->secondBody = BuildWallCentreBody(object);
}

// Works on a copy, since offsetting may free or hand back the outline it is given. The wall lends
// its layer and colours, and its points stay as they are.
ObjectRecord* BuildWallBody(ObjectRecord* wall) {
    if (!wall) return nullptr;
    float h = 0.0f;
    LayerRecord* layer = WallLayer(wall, &h);
    if (!layer) return nullptr;

    // A temporary copy of the wall without its doors and windows.
    ObjectRecord* children = wall->firstChild;
    // Unhooked so that the copy has no children. They have to be put back before the first return
    // after the copy, or the wall would lose its doors and windows.
    wall->firstChild = nullptr;
    const float noOffset[2] = {0.0f, 0.0f};
    ObjectRecord* copy = CopyObject(wall, nullptr, nullptr, noOffset, 1, CopyCodeDuplicate);
    wall->firstChild = children;
    if (!copy) return nullptr;
    copy->pointCount = CountPoints(copy);

    ObjectRecord* first = nullptr;
    ObjectRecord* second = nullptr;
    // From here the copy belongs to this pair: it comes back as first or second, or has been
    // freed. It must not be used by its own name except to compare pointers.
    OffsetOutlinePair(copy, wall->lineWidth, &first, &second);
    // Happens in mode 8 when the offset fails, for instance on an open outline. Second is then the
    // copy itself, and the comparison keeps it from being freed twice.
    if (!first) {
        FreeObject(second);
        if (second != copy) FreeObject(copy);
        return nullptr;
    }
    // The body stands on the first outline alone; the second one is just freed afterwards.
    ObjectRecord* body = BuildBodyFromOutline(first, layer, h, wall, 1);
    FreeObject(first);
    if (second && second != first) FreeObject(second);
    return body;
}

ObjectRecord* BuildWallCentreBody(ObjectRecord* wall) {
    if (!wall) return nullptr;
    float h = 0.0f;
    LayerRecord* layer = WallLayer(wall, &h);
    if (!layer) return nullptr;
    // The wall's points are only read here, so no copy is needed. A closed centre body gets no
    // surface.
    return BuildBodyFromOutline(wall, layer, h, wall, 0);
}

void RebuildLayerWallShapes(LayerRecord* layer) {
    if (!layer || !layer->visible) return;
    // Looks at the layer's own objects and not at their children; RefreshWallsInTree is the one
    // that goes down into a tree.
    for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
        RebuildWallShapes(object);
    }
}

void RebuildAllWallShapes(LayerRecord* firstLayer) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) RebuildLayerWallShapes(layer);
}

// Takes over object. Afterwards it is first or second, or it was freed because an offset outline
// took its place, so the caller goes on with the two results alone.
void OffsetOutlinePair(ObjectRecord* object, float thickness, ObjectRecord** first,
                       ObjectRecord** second) {
    if (!first || !second) return;
    *first = nullptr;
    *second = nullptr;
    if (!gActiveDocument) return;
    const DesignSettings* settings = gActiveDocument->settings;
    if (!settings) {
        *first = object;
        return;
    }
    // The thickness is a display length and has to be brought to model units, the same as the
    // points.
    float t = DisplayToModel(thickness, settings, 0);
    switch (settings->offsetMode) {
    case 7:
        *first = object;
        *second = OffsetOutline(object, OutlineSide7, t);
        break;
    case 8:
        *first = OffsetOutline(object, OutlineSide8, t);
        *second = object;
        break;
    // The thickness is split evenly around the wall's line: a thickness of 6 puts one outline 3
    // outside and one 3 inside.
    case 9: {
        float half = static_cast<float>(t / 2.0);
        ObjectRecord* a = OffsetOutline(object, OutlineSide8, half);
        ObjectRecord* b = OffsetOutline(object, OutlineSide7, half);
        if (a) {
            // The outer outline replaces the object, and nobody else would free it. If that offset
            // failed, the object itself serves as first.
            FreeObject(object);
            *first = a;
        } else {
            *first = object;
        }
        *second = b;
        break;
    }
    default:
        *first = object;
        break;
    }
}

// Moves the edge from a to b sideways by distance and writes the new ends as ax, ay, bx, by. The
// sign picks the side; out is left alone if a pointer is null.
void OffsetEdge(const PointRecord* a, const PointRecord* b, float sign, float distance,
                float out[4]) {
    if (!a || !b || !out) return;
    float length = 0.0f;
    float theta = AngleOfVector(a->position[0], a->position[1], b->position[0], b->position[1],
                                &length);
    float phi = static_cast<float>(theta + sign * kHalfPi);
    float ox = 0.0f, oy = 0.0f;
    // An edge that starts at a PointBridgeStart point is not shifted, so its ends come out where
    // they were.
    if (a->kind != PointBridgeStart) PolarToCartesian(phi, distance, &ox, &oy);
    out[0] = static_cast<float>(static_cast<double>(a->position[0]) + ox);
    out[1] = static_cast<float>(static_cast<double>(a->position[1]) + oy);
    out[2] = static_cast<float>(static_cast<double>(b->position[0]) + ox);
    out[3] = static_cast<float>(static_cast<double>(b->position[1]) + oy);
}

// Tells whether a quarter turn added to the direction of the first edge points into the outline
// (1) or out of it (-1). This depends on the direction in which the points were drawn, so
// OffsetOutline has to ask before it can tell inside from outside.
int16_t OutlineSide(const ObjectRecord* object) {
    if (!object || !object->firstPoint || !object->firstPoint->next) return 1;
    std::vector<POINT> points;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        // GDI regions take whole numbers, so the test runs on a rounded outline.
        points.push_back({RoundHalfUpToInt(p->position[0]), RoundHalfUpToInt(p->position[1])});
    }
    HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    if (!region) return 1;
    const PointRecord* a = object->firstPoint;
    const PointRecord* b = a->next;
    float length = 0.0f;
    float theta = AngleOfVector(a->position[0], a->position[1], b->position[0], b->position[1],
                                &length);
    double mx = (static_cast<double>(a->position[0]) + b->position[0]) / 2.0;
    double my = (static_cast<double>(a->position[1]) + b->position[1]) / 2.0;
    float ox = 0.0f, oy = 0.0f;
    // The probe starts at the middle of the edge and steps 2 units aside, because a point on the
    // edge itself would tell nothing about the sides.
    PolarToCartesian(static_cast<float>(theta + kHalfPi), 2.0f, &ox, &oy);
    BOOL inside = PtInRegion(region, RoundHalfUpToInt(mx + ox), RoundHalfUpToInt(my + oy));
    // The region is a GDI object and has to be deleted by its creator, or each call would use up
    // another handle.
    DeleteObject(reinterpret_cast<HGDIOBJ>(region));
    return inside ? 1 : -1;
}

// Builds a new outline parallel to a closed one by shifting the two edges at each point and
// putting the new corner where they cross. A rectangle of 100 by 50 moved outward by 5 becomes 110
// by 60. Returns null for an open outline or when an object or point cannot be made; the input is
// not changed.
ObjectRecord* OffsetOutline(ObjectRecord* object, int16_t side, float distance) {
    const DesignSettings* settings = ActiveSettings();
    if (!settings || !object || !object->closed || !object->firstPoint) return nullptr;
    ObjectRecord* result = CreateObject(object->type, object->closed, object->flag,
                                        object->colourA, object->colourC, object->lineWidth,
                                        object->lineStyle, object->pattern, object->bounds2D,
                                        nullptr, nullptr, nullptr, object->layer, nullptr);
    if (!result) return nullptr;
    result->hasSurface = object->hasSurface;
    result->facing = object->facing;

    double sign = OutlineSide(object);
    // The sign from OutlineSide leads inward, so OutlineSide8 has to flip it to go outward.
    if (side == OutlineSide8) sign = -sign;
    float depth = settings->offsetDistance;  // by value: the block is packed
    float textDepth = settings->textDepth;
    PointRecord* last = object->firstPoint;
    while (last->next) last = last->next;
    for (PointRecord* v = object->firstPoint; v; v = v->next) {
        // The neighbours wrap around: the first point takes the last as its predecessor, and the
        // last takes the first as its successor. This is why the outline has to be closed.
        const PointRecord* p = v->prev ? v->prev : last;
        const PointRecord* s = v->next ? v->next : object->firstPoint;
        float e1[4], e2[4];
        OffsetEdge(p, v, static_cast<float>(sign), distance, e1);
        OffsetEdge(v, s, static_cast<float>(sign), distance, e2);
        float x = 0.0f, y = 0.0f;
        // Crossing the shifted lines, instead of shifting the point itself, keeps both edges at
        // the full distance at a corner of whatever angle.
        IntersectLines(e1[0], e1[1], e1[2], e1[3], e2[0], e2[1], e2[2], e2[3], &x, &y);
        const float position[3] = {
            x, y, static_cast<float>(static_cast<double>(v->position[2]) - depth - textDepth)};
        PointRecord* point = CreatePoint(v->kind, 1, 0, nullptr, position, nullptr, nullptr, result);
        if (!point) {
            // Frees the half-built outline with the points added so far, so the caller sees either
            // a whole outline or null.
            FreeObject(result);
            return nullptr;
        }
        AppendObjectPoint(point, result);
    }
    AddObjectToLayer(result, object->layer);
    float box[4];
    // The box has to be seeded before the bounds pass, which then works on it; the redraw at the
    // end relies on the stored result.
    SeedBox2D(box);
    ComputeObject2DBounds(result, 0, box, 0, 0);
    for (int i = 0; i < 4; ++i) result->bounds2D[i] = box[i];
    result->pointCount = CountPoints(result);
    result->outlineCount = 1;
    InvalidateObjectBox(result);
    return result;
}

const char* WallSegmentHasOpeningsText() {
    return "This wall segment contains windows or doors.  All windows and doors must be "
           "removed from the wall segment before it can be deleted.";
}

namespace {

// The two selected points of the wall, or false (with the refusal shown when
// doors or windows stand on their segment).
bool FindSegmentToDelete(ObjectRecord* wall, PointRecord** a, PointRecord** b) {
    PointRecord* first = nullptr;
    PointRecord* second = nullptr;
    if (!FindTwoSelectedPoints(wall, &first, &second)) return false;
    // An opening is filed under the point where its segment starts. That is first when second
    // follows it, and otherwise second, as with the closing segment that runs from the last point
    // back to the first.
    PointRecord* start = first->next == second ? first : second;
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        const OpeningRecord* record = GetOpeningRecord(child);
        // One placed opening is enough to refuse. Nothing has been changed by then, so the wall
        // stays whole.
        if (IsOpeningPlaced(record) && record->startWallPoint == start) {
            if (gShowWallMessage) gShowWallMessage(WallSegmentHasOpeningsText());
            return false;
        }
    }
    *a = first;
    *b = second;
    return true;
}

// Frees the points from `from` to the end of the list; the point before it
// becomes the last.
void TruncatePointsFrom(ObjectRecord* wall, PointRecord* from) {
    // Openings that start at these points have to be freed beforehand, since they would keep
    // pointers into freed memory.
    if (from->prev) {
        from->prev->next = nullptr;
    } else {
        wall->firstPoint = nullptr;
    }
    while (from) {
        // Read before the free, because the point's memory is gone afterwards.
        PointRecord* next = from->next;
        std::free(from);
        if (wall->pointCount) --wall->pointCount;
        from = next;
    }
}

// Frees the first `count` points.
void DropLeadingPoints(ObjectRecord* wall, uint32_t count) {
    for (uint32_t i = 0; i < count && wall->firstPoint; ++i) {
        PointRecord* p = wall->firstPoint;
        wall->firstPoint = p->next;
        std::free(p);
        if (wall->pointCount) --wall->pointCount;
    }
    // The new first point still links back to a freed one. Code here takes an empty prev as the
    // sign of the first point, so it must be cleared.
    if (wall->firstPoint) wall->firstPoint->prev = nullptr;
}

// Moves the points from the first up to (not including) stop behind the
// last point, in order; stop becomes the first point.
void RotatePointsTo(ObjectRecord* wall, PointRecord* stop) {
    PointRecord* first = wall->firstPoint;
    // With stop already in front there is no point before it to cut at.
    if (first == stop) return;
    PointRecord* last = first;
    while (last->next) last = last->next;
    PointRecord* before = stop->prev;
    // Joins the ends into a ring and then cuts it just before stop: A B C D with stop C becomes C
    // D A B. Nothing is allocated or freed, so pointers held by openings remain good.
    last->next = first;
    first->prev = last;
    before->next = nullptr;
    stop->prev = nullptr;
    wall->firstPoint = stop;
}

// The shared last step of each segment delete. The openings are refitted to the new points before
// the bodies are built again, and updated after that; the bounds come last.
void FinishWallEdit(ObjectRecord* wall) {
    RefitWallOpenings(wall);
    RebuildWallShapes(wall);
    UpdateWallOpenings(wall);
    ComputeObjectBounds(wall);
}

}  // namespace

bool DeleteSelectedWallSegment(ObjectRecord* wall) {
    if (!wall || wall->type != ObjWall) return false;
    PointRecord* a = nullptr;
    PointRecord* b = nullptr;
    if (!FindSegmentToDelete(wall, &a, &b)) return false;
    // a has to come before b in the list, as the tests here and the cases below rely on that
    // order.
    bool aFirst = !a->prev;
    bool bLast = !b->next;
    bool adjacent = a->next == b;

    if (!adjacent) {
        // Only the closing segment of a closed wall joins two points that are
        // not neighbours in the list; any other such pair names no segment.
        if (!(wall->closed && aFirst && bLast)) return false;
        // The closing segment exists just through this flag, so clearing it removes the segment
        // and keeps the points.
        wall->closed = 0;
        FinishWallEdit(wall);
        return true;
    }
    // Takes the cases where a is not the first point and b is not a free end. In a closed wall
    // that includes b as the last point, since the outline goes on from there.
    if (!aFirst && (!bLast || wall->closed)) {
        if (wall->closed) {
            // Open the wall at the removed segment: it now runs from b round
            // to a.
            RotatePointsTo(wall, b);
            wall->closed = 0;
            FinishWallEdit(wall);
            return true;
        }
        // An open wall cut in the middle: the wall keeps the points up to a,
        // a copy the points from b on.
        if (!wall->layer) return false;
        // Counts the points ahead of a. The copy has points of its own, so b can be found there by
        // position but not by pointer.
        uint32_t before = 0;
        for (PointRecord* p = wall->firstPoint; p != a; p = p->next) ++before;
        const float noOffset[2] = {0.0f, 0.0f};
        // Copied while the wall is still whole, so that both parts start with the full point list
        // and lose their share below.
        ObjectRecord* copy = CopyObject(wall, nullptr, nullptr, noOffset, 1, CopyCodeDuplicate);
        if (!copy) return false;
        DropUnplacedOpenings(copy);
        // Comes before the points are freed, since the openings are found through them.
        FreeOpeningsStartingIn(wall, b, nullptr);
        TruncatePointsFrom(wall, b);
        PointRecord* copyB = copy->firstPoint;
        // Takes before + 1 steps. Cutting A B C D E between B and C gives before = 1, so two steps
        // reach C; the wall keeps A B and the copy, after dropping two points, C D E.
        for (uint32_t i = 0; i <= before && copyB; ++i) copyB = copyB->next;
        FreeOpeningsStartingIn(copy, copy->firstPoint, copyB);
        DropLeadingPoints(copy, before + 1);
        FinishWallEdit(wall);
        FinishWallEdit(copy);
        return true;
    }
    if (aFirst) {
        if (wall->closed) {
            // A B C D cut between A and B becomes B C D A, an open wall with all its points.
            RotatePointsTo(wall, b);  // a goes behind the old last point
            wall->closed = 0;
        } else {
            FreeOpeningsStartingIn(wall, a, b);
            // On an open wall the end point a belongs to no other segment, so it goes together
            // with this one.
            DropLeadingPoints(wall, 1);
        }
        FinishWallEdit(wall);
        return true;
    }
    // b is the last point of an open wall.
    FreeOpeningsStartingIn(wall, b, nullptr);
    // The mirror case of an open wall's start: b ends no other segment, so it is dropped and a
    // becomes the last point.
    TruncatePointsFrom(wall, b);
    FinishWallEdit(wall);
    return true;
}

// Goes down a tree until it meets walls and brings each one up to date. It differs from
// FinishWallEdit in dropping unplaced openings instead of refitting them, as the points have not
// been edited here.
void RefreshWallsInTree(ObjectRecord* object) {
    if (!object) return;
    if (object->type == ObjWall) {
        DropUnplacedOpenings(object);
        RebuildWallShapes(object);
        UpdateWallOpenings(object);
        ComputeObjectBounds(object);
        return;  // its members are doors and windows
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        RefreshWallsInTree(child);
    }
}

// The caller has to pass a wall: the cast of typeData to an object holds for that type. Both
// fields are cleared, so a second call finds nothing left to free.
void FreeWallBodies(ObjectRecord* wall) {
    FreeObject(static_cast<ObjectRecord*>(wall->typeData));
    wall->typeData = nullptr;
    FreeObject(wall->secondBody);
    wall->secondBody = nullptr;
}

void FreeWallBodiesInTree(ObjectRecord* object) {
    if (!object) return;
    if (object->type == ObjWall) FreeWallBodies(object);
    // Unlike RefreshWallsInTree, this also goes on into the children of a wall.
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        FreeWallBodiesInTree(child);
    }
}

void DeleteObjectOrWallSegment(ObjectRecord* object) {
    if (!object) return;
    // A wall with part of its points selected loses at most one segment and stays in the document,
    // even if the delete was refused. Other objects, and walls with all points selected, are
    // deleted whole.
    if (object->type == ObjWall && !AreAllWallPointsSelected(object)) {
        DeleteSelectedWallSegment(object);
        return;
    }
    // Opening parts and wall bodies are released while the tree is still complete, because finding
    // them means walking it; the object itself goes last.
    FreeOpeningPartsInTree(object);
    FreeWallBodiesInTree(object);
    DeleteObject(object);
}
