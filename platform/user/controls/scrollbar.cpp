// Scroll bars: the SCROLLBAR control (horizontal, vertical, size box) and the
// scroll bars of WS_HSCROLL / WS_VSCROLL windows, drawn in their non-client area.
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <map>

namespace {

struct WindowBars {
    UiScrollInfo horz;
    UiScrollInfo vert;
};
// State of the WS_HSCROLL / WS_VSCROLL bars. UiScrollState adds an entry on first request and
// later sweeps out entries of destroyed windows. Map nodes do not move, so a returned pointer
// lasts until its own entry is erased.
std::map<HWND, WindowBars> gWindowBars;

struct ScrollControl {
    UiScrollInfo info;
};

bool Vertical(HWND control) { return (control->style & SBS_VERT) != 0; }

// Parts of a bar of length `len` (along its axis) and thickness `t`.
struct Parts {
    int arrow;
    // Measured from the start of the bar, so it includes the first arrow.
    int thumbStart;
    int thumbLen;
    int len;
};

// Example: len 200, thick 16, range 0..100 and pos 50 give arrows of 16, a trough of 168, a thumb
// of 16, a travel of 152 and thumbStart 16 + 76 = 92.
Parts PartsOf(int len, int thick, const UiScrollInfo& info) {
    Parts p{};
    p.len = len;
    // Capping at half the length keeps the arrows from overlapping on short bars: len 20 with
    // thick 16 gives arrows of 10, no trough and a thumb of length 0.
    p.arrow = std::min(thick, len / 2);
    int trough = len - 2 * p.arrow;
    p.thumbLen = std::min(std::max(8, thick), std::max(0, trough));
    int range = info.maxPos - info.minPos;
    int travel = trough - p.thumbLen;
    // The product is taken in 64 bits because a large range times the travel can overflow an int.
    // An empty range or no travel leaves the thumb against the first arrow and avoids dividing by
    // zero.
    p.thumbStart = p.arrow + (range > 0 && travel > 0 ? int((long long)(info.pos - info.minPos) * travel / range) : 0);
    return p;
}

// The triangle is built from its tip outwards in four lines of 1, 3, 5 and 7 pixels.
void Arrow(HDC hdc, RECT r, int dir, bool enabled) {
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int d = 0; d < 4; ++d)
        for (int k = -d; k <= d; ++k) {
            switch (dir) {
            case 0: SetPixel(hdc, cx + k, cy - 2 + d, ink); break;  // up
            case 1: SetPixel(hdc, cx + k, cy + 1 - d, ink); break;  // down
            case 2: SetPixel(hdc, cx - 2 + d, cy + k, ink); break;  // left
            default: SetPixel(hdc, cx + 1 - d, cy + k, ink); break; // right
            }
        }
}

int Notify(HWND target, HWND control, UINT scrollMsg, int code, int pos) {
    // The target is checked on each call because a handler may have destroyed it during an earlier
    // one. Only the low 16 bits of pos fit in the message: 70000 arrives as 4464.
    if (PlatformIsWindow(target)) SendMessage(target, scrollMsg, MAKEWPARAM(code, WORD(pos)), LPARAM(control));
    return 0;
}

// Reverses the thumbStart calculation in PartsOf; offset is where the thumb's leading edge would
// lie. With the numbers used there, offset 92 gives 76 * 100 / 152 = 50. Dragging past either end
// is clamped to the range.
int PosFromOffset(const Parts& p, const UiScrollInfo& info, int offset) {
    int travel = p.len - 2 * p.arrow - p.thumbLen;
    if (travel <= 0) return info.minPos;
    int v = info.minPos + int((long long)(offset - p.arrow) * (info.maxPos - info.minPos) / travel);
    return std::max(info.minPos, std::min(info.maxPos, v));
}

// The origin is the corner of the whole window, not of its client area, to match the rectangles
// from WindowBarRect.
POINT ToWindow(HWND hwnd, POINT screen) {
    RECT wr = PlatformWindowScreenRect(hwnd);
    return POINT{screen.x - wr.left, screen.y - wr.top};
}

