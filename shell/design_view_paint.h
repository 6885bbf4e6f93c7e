// Painting of the design view: its WM_PAINT, the repaint of the active view
// and the drawing of background, grids and design into a device context.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// PaintDesignView flag: the caller has drawn the background.
constexpr uint32_t kPaintKeepBackground = 1024;

extern uint8_t gPaintingView;  // set while a design view handles WM_PAINT
extern HDC gBackBufferDC;      // a preview's back buffer; cleared by every repaint

// WM_PAINT of a design view ("MainClass"): paints it as the active view with
// its own document, then restores the active view, document and view angles.
void PaintDesignViewMessage(HWND view);
// Repaints rect (logical units; null: the client area) of the active design
// view, lays the render window over it in the rendered view mode, and draws
// the selection marks. flags go on to PaintDesignView.
void RedrawDesignView(const RECT* rect, uint32_t flags);
// Background, grids and design of the active document into dc.
void PaintDesignView(HDC dc, const RECT* rect, uint32_t flags);
// Offsets that lay a grid of spacing (p1, p2) symmetrically about the middle
// of the extents.
void GridOffsets(const DesignSettings* s, float p1, float p2, float* o1, float* o2);
