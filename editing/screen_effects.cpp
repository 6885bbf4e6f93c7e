/*
 * Draws dashed lines, builds and frees an off-screen bitmap, and paints backgrounds, frames and a
 * flying rectangle with GDI. InitDashPattern fills a pattern, DrawDashedLine cuts a line into
 * pieces by it, and EmitDashSegment draws or skips each piece on the output DC or the active view.
 * The place reached in the pattern stays in the caller's struct, so the dashes run on from one
 * line to the next. The bitmap that CreateViewBackBuffer stores in *previous must go back to
 * ReleaseViewBackBuffer together with the DC.
 */
#include "editing/screen_effects.h"

#include "editing/segments.h"
#include "exchange/rendered_output.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "render3d/view_colors.h"

void InitDashPattern(int16_t style, DashPattern* pattern) {
    if (!pattern) return;
    static const struct {
        int16_t style;
        uint16_t count;
        float lengths[6];
    } kStyles[] = {
        {7, 4, {60, 6, 7, 6, 0, 0}},
        {8, 6, {60, 6, 7, 6, 7, 6}},
        {9, 2, {20, 6, 0, 0, 0, 0}},
        {10, 2, {8, 6, 0, 0, 0, 0}},
        {11, 4, {8, 6, 8, 12, 0, 0}},
    };
    for (const auto& s : kStyles) {
        if (s.style != style) continue;
        pattern->count = s.count;
        // The zoom is applied once here, so a pattern kept across a zoom change holds the old
        // lengths until it is initialised again.
        for (int i = 0; i < 6; ++i) pattern->lengths[i] = ScaleByZoom(s.lengths[i]);
        pattern->current = 0;
        pattern->used = 0.0f;
        return;
    }
}

void EmitDashSegment(float length, float angle, float* x, float* y, int16_t index) {
    if (!x || !y || !(length > 0.0f)) return;
    float dx = 0.0f, dy = 0.0f;
    // The point advances for gaps as well as dashes, before the index is checked, so the caller's
    // position stays on the line.
    PolarToCartesian(angle, length, &dx, &dy);
    *x += dx;
    *y += dy;
    const bool draw = index == 0 || index == 2 || index == 4;
    const bool move = index == 1 || index == 3 || index == 5;
    if (!draw && !move) return;
    // The output DC takes unrounded values because its scales are applied before rounding. The
    // view takes whole pixels, but x and y keep their fractions, so rounding does not build up
    // over many dashes.
    if (gDrawToOutputDC) {
        if (draw) LineToInMetafile(*x, *y);
        else MoveToInMetafile(*x, *y);
        return;
    }
    if (draw) LineToOnDrawWnd(ToPixel16(*x), ToPixel16(*y), 0);
    else MoveToOnDrawWnd(ToPixel16(*x), ToPixel16(*y), 0);
}

void DrawDashedLine(float x1, float y1, float x2, float y2, DashPattern* pattern,
                    uint8_t continueLine) {
    if (!pattern) return;
    // The cap keeps the index inside the six entries of lengths.
    const uint16_t count = pattern->count <= 6 ? pattern->count : 6;
    bool anyLength = false;
    for (uint16_t i = 0; i < count; ++i) anyLength = anyLength || pattern->lengths[i] > 0.0f;
    if (!anyLength || pattern->current >= count) return;  // would never advance
    float length = 0.0f;
    const float angle = AngleOfVector(x1, y1, x2, y2, &length);
    float x = x1, y = y1;
    // A continued line makes no move: its first piece starts at the position the DC already has,
    // so nothing else may move it in between.
    if (continueLine == 0) {
        if (gDrawToOutputDC) MoveToInMetafile(x1, y1);
        else MoveToOnDrawWnd(ToPixel16(x1), ToPixel16(y1), 0);
    }
    while (length > 0.0f) {
        const float rest = pattern->lengths[pattern->current] - pattern->used;
        // With lengths 20 and 6, a line of 50 gives dash 20, gap 6, dash 20 and 4 of the next gap,
        // leaving used at 4. The next line then begins with the remaining 2 of that gap.
        if (rest <= length) {
            EmitDashSegment(rest, angle, &x, &y, static_cast<int16_t>(pattern->current));
            if (++pattern->current >= count) pattern->current = 0;
            pattern->used = 0.0f;
            const float left = length - rest;
            if (left == length) break;  // a step too small to shorten the line
            length = left;
        } else {
            EmitDashSegment(length, angle, &x, &y, static_cast<int16_t>(pattern->current));
            pattern->used += length;
            length = 0.0f;
        }
    }
}

