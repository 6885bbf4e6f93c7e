/*
 * Reads shapes from a tagged item file into a layer picked by two global flags. ReadDesignItemFile
 * opens the file as the design stream, checks its magic, skips the settings and lets the record
 * loop call ReadItemShape for shape records. That method reads the header and points, corrects the
 * counts, adds the object to its layer and selects it when either flag is set. If the end tag is
 * not reached cleanly, the objects added so far are freed.
 */
#include "exchange/item_files.h"

#include <cstring>

#include "exchange/item_stream.h"
#include "model/design_reader.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/object_copy.h"
#include "model/selection.h"
#include "model/stream.h"
#include "shell/document_window.h"

uint8_t gReadIntoPreview = 0;
LayerRecord* gPreviewLayer = nullptr;

namespace {

ItemFileReader* gItemRead = nullptr;  // the read in progress

// Counts read from the header, put back once the points are in.
uint16_t gHeaderOutlines = 0;

// gMergeOnRead wins when both flags are set. With neither, the result is null and the shapes are
// parsed but dropped.
LayerRecord* ItemTarget() {
    if (gMergeOnRead) return gActiveDocument ? gActiveDocument->currentLayer : nullptr;
    if (gReadIntoPreview) return gPreviewLayer;
    return nullptr;
}

}  // namespace

void SkipItemSettings() { SkipItemBytes(kItemReservedBytes); }

void SkipItemLayer() { SkipItemBytes(kItemLayerBytes); }

bool ReadItemShapeHeader(ObjectRecord* object) {
    if (!ReadItemHeaderFields(object)) return false;
    ReadStreamU16(&object->outlineCount);
    ReadStreamU32(&object->pointCount);
    if (gStreamError) return false;
    object->type = object->closed ? ObjPolygon : ObjCurve;
    // The order matters: colourA takes the file's colourC before teal overwrites it. The file's
    // own colourA is not kept.
    std::memcpy(object->colourA, object->colourC, sizeof object->colourA);
    const uint16_t teal[3] = {0, 0x8080, 0x8080};
    std::memcpy(object->colourC, teal, sizeof teal);
    object->hasSurface = 1;
    object->facing = 1;
    object->textureMode = 0;
    return true;
}

bool ReadItemShapePoints(ObjectRecord* object) {
    uint32_t count = 0;
    // A point takes 53 bytes here: 2 for the kind, 3 flag bytes and 12 floats.
    if (!ReadStreamU32(&count) || !ItemCountFits(count, kItemPointBytes)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        PointRecord p = {};
        ReadStreamU16(&p.kind);
        ReadStreamU8(&p.selected);
        ReadStreamU8(&p.selectable);
        ReadStreamU8(&p.locked);
        for (float* triple : {p.inTangent, p.position, p.outTangent, p.auxVector})
            for (int axis = 0; axis < 3; ++axis) ReadStreamFloat(&triple[axis]);
        if (gStreamError) return false;
        PointRecord* point = CreatePoint(PointOrdinary, 1, p.locked, p.inTangent, p.position, p.outTangent,
                                         p.auxVector, object);
        if (!point) continue;
        point->kind = p.kind;
        point->selectable = p.selectable;
        AppendObjectPoint(point, object);
    }
    return true;
}

// Every shape is a polygon or a curve by now, which carry no type data.
void ReadItemShapeExtras(ObjectRecord*) {}

ObjectRecord* ReadItemShape(LayerRecord* target) {
    ObjectRecord dropped = {};
    ObjectRecord* object = target ? CreateItemObject(target) : nullptr;
    ObjectRecord* into = object ? object : &dropped;
    bool ok = ReadItemShapeHeader(into);
    // The outline count is set aside and both counts start from zero while points are appended.
    // The header's point count is dropped; SetItemCounts counts the list instead.
    gHeaderOutlines = into->outlineCount;
    into->outlineCount = 0;
    into->pointCount = 0;
    ok = ok && ReadItemShapePoints(into);
    SetItemCounts(into, gHeaderOutlines);
    // With no object the points hang on the stack record, which nothing else would free.
    if (!object) {
        FreeObjectPoints(&dropped);
        return nullptr;
    }
    if (!ok) {
        FreeObject(object);
        return nullptr;
    }
    AddObjectToLayer(object, target);
    // Null when a shape is read outside ReadDesignItemFile; the caller then owns any clean-up.
    if (gItemRead) gItemRead->Added(object);
    ComputeObjectBounds(object);
    ReadItemShapeExtras(object);
    if (gMergeOnRead || gReadIntoPreview) SetObjectSelection(object, SelSelect, 0);
    return object;
}

bool ReadItemRecords() {
    // The target is looked up again for each shape record, so the flags and the layer must stay
    // put during the read.
    return ReadItemRecordList(kItemLayerBytes, [] { ReadItemShape(ItemTarget()); });
}

bool ReadDesignItemFile(const char* path) {
    if (!gActiveDocument || !gActiveDesignView) return false;
    ItemFileReader reader;
    if (!reader.Open(path)) return false;
    if (!ReadDesignHeader() || gDesignMagic != 10000) return false;
    gItemRead = &reader;
    // This skip returns nothing to test; the record loop checks gStreamError before it acts on a
    // tag.
    SkipItemSettings();
    const bool whole = ReadItemRecords();
    gItemRead = nullptr;
    reader.Close();
    // A damaged file returns before text editing is ended, so that part of the session is left
    // alone.
    if (!whole) {
        reader.RemoveAdded();
        return false;
    }
    EndTextFrameEditing();
    // Follows the same precedence as ItemTarget: the preview layer is handled alone only when the
    // shapes went there.
    if (gReadIntoPreview && !gMergeOnRead) ApplyToLayerObjects(gPreviewLayer, 0, OpHideTextWindow, nullptr);
    else if (gActiveDocument->firstLayer) ApplyToAllLayers(gActiveDocument->firstLayer, 0, OpHideTextWindow, nullptr);
    return true;
}
