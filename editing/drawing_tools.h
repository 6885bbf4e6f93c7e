// The handlers of the multigon, line, polygon and curve, and arc tools that
// the tool dispatcher calls. Each takes the ToolEvent last (the arcs, the tool).
#pragma once

#include <cstdint>

void TrackMultigonTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackLineTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackPolygonCurveTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
void TrackArcTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event, uint16_t tool);

// The preview of a circular arc about (cu, cv) in plane coordinates, from
// the start angle a (radians, the start point (su, sv) at radius r) to the
// direction of the current point (pu, pv), with both radius lines, at the
// drag anchor's depth. Returns the sweep in degrees: in [-360, 0) running
// one way, in [0, 360) while Shift is held; 0 and nothing drawn without
// settings. The tool does not change the drawing.
float DrawArcPreview(float cu, float cv, float su, float sv, float pu, float pv, float a, float r,
                     uint16_t tool);
