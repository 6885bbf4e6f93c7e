// Rounding the corners of an outline and working on its curved segments,
// in the x-y coordinates of points. Plan points are pairs of f32 (x, y);
// angles follow AngleOfVector (screen orientation).
#pragma once

#include <cstdint>

#include "model/records.h"

// Corner rounding under the pointer at (x, y): the corner a vertex hit names
// and its neighbours; on EventUp the (empty) rounding and a deselection.
// The four values after the event and the key flags are not used.
void TrackCornerRounding(float x, float y, int16_t event, float unused1, float unused2, float unused3,
                         float unused4, const HitRecord* hit, uint16_t keyFlags);
// Distance between the points d from the corner towards each neighbour.
float CornerChordLength(const PointRecord* corner, const PointRecord* previous, const PointRecord* next,
                        float distance);
// Does nothing.
void ApplyCornerRounding(ObjectRecord* object, PointRecord* corner, PointRecord* previous, PointRecord* next,
                         float distance);
// On EventDown: the segment a vertex or edge hit names; one of two empty
// actions (closed or open object) when neither end is a control point.
void TrackEditHandle(float x, float y, int16_t event, float unused1, float unused2, float unused3, float unused4,
                     const HitRecord* hit, uint16_t keyFlags);
// The two empty actions of TrackEditHandle.
void EditClosedOutlineHandle(ObjectRecord* object, PointRecord* p, PointRecord* q);
void EditOpenOutlineHandle(ObjectRecord* object, PointRecord* p, PointRecord* q);

// The fillet of the corner C between the directions to A and B: value is
// the distance from C to the centre, or the radius when valueIsRadius. The
// centre, the two tangent points and the arc middle are written; with draw
// the arc is drawn. Returns the radius; 0 and nothing written when the two
// directions are parallel.
float ComputeCornerFillet(float centre[2], const float a[2], const float b[2], const float c[2], float first[2],
                          float middle[2], float second[2], float value, uint8_t draw, uint8_t valueIsRadius);
// The arc of the given radius about C itself between the directions to A and B.
float ComputeCornerArc(float centre[2], const float a[2], const float b[2], const float c[2], float first[2],
                       float middle[2], float second[2], float radius, uint8_t draw);
// The arc about the centre from the first point to the second on the view
// (at most half a turn either way).
void DrawSweepArc(float radius, float cx, float cy, float x1, float y1, float x2, float y2);
// Control vectors that make the segments first -> second -> third circular
// arcs about A (the twin: about B).
void SetCornerArcTangents(float radius, const PointRecord* a, const PointRecord* b, PointRecord* first,
                          PointRecord* second, PointRecord* third);
void SetCornerArcTangentsAboutB(float radius, const PointRecord* a, const PointRecord* b, PointRecord* first,
                                PointRecord* second, PointRecord* third);
// The Hermite segment p0 -> p1 at t and its derivative there.
void EvaluateSegmentAt(const PointRecord* p0, const PointRecord* p1, float t, float* x, float* y, float* slopeX,
                       float* slopeY);
// The segment of the object nearest to (x, y): its nearest point and the
// nearer of that point's two neighbours, in outline order.
void FindNearestSegment(const ObjectRecord* object, float x, float y, PointRecord** p, PointRecord** q);
// The two neighbouring samples of the segment p0 -> p1 around (x, y), at
// five times the design's curve steps, in the order of t.
void FindNearestCurvePoint(const PointRecord* p0, const PointRecord* p1, float x, float y, float a[2], float b[2]);
