// Painting of the design view: its WM_PAINT, the repaint of the active view
// and the drawing of background, grids and design into a device context.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// WM_PAINT of a design view ("MainClass"): paints it as the active view with
// its own document, then restores the active view, document and view angles.
void PaintDesignViewMessage(HWND view);
