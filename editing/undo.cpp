/*
 * Undoes and redoes the last tool action through one entry point, with the document's undone flag
 * telling which way the next call goes. No snapshot is kept: a move, resize, skew or rotate is
 * reversed by computing the opposite transform from values the tools left in globals and applying
 * it to the present selection, so those globals and the selection must still belong together. A
 * created object is instead unlinked from its layer or linked again, and gUndoObject holds it in
 * between. NoteUndoDocument ties the state to a document, and ClearUndoState drops it.
 */
#include "editing/undo.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "editing/hit_testing.h"
#include "editing/shape_tools.h"
#include "editing/wire_frame.h"
#include "model/bounds.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/records.h"

uint8_t gUndoHeldPoint = 0;
DocumentContext* gUndoDocument = nullptr;
float gLastMoveOffset[3] = {};
float gLastRotateCentre[3] = {};

namespace {

DocumentContext* UndoOwner() { return gUndoDocument ? gUndoDocument : gActiveDocument; }

// Both tests are ranges, so they rest on the order of the undo codes: a code added between the
// limits joins that group without any change here.
bool IsTransformAction(int16_t code) { return code >= UndoMove && code <= UndoRotate; }
bool IsCreationAction(int16_t code) { return code >= UndoRectangle && code <= 21; }

int RoundUnit(float v) { return int(v + 0.5f); }

// The selection's projected box in whole logical pixels (left, top, right,
// bottom); false when nothing is selected.
bool SelectionBox(LayerRecord* first, RECT* r) {
    float box[4];
    SeedBox2D(box);
    ComputeLayersProjectedBounds(first, 1, box, 0);
    // A first value this large means the seed was never narrowed by an object, so there is no box
    // to report.
    if (box[0] >= 30000.0f) return false;
    // The box runs y before x, while a RECT starts with left: after the zoom, {10, 20, 30, 40}
    // becomes left 20, top 10, right 40, bottom 30.
    ZoomProjectedBox(box);
    *r = {RoundUnit(box[1]), RoundUnit(box[0]), RoundUnit(box[3]), RoundUnit(box[2])};
    return true;
}

// Takes the rectangle by value, so the caller's copy stays in logical units. The growth is added
// after the conversion and is therefore in device pixels, the same at each zoom.
void InvalidateLogicalRect(RECT r, int grow) {
    HWND view = gActiveDesignView;
    if (!view) return;
    HDC dc = GetDC(view);
    if (dc) {
        LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2);
        ReleaseDC(view, dc);
    }
    InflateRect(&r, grow, grow);
    InvalidateRect(view, &r, TRUE);
}

// Applies a transform to the selection and invalidates the boxes before and
// after it (5 pixels more), one by one or as their union, and the whole view
// when a dimension was measured.
void ApplyTransform(LayerRecord* first, int32_t op, TransformRecord* record, bool unite) {
    RECT before = {}, after = {};
    const bool hadBefore = SelectionBox(first, &before);
    ApplyToAllLayers(first, 1, op, record);
    // Clears whatever the first measuring or the transform set, so the test at the end reflects
    // only the box measured after the change.
    gBoundsHitDimension = 0;
    const bool hadAfter = SelectionBox(first, &after);
    // A union needs both boxes. With one missing, the other branch invalidates the one that
    // exists.
    if (unite && hadBefore && hadAfter) {
        RECT both;
        UnionRect(&both, &before, &after);
        InvalidateLogicalRect(both, 5);
    } else {
        if (hadBefore) InvalidateLogicalRect(before, 5);
        if (hadAfter) InvalidateLogicalRect(after, 5);
    }
    if (gBoundsHitDimension) InvalidateDesignView();
    gBoundsHitDimension = 0;
}

