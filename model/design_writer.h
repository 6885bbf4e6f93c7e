// Writes the active document as a design file, and (with the stream in
// memory mode) the selected objects as the internal clipboard's records.
#pragma once

#include <cstdint>

#include "model/records.h"

// Writes the whole file to a temporary file beside path and puts it in
// path's place only when every write and the close succeeded; false leaves
// any old file untouched. Needs an active document.
bool WriteDesignFile(const char* path);

bool WriteDesignHeader();
bool WriteDesignSettings();
// Layers (file mode only) and their objects, then TagEnd; in memory mode only
// selected objects. False after any failed write.
bool WriteDesignRecords();
bool WriteDesignLayer(const LayerRecord* layer);
bool WriteDesignObject(const ObjectRecord* object);
bool WriteDesignObjectHeader(const ObjectRecord* object);
bool WriteDesignPoints(const ObjectRecord* object);
bool WriteDesignTypeData(const ObjectRecord* object);

// True when a group's members are bracketed by TagGroupBegin and TagGroupEnd:
// a top-level group whose first member is not a linear dimension.
bool IsBracketedGroup(const ObjectRecord* object);
