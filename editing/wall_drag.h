// Drags that change walls: a door or window slid along its wall, and a
// dragged wall end pulled onto (or trimmed back to) the wall it meets.
#pragma once

#include <cstdint>

#include "model/records.h"

// Runs the whole drag of the door or window in gHitRecord until the button
// is released; the arguments are not used.
void DragOpeningAlongWall(int32_t x, int32_t y, int16_t event);
// Moves the end point of a wall that runs from fixed onto the face of the
// first wall of layer it points at, or back to the first wall it crosses.
void ExtendWallEndToWall(ObjectRecord* wall, PointRecord* fixed, PointRecord* end, LayerRecord* layer);
