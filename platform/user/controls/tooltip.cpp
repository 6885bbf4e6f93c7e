// The tooltip control ("tooltips_class32"): tools are windows or rectangles of
// windows; mouse messages reach it by relay (TTM_RELAYEVENT) or, for
// TTF_SUBCLASS tools, by watching the queue. The tip shows after its delay.
#include "platform/commctrl.h"
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The pair hwnd and id identifies a tool in later messages. With TTF_IDISHWND, id is itself a
// window handle and that whole window is the tool; otherwise the tool is rect, in client
// coordinates of hwnd.
struct Tool {
    UINT flags;
    HWND hwnd;
    UINT_PTR id;
    RECT rect;
    std::string text;
};

// Owned by hwnd->ui from WM_NCCREATE to WM_NCDESTROY. The field current is an index into tools, or
// -1 for none, so code that removes a tool must correct it.
struct TipState {
    std::vector<Tool> tools;
    int current = -1;   // tool under the cursor
    bool shown = false;
    bool active = true;
    UINT initialDelay = 500;
    // Screen coordinates of the last relayed mouse move; Show places the tip by them.
    POINT lastPt{0, 0};
};

constexpr UINT_PTR kShowTimer = 1;
// The existing tip windows, kept so that SubclassFilter can reach them.
std::set<HWND> gTips;

// The cast is unchecked, so pass only tooltip windows.
TipState* StateOf(HWND hwnd) { return PlatformIsWindow(hwnd) ? static_cast<TipState*>(hwnd->ui) : nullptr; }

HWND ToolWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

// Returns the index of the first match in the order of adding, or -1. Window tools also match when
// the cursor is over a descendant; rectangle tools need exactly their own window.
int ToolAt(TipState* s, HWND over, POINT screen) {
    for (size_t i = 0; i < s->tools.size(); ++i) {
        const Tool& t = s->tools[i];
        HWND w = ToolWindow(t);
        if (!PlatformIsWindow(w)) continue;
        if (t.flags & TTF_IDISHWND) {
            if (over == w || UiIsDescendant(w, over)) return int(i);
            continue;
        }
        if (over != w) continue;
        POINT p = screen;
        ScreenToClient(w, &p);
        if (PtInRect(&t.rect, p)) return int(i);
    }
    return -1;
}

// Also cancels a tip that is still waiting for its delay. It leaves current alone, so further
// moves over the same tool do not start the timer again after a click.
void Hide(HWND tip, TipState* s) {
    KillTimer(tip, kShowTimer);
    if (s->shown) ShowWindow(tip, SW_HIDE);
    s->shown = false;
}

void Show(HWND tip, TipState* s) {
    if (s->current < 0 || size_t(s->current) >= s->tools.size()) return;
    const Tool& t = s->tools[size_t(s->current)];
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, UiDefaultFont());
    SIZE sz{0, 0};
    if (!t.text.empty()) GetTextExtentPoint32(hdc, t.text.c_str(), int(t.text.size()), &sz);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    if (t.text.empty()) return;
    // The margins are twice the (4, 2) offset at which TipProc draws the text, so a 50 by 13 text
    // gets a 58 by 17 window.
    int w = sz.cx + 8, h = sz.cy + 4;
    int x = s->lastPt.x, y = s->lastPt.y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4;
    // Keeps the tip on the screen: at a width of 1024, a 100 pixel tip at x = 1000 moves to 924.
    // The outer max wins for a tip wider than the screen, so its left end stays visible.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - h));
    // The tip must not take activation, since Relay compares the tool's top-level window with the
    // active one.
    SetWindowPos(tip, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    s->shown = true;
    InvalidateRect(tip, nullptr, TRUE);
    UpdateWindow(tip);
}

void Relay(HWND tip, const MSG& m) {
    TipState* s = StateOf(tip);
    if (!s || !s->active) return;
    if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN ||
        m.message == WM_NCLBUTTONDOWN) {
        Hide(tip, s);
        return;
    }
    if (m.message != WM_MOUSEMOVE && m.message != WM_NCMOUSEMOVE) return;
    // TTS_ALWAYSTIP shows tips over inactive windows too.
    HWND top = m.hwnd ? PlatformTopLevelOf(m.hwnd) : nullptr;
    if (!(tip->style & TTS_ALWAYSTIP) && top != GetActiveWindow()) return;
    int tool = ToolAt(s, m.hwnd, m.pt);
    // Stored on each accepted move, even within one tool, so that the tip appears at the cursor's
    // latest place and not where it entered.
    s->lastPt = m.pt;
    if (tool != s->current) {
        Hide(tip, s);
        // Moving off the tools sets -1, which hides the tip and starts no timer.
        s->current = tool;
        if (tool >= 0) SetTimer(tip, kShowTimer, s->initialDelay, nullptr);
    }
}

