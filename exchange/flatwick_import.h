// Import of Flatwick 2D drawing files (".QDW"): magic 10000, version, a
// length-prefixed block, then tagged records as in the item layout; shapes
// lie flat on the floor (x, z), followed by their type's data block.
#pragma once

#include "model/records.h"

// Bytes of the layout.
constexpr uint32_t kFlatwickLayerBytes = 258;
constexpr uint32_t kFlatwickPointBytes = 29;
constexpr uint32_t kFlatwickFontBytes = 50;

// Reads a ".QDW" drawing into the current layer, the new points selected.
// False for a missing file, a wrong magic, or a damaged file, which leaves
// the layers as they were.
bool ImportFlatwickFile(const char* path);

bool SkipStreamBlock();
bool ReadImportRecords();
void ReadImportLayerHeader();
ObjectRecord* ReadImportObject(LayerRecord* layer);
bool ReadObjectHeader(ObjectRecord* object);
bool ReadObjectPoints(ObjectRecord* object);
// Skips the data block of the type stored in the file.
bool ReadObjectTypeData(uint16_t storedType);
bool ReadTextObjectData();