// Bar rectangles of a window in window coordinates.
bool WindowBarRect(HWND hwnd, int bar, RECT* out) {
    // The bars lie outside the client edge, so they are moved out by its width and lengthened by
    // it at both ends. A client area of (2,2)-(102,82) with WS_EX_CLIENTEDGE and a 16 pixel bar
    // gives a vertical bar of (104,0)-(120,84).
    int edge = (hwnd->exStyle & WS_EX_CLIENTEDGE) ? 2 : (hwnd->exStyle & WS_EX_STATICEDGE) ? 1 : 0;
    RECT c = hwnd->client;
    if (bar == SB_VERT && (hwnd->style & WS_VSCROLL)) {
        *out = RECT{c.right + edge, c.top - edge, c.right + edge + GetSystemMetrics(SM_CXVSCROLL), c.bottom + edge};
        return true;
    }
    if (bar == SB_HORZ && (hwnd->style & WS_HSCROLL)) {
        *out = RECT{c.left - edge, c.bottom + edge, c.right + edge, c.bottom + edge + GetSystemMetrics(SM_CYHSCROLL)};
        return true;
    }
    return false;
}

void PaintWindowBars(HWND hwnd, HDC hdc) {
    // Leaving early also keeps this path from adding a gWindowBars entry for a window without
    // bars.
    if (!(hwnd->style & (WS_HSCROLL | WS_VSCROLL))) return;
    UiScrollInfo* h = UiScrollState(hwnd, SB_HORZ);
    UiScrollInfo* v = UiScrollState(hwnd, SB_VERT);
    RECT r;
    if (WindowBarRect(hwnd, SB_VERT, &r)) UiDrawScrollBar(hdc, r, true, *v, true);
    if (WindowBarRect(hwnd, SB_HORZ, &r)) UiDrawScrollBar(hdc, r, false, *h, true);
    RECT vr, hr;
    if (WindowBarRect(hwnd, SB_VERT, &vr) && WindowBarRect(hwnd, SB_HORZ, &hr)) {
        // Neither bar covers the square where the two meet, so it is filled separately.
        RECT corner{vr.left, hr.top, vr.right, hr.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// hwnd->ui owns the ScrollControl from WM_NCCREATE to WM_NCDESTROY; UiScrollState returns null for
// SB_CTL outside that time.
LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ScrollControl* s = static_cast<ScrollControl*>(hwnd->ui);
    switch (msg) {
    case WM_NCCREATE:
        hwnd->ui = new ScrollControl;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        delete s;
        hwnd->ui = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // WM_PAINT fills the whole client area itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        if (hwnd->style & SBS_SIZEBOX) {
            FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
            // Draws three diagonal grip lines, at d = 3, 7 and 11, each a shadow line with a
            // highlight one pixel below it.
            for (int d = 3; d < 12; d += 4)
                for (int k = 0; k < d; ++k) {
                    SetPixel(hdc, rc.right - 1 - k, rc.bottom - 1 - (d - k), GetSysColor(COLOR_BTNSHADOW));
                    SetPixel(hdc, rc.right - 1 - k, rc.bottom - (d - k), GetSysColor(COLOR_BTNHIGHLIGHT));
                }
        } else {
            UiDrawScrollBar(hdc, rc, Vertical(hwnd), s->info, IsWindowEnabled(hwnd) != 0);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click;
    // without this case it would not scroll.
    case WM_LBUTTONDBLCLK: {
        if (hwnd->style & SBS_SIZEBOX) return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        RECT wr = PlatformWindowScreenRect(hwnd);
        RECT cr = PlatformClientScreenRect(hwnd);
        // Shifts the client rectangle into window coordinates, because ToWindow delivers the mouse
        // points in them.
        OffsetRect(&rc, cr.left - wr.left, cr.top - wr.top);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        // This returns only after tracking ends, and handlers run meanwhile that may destroy the
        // control, so s must not be used after it.
        UiTrackScrollBar(GetParent(hwnd), hwnd, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, rc, Vertical(hwnd), pt,
                         ToWindow, hwnd);
        return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Returns a borrowed pointer, or null for a dead window, an unknown bar, or SB_CTL on a window
// that is not a SCROLLBAR control.
UiScrollInfo* UiScrollState(HWND hwnd, int bar) {
    if (!PlatformIsWindow(hwnd)) return nullptr;
    if (bar == SB_CTL) {
        // hwnd->ui holds a different type for other classes, so the window procedure is compared
        // before the cast.
        if (!hwnd->cls || hwnd->cls->proc != ScrollBarProc || !hwnd->ui) return nullptr;
        return &static_cast<ScrollControl*>(hwnd->ui)->info;
    }
    // erase returns the next iterator, so the sweep can remove entries while it walks the map.
    for (auto it = gWindowBars.begin(); it != gWindowBars.end();)
        it = PlatformIsWindow(it->first) ? std::next(it) : gWindowBars.erase(it);
    WindowBars& b = gWindowBars[hwnd];
    return bar == SB_HORZ ? &b.horz : bar == SB_VERT ? &b.vert : nullptr;
}

// Disabling grays the arrows and hides the thumb; an empty range hides just the thumb.
void UiDrawScrollBar(HDC hdc, const RECT& r, bool vertical, const UiScrollInfo& info, bool enabled) {
    int len = vertical ? r.bottom - r.top : r.right - r.left;
    int thick = vertical ? r.right - r.left : r.bottom - r.top;
    if (len <= 0 || thick <= 0) return;
    Parts p = PartsOf(len, thick, info);
    FillRect(hdc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    // Turns a span along the axis into a rectangle across the full thickness, so the code below
    // need not care about the orientation.
    auto seg = [&](int a, int b) {
        return vertical ? RECT{r.left, r.top + a, r.right, r.top + b} : RECT{r.left + a, r.top, r.left + b, r.bottom};
    };
    Arrow(hdc, seg(0, p.arrow), vertical ? 0 : 2, enabled);
    Arrow(hdc, seg(len - p.arrow, len), vertical ? 1 : 3, enabled);
    if (enabled && info.maxPos > info.minPos && p.thumbLen > 0) {
        RECT thumb = seg(p.thumbStart, p.thumbStart + p.thumbLen);
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// Runs a modal loop from the button press to its release. The rectangle r must use the coordinates
// that toLocal produces. A null control selects the target's own window bar, and notifications go
// to target in both cases.
void UiTrackScrollBar(HWND target, HWND control, UINT scrollMsg, const RECT& r, bool vertical, POINT start,
                      POINT (*toLocal)(HWND, POINT), HWND localOf) {
    UiScrollInfo* info = control ? UiScrollState(control, SB_CTL)
                                 : UiScrollState(target, scrollMsg == WM_VSCROLL ? SB_VERT : SB_HORZ);
    if (!info) return;
    int len = vertical ? r.bottom - r.top : r.right - r.left;
    int thick = vertical ? r.right - r.left : r.bottom - r.top;
    // The layout is fixed before any notification runs, so drag distances still refer to the thumb
    // as it was when pressed, even if a handler moves it.
    Parts p = PartsOf(len, thick, *info);
    auto along = [&](POINT screen) {
        POINT l = toLocal(localOf, screen);
        return vertical ? l.y - r.top : l.x - r.left;
    };
    int at = along(start);
    int code;
    bool thumb = false;
    // With the 200 pixel bar from PartsOf (thumb at 92 to 108), a press at 10 is a line up, 50 a
    // page up, 100 a thumb drag, 150 a page down and 190 a line down.
    if (at < p.arrow) code = SB_LINEUP;
    else if (at >= len - p.arrow) code = SB_LINEDOWN;
    else if (at < p.thumbStart) code = SB_PAGEUP;
    else if (at >= p.thumbStart + p.thumbLen) code = SB_PAGEDOWN;
    else {
        thumb = true;
        code = SB_THUMBTRACK;
    }
    // Remembers where the thumb was gripped so that it does not jump to the cursor. Pressed at
    // 100, grab is 8; moving to 130 gives offset 122 and position 69.
    int grab = at - p.thumbStart;
    // Arrow and trough presses report once, here; the loop below reports thumb drags only.
    if (!thumb) Notify(target, control, scrollMsg, code, 0);
    int pos = info->pos;
    // Follow the button until it is released (thumb drags report their positions).
    MSG msg;
    while (GetAsyncKeyState(VK_LBUTTON) < 0) {
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // With an empty queue this waits instead of spinning. Zero means WM_QUIT, which is
            // posted again so that the caller's message loop sees it too.
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                PostQuitMessage(int(msg.wParam));
                break;
            }
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            if (thumb) {
                int np = PosFromOffset(p, *info, along(msg.pt) - grab);
                // Moves that map to the same position are not reported. Tracking does not write
                // info->pos; the bar moves only if the target answers with SetScrollPos.
                if (np != pos) {
                    pos = np;
                    Notify(target, control, scrollMsg, SB_THUMBTRACK, pos);
                }
            }
            continue;
        }
        // Key messages and other mouse messages are dropped while tracking; what remains, such as
        // paints and timers, is still dispatched.
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
            (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // A thumb press without movement reports its starting position. SB_ENDSCROLL comes last,
    // however the loop ended.
    if (thumb) Notify(target, control, scrollMsg, SB_THUMBPOSITION, pos);
    Notify(target, control, scrollMsg, SB_ENDSCROLL, 0);
}

void UiPaintWindowScrollBars(HWND hwnd, HDC hdc) { PaintWindowBars(hwnd, hdc); }

bool UiWindowScrollMouse(HWND hwnd, UINT msg, WPARAM hit, POINT screen) {
    // Claims left presses on the two scroll bar hit codes only; a false result lets NonClientMouse
    // try the menu bar.
    if ((msg != WM_NCLBUTTONDOWN && msg != WM_NCLBUTTONDBLCLK) || (hit != HTHSCROLL && hit != HTVSCROLL)) return false;
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    RECT r;
    if (!WindowBarRect(hwnd, bar, &r)) return false;
    UiTrackScrollBar(hwnd, nullptr, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, r, bar == SB_VERT, screen, ToWindow, hwnd);
    return true;
}

void UiRegisterScrollBar() {
    UiRegisterLayerClass("SCROLLBAR", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, IDC_ARROW);
}

namespace {
// A control repaints through WM_PAINT at once, whereas window bars are drawn straight into the
// window DC, both of them whichever one changed.
void RedrawBar(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    } else if (PlatformIsShown(hwnd)) {
        HDC hdc = GetWindowDC(hwnd);
        if (hdc) {
            PaintWindowBars(hwnd, hdc);
            ReleaseDC(hwnd, hdc);
        }
    }
}
}  // namespace

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    UiScrollInfo* s = UiScrollState(hwnd, bar);
    if (!s) return 0;
    int old = s->pos;
    // The limits are sorted first, so a reversed range clamps too: with range 100..0, a pos of 150
    // becomes 100.
    s->pos = std::max(std::min(s->minPos, s->maxPos), std::min(pos, std::max(s->minPos, s->maxPos)));
    if (redraw) RedrawBar(hwnd, bar);
    return old;
}

int WINAPI GetScrollPos(HWND hwnd, int bar) {
    UiScrollInfo* s = UiScrollState(hwnd, bar);
    return s ? s->pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    UiScrollInfo* s = UiScrollState(hwnd, bar);
    if (!s) return FALSE;
    s->minPos = minPos;
    s->maxPos = maxPos;
    // The old position is pulled into the new range without notifying anyone: 80 becomes 50 when
    // the range shrinks to 0..50.
    s->pos = std::max(std::min(minPos, maxPos), std::min(s->pos, std::max(minPos, maxPos)));
    if (redraw) RedrawBar(hwnd, bar);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    UiScrollInfo* s = UiScrollState(hwnd, bar);
    if (!s || !minPos || !maxPos) return FALSE;
    *minPos = s->minPos;
    *maxPos = s->maxPos;
    return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!PlatformIsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    // Values other than SB_HORZ and SB_VERT select both bars, which covers SB_BOTH.
    DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
    DWORD style = show ? (hwnd->style | bits) : (hwnd->style & ~bits);
    if (style != hwnd->style) {
        hwnd->style = style;
        // Bars take their space from the client area, so the layout must be computed again, but
        // only when the style really changed.
        PlatformRecalcNonClient(hwnd);
    }
    return TRUE;
}
