/*
 * Thin helpers over window, message and GDI calls. The window variants borrow a DC for one call
 * through WindowDC and pass it to the DC variants or to GDI, so a missing window ends as a null DC
 * that draws nothing. Arcs and text first ask Redirected and then go to gOutputDC instead of the
 * view or the given target; lines, outlines and erasing do not. The interrupt polls share
 * PollInterrupt, which consumes the message it examines.
 */
#include "model/window_wrappers.h"

#include <cmath>
#include <cstring>

#include "model/output_redirection.h"
#include "model/document.h"
#include "model/geometry.h"

namespace {

// Both the flag and a DC are needed; with the flag set but no DC, drawing still goes to the
// window.
bool Redirected() { return gDrawToOutputDC && gOutputDC; }

// The DC of a window for one call, released by the destructor.
struct WindowDC {
    HWND window;
    HDC dc;
    // A null window must not reach GetDC, which would answer with the DC of the whole screen.
    explicit WindowDC(HWND w) : window(w), dc(w ? GetDC(w) : nullptr) {}
    ~WindowDC() {
        if (dc) ReleaseDC(window, dc);
    }
    // A copy would release the same DC twice.
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
};

// Takes the next keyboard or mouse message without dispatching it; everything
// else (WM_QUIT, paints, posted commands) stays queued for the message loop.
// The mouse is asked first: it has a message for every move, so the poll
// takes no more input than it needs and the cursor stays where that input was.
bool PollInterrupt(MSG* msg, bool doubleClickCounts) {
    if (!msg) return false;
    // A WM_QUIT a peek reports stays posted; the keys are still asked.
    const bool mouse = PeekMessage(msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD) &&
                       msg->message != WM_QUIT;
    // Reached when no mouse message was taken, so at most one input message is removed per call.
    if (!mouse && !PeekMessage(msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD)) return false;
    // Moves, button releases and other keys end in false although they are already off the queue;
    // the caller finds them in msg or loses them. A quit reported by the key peek also ends here.
    switch (msg->message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_KEYDOWN: return true;
        case WM_LBUTTONDBLCLK: return doubleClickCounts;
        default: return false;
    }
}

void TextOnDc(HDC dc, const char* text, bool transparent) {
    if (!dc || !text) return;
    // With TA_UPDATECP, TextOut ignores its 0, 0 and starts at the current position, then advances
    // it, so successive calls continue on one line. Alignment and background mode are put back for
    // the DC's other users.
    UINT oldAlign = SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
    int oldMode = transparent ? SetBkMode(dc, TRANSPARENT) : 0;
    TextOut(dc, 0, 0, text, int(std::strlen(text)));
    if (transparent) SetBkMode(dc, oldMode);
    SetTextAlign(dc, oldAlign);
}

int Round(float v) { return int(v + 0.5f); }

}  // namespace

// Orders the corners, so a drag in any direction gives left <= right and top <= bottom: (10, 5)
// and (3, 8) become left 3, top 5, right 10, bottom 8.
void MakeRectFromPoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RECT* rect) {
    if (!rect) return;
    rect->left = x0 < x1 ? x0 : x1;
    rect->right = x0 < x1 ? x1 : x0;
    rect->top = y0 < y1 ? y0 : y1;
    rect->bottom = y0 < y1 ? y1 : y0;
}

// Milliseconds from the user's profile; 550 is the answer when the entry is missing.
uint32_t ReadDoubleClickSpeed() { return GetProfileInt("windows", "DoubleClickSpeed", 550); }

bool PollUserInterrupt(MSG* msg) { return PollInterrupt(msg, true); }

bool PollUserInterruptNoDoubleClick(MSG* msg) { return PollInterrupt(msg, false); }

// PM_NOREMOVE leaves the message queued, unlike the interrupt polls.
bool PeekAnyMessage(MSG* msg) { return msg && PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE); }

