// MDI: the "MDICLIENT" window, its children (captions, borders, activation,
// minimise / maximise / restore), the frame and child default procedures.
#include "platform/user/ui_private.h"
#include "platform/gdi.h"
#include "platform/internal/wm.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The state of one MDI client, hung on the window's ui pointer from WM_NCCREATE to WM_NCDESTROY.
// The handles in it are plain copies that can outlive their windows, so code tests them with
// PlatformIsWindow or UiValidMenu before it follows them.
struct ClientState {
    // Create hands out child ids from here upwards, and DefFrameProc reads menu commands from the
    // same number on as requests to activate a child.
    UINT firstId = 0;
    HWND active = nullptr;
    HWND maximized = nullptr;   // the child whose items are in the frame's menu bar
    // Kept apart from the frame's current menu, so that Sync can still clean the old bar after the
    // frame has been given another one.
    HMENU barWithItems = nullptr;
    std::string frameTitle;     // the frame caption before a child was maximised
};

const char kClientClass[] = "MDICLIENT";

// The ui pointer carries no type, so the class name has to be checked before the cast. Callers
// rely on the null result to recognise windows that are not MDI clients.
ClientState* ClientOf(HWND client) {
    if (!PlatformIsWindow(client) || !client->cls || client->cls->name != kClientClass) return nullptr;
    return static_cast<ClientState*>(client->ui);
}

bool IsMdiChild(HWND hwnd) {
    return PlatformIsWindow(hwnd) && (hwnd->exStyle & WS_EX_MDICHILD) && ClientOf(hwnd->parent);
}

HWND FrameOf(HWND client) { return PlatformIsWindow(client) ? client->parent : nullptr; }

// Returns a copy, so callers can show, move or restack children inside their loops without
// disturbing the list they walk. NextChild and Cascade read it as z-order, front window first.
std::vector<HWND> Children(HWND client) {
    std::vector<HWND> out;
    for (HWND c : client->children)
        if (c->exStyle & WS_EX_MDICHILD) out.push_back(c);
    return out;
}

// Calls DefWindowProc directly instead of sending WM_SETTEXT. The frame's own handler,
// DefFrameProc, would take the composed text as the new base title and call back into this
// function. With the base "App" and a maximised child "Doc1" the caption becomes "App - [Doc1]".
void SetFrameTitle(HWND client, ClientState* s) {
    HWND frame = FrameOf(client);
    if (!frame) return;
    if (s->maximized && PlatformIsWindow(s->maximized)) {
        std::string t = s->frameTitle + " - [" + s->maximized->text + "]";
        DefWindowProc(frame, WM_SETTEXT, 0, LPARAM(t.c_str()));
    } else {
        DefWindowProc(frame, WM_SETTEXT, 0, LPARAM(s->frameTitle.c_str()));
    }
}

// Brings the frame's menu bar and caption in line with the maximised child.
void Sync(HWND client) {
    ClientState* s = ClientOf(client);
    if (!s) return;
    HWND maxChild = nullptr;
    // Two children can be maximised for a moment while one takes over from the other; the later
    // one in the list wins until the next call.
    for (HWND c : Children(client))
        if (c->maximized && (c->style & WS_VISIBLE)) maxChild = c;
    HWND frame = FrameOf(client);
    HMENU bar = frame ? GetMenu(frame) : nullptr;
    // Callers run Sync after nearly any change, so an unchanged state has to cost nothing. The bar
    // is compared as well as the child, because the frame may have swapped its menu while the same
    // child stayed maximised.
    if (maxChild == s->maximized && bar == s->barWithItems) return;
    // The old bar may have been destroyed since the items went in, hence the validity test.
    if (s->barWithItems && UiValidMenu(s->barWithItems)) UiMenuRemoveMdiItems(s->barWithItems);
    s->barWithItems = nullptr;
    // The plain title is read while no child is recorded as maximised. Once one is, the frame's
    // text carries the child's name in brackets, and reading it then would add a second suffix.
    // This has to come before the next assignment.
    if (!s->maximized && frame) s->frameTitle = frame->text;
    s->maximized = maxChild;
    // A frame without a menu bar still gets the new caption. barWithItems then stays null, which
    // matches the null bar on the next call and lets it return early.
    if (maxChild && bar) {
        UiMenuAddMdiItems(bar, maxChild);
        s->barWithItems = bar;
    }
    SetFrameTitle(client, s);
    if (frame) DrawMenuBar(frame);
}

