// Windows: creation and destruction, the tree and z-order, text, geometry,
// showing and moving.
#include "platform/user/wm_private.h"
#include "platform/internal/kernel.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

// Keeps the window tree and applies every change to it: creation, destruction, z-order, geometry,
// visibility and enabling. Top-level windows stand in gTopLevels and children in their parent's
// list, both ordered from front to back. Geometry changes run through ApplyRect, which updates the
// record, surface and backend first and sends WM_MOVE and WM_SIZE last. Window procedures run
// synchronously inside WmSend and may destroy any window, so code checks WmValid after sending
// before it goes on. A destroyed window leaves the live set, but its record is kept, so a stale
// handle can still be tested.
std::vector<HWND> gTopLevels;
// Optional callbacks through which menu and frame code adds to the non-client area; each pointer
// is tested before it is called.
PlatformNonClientHooks gPlatformNonClientHooks;

namespace {

// Live window records, and the records of destroyed windows, kept so stale
// handles are recognised as dead instead of aliasing a new window. Both live
// as long as the program, past static destruction.
std::unordered_set<HWND>& gLive = *new std::unordered_set<HWND>;
std::vector<HWND>& gDestroyed = *new std::vector<HWND>;
int gCascade = 0;

// The list depends on the current parent, so a window must be unlinked before its parent field
// changes.
std::vector<HWND>& Siblings(HWND hwnd) { return hwnd->parent ? hwnd->parent->children : gTopLevels; }

void Unlink(HWND hwnd) {
    std::vector<HWND>& list = Siblings(hwnd);
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Climbs from the child and tells each ancestor, always naming the original child. It stops at the
// first window that isn't a child or has WS_EX_NOPARENTNOTIFY. A handler may destroy windows on
// the way: their records stay readable and WmSend ignores them.
void ParentNotify(HWND child, UINT event) {
    HWND h = child;
    while (h->parent && (h->style & WS_CHILD) && !(h->exStyle & WS_EX_NOPARENTNOTIFY)) {
        WmSend(h->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, child->id), LPARAM(child));
        h = h->parent;
    }
}

POINT ClientOriginInParent(HWND hwnd) {
    return POINT{hwnd->rect.left + hwnd->client.left, hwnd->rect.top + hwnd->client.top};
}

// Packs the client width in the low word and the height in the high word, as WM_SIZE expects.
LPARAM ClientSizeParam(HWND hwnd) {
    return MAKELPARAM(hwnd->client.right - hwnd->client.left, hwnd->client.bottom - hwnd->client.top);
}

// During creation WM_SIZE goes before WM_MOVE, later it is the other way round. The second message
// needs the WmValid check because the handler of the first may have destroyed the window.
void SendSizeAndMove(HWND hwnd, bool moved, bool sized, bool createOrder) {
    WPARAM kind = hwnd->maximized ? SIZE_MAXIMIZED : hwnd->minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    POINT o = ClientOriginInParent(hwnd);
    if (createOrder) {
        if (sized) WmSend(hwnd, WM_SIZE, kind, ClientSizeParam(hwnd));
        if (moved && WmValid(hwnd)) WmSend(hwnd, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
    } else {
        if (moved) WmSend(hwnd, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
        if (sized && WmValid(hwnd)) WmSend(hwnd, WM_SIZE, kind, ClientSizeParam(hwnd));
    }
}

// The parent's client area a window covers (parent client coordinates).
void InvalidateUnder(HWND hwnd, const RECT& rect) {
    if (hwnd->parent) WmInvalidate(hwnd->parent, &rect, true, false, kWmAllChildren);
}

void ChooseActiveAfter(HWND gone) {
    // Acts only if the active window was the one going away or lies inside it; otherwise the
    // activation is left alone.
    if (WmActive() != gone && !WmIsDescendant(gone, WmActive())) return;
    HWND next = nullptr;
    if (gone->owner && PlatformIsShown(gone->owner) && !(gone->owner->style & WS_DISABLED))
        next = gone->owner;
    // Without a usable owner, the frontmost shown and enabled top-level window is taken. If there
    // is none, next stays null and nothing is active.
    for (size_t i = 0; !next && i < gTopLevels.size(); ++i) {
        HWND t = gTopLevels[i];
        if (t != gone && PlatformIsShown(t) && !(t->style & WS_DISABLED) && !(t->style & WS_CHILD)) next = t;
    }
    WmActivateTop(next, WA_ACTIVE);
}

// WM_DESTROY goes to the parent before its children, so a handler still finds its child windows
// alive. The child list is copied because handlers can change it.
void SendDestroy(HWND hwnd) {
    WmSend(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> kids = hwnd->children;
    for (HWND c : kids)
        if (WmValid(c)) SendDestroy(c);
}

// Second pass of destruction: children are freed before their parent, so WM_NCDESTROY runs from
// the bottom up. It is sent while the window is still in gLive, since WmSend drops messages to
// dead windows.
void FreeWindow(HWND hwnd) {
    std::vector<HWND> kids = hwnd->children;
    for (HWND c : kids)
        if (WmValid(c)) FreeWindow(c);
    WmSend(hwnd, WM_NCDESTROY, 0, 0);
    if (gPlatformNonClientHooks.windowFreed) gPlatformNonClientHooks.windowFreed(hwnd);
    PlatformForgetWindowDCs(hwnd);
    WmRemoveWindowMessages(hwnd);
    WmForgetPaint(hwnd);
    if (!hwnd->parent && WmBackend()) WmBackend()->closeWindow(hwnd);
    Unlink(hwnd);
    gLive.erase(hwnd);
    hwnd->magic = 0;
    hwnd->children.clear();
    // Swapping with an empty vector gives the pixel memory back; clear() would keep the capacity
    // in a record that is never deleted.
    std::vector<uint32_t>().swap(hwnd->pixels);
    hwnd->surface = PlatformSurface{nullptr, 0, 0};
    // The record is kept rather than deleted, so its address can't be reused for a new window.
    gDestroyed.push_back(hwnd);
}

SIZE ScreenSize() {
    const PlatformBackend* b = WmBackend();
    // Without a backend the screen counts as 1024 by 768, so sizes and metrics still work.
    return b ? b->screenSize() : SIZE{1024, 768};
}

// The common path for moving and sizing. An unchanged rectangle returns at once without messages,
// so callers that need a WM_SIZE in that case send it themselves. The window may be gone on
// return, because the messages come last.
void ApplyRect(HWND hwnd, const RECT& r, bool repaint) {
    RECT old = hwnd->rect;
    RECT oldClient = hwnd->client;
    if (std::memcmp(&old, &r, sizeof r) == 0) return;
    hwnd->rect = r;
    WmLayoutClient(hwnd);
    bool sized = (old.right - old.left) != (r.right - r.left) || (old.bottom - old.top) != (r.bottom - r.top);
    bool moved = old.left != r.left || old.top != r.top;
    if (!hwnd->parent) {
        // The pixel buffer is resized before the backend moves the window, so the backend already
        // has a surface of the new size.
        if (sized) WmResizeSurface(hwnd);
        if (WmBackend()) WmBackend()->moveWindow(hwnd, r);
    }
    if (repaint && PlatformIsShown(hwnd)) {
        if (hwnd->parent) {
            // Only the part of the old place that the new one leaves free is repainted in the
            // parent. Moving from x 0..100 to 20..120 invalidates the strip 0..20.
            RectList uncovered{old};
            WmSubtract(&uncovered, r);
            for (const RECT& u : uncovered) InvalidateUnder(hwnd, u);
            WmInvalidate(hwnd, nullptr, true, true, kWmAllChildren);
        } else if (sized) {
            WmInvalidate(hwnd, nullptr, true, true, kWmAllChildren);
        }
    }
    // The client area can change size while the outer size stays, for instance when a hook now
    // returns another menu height, and that also calls for WM_SIZE.
    bool clientSized = (oldClient.right - oldClient.left) != (hwnd->client.right - hwnd->client.left) ||
                       (oldClient.bottom - oldClient.top) != (hwnd->client.bottom - hwnd->client.top);
    SendSizeAndMove(hwnd, moved, sized || clientSized, false);
}

void RaiseOwned(HWND top) {
    if (!top) return;
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    // Collected first, because the loop below reorders gTopLevels.
    for (HWND t : gTopLevels)
        if (t->owner == top) owned.push_back(t);
    // Going backwards while inserting at the front keeps the relative order: for A above B, B is
    // inserted first and then A.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        Unlink(*it);
        gTopLevels.insert(gTopLevels.begin(), *it);
    }
}

void SetZOrder(HWND hwnd, HWND after) {
    std::vector<HWND>& list = Siblings(hwnd);
    // Removed before the search for the other window, so the insert position is counted in a list
    // without hwnd.
    Unlink(hwnd);
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        list.insert(list.begin(), hwnd);
    } else if (after == HWND_BOTTOM) {
        list.push_back(hwnd);
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        // A window that isn't among the siblings can't serve as a reference, so hwnd goes to the
        // front.
        if (it == list.end()) list.insert(list.begin(), hwnd);
        else list.insert(it + 1, hwnd);
    }
    if (!hwnd->parent && (after == HWND_TOP || after == HWND_TOPMOST)) RaiseOwned(hwnd);
}

// Changes only the window's own WS_VISIBLE bit and returns its former state. An unchanged state
// does nothing, so WM_SHOWWINDOW is sent only on a real change. SetWindowPos passes sendMessage as
// false.
bool ShowState(HWND hwnd, bool show, bool sendMessage) {
    bool was = (hwnd->style & WS_VISIBLE) != 0;
    if (was == show) return was;
    if (sendMessage) {
        // Sent while the style still has the old state. The handler may destroy the window, hence
        // the check that follows.
        WmSend(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!WmValid(hwnd)) return was;
    }
    if (show) {
        hwnd->style |= WS_VISIBLE;
        if (!hwnd->parent && WmBackend()) WmBackend()->showWindow(hwnd, true);
        WmInvalidate(hwnd, nullptr, true, true, kWmAllChildren);
    } else {
        hwnd->style &= ~DWORD(WS_VISIBLE);
        if (hwnd->parent) {
            // The bit is already cleared here, and the parent repaints what the child covered.
            InvalidateUnder(hwnd, hwnd->rect);
        } else {
            if (WmBackend()) WmBackend()->showWindow(hwnd, false);
            ChooseActiveAfter(hwnd);
        }
    }
    return was;
}

// A child fills its parent's client area, in that area's coordinates; a top-level window fills the
// whole screen.
RECT MaximizedRect(HWND hwnd) {
    if (hwnd->parent) {
        RECT c = WmClientRectLocal(hwnd->parent);
        return c;
    }
    SIZE s = ScreenSize();
    return RECT{0, 0, s.cx, s.cy};
}

}  // namespace

// ---------------------------------------------------------------------------
// Tree helpers

void WmRaiseTop(HWND top) {
    top = WmValid(top);
    // Children are ignored; only the order of top-level windows is changed here.
    if (!top || top->parent) return;
    SetZOrder(top, HWND_TOP);
}

HWND WmValid(HWND hwnd) {
    // The set is searched before anything is read through the pointer, so an arbitrary value can
    // be tested without being dereferenced. Returning the handle allows the form hwnd =
    // WmValid(hwnd).
    if (!hwnd || gLive.find(hwnd) == gLive.end() || hwnd->magic != kWindowMagic) return nullptr;
    return hwnd;
}

bool PlatformIsWindow(HWND hwnd) { return WmValid(hwnd) != nullptr; }

// A reference to the live list: a caller that sends messages while walking it must copy it first,
// since windows can come and go.
const std::vector<HWND>& PlatformTopLevelWindows() { return gTopLevels; }

// A window counts as its own descendant here; IsChild excludes that case.
bool WmIsDescendant(HWND ancestor, HWND hwnd) {
    if (!ancestor) return false;
    for (HWND h = WmValid(hwnd); h; h = h->parent)
        if (h == ancestor) return true;
    return false;
}

HWND PlatformTopLevelOf(HWND hwnd) {
    hwnd = WmValid(hwnd);
    while (hwnd && hwnd->parent) hwnd = hwnd->parent;
    return hwnd;
}

bool PlatformIsShown(HWND hwnd) {
    // Each window up to the top needs WS_VISIBLE, so a child with its own bit set is still not
    // shown while its parent is hidden.
    for (HWND h = WmValid(hwnd); h; h = h->parent)
        if (!(h->style & WS_VISIBLE)) return false;
    return hwnd != nullptr;
}

// Calls the window procedure directly, without the queue. A dead window or one without a procedure
// gives 0, which can't be told from a real answer of 0, so callers test WmValid themselves.
LRESULT WmSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!WmValid(hwnd) || !hwnd->proc) return 0;
    return hwnd->proc(hwnd, msg, wParam, lParam);
}