// Goes from screen to client pixels and then through the DC's mapping to logical units. Without a
// DC the result stays in client pixels; with a null window the point is not written.
void GetWindowCursorPos(HWND window, POINT* point) {
    if (!window || !point) return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    WindowDC dc(window);
    if (dc.dc) DPtoLP(dc.dc, &p, 1);
    *point = p;
}

void GetViewCursorPos(POINT* point) {
    if (!point) return;
    if (gActiveDesignView) {
        GetWindowCursorPos(gActiveDesignView, point);
        return;
    }
    // With no active view there is no mapping to apply, so these are screen coordinates.
    GetCursorPos(point);
}

int32_t IsMouseButtonDown() {
    // Bit 0x8000 is the current state; the mask drops the low bit, which can be set by an earlier
    // press.
    return ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON)) & 0x8000) ? 1 : 0;
}

void DrawEllipticArc(const RECT* rect, int16_t start, int16_t sweep) {
    if (!rect) return;
    const double kDegToRad = 0.017453292519943295;
    // Turns compass degrees into anticlockwise angles with 0 at the right. Start 0 and sweep 90
    // give 450 (the same as 90, up) and 360 (right).
    double a0deg = 360.0 - start + 90.0;
    double a1deg = a0deg - sweep;
    float a0 = float(a0deg * kDegToRad), a1 = float(a1deg * kDegToRad);
    float w = float(rect->right - rect->left), h = float(rect->bottom - rect->top);
    float cx = w / 2 + rect->left, cy = h / 2 + rect->top;
    // Arc uses its end points only as directions from the centre, so a radius of the full width
    // instead of half is enough. The shorter axis is scaled down: a 200 by 100 rectangle gives
    // radius 200 and fy 0.5.
    float radius = w, fx = 1.0f, fy = 1.0f;
    bool scaled = w != h;
    if (scaled) {
        if (w >= h) {
            radius = w;
            fy = h / w;
        } else {
            radius = h;
            fx = w / h;
        }
    }
    float x0, y0, x1, y1;
    PolarToCartesian(a0, radius, &x0, &y0);
    PolarToCartesian(a1, radius, &x1, &y1);
    if (scaled) {
        x0 *= fx;
        y0 *= fy;
        x1 *= fx;
        y1 *= fy;
    }
    int p0x = Round(x0 + cx), p0y = Round(y0 + cy), p1x = Round(x1 + cx), p1y = Round(y1 + cy);
    // Arc draws the whole ellipse when both end points coincide, so a sweep too small to separate
    // them must draw nothing.
    if (p0x == p1x && p0y == p1y) return;
    auto draw = [&](HDC dc) {
        // Arc runs anticlockwise by default, so a clockwise sweep is drawn from its far end back
        // to its start.
        if (sweep >= 0)
            Arc(dc, rect->left, rect->top, rect->right, rect->bottom, p1x, p1y, p0x, p0y);
        else
            Arc(dc, rect->left, rect->top, rect->right, rect->bottom, p0x, p0y, p1x, p1y);
    };
    if (Redirected()) {
        draw(gOutputDC);
        return;
    }
    WindowDC view(gActiveDesignView);
    if (view.dc) draw(view.dc);
}

void ViewMoveTo(int16_t x, int16_t y) { WindowMoveTo(gActiveDesignView, x, y); }

void ViewLineTo(int16_t x, int16_t y) { WindowLineTo(gActiveDesignView, x, y); }

// The DC is released on return, so the position lasts until WindowLineTo only if the window's
// class keeps a DC of its own.
void WindowMoveTo(HWND window, int16_t x, int16_t y) {
    WindowDC dc(window);
    if (dc.dc) MoveToEx(dc.dc, x, y, nullptr);
}

void WindowLineTo(HWND window, int16_t x, int16_t y) {
    WindowDC dc(window);
    if (dc.dc) LineTo(dc.dc, x, y);
}

int32_t GetViewTextWidth(const char* text) {
    WindowDC view(gActiveDesignView);
    return view.dc ? GetDcTextWidth(view.dc, text) : 2;
}

