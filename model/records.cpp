/*
 * Creates, links, copies and frees object and point records. A new record sits in no list until a
 * second call adds it to a layer or to an object's points. Freeing goes through FreeObject, which
 * first cuts the undo state, face cache and sibling links, then releases type data, points and
 * members. The wall functions find a selected segment, refuse it when an opening starts on it, and
 * re-aim or free openings once the points have changed.
 */
#include "model/records.h"

#include <cstdlib>
#include <cstring>

#include "model/bounds.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/openings.h"
#include "model/walls.h"

// The record starts zeroed, so a null colour or bounds argument leaves zeros. The point and member
// chains are stored as passed, and FreeObject later frees them with the record. Parent and layer
// are only noted, not linked.
ObjectRecord* CreateObject(uint16_t type, uint8_t closed, uint8_t flag, const uint16_t colourA[3],
                           const uint16_t colourC[3], float lineWidth, uint16_t lineStyle,
                           uint16_t pattern, const float bounds2D[4], PointRecord* firstPoint,
                           ObjectRecord* firstChild, ObjectRecord* parent, LayerRecord* layer,
                           void* typeData) {
    auto* object = static_cast<ObjectRecord*>(std::calloc(1, sizeof(ObjectRecord)));
    if (!object) return nullptr;
    object->type = type;
    object->closed = closed;
    object->flag = flag;
    if (colourA) std::memcpy(object->colourA, colourA, sizeof object->colourA);
    if (colourC) std::memcpy(object->colourC, colourC, sizeof object->colourC);
    object->lineWidth = lineWidth;
    object->lineStyle = lineStyle;
    object->pattern = pattern;
    if (bounds2D) std::memcpy(object->bounds2D, bounds2D, sizeof object->bounds2D);
    object->firstPoint = firstPoint;
    object->firstChild = firstChild;
    object->parent = parent;
    object->layer = layer;
    object->typeData = typeData;
    object->hasSurface = 1;
    object->texPlane = PlaneFloor;
    return object;
}

// Appends at the tail. The object must already be out of its old list, because its sibling links
// are overwritten without mending the neighbours.
void AddObjectToLayer(ObjectRecord* object, LayerRecord* layer) {
    if (!object || !layer) return;
    object->layer = layer;
    object->prev = nullptr;
    object->next = nullptr;
    if (!layer->firstObject) {
        layer->firstObject = object;
        return;
    }
    ObjectRecord* last = layer->firstObject;
    while (last->next) last = last->next;
    last->next = object;
    object->prev = last;
}

// An object with no predecessor may head its parent's members or its layer. Either head moves only
// if it really is this object, so one that is in no list disturbs neither. The layer is cleared
// but the parent stays.
void UnlinkObject(ObjectRecord* object) {
    if (!object) return;
    if (object->prev) {
        object->prev->next = object->next;
    } else if (object->parent && object->parent->firstChild == object) {
        object->parent->firstChild = object->next;
    } else if (object->layer && object->layer->firstObject == object) {
        object->layer->firstObject = object->next;
    }
    if (object->next) object->next->prev = object->prev;
    object->prev = nullptr;
    object->next = nullptr;
    object->layer = nullptr;
}

// An object that the undo state names is going away: the undo state must not
// keep it.
static void ForgetUndoObject(ObjectRecord* object) {
    // FreeObject calls this for members too, so an undo aimed at a member is dropped when its
    // whole group goes.
    if (!object || object != gUndoObject) return;
    gUndoObject = nullptr;
    gUndoPending = 0;
    if (gActiveDocument) {
        gActiveDocument->undoAction = UndoNone;
        gActiveDocument->undone = 0;
    }
}

void FreeObjectTypeData(ObjectRecord* object) {
    if (!object) return;
    if (object->type == ObjWall) {
        // Comes before the typeData check, so a wall reaches FreeWallBodies even when typeData is
        // null.
        FreeWallBodies(object);
        return;
    }
    if (!object->typeData) return;
    if (IsDimensionType(object->type)) {
        auto* record = static_cast<DimensionRecord*>(object->typeData);
        // A dimension and its label point at each other. Whichever is freed first clears the
        // other's pointer, so the second does not write into freed memory.
        if (record->label && record->label->type == ObjDimensionLabel && record->label->typeData) {
            static_cast<DimensionLabelRecord*>(record->label->typeData)->owner = nullptr;
        }
        std::free(record);
        object->typeData = nullptr;
        return;
    }
    switch (object->type) {
    case ObjDoor:
    case ObjWindow: {
        auto* opening = static_cast<OpeningRecord*>(object->typeData);
        FreeOpeningParts(opening);  // the generated frame, pane and swing parts
        std::free(opening);
        break;
    }
    case ObjDimensionLabel: {
        auto* record = static_cast<DimensionLabelRecord*>(object->typeData);
        if (record->owner && IsDimensionType(record->owner->type) && record->owner->typeData) {
            static_cast<DimensionRecord*>(record->owner->typeData)->label = nullptr;
        }
        std::free(record);
        break;
    }
    case ObjTextFrame:
        // The frame's edit window goes with it; the design view takes the
        // activation back.
        if (gActiveDocument && gActiveDesignView) {
            SendMessage(gActiveDesignView, WM_ACTIVATE, WA_ACTIVE, 0);
        }
        DestroyWindow(static_cast<HWND>(object->typeData));
        break;
    case ObjPicture: {
        auto* picture = static_cast<PictureObjectRecord*>(object->typeData);
        if (picture->metafile) DeleteMetaFile(picture->metafile);
        std::free(picture);
        break;
    }
    default:
        return;
    }
    object->typeData = nullptr;
}