// The end of a line that a move dragged: the hit point, or for a box handle
// the end lying at the handle's corner.
PointRecord* GrabbedLineEnd(const HitRecord& hit) {
    ObjectRecord* line = hit.object;
    if (hit.vertexHit) return hit.point;
    PointRecord* first = line->firstPoint;
    if (!first) return nullptr;
    float corner[3];
    // Only x and y are compared, in whole units, so small rounding differences between the box and
    // the point do not matter. When the first point does not match, the second is taken.
    BoxCorner(line->bounds3D, hit.handle, corner);
    if (RoundUnit(first->position[0]) == RoundUnit(corner[0]) &&
        RoundUnit(first->position[1]) == RoundUnit(corner[1]))
        return first;
    return first->next;
}

// If the drag had pulled one end of a line, the other end is deselected for the duration of the
// transform, so that only the pulled end goes back. The selection is the same afterwards as
// before.
void UndoMoveAction(DocumentContext* doc, bool redo) {
    const HitRecord& hit = gHitRecord;
    PointRecord* held = nullptr;
    if (hit.object->type == ObjLine && (hit.vertexHit || hit.boxHandleHit)) {
        PointRecord* grabbed = GrabbedLineEnd(hit);
        PointRecord* other = grabbed ? (grabbed->next ? grabbed->next : grabbed->prev) : nullptr;
        if (other && other->selected) {
            other->selected = 0;
            held = other;
            gUndoHeldPoint = 1;
        }
    }
    TransformRecord record = {};
    // An offset of (10, 0, -4) is undone as (-10, 0, 4) and redone as it stands.
    const float sign = redo ? 1.0f : -1.0f;
    record.deltaX = sign * gLastMoveOffset[0];
    record.deltaY = sign * gLastMoveOffset[1];
    record.deltaZ = sign * gLastMoveOffset[2];
    doc->undone = redo ? 0 : 1;
    ApplyTransform(doc->firstLayer, OpMove, &record, false);
    // Must follow the transform: selected again any earlier, the far end would move too.
    if (held) held->selected = 1;
    gUndoHeldPoint = 0;
}

// The resize's factors for redo, inverted for undo; false when an in-plane
// factor cannot be inverted.
bool ResizeRecord(int16_t plane, bool redo, TransformRecord* record) {
    float s[3] = {gLastResizeScale[0], gLastResizeScale[1], gLastResizeScale[2]};
    const float* a = gLastTransformAnchor;
    // The axis at right angles to the drawing plane (x for side, y for floor, z for front) keeps
    // factor 1 and anchor 0, so depth is not scaled.
    const bool inPlane[3] = {plane != PlaneSide, plane != PlaneFloor, plane != PlaneFront};
    for (int i = 0; i < 3; ++i) {
        if (!inPlane[i]) {
            s[i] = 1.0f;
            continue;
        }
        if (redo) continue;
        // A factor of 2 is undone by 0.5. Zero, or a value so small that its reciprocal overflows,
        // has no inverse; the record is then left unwritten and the caller gives up before it
        // changes the undone flag.
        if (s[i] == 0.0f || !std::isfinite(1.0f / s[i])) return false;
        s[i] = 1.0f / s[i];
    }
    record->scaleX = s[0], record->scaleY = s[1], record->scaleZ = s[2];
    record->anchorX = inPlane[0] ? a[0] : 0.0f;
    record->anchorY = inPlane[1] ? a[1] : 0.0f;
    record->anchorZ = inPlane[2] ? a[2] : 0.0f;
    return true;
}

void FlattenDepth(int16_t plane, float v[3]) {
    v[plane == PlaneFront ? 2 : plane == PlaneFloor ? 1 : 0] = 0.0f;
}

// Undo only unlinks the object and does not free it, because redo links the same object again.
// Redo puts it in the layer that is current at that moment, and does nothing without an object or
// a layer.
void UndoCreation(DocumentContext* doc, bool redo) {
    ObjectRecord* object = gUndoObject;
    if (redo) {
        if (!object || !doc->currentLayer) return;
        AddObjectToLayer(object, doc->currentLayer);
        InvalidateObjectBox(object, 5);
        doc->undone = 0;
        return;
    }
    if (object) {
        InvalidateObjectBox(object, 5);
        UnlinkObject(object);
    }
    doc->undone = 1;
}

}  // namespace

