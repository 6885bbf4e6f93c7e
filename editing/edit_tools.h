// The handlers of the drawing and editing tools that the tool dispatcher
// calls: multigon, line, polygon and curve, arcs, move, resize, rotate,
// skew and extrude. Each takes the ToolEvent last.
#pragma once

#include <cstdint>

void TrackMultigonTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackLineTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackPolygonCurveTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackArcTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event, uint16_t tool);
void TrackMoveSelection(float wx, float wy, float wz, int16_t event);
void TrackResizeHandle(float wx, float wy, int16_t event);
void TrackRotateSelection(float wx, float wy, float wz, int16_t event);
void TrackSkewSelection(float wx, float wy, float wz, int16_t event);
void TrackExtrudeSelection(float wx, float wy, float wz, int16_t event);
