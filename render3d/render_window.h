// The OpenGL render window: a hidden child of the frame that the renderer
// moves over the active design view.
#pragma once

#include "platform/win32.h"

extern HWND gRenderWnd;  // null when no render window was created

LRESULT CALLBACK RenderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Lays the window over the active design view: (0, 0) of its parent with the
// view's client size, repainted. Nothing without a window, an active
// document with settings or an active design view.
void FitRenderWindow(HWND window);
