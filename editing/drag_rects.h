// Rectangles from the two points of a drag, and the drag readouts of the
// polygon, zoom and text tools.
#pragma once

#include <cstdint>

// Float bounds (top, left, bottom, right) and an integer rectangle (left,
// top, right, bottom; each rounded and kept to 16 bits) of the two points,
// optionally scaled by the zoom and centred on the first point. Nothing
// without both outputs.
void DragRectFromPoints(float x0, float y0, float x1, float y1, float bounds[4], int32_t rect[4],
                        uint8_t scaleByZoom, uint8_t centred);
// The same, made square (keeping the drag's vertical direction) while the
// key flags hold MK_SHIFT.
void ConstrainedRect(int16_t keyFlags, float x0, float y0, float x1, float y1, float bounds[4],
                     int32_t rect[4], uint8_t scaleByZoom, uint8_t centred);
// A second entry of ConstrainedRect.
void ConstrainedRectCopy(int16_t keyFlags, float x0, float y0, float x1, float y1, float bounds[4],
                         int32_t rect[4], uint8_t scaleByZoom, uint8_t centred);
// Always false.
bool IsDragRectFixed();
// The drag's position, size and angle (display units, degrees) to the drag
// readout hooks when the point moved relative to the grid origin; mode 0
// and 8 pass the position only, 4 no angle.
void UpdateDragReadouts(float startX, float currentX, float startY, float currentY, int32_t mode);

// Readout hooks of the shell; null shows nothing.
extern void (*gShowDragPositionReadout)(float x, float y);
extern void (*gShowDragSizeReadout)(float width, float height);
extern void (*gShowDragAngleReadout)(float degrees);
