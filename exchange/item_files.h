// The item layout of the object export, read back as new shapes.
#pragma once

#include <cstdint>

#include "model/records.h"

// Set by the caller around a read: the shapes go into gPreviewLayer instead
// of the current layer (unless gMergeOnRead is set).
extern uint8_t gReadIntoPreview;
extern LayerRecord* gPreviewLayer;

// Reads an item-layout file, the new objects selected; false on failure.
bool ReadDesignItemFile(const char* path);
