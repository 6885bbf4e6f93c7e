// The symbol bar's header and scroll-strip pictures (bitmaps 6014, 6015,
// 6017 and 5100 to 5103).
#pragma once

#include "platform/resource_format.h"

// Registers them with the layer; later calls do nothing.
void RegisterSymbolPictures();
