// The one camera every view is drawn through: a rotation of the model about
// a centre by a turn (vertical axis) and a tilt (horizontal axis), in
// perspective views followed by a divide by depth, plus the clip against the
// eye and the inverse steps from a screen point back to the drawing plane.
//
// View space: x to the right, y along the screen's vertical axis, z toward
// the eye (at z = d in perspective). Products are formed in double and
// stored as f32 after each step. Operations with in-out pointers do nothing
// when one of them is null.
#pragma once

#include <cstdint>

// Indices into gViewTrig.
enum ViewTrigIndex { kTrigCosTurn = 0, kTrigCosTilt = 1, kTrigSinTurn = 2, kTrigSinTilt = 3 };

// pi/180 held in single precision.
constexpr float kDegreesToRadians = 0.01745329238474369f;

extern float gViewTilt;             // degrees, 20 at start
extern float gViewTurn;             // degrees, 330 at start
extern float gViewTrig[4];          // cos turn, cos tilt, sin turn, sin tilt
extern float gViewCentre[3];        // zoomed model units
extern uint8_t gPerspectiveOn;
extern float gPerspectiveDistance;  // d, 600 at start
extern float gPerspectiveScale;     // s, 6 at start
extern float gDrawingPlaneInView[4];  // a x + b y + c z = d of the drawing plane
extern uint8_t gClipStartCut;       // set by ClipSegmentToEye, cleared by callers
extern uint8_t gClipEndCut;

// Stores the four trigonometric values through the destinations, then (with
// an active document and settings) the drawing plane in view space.
void SetupViewTransform(float tilt, float turn, float* cosTilt, float* sinTilt,
                        float* cosTurn, float* sinTurn, uint8_t perspective);
// Rotates a model point into view space about the centre (scaled by
// gPerspectiveScale together with the point while gPerspectiveOn is set).
void RotatePointToView(float* x, float* y, float* z, float cosTilt, float sinTilt,
                       float cosTurn, float sinTurn, float cx, float cy, float cz);
// Inverse of RotatePointToView.
void UnrotatePointFromView(float* x, float* y, float* z, float cosTilt, float sinTilt,
                           float cosTurn, float sinTurn, float cx, float cy, float cz);
// Adds the offset, then divides by w = 1 - z / d (0.0001 when w is 0).
void ApplyPerspective(float* x, float* y, float* z, float d, float ox, float oy, float oz);
// Multiplies by d / (d + z), then subtracts the offset.
void UnapplyPerspective(float* x, float* y, float* z, float d, float ox, float oy, float oz);
// Cuts the segment at z = gPerspectiveDistance - 1 (setting gClipStartCut or
// gClipEndCut; a segment wholly behind becomes zeros with both set) and
// clamps x and y of both ends into [-32000, 32000].
void ClipSegmentToEye(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2);
// Optional zoom, then RotatePointToView; no perspective divide.
void ProjectPoint(float* x, float* y, float* z, float cosTilt, float sinTilt,
                  float cosTurn, float sinTurn, float cx, float cy, float cz, uint8_t zoom);
// Both ends through the camera (zoomed) and the eye clip; with the flag, the
// perspective divide and the clip once more. Result in the two clip flags.
void ProjectSegment(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2,
                    uint8_t perspective);
// Plane a x + b y + c z = d through three points (normal not normalised).
void ComputePlaneEquation(float ax, float ay, float az, float bx, float by, float bz,
                          float cx, float cy, float cz, float* a, float* b, float* c, float* d);
// z on the plane at (x, y); the bare numerator when c is 0.
float SolvePlaneZ(float x, float y, float a, float b, float c, float d);
// View-space depth of the active drawing plane, moved to the given level on
// its fixed axis, under a screen point; 0 without an active document.
float ComputeGridPlaneDepth(float screenX, float screenY, float level);
