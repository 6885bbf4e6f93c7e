// The document window ("DocumentClass"): the MDI child that holds one design,
// lays out its design view, scroll bars, size box and view strip, scrolls the
// view and asks to save before it closes.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

LRESULT CALLBACK DocumentWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Ends the editing of a text frame when the document has an EDIT being edited.
void EndTextFrameEditing();
// Scroll ranges and positions from the extents, the zoom and the view's window
// origin (32-bit), and the origin applied.
void UpdateScrollBars(HWND hScrollBar, HWND vScrollBar);
// Scrolls the view by step pixels along axis (0 horizontal, 1 vertical) within
// the bar's range; with update the exposed part is painted at once.
void ScrollViewBar(HWND bar, HWND view, int axis, int32_t step, uint8_t update);
// The same, repainting the exposed view with the floor grid through a back buffer.
void ScrollViewBarBuffered(HWND bar, HWND view, int axis, int32_t step, uint8_t update);
// 1 after scrolling 5 pixels towards a point (logical pixels) outside the
// view's client area; 0 inside it.
int AutoScrollAtEdge(HWND view, int x, int y);
// Sets the window origin of dc so that the drawing extents are centred in a
// client area of width by height pixels.
void SetViewOriginCentred(HDC dc, const DesignSettings* settings, int width, int height);
// Points the model's hooks (text editing end, current view command) at the shell.
void InstallDocumentWindowHooks();