int32_t GetDcTextWidth(HDC dc, const char* text) {
    if (!dc || !text) return 2;
    SIZE size = {0, 0};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    // A measured width of 40 gives 42.
    return size.cx + 2;
}

void EraseWindowRect(HWND window, const RECT* rect) {
    WindowDC dc(window);
    EraseDcRect(dc.dc, rect);
}

void EraseDcRect(HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    // The brush is made for this call and must be deleted after the fill, or each erase would leak
    // a GDI object. FillRect leaves out the right and bottom edges.
    HBRUSH brush = CreateSolidBrush(GetBkColor(dc));
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

void DrawViewRectOutline(const RECT* rect) {
    WindowDC view(gActiveDesignView);
    DrawDcRectOutline(view.dc, rect);
}

void DrawDcRectOutline(HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    // LineTo omits its last pixel, but the next side starts there, so the corners are closed. The
    // outline lies on the right and bottom coordinates, which EraseDcRect with the same rectangle
    // does not cover.
    MoveToEx(dc, rect->left, rect->top, nullptr);
    LineTo(dc, rect->right, rect->top);
    LineTo(dc, rect->right, rect->bottom);
    LineTo(dc, rect->left, rect->bottom);
    LineTo(dc, rect->left, rect->top);
}

void DrawWindowText(HWND window, const char* text) {
    // While redirected the window is ignored and the output DC keeps its own background mode.
    if (Redirected()) {
        TextOnDc(gOutputDC, text, false);
        return;
    }
    WindowDC dc(window);
    TextOnDc(dc.dc, text, true);
}

void DrawDcText(HDC dc, const char* text) {
    if (Redirected()) {
        TextOnDc(gOutputDC, text, false);
        return;
    }
    TextOnDc(dc, text, true);
}

void GetViewTextMetrics(uint16_t metrics[4]) {
    WindowDC view(gActiveDesignView);
    GetDcTextMetrics(view.dc, metrics);
}

void GetDcTextMetrics(HDC dc, uint16_t metrics[4]) {
    if (!metrics) return;
    TEXTMETRIC tm;
    // A null DC, as from a view that is not there, takes the same path as a failed read.
    if (!dc || !GetTextMetrics(dc, &tm)) {
        metrics[0] = metrics[1] = metrics[2] = metrics[3] = 0;
        return;
    }
    metrics[0] = uint16_t(tm.tmAscent);
    metrics[1] = uint16_t(tm.tmDescent);
    metrics[2] = uint16_t(tm.tmMaxCharWidth);
    metrics[3] = uint16_t(tm.tmExternalLeading);
}

bool IsZeroSizeRect(const RECT* rect) {
    // Both sides must be zero: a rectangle 0 wide and 5 high does not count, a null one does.
    return !rect || (rect->left == rect->right && rect->top == rect->bottom);
}

void CheckMenuCommand(HMENU menu, UINT id, int checked) {
    // MF_BYCOMMAND makes id a command identifier, not a position in the menu.
    if (menu) CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void EnableMenuCommand(HMENU menu, UINT id) {
    if (menu) EnableMenuItem(menu, id, MF_BYCOMMAND | MF_ENABLED);
}

void GrayMenuCommand(HMENU menu, UINT id) {
    if (menu) EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
}

void MoveToPoint(HDC dc, int16_t x, int16_t y) { MoveToEx(dc, x, y, nullptr); }

// Adds to the present origin, so repeated calls accumulate; SetWindowOrigin replaces it.
void OffsetWindowOrigin(HDC dc, int16_t dx, int16_t dy) { OffsetWindowOrgEx(dc, dx, dy, nullptr); }

void SetWindowOrigin(HDC dc, int16_t x, int16_t y) { SetWindowOrgEx(dc, x, y, nullptr); }

// The extent takes effect only in the isotropic and anisotropic mapping modes.
void SetWindowExtent(HDC dc, int16_t cx, int16_t cy) { SetWindowExtEx(dc, cx, cy, nullptr); }
