// The design in the item layout (the maker's older object layout): layer
// records and flat shape records, groups written as their members.
#pragma once

#include "model/records.h"

// Writes the open design to path; false without a design or when the file
// cannot be written, in which case a file already there is kept.
bool ExportObjectFile(const char* path);

void WriteExportHeader();
void WriteExportReserved();
void WriteExportLayers();
void WriteExportLayerRecord(const LayerRecord* layer);
void WriteExportObjectTree(const ObjectRecord* object);
void WriteExportObjectHeader(const ObjectRecord* object);
void WriteExportObjectPoints(const ObjectRecord* object);
