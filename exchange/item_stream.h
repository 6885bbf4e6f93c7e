// What the item and Flatwick readers share: the file opened into the design
// stream and given back, and the objects a read added, removed again when
// the file turns out damaged.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"
#include "model/stream.h"
#include "platform/win32.h"

// Record tags of both layouts.
enum : uint16_t { ItemTagLayer = 100, ItemTagShape = 200, ItemTagLabel = 300, ItemTagEnd = 400 };

// Opens path for reading (others may not write) into gStreamFile, buffered;
// the stream's previous file and mode come back on Close.
class ItemFileReader {
public:
    bool Open(const char* path);
    void Close();
    ~ItemFileReader() { Close(); }

    // Every object the read added to a layer.
    void Added(ObjectRecord* object) { added_.push_back(object); }
    // Frees them all: a damaged file leaves the layers as they were.
    void RemoveAdded();

private:
    HANDLE file_ = nullptr;
    HANDLE savedFile_ = nullptr;
    uint8_t savedMode_ = 0;
    std::vector<ObjectRecord*> added_;
};

// True while count records of size bytes each fit in what is left.
bool ItemCountFits(uint32_t count, uint32_t size);
// Skips count bytes, which must lie inside the file.
bool SkipItemBytes(uint32_t count);
// The zero-filled object a read fills: white sides, black caps, width 1, style 6.
ObjectRecord* CreateItemObject(LayerRecord* layer);
// The shape header both layouts share (the item layout adds two counts).
bool ReadItemHeaderFields(ObjectRecord* object);
// Point count and outline count after the points were read: the count is
// the points appended; an outline count that does not divide it becomes 1.
void SetItemCounts(ObjectRecord* object, uint16_t outlines);

// Reads tagged records up to the end tag: a layer record's layerBytes are
// skipped, a shape record goes to readShape. False when the stream fails or
// runs out before the end tag.
template <typename ReadShape>
bool ReadItemRecordList(uint32_t layerBytes, ReadShape readShape) {
    uint16_t tag = 0;
    ReadStreamU16(&tag);
    while (!gStreamError && tag != ItemTagEnd) {
        if (tag == ItemTagLayer) SkipItemBytes(layerBytes);
        else if (tag == ItemTagShape) readShape();
        if (gStreamError || !GetStreamRemaining()) return false;
        ReadStreamU16(&tag);
    }
    return !gStreamError;
}
