// A TIFF image in memory as a metafile picture (TIFF.FLT and the TIFF
// preview of EPSPRE.FLT).
#pragma once

#include <cstddef>
#include <cstdint>

#include "exchange/filter_interface.h"

// 0 or an error code: FilterInvalidData for bytes that are not TIFF,
// FilterIncomplete for a TIFF that cannot be read whole.
uint16_t MakeTiffPicture(const uint8_t* bytes, size_t size, FilterPictureInfo* picture);
