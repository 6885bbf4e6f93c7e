#include "exchange/item_files.h"

uint8_t gReadIntoPreview = 0;
LayerRecord* gPreviewLayer = nullptr;

// Placeholder until the item reader exists: a failed read.
bool ReadDesignItemFile(const char*) { return false; }
