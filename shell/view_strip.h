// The view strip at the bottom left of each document window ("MiscClass"):
// four image buttons (draw from corner or centre, object or point
// selection, wire frame or textured, the viewing-options menu) with their
// help in the status bar.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The viewing-options menu is open; the strip's next paint clears it.
extern uint8_t gViewMenuOpen;

LRESULT CALLBACK ViewStripWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A press on the strip at a client point.
void HandleViewStripClick(HWND strip, int x, int y);
// Paints the four buttons and the face to their right; validates the strip
// also when there is nothing to paint.
void PaintViewBar(HWND strip);
// The status help of the button under x (7001-7004; nothing farther right).
void ShowViewStripHelp(int x, int y);