// UiMdiPaintCaption takes the colour from ClientState::active, not from this message, so active
// must be up to date before this is sent; the message only prompts the repaint.
void NcActivate(HWND child, bool on) {
    if (PlatformIsWindow(child)) SendMessage(child, WM_NCACTIVATE, on ? TRUE : FALSE, 0);
}

// The central switch for activation. It records the new child, raises it, hands over the maximised
// state, tells the old child and then the new one, moves the focus and finally syncs the frame. A
// null child just deactivates the current one.
void Activate(HWND client, HWND child) {
    ClientState* s = ClientOf(client);
    if (!s) return;
    if (child && !PlatformIsWindow(child)) return;
    HWND old = s->active;
    // For the child that is already active, only the focus may need to come back, and it is left
    // alone when a control inside the child has it. This return also ends the recursion when the
    // calls below lead back here.
    if (old == child) {
        if (child && GetFocus() != child && !UiIsDescendant(child, GetFocus())) SetFocus(child);
        return;
    }
    // Read before anything is changed, because restoring the old child further down clears the
    // flag.
    bool wasMax = old && PlatformIsWindow(old) && old->maximized;
    // Set before the calls below, since SetWindowPos, ShowWindow and SetFocus can send messages
    // whose handlers call Activate again for the same child.
    s->active = child;
    if (child) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The new child is maximised before the old one is restored, so there is a maximised child
        // throughout and Sync need not strip the menu bar and put the items back in between.
        if (wasMax && !child->maximized) {
            ShowWindow(child, SW_SHOWMAXIMIZED);
            if (PlatformIsWindow(old)) ShowWindow(old, SW_RESTORE);
        }
    }
    // Handlers of the messages sent here may destroy either window, so both are tested again
    // before each use. Both children get the same pair: the deactivated window in wParam, the
    // activated one in lParam.
    if (old && PlatformIsWindow(old)) {
        NcActivate(old, false);
        SendMessage(old, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
    }
    if (child && PlatformIsWindow(child)) {
        NcActivate(child, true);
        SendMessage(child, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
        if (PlatformIsWindow(child)) SetFocus(child);
    }
    Sync(client);
}

// With children A, B, C from front to back, starting at A gives C for next and B for previous. A
// start window that is not in the list gives the front child, and an only child gives itself,
// which WM_MDINEXT then ignores.
HWND NextChild(HWND client, HWND from, bool previous) {
    std::vector<HWND> kids = Children(client);
    if (kids.empty()) return nullptr;
    auto it = std::find(kids.begin(), kids.end(), from);
    if (it == kids.end()) return kids.front();
    // Next goes to the bottom of the z-order (the window least recently active),
    // previous to the one just behind the active window.
    if (!previous) return kids.back() == from ? kids.front() : kids.back();
    size_t i = size_t(it - kids.begin());
    return kids[(i + 1) % kids.size()];
}

// One caption plus the frame above and below it, so a minimised child shows nothing but its
// caption.
int IconHeight() { return GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME); }
constexpr int kIconWidth = 160;

// Fills rows from the bottom left to the right, then upwards. In a client 400 wide, icons go to x
// 0 and 160; a third would end at 480, so it starts a new row above at x 0. Hidden minimised
// children take a slot too.
void ArrangeIcons(HWND client) {
    RECT rc;
    GetClientRect(client, &rc);
    int x = 0, y = rc.bottom - IconHeight();
    for (HWND c : Children(client)) {
        if (!c->minimized) continue;
        // The test for x > 0 keeps the first icon of a row in place when the client is narrower
        // than one icon.
        if (x + kIconWidth > rc.right && x > 0) {
            x = 0;
            y -= IconHeight();
        }
        MoveWindow(c, x, y, kIconWidth, IconHeight(), TRUE);
        x += kIconWidth;
    }
}

