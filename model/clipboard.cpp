#include "model/clipboard.h"

#include "model/bounds.h"
#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/document.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/stream.h"
#include "model/texture_coords.h"

float gPasteOffset = 0.0f;

constexpr float kPasteStep = 36.0f;

void CopySelection() {
    DocumentContext* doc = gActiveDocument;
    if (!doc) return;
    gPasteOffset = 0.0f;
    if (!doc->settings) return;
    ReleaseStreamBuffer();
    gStreamMemoryMode = 1;
    gStreamOffset = 0;
    ClearStreamError();
    // A failed write leaves the clipboard empty.
    if (!WriteDesignRecords()) ReleaseStreamBuffer();
    ClearStreamError();
    gStreamMemoryMode = 0;
    gStreamOffset = 0;
}

// Moves the selected, unlocked points of the object and its members by
// (du, dv) in the plane axes, then refreshes its bounds and texture
// coordinates.
static bool MoveSelectedPoints(ObjectRecord* object, int u, int v, float du, float dv) {
    bool moved = false;
    for (PointRecord* p = object->firstPoint; p; p = p->next) {
        if (!p->selected || p->locked) continue;
        p->position[u] += du;
        p->position[v] += dv;
        moved = true;
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        moved = MoveSelectedPoints(child, u, v, du, dv) || moved;
    }
    if (!moved) return false;
    SeedBox2D(object->bounds2D);
    ComputeObject2DBounds(object, 0, object->bounds2D, 0, 0);
    SeedBox3D(object->bounds3D);
    ComputeObject3DBounds(object, 0, object->bounds3D, 0);
    if (object->type != ObjGroup) {
        AssignPlanarTexCoords(object);
        AssignArcLengthTexCoords(object);
    }
    return true;
}

void PasteSelection() {
    DocumentContext* doc = gActiveDocument;
    if (!doc || !gStreamBuffer || !gActiveDesignView || !doc->currentLayer || !doc->settings) {
        return;
    }
    gStreamMemoryMode = 1;
    gStreamOffset = 0;
    ClearStreamError();
    SetSelectionAll(doc->firstLayer, SelDeselect, 1);
    const uint8_t merging = gMergeOnRead;
    gMergeOnRead = 0;
    ReadDesignRecords();
    gMergeOnRead = merging;
    ClearStreamError();
    gStreamMemoryMode = 0;
    gStreamOffset = 0;

    // Groups left without members (the group of a dimension and its label
    // travels without group tags).
    LayerRecord* layer = doc->currentLayer;
    for (ObjectRecord* object = layer->firstObject; object;) {
        ObjectRecord* next = object->next;
        if (object->type == ObjGroup && !object->firstChild) FreeObject(object);
        object = next;
    }

    const float o = gPasteOffset;
    int u = 0;
    int v = 1;
    switch (doc->settings->drawingPlane) {
    case PlaneFront: u = 0; v = 1; break;
    case PlaneFloor: u = 0; v = 2; break;
    case PlaneSide: u = 2; v = 1; break;
    default: u = -1; break;
    }
    gPasteOffset += kPasteStep;
    if (u >= 0 && o != 0.0f) {
        for (LayerRecord* l = doc->firstLayer; l; l = l->next) {
            for (ObjectRecord* object = l->firstObject; object; object = object->next) {
                if (IsObjectSelected(object)) MoveSelectedPoints(object, u, v, o, o);
            }
        }
    }
}

void CutCommand() {
    CopySelection();
    DocumentContext* doc = gActiveDocument;
    if (doc) {
        for (LayerRecord* layer = doc->firstLayer; layer; layer = layer->next) {
            for (ObjectRecord* object = layer->firstObject; object;) {
                ObjectRecord* next = object->next;
                if (IsObjectSelected(object)) DeleteObject(object);
                object = next;
            }
        }
    }
    gPasteOffset = 0.0f;
}

void CopyCommand() {
    CopySelection();
    gPasteOffset = kPasteStep;
}
