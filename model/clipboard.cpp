/*
 * Implements the clipboard by switching the design-file stream to memory mode: copying writes
 * records into its buffer, and pasting reads them back. The buffer outlives each command, so it
 * can be pasted repeatedly. Both paths reset the stream's mode, offset and error state when done.
 */
#include "model/clipboard.h"

#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/document.h"
#include "model/arrange.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/stream.h"
#include "model/dispatch.h"
#include "platform/win32.h"

float gPasteOffset = 0.0f;

constexpr float kPasteStep = 36.0f;

void CopySelection() {
    DocumentContext* doc = gActiveDocument;
    if (!doc) return;
    gPasteOffset = 0.0f;
    // Leaving here keeps the previous clipboard, since the buffer is released only afterwards.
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

void PasteSelection() {
    DocumentContext* doc = gActiveDocument;
    if (!doc || !gStreamBuffer || !gActiveDesignView || !doc->currentLayer || !doc->settings) {
        return;
    }
    gStreamMemoryMode = 1;
    gStreamOffset = 0;
    ClearStreamError();
    // Clears the old selection so that the move below works on the pasted objects.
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
        // Fetched first because object may be freed.
        ObjectRecord* next = object->next;
        if (object->type == ObjGroup && !object->firstChild) FreeObject(object);
        object = next;
    }

    const float o = gPasteOffset;
    TransformRecord move = {};
    switch (doc->settings->drawingPlane) {
    case PlaneFront: move.deltaX = o; move.deltaY = o; break;
    case PlaneFloor: move.deltaX = o; move.deltaZ = o; break;
    case PlaneSide: move.deltaZ = o; move.deltaY = o; break;
    default: break;
    }
    // Grows after use, so pastes following a Copy land at 36, 72, 108.
    gPasteOffset += kPasteStep;
    ApplyToAllLayers(doc->firstLayer, 1, OpMove, &move);
    InvalidateRect(gActiveDesignView, nullptr, TRUE);
}

void CutCommand() {
    CopySelection();
    if (gActiveDocument) ApplyToSelectedObjects(gActiveDocument->firstLayer, OpDelete, nullptr);
    gPasteOffset = 0.0f;
}

void CopyCommand() {
    CopySelection();
    // Must follow CopySelection, which resets the offset to 0.
    gPasteOffset = kPasteStep;
}
