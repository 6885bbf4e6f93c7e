// Zoom and scroll position of the active design view: applying a zoom, the
// limit that keeps the zoomed extents within the 16-bit origin range, the
// two fits and the rectangle-or-click zoom tool.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Applies the settings' zoom to the active design view scrolled to model
// point (x, y), centred when centre is set, and invalidates the view. Text
// frame windows are hidden while the zoom is outside [0.95, 1.05].
void SetViewZoom(DesignSettings* settings, int32_t x, int32_t y, uint8_t centre);
// Sets the view's window origin to the zoom-scaled point within the scaled
// drawing limits and updates the scroll bars. Centring leaves the point
// (0, 0) at the origin.
void ScrollViewTo(HWND view, DesignSettings* settings, int32_t x, int32_t y, uint8_t centre);
// Lowers the zoom to floor(32000 / larger extent) when it is above that;
// true when it did. Extents of 0 or less leave the zoom.
bool ClampZoom(DesignSettings* settings);
// Zoom and scroll so that every object (or, with nothing found, the design
// extents), with 5 units to spare, fills the view's client area.
void ZoomToFitAll(HWND view, DesignSettings* settings);
// The same for the design extents.
void ZoomToFitExtents(HWND view, DesignSettings* settings);
// Tool handler with its own loop while a button is down: a rubber rectangle
// zooms to fit it; a click (a side under 5 pixels) zooms in by the zoom
// step, or out with Shift, about the press point.
void TrackZoomTool(float wx, float wy, int16_t event);
