/*
 * Turns zoom requests, from the two fits and from the mouse tool, into a stored settings->zoom and
 * a window origin for the active design view. The scaling helpers take no zoom argument, so a new
 * zoom goes into the settings before SetViewZoom calls ScrollViewTo, which scales the point and
 * the drawing limits. Boxes are float[4] in the order top, left, bottom, right, while points are
 * passed as x, y. The mouse tool runs its whole drag inside one call and also caps a raised zoom
 * with ClampZoom, which the fits do not call.
 */
#include "editing/zoom.h"

#include <algorithm>
#include <cmath>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/drag_rects.h"
#include "editing/segments.h"
#include "model/bounds.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "shell/document_window.h"

namespace {

// Just below 32767, the largest value a signed 16-bit origin can hold.
constexpr float kOriginRange = 32000.0f;
constexpr float kFitMargin = 5.0f;    // model units on every side
constexpr int32_t kClickSide = 5;     // pixels; a smaller rectangle is a click
constexpr int32_t kRectMargin = 5;    // pixels added around a zoom rectangle
constexpr float kFineZoomLimit = 1.2f;
constexpr float kFineZoomStep = 0.1f;
constexpr float kSmallestZoom = 0.1f;

// Keeps the low 16 bits, so 40000 becomes -25536; clamp first wherever wrapping matters.
int16_t Narrow16(int32_t v) { return static_cast<int16_t>(v); }

int32_t ScaledExtent(float v) { return ToPixel16(ScaleByZoom(v)); }

// A null view, or a failed GetClientRect, gives 0 x 0.
SIZE ClientSize(HWND view) {
    RECT client = {0, 0, 0, 0};
    if (view) GetClientRect(view, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

// A new zoom is stored only when it is above 0 and finite.
void StoreZoom(DesignSettings* settings, double zoom) {
    // Tested after narrowing to float, because a tiny double can become 0 there. A view of zero
    // size gives 0 and NaN fails the comparison; both leave the old zoom in place.
    const float value = static_cast<float>(zoom);
    if (value > 0.0f && std::isfinite(value)) settings->zoom = value;
}

// The box (top, left, bottom, right) fitted into the view with its margin.
void FitBox(HWND view, DesignSettings* settings, float box[4]) {
    // Changes the caller's array. The margin also gives a single point a box of 10 x 10, which
    // keeps the divisors below above 0.
    box[0] -= kFitMargin, box[1] -= kFitMargin, box[2] += kFitMargin, box[3] += kFitMargin;
    const SIZE client = ClientSize(view);
    const double across = double(client.cx) / (double(box[3]) - box[1]);
    const double down = double(client.cy) / (double(box[2]) - box[0]);
    // The smaller ratio lets both sides fit: a grown box of 200 x 100 in a client area of 800 x
    // 600 gives min(4, 6) = 4.
    StoreZoom(settings, std::min(across, down));
    SetViewZoom(settings, RoundHalfUpToInt(box[1]), RoundHalfUpToInt(box[0]), 0);
}

void ExtentsBox(const DesignSettings* settings, float box[4]) {
    box[0] = settings->extentTop, box[1] = settings->extentLeft;
    box[2] = settings->extentBottom, box[3] = settings->extentRight;
}

}  // namespace

void ScrollViewTo(HWND view, DesignSettings* settings, int32_t x, int32_t y, uint8_t centre) {
    if (!view || !settings) return;
    int32_t ox = ScaleIntByZoom(x), oy = ScaleIntByZoom(y);
    // Tested after scaling, so a point that scales to (0, 0) also stays uncentred.
    if (centre && (ox != 0 || oy != 0)) {
        const SIZE client = ClientSize(view);
        ox -= client.cx / 2;
        oy -= client.cy / 2;
    }
    // The limits hold the origin, which is the view's top left corner, so at the right or bottom
    // limit the view shows the area beyond the drawing.
    const int32_t left = ScaledExtent(settings->extentLeft), right = ScaledExtent(settings->extentRight);
    const int32_t top = ScaledExtent(settings->extentTop), bottom = ScaledExtent(settings->extentBottom);
    if (ox > right) ox = right;
    else if (ox < left) ox = left;
    if (oy > bottom) oy = bottom;
    else if (oy < top) oy = top;
    // Narrowed only now, so that a far point is held rather than wrapped.
    HDC dc = GetDC(view);
    if (dc) {
        // The origin outlives ReleaseDC only when the view's window class keeps its own DC
        // (CS_OWNDC).
        SetWindowOrgEx(dc, Narrow16(ox), Narrow16(oy), nullptr);
        ReleaseDC(view, dc);
    }
    InvalidateRect(view, nullptr, TRUE);
    if (gActiveDocument) UpdateScrollBars(gActiveDocument->hScrollBar, gActiveDocument->vScrollBar);
}

void SetViewZoom(DesignSettings* settings, int32_t x, int32_t y, uint8_t centre) {
    if (!gActiveDocument || !settings) return;
    // Scrolls gActiveDesignView whatever view a fit was measured against, so callers of the fits
    // have to pass the active view.
    ScrollViewTo(gActiveDesignView, settings, x, y, centre);
    const float zoom = settings->zoom;
    if (zoom < 0.95f || zoom > 1.05f) ApplyToAllLayers(gActiveDocument->firstLayer, 0, OpHideTextWindow, nullptr);
    if (gActiveDocument->viewStripWnd) InvalidateRect(gActiveDocument->viewStripWnd, nullptr, FALSE);
}

bool ClampZoom(DesignSettings* settings) {
    if (!settings) return false;
    const double w = double(settings->extentRight) - settings->extentLeft;
    const double h = double(settings->extentBottom) - settings->extentTop;
    const double e = std::max(w, h);
    // The negated comparison also turns away NaN.
    if (!(e > 0.0) || !std::isfinite(e)) return false;
    // A whole number where possible: a larger extent of 3000 gives 10.67 and so 10. An extent of
    // 40000 gives 0 here and 0.8 from the fallback.
    double limit = std::floor(kOriginRange / e);
    // Extents beyond the range would give a zoom of 0.
    if (limit == 0.0) limit = kOriginRange / e;
    if (!(settings->zoom > limit)) return false;
    settings->zoom = static_cast<float>(limit);
    return true;
}

void ZoomToFitAll(HWND view, DesignSettings* settings) {
    if (!gActiveDocument || !settings) return;
    // Starts inside out, so a side that no object has moved stays near 32000 or -32000 and the
    // test below sees that nothing was found.
    float box[4] = {32000.0f, 32000.0f, -32000.0f, -32000.0f};
    ComputeLayers2DBounds(gActiveDocument->firstLayer, 0, box, 0, 0);
    if (!(box[0] < 30000.0f) || !(box[1] < 30000.0f) || !(box[2] >= -30000.0f) || !(box[3] >= -30000.0f))
        ExtentsBox(settings, box);
    FitBox(view, settings, box);
}

void ZoomToFitExtents(HWND view, DesignSettings* settings) {
    if (!gActiveDocument || !settings) return;
    float box[4];
    ExtentsBox(settings, box);
    FitBox(view, settings, box);
}

void TrackZoomTool(float wx, float wy, int16_t event) {
    if (event != EventDown) return;
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    HWND view = gActiveDesignView;
    if (!settings || !view) return;
    const int32_t sx = RoundHalfUpToInt(ScaleByZoom(wx)), sy = RoundHalfUpToInt(ScaleByZoom(wy));
    RECT rect = {sx, sy, sx, sy};
    // Outline calls come in pairs: a rectangle drawn once is passed again before it is replaced,
    // and the last one after the loop.
    DrawViewRectOutline(&rect);
    {
        ViewDC viewDC;
        while (IsMouseButtonDown()) {
            POINT cursor;
            GetViewCursorPos(&cursor);
            RECT next;
            SetRectFromPoints(&next, Narrow16(sx), Narrow16(sy), Narrow16(cursor.x), Narrow16(cursor.y));
            if (EqualRect(&next, &rect)) {
                IdleWait();
                continue;
            }
            // The old outline is handled before the view may scroll and the new one after it, so
            // none is pending during AutoScrollTo.
            DrawViewRectOutline(&rect);
            if (viewDC.dc()) AutoScrollTo(view, viewDC.dc(), cursor);
            rect = next;
            DrawViewRectOutline(&rect);
            UpdateDragReadouts(wx, UnscaleByZoom(float(cursor.x)), wy, UnscaleByZoom(float(cursor.y)), 128);
            IdleWait();
        }
    }
    DrawViewRectOutline(&rect);
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width >= kClickSide && height >= kClickSide) {
        // The centre has to be converted to model units while the old zoom is still stored.
        const int32_t cx = UnscaleInt((rect.left + rect.right) / 2);
        const int32_t cy = UnscaleInt((rect.top + rect.bottom) / 2);
        const int32_t w = std::max<int32_t>(width + 2 * kRectMargin, 1);
        const int32_t h = std::max<int32_t>(height + 2 * kRectMargin, 1);
        const SIZE client = ClientSize(view);
        // A rectangle of 90 x 40 pixels counts as 100 x 50 with its margin; in a client area of
        // 800 x 600 the factor is min(8, 12) = 8.
        StoreZoom(settings, settings->zoom * std::min(double(client.cx) / w, double(client.cy) / h));
        ClampZoom(settings);
        SetViewZoom(settings, cx, cy, 1);
    } else {
        float zoom = settings->zoom;
        if (gKeyFlags & MK_SHIFT) {
            // With a zoomStep of 50, 2.0 goes to 1.5, but 1.2 only to 1.1; the fine step keeps
            // small zooms from dropping straight to the floor of 0.1.
            zoom -= zoom <= kFineZoomLimit ? kFineZoomStep : float(settings->zoomStep) / 100.0f;
            if (zoom < kSmallestZoom) zoom = kSmallestZoom;
            settings->zoom = zoom;
        } else {
            StoreZoom(settings, double(zoom) + double(settings->zoomStep) / 100.0);
            ClampZoom(settings);
        }
        SetViewZoom(settings, RoundHalfUpToInt(wx), RoundHalfUpToInt(wy), 1);
    }
    // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    gViewCaptured = 0;
    ReleaseCapture();
}
