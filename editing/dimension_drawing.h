// Linear dimensions in the wire frame: two extension lines, the dimension
// line, a terminator at each end chosen by the style bits and the measured
// length in a cleared box at the label. Drawn on the given DC, or while
// drawing is redirected on gOutputDC at the output scales.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// The dimension (types 100 to 102) with the wire frame's draw flags and
// preview block. Nothing without its DimensionRecord and four points.
void DrawDimension(HDC dc, ObjectRecord* object, uint32_t drawFlags, const DragRecord* block);
// The one preview transform the flags ask for (move, resize, skew, rotate
// in that order of precedence) on a point copy; nothing without a block.
void TransformDimensionPoint(PointRecord* copy, uint32_t drawFlags, const DragRecord* block);
// The terminator at the end (x, y) of a dimension line whose other end is
// (ox, oy), view coordinates: the lowest set bit of 0-6 decides; bit 7 turns
// it outwards on a stub.
void DrawDimensionTerminator(HDC dc, const ObjectRecord* object, float x, float y, float ox,
                             float oy, uint32_t styleFlags);
// The measured length of the dimension line from c to b (model points as
// drawn, before the camera) at the record's label. Measured in the model, so
// that a rotated or perspective view reads the same length as the plan.
void DrawDimensionText(HDC dc, const DimensionRecord* record, const float b[3], const float c[3]);

// Boxes of view coordinates (top, left, bottom, right) on gOutputDC at the
// output scales; only while drawing is redirected. Erase fills with the
// background colour of the active design view's DC.
void EraseRectInMetafile(const float box[4]);
void FrameRectInMetafile(const float box[4]);
// The arc of the ellipse in the box from compass angle start, sweep degrees
// clockwise.
void DrawArcInMetafile(const float box[4], int16_t start, int16_t sweep);
