// Linear dimensions: a four-point annotation (measured ends, dimension line
// ends) with its label object that marks where the measured length is
// written and carries the label font; the two are grouped together.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"

// Label defaults: styleLow, styleHigh and option of a new label.
constexpr uint16_t kLabelStyleLow = 0;
constexpr uint16_t kLabelStyleHigh = 9;
constexpr uint8_t kLabelOption = 0;

// A linear dimension (type 102) from the segment (x0, y0)-(x1, y1) in the
// active plane's coordinates, its dimension line through (px, py), selected
// and grouped with its label. Null for coincident ends, no layer or no
// active document with settings.
ObjectRecord* CreateLinearDimension(float x0, float y0, float x1, float y1, float px, float py,
                                    LayerRecord* layer);
// Gives the dimension its DimensionRecord and, with withLabel, a label
// centred on (labelX, labelY); selects both alone and groups them.
void AttachDimensionLabel(ObjectRecord* dimension, int16_t labelX, int16_t labelY,
                          uint8_t withLabel);

// Length of the dimension line (P3 to P2) in model units; 0 without four
// points.
float MeasureDimensionLength(const ObjectRecord* dimension);
// The measured text of a length in model units: feet and inches for
// readout system 3 (2'-6"), metres otherwise (1.00 m.). Inches are
// length / 72 * drawing scale; an inch part that rounds to 12 carries into
// the feet. Writes at most size bytes, NUL included.
void FormatDimensionLength(float length, const DesignSettings* settings, char* buffer,
                           size_t size);

// Style setters of a dimension (types 100 to 108) with its DimensionRecord;
// anything else is left alone.
// Terminator kind: bits 0-6 cleared, bit id - 5086 set for ids 5086-5092.
void SetDimensionTerminator(ObjectRecord* dimension, int32_t id);
// Bits 9-11 cleared, bit 9 + (id - 5054) set for ids 5054-5056.
void SetDimensionFlagsB(ObjectRecord* dimension, int32_t id);
// Bits 12-18 cleared, bit 12 + (id - 5058) set for ids 5058-5064.
void SetDimensionFlagsC(ObjectRecord* dimension, int32_t id);
// Bit 7 (dimension line hidden, terminators outside) cleared or set.
void ShowDimensionLine(ObjectRecord* dimension);
void HideDimensionLine(ObjectRecord* dimension);
// Bit 8 (framed text) from bit 8 of the active design's flag word.
void CopyDimensionFrameFlag(ObjectRecord* dimension);

// Appends the suffix of the active design's world unit (", ', " yd.", ...,
// " m.") to the NUL-terminated text in buffer, cut to size bytes; nothing
// for an unknown unit or without an active document with settings.
void AppendUnitSuffix(char* buffer, size_t size);