// Recurses with WmClientOriginInTop up to the top-level window, whose corner is (0, 0). A child at
// (10, 20) in a top-level window whose client area starts at (0, 19) gets (10, 39).
POINT WmWindowOriginInTop(HWND hwnd) {
    if (!hwnd->parent) return POINT{0, 0};
    POINT p = WmClientOriginInTop(hwnd->parent);
    return POINT{p.x + hwnd->rect.left, p.y + hwnd->rect.top};
}

POINT WmClientOriginInTop(HWND hwnd) {
    POINT p = WmWindowOriginInTop(hwnd);
    return POINT{p.x + hwnd->client.left, p.y + hwnd->client.top};
}

POINT WmClientOriginOnScreen(HWND hwnd) {
    HWND top = PlatformTopLevelOf(hwnd);
    POINT p = WmClientOriginInTop(hwnd);
    // rect of a top-level window is in screen coordinates, so adding its corner completes the
    // conversion. The window must be live, otherwise top is null.
    return POINT{p.x + top->rect.left, p.y + top->rect.top};
}

RECT WmClientRectLocal(HWND hwnd) {
    return RECT{0, 0, hwnd->client.right - hwnd->client.left, hwnd->client.bottom - hwnd->client.top};
}

RECT PlatformWindowScreenRect(HWND hwnd) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return RECT{0, 0, 0, 0};
    HWND top = PlatformTopLevelOf(hwnd);
    POINT o = WmWindowOriginInTop(hwnd);
    o.x += top->rect.left;
    o.y += top->rect.top;
    return RECT{o.x, o.y, o.x + hwnd->rect.right - hwnd->rect.left, o.y + hwnd->rect.bottom - hwnd->rect.top};
}