void (*gFaceCacheReleaseHook)(ObjectRecord* object) = nullptr;

// The cache hook runs while the object is still linked and has its points. Unlinking comes before
// any memory goes, so no neighbour is left pointing at a freed record.
void FreeObject(ObjectRecord* object) {
    if (!object) return;
    ForgetUndoObject(object);
    if (object->faceCache && gFaceCacheReleaseHook) gFaceCacheReleaseHook(object);
    UnlinkObject(object);
    FreeObjectTypeData(object);
    FreeObjectPoints(object);
    object->firstPoint = nullptr;
    ObjectRecord* child = object->firstChild;
    while (child) {
        // Read first, because the recursive call unlinks and frees the child.
        ObjectRecord* next = child->next;
        FreeObject(child);
        child = next;
    }
    std::free(object);
}

void DeleteObject(ObjectRecord* object) {
    if (!object) return;
    if (object->type == ObjWall && !AreAllWallPointsSelected(object)) {
        DeleteSelectedWallSegment(object);  // only the selected segment goes
        return;
    }
    // The whole object goes. Its members go whole too, even a wall with only
    // some points selected: it must not outlive the group that holds it.
    FreeObject(object);
}

// Takes the midpoint of each axis. The box is not in x, y, z order: x uses entries 1 and 4, y uses
// 0 and 3, z uses 2 and 5. With box[1] = 10 and box[4] = 30, x is 20 / 2 + 10 = 20.
void GetObjectCenter(ObjectRecord* object, float* x, float* y, float* z) {
    if (!object || !x || !y || !z) return;
    float box[6];
    SeedBox3D(box);
    ComputeObject3DBounds(object, 0, box, 1);  // point positions only
    *x = static_cast<float>((static_cast<double>(box[4]) - box[1]) / 2.0 + box[1]);
    *y = static_cast<float>((static_cast<double>(box[3]) - box[0]) / 2.0 + box[0]);
    *z = static_cast<float>((static_cast<double>(box[5]) - box[2]) / 2.0 + box[2]);
}

// Null vectors stay zero. The owner is only noted; AppendObjectPoint or InsertObjectPoint puts the
// point in the list and counts it.
PointRecord* CreatePoint(uint16_t kind, uint8_t selected, uint8_t locked, const float inTangent[3],
                         const float position[3], const float outTangent[3],
                         const float auxVector[3], ObjectRecord* ownerObject) {
    auto* point = static_cast<PointRecord*>(std::calloc(1, sizeof(PointRecord)));
    if (!point) return nullptr;
    point->kind = kind;
    point->selected = selected;
    point->selectable = 1;
    point->locked = locked;
    if (inTangent) std::memcpy(point->inTangent, inTangent, sizeof point->inTangent);
    if (position) std::memcpy(point->position, position, sizeof point->position);
    if (outTangent) std::memcpy(point->outTangent, outTangent, sizeof point->outTangent);
    if (auxVector) std::memcpy(point->auxVector, auxVector, sizeof point->auxVector);
    point->ownerObject = ownerObject;
    point->rowDistance = 1.0f;
    point->rowLength = 1.0f;
    return point;
}

// Adds a single point, not a chain: its next link is cleared.
void AppendObjectPoint(PointRecord* point, ObjectRecord* object) {
    if (!point || !object) return;
    point->ownerObject = object;
    point->next = nullptr;
    point->prev = nullptr;
    if (!object->firstPoint) {
        object->firstPoint = point;
    } else {
        PointRecord* last = object->firstPoint;
        while (last->next) last = last->next;
        last->next = point;
        point->prev = last;
    }
    object->pointCount++;
}

// A null after puts the point at the front. Otherwise after must belong to this object, whose
// pointCount grows.
void InsertObjectPoint(PointRecord* point, ObjectRecord* object, PointRecord* after) {
    if (!point || !object) return;
    point->ownerObject = object;
    if (!after) {
        point->prev = nullptr;
        point->next = object->firstPoint;
        if (object->firstPoint) object->firstPoint->prev = point;
        object->firstPoint = point;
    } else {
        point->prev = after;
        point->next = after->next;
        if (after->next) after->next->prev = point;
        after->next = point;
    }
    object->pointCount++;
}

// Leaves firstPoint pointing at the freed chain, so the caller must reset it, as FreeObject does.
void FreeObjectPoints(ObjectRecord* object) {
    if (!object) return;
    PointRecord* point = object->firstPoint;
    while (point) {
        PointRecord* next = point->next;
        std::free(point);
        point = next;
    }
    object->pointCount = 0;
}

