/*
 * Turns a flat 2D drawing file into polygons and curves lying on the floor of the current layer.
 * ImportFlatwickFile lends the shared design stream to the file, checks the magic, skips a block
 * and hands the tagged records to ReadImportObject. A shape is read strictly in file order,
 * header, points, then type data, because the stream has no other way to find the next record.
 * Damage travels back through return values and gStreamError, and the objects added so far are
 * then freed.
 */
#include "exchange/flatwick_import.h"

#include <cstring>

#include "exchange/item_stream.h"
#include "model/bounds.h"
#include "model/design_reader.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/object_copy.h"
#include "model/stream.h"
#include "model/texture_coords.h"
#include "shell/document_window.h"

namespace {

// Set only while ImportFlatwickFile walks the records; with null here, ReadImportObject still adds
// its shape but nothing registers it for removal.
ItemFileReader* gImportRead = nullptr;

// A u32 length, then that many bytes, skipped inside the file.
bool SkipLengthPrefixed() {
    uint32_t length = 0;
    return ReadStreamU32(&length) && SkipItemBytes(length);
}

// A dimension's label: a shape in this layout, then its record.
bool SkipLabelShape() {
    // The points vary in number, so they are parsed into a stack record just to move the stream
    // on; they are freed even when reading stopped halfway.
    ObjectRecord label = {};
    bool ok = ReadObjectHeader(&label) && ReadObjectPoints(&label);
    FreeObjectPoints(&label);
    return ok && SkipItemBytes(2 + 2 + 1 + kFlatwickFontBytes);
}

}  // namespace

bool SkipStreamBlock() { return SkipLengthPrefixed(); }

void ReadImportLayerHeader() { SkipItemBytes(kFlatwickLayerBytes); }

bool ReadObjectHeader(ObjectRecord* object) { return ReadItemHeaderFields(object); }

bool ReadObjectPoints(ObjectRecord* object) {
    uint32_t count = 0;
    // The count is checked before the loop, so a damaged one cannot start it. A point takes 29
    // bytes: 2 for the kind, 3 flag bytes and 6 floats.
    if (!ReadStreamU32(&count) || !ItemCountFits(count, kFlatwickPointBytes)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        PointRecord p = {};
        ReadStreamU16(&p.kind);
        ReadStreamU8(&p.selected);
        ReadStreamU8(&p.selectable);
        ReadStreamU8(&p.locked);
        // The file holds x and z only; index 1 keeps the zero from the initialiser, which puts the
        // shape at height 0.
        for (float* triple : {p.inTangent, p.position, p.outTangent}) {
            ReadStreamFloat(&triple[0]);
            ReadStreamFloat(&triple[2]);
        }
        if (gStreamError) return false;
        PointRecord* point =
            CreatePoint(PointOrdinary, 1, p.locked, p.inTangent, p.position, p.outTangent, p.auxVector, object);
        // The point's bytes are already consumed, so skipping one that could not be created keeps
        // the stream in step; SetItemCounts later counts the points really appended.
        if (!point) continue;
        point->kind = p.kind;
        point->selectable = p.selectable;
        AppendObjectPoint(point, object);
    }
    return true;
}

bool ReadTextObjectData() {
    return SkipLengthPrefixed() && SkipLengthPrefixed() && SkipItemBytes(2 + kFlatwickFontBytes);
}

// Takes the type from the file because the object's own type has by then been replaced. The
// skipped length must match the block exactly, or the next tag would be read from its middle.
bool ReadObjectTypeData(uint16_t storedType) {
    if (IsDimensionType(storedType)) {
        uint16_t tag = 0;
        if (!ReadStreamU16(&tag)) return false;
        if (tag == ItemTagLabel && !SkipLabelShape()) return false;
        return SkipItemBytes(4 + 4 + 4);
    }
    if (storedType == ObjTextFrame) return ReadTextObjectData();
    if (storedType == ObjPicture) {
        if (!SkipItemBytes(6 * 2)) return false;
        // The length is stored low byte first: bytes 16, 1, 0, 0 mean 16 + 256 = 272 bytes to
        // skip.
        uint8_t size[4];
        if (!ReadStreamBytes(size, 4)) return false;
        return SkipItemBytes(uint32_t(size[0]) | uint32_t(size[1]) << 8 | uint32_t(size[2]) << 16 |
                             uint32_t(size[3]) << 24);
    }
    return true;
}

ObjectRecord* ReadImportObject(LayerRecord* layer) {
    // Without a layer or a new object the shape is still parsed, into this stack record, so the
    // following record starts at the right place.
    ObjectRecord dropped = {};
    ObjectRecord* object = layer ? CreateItemObject(layer) : nullptr;
    ObjectRecord* into = object ? object : &dropped;
    bool ok = ReadObjectHeader(into);
    // Saved before the next line overwrites it; the type data at the end of the record depends on
    // it.
    const uint16_t storedType = into->type;
    into->type = into->closed ? ObjPolygon : ObjCurve;
    const uint16_t imported[3] = {0, 0xC1C1, 0xE0E0};
    std::memcpy(into->colourA, imported, sizeof imported);
    std::memcpy(into->colourC, imported, sizeof imported);
    ok = ok && ReadObjectPoints(into);
    SetItemCounts(into, 1);
    ok = ok && ReadObjectTypeData(storedType);
    // The object has not joined the layer yet, so freeing it here is enough and RemoveAdded will
    // not meet it.
    if (!object || !ok) {
        if (object) FreeObject(object);
        else FreeObjectPoints(&dropped);
        return nullptr;
    }
    AddObjectToLayer(object, layer);
    if (gImportRead) gImportRead->Added(object);
    ComputeObjectBounds(object);
    SeedBox2D(object->bounds2D);
    ComputeObject2DBounds(object, 0, object->bounds2D, 0, 0);
    SeedBox3D(object->bounds3D);
    ComputeObject3DBounds(object, 0, object->bounds3D, 0);
    AssignPlanarTexCoords(object);
    AssignArcLengthTexCoords(object);
    return object;
}

bool ReadImportRecords() {
    LayerRecord* layer = gActiveDocument ? gActiveDocument->currentLayer : nullptr;
    return ReadItemRecordList(kFlatwickLayerBytes, [layer] { ReadImportObject(layer); });
}

bool ImportFlatwickFile(const char* path) {
    if (!gActiveDocument || !gActiveDesignView) return false;
    ItemFileReader reader;
    if (!reader.Open(path)) return false;
    // Tested left to right, so the block is skipped only after the magic matched. On these early
    // returns the reader's destructor closes the file and restores the stream.
    if (!ReadDesignHeader() || gDesignMagic != 10000 || !SkipStreamBlock()) return false;
    gImportRead = &reader;
    const bool whole = ReadImportRecords();
    gImportRead = nullptr;
    reader.Close();
    // Close keeps the list of added objects, so they can still be removed after it.
    if (!whole) reader.RemoveAdded();
    return whole;
}
