// What lies under a press in the active design view: a corner of a selected
// object's box, a point, an edge, or the whole box of a text frame, label or
// picture. The tests work in the view's logical pixels and fill a HitRecord;
// they never clear it (the caller does).
#pragma once

#include <cstdint>

#include "model/records.h"

// Half-size of a point handle: settings byte 168 (i16) when at least 2, else
// 2; 5 without an active document with settings.
int16_t GetHandleSize();
// A view coordinate held to +-32767, then rounded (add 0.5, truncate).
int16_t ClampedPixel(float v);
// A model point into the current view: rotated with the zoom, then divided
// by the perspective when it is on.
void ProjectModelPoint(float* x, float* y, float* z);
// Corner n (1-8) of a box held as bounds3D (min y, x, z, max y, x, z):
// corners 1-4 on the min-z face (x, y: min min, max min, max max, min max),
// 5-8 the same at max z.
void BoxCorner(const float box[6], int n, float out[3]);

// The object's 2D box (top, left, bottom, right) in the view's pixels, zoom
// included, widening box; the points and curve samples as ComputeObject2DBounds
// walks them.
void ComputeObjectPixelBounds(const ObjectRecord* object, float box[4]);

// The layers of the chain that holds layer, from its last layer back to its
// first; the first layer that reports a hit wins.
bool HitTestObjects(LayerRecord* layer, HitRecord* hit, uint8_t selectedOnly,
                    const uint16_t* typeFilter, uint16_t filterCount);
// The top-level objects of a visible, selectable layer from the last back.
bool HitTestLayerObjects(LayerRecord* layer, HitRecord* hit, uint8_t selectedOnly,
                         const uint16_t* typeFilter, uint16_t filterCount);
// The projected point within 3 pixels of the press.
bool HitTestPoint(float x, float y, float z, const HitRecord* hit);
// One object, its children and, for doors and windows, their generated parts.
bool HitTestObjectPoints(ObjectRecord* object, HitRecord* hit, uint8_t selectedOnly,
                         const uint16_t* typeFilter, uint16_t filterCount);
// Every segment of the object's outlines.
bool HitTestObjectOutline(ObjectRecord* object, HitRecord* hit);
// The segment a -> b: a vertex hit on a selectable end's handle, else an
// edge hit when an end is selectable.
bool HitTestCurveHandles(ObjectRecord* object, PointRecord* a, PointRecord* b, HitRecord* hit,
                         int16_t dx, int16_t dy);
// The press against the samples of the segment's Hermite curve.
bool HitTestCurveSegment(PointRecord* a, PointRecord* b, HitRecord* hit, int16_t dx, int16_t dy);
