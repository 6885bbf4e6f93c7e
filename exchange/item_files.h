// The item layout of the object export, read back as new shapes: a header
// (magic 10000, version, 222 reserved bytes), then tagged records: 100 a
// layer (skipped), 200 a shape (header and points), 400 the end.
#pragma once

#include <cstdint>

#include "model/records.h"

// Set by the caller around a read: the shapes go into gPreviewLayer instead
// of the current layer (unless gMergeOnRead is set).
extern uint8_t gReadIntoPreview;
extern LayerRecord* gPreviewLayer;

// Bytes of the item layout.
constexpr uint32_t kItemReservedBytes = 222;
constexpr uint32_t kItemLayerBytes = 258;
constexpr uint32_t kItemPointBytes = 53;

// Reads an item-layout file, the new objects selected. False for a missing
// file, a wrong magic, or a damaged file (a count or length the file cannot
// hold, or no end tag), which leaves the layers as they were.
bool ReadDesignItemFile(const char* path);

void SkipItemSettings();
// True when the end tag was reached undamaged.
bool ReadItemRecords();
void SkipItemLayer();
// The shape read into target (null: read and dropped); null also when damaged.
ObjectRecord* ReadItemShape(LayerRecord* target);
bool ReadItemShapeHeader(ObjectRecord* object);
bool ReadItemShapePoints(ObjectRecord* object);
void ReadItemShapeExtras(ObjectRecord* object);