RECT PlatformClientScreenRect(HWND hwnd) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return RECT{0, 0, 0, 0};
    POINT o = WmClientOriginOnScreen(hwnd);
    RECT c = WmClientRectLocal(hwnd);
    return WmOffset(c, o.x, o.y);
}

// Widths of the non-client edges. A child with WS_CAPTION gets a border of 3 and a caption of 19 -
// 1 = 18, so its insets are 3 left, 21 top, 3 right and 3 bottom; WS_VSCROLL raises the right one
// to 19.
RECT WmDefaultInsets(DWORD style, DWORD exStyle, bool topLevel) {
    int b = 0;
    int caption = 0;
    if (!topLevel) {
        if (style & WS_THICKFRAME) b = 4;
        else if (style & WS_DLGFRAME) b = 3;
        else if (style & WS_BORDER) b = 1;
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both have to be present; a plain
        // mask test would also accept a simple border.
        if ((style & WS_CAPTION) == WS_CAPTION) caption = GetSystemMetrics(SM_CYCAPTION) - 1;
    } else if (!(style & (WS_DLGFRAME | WS_THICKFRAME)) && (style & WS_BORDER)) {
        // Captions and sizing frames of top-level windows belong to the desktop.
        b = 1;
    }
    if (exStyle & WS_EX_CLIENTEDGE) b += 2;
    if (exStyle & WS_EX_STATICEDGE) b += 1;
    RECT in{b, b + caption, b, b};
    if (style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

void WmLayoutClient(HWND hwnd) {
    RECT in = WmDefaultInsets(hwnd->style, hwnd->exStyle, hwnd->parent == nullptr);
    int width = hwnd->rect.right - hwnd->rect.left;
    int height = hwnd->rect.bottom - hwnd->rect.top;
    // The menu height is added before the inset hook runs, so that hook sees and may change the
    // total.
    if (gPlatformNonClientHooks.menuBarHeight) in.top += gPlatformNonClientHooks.menuBarHeight(hwnd, width);
    if (gPlatformNonClientHooks.clientInsets) gPlatformNonClientHooks.clientInsets(hwnd, &in);
    RECT c{in.left, in.top, width - in.right, height - in.bottom};
    // A window smaller than its edges gets an empty client area rather than an inverted one: width
    // 10 with a right inset of 16 gives -6, which is raised to the left edge.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    hwnd->client = c;
}

// Gives a top-level window a pixel buffer of its outer size and keeps the overlapping part of the
// old picture; new pixels are zero. The same size with an existing buffer does nothing.
void WmResizeSurface(HWND top) {
    int w = std::max(0, int(top->rect.right - top->rect.left));
    int h = std::max(0, int(top->rect.bottom - top->rect.top));
    if (w == top->surface.width && h == top->surface.height && top->surface.pixels) return;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
    for (int y = 0; y < std::min(h, top->surface.height); ++y)
        for (int x = 0; x < std::min(w, top->surface.width); ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] = top->pixels[size_t(y) * size_t(top->surface.width) + size_t(x)];
    top->pixels.swap(pixels);
    // The surface holds a raw pointer into the vector, so it has to be set again after the swap.
    top->surface = PlatformSurface{top->pixels.empty() ? nullptr : top->pixels.data(), w, h};
    if (WmBackend()) WmBackend()->openWindow(top, top->rect);
}

// For changes that leave the outer rectangle alone, such as another style or menu. It lays the
// client area out again, repaints without the children, and sends WM_SIZE only if the client size
// changed.
void PlatformRecalcNonClient(HWND hwnd) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return;
    RECT old = hwnd->client;
    WmLayoutClient(hwnd);
    if (PlatformIsShown(hwnd)) WmInvalidate(hwnd, nullptr, true, true, kWmNoChildren);
    if ((old.right - old.left) != (hwnd->client.right - hwnd->client.left) ||
        (old.bottom - old.top) != (hwnd->client.bottom - hwnd->client.top))
        SendSizeAndMove(hwnd, false, true, false);
}

// ---------------------------------------------------------------------------
// Creation and destruction

HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // The class, the parent and the child rule are checked first, so a failure here sets an error
    // and leaves no window behind.
    PlatformWindowClass* cls = PlatformFindClass(className);
    if (!cls) {
        SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    if (parent == HWND_BROADCAST || (parent && !WmValid(parent))) {
        SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }

    HWND hwnd = new HWND__;
    hwnd->magic = kWindowMagic;
    hwnd->cls = cls;
    hwnd->proc = cls->proc;
    // The visible and maximised bits are left out for now and applied at the end through
    // ShowWindow. With WS_VISIBLE already set, ShowState would see no change and skip
    // WM_SHOWWINDOW and the repaint.
    hwnd->style = style & ~DWORD(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    hwnd->exStyle = exStyle;
    hwnd->instance = instance;
    hwnd->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    hwnd->extra.assign(WmWindowExtraSlots(cls), 0);
    if (child) {
        hwnd->parent = parent;
        // For a child the menu argument carries its control id instead of a menu.
        hwnd->id = UINT_PTR(menu);
    } else {
        // The owner is always a top-level window: passing a child as parent makes its top-level
        // window the owner.
        hwnd->owner = PlatformTopLevelOf(parent);
        hwnd->menu = menu;
    }

    // Default placement.
    SIZE screen = ScreenSize();
    if (x == CW_USEDEFAULT) {
        if (child) {
            x = 0;
            y = 0;
        } else {
            // Default positions step by 24 pixels and repeat after eight windows: 0, 24 and so on
            // to 168, then 0 again. A default x also replaces y.
            x = 24 * (gCascade % 8);
            y = x;
            ++gCascade;
        }
    }
    if (width == CW_USEDEFAULT) {
        if (child) {
            width = 0;
            height = 0;
        } else {
            // Three quarters of the screen: 768 by 576 on a 1024 by 768 screen. As with x, a
            // default width also replaces the height.
            width = screen.cx * 3 / 4;
            height = screen.cy * 3 / 4;
        }
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    hwnd->rect = RECT{x, y, x + width, y + height};

    // The window must be live, linked and laid out before the first message: WmSend drops messages
    // to unknown handles, and handlers may already ask for the client area.
    gLive.insert(hwnd);
    Siblings(hwnd).insert(Siblings(hwnd).begin(), hwnd);
    if (!child) {
        // The new window already stands in front; this lifts all windows of the same owner above
        // the rest while keeping their order.
        RaiseOwned(hwnd->owner);
        WmResizeSurface(hwnd);
    }
    WmLayoutClient(hwnd);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
    // The procedure sees the style as it was asked for, with the bits that the record doesn't have
    // yet.
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // A zero answer refuses the window. The handler may also have destroyed it itself, so
    // DestroyWindow is called only if it is still live.
    if (!WmSend(hwnd, WM_NCCREATE, 0, LPARAM(&cs)) || !WmValid(hwnd)) {
        if (WmValid(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    // Here only -1 refuses; 0 is the normal answer. WmSend never returns -1 for a window that
    // died, so the validity test is separate.
    if (WmSend(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1 || !WmValid(hwnd)) {
        if (WmValid(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    hwnd->created = true;
    SendSizeAndMove(hwnd, true, true, true);
    if (!WmValid(hwnd)) return nullptr;
    if (child) {
        ParentNotify(hwnd, WM_CREATE);
        if (!WmValid(hwnd)) return nullptr;
    }
    if ((style & WS_MAXIMIZE) && !child) {
        if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else {
            // A hidden window is maximised without being shown. Its normal rectangle is saved
            // first, so a later SW_RESTORE can return to it.
            hwnd->restoreRect = hwnd->rect;
            hwnd->maximized = true;
            hwnd->style |= WS_MAXIMIZE;
            ApplyRect(hwnd, MaximizedRect(hwnd), false);
        }
    } else if (style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    // Showing sends messages, and a handler may have destroyed the window by now.
    if (!WmValid(hwnd)) return nullptr;
    // MDI code maximises its children itself; the style bit stays for it to read.
    if (child && (style & WS_MAXIMIZE)) hwnd->style |= WS_MAXIMIZE;
    return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    // A handler that calls DestroyWindow again during the teardown gets TRUE and starts nothing
    // new.
    if (hwnd->destroying) return TRUE;
    hwnd->destroying = true;

    if (!hwnd->parent) {
        // Owned windows go before their owner. The list is copied because each DestroyWindow
        // changes gTopLevels.
        std::vector<HWND> owned;
        for (HWND t : gTopLevels)
            if (t->owner == hwnd) owned.push_back(t);
        for (HWND o : owned) DestroyWindow(o);
    } else {
        ParentNotify(hwnd, WM_DESTROY);
    }
    if (WmValid(hwnd) && (hwnd->style & WS_VISIBLE)) {
        // Read before the bit is cleared, since PlatformIsShown depends on it. This path doesn't
        // use ShowState, so no WM_SHOWWINDOW is sent.
        bool wasShown = PlatformIsShown(hwnd);
        hwnd->style &= ~DWORD(WS_VISIBLE);
        if (hwnd->parent) {
            if (wasShown) InvalidateUnder(hwnd, hwnd->rect);
        } else if (WmBackend()) {
            WmBackend()->showWindow(hwnd, false);
        }
    }
    // Another window is activated before the messages of destruction go out, while this one is
    // already hidden and so can't be chosen.
    if (!hwnd->parent) ChooseActiveAfter(hwnd);
    WmWindowDestroyed(hwnd);
    // Two passes: WM_DESTROY reaches the tree while its windows still exist, then FreeWindow sends
    // WM_NCDESTROY and takes the records out of use.
    SendDestroy(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Tree

HWND WINAPI GetParent(HWND hwnd) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return nullptr;
    if (hwnd->parent) return hwnd->parent;
    // Only a popup reports its owner as parent; other top-level windows give null even if they
    // have one.
    return (hwnd->style & WS_POPUP) ? hwnd->owner : nullptr;
}

// Returns the former parent, so null means either a failure or a window that was top-level before.
// The style bits are not changed.
HWND WINAPI SetParent(HWND child, HWND newParent) {
    child = WmValid(child);
    if (!child) return nullptr;
    if (newParent && !WmValid(newParent)) return nullptr;
    // Refuses the window itself and its descendants as the new parent; such a cycle would make the
    // walks up the parent chain endless.
    if (newParent && WmIsDescendant(child, newParent)) return nullptr;
    HWND old = child->parent;
    if (old == newParent) return old;
    bool shown = PlatformIsShown(child);
    // Done before the unlinking, while rect still refers to the old parent.
    if (shown && old) InvalidateUnder(child, child->rect);
    Unlink(child);
    HWND wasTop = old ? nullptr : child;
    child->parent = newParent;
    if (newParent) {
        child->owner = nullptr;
        if (wasTop) {
            // A child draws on the surface of its top-level window, so its own backend window and
            // pixels are given up.
            if (WmBackend()) WmBackend()->closeWindow(child);
            std::vector<uint32_t>().swap(child->pixels);
            child->surface = PlatformSurface{nullptr, 0, 0};
        }
    }
    Siblings(child).insert(Siblings(child).begin(), child);
    // The opposite case: a window that becomes top-level needs a buffer and a backend window of
    // its own.
    if (!newParent) WmResizeSurface(child);
    // The insets differ between children and top-level windows, so the client area is worked out
    // again even though rect stays the same.
    WmLayoutClient(child);
    // The window keeps its DCs: each drawing call finds the window's place on
    // its new top-level surface, and an own DC lasts as long as its window.
    if (PlatformIsShown(child)) WmInvalidate(child, nullptr, true, true, kWmAllChildren);
    return old;
}

HWND WINAPI GetDesktopWindow() {
    // The desktop is not a window of ours; the null handle stands for it
    // (GetDC(NULL) is the screen).
    return nullptr;
}

HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return nullptr;
    if (cmd == GW_CHILD) return hwnd->children.empty() ? nullptr : hwnd->children.front();
    if (cmd == GW_OWNER) return hwnd->owner;
    std::vector<HWND>& list = Siblings(hwnd);
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end()) return nullptr;
    switch (cmd) {
    // The front of the list is the top of the z-order, so "next" means the window just below and
    // "previous" the one just above.
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hwnd) {
    if (!hwnd) return gTopLevels.empty() ? nullptr : gTopLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

namespace {
// Visits each child before its own children, top to bottom. The copied list and the WmValid checks
// allow the callback to destroy windows; a false answer ends the whole walk.
bool EnumTree(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    std::vector<HWND> kids = parent->children;
    for (HWND c : kids) {
        if (!WmValid(c)) continue;
        if (!proc(c, lParam)) return false;
        if (WmValid(c) && !EnumTree(c, proc, lParam)) return false;
    }
    return true;
}
}  // namespace

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    if (!parent) return EnumWindows(proc, lParam);
    parent = WmValid(parent);
    if (!parent) return FALSE;
    return EnumTree(parent, proc, lParam) ? TRUE : FALSE;
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> tops = gTopLevels;
    for (HWND t : tops)
        if (WmValid(t) && !proc(t, lParam)) return FALSE;
    return TRUE;
}

// Returns the frontmost match. A null class or title matches everything, the title must match
// exactly including case, and an unknown class ends the search at once.
HWND WINAPI FindWindow(LPCSTR className, LPCSTR windowName) {
    PlatformWindowClass* cls = className ? PlatformFindClass(className) : nullptr;
    if (className && !cls) return nullptr;
    for (HWND t : gTopLevels) {
        if (cls && t->cls != cls) continue;
        if (windowName && t->text != windowName) continue;
        return t;
    }
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    hwnd = WmValid(hwnd);
    return hwnd && hwnd->parent ? int(hwnd->id) : 0;
}

BOOL WINAPI IsWindow(HWND hwnd) { return WmValid(hwnd) ? TRUE : FALSE; }

BOOL WINAPI IsWindowVisible(HWND hwnd) { return PlatformIsShown(hwnd) ? TRUE : FALSE; }

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    hwnd = WmValid(hwnd);
    // Looks at the window's own bit only: a child of a disabled window still counts as enabled.
    return hwnd && !(hwnd->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    hwnd = WmValid(hwnd);
    return hwnd && hwnd->minimized ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    hwnd = WmValid(hwnd);
    return hwnd && hwnd->maximized ? TRUE : FALSE;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    hwnd = WmValid(hwnd);
    return hwnd && parent && hwnd != parent && WmIsDescendant(parent, hwnd) ? TRUE : FALSE;
}

// Returns whether the window was disabled before, not whether the call worked. WM_ENABLE is sent
// only when the state changes.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    bool wasDisabled = (hwnd->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        hwnd->style &= ~DWORD(WS_DISABLED);
        WmSend(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        hwnd->style |= WS_DISABLED;
        // A disabled window must not keep the keyboard or the mouse, so focus and capture are
        // taken away if they lie anywhere inside it.
        if (WmIsDescendant(hwnd, GetFocus())) SetFocus(nullptr);
        if (WmIsDescendant(hwnd, GetCapture())) ReleaseCapture();
        WmSend(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Text

BOOL WINAPI SetWindowText(HWND hwnd, LPCSTR text) {
    if (!WmValid(hwnd)) return FALSE;
    // Goes through WM_SETTEXT, so a control that handles its own text gets to see the change; a
    // null text is sent as an empty one.
    return SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int max) {
    if (!buffer || max <= 0) return 0;
    // Cleared first, so the caller has a terminated string even when the window is dead.
    buffer[0] = '\0';
    if (!WmValid(hwnd)) return 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(max), LPARAM(buffer)));
}

int WINAPI GetWindowTextLength(HWND hwnd) {
    if (!WmValid(hwnd)) return 0;
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---------------------------------------------------------------------------
// Geometry

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    hwnd = WmValid(hwnd);
    if (!hwnd || !rect) return FALSE;
    *rect = WmClientRectLocal(hwnd);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    // The null handle stands for the desktop, so it gives the full screen.
    if (!hwnd) {
        SIZE s = ScreenSize();
        *rect = RECT{0, 0, s.cx, s.cy};
        return TRUE;
    }
    if (!WmValid(hwnd)) return FALSE;
    *rect = PlatformWindowScreenRect(hwnd);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT pt) {
    hwnd = WmValid(hwnd);
    if (!hwnd || !pt) return FALSE;
    POINT o = WmClientOriginOnScreen(hwnd);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT pt) {
    hwnd = WmValid(hwnd);
    if (!hwnd || !pt) return FALSE;
    POINT o = WmClientOriginOnScreen(hwnd);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    if ((from && !WmValid(from)) || (to && !WmValid(to))) return 0;
    POINT a = from ? WmClientOriginOnScreen(from) : POINT{0, 0};
    POINT b = to ? WmClientOriginOnScreen(to) : POINT{0, 0};
    // The shift is the difference of the two client origins, with null meaning the screen. From
    // (100, 50) to (30, 20) each point moves by (70, 30), and the same pair is returned packed.
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

namespace {
// Deepest visible window under a screen point; enabledOnly skips disabled windows.
HWND ChildAt(HWND parent, POINT screen, bool enabledOnly) {
    RECT client = PlatformClientScreenRect(parent);
    // A point on the window's border or caption belongs to the window itself, so its children are
    // not searched.
    if (!PtInRect(&client, screen)) return parent;
    for (HWND c : parent->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        RECT r = PlatformWindowScreenRect(c);
        if (!PtInRect(&r, screen)) continue;
        // A disabled child passes the point to its parent; siblings below it are not tried.
        if (enabledOnly && (c->style & WS_DISABLED)) return parent;
        return ChildAt(c, screen, enabledOnly);
    }
    return parent;
}
}  // namespace

HWND WmWindowAtPoint(POINT screen, bool enabledOnly) {
    for (HWND t : gTopLevels) {
        if (!(t->style & WS_VISIBLE)) continue;
        if (!PtInRect(&t->rect, screen)) continue;
        // A disabled top-level window still covers what lies behind it, so the result is null and
        // not the next window down.
        if (enabledOnly && (t->style & WS_DISABLED)) return nullptr;
        return ChildAt(t, screen, enabledOnly);
    }
    return nullptr;
}

HWND WINAPI WindowFromPoint(POINT pt) { return WmWindowAtPoint(pt, true); }

// Takes client coordinates and looks at direct children only, hidden and disabled ones included. A
// point in no child gives the parent, one outside the client area gives null.
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT pt) {
    parent = WmValid(parent);
    if (!parent) return nullptr;
    RECT c = WmClientRectLocal(parent);
    if (!PtInRect(&c, pt)) return nullptr;
    for (HWND h : parent->children)
        if (PtInRect(&h->rect, pt)) return h;
    return parent;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    // The same insets as in WmLayoutClient, so the result fits the client area asked for. A child
    // with only WS_BORDER turns 0, 0, 100, 50 into -1, -1, 101, 51.
    RECT in = WmDefaultInsets(style, exStyle, !(style & WS_CHILD));
    if (menu) in.top += GetSystemMetrics(SM_CYMENU);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

// ---------------------------------------------------------------------------
// Showing, moving and z-order

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    bool was = (hwnd->style & WS_VISIBLE) != 0;
    bool topLevel = !(hwnd->style & WS_CHILD);
    bool activate = false;
    switch (cmd) {
    case SW_HIDE:
        ShowState(hwnd, false, true);
        return was;
    case SW_SHOWMAXIMIZED:
        if (!hwnd->maximized) {
            // A minimised window already has its normal rectangle in restoreRect, so that one is
            // kept.
            if (!hwnd->minimized) hwnd->restoreRect = hwnd->rect;
            hwnd->maximized = true;
            hwnd->minimized = false;
            hwnd->style = (hwnd->style | WS_MAXIMIZE) & ~DWORD(WS_MINIMIZE);
            ShowState(hwnd, true, true);
            if (!WmValid(hwnd)) return was;
            RECT target = MaximizedRect(hwnd);
            // ApplyRect sends nothing for an unchanged rectangle, so a window that already fills
            // its target gets the WM_SIZE for its new state here.
            if (std::memcmp(&target, &hwnd->rect, sizeof target) == 0) SendSizeAndMove(hwnd, false, true, false);
            else ApplyRect(hwnd, target, true);
        } else {
            ShowState(hwnd, true, true);
        }
        activate = topLevel;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (!hwnd->minimized) {
            // When maximised, rect is the full area; saving it would lose the normal rectangle
            // that SW_RESTORE needs.
            if (!hwnd->maximized) hwnd->restoreRect = hwnd->rect;
            hwnd->minimized = true;
            hwnd->style |= WS_MINIMIZE;
            SendSizeAndMove(hwnd, false, true, false);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        // Shown first, then put back to restoreRect, so the repaint in ApplyRect finds a visible
        // window.
        ShowState(hwnd, true, true);
        if (!WmValid(hwnd)) return was;
        if (hwnd->maximized || hwnd->minimized) {
            hwnd->maximized = false;
            hwnd->minimized = false;
            hwnd->style &= ~DWORD(WS_MAXIMIZE | WS_MINIMIZE);
            RECT target = hwnd->restoreRect;
            if (std::memcmp(&target, &hwnd->rect, sizeof target) == 0) SendSizeAndMove(hwnd, false, true, false);
            else ApplyRect(hwnd, target, true);
        }
        activate = topLevel;
        break;
    case SW_SHOW:
        ShowState(hwnd, true, true);
        activate = topLevel;
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    // Unknown commands show the window without activating it.
    default:
        ShowState(hwnd, true, true);
        break;
    }
    if (activate && WmValid(hwnd) && !(hwnd->style & WS_DISABLED)) WmActivateTop(hwnd, WA_ACTIVE);
    return was;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    // Negative sizes become 0, so right and bottom never lie before left and top.
    ApplyRect(hwnd, RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)}, repaint != FALSE);
    return TRUE;
}

// Works in a fixed order: hide, z-order, place and size, frame, show, activate. The steps that
// send messages are followed by a validity check before the next one uses the window.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    bool redraw = !(flags & SWP_NOREDRAW);
    if (flags & SWP_HIDEWINDOW) ShowState(hwnd, false, false);
    if (!WmValid(hwnd)) return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        if (after == HWND_TOPMOST) hwnd->exStyle |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) hwnd->exStyle &= ~DWORD(WS_EX_TOPMOST);
        std::vector<HWND>& list = Siblings(hwnd);
        // The index is compared with the one after SetZOrder, so a call that doesn't change the
        // order causes no repaint.
        auto before = std::find(list.begin(), list.end(), hwnd) - list.begin();
        SetZOrder(hwnd, after);
        auto now = std::find(list.begin(), list.end(), hwnd) - list.begin();
        // Another order of overlapping children shows other pixels.
        if (before != now && redraw && hwnd->parent && PlatformIsShown(hwnd)) InvalidateUnder(hwnd, hwnd->rect);
    }
    RECT r = hwnd->rect;
    // The move shifts the whole rectangle and keeps its size; the size step then counts from the
    // new corner.
    if (!(flags & SWP_NOMOVE)) r = WmOffset(r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    ApplyRect(hwnd, r, redraw);
    if (!WmValid(hwnd)) return FALSE;
    if (flags & SWP_FRAMECHANGED) PlatformRecalcNonClient(hwnd);
    if (flags & SWP_SHOWWINDOW) ShowState(hwnd, true, false);
    if (!WmValid(hwnd)) return FALSE;
    if (!(flags & SWP_NOACTIVATE) && !(hwnd->style & WS_CHILD) && PlatformIsShown(hwnd) &&
        !(hwnd->style & WS_DISABLED))
        WmActivateTop(hwnd, WA_ACTIVE);
    return TRUE;
}

BOOL WINAPI BringWindowToTop(HWND hwnd) {
    // SWP_NOACTIVATE is not passed, so a shown and enabled top-level window is also activated.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---------------------------------------------------------------------------
// Metrics and system colours

int WINAPI GetSystemMetrics(int index) {
    SIZE s = ScreenSize();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: return s.cx;
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED: return s.cy;
    // The screen height less one caption: 768 - 19 = 749.
    case SM_CYFULLSCREEN: return s.cy - 19;
    case SM_CXVSCROLL:
    case SM_CYVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_MOUSEPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;
    }
}

DWORD WINAPI GetSysColor(int index) {
    // The classic desktop scheme.
    static const COLORREF colors[] = {
        RGB(192, 192, 192),  // COLOR_SCROLLBAR
        RGB(0, 128, 128),    // COLOR_BACKGROUND
        RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
        RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
        RGB(192, 192, 192),  // COLOR_MENU
        RGB(255, 255, 255),  // COLOR_WINDOW
        RGB(0, 0, 0),        // COLOR_WINDOWFRAME
        RGB(0, 0, 0),        // COLOR_MENUTEXT
        RGB(0, 0, 0),        // COLOR_WINDOWTEXT
        RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
        RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
        RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
        RGB(128, 128, 128),  // COLOR_APPWORKSPACE
        RGB(0, 0, 128),      // COLOR_HIGHLIGHT
        RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192),  // COLOR_BTNFACE
        RGB(128, 128, 128),  // COLOR_BTNSHADOW
        RGB(128, 128, 128),  // COLOR_GRAYTEXT
        RGB(0, 0, 0),        // COLOR_BTNTEXT
        RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
        RGB(0, 0, 0),        // COLOR_3DDKSHADOW
        RGB(223, 223, 223),  // COLOR_3DLIGHT
        RGB(0, 0, 0),        // COLOR_INFOTEXT
        RGB(255, 255, 225),  // COLOR_INFOBK
    };
    // The position in the table is the COLOR_ index, so entries must keep their order. An index
    // outside it gives 0, which is also the value of black.
    if (index < 0 || size_t(index) >= sizeof colors / sizeof colors[0]) return 0;
    return colors[index];
}
