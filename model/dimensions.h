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
// length / 72 * drawing scale. Writes at most size bytes, NUL included.
void FormatDimensionLength(float length, const DesignSettings* settings, char* buffer,
                           size_t size);
