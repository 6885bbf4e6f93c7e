// Point-level edits of the selected objects in the two axes of the active
// drawing plane: flip (reflect about gMirrorCentre), nudge, smooth and
// unsmooth (flatten), and the centring of the selection over the drawing
// extents.
#pragma once

#include <cstdint>

#include "model/records.h"

// Centre of flips and mirrors in the plane's first and second axis; set by
// the frame from the selection's box before it dispatches.
extern float gMirrorCentre[2];

// Nudge directions.
enum : int16_t { NudgeUp = 0, NudgeLeft = 1, NudgeDown = 2, NudgeRight = 3 };

// View commands that reverse a nudge axis.
enum : uint16_t {
    ViewCommandBottom = 5150,
    ViewCommandRight = 5152,
    ViewCommandBack = 5154,
};

// Reflects every selected point (locked ones too) about gMirrorCentre:
// horizontal 1 in the plane's first axis, 0 in its second; the tangents'
// component on that axis is negated. Recomputes both boxes.
void MirrorObjectPoints(ObjectRecord* object, uint8_t horizontal);
// The view command of the active design view, installed by the shell; while
// none is installed, nudges run as in the front and top views.
extern uint16_t (*gCurrentViewCommand)();
// Moves every selected point (locked ones too) by distance in a screen
// direction of the view shown now (gCurrentViewCommand).
void NudgeObjectPoints(ObjectRecord* object, float distance, int16_t direction);
// True for the plain outline types that smoothing may retype (1, 2, 4, 5, 6,
// 8 to 11).
bool IsSmoothableType(uint16_t type);
// Gives the selected points tangents from their neighbours (tension / 10);
// the ends of an open outline keep theirs. The type becomes 8 (closed) or 9.
void SmoothObject(ObjectRecord* object);
// Clears both tangents of every selected point; with one, the type becomes
// 8 (closed) or 9.
void UnsmoothObject(ObjectRecord* object);
// Moves the (selected) objects so that their 3D box's centre lies over the
// centre of the drawing extents in the active plane's axes; rect receives
// their new 2D box (top, left, bottom, right), zeros when nothing runs.
void CentreSelectedObjects(uint8_t selectedOnly, float rect[4]);
