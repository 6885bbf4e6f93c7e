// The frame's toolbar ("ToolbarClass"): the 2D/3D design-tools switch, the
// three drawing-plane buttons, Seethra, Final Quality, grid and snap. It
// paints its own pictures, hit-tests fixed rectangles, hot-tracks with a
// raised bevel and shows each button's status text and tooltip.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Context-help mode of the toolbar's help button: the next command or press leaves it.
extern uint8_t gContextHelpMode;

LRESULT CALLBACK ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The CommandId of the button under a client point and its hit rectangle
// (right and bottom excluded), or -1. Without a document only the plane
// buttons answer.
int32_t HitTestToolbar(int x, int y, RECT* rect);
// The hit rectangle of a button id; false (and an empty rectangle) for other ids.
bool GetToolbarButtonRect(int32_t id, RECT* rect);
// A press at a client point.
void HandleToolbarClick(HWND toolbar, int x, int y);
// Tracks a pressed button until the mouse buttons are up: sunken while the
// cursor is inside, raised outside; a stay-down button stays sunken after a
// release inside. Returns 1 when released inside.
int32_t TrackPushButton(HWND window, const RECT* rect, uint8_t stayDown, uint8_t unused);
// Hot tracking and the status text of the button under a client point.
void TrackToolbarHover(HWND toolbar, int x, int y);
// Registers the toolbar's eight tooltips with the tooltip control.
void AddToolbarTooltips(HWND tooltip);
// Opens the help topic of a toolbar or command id; nothing for ids without one.
void ShowToolbarHelp(int32_t id);
// Draws picture id, loaded with the 3D colours mapped, at (x, 0) and frees it.
void DrawPictureAt(HDC dc, int id, int x);
// Inverts a rectangle on the window's DC.
void InvertRectInWindow(HWND window, const RECT* rect);
// What the toolbar does with a button id released inside: the toolboxes,
// 2D views and style menus (5242, 5243, 5245), the camera tool (5244) and
// context-help mode (5111) itself, any other id sent to the frame.
void RunToolbarCommand(HWND toolbar, int32_t id, const RECT* rect);
// Inverts one of the five 20 x 18 slots at x 271, 292, 313, 334, 355 (index 1-5).
void InvertToolbarSlot(HWND toolbar, int index);
