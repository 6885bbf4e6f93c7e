// Shape factories: complete objects with their points, style and boxes,
// linked at the end of a layer. Arrays are consecutive xyz triples in model
// units; each factory returns the new object, or null for missing arguments,
// a degenerate shape or a failed allocation (a point that cannot be made is
// left out). They never show a message.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Style of a new object: from the active document's settings when
// useSettings is set and there are settings, else white sides, black caps,
// line width 1, line style 6, pattern 0.
void GetNewObjectStyle(uint8_t useSettings, uint16_t colourA[3], uint16_t colourC[3],
                       float* lineWidth, uint16_t* lineStyle, uint16_t* pattern);

// One outline from positions and tangents, a second one from the "2" arrays
// when all three are given (and outlineCount 2 only then).
ObjectRecord* CreateShapeFromPoints(const float* positions, const float* positions2,
                                    const float* inTangents, const float* outTangents,
                                    const float* inTangents2, const float* outTangents2,
                                    int32_t count, LayerRecord* layer, uint8_t useSettings,
                                    uint16_t type, uint8_t closed);
// Closed type 8 with view facing and both texture coordinates.
ObjectRecord* CreatePolygonShape(const float* positions, const float* positions2,
                                 const float* inTangents, const float* outTangents,
                                 const float* inTangents2, const float* outTangents2,
                                 int32_t count, LayerRecord* layer, uint8_t useSettings);
// Open type 9 with arc-length texture coordinates.
ObjectRecord* CreateCurveShape(const float* positions, const float* positions2,
                               const float* inTangents, const float* outTangents,
                               const float* inTangents2, const float* outTangents2,
                               int32_t count, LayerRecord* layer, uint8_t useSettings);

// Simple outlines in the X-Y plane; (x0, y0) and (x1, y1) are opposite
// corners. Refused when both corners coincide.
ObjectRecord* CreateRectangleShape(float x0, float y0, float x1, float y1, LayerRecord* layer,
                                   uint8_t useSettings);
// Four quarter-arc points (top, right, bottom, left for a box drawn down and
// to the right), each with equal incoming and outgoing tangents.
ObjectRecord* CreateOvalShape(float x0, float y0, float x1, float y1, LayerRecord* layer,
                              uint8_t useSettings);
ObjectRecord* CreateLineShape(float x0, float y0, float x1, float y1, LayerRecord* layer,
                              uint8_t useSettings);
// A regular polygon about (cx, cy) whose last vertex lies in the direction
// of (vx, vy); at depth z.
ObjectRecord* CreateMultigonShape(float cx, float cy, float vx, float vy, LayerRecord* layer,
                                  int16_t sides, uint8_t useSettings, float z);
// An elliptical arc in the box (x0, y0)-(x1, y1) from startDegrees over
// sweepDegrees, in segments of at most 90 degrees, its points running from
// the end angle back to the start, then the centre (kind 4). Needs an active
// document with settings; a sweep of 0 makes no object.
ObjectRecord* CreateArcShape(float x0, float y0, float x1, float y1, float startDegrees,
                             float sweepDegrees, LayerRecord* layer, uint8_t useSettings);
// The same arc without the centre, fixed style, unlinked, at depth z and
// turned into the floor (plane 2) or side (plane 3) plane.
ObjectRecord* CreateArcShapeEx(float x0, float y0, float x1, float y1, float startDegrees,
                               float sweepDegrees, float z, int16_t plane);

// A text frame around an edit window (which becomes its type data): the
// rectangle inflated by 3. Needs an active document with settings.
ObjectRecord* CreateTextFrameShape(const RECT* rectangle, HWND editWindow, LayerRecord* layer);
// A picture frame that owns picture from then on (the caller keeps it when
// null is returned).
ObjectRecord* CreatePictureFrameShape(float x0, float y0, float x1, float y1, LayerRecord* layer,
                                      PictureObjectRecord* picture);

// Open polylines grown point by point: stage 1 makes the object with its
// first point, stage 2 appends a point to object, stage 3 finishes and
// selects it. The points stay unselected until stage 3.
ObjectRecord* BuildPolylineIncrementally(ObjectRecord* object, float x, float y, float z,
                                         LayerRecord* layer, int16_t stage, uint8_t useSettings);
// The same, smoothed at stage 3 (in the plane given; the side plane by way
// of an x-z swap).
ObjectRecord* BuildSmoothCurveIncrementally(ObjectRecord* object, float x, float y, float z,
                                            LayerRecord* layer, int16_t stage,
                                            uint8_t useSettings, int16_t plane);