// Collects the windows that Cascade and Tile may place. It restores maximised children on the way,
// so both callers run Sync right after it, even when nothing is left to arrange.
std::vector<HWND> Arrangeable(HWND client, bool skipDisabled) {
    std::vector<HWND> out;
    for (HWND c : Children(client)) {
        if (c->maximized) ShowWindow(c, SW_RESTORE);
        if (c->minimized || !(c->style & WS_VISIBLE)) continue;
        if (skipDisabled && (c->style & WS_DISABLED)) continue;
        out.push_back(c);
    }
    return out;
}

void Cascade(HWND client) {
    std::vector<HWND> kids = Arrangeable(client, false);
    Sync(client);
    RECT rc;
    GetClientRect(client, &rc);
    int n = int(kids.size());
    if (!n) return;
    // Each window is offset by one caption and one frame, which leaves the caption of the window
    // behind it in view.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int cw = rc.right, ch = rc.bottom;
    bool icons = false;
    for (HWND c : Children(client)) icons = icons || c->minimized;
    if (icons) ch -= IconHeight();
    // Sized so that the last window ends at the client edge: with width 800, step 24 and four
    // windows, w is 800 - 72 = 728 and the last one starts at 72. With many windows the size stops
    // shrinking at half the client.
    int w = std::max(cw - (n - 1) * step, cw / 2);
    int h = std::max(ch - (n - 1) * step, ch / 2);
    // The bottom of the z-order goes first, so the active window ends in front.
    for (int i = 0; i < n; ++i) {
        HWND c = kids[size_t(n - 1 - i)];
        MoveWindow(c, i * step, i * step, w, h, TRUE);
    }
}

void Tile(HWND client, UINT how) {
    std::vector<HWND> kids = Arrangeable(client, (how & MDITILE_SKIPDISABLED) != 0);
    Sync(client);
    int n = int(kids.size());
    if (!n) return;
    RECT rc;
    GetClientRect(client, &rc);
    int cw = rc.right, ch = rc.bottom;
    bool icons = false;
    for (HWND c : Children(client)) icons = icons || c->minimized;
    if (icons) ch -= IconHeight();
    bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
    // Lines of windows: columns side by side when vertical, rows one above the other when horizontal.
    int lines = n <= 3 ? n : int(std::ceil(std::sqrt(double(n))));
    // "along" is the direction in which the lines follow one another, "across" the direction in
    // which a line is divided among its windows. One loop can so serve both layouts.
    int along = horizontal ? ch : cw;
    int across = horizontal ? cw : ch;
    int k = 0;
    for (int line = 0; line < lines; ++line) {
        // The remainder goes to the last lines, one extra window each. Five windows make three
        // lines holding 1, 2 and 2. There are never more lines than windows, so inLine is at least
        // 1 and the division below is defined.
        int inLine = n / lines + (line >= lines - n % lines ? 1 : 0);
        // Multiplying before dividing makes neighbours share an edge and the last line end exactly
        // at the border: 100 in three lines gives edges 0, 33, 66, 100.
        int a0 = along * line / lines, a1 = along * (line + 1) / lines;
        for (int j = 0; j < inLine; ++j, ++k) {
            int b0 = across * j / inLine, b1 = across * (j + 1) / inLine;
            HWND c = kids[size_t(k)];
            if (horizontal) MoveWindow(c, b0, a0, b1 - b0, a1 - a0, TRUE);
            else MoveWindow(c, a0, b0, a1 - a0, b1 - b0, TRUE);
        }
    }
}