HDC CreateViewBackBuffer(HWND window, HBITMAP* previous, uint8_t colour) {
    if (!window || !previous || !gActiveDocument || !gActiveDocument->settings) return nullptr;
    HDC windowDC = GetDC(window);
    if (!windowDC) return nullptr;
    HDC memory = CreateCompatibleDC(windowDC);
    if (memory) {
        RECT client;
        GetClientRect(window, &client);
        // The client corners go through the window's own mapping, and the origin set from them
        // lets drawing code use the same coordinates on both DCs.
        DPtoLP(windowDC, reinterpret_cast<POINT*>(&client), 2);
        SetWindowOrigin(memory, static_cast<int16_t>(client.left), static_cast<int16_t>(client.top));
        const int width = client.right - client.left, height = client.bottom - client.top;
        // A new memory DC holds a one-bit bitmap, so a bitmap compatible with it is monochrome;
        // colour has to come from the window's DC.
        HBITMAP bitmap = CreateCompatibleBitmap(colour == 1 ? windowDC : memory, width, height);
        if (bitmap) *previous = static_cast<HBITMAP>(SelectObject(memory, bitmap));
    }
    ReleaseDC(window, windowDC);
    return memory;
}

void ReleaseViewBackBuffer(HDC dc, HBITMAP previous) {
    if (!dc) return;
    // The old bitmap goes back in first, because a bitmap cannot be deleted while it is selected
    // into a DC. The call also returns the buffer to delete.
    HGDIOBJ buffer = SelectObject(dc, previous);
    if (buffer) DeleteObject(buffer);
    DeleteDC(dc);
}

void FillViewBackground(HDC check, HDC dc, const RECT* rect) {
    if (!check || !dc || !rect) return;
    if (gNavigating) {
        FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return;
    }
    // Dividing by 257 maps 16-bit channels onto 8 bits exactly at both ends: 0 stays 0 and 65535
    // becomes 255.
    const COLORREF color = gImageToPath ? RGB(255, 255, 255)
                                        : RGB(gFillColor[0] / 257, gFillColor[1] / 257,
                                              gFillColor[2] / 257);
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

void DrawHighlightFrame(HWND window, HDC dc, const RECT*) {
    if (!window || !dc) return;
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    if (!brush) return;
    FrameRect(dc, &client, brush);
    InflateRect(&client, -1, -1);
    FrameRect(dc, &client, brush);
    DeleteObject(brush);
}

namespace {

// Right and bottom are exclusive edges, hence the minus 1. The fifth point repeats the first
// because Polyline does not close a figure.
void OutlineRect(HDC dc, const int edges[4]) {
    const int l = edges[0], t = edges[1], r = edges[2] - 1, b = edges[3] - 1;
    const POINT points[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    Polyline(dc, points, 5);
}

}  // namespace

void AnimateZoomRect(int32_t x, int32_t y, int32_t targetX, int32_t targetY, const RECT* target) {
    if (!target) return;
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    if (!dc) return;
    constexpr int kFrames = 30;
    const int32_t hw = (target->right - target->left) / 2, hh = (target->bottom - target->top) / 2;
    const int start[4] = {x - 22, y - 22, x + 22, y + 22};
    const int end[4] = {targetX - hw, targetY - hh, targetX + hw, targetY + hh};
    float step[4];
    // Thirty frames have 29 steps between them, so the last frame lands on the target: a left edge
    // going from 78 to 368 moves 10 per frame.
    for (int i = 0; i < 4; ++i) step[i] = static_cast<float>(end[i] - start[i]) / (kFrames - 1);
    // In this mode, drawing the same outline twice restores the pixels, which is how each frame is
    // erased.
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int current[4] = {start[0], start[1], start[2], start[3]};
    int previous[4] = {};
    for (int k = 0; k < kFrames; ++k) {
        if (k > 0) OutlineRect(dc, previous);
        OutlineRect(dc, current);
        for (int i = 0; i < 4; ++i) previous[i] = current[i];
        if (k < kFrames - 1) {
            // Each position is computed from the start, not from the last frame, so rounding
            // errors do not add up.
            for (int i = 0; i < 4; ++i)
                current[i] = start[i] + RoundHalfUpToInt(static_cast<float>((k + 1) * step[i]));
        }
        // Waiting for the tick counter to change sets the pace; without it the flight would be
        // over too fast to see.
        const DWORD tick = GetTickCount();
        while (GetTickCount() == tick) Sleep(1);
    }
    // The loop erases only the frame before the current one, so the last outline is still on
    // screen here.
    OutlineRect(dc, previous);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    if (pen) DeleteObject(pen);
    ReleaseDC(desktop, dc);
}
