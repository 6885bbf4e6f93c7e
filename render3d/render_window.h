// The OpenGL render window: a hidden child that the renderer lays over the
// active design view, renders into and then parks off-screen. It owns the
// program's one rendering context, current on its own DC for its life.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern HWND gRenderWnd;     // null when no render window was created
extern HDC gGLDC;           // the window's own DC, the context current on it
extern HGLRC gGLContext;    // null when its creation failed
extern uint8_t gGLHasAccum;  // the context has an accumulation buffer

// "RenderClass": sets up the context on WM_CREATE, deletes it on WM_DESTROY,
// renders on WM_PAINT, passes keys to the shell.
LRESULT CALLBACK RenderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Lays the window over the active design view: (0, 0) of its parent with the
// view's client size, repainted. Nothing without a window, an active
// document with settings or an active design view.
void FitRenderWindow(HWND window);
// Moves the render window to (10000, 10000), 100 x 100, without repainting,
// and validates it and the active design view, whose pixels keep the image.
void ParkRenderWindow();
// The per-frame set-up: viewport, clears, the backdrop (outside Final
// Quality) and the projection of one unit a pixel about the window centre.
void BeginRenderFrame();
// The scene's projection: the client's w x h pixels from -w/2 (left) and
// h/2 (top), in integer halves, depth +-(d + 10000). Leaves the projection
// matrix current.
void LoadRenderProjection();
// Flushes and presents the frame on the render window.
void SwapRenderBuffers();
