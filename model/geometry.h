// Curve and plane geometry shared by the factories, the drawing code, the
// hit tests and the tools: Hermite segments, arc handles, distances, angles
// in screen orientation (second coordinate growing downwards), slopes and
// line intersections, projected segment boxes and segment lengths.
//
// All values are f32; products are formed in double and each result is
// stored as f32. Functions with out-pointers do nothing when one is null.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct PointRecord;

// Slope of a vertical line.
constexpr float kVerticalSlope = 1234567.0f;
// Both coordinates of IntersectLinesExact for lines of equal slope.
constexpr float kParallelLinesPoint = 32000.0f;

// Hermite cubic of one coordinate: x(t) = a t^3 + b t^2 + c t + d from p0
// with tangent t0 to p1 with tangent t1.
void ComputeHermiteCoefficients(float p0, float t0, float p1, float t1,
                                float* a, float* b, float* c, float* d);
// The same coefficients, arguments in the order p0, p1, t0, t1.
void ComputeHermiteCoefficients2(float p0, float p1, float t0, float t1,
                                 float* a, float* b, float* c, float* d);
// a t^3 + b t^2 + c t + d with the powers supplied by the caller.
float EvaluateCubic(float a, float b, float c, float d, float t, float t2, float t3);
// 3 a t^2 + 2 b t + c.
float EvaluateCubicSlope(float a, float b, float c, float t, float t2);
// r = b s - a s.
void ScaleDifference(float a, float b, float s, float* r);
// Hermite end points and tangents of a circular arc of the given angle
// (radians) and radius, centred on the +x axis and symmetric about it. An
// angle of 0 gives zero-length tangents.
void ComputeArcHandles(float angle, float r, float* x0, float* tx0, float* tx1, float* x1,
                       float* y0, float* ty0, float* ty1, float* y1);
// Point at t of the segment from a (position, outgoing tangent) to b
// (position, incoming tangent).
void EvaluateSegmentPoint(const PointRecord* a, const PointRecord* b, float t,
                          float* x, float* y, float* z);
// Screen rectangle around the projected control polygon of a segment. Each
// array holds one axis of: a's position, a's outgoing tangent, b's incoming
// tangent, b's position. Uses the camera (zoom on, perspective when on).
void ComputeProjectedBounds(const float xs[4], const float ys[4], const float zs[4], RECT* rect);
// Curve steps of the active design (settings offset 162) as a sampling loop
// uses them: held to 1..1000. 0 without an active document with settings.
int GetCurveSteps();
// Length of the segment a -> b, sampled at the design's curve steps; 0
// without both points or an active document with settings.
float ComputeCurveSegmentLength(const PointRecord* a, const PointRecord* b);

float Distance2D(float x0, float y0, float x1, float y1);
float Distance3D(float x0, float y0, float z0, float x1, float y1, float z1);
// Angle in [0, 2 pi) of the vector (x0, y0) -> (x1, y1), pi/2 pointing to a
// smaller y; its length goes to *length. 0 for a null length pointer or a
// zero vector.
float AngleOfVector(float x0, float y0, float x1, float y1, float* length);
// x = r cos(angle), y = -r sin(angle).
void PolarToCartesian(float angle, float r, float* x, float* y);
// Compass degrees (0 up, clockwise) of an angle in radians: 0 -> 90,
// pi/2 -> 0. A value just under 360 rounds to 360.
void RadiansToCompassDegrees(float angle, uint16_t* degrees);
// kVerticalSlope when |x1 - x0| < 0.5.
float SlopeOfSegment(float x0, float y0, float x1, float y1);
// kVerticalSlope only when x1 - x0 is exactly 0.
float SlopeOfSegmentExact(float x0, float y0, float x1, float y1);
// y - m x.
float InterceptOfLine(float x, float y, float m);
// Intersection of the line through (x1a, y1a)-(x1b, y1b) with the line
// through (x2a, y2a)-(x2b, y2b). Slopes within 0.1 of each other count as
// parallel and give (x1b, y1b).
void IntersectLines(float x1a, float y1a, float x1b, float y1b,
                    float x2a, float y2a, float x2b, float y2b, float* x, float* y);
// As IntersectLines with exact slopes; only equal slopes are parallel and
// give (kParallelLinesPoint, kParallelLinesPoint).
void IntersectLinesExact(float x1a, float y1a, float x1b, float y1b,
                         float x2a, float y2a, float x2b, float y2b, float* x, float* y);
// Foot of the perpendicular from (px, py) on the line (x0, y0)-(x1, y1).
void FootOfPerpendicular(float x0, float y0, float x1, float y1, float px, float py,
                         float* x, float* y);
