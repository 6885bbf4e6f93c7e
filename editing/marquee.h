// What a press of the pointer, rotate, skew or extrude tool does when it hit
// nothing: a dotted marquee that selects what it encloses, or a press on one
// of the three origin markers (click to lock or unlock an axis, drag a
// locked one to move the grid origin along it).
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern uint8_t gMarqueeActive;  // the press draws a marquee
extern uint8_t gMarkerDrag;  // a locked marker is being dragged
extern int16_t gMarkerAxis;  // 1 z, 2 y, 3 x
extern float gMarkerValue;  // the moved origin coordinate at the mouse
extern float gMarkerOriginal;  // that coordinate at the press
extern float gMarkerPlaneCoord;  // fixed coordinate of the plane the mouse is read on
extern int32_t gMarkerPressPixel[2];
extern uint16_t gMarqueeView;  // the view command at the press

// Tool handler (pixel, world point, ToolEvent).
void TrackSelectionMarquee(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
// Push-button tracking of a press on a marker's box until the buttons are
// up; true when released inside.
bool TrackMarkerPress(const RECT* box);
