// Boxes of objects, layers and designs.
//
// 2D box: four f32 top, left, bottom, right of the projection into the
// current view (view x and y); empty seed (32000, 32000, -32000, -32000).
// 3D box: six f32 min y, min x, min z, max y, max x, max z in model units;
// empty seed (32000, 32000, 32000, -32000, -32000, -32000).
// A box whose minima still hold the seed is empty: the next point replaces
// every field (so a point at the seed itself leaves it empty). The caller
// seeds; every function only widens.
//
// Flags: selectedOnly restricts the walk to selected points (the box-based
// walks to selected objects); pointsOnly adds points only, without curve
// samples or closing segments; widen adds half the screen line width.
#pragma once

#include <cstdint>

struct LayerRecord;
struct ObjectRecord;
struct PointRecord;

constexpr float kBoxSeed = 32000.0f;

// Set to 1 whenever a dimension object (types 100 to 107) contributes to a
// box-based projected walk; the undo command reads it.
extern uint8_t gDimensionInBounds;
inline uint8_t& gBoundsHitDimension = gDimensionInBounds;

void SeedBox2D(float box[4]);
void SeedBox3D(float box[6]);

// Calls visit(x, y, z, context) for every sample of the segment a -> b
// (a's position and outgoing tangent, b's position and incoming tangent) at
// t = 0, 1/n, 2/n, ... while t <= 1.01, t accumulating in f32; n is the
// design's curve steps, or 10 without an active document. Returns the
// number of samples.
typedef void (*CurveSampleVisitor)(float x, float y, float z, void* context);
int SampleCurveSegment(const PointRecord* a, const PointRecord* b, CurveSampleVisitor visit,
                       void* context);

void ExtendBox(float x, float y, float z, float* box);
// Projects a model point (view rotation, then the perspective divide when
// on) and widens the 2D box by it.
void AccumulateProjected2DBounds(float x, float y, float z, float* box);
void AddCurveSegmentToBox(const PointRecord* a, const PointRecord* b, float* box);
// With widen, every projected sample is added twice, offset by (dx, dy) and
// by (-dx, -dy).
void AccumulateCurve2DBounds(const PointRecord* a, const PointRecord* b, float* box,
                             uint8_t widen, int16_t dx, int16_t dy);

void ExtendBoxByObjectPoints(const ObjectRecord* object, uint8_t selectedOnly, float* box,
                             uint8_t pointsOnly);
void AccumulateObject2DBounds(const ObjectRecord* object, uint8_t selectedOnly, float* box,
                              uint8_t pointsOnly, uint8_t widen);
// A wall is measured by its derived body (with selectedOnly only when the
// wall is selected); anything else by its own points.
void ComputeObject3DBounds(const ObjectRecord* object, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly);
void ComputeObject2DBounds(const ObjectRecord* object, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly, uint8_t widen);
// Every object of a visible layer; every layer of the list from the first.
void ComputeLayer3DBounds(const LayerRecord* layer, uint8_t selectedOnly, float* box,
                          uint8_t pointsOnly);
void ComputeLayers3DBounds(const LayerRecord* firstLayer, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly);
void ComputeLayer2DBounds(const LayerRecord* layer, uint8_t selectedOnly, float* box,
                          uint8_t pointsOnly, uint8_t widen);
void ComputeLayers2DBounds(const LayerRecord* firstLayer, uint8_t selectedOnly, float* box,
                           uint8_t pointsOnly, uint8_t widen);

// Box-based walks: they use the stored bounds3D (its eight corners) of each
// object and its children and never visit points. Groups contribute only
// through their members; objects whose stored box is still empty add nothing.
void ExtendBoxByObjectBox(const ObjectRecord* object, uint8_t selectedOnly, float* box);
void ComputeLayerExtents(const LayerRecord* layer, uint8_t selectedOnly, float* box);
void ComputeLayersExtents(const LayerRecord* firstLayer, uint8_t selectedOnly, float* box);
void AccumulateObjectProjectedBounds(const ObjectRecord* object, uint8_t selectedOnly,
                                     float* box, uint8_t widen);
void ComputeLayerProjectedBounds(const LayerRecord* layer, uint8_t selectedOnly, float* box,
                                 uint8_t widen);
void ComputeLayersProjectedBounds(const LayerRecord* firstLayer, uint8_t selectedOnly,
                                  float* box, uint8_t widen);
