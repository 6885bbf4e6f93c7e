// BUTTON and STATIC controls.
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <memory>

namespace {

// Runs the window procedures behind the BUTTON and STATIC classes and registers both. Each window
// carries a small state object in hwnd->ui, created in WM_NCCREATE and freed in WM_NCDESTROY, so
// code that uses the state must run between those two messages. For buttons, mouse and key
// messages change the pressed state, and a completed press goes through Click, which updates the
// check, repaints and then notifies the parent. Painting works from that state and the style bits,
// and asks the parent for a background brush through CtlBrush.
struct ButtonState {
    UINT check = BST_UNCHECKED;
    // Whether the button is shown pressed. During a mouse press it turns false when the pointer
    // leaves the button and true again when it returns.
    bool pushed = false;
    // True from the mouse press until release or loss of capture, wherever the pointer is.
    bool tracking = false;
};

ButtonState* StateOf(HWND hwnd) { return static_cast<ButtonState*>(hwnd->ui); }
// The type is a number inside the masked bits and not a set of flags, so it must be compared with
// ==.
UINT TypeOf(HWND hwnd) { return hwnd->style & BS_TYPEMASK; }
bool IsRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

// The parent receives the DC as well, so its handler may change text colours there. Without a
// parent, or when it answers null, the button face colour is used. Callers do not delete the
// brush.
HBRUSH CtlBrush(HWND hwnd, HDC hdc, UINT msg) {
    HWND parent = GetParent(hwnd);
    HBRUSH b = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, msg, WPARAM(hdc), LPARAM(hwnd))) : nullptr;
    return b ? b : GetSysColorBrush(COLOR_BTNFACE);
}

// UpdateWindow paints at once, so a pressed look appears without waiting for a later WM_PAINT.
void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// Common end of a mouse click, a space key press and BM_CLICK. Only the auto types change their
// own check; for the others that is left to whoever handles BN_CLICKED. The notification comes
// last so that the handler reads the new check, and the state is not touched afterwards.
void Click(HWND hwnd) {
    UINT t = TypeOf(hwnd);
    ButtonState* s = StateOf(hwnd);
    // With BS_AUTO3STATE the check runs 0, 1, 2 and back to 0, since (2 + 1) % 3 is 0.
    if (t == BS_AUTOCHECKBOX) s->check = s->check ? BST_UNCHECKED : BST_CHECKED;
    else if (t == BS_AUTO3STATE) s->check = (s->check + 1) % 3;
    else if (t == BS_AUTORADIOBUTTON) {
        // Check this one and clear the other auto radio buttons of its group.
        HWND dlg = GetParent(hwnd);
        if (dlg) {
            HWND first = hwnd;
            for (HWND prev = GetNextDlgGroupItem(dlg, first, TRUE); prev && prev != hwnd; prev = GetNextDlgGroupItem(dlg, prev, TRUE)) {
                first = prev;
                if (prev->style & WS_GROUP) break;
            }
            HWND h = hwnd;
            do {
                // A group can hold other controls, so class and type are tested before clearing.
                // BM_SETCHECK repaints the other button but sends no BN_CLICKED, so only the
                // clicked button notifies the parent.
                if (h != hwnd && PlatformIsWindow(h) && h->cls && h->cls->name == "BUTTON" && TypeOf(h) == BS_AUTORADIOBUTTON)
                    SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
                h = GetNextDlgGroupItem(dlg, h, FALSE);
            } while (h && h != hwnd);
        }
        s->check = BST_CHECKED;
    }
    Redraw(hwnd);
    UiNotifyParent(hwnd, BN_CLICKED);
}

