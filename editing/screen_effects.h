// Small drawing services of the design view: dashed lines carried across
// segments, the off-screen back buffer of the previews, the view background,
// and the library browser's highlight frame and flying drop rectangle.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct DashPattern {
    uint16_t count;      // lengths in use: 2, 4 or 6
    float lengths[6];    // pixels; even indices are dashes, odd gaps
    uint16_t current;    // segment being drawn
    float used;          // part of it already drawn
};

// Styles 7 to 11 (lengths scaled by the zoom), restarting the pattern;
// other styles and a null pattern leave it unchanged.
void InitDashPattern(int16_t style, DashPattern* pattern);
// The segment (view pixels) dashed on the active design view, or on the
// output DC while drawing is redirected; continued from the current
// position and pattern state when continueLine is 1.
void DrawDashedLine(float x1, float y1, float x2, float y2, DashPattern* pattern,
                    uint8_t continueLine);
// Advances (x, y) by length along angle, drawing for even indices 0-4 and
// moving for 1-5; nothing for a length of 0 or less.
void EmitDashSegment(float length, float angle, float* x, float* y, int16_t index);

// A memory DC over the window's client area in its logical coordinates,
// with a colour bitmap when colour is 1, else a one-bit one; the bitmap it
// replaced goes to *previous. Null without window, out pointer or design.
HDC CreateViewBackBuffer(HWND window, HBITMAP* previous, uint8_t colour);
void ReleaseViewBackBuffer(HDC dc, HBITMAP previous);
// Fills rect with the view background: white while navigating or exporting
// an image to a chosen file, else gFillColor. check is only tested for null.
void FillViewBackground(HDC check, HDC dc, const RECT* rect);
// A two-pixel green frame inside the window's client area.
void DrawHighlightFrame(HWND window, HDC dc, const RECT* unused);
// An inverting rectangle flying from 44 x 44 at (x, y) to the size of target
// centred on (targetX, targetY), in 30 ticks; the screen is left unchanged.
void AnimateZoomRect(int32_t x, int32_t y, int32_t targetX, int32_t targetY, const RECT* target);
