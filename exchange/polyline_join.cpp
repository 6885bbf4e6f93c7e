/*
 * Merges selected open shapes whose ends meet into longer ones, and splits shapes into separate
 * lines. JoinOpenPolylinesInDesign repeats passes over the layers; in a pass the first candidate
 * becomes gJoinAnchor and later ones are tried against it by JoinPolylinePair, which turns point
 * lists round until the anchor's tail meets the shape's head. The anchor carries over from layer
 * to layer within a pass. Joined and exploded shapes are freed, so callers must not keep pointers
 * to them.
 */
#include "exchange/polyline_join.h"

#include <cstdlib>
#include <cstring>

#include "model/bounds.h"
#include "model/object_copy.h"
#include "model/selection.h"

// Reset to null before each pass over the design and once more after the last.
ObjectRecord* gJoinAnchor = nullptr;

namespace {

bool IsControlPoint(const PointRecord* point) { return point->kind == 2 || point->kind == 4; }

bool IsJoinable(const ObjectRecord* object) { return object->type >= 1 && object->type <= 7; }

PointRecord* FirstEnd(const ObjectRecord* shape) {
    PointRecord* point = shape->firstPoint;
    while (point && IsControlPoint(point)) point = point->next;
    return point;
}

PointRecord* LastPoint(const ObjectRecord* shape) {
    PointRecord* point = shape->firstPoint;
    while (point && point->next) point = point->next;
    return point;
}

// Steps back over one trailing point of kind 4; when that is the only point, it is returned
// itself.
PointRecord* LastEnd(const ObjectRecord* shape) {
    PointRecord* last = LastPoint(shape);
    return last && last->kind == 4 && last->prev ? last->prev : last;
}

// For positive values, 9.6 and 10.4 both give 10 and so meet, while 10.4 and 10.5 give 10 and 11
// and do not.
int Rounded(float v) { return int(v + 0.5f); }

bool Meet(const PointRecord* a, const PointRecord* b) {
    return a && b && Rounded(a->position[0]) == Rounded(b->position[0]) &&
           Rounded(a->position[1]) == Rounded(b->position[1]);
}

// Frees the point, so its neighbours must be read before the call. The count stops at zero instead
// of wrapping.
void Unlink(ObjectRecord* shape, PointRecord* point) {
    if (point->prev) point->prev->next = point->next;
    else shape->firstPoint = point->next;
    if (point->next) point->next->prev = point->prev;
    if (shape->pointCount) --shape->pointCount;
    std::free(point);
}

void Recompute2DBounds(ObjectRecord* shape) {
    SeedBox2D(shape->bounds2D);
    ComputeObject2DBounds(shape, 0, shape->bounds2D, 0, 0);
}

// A two-point line from a to b in the shape's layer and style.
void AddLine(const ObjectRecord* shape, const PointRecord* a, const PointRecord* b) {
    static const float kZero[3] = {0, 0, 0};
    float box[4];
    SeedBox2D(box);
    ObjectRecord* line = CreateObject(ObjLine, 0, 1, shape->colourA, shape->colourC, shape->lineWidth,
                                      shape->lineStyle, 0, box, nullptr, nullptr, nullptr, shape->layer, nullptr);
    if (!line) return;
    // The line keeps only the tangents that face each other, a's outgoing and b's incoming; the
    // outer two are zero.
    if (PointRecord* p = CreatePoint(PointOrdinary, 0, 0, kZero, a->position, a->outTangent, a->auxVector, line))
        AppendObjectPoint(p, line);
    if (PointRecord* p = CreatePoint(PointOrdinary, 0, 0, b->inTangent, b->position, kZero, b->auxVector, line))
        AppendObjectPoint(p, line);
    AddObjectToLayer(line, shape->layer);
    Recompute2DBounds(line);
}

}  // namespace

void ReverseShapePoints(ObjectRecord* shape) {
    if (!shape || !shape->firstPoint) return;
    PointRecord* last = LastPoint(shape);
    // A control point at the tail would lead the reversed list, so it is dropped first.
    if (last->kind == 4 && last->prev) {
        PointRecord* control = last;
        last = last->prev;
        Unlink(shape, control);
    }
    PointRecord* point = shape->firstPoint;
    while (point) {
        PointRecord* next = point->next;
        // The direction of travel turns round, so the tangents swap places and change sign: in (1,
        // 2), out (3, 4) becomes in (-3, -4), out (-1, -2). The third axis is left alone.
        for (int axis = 0; axis < 2; ++axis) {
            const float in = point->inTangent[axis];
            point->inTangent[axis] = -point->outTangent[axis];
            point->outTangent[axis] = -in;
        }
        point->next = point->prev;
        point->prev = next;
        point = next;
    }
    shape->firstPoint = last;
}

