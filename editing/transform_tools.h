// The handlers of the move, resize, rotate, skew and extrude tools that the
// tool dispatcher calls. Each takes the ToolEvent last.
#pragma once

#include <cstdint>

void TrackMoveSelection(float wx, float wy, float wz, int16_t event);
void TrackResizeHandle(float wx, float wy, int16_t event);
void TrackRotateSelection(float wx, float wy, float wz, int16_t event);
void TrackSkewSelection(float wx, float wy, float wz, int16_t event);
void TrackExtrudeSelection(float wx, float wy, float wz, int16_t event);