void UndoLastToolAction() {
    DocumentContext* doc = gActiveDocument;
    // Without a pending action, or when another document owns it, the command does nothing.
    if (!doc || !doc->settings || !gUndoPending || UndoOwner() != doc) return;
    const int16_t code = doc->undoAction;
    const bool redo = doc->undone != 0;
    const int16_t plane = doc->settings->drawingPlane;
    if (IsCreationAction(code)) {
        UndoCreation(doc, redo);
        return;
    }
    if (!IsTransformAction(code) || !gHitRecord.object || !doc->firstLayer) return;
    TransformRecord record = {};
    switch (code) {
        case UndoMove:
        case UndoPointMove: UndoMoveAction(doc, redo); return;
        case UndoResize:
            if (!ResizeRecord(plane, redo, &record)) return;
            doc->undone = redo ? 0 : 1;
            ApplyTransform(doc->firstLayer, OpResize, &record, true);
            return;
        // Undo swaps the two drag points: a skew from 10 to 14 is run from 14 to 10 about the same
        // anchor. Copies are flattened, so the globals stay whole for the next redo.
        case UndoSkew: {
            float a[3], b[3], c[3];
            std::memcpy(a, gLastTransformAnchor, sizeof a);
            std::memcpy(b, gLastSkewFrom, sizeof b);
            std::memcpy(c, gLastSkewTo, sizeof c);
            FlattenDepth(plane, a), FlattenDepth(plane, b), FlattenDepth(plane, c);
            const float* from = redo ? b : c;
            const float* to = redo ? c : b;
            record.anchorX = a[0], record.anchorY = a[1], record.anchorZ = a[2];
            record.skewFromX = from[0], record.skewFromY = from[1], record.skewFromZ = from[2];
            record.skewToX = to[0], record.skewToY = to[1], record.skewToZ = to[2];
            doc->undone = redo ? 0 : 1;
            ApplyTransform(doc->firstLayer, OpSkew, &record, true);
            return;
        }
        // The centre serves both directions; only the sign of the angle changes.
        case UndoRotate:
            record.angle = redo ? gLastRotateAngle : -gLastRotateAngle;
            record.anchorX = gLastRotateCentre[0];
            record.anchorY = gLastRotateCentre[1];
            record.anchorZ = gLastRotateCentre[2];
            doc->undone = redo ? 0 : 1;
            ApplyTransform(doc->firstLayer, OpRotate, &record, true);
            return;
        default: return;
    }
}

void ClearUndoState() {
    DocumentContext* owner = UndoOwner();
    // Must come before the loop below, which clears the undone flag tested here. An object that is
    // not undone still sits in a layer and must not be freed.
    if (owner && owner->undoAction >= 0 && gUndoPending && gUndoObject && owner->undone)
        FreeObject(gUndoObject);  // out of every layer: owned here
    for (DocumentContext* doc : {owner, gActiveDocument}) {
        if (!doc) continue;
        doc->undoAction = UndoNone;
        doc->undone = 0;
    }
    gUndoPending = 0;
    gUndoObject = nullptr;
    gUndoDocument = nullptr;
}

// Resets only the earlier owner's own fields; gUndoPending and gUndoObject are left as they are.
void NoteUndoDocument() {
    if (gUndoDocument && gUndoDocument != gActiveDocument) {
        gUndoDocument->undoAction = UndoNone;
        gUndoDocument->undone = 0;
    }
    gUndoDocument = gActiveDocument;
}

// A pending creation is kept, because it works on gUndoObject and does not depend on what is
// selected.
void ForgetTransformUndo() {
    DocumentContext* owner = UndoOwner();
    if (owner && IsTransformAction(owner->undoAction)) ClearUndoState();
}
