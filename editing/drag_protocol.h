// The drag protocol of the mouse tools: the three entries the design view's
// drag loop calls, and the 2D grid snap.
#pragma once

#include <cstdint>

#include "model/records.h"

// Width and height of the selection's projected box after the last drag.
extern float gSelectionSize2D[2];

// Once, at the press (logical pixels of the active design view).
void BeginViewDrag(int32_t x, int32_t y);
// Every poll while a button is down: the position now and at the last poll.
void ContinueViewDrag(int32_t x, int32_t y, int32_t prevX, int32_t prevY);
// Once after the release: the position now and the last one polled.
void EndViewDrag(int32_t x, int32_t y, int32_t prevX, int32_t prevY);
// The nearest grid point of (x, y) into out; false when a spacing is 0.
bool SnapToGrid2D(const DesignSettings* settings, int32_t x, int32_t y, float out[2]);