// Appends shifted copies after any points the target already has. The offset moves only the two
// axes of the drawing plane: on PlaneFloor, (1, 2, 3) with offset (10, 5) becomes (11, 2, 8).
// Source and target must differ, or the loop would walk onto its own copies. If an allocation
// fails, the copies made so far stay.
void CopyPointsWithOffset(ObjectRecord* source, ObjectRecord* target, const float offset[2],
                          uint8_t selected) {
    if (!source || !target || !offset || !gActiveDocument || !gActiveDocument->settings) return;
    int16_t plane = gActiveDocument->settings->drawingPlane;
    int hAxis, vAxis;
    switch (plane) {
    case PlaneFront: hAxis = 0; vAxis = 1; break;
    case PlaneFloor: hAxis = 0; vAxis = 2; break;
    case PlaneSide: hAxis = 2; vAxis = 1; break;
    default: return;
    }
    for (PointRecord* p = source->firstPoint; p; p = p->next) {
        float position[3] = {p->position[0], p->position[1], p->position[2]};
        position[hAxis] = static_cast<float>(static_cast<double>(position[hAxis]) + offset[0]);
        position[vAxis] = static_cast<float>(static_cast<double>(position[vAxis]) + offset[1]);
        PointRecord* copy = CreatePoint(p->kind, selected, p->locked, p->inTangent, position,
                                        p->outTangent, p->auxVector, target);
        if (!copy) return;
        // CreatePoint has no arguments for these and sets the row values to 1, so they are carried
        // over separately.
        copy->capTexture = p->capTexture;
        copy->sideTexture = p->sideTexture;
        copy->planarU = p->planarU;
        copy->planarV = p->planarV;
        copy->rowDistance = p->rowDistance;
        copy->rowLength = p->rowLength;
        AppendObjectPoint(copy, target);
    }
}

bool AreAllWallPointsSelected(ObjectRecord* object) {
    if (!object || object->type != ObjWall) return true;
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (!p->selected) return false;
    }
    return true;
}

bool SegmentHasOpenings(ObjectRecord* wall, PointRecord* a, PointRecord* b) {
    if (!wall || !a || !b) return false;
    // Openings are found by the point where their segment starts. Taking b when it does not follow
    // a covers both the reversed order and the closing segment: in a closed wall of P0 to P3, the
    // pair (P0, P3) gives P3.
    PointRecord* start = (a->next == b) ? a : b;
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        if (child->type != ObjDoor && child->type != ObjWindow) continue;
        auto* opening = static_cast<OpeningRecord*>(child->typeData);
        if (opening && opening->startWallPoint == start) return true;
    }
    return false;
}

// True for exactly two selected points, given in list order. The outputs may be set even when the
// result is false.
bool FindTwoSelectedPoints(ObjectRecord* object, PointRecord** first, PointRecord** second) {
    *first = *second = nullptr;
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (!p->selected) continue;
        if (!*first) {
            *first = p;
        } else if (!*second) {
            *second = p;
        } else {
            return false;
        }
    }
    return *second != nullptr;
}

// Works in locals so that a and b are written only on success, since FindTwoSelectedPoints can set
// its outputs and still fail.
bool GetSelectedWallSegment(ObjectRecord* wall, PointRecord** a, PointRecord** b) {
    if (!wall || !a || !b) return false;
    PointRecord* first = nullptr;
    PointRecord* second = nullptr;
    if (!FindTwoSelectedPoints(wall, &first, &second)) return false;
    if (SegmentHasOpenings(wall, first, second)) {
        MessageBox(nullptr, WallSegmentHasOpeningsText(), gAppTitle,
                   MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    }
    *a = first;
    *b = second;
    return true;
}

// Compares addresses and does not read through point, so it can be asked about a point that has
// already been freed.
static bool IsPointOf(const ObjectRecord* object, const PointRecord* point) {
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        if (p == point) return true;
    }
    return false;
}

// Keeps each opening's start point and makes that point's successor the end: when P2 is removed
// from P0 to P3, an opening starting at P1 now ends at P3. One whose start has left the wall is
// freed, and one without a start point is left alone.
void RepairOpeningsAfterWallEdit(ObjectRecord* wall) {
    if (!wall || wall->type != ObjWall) return;
    ObjectRecord* child = wall->firstChild;
    while (child) {
        ObjectRecord* next = child->next;
        auto* opening = static_cast<OpeningRecord*>(child->typeData);
        if (opening && opening->startWallPoint) {
            PointRecord* start = opening->startWallPoint;
            if (!IsPointOf(wall, start)) {
                FreeObject(child);
            } else if (start->next) {
                opening->endWallPoint = start->next;
            } else if (wall->closed) {
                opening->endWallPoint = wall->firstPoint;
            } else {
                // In an open wall no segment starts at the last point, so the opening has nowhere
                // to sit.
                FreeObject(child);
            }
        }
        child = next;
    }
}