// Passes activation to another child first, then hides the closing one, takes its items off the
// frame and destroys it. WM_CLOSE on a child ends up here through WM_MDIDESTROY.
void Destroy(HWND client, HWND child) {
    ClientState* s = ClientOf(client);
    if (!s || !PlatformIsWindow(child) || child->parent != client) return;
    if (s->active == child) {
        HWND next = nullptr;
        for (HWND c : Children(client))
            if (c != child && !next) next = c;
        // The maximised state has to be handed on here, because active is cleared before Activate
        // runs and Activate then sees no old window to inherit it from.
        if (next && child->maximized) {
            ShowWindow(next, SW_SHOWMAXIMIZED);
        }
        s->active = nullptr;
        if (next) {
            Activate(client, next);
        } else {
            SendMessage(child, WM_MDIACTIVATE, WPARAM(child), 0);
        }
    }
    // The activation messages above run child code, which may already have destroyed this window.
    if (!PlatformIsWindow(child)) return;
    // What lay under the child is painted again once it is gone.
    if (PlatformIsShown(child)) {
        RECT under;
        GetWindowRect(child, &under);
        // The window rectangle is in screen coordinates; it is converted as two points into those
        // of the client.
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&under), 2);
        RedrawWindow(client, &under, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    // The flags are cleared by hand, without ShowWindow, so that Sync stops counting this child
    // while its handle and system menu still exist.
    child->style &= ~DWORD(WS_VISIBLE);
    bool wasMax = child->maximized;
    child->maximized = false;
    if (wasMax || s->maximized == child) Sync(client);
    DestroyWindow(child);
    // Compares the handle only. It covers child procedures that do not pass WM_DESTROY on to
    // DefMDIChildProc, where active is cleared as well.
    if (s->active == child) s->active = nullptr;
    Sync(client);
    if (!s->active) SetFocus(client);
}

