// Plan symbols of the Top view: the outline ring of a wall body with its
// free ends left open where another wall passes, the gap, jambs, threshold
// and swing of a door and the jambs and pane lines of a window. Outside the
// Top view, in perspective and while navigating, doors and windows draw
// their generated parts instead.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// The first ring of a wall body in the current pen; an end cap of an open
// wall is erased (left open) where the view already shows lines there.
void DrawWallBodyTopView(HDC dc, ObjectRecord* body, ObjectRecord* wall);
void DrawDoorSymbol(HDC dc, ObjectRecord* door, const RECT* clip, uint32_t flags,
                    const DragRecord* block);
void DrawWindowSymbol(HDC dc, ObjectRecord* window, const RECT* clip, uint32_t flags,
                      const DragRecord* block);
// The swing arc about the hinge and the open leaf towards its end; plan
// points in whole model units, angle in radians. swingFlags bit 2 (value 4)
// sweeps to the positive side.
void DrawDoorSwing(HDC dc, int32_t hingeX, int32_t hingeZ, int32_t otherX, int32_t otherZ,
                   int32_t leafX, int32_t leafZ, float wallAngle, float leafLength,
                   uint16_t swingFlags, const uint16_t colour[3]);
// Moves the lower of two exactly vertical (for x) or horizontal (for y)
// edges of the quad one pixel towards the other.
void InsetQuadByPixel(POINT* p0, POINT* p1, POINT* p2, POINT* p3);