bool AppendShapePoints(ObjectRecord* from, ObjectRecord* to) {
    if (!from || !to || !to->firstPoint) return false;
    PointRecord* first = from->firstPoint;
    if (!first) return true;
    PointRecord* end = LastEnd(to);
    end->outTangent[0] = first->outTangent[0];
    end->outTangent[1] = first->outTangent[1];
    // At a join the first point of from lies on the end of to, so it is not copied: 3 points
    // joined with 4 give 6.
    for (const PointRecord* p = first->next; p; p = p->next) {
        PointRecord* copy = CreatePoint(p->kind, p->selected, p->locked, p->inTangent, p->position, p->outTangent,
                                        p->auxVector, to);
        if (!copy) continue;
        // This also copies the links into from's list, so they are cleared before the copy is
        // appended.
        std::memcpy(copy, p, sizeof *copy);
        copy->prev = copy->next = nullptr;
        AppendObjectPoint(copy, to);
    }
    Recompute2DBounds(to);
    return true;
}

void JoinPolylinePair(ObjectRecord* shape) {
    ObjectRecord* anchor = gJoinAnchor;
    if (!anchor || !shape || anchor == shape) return;
    const PointRecord* a0 = FirstEnd(anchor);
    const PointRecord* aN = LastEnd(anchor);
    const PointRecord* b0 = FirstEnd(shape);
    const PointRecord* bN = LastEnd(shape);
    if (!a0 || !b0) return;
    // Appending needs the anchor's end on the shape's start. Two starts that meet turn the anchor
    // round, two ends turn the shape round, and the anchor's start on the shape's end turns both.
    // Anchor (0,0)-(10,0) with shape (0,0)-(0,5) becomes (10,0), (0,0), (0,5).
    bool reverseAnchor = false, reverseShape = false, closes = false;
    if (Meet(a0, b0)) {
        reverseAnchor = true;
        closes = Meet(aN, bN);
    } else if (!Meet(a0, bN) && Meet(aN, b0)) {
    } else if (!Meet(a0, bN) && Meet(aN, bN)) {
        reverseShape = true;
    } else if (Meet(a0, bN)) {
        reverseAnchor = reverseShape = true;
        closes = Meet(aN, b0);
    } else {
        return;
    }
    anchor->type = ObjType3;
    if (reverseAnchor) ReverseShapePoints(anchor);
    if (reverseShape) ReverseShapePoints(shape);
    AppendShapePoints(shape, anchor);
    SetObjectSelection(shape, SelDeselect, 1);
    FreeObject(shape);
    // Both pairs of ends met, so the first and last points now coincide. The first hands its
    // outgoing tangent to the last and goes: two halves of a square with 3 points each make 5,
    // then 4.
    if (closes) {
        PointRecord* first = anchor->firstPoint;
        PointRecord* last = LastPoint(anchor);
        if (first && last && first != last) {
            last->outTangent[0] = first->outTangent[0];
            last->outTangent[1] = first->outTangent[1];
            Unlink(anchor, first);
        }
        anchor->closed = 1;
    }
}

bool JoinOpenPolylinesInLayer(LayerRecord* layer) {
    if (!layer || !layer->visible) return false;
    bool any = false;
    ObjectRecord* object = layer->firstObject;
    while (object) {
        // Read first, because JoinPolylinePair may free object.
        ObjectRecord* next = object->next;
        if (IsObjectSelected(object) && IsJoinable(object) && !object->closed) {
            any = true;
            if (!gJoinAnchor) {
                gJoinAnchor = object;
                SetObjectSelection(object, SelDeselect, 1);
            } else {
                // A shape that does not meet the anchor stays selected and is tried again in the
                // next pass.
                JoinPolylinePair(object);
            }
        } else {
            SetObjectSelection(object, SelDeselect, 1);
        }
        object = next;
    }
    return any;
}

bool JoinOpenPolylinesInDesign(LayerRecord* firstLayer) {
    bool found;
    // A pass that finds a candidate deselects at least the one it makes the anchor, so the
    // candidates run out and the loop ends.
    do {
        gJoinAnchor = nullptr;
        found = false;
        for (LayerRecord* layer = firstLayer; layer; layer = layer->next)
            if (JoinOpenPolylinesInLayer(layer)) found = true;
    } while (found);
    gJoinAnchor = nullptr;
    return found;
}

void ExplodeShapeIntoLines(ObjectRecord* shape) {
    if (!shape) return;
    SetObjectSelection(shape, SelDeselect, 1);
    if (!IsJoinable(shape) || !shape->firstPoint || !shape->layer) return;
    const PointRecord* first = nullptr;
    const PointRecord* previous = nullptr;
    for (const PointRecord* p = shape->firstPoint; p; p = p->next) {
        if (IsControlPoint(p)) continue;
        if (previous) AddLine(shape, previous, p);
        else first = p;
        previous = p;
    }
    // A closed shape with anchors A, B and C gives AB, BC and here CA; a single anchor gives no
    // line.
    if (shape->closed && first && previous && first != previous) AddLine(shape, previous, first);
    FreeObject(shape);
}
