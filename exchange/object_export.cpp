/*
 * Saves the active design as tagged item records through the shared stream: header, reserved
 * bytes, then for each layer its own record and its objects, and an end tag. ExportObjectFile
 * points the stream globals at a temporary file, runs the writers in that fixed order and puts the
 * globals back. The writers return nothing, so success is judged at the end from gStreamError, the
 * end of buffering and the close.
 */
#include "exchange/object_export.h"

#include <cstdio>
#include <string>

#include "exchange/item_files.h"
#include "exchange/item_stream.h"
#include "model/document.h"
#include "model/stream.h"
#include "platform/win32.h"

namespace {

// Set when the caller had the stream in memory mode: layer records are left out.
uint8_t gExportWithoutLayers = 0;

}  // namespace

void WriteExportHeader() {
    WriteStreamU32(10000);
    WriteStreamU16(2);
}

void WriteExportReserved() {
    const uint8_t zeros[kItemReservedBytes] = {};
    WriteStreamBytes(zeros, sizeof zeros);
}

void WriteExportLayerRecord(const LayerRecord* layer) {
    WriteStreamU16(ItemTagLayer);
    WriteStreamBytes(layer->name, sizeof layer->name);
    WriteStreamU8(layer->visible);
    WriteStreamU8(layer->selectable);
}

void WriteExportObjectHeader(const ObjectRecord* object) {
    WriteStreamU16(object->type);
    WriteStreamU8(object->closed);
    WriteStreamU8(object->flag);
    // Nine 16-bit channel values, the three of colourA first.
    for (const uint16_t* colour : {object->colourA, object->colourB, object->colourC})
        for (int i = 0; i < 3; ++i) WriteStreamU16(colour[i]);
    WriteStreamFloat(object->lineWidth);
    WriteStreamU16(object->lineStyle);
    WriteStreamU16(object->pattern);
    WriteStreamU16(object->outlineCount);
    WriteStreamU32(object->pointCount);
}

// The count comes from walking the list, not from pointCount, so it equals the number of point
// records that follow. Each record is the kind, three flag bytes and twelve floats.
void WriteExportObjectPoints(const ObjectRecord* object) {
    uint32_t count = 0;
    for (const PointRecord* p = object->firstPoint; p; p = p->next) ++count;
    WriteStreamU32(count);
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        WriteStreamU16(p->kind);
        WriteStreamU8(p->selected);
        WriteStreamU8(p->selectable);
        WriteStreamU8(p->locked);
        for (const float* triple : {p->inTangent, p->position, p->outTangent, p->auxVector})
            for (int axis = 0; axis < 3; ++axis) WriteStreamFloat(triple[axis]);
    }
}

// Groups and dimension labels write no record of their own, but their children are still visited:
// a group holding just two lines comes out as two shape records.
void WriteExportObjectTree(const ObjectRecord* object) {
    if (object->type != ObjDimensionLabel && object->type != ObjGroup) {
        WriteStreamU16(ItemTagShape);
        WriteExportObjectHeader(object);
        WriteExportObjectPoints(object);
    }
    for (const ObjectRecord* child = object->firstChild; child; child = child->next) WriteExportObjectTree(child);
}

void WriteExportLayers() {
    for (const LayerRecord* layer = gActiveDocument->firstLayer; layer; layer = layer->next) {
        if (!gExportWithoutLayers) WriteExportLayerRecord(layer);
        for (const ObjectRecord* object = layer->firstObject; object; object = object->next)
            WriteExportObjectTree(object);
    }
}

bool ExportObjectFile(const char* path) {
    if (!gActiveDocument || !path || !*path) return false;
    // Written beside the target and put in its place only when whole.
    const std::string temporary = std::string(path) + ".tmp~";
    HANDLE file = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (file == INVALID_HANDLE_VALUE || !file) return false;
    const HANDLE savedFile = gStreamFile;
    const uint8_t savedMode = gStreamMemoryMode;
    // Has to come from the saved mode, since gStreamMemoryMode itself is cleared before the
    // writers run.
    gExportWithoutLayers = savedMode;
    gStreamFile = file;
    gStreamMemoryMode = 0;
    ClearStreamError();
    BeginStreamFileBuffering();
    WriteExportHeader();
    WriteExportReserved();
    WriteExportLayers();
    WriteStreamU16(ItemTagEnd);
    bool ok = !gStreamError;
    // The call stands left of && so that buffering is ended even after a write error.
    ok = EndStreamFileBuffering() && ok;
    ClearStreamError();
    gStreamFile = savedFile;
    gStreamMemoryMode = savedMode;
    // Closed before the move: the file was opened without sharing and cannot be renamed while this
    // handle is open.
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileEx(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING) != FALSE;
    if (!ok) DeleteFile(temporary.c_str());
    return ok;
}
