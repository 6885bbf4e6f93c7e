// The rectangle and oval tools, the depth phase that turns a new outline
// into a solid (and its twin for the extrude tool), and the XOR outline
// painter they share. Outlines are arrays of xyz f32 triples.
#pragma once

#include <cstdint>

#include "model/records.h"

// Tool handlers (pixel, world point, ToolEvent) of the rectangle (300) and
// the oval (301).
void TrackRectangleTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackEllipseTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);

// Modal, after the button-up of a drawing tool: the mouse sets the depth of
// the back face (secondPositions) until a left press; other presses and keys
// are taken and ignored.
void TrackNewShapeDepth(const float* positions, float* secondPositions, const float* inTangents,
                        const float* outTangents, const float* secondIn, const float* secondOut,
                        uint32_t count);
// The same for the extrude tool, while a mouse button is held, measured
// from the position at referenceIndex.
void TrackExtrudeDepth(const float* positions, float* secondPositions, const float* inTangents,
                       const float* outTangents, const float* secondIn, const float* secondOut,
                       uint32_t count, uint32_t referenceIndex);
// The closed polyline of count model points on the design view with its
// current raster mode; dotted selects a 1-pixel black dotted pen for the call.
void DrawPolylineXor(const float* points, uint32_t count, uint8_t dotted);
// Invalidates, erasing, the object's projected box grown by grow pixels.
void InvalidateObjectBox(const ObjectRecord* object, int grow);
// A projected box (top, left, bottom, right, in view units as the bounds walks
// give it) in the view's logical pixels, as the objects are drawn at the zoom.
void ZoomProjectedBox(float box[4]);
