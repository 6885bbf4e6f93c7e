// The design view ("MainClass"): the drawing surface of a document window,
// holding the document's DocumentContext in its window long 0.
#pragma once

#include <cstdint>

#include "model/document.h"
#include "platform/win32.h"

// The last message MainWndProc received.
extern uint32_t gViewMessage;
// 1 while the view holds the mouse capture for a drag; a tool handler that
// releases the capture itself clears it.
extern uint32_t gMouseCaptured;
// Projected bounds of the selection when the drag began: top, left, bottom, right.
extern float gSelectionRect2D[4];

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Routes a press in the view by the current tool.
void HandleViewMouseDown(HDC dc, HWND view, UINT message, LPARAM lParam);
// A press of every tool but pan, zoom and navigation at (x, y) in logical
// pixels: hit test, selection change, undo action and the drag loop.
void TrackToolDrag(HDC dc, HWND view, int32_t x, int32_t y, UINT message);
// The modal drag loop from the press until the buttons are up.
void RunViewDragLoop(HDC dc, HWND view, int32_t x, int32_t y);
inline void RunToolDragLoop(HDC dc, HWND view, int32_t x, int32_t y) { RunViewDragLoop(dc, view, x, y); }
// The UndoAction a drag of the tool leaves (UndoNone when not undoable).
int16_t GetToolUndoAction(uint16_t tool);
// Scrolls the view by the mouse's movement while a button is down.
void TrackPanTool(HWND view);
// The view options popup: Reset View, the projections and the six 2D views,
// the current ones checked.
HMENU CreateViewOptionsMenu();
// The edit popup of a right press on a selection, the shown design tools checked.
HMENU CreateSelectionMenu();
// Frees a design with everything it owns: layers, objects, settings, path.
void FreeDocumentContext(DocumentContext* context);