// The font is selected before the text is measured and put back at the end. The owner-drawn case
// returns before the DC is changed.
void PaintButton(HWND hwnd, HDC hdc) {
    ButtonState* s = StateOf(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT t = TypeOf(hwnd);
    bool enabled = IsWindowEnabled(hwnd) != 0;
    bool focus = GetFocus() == hwnd;
    if (t == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(hwnd->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (s->pushed ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = rc;
        // SendMessage returns only after the parent has drawn, so the structure can live on the
        // stack. Without a parent nothing is drawn.
        if (GetParent(hwnd)) SendMessage(GetParent(hwnd), WM_DRAWITEM, WPARAM(hwnd->id), LPARAM(&dis));
        return;
    }
    HGDIOBJ oldFont = SelectObject(hdc, UiWindowFont(hwnd));
    // The parent's handler gets the DC before the two calls below, so the text colour and
    // background mode set here win over its own.
    HBRUSH bg = CtlBrush(hwnd, hdc, WM_CTLCOLORBTN);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    const std::string& text = hwnd->text;
    if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON) {
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        RECT r = rc;
        if (t == BS_DEFPUSHBUTTON) {
            // The default button gets a one-pixel outer frame, and the rectangle shrinks so that
            // the raised edge lies inside it.
            FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&r, -1, -1);
        }
        DrawEdge(hdc, &r, s->pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        int w = UiTextWidth(hdc, text);
        int off = s->pushed ? 1 : 0;
        // Centres the text and moves it one pixel right and down while pressed: in an
        // 80-pixel-wide button, 30-pixel text starts at x 25, or 26 when pressed.
        UiDrawMnemonicText(hdc, (rc.left + rc.right - w) / 2 + off, (rc.top + rc.bottom - tm.tmHeight) / 2 + off, text,
                           !enabled);
        if (focus) {
            RECT f = r;
            InflateRect(&f, -3, -3);
            // Setting every second pixel gives a dotted focus rectangle. The right and bottom
            // edges are exclusive, hence the - 1.
            for (int x = f.left; x < f.right; x += 2) {
                SetPixel(hdc, x, f.top, 0);
                SetPixel(hdc, x, f.bottom - 1, 0);
            }
            for (int y = f.top; y < f.bottom; y += 2) {
                SetPixel(hdc, f.left, y, 0);
                SetPixel(hdc, f.right - 1, y, 0);
            }
        }
    } else if (t == BS_GROUPBOX) {
        // Transparent inside: the controls it frames lie beneath it.
        RECT frame{rc.left, rc.top + tm.tmHeight / 2, rc.right, rc.bottom};
        // The frame starts half a text line down, so its top edge runs through the middle of the
        // caption.
        DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
        if (!text.empty()) {
            int w = UiTextWidth(hdc, text);
            RECT gap{rc.left + 6, rc.top, rc.left + 10 + w, rc.top + tm.tmHeight};
            // Clears the frame line behind the caption, with two pixels to spare on each side: the
            // gap spans 6 to 10 + w and the text 8 to 8 + w. It must follow DrawEdge, or the line
            // would cross the text.
            FillRect(hdc, &gap, bg);
            UiDrawMnemonicText(hdc, rc.left + 8, rc.top, text, !enabled);
        }
    } else {
        FillRect(hdc, &rc, bg);
        int box = 13;
        // Centres the box vertically; in a client area 20 pixels high it starts at (20 - 13) / 2 =
        // 3.
        int by = (rc.top + rc.bottom - box) / 2;
        bool leftText = (hwnd->style & BS_LEFTTEXT) != 0;
        int bx = leftText ? rc.right - box : rc.left;
        RECT b{bx, by, bx + box, by + box};
        COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (IsRadio(t)) {
            HBRUSH white = GetSysColorBrush(s->pushed ? COLOR_BTNFACE : COLOR_WINDOW);
            HGDIOBJ ob = SelectObject(hdc, white);
            HPEN pen = CreatePen(0, 1, GetSysColor(COLOR_BTNSHADOW));
            HGDIOBJ op = SelectObject(hdc, pen);
            Ellipse(hdc, b.left, b.top, b.right, b.bottom);
            // The old pen goes back into the DC first, because a GDI object must not be deleted
            // while it is selected.
            SelectObject(hdc, op);
            DeleteObject(pen);
            SelectObject(hdc, ob);
            if (s->check) {
                HBRUSH dot = CreateSolidBrush(ink);
                HGDIOBJ od = SelectObject(hdc, dot);
                // The null pen leaves the dot without an outline, so only the ink brush shows.
                HGDIOBJ on = SelectObject(hdc, GetStockObject(NULL_PEN));
                Ellipse(hdc, b.left + 4, b.top + 4, b.right - 3, b.bottom - 3);
                SelectObject(hdc, on);
                SelectObject(hdc, od);
                DeleteObject(dot);
            }
        } else {
            // An indeterminate box has the grey face and also gets the tick below, since its check
            // value is not zero.
            FillRect(hdc, &b, GetSysColorBrush(s->pushed || s->check == BST_INDETERMINATE ? COLOR_BTNFACE : COLOR_WINDOW));
            DrawEdge(hdc, &b, EDGE_SUNKEN, BF_RECT);
            if (s->check) {
                for (int d = 0; d < 7; ++d) {
                    int x = b.left + 3 + d;
                    // The tick is seven columns, each three pixels tall. Their tops lie 5, 6, 7,
                    // 6, 5, 4 and 3 pixels below the box top: a short stroke down, then a longer
                    // one up.
                    int y = d < 3 ? b.top + 5 + d : b.top + 7 - (d - 2);
                    for (int k = 0; k < 3; ++k) SetPixel(hdc, x, y + k, ink);
                }
            }
        }
        // With the box on the left, the text starts 17 pixels in: 13 for the box and 4 of space.
        int tx = leftText ? rc.left : rc.left + box + 4;
        UiDrawMnemonicText(hdc, tx, (rc.top + rc.bottom - tm.tmHeight) / 2, text, !enabled);
        // The focus mark surrounds the text and not the whole control, so an empty label shows
        // none.
        if (focus && !text.empty()) {
            RECT f{tx - 1, (rc.top + rc.bottom - tm.tmHeight) / 2 - 1, tx + UiTextWidth(hdc, text) + 1,
                   (rc.top + rc.bottom + tm.tmHeight) / 2 + 1};
            for (int x = f.left; x < f.right; x += 2) {
                SetPixel(hdc, x, f.top, 0);
                SetPixel(hdc, x, f.bottom - 1, 0);
            }
        }
    }
    SelectObject(hdc, oldFont);
}

// UiFontMessage sees each message first and can end it here. The state pointer is fetched before
// the switch, so it is not usable in WM_NCCREATE, which creates the object.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT fontResult = 0;
    if (UiFontMessage(hwnd, msg, wParam, lParam, &fontResult)) return fontResult;
    ButtonState* s = StateOf(hwnd);
    switch (msg) {
    case WM_NCCREATE:
        // Stored before DefWindowProc is called, so that messages arriving from then on find a
        // state object.
        hwnd->ui = new ButtonState;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        delete s;
        hwnd->ui = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        PaintButton(hwnd, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Reports the background as erased without drawing; PaintButton fills what each look needs,
    // which avoids a flash between erase and paint.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: {
        UINT t = TypeOf(hwnd);
        // These codes tell the dialog code which button is the current default. Owner-drawn
        // buttons answer as ordinary push buttons, and group boxes as plain labels.
        if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (t == BS_PUSHBUTTON || t == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (t == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as this message, so it must start a
    // press too or fast clicking would lose every other click.
    case WM_LBUTTONDBLCLK:
        if (TypeOf(hwnd) == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        // Capture keeps moves and the release coming here even when the pointer is outside the
        // button.
        SetCapture(hwnd);
        s->tracking = true;
        s->pushed = true;
        Redraw(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            // Coordinates can be negative while the mouse is captured, so they are extracted as
            // signed values. A repaint happens only when the pointer crosses the edge.
            bool in = PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0;
            if (in != s->pushed) {
                s->pushed = in;
                Redraw(hwnd);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; with tracking still
            // set, that case would treat the release as a cancelled press. The old pushed value is
            // saved because it decides whether this counts as a click: releasing outside does not.
            s->tracking = false;
            bool was = s->pushed;
            s->pushed = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            Redraw(hwnd);
            if (was) Click(hwnd);
        }
        return 0;
    // Losing the capture in the middle of a press cancels it without a click.
    case WM_CAPTURECHANGED:
        if (s->tracking) {
            s->tracking = false;
            s->pushed = false;
            Redraw(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
        // A held key repeats WM_KEYDOWN; the pushed test lets only the first one through. The
        // click itself waits for the key to be released.
        if (wParam == VK_SPACE && !s->pushed) {
            s->pushed = true;
            Redraw(hwnd);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->pushed) {
            s->pushed = false;
            // No separate repaint is needed for the released look, because Click redraws.
            Click(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: Redraw(hwnd); return 0;
    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) Click(hwnd);
        return 0;
    case BM_GETCHECK: return s->check;
    case BM_SETCHECK:
        // Values above 2 are stored as checked, so 5 becomes BST_CHECKED. The conversion to UINT
        // turns negative values into large ones, which end up the same way.
        s->check = UINT(wParam) > 2 ? BST_CHECKED : UINT(wParam);
        Redraw(hwnd);
        return 0;
    case BM_GETSTATE: return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes only the pressed look; it starts no mouse tracking and causes no click.
        s->pushed = wParam != 0;
        Redraw(hwnd);
        return 0;
    case BM_SETSTYLE:
        // Replaces the type bits and keeps the rest of the style; lParam decides whether the
        // change is shown at once.
        hwnd->style = (hwnd->style & ~DWORD(BS_TYPEMASK)) | (DWORD(wParam) & BS_TYPEMASK);
        if (lParam) Redraw(hwnd);
        return 0;
    case WM_SETTEXT: {
        // Runs first so that the redraw shows the new text.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------

struct StaticState {
    // While this is null, DrawIcon32 draws nothing. WM_NCDESTROY frees the state object but not
    // the icon.
    HICON icon = nullptr;
};

void DrawIcon32(HDC hdc, int x, int y, HICON icon) {
    if (!icon || icon->pixels.empty()) return;
    for (int j = 0; j < icon->height; ++j)
        for (int i = 0; i < icon->width; ++i) {
            // Pixels are stored row by row: in an icon 32 wide, column 3 of row 2 is entry 2 * 32
            // + 3 = 67. The top byte is alpha, followed by red, green and blue.
            uint32_t p = icon->pixels[size_t(j) * size_t(icon->width) + size_t(i)];
            // Alpha is a plain on/off test with no blending: 0x80FF0000 draws solid red,
            // 0x7FFF0000 draws nothing.
            if ((p >> 24) < 128) continue;
            SetPixel(hdc, x + i, y + j, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT fontResult = 0;
    if (UiFontMessage(hwnd, msg, wParam, lParam, &fontResult)) return fontResult;
    StaticState* s = static_cast<StaticState*>(hwnd->ui);
    UINT type = hwnd->style & SS_TYPEMASK;
    switch (msg) {
    case WM_NCCREATE: {
        // The local s is set too, because it was read from hwnd->ui before this object existed.
        hwnd->ui = s = new StaticState;
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        if (type == SS_ICON) {
            const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs->lpszName && *cs->lpszName) s->icon = LoadIcon(cs->hInstance, cs->lpszName);
        }
        return r;
    }
    case WM_NCDESTROY:
        delete s;
        hwnd->ui = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse on to the window beneath, so a label takes mouse input
        // only with SS_NOTIFY.
        if (!(hwnd->style & SS_NOTIFY)) return HTTRANSPARENT;
        return HTCLIENT;
    // The previous icon is returned and not destroyed. The control is only invalidated, so the new
    // one appears with the next WM_PAINT.
    case STM_SETICON: {
        HICON old = s->icon;
        s->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return LRESULT(old);
    }
    case STM_GETICON: return LRESULT(s->icon);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        return r;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        if (type == SS_OWNERDRAW) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_STATIC;
            dis.CtlID = UINT(hwnd->id);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = hwnd;
            dis.hDC = hdc;
            dis.rcItem = rc;
            if (GetParent(hwnd)) SendMessage(GetParent(hwnd), WM_DRAWITEM, WPARAM(hwnd->id), LPARAM(&dis));
            // This early return needs its own EndPaint, since every BeginPaint must be matched.
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Sent for the solid rectangles as well, although they do not use the brush.
        HBRUSH bg = CtlBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
        switch (type) {
        case SS_BLACKRECT: FillRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
        case SS_GRAYRECT: FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNSHADOW)); break;
        case SS_WHITERECT: FillRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW)); break;
        // In the frame types the fill comes first, or it would cover the frame.
        case SS_BLACKFRAME: FillRect(hdc, &rc, bg); FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
        case SS_GRAYFRAME: FillRect(hdc, &rc, bg); FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BTNSHADOW)); break;
        case SS_WHITEFRAME: FillRect(hdc, &rc, bg); FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW)); break;
        case SS_ETCHEDFRAME: FillRect(hdc, &rc, bg); DrawEdge(hdc, &rc, EDGE_ETCHED, BF_RECT); break;
        case SS_ICON:
            FillRect(hdc, &rc, bg);
            DrawIcon32(hdc, rc.left, rc.top, s->icon);
            break;
        default: {
            FillRect(hdc, &rc, bg);
            HGDIOBJ old = SelectObject(hdc, UiWindowFont(hwnd));
            SetBkMode(hdc, TRANSPARENT);
            // Only a disabled control sets the text colour here, so a colour the parent chose
            // while handling WM_CTLCOLORSTATIC is kept for an enabled one.
            if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
            // Wrapped, left-aligned text is the starting point. Centre and right add to it, while
            // the two single-line types replace it and so turn wrapping off.
            UINT fmt = DT_WORDBREAK;
            if (type == SS_CENTER) fmt |= DT_CENTER;
            else if (type == SS_RIGHT) fmt |= DT_RIGHT;
            else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) fmt = DT_SINGLELINE;
            if (hwnd->style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
            DrawText(hdc, hwnd->text.c_str(), int(hwnd->text.size()), &rc, fmt);
            SelectObject(hdc, old);
        }
        }
        // Drawn after the content so that the fill does not cover it. It combines with every type
        // except SS_OWNERDRAW, which has already returned.
        if (hwnd->style & SS_SUNKEN) DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Makes the file-local drawing routine available to other code.
void UiDrawIcon(HDC hdc, int x, int y, HICON icon) { DrawIcon32(hdc, x, y, icon); }

void UiRegisterButtonStatic() {
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK reach ButtonProc; STATIC is registered without it.
    UiRegisterLayerClass("BUTTON", ButtonProc, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, IDC_ARROW);
    UiRegisterLayerClass("STATIC", StaticProc, CS_PARENTDC | CS_GLOBALCLASS, IDC_ARROW);
}
