// Two drawing tools for house plans that no tool id selects: a gable roof
// dragged as a rectangle on the floor, and a closed light grey floor
// polygon clicked corner by corner.
#pragma once

#include <cstdint>

void TrackGableRoofTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
// Acts on EventUp: the corners are clicked until a double-click or a click
// near the start.
void TrackClosedPolygonTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
