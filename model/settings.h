// Defaults of a new design's settings block, the style bit groups derived
// from radio choices, and the drawing extents from the paper or grid size.
#pragma once

#include "model/records.h"

// Zero-filled block with every default; null when memory runs out.
DesignSettings* NewDesignSettings();
// Writes every default (imperial or metric by gMetricMode) and resets the
// process-wide render state and, with a design view, the camera placement.
void InitDesignSettings(DesignSettings* settings);

// Each clears its bit group of dimensionStyleFlags and sets the one bit its
// radio choice gives: terminator (bits 0-6, from byte 96), option (bits
// 9-11, from byte 106), readout format (bits 12-18, from byte 138).
void SetStyleFlagsTerminator(DesignSettings* settings);
void SetStyleFlagsOption(DesignSettings* settings);
void SetStyleFlagsReadout(DesignSettings* settings);

// Extents from the paper family and choice (or the user-defined grid size);
// the grid origin is clamped into them.
void ComputeDrawingExtents(DesignSettings* settings);

// Extents of plus and minus the user-defined grid size (feet, or metres
// when the paper unit is 2), each at most 100 feet, converted to inches; a
// larger size is reported and cut.
void ComputeDrawingExtentsFromGridSize(DesignSettings* settings);

// The 72 colours of a new design's colour table.
extern const uint32_t kDefaultColourTable[72];
