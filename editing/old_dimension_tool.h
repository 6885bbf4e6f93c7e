// A dimension tool of an earlier kind that no tool id selects yet: drag out
// the measured segment, release, move the mouse to place the dimension line
// and click.
#pragma once

#include <cstdint>

// Handler for the design view's drag loop (world point and ToolEvent), in
// the loop's inverting mode; a release more than 6 units from the anchor
// runs the placement until a left-button press and makes the dimension in
// the current layer.
void TrackOldDimensionTool(float x, float y, float z, int16_t event);
// The dimension line and both extension lines of the segment (x0, y0)-(x1,
// y1) for the cursor (px, py), view pixels, inverting on the active design
// view: drawn twice it is gone.
void DrawDimensionLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t px, int16_t py);
