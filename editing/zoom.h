// Zoom and scroll position of the active design view.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Applies the settings' zoom to the active design view scrolled to model
// point (x, y), centred when centre is set, and invalidates the view.
void SetViewZoom(DesignSettings* settings, int32_t x, int32_t y, uint8_t centre);
// Sets the view's window origin to the zoom-scaled point within the scaled
// drawing limits and updates the scroll bars.
void ScrollViewTo(HWND view, DesignSettings* settings, int32_t x, int32_t y, uint8_t centre);