// Builds the child hidden and in normal state, then applies minimise, maximise and show to the
// finished window. It returns null if creation fails or if the child is destroyed while being
// shown.
HWND Create(HWND client, const MDICREATESTRUCT* mcs) {
    ClientState* s = ClientOf(client);
    if (!s || !mcs) return nullptr;
    DWORD style = mcs->style;
    // A new child also opens maximised when the active one is maximised.
    bool wantMax = (style & WS_MAXIMIZE) || (s->active && PlatformIsWindow(s->active) && s->active->maximized);
    bool wantMin = (style & WS_MINIMIZE) != 0;
    bool visible = (style & WS_VISIBLE) != 0;
    // The state bits are held back for ShowWindow below. WS_POPUP is removed because it conflicts
    // with WS_CHILD.
    DWORD cs = (style & ~DWORD(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE | WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS |
               WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    RECT rc;
    GetClientRect(client, &rc);
    int count = int(Children(client).size());
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int x = mcs->x, y = mcs->y, w = mcs->cx, h = mcs->cy;
    if (x == CW_USEDEFAULT) {
        // Each existing child shifts the next by one step, wrapping at half the client size. With
        // step 24 and width 800, the child after 17 others lands at 408 % 400 = 8. The max guards
        // against a modulo by zero in a client without size.
        x = (count * step) % std::max(1, int(rc.right / 2));
        y = (count * step) % std::max(1, int(rc.bottom / 2));
    }
    if (w == CW_USEDEFAULT) {
        w = rc.right * 3 / 4;
        h = rc.bottom * 3 / 4;
    }
    // The lowest id from the first child id that no child has (ids stay unique
    // when children close out of order).
    UINT id = s->firstId;
    // The break skips the increment, so id stays at the first free value. With firstId 100 and
    // children 100 and 102, the new child gets 101.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (HWND c : Children(client)) taken = taken || c->id == id;
        if (!taken) break;
    }
    // The caller's MDICREATESTRUCT travels as the creation parameter, so the child's window
    // procedure can read it during creation. The id goes in the menu argument, as for other child
    // windows.
    HWND child = CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, cs, x, y, w, h, client,
                                reinterpret_cast<HMENU>(uintptr_t(id)), static_cast<HINSTANCE>(mcs->hOwner),
                                const_cast<MDICREATESTRUCT*>(mcs));
    if (!child) return nullptr;
    if (wantMax && !wantMin) {
        HWND old = s->active;
        // Sync counts a maximised child only if it has WS_VISIBLE, and showing it can already
        // trigger a Sync, so the bit is set beforehand.
        child->style |= WS_VISIBLE;
        ShowWindow(child, SW_SHOWMAXIMIZED);
        if (PlatformIsWindow(old) && old->maximized) ShowWindow(old, SW_RESTORE);
    } else if (visible) {
        ShowWindow(child, wantMin ? SW_SHOWMINNOACTIVE : SW_SHOW);
        if (wantMin) ArrangeIcons(client);
    }
    if (!PlatformIsWindow(child)) return nullptr;
    if (child->style & WS_VISIBLE) Activate(client, child);
    Sync(client);
    return child;
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ClientState* s = ClientOf(hwnd);
    switch (msg) {
    case WM_NCCREATE: {
        // Sets the local s too, because it was looked up before the state existed.
        hwnd->ui = s = new ClientState;
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs->lpCreateParams)
            s->firstId = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams)->idFirstChild;
        if (hwnd->parent) s->frameTitle = hwnd->parent->text;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
        // The frame's menu bar can outlive the client, and its items would go on naming a child
        // that no longer exists.
        if (s && s->barWithItems && UiValidMenu(s->barWithItems)) UiMenuRemoveMdiItems(s->barWithItems);
        delete s;
        // With ui back at null, ClientOf finds no state, and late calls from the frame or a child
        // fall back to default handling.
        hwnd->ui = nullptr;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_MDICREATE: return LRESULT(Create(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY: Destroy(hwnd, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE: {
        HWND c = reinterpret_cast<HWND>(wParam);
        // Handles that are dead or belong to another parent are ignored; the other messages that
        // name a child in wParam are screened the same way.
        if (PlatformIsWindow(c) && c->parent == hwnd) Activate(hwnd, c);
        return 0;
    }
    case WM_MDIGETACTIVE:
        // The lParam pointer is optional. It receives whether the active child is maximised, while
        // the return value is the child itself.
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = s->active && PlatformIsWindow(s->active) && s->active->maximized;
        return LRESULT(PlatformIsWindow(s->active) ? s->active : nullptr);
    case WM_MDIRESTORE: {
        HWND c = reinterpret_cast<HWND>(wParam);
        if (PlatformIsWindow(c) && c->parent == hwnd) {
            ShowWindow(c, SW_RESTORE);
            Sync(hwnd);
        }
        return 0;
    }
    case WM_MDIMAXIMIZE: {
        HWND c = reinterpret_cast<HWND>(wParam);
        if (PlatformIsWindow(c) && c->parent == hwnd) {
            ShowWindow(c, SW_SHOWMAXIMIZED);
            Activate(hwnd, c);
            Sync(hwnd);
        }
        return 0;
    }
    case WM_MDINEXT: {
        HWND from = wParam ? reinterpret_cast<HWND>(wParam) : s->active;
        HWND next = NextChild(hwnd, from, lParam != 0);
        if (next && next != from) {
            if (!lParam && PlatformIsWindow(from))
                SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Activate(hwnd, next);
        }
        return 0;
    }
    case WM_MDICASCADE: Cascade(hwnd); return TRUE;
    case WM_MDITILE: Tile(hwnd, UINT(wParam)); return TRUE;
    case WM_MDIICONARRANGE: ArrangeIcons(hwnd); return 0;
    case WM_MDISETMENU: return 0;
    case WM_SIZE:
        // A maximised child has to follow the new size, and the icons are anchored to the bottom
        // edge, so both are placed again.
        for (HWND c : Children(hwnd))
            if (c->maximized) {
                RECT rc;
                GetClientRect(hwnd, &rc);
                MoveWindow(c, 0, 0, rc.right, rc.bottom, TRUE);
            }
        ArrangeIcons(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
        // The last step of the focus chain: DefFrameProc passes the focus from the frame to the
        // client, and the client passes it to the active child.
        if (s->active && PlatformIsWindow(s->active)) SetFocus(s->active);
        return 0;
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Caption buttons of a child caption, in window coordinates: close, maximise/restore, minimise.
void CaptionButtons(HWND hwnd, RECT out[3]) {
    // Painting and hit testing both take the buttons from here, so what is drawn and what reacts
    // stay the same. With b 4, ch 18 and w 200, size is 14: close spans x 180 to 194 and maximise
    // 164 to 178.
    int b = GetSystemMetrics(SM_CXFRAME);
    int ch = GetSystemMetrics(SM_CYCAPTION) - 1;
    int w = hwnd->rect.right - hwnd->rect.left;
    int size = ch - 4;
    for (int i = 0; i < 3; ++i) {
        int right = w - b - 2 - i * (size + 2);
        out[i] = RECT{right - size, b + 2, right, b + 2 + size};
    }
}

}  // namespace

// A maximised child has neither frame nor caption, so its insets are zero and the client area is
// the whole window. When the result is false, insets is left untouched.
bool UiMdiClientInsets(HWND hwnd, RECT* insets) {
    if (!IsMdiChild(hwnd) || !hwnd->maximized) return false;
    *insets = RECT{0, 0, 0, 0};
    return true;
}

// WS_CAPTION consists of two bits, and both must be set; a plain border shares one of them and
// must not count as a caption. UiMdiHitTest uses the same test.
void UiMdiPaintCaption(HWND hwnd, HDC hdc) {
    if (!IsMdiChild(hwnd) || hwnd->maximized || (hwnd->style & WS_CAPTION) != WS_CAPTION) return;
    int b = GetSystemMetrics(SM_CXFRAME);
    int ch = GetSystemMetrics(SM_CYCAPTION) - 1;
    RECT buttons[3];
    CaptionButtons(hwnd, buttons);
    HGDIOBJ old = SelectObject(hdc, UiDefaultFont());
    SetBkMode(hdc, TRANSPARENT);
    ClientState* s = ClientOf(hwnd->parent);
    bool active = s && s->active == hwnd;
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The text ends just before the minimise button, the leftmost of the three. DT_NOPREFIX keeps
    // an ampersand in a title from turning into an underline.
    RECT text{b + 4, b, buttons[2].left - 2, b + ch};
    DrawText(hdc, hwnd->text.c_str(), int(hwnd->text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    for (int i = 0; i < 3; ++i) {
        RECT r = buttons[i];
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        COLORREF ink = GetSysColor(COLOR_BTNTEXT);
        if (i == 0) {
            for (int d = -3; d <= 3; ++d) {
                SetPixel(hdc, cx + d, cy + d, ink);
                SetPixel(hdc, cx + d, cy - d, ink);
            }
        } else if (i == 1) {
            RECT m{cx - 4, cy - 3, cx + 4, cy + 4};
            FrameRect(hdc, &m, GetSysColorBrush(COLOR_BTNTEXT));
        } else {
            RECT m{cx - 3, cy + 2, cx + 3, cy + 4};
            FillRect(hdc, &m, GetSysColorBrush(COLOR_BTNTEXT));
        }
    }
    SelectObject(hdc, old);
}

// HTNOWHERE covers both a window without such a caption and a point beside the buttons. The point
// is converted to window coordinates, which is what CaptionButtons works in.
LRESULT UiMdiHitTest(HWND hwnd, POINT screen) {
    if (!IsMdiChild(hwnd) || hwnd->maximized || (hwnd->style & WS_CAPTION) != WS_CAPTION) return HTNOWHERE;
    RECT wr = PlatformWindowScreenRect(hwnd);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    RECT buttons[3];
    CaptionButtons(hwnd, buttons);
    if (PtInRect(&buttons[0], p)) return HTCLOSE;
    if (PtInRect(&buttons[1], p)) return HTMAXBUTTON;
    if (PtInRect(&buttons[2], p)) return HTMINBUTTON;
    return HTNOWHERE;
}

// A press anywhere in the non-client area activates the child first. The commands are posted, not
// sent, so this click is finished before the child is resized or destroyed. A true result means
// the message was used up.
bool UiMdiMouse(HWND hwnd, UINT msg, WPARAM hit, POINT) {
    if (!IsMdiChild(hwnd)) return false;
    if (msg == WM_NCLBUTTONDOWN) {
        Activate(hwnd->parent, hwnd);
        switch (hit) {
        case HTCLOSE: PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); return true;
        // On a minimised child the middle button restores instead of maximising.
        case HTMAXBUTTON: PostMessage(hwnd, WM_SYSCOMMAND, hwnd->minimized ? SC_RESTORE : SC_MAXIMIZE, 0); return true;
        case HTMINBUTTON: PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); return true;
        default: return hit == HTCAPTION;
        }
    }
    if (msg == WM_NCLBUTTONDBLCLK && hit == HTCAPTION) {
        PostMessage(hwnd, WM_SYSCOMMAND, hwnd->minimized ? SC_RESTORE : SC_MAXIMIZE, 0);
        return true;
    }
    return false;
}

void UiRegisterMdiClass() {
    UiRegisterLayerClass(kClientClass, ClientProc, CS_DBLCLKS, IDC_ARROW);
}

LRESULT WINAPI DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
    ClientState* s = ClientOf(client);
    switch (msg) {
    case WM_COMMAND:
        if (s) {
            UINT id = LOWORD(wParam);
            std::vector<HWND> kids = Children(client);
            // An lParam of zero means a menu item or accelerator, not a control. An id in the
            // child range activates that child; other commands go on to the active child below.
            if (lParam == 0 && id >= s->firstId && id < s->firstId + kids.size()) {
                for (HWND c : kids)
                    if (c->id == id) {
                        if (c->minimized) ShowWindow(c, SW_RESTORE);
                        Activate(client, c);
                        return 0;
                    }
            }
            if (s->active && PlatformIsWindow(s->active)) return SendMessage(s->active, WM_COMMAND, wParam, lParam);
        }
        return 0;
    case WM_SIZE:
        if (client && PlatformIsWindow(client)) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            // The client fills the whole frame. A frame that keeps other windows beside it has to
            // size the client itself and not pass WM_SIZE on to here.
            MoveWindow(client, 0, 0, rc.right, rc.bottom, TRUE);
        }
        return 0;
    case WM_SETFOCUS:
        if (client && PlatformIsWindow(client)) SetFocus(client);
        return 0;
    case WM_SETTEXT:
        if (s) {
            // The text becomes the new base title, and the name of a maximised child is added
            // again by SetFrameTitle.
            s->frameTitle = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            SetFrameTitle(client, s);
            return TRUE;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT WINAPI DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = PlatformIsWindow(hwnd) ? hwnd->parent : nullptr;
    ClientState* s = ClientOf(client);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_SIZE: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        // A new size may come with a change of the maximised state, so the frame's bar and caption
        // are checked after each one.
        Sync(client);
        return r;
    }
    case WM_CHILDACTIVATE:
        Activate(client, hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        Activate(client, hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
        // Covers focus that arrives by another way than Activate. Activate records the child
        // before it moves the focus, so its own change does not come back in.
        if (s->active != hwnd) Activate(client, hwnd);
        return 0;
    // Closing goes through the client, which activates another child before this one is destroyed.
    case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, WPARAM(hwnd), 0); return 0;
    case WM_DESTROY:
        // A child destroyed without WM_MDIDESTROY takes its bar items and title with it.
        if (s->active == hwnd) s->active = nullptr;
        if (hwnd->maximized) {
            // The flag must go before Sync, which would otherwise still find this child. After a
            // WM_MDIDESTROY it is already false and this block is skipped.
            hwnd->maximized = false;
            Sync(client);
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a WM_SYSCOMMAND code internally, so they are masked
        // off before the comparison.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE: SendMessage(client, WM_MDIMAXIMIZE, WPARAM(hwnd), 0); return 0;
        case SC_RESTORE: SendMessage(client, WM_MDIRESTORE, WPARAM(hwnd), 0); return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            Sync(client);
            ArrangeIcons(client);
            return 0;
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, WPARAM(hwnd), 0); return 0;
        case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, WPARAM(hwnd), 1); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        // Comes after the default handling, since SetFrameTitle reads the text stored there.
        if (s->maximized == hwnd) SetFrameTitle(client, s);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return r;
    }
    case WM_NCACTIVATE: {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return TRUE;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Meant for the message loop, before the message is translated. Ctrl+F4 closes the active child;
// Ctrl+F6 and Ctrl+Tab move to the next one, or to the previous with Shift. FALSE leaves the
// message to the caller.
BOOL WINAPI TranslateMDISysAccel(HWND client, LPMSG msg) {
    ClientState* s = ClientOf(client);
    if (!s || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // GetKeyState is negative while a key is down, so this demands Ctrl down and Alt up.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
    HWND active = PlatformIsWindow(s->active) ? s->active : nullptr;
    if (!active || (active->style & WS_DISABLED)) return FALSE;
    switch (msg->wParam) {
    case VK_F4: SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0); return TRUE;
    case VK_F6:
    case VK_TAB: SendMessage(client, WM_MDINEXT, WPARAM(active), GetKeyState(VK_SHIFT) < 0 ? 1 : 0); return TRUE;
    default: return FALSE;
    }
}