// Feeds queued mouse messages to the tips that need them; the result is false on every path.
bool SubclassFilter(MSG* msg) {
    bool mouse = (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ||
                 (msg->message >= WM_NCMOUSEMOVE && msg->message <= WM_NCRBUTTONDBLCLK);
    if (!mouse) return false;
    // Works on a copy, since Relay shows and hides windows and gTips could change meanwhile;
    // StateOf then skips a tip that has been destroyed.
    std::vector<HWND> tips(gTips.begin(), gTips.end());
    for (HWND tip : tips) {
        TipState* s = StateOf(tip);
        if (!s) continue;
        bool watched = false;
        for (const Tool& t : s->tools)
            if ((t.flags & TTF_SUBCLASS) && PlatformIsWindow(ToolWindow(t)) &&
                (msg->hwnd == ToolWindow(t) || UiIsDescendant(ToolWindow(t), msg->hwnd)))
                watched = true;
        // A tip with a current tool also gets moves outside its watched windows. Otherwise it
        // would not notice the cursor leaving and would stay visible.
        if (watched || (s->current >= 0 && (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE)))
            Relay(tip, *msg);
    }
    return false;
}

LRESULT CALLBACK TipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TipState* s = StateOf(hwnd);
    switch (msg) {
    case WM_NCCREATE:
        hwnd->ui = new TipState;
        gTips.insert(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        gTips.erase(hwnd);
        delete s;
        hwnd->ui = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Lets the mouse reach the window below, so a tip that appears under the cursor does not end
    // the hover that caused it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_INFOBK));
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_INFOTEXT));
        if (s && s->current >= 0 && size_t(s->current) < s->tools.size()) {
            HGDIOBJ old = SelectObject(hdc, UiDefaultFont());
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
            const std::string& t = s->tools[size_t(s->current)].text;
            TextOut(hdc, 4, 2, t.c_str(), int(t.size()));
            SelectObject(hdc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kShowTimer) {
            // Timers repeat until killed, and the tip should be shown once per hover.
            KillTimer(hwnd, kShowTimer);
            Show(hwnd, s);
        }
        return 0;
    case TTM_ADDTOOL: {
        const TOOLINFO* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        // The required size is the sum of cbSize, uFlags, hwnd, uId and rect, for example 32 bytes
        // with 4-byte handles.
        if (!ti || ti->cbSize < sizeof(UINT) * 2 + sizeof(HWND) + sizeof(UINT_PTR) + sizeof(RECT)) return FALSE;
        Tool t{ti->uFlags, ti->hwnd, ti->uId, ti->rect, ""};
        // Text is copied from a string or loaded from a resource id. A callback request or a
        // failed load leaves it empty; the tool still counts, but Show displays nothing for it.
        if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(ti->lpszText)) t.text = ti->lpszText;
        else if (ti->lpszText && IS_INTRESOURCE(ti->lpszText)) {
            char buf[256];
            if (LoadString(ti->hinst, UINT(uintptr_t(ti->lpszText)), buf, sizeof buf) > 0) t.text = buf;
        }
        s->tools.push_back(t);
        return TRUE;
    }
    case TTM_DELTOOL: {
        const TOOLINFO* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (!ti) return 0;
        for (size_t i = 0; i < s->tools.size(); ++i)
            if (s->tools[i].hwnd == ti->hwnd && s->tools[i].id == ti->uId) {
                // Keeps current on the same tool when the indexes shift: with current 3, deleting
                // tool 1 makes it 2. Deleting the current tool hides the tip first.
                if (s->current == int(i)) {
                    Hide(hwnd, s);
                    s->current = -1;
                } else if (s->current > int(i)) {
                    --s->current;
                }
                s->tools.erase(s->tools.begin() + ptrdiff_t(i));
                break;
            }
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        const TOOLINFO* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (ti)
            for (Tool& t : s->tools)
                if (t.hwnd == ti->hwnd && t.id == ti->uId) t.rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        const TOOLINFO* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        // Resource ids and callback requests are ignored here, and the old text stays.
        if (ti && ti->lpszText && !IS_INTRESOURCE(ti->lpszText) && ti->lpszText != LPSTR_TEXTCALLBACK)
            for (Tool& t : s->tools)
                if (t.hwnd == ti->hwnd && t.id == ti->uId) t.text = ti->lpszText;
        if (s->shown) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case TTM_RELAYEVENT:
        if (lParam) Relay(hwnd, *reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_ACTIVATE:
        s->active = wParam != 0;
        // While inactive, Relay ignores messages, so a visible tip would have nothing to hide it.
        if (!s->active) Hide(hwnd, s);
        return 0;
    case TTM_SETDELAYTIME:
        if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC) {
            // The low word is read as signed, so 0xFFFF becomes -1 and restores the default of
            // 500. Other delay kinds are ignored.
            int v = int(short(LOWORD(lParam)));
            s->initialDelay = v < 0 ? 500 : UINT(v);
        }
        return 0;
    case TTM_GETTOOLCOUNT: return LRESULT(s->tools.size());
    // As current is kept, the tip returns only after the cursor has moved to another tool or off
    // this one.
    case TTM_POP: Hide(hwnd, s); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void UiRegisterTooltipClass() {
    UiRegisterLayerClass(TOOLTIPS_CLASS, TipProc, CS_SAVEBITS, IDC_ARROW);
    // Without this filter, TTF_SUBCLASS tools would depend on TTM_RELAYEVENT like the others.
    PlatformAddMessageFilter(SubclassFilter);
}

void WINAPI InitCommonControls() {
    // The common control classes are registered with the layer's other classes.
    PlatformFindClass(TOOLTIPS_CLASS);
}
