// The four point edits of the mouse tools (move, resize, skew, rotate) in the
// two axes (u, v) of the active drawing plane: the object form applies a
// TransformRecord to every selected, unlocked point of an object; the
// single-point form transforms one point from a DragRecord for the previews.
// Plane axes: 1 front (x, y), 2 floor (x, z), 3 side (z, y); any other plane
// leaves the points alone.
#pragma once

#include <cstdint>

#include "model/records.h"

// Flags of the single-point form.
enum : uint32_t {
    VertexSelectedOnly = 0x100,  // change only a selected, unlocked point
    VertexConstrain = 0x200,     // the drag's modifier (Shift) is held
};

// Indices of the plane's two axes into an xyz triple; false for any other
// plane value.
bool GetPlaneAxes(int16_t plane, int* u, int* v);
// The active document's drawing plane, or 0 without a document with settings.
int16_t GetActivePlane();

void AddDelta2D(float* a, float* b, float da, float db);
// b - a.
float Difference(float a, float b);
// (new - anchor) / (old - anchor); 1 when old - anchor is exactly 0.
float ScaleRatio(float oldValue, float newValue, float anchor);
void ScaleAboutPoint(float* x, float* y, float cx, float cy, float sx, float sy);
// Shears (x, y) so that (x0, y0) goes to (x1, y1) while (ax, ay) stays.
void SkewPoint(float x0, float y0, float x1, float y1, float* x, float* y, float ax, float ay);
// Turns (x, y) about (cx, cy) by angle radians, counter-clockwise on a screen
// whose y grows downward.
void RotatePointAbout(float* x, float* y, float cx, float cy, float angle);
// b - a, each first brought below pi by subtracting 2 pi when above it.
float AngleDifference(float a, float b);

// Object form: each ends by recomputing both boxes and the texture
// coordinates.
void MoveSelectedVertices(ObjectRecord* object, const TransformRecord* record);
void ResizeSelectedVertices(ObjectRecord* object, const TransformRecord* record);
void SkewSelectedVertices(ObjectRecord* object, const TransformRecord* record);
void RotateSelectedVertices(ObjectRecord* object, const TransformRecord* record);

// Single-point form.
void MoveVertexWithControls(PointRecord* point, uint32_t flags, const DragRecord* record);
void ResizeVertexWithControls(PointRecord* point, uint32_t flags, const DragRecord* record);
void SkewVertexWithControls(PointRecord* point, uint32_t flags, const DragRecord* record);
void RotateVertexWithControls(PointRecord* point, uint32_t flags, const DragRecord* record);
// The revolve turns its copies with the same rotation; a RevolveRecord starts
// with a DragRecord's fields.
void RotateVertexWithControls(PointRecord* point, uint32_t flags, const RevolveRecord* record);
