// Small routines over the window and drawing interfaces used by the drawing
// code, the tools and the shell: rectangles, the double-click time, the
// interruption polls of modal loops, the cursor in logical units, the button
// state, elliptic arcs, text and outlines on device contexts, menu checks and
// device-context origins. "The view" is gActiveDesignView.
#pragma once

#include <cstdint>

#include "platform/win32.h"

void MakeRectFromPoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RECT* rect);
uint32_t ReadDoubleClickSpeed();
// Removes the next message (never dispatching it); true when it was a left or
// right press, a left double-click or a key press.
bool PollUserInterrupt(MSG* msg);
// The same, but a left double-click does not count.
bool PollUserInterruptNoDoubleClick(MSG* msg);
bool PeekAnyMessage(MSG* msg);
// The cursor in the view's (or a window's) logical coordinates.
void GetViewCursorPos(POINT* point);
void GetWindowCursorPos(HWND window, POINT* point);
// Nonzero while the left or the right button is down.
int32_t IsMouseButtonDown();
// The part of the ellipse in rect from the compass angle start (0 up, clockwise)
// running sweep degrees clockwise (anticlockwise when negative), on the view's DC
// or on gOutputDC while drawing is redirected.
void DrawEllipticArc(const RECT* rect, int16_t start, int16_t sweep);
void ViewMoveTo(int16_t x, int16_t y);
void ViewLineTo(int16_t x, int16_t y);
void WindowMoveTo(HWND window, int16_t x, int16_t y);
void WindowLineTo(HWND window, int16_t x, int16_t y);
// Text width + 2; 2 without a DC or text.
int32_t GetViewTextWidth(const char* text);
int32_t GetDcTextWidth(HDC dc, const char* text);
// Fills the rectangle with the DC's current background colour.
void EraseWindowRect(HWND window, const RECT* rect);
void EraseDcRect(HDC dc, const RECT* rect);
void DrawViewRectOutline(const RECT* rect);
void DrawDcRectOutline(HDC dc, const RECT* rect);
// Text at the current position, baseline aligned and updating it, transparent.
void DrawWindowText(HWND window, const char* text);
void DrawDcText(HDC dc, const char* text);
// [0] ascent, [1] descent, [2] maximum character width, [3] external leading;
// all 0 when the metrics cannot be read.
void GetViewTextMetrics(uint16_t metrics[4]);
void GetDcTextMetrics(HDC dc, uint16_t metrics[4]);
bool IsZeroSizeRect(const RECT* rect);
void CheckMenuCommand(HMENU menu, UINT id, int checked);
void EnableMenuCommand(HMENU menu, UINT id);
void GrayMenuCommand(HMENU menu, UINT id);
void MoveToPoint(HDC dc, int16_t x, int16_t y);
void OffsetWindowOrigin(HDC dc, int16_t dx, int16_t dy);
void SetWindowOrigin(HDC dc, int16_t x, int16_t y);
void SetWindowExtent(HDC dc, int16_t cx, int16_t cy);
