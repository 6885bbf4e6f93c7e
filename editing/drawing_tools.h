// The handlers of the multigon, line, polygon and curve, and arc tools that
// the tool dispatcher calls. Each takes the ToolEvent last (the arcs, the tool).
#pragma once

#include <cstdint>

void TrackMultigonTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackLineTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackPolygonCurveTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackArcTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event, uint16_t tool);
