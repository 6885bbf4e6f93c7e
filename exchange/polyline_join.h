// Clean-up of imported line drawings: joining selected open shapes whose
// ends meet, and exploding a shape into two-point lines. Points of kind 2
// and 4 are control points; the others are anchors. Ends compare on x and
// y, each rounded half up to an integer. Nothing calls these yet.
#pragma once

#include "model/records.h"

// The shape the current join pass collects into.
extern ObjectRecord* gJoinAnchor;

// Passes over all layers until one finds no candidate; the last pass's result.
bool JoinOpenPolylinesInDesign(LayerRecord* firstLayer);
// True when the (visible) layer held a selected open shape of type 1 to 7.
bool JoinOpenPolylinesInLayer(LayerRecord* layer);
// Joins shape onto gJoinAnchor when their ends meet; shape is freed then.
void JoinPolylinePair(ObjectRecord* shape);
void ReverseShapePoints(ObjectRecord* shape);
// Gives to's last end the outgoing tangent of from's first point and
// appends copies of from's further points; true when to has points.
bool AppendShapePoints(ObjectRecord* from, ObjectRecord* to);
// One line per pair of consecutive anchors (and a closing one); the shape is freed.
void ExplodeShapeIntoLines(ObjectRecord* shape);
