// Default window procedure: the default handling of messages the system's
// window procedures pass on, and the default non-client drawing and hit testing.
#include "platform/user/wm_private.h"
#include "platform/gdi.h"

namespace {

// Answers the window messages that a window procedure leaves to the system, through one switch in
// DefWindowProc. PartsOf works out the frame geometry, and both PaintFrame and HitTest use it
// together with hwnd->client, so what is drawn and what is hit stay in step.
// gPlatformNonClientHooks may take over hit tests and system commands, receives non-client mouse
// messages and paints last. Some messages are passed on to the parent or top-level window, and
// gAltAlone carries state from one key message to the next.
bool gAltAlone = false;  // Alt went down with no other key since

// The frame parts of a window's non-client area, in pixels.
struct FrameParts {
    int outer;    // border or frame
    bool frame3d; // dialog or sizing frame of a child
    int edge;     // client edge
    int caption;  // caption strip of a child
};

// A top-level window gets no dialog frame or caption here, just a one-pixel border when it has
// WS_BORDER without WS_DLGFRAME or WS_THICKFRAME. For a child, WS_THICKFRAME is tested first
// because the other border bits may be set with it.
FrameParts PartsOf(HWND hwnd) {
    FrameParts f{0, false, 0, 0};
    bool topLevel = hwnd->parent == nullptr;
    if (!topLevel) {
        if (hwnd->style & WS_THICKFRAME) f.outer = GetSystemMetrics(SM_CXFRAME);
        else if (hwnd->style & WS_DLGFRAME) f.outer = GetSystemMetrics(SM_CXDLGFRAME);
        else if (hwnd->style & WS_BORDER) f.outer = 1;
        f.frame3d = f.outer > 1;
        // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain &
        // test would give every bordered child a caption.
        if ((hwnd->style & WS_CAPTION) == WS_CAPTION) f.caption = GetSystemMetrics(SM_CYCAPTION) - 1;
    } else if (!(hwnd->style & (WS_DLGFRAME | WS_THICKFRAME)) && (hwnd->style & WS_BORDER)) {
        f.outer = 1;
    }
    if (hwnd->exStyle & WS_EX_CLIENTEDGE) f.edge = 2;
    else if (hwnd->exStyle & WS_EX_STATICEDGE) f.edge = 1;
    return f;
}

void Fill(HDC hdc, int l, int t, int r, int b, int color) {
    if (r <= l || b <= t) return;
    RECT rc{l, t, r, b};
    FillRect(hdc, &rc, GetSysColorBrush(color));
}

// One-pixel ring: top and left in one colour, bottom and right in another.
void Ring(HDC hdc, const RECT& r, int topLeft, int bottomRight) {
    Fill(hdc, r.left, r.top, r.right, r.top + 1, topLeft);
    Fill(hdc, r.left, r.top, r.left + 1, r.bottom, topLeft);
    Fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    Fill(hdc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

// Works in window coordinates, with 0,0 at the window's top-left corner; hwnd->client is relative
// to the same point.
void PaintFrame(HWND hwnd) {
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    int w = hwnd->rect.right - hwnd->rect.left;
    int h = hwnd->rect.bottom - hwnd->rect.top;
    FrameParts f = PartsOf(hwnd);
    RECT r{0, 0, w, h};
    if (f.outer == 1) {
        Ring(hdc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    } else if (f.frame3d) {
        Fill(hdc, 0, 0, w, f.outer, COLOR_BTNFACE);
        Fill(hdc, 0, h - f.outer, w, h, COLOR_BTNFACE);
        Fill(hdc, 0, 0, f.outer, h, COLOR_BTNFACE);
        Fill(hdc, w - f.outer, 0, w, h, COLOR_BTNFACE);
        Ring(hdc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        RECT in{1, 1, w - 1, h - 1};
        Ring(hdc, in, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    }
    int top = f.outer;
    if (f.caption) {
        bool active = PlatformTopLevelOf(hwnd) == GetActiveWindow();
        Fill(hdc, f.outer, top, w - f.outer, top + f.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        top += f.caption;
    }
    // Strips between the frame and the client area: menu bar and scroll bars
    // are the UI code's to draw; until it does they show their system colours.
    RECT c = hwnd->client;
    int edgeTop = c.top - f.edge;
    // With a 4-pixel frame, an 18-pixel caption, a 2-pixel edge and c.top at 43, top is 22 and
    // edgeTop 41, so rows 22 to 40 get the menu colour.
    if (edgeTop > top) Fill(hdc, f.outer, top, w - f.outer, edgeTop, COLOR_MENU);
    if (hwnd->style & WS_VSCROLL) Fill(hdc, c.right + f.edge, c.top - f.edge, w - f.outer, h - f.outer, COLOR_SCROLLBAR);
    if (hwnd->style & WS_HSCROLL) Fill(hdc, f.outer, c.bottom + f.edge, w - f.outer, h - f.outer, COLOR_SCROLLBAR);
    if (f.edge == 2) {
        RECT e{c.left - 2, c.top - 2, c.right + 2, c.bottom + 2};
        Ring(hdc, e, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        RECT e2{c.left - 1, c.top - 1, c.right + 1, c.bottom + 1};
        Ring(hdc, e2, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    } else if (f.edge == 1) {
        RECT e{c.left - 1, c.top - 1, c.right + 1, c.bottom + 1};
        Ring(hdc, e, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    }
    // Runs last, on the same DC, so the hook can paint over the plain strips; it must not release
    // the DC, which happens just below.
    if (gPlatformNonClientHooks.paint) gPlatformNonClientHooks.paint(hwnd, hdc);
    ReleaseDC(hwnd, hdc);
}

LRESULT HitTest(HWND hwnd, POINT screen) {
    RECT wr = PlatformWindowScreenRect(hwnd);
    if (!PtInRect(&wr, screen)) return HTNOWHERE;
    if (gPlatformNonClientHooks.hitTest) {
        LRESULT r = gPlatformNonClientHooks.hitTest(hwnd, screen);
        // HTNOWHERE from the hook means it has no answer, so the default tests below go on.
        if (r != HTNOWHERE) return r;
    }
    POINT p{screen.x - wr.left, screen.y - wr.top};
    RECT c = hwnd->client;
    if (PtInRect(&c, p)) return HTCLIENT;
    int w = wr.right - wr.left;
    int h = wr.bottom - wr.top;
    FrameParts f = PartsOf(hwnd);
    bool inV = (hwnd->style & WS_VSCROLL) && p.x >= c.right + f.edge && p.x < w - f.outer;
    bool inH = (hwnd->style & WS_HSCROLL) && p.y >= c.bottom + f.edge && p.y < h - f.outer;
    // The corner lies in both strips, so it has to be tested before either bar.
    if (inV && inH) return HTGROWBOX;
    if (inV && p.y >= c.top - f.edge) return HTVSCROLL;
    if (inH && p.x >= c.left - f.edge) return HTHSCROLL;
    if (f.caption && p.y >= f.outer && p.y < f.outer + f.caption && p.x >= f.outer && p.x < w - f.outer)
        return HTCAPTION;
    if (p.y >= f.outer + f.caption && p.y < c.top - f.edge && p.x >= f.outer && p.x < w - f.outer) return HTMENU;
    // Only a child with a sizing frame gets the resize codes; a top-level window reports its
    // remaining non-client points as HTBORDER.
    if (!hwnd->parent || !(hwnd->style & WS_THICKFRAME)) return HTBORDER;
    // A corner reaches this far along each side, beyond the frame's own thickness. With a corner
    // of 18 and a frame of 4, the point 10,2 is HTTOPLEFT, while 30,2 in a wide window is HTTOP.
    const int corner = GetSystemMetrics(SM_CXSIZE);
    bool left = p.x < f.outer, right = p.x >= w - f.outer, top = p.y < f.outer, bottom = p.y >= h - f.outer;
    if (top) return p.x < corner ? HTTOPLEFT : p.x >= w - corner ? HTTOPRIGHT : HTTOP;
    if (bottom) return p.x < corner ? HTBOTTOMLEFT : p.x >= w - corner ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return p.y < corner ? HTTOPLEFT : p.y >= h - corner ? HTBOTTOMLEFT : HTLEFT;
    if (right) return p.y < corner ? HTTOPRIGHT : p.y >= h - corner ? HTBOTTOMRIGHT : HTRIGHT;
    return HTBORDER;
}

LPCSTR CursorForHit(LRESULT hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

// A class background may be a brush handle or a small number. COLOR_WINDOW + 1, which is 6, gives
// the brush for colour 5; zero stays null, which WM_ERASEBKGND takes as no background.
HBRUSH ClassBrush(HWND hwnd) {
    HBRUSH b = hwnd->cls->background;
    uintptr_t v = reinterpret_cast<uintptr_t>(b);
    // (HBRUSH)(COLOR_x + 1) names a system colour.
    if (v >= 1 && v <= COLOR_INFOBK + 1) return GetSysColorBrush(int(v - 1));
    return b;
}

LRESULT CtlColor(HDC hdc, int text, int back) {
    SetTextColor(hdc, GetSysColor(text));
    SetBkColor(hdc, GetSysColor(back));
    return LRESULT(GetSysColorBrush(back));
}

}  // namespace

// Makes each brush on first use and keeps it in the table for later calls. Callers share the
// handles, so they must not delete them; an index out of range gives null.
HBRUSH WINAPI GetSysColorBrush(int index) {
    static HBRUSH brushes[COLOR_INFOBK + 1];
    if (index < 0 || index > COLOR_INFOBK) return nullptr;
    if (!brushes[index]) brushes[index] = CreateSolidBrush(GetSysColor(index));
    return brushes[index];
}

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return 0;
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        hwnd->text = text ? text : "";
        if (!hwnd->parent && WmBackend()) WmBackend()->setTitle(hwnd, hwnd->text.c_str());
        if (PartsOf(hwnd).caption) hwnd->frameNeeded = true;
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) return 0;
        // Keeps one byte for the terminator: with wParam 4 the text "Hello" is stored as "Hel" and
        // the result is 3.
        size_t n = hwnd->text.copy(buffer, size_t(wParam) - 1);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(hwnd->text.size());
    // Windows that keep no font of their own keep it in their record.
    case WM_SETFONT: hwnd->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(hwnd->font);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT
        // would keep coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBrush(hwnd);
        if (!brush || !wParam) return 0;
        RECT r = WmClientRectLocal(hwnd);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_NCPAINT: PaintFrame(hwnd); return 0;
    case WM_NCACTIVATE:
        if (PartsOf(hwnd).caption) hwnd->frameNeeded = true;
        return TRUE;
    case WM_NCHITTEST: return HitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETCURSOR: {
        if (hwnd->parent && SendMessage(hwnd->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        // Hit codes can be negative, such as HTERROR at -2, so the low word is sign-extended
        // before it is compared.
        LRESULT hit = SHORT(LOWORD(lParam));
        if (hit == HTCLIENT) {
            if (!hwnd->cls->cursor) return FALSE;
            SetCursor(hwnd->cls->cursor);
            return TRUE;
        }
        if (hit == HTERROR || hit == HTNOWHERE) return FALSE;
        SetCursor(LoadCursor(nullptr, CursorForHit(hit)));
        return TRUE;
    }
    case WM_MOUSEACTIVATE:
        if (hwnd->parent) {
            LRESULT r = SendMessage(hwnd->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // Leaves the focus alone when it is already inside the window, so a choice made earlier is
        // kept.
        if (LOWORD(wParam) != WA_INACTIVE && !hwnd->minimized && !WmIsDescendant(hwnd, GetFocus()))
            SetFocus(hwnd);
        return 0;
    case WM_SETREDRAW: hwnd->redrawOff = wParam == 0; return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_SYSCOMMAND:
        // SC_KEYMENU has no case below, so the Alt and F10 handling takes effect only through this
        // hook. A true result from it skips the default commands.
        if (gPlatformNonClientHooks.sysCommand && gPlatformNonClientHooks.sysCommand(hwnd, wParam, lParam)) return 0;
        // The low four bits are not part of the command, so 0xF063 is handled as SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Another system key pressed while Alt is held clears the flag, so releasing Alt after
        // Alt+X does not open the menu.
        gAltAlone = wParam == VK_MENU;
        // Bit 29 is the Alt bit that PlatformInputKey sets in lParam; F4 can also arrive as a
        // system key without it, when no window has the focus.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            SendMessage(PlatformTopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10)
            SendMessage(PlatformTopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and released alone opens the menu bar.
        if (wParam == VK_MENU && gAltAlone) SendMessage(PlatformTopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        gAltAlone = false;
        return 0;
    case WM_SYSCHAR:
        gAltAlone = false;
        if (wParam != VK_RETURN && wParam != VK_ESCAPE)
            SendMessage(PlatformTopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The click arrives in client coordinates but WM_CONTEXTMENU carries screen ones. The
        // clicked window stays in wParam as the message climbs the parents.
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        if (hwnd->parent) return SendMessage(hwnd->parent, msg, wParam, lParam);
        return 0;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
        if (gPlatformNonClientHooks.mouse)
            gPlatformNonClientHooks.mouse(hwnd, msg, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return CtlColor(reinterpret_cast<HDC>(wParam), COLOR_WINDOWTEXT, COLOR_WINDOW);
    case WM_CTLCOLORSCROLLBAR: return CtlColor(reinterpret_cast<HDC>(wParam), COLOR_WINDOWTEXT, COLOR_SCROLLBAR);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORMSGBOX: return CtlColor(reinterpret_cast<HDC>(wParam), COLOR_BTNTEXT, COLOR_BTNFACE);
    case WM_GETICON: return LRESULT(hwnd->cls->icon);
    default: return 0;
    }
}
