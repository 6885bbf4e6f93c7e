// Internal seam between the window manager (platform/user, platform/backend)
// and the rasteriser (platform/gdi). Not for the system's code.
#pragma once

#include "platform/types.h"

#include <vector>

// A 32-bit drawing surface: pixels are 0x00RRGGBB (the COLORREF channels in
// display order), rows top-down, stride equal to width.
struct PlatformSurface {
    uint32_t* pixels;
    int width;
    int height;
};

// Where a window draws, as the window manager sees it. Implemented in platform/user.
struct PlatformDrawTarget {
    PlatformSurface* surface;   // the top-level window's surface, or the screen for hwnd == NULL
    POINT origin;               // surface position of the client (or whole-window) origin
    std::vector<RECT> visible;  // visible area in surface coordinates, after parent, sibling and child clipping
};
bool PlatformQueryDrawTarget(HWND hwnd, bool wholeWindow, PlatformDrawTarget* target);
// Tells the back end that a rectangle of a surface changed and must be presented.
void PlatformMarkSurfaceChanged(PlatformSurface* surface, const RECT& rect);
bool PlatformWindowHasOwnDC(HWND hwnd);

// Implemented in platform/gdi: the DCs that window painting hands out.
// BeginPaint takes its DC here (clipped to the update rectangle) and returns it at EndPaint.
HDC PlatformAcquirePaintDC(HWND hwnd, const RECT* clipClient);
void PlatformReleasePaintDC(HWND hwnd, HDC hdc);
// Called by DestroyWindow so the window's own DC and cached DCs die with it.
void PlatformForgetWindowDCs(HWND hwnd);

// Implemented in platform/gdi: the window a DC draws on (NULL for memory, metafile and printer DCs).
HWND PlatformWindowFromDC(HDC hdc);
