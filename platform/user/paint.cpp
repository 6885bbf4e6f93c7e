// Painting: update regions, BeginPaint / EndPaint, immediate repaints,
// scrolling, where windows draw (surfaces and visible areas) and the screen.
#include "platform/user/wm_private.h"
#include "platform/internal/testing.h"

#include <algorithm>
#include <cstdio>
#include <png.h>

namespace {

// Paint requests are recorded as state on the window: one bounding update rectangle plus flags for
// erasing, frame and internal paint. The message loop, or an immediate repaint, later turns that
// state into WM_NCPAINT, WM_ERASEBKGND and WM_PAINT, and BeginPaint clears it before the window
// draws. Child windows draw into the pixel surface of their top-level window, limited to a list of
// visible rectangles, and finished areas are handed to the back end. The screen is a separate
// buffer composed from those surfaces on demand, and drawing on it is copied back to the windows.
// Sent messages can destroy windows, so handles are checked again after sends.
std::vector<uint32_t> gScreenPixels;
// Its pixels point into gScreenPixels, so it has to be set again whenever that vector is resized.
// Its address also serves to recognise the screen in PlatformMarkSurfaceChanged.
PlatformSurface gScreen{nullptr, 0, 0};

// The client rectangle is relative to the window's own corner. A window 100 by 50 with client
// {0,0,100,50} has no frame; with client {2,2,98,48} it has one.
bool HasFrame(HWND hwnd) {
    return hwnd->client.left != 0 || hwnd->client.top != 0 ||
           hwnd->client.right != hwnd->rect.right - hwnd->rect.left ||
           hwnd->client.bottom != hwnd->rect.bottom - hwnd->rect.top;
}

// The flag is cleared before the send, so a handler that asks for a new frame sets it afresh
// instead of having the request wiped out. The handler may destroy the window, so hwnd needs
// another WmValid before further use. A frameless window just loses the flag.
void FlushFrame(HWND hwnd) {
    if (!hwnd->frameNeeded) return;
    hwnd->frameNeeded = false;
    if (HasFrame(hwnd)) WmSend(hwnd, WM_NCPAINT, 1, 0);
}

bool NeedsPaint(HWND hwnd) { return hwnd->hasUpdate || hwnd->internalPaint; }

// Under the clip rule, a parent with WS_CLIPCHILDREN keeps its children out of the operation,
// because its own painting does not touch their pixels.
bool IncludeChildren(HWND hwnd, WmChildren mode) {
    return mode == kWmAllChildren || (mode == kWmChildrenByClipRule && !(hwnd->style & WS_CLIPCHILDREN));
}

// Depth-first search that returns a parent before its children, so that children paint on top of
// it. A hidden window, or one with redraw off, hides its whole subtree from the search. Pending
// frames are painted along the way.
HWND FindIn(HWND hwnd) {
    if (!(hwnd->style & WS_VISIBLE) || hwnd->redrawOff) return nullptr;
    FlushFrame(hwnd);
    if (!WmValid(hwnd)) return nullptr;
    if (NeedsPaint(hwnd)) return hwnd;
    // A frame handler run by the recursion can create or destroy children, so the loop walks a
    // copy and checks each handle.
    std::vector<HWND> kids = hwnd->children;
    for (HWND c : kids) {
        if (!WmValid(c)) continue;
        HWND found = FindIn(c);
        if (found) return found;
    }
    return nullptr;
}

RECT ClientInTop(HWND hwnd) {
    POINT o = WmClientOriginInTop(hwnd);
    return WmOffset(WmClientRectLocal(hwnd), o.x, o.y);
}

RECT WindowInTop(HWND hwnd) {
    POINT o = WmWindowOriginInTop(hwnd);
    return RECT{o.x, o.y, o.x + hwnd->rect.right - hwnd->rect.left, o.y + hwnd->rect.bottom - hwnd->rect.top};
}

// The result is in surface coordinates of the top-level window. The list starts with the window's
// own rectangle, is cut to the surface and to the client area of each ancestor, then loses what
// covering siblings and children occupy. Other top-level windows are not subtracted, since they
// have surfaces of their own.
RectList VisibleArea(HWND hwnd, bool wholeWindow) {
    RectList list;
    if (!PlatformIsShown(hwnd)) return list;
    HWND top = PlatformTopLevelOf(hwnd);
    list.push_back(wholeWindow ? WindowInTop(hwnd) : ClientInTop(hwnd));
    WmIntersect(&list, RECT{0, 0, top->surface.width, top->surface.height});
    for (HWND h = hwnd; h->parent; h = h->parent) {
        HWND p = h->parent;
        WmIntersect(&list, ClientInTop(p));
        if (h->style & WS_CLIPSIBLINGS) {
            for (HWND s : p->children) {
                // The children list runs from front to back, so siblings before h cover it and
                // those after it do not.
                if (s == h) break;
                if (s->style & WS_VISIBLE) WmSubtract(&list, WindowInTop(s));
            }
        }
    }
    // A 100 by 100 client area with a visible child at {20,20,40,40} keeps 10000 - 400 = 9600
    // pixels, split over several rectangles.
    if (hwnd->style & WS_CLIPCHILDREN)
        for (HWND c : hwnd->children)
            if (c->style & WS_VISIBLE) WmSubtract(&list, WindowInTop(c));
    return list;
}

// Takes client coordinates, moves them into the top-level surface and cuts them to its size. An
// empty result never reaches the back end.
void Present(HWND hwnd, const RECT& clientRect) {
    HWND top = PlatformTopLevelOf(hwnd);
    if (!top || !WmBackend()) return;
    POINT o = WmClientOriginInTop(hwnd);
    RECT r = WmIntersectRect(WmOffset(clientRect, o.x, o.y), RECT{0, 0, top->surface.width, top->surface.height});
    if (!WmRectEmpty(r)) WmBackend()->present(top, r);
}

// Erases ahead of WM_PAINT. The update rectangle stays pending, so the window still gets its
// WM_PAINT, but with eraseNeeded cleared BeginPaint will not erase a second time.
void EraseNow(HWND hwnd) {
    FlushFrame(hwnd);
    if (!hwnd->eraseNeeded || !hwnd->hasUpdate) return;
    hwnd->eraseNeeded = false;
    // A copy, because the erase handler may invalidate and change the window's own rectangle
    // before Present uses this one.
    RECT clip = hwnd->update;
    HDC hdc = PlatformAcquirePaintDC(hwnd, &clip);
    if (!hdc) return;
    WmSend(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0);
    if (WmValid(hwnd)) PlatformReleasePaintDC(hwnd, hdc);
    if (WmValid(hwnd)) Present(hwnd, clip);
}

// A null rect drops the whole pending update. Frame and internal paint requests are not touched
// here.
void ValidateIn(HWND hwnd, const RECT* rect) {
    if (!hwnd->hasUpdate) return;
    if (!rect) {
        hwnd->hasUpdate = false;
        hwnd->eraseNeeded = false;
        hwnd->update = RECT{0, 0, 0, 0};
        return;
    }
    RECT rest;
    // SubtractRect can only cut when the remainder is a rectangle. From {0,0,100,100}, validating
    // {0,0,100,40} leaves {0,40,100,100}, while validating {10,10,20,20} leaves everything
    // pending. It returns FALSE when nothing remains.
    if (!SubtractRect(&rest, &hwnd->update, rect)) {
        hwnd->hasUpdate = false;
        hwnd->eraseNeeded = false;
        hwnd->update = RECT{0, 0, 0, 0};
    } else {
        hwnd->update = rest;
    }
}

// Calls fn on the window, then on children that overlap rect, with the rectangle translated to
// each one's client coordinates. A null rect is passed to the first window as null, and its
// children get their part of the full client area. Hidden children are visited too.
void ForEachAffected(HWND hwnd, const RECT* rect, WmChildren mode, void (*fn)(HWND, const RECT*, void*), void* ctx) {
    fn(hwnd, rect, ctx);
    if (!IncludeChildren(hwnd, mode)) return;
    RECT area = rect ? *rect : WmClientRectLocal(hwnd);
    std::vector<HWND> kids = hwnd->children;
    for (HWND c : kids) {
        if (!WmValid(c)) continue;
        RECT overlap = WmIntersectRect(area, c->rect);
        if (WmRectEmpty(overlap)) continue;
        // Child rectangles are in parent client coordinates. For a child at (50,20) whose client
        // area starts 2 pixels in, parent point (60,30) becomes (60-52, 30-22) = (8,8). Points on
        // the child's frame come out negative.
        RECT sub = WmOffset(overlap, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
        ForEachAffected(c, &sub, mode == kWmAllChildren ? kWmAllChildren : kWmChildrenByClipRule, fn, ctx);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Update regions

void WmInvalidate(HWND hwnd, const RECT* rect, bool erase, bool frame, WmChildren children) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return;
    RECT full = WmClientRectLocal(hwnd);
    RECT r = rect ? WmIntersectRect(*rect, full) : full;
    if (!WmRectEmpty(r)) {
        // One bounding rectangle stands for the region: {0,0,10,10} joined with {90,90,100,100}
        // becomes {0,0,100,100}. This may repaint too much but never too little.
        hwnd->update = hwnd->hasUpdate ? WmUnionRect(hwnd->update, r) : r;
        hwnd->hasUpdate = true;
        // The erase request accumulates: a later call without erase does not cancel an earlier one
        // that is still pending.
        if (erase) hwnd->eraseNeeded = true;
    }
    if (frame) hwnd->frameNeeded = true;
    if (!IncludeChildren(hwnd, children)) return;
    RECT area = rect ? *rect : full;
    for (HWND c : hwnd->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        RECT overlap = WmIntersectRect(area, c->rect);
        if (WmRectEmpty(overlap)) continue;
        RECT sub = WmOffset(overlap, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
        // The child's frame lies inside the parent's invalid area as well, so it is requested even
        // when the caller asked for no frame on the parent.
        WmInvalidate(c, &sub, erase, true, children == kWmAllChildren ? kWmAllChildren : kWmChildrenByClipRule);
    }
}

// A null root searches the top-level windows from front to back. With a root, PlatformIsShown is
// asked first, because FindIn looks at visibility from the root downwards and knows nothing of its
// ancestors.
HWND WmFindPaintWindow(HWND root) {
    if (root) {
        root = WmValid(root);
        return root && PlatformIsShown(root) ? FindIn(root) : nullptr;
    }
    std::vector<HWND> tops = gTopLevels;
    for (HWND t : tops) {
        if (!WmValid(t)) continue;
        HWND found = FindIn(t);
        if (found) return found;
    }
    return nullptr;
}

// Sends WM_PAINT straight to the window procedure, ahead of anything queued, parent first and then
// the children. Windows with nothing pending get no WM_PAINT, though their children are still
// visited.
void WmPaintNow(HWND hwnd, WmChildren children) {
    if (!WmValid(hwnd) || !PlatformIsShown(hwnd)) return;
    FlushFrame(hwnd);
    if (WmValid(hwnd) && NeedsPaint(hwnd) && !hwnd->redrawOff) WmSend(hwnd, WM_PAINT, 0, 0);
    if (!WmValid(hwnd) || !IncludeChildren(hwnd, children)) return;
    std::vector<HWND> kids = hwnd->children;
    // Painting one child may destroy the next; the check at the start of the recursive call
    // catches such stale handles.
    for (HWND c : kids) WmPaintNow(c, children == kWmAllChildren ? kWmAllChildren : kWmChildrenByClipRule);
}

// Needs a non-null handle. The update rectangle itself may keep its old value, since it counts
// only while hasUpdate is set.
void WmForgetPaint(HWND hwnd) {
    hwnd->hasUpdate = false;
    hwnd->eraseNeeded = false;
    hwnd->frameNeeded = false;
    hwnd->internalPaint = false;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // A null handle repaints the whole desktop of windows, with frames and all descendants, and
    // rect is ignored.
    if (!hwnd) {
        std::vector<HWND> tops = gTopLevels;
        for (HWND t : tops) WmInvalidate(t, nullptr, erase != FALSE, true, kWmAllChildren);
        return TRUE;
    }
    if (!WmValid(hwnd)) return FALSE;
    WmInvalidate(hwnd, rect, erase != FALSE, false, kWmChildrenByClipRule);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    ForEachAffected(hwnd, rect, kWmChildrenByClipRule, [](HWND h, const RECT* r, void*) { ValidateIn(h, r); },
                    nullptr);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    bool has = hwnd->hasUpdate && !WmRectEmpty(hwnd->update);
    // The rectangle is copied out before erasing, as the erase handler may change it. The return
    // value likewise tells what was pending on entry. The region is not validated by this call.
    if (rect) *rect = has ? hwnd->update : RECT{0, 0, 0, 0};
    if (has && erase) EraseNow(hwnd);
    return has ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    if (!WmValid(hwnd)) return FALSE;
    WmPaintNow(hwnd, kWmAllChildren);
    return TRUE;
}

// The flags are handled in a fixed order: invalidate, validate, drop the erase request, then paint
// or erase at once. Immediate painting therefore sees the result of the earlier steps in the same
// call.
BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (!hwnd) {
        std::vector<HWND> tops = gTopLevels;
        for (HWND t : tops) RedrawWindow(t, nullptr, nullptr, flags);
        return TRUE;
    }
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    // A region is repainted as a whole: more than it asks for, never less.
    if (region) rect = nullptr;
    // RDW_ALLCHILDREN wins when both child flags are given; with neither, WS_CLIPCHILDREN decides.
    WmChildren mode = (flags & RDW_ALLCHILDREN) ? kWmAllChildren
                      : (flags & RDW_NOCHILDREN) ? kWmNoChildren
                                                 : kWmChildrenByClipRule;
    if (flags & RDW_INVALIDATE) {
        WmInvalidate(hwnd, rect, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, mode);
        if (flags & RDW_INTERNALPAINT) hwnd->internalPaint = true;
    }
    if (flags & RDW_VALIDATE) {
        // The lambda must convert to a plain function pointer and so cannot capture; the flags
        // travel through ctx. A local is enough because the walk ends before this block does.
        UINT f = flags;
        ForEachAffected(
            hwnd, rect, mode,
            [](HWND h, const RECT* r, void* ctx) {
                UINT fl = *static_cast<UINT*>(ctx);
                ValidateIn(h, r);
                if (fl & RDW_NOFRAME) h->frameNeeded = false;
                if (fl & RDW_NOINTERNALPAINT) h->internalPaint = false;
            },
            &f);
    }
    if (flags & RDW_NOERASE) hwnd->eraseNeeded = false;
    if (flags & RDW_UPDATENOW) {
        // Erasing needs no step of its own here, since BeginPaint does it while WM_PAINT is
        // handled.
        WmPaintNow(hwnd, mode);
    } else if (flags & RDW_ERASENOW) {
        ForEachAffected(hwnd, nullptr, mode, [](HWND h, const RECT*, void*) { if (PlatformIsShown(h)) EraseNow(h); },
                        nullptr);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// BeginPaint / EndPaint

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    hwnd = WmValid(hwnd);
    if (!hwnd || !ps) return nullptr;
    FlushFrame(hwnd);
    if (!WmValid(hwnd)) return nullptr;
    RECT paint = hwnd->hasUpdate ? hwnd->update : RECT{0, 0, 0, 0};
    bool erase = hwnd->eraseNeeded;
    // The pending state is cleared before WM_ERASEBKGND is sent and before the caller draws. An
    // invalidation made during painting thus starts a new region and leads to another WM_PAINT
    // instead of being lost.
    hwnd->hasUpdate = false;
    hwnd->eraseNeeded = false;
    hwnd->internalPaint = false;
    hwnd->update = RECT{0, 0, 0, 0};
    *ps = PAINTSTRUCT{};
    ps->rcPaint = paint;
    ps->hdc = PlatformAcquirePaintDC(hwnd, &ps->rcPaint);
    if (!ps->hdc) return nullptr;
    hwnd->inPaint = true;
    ps->fErase = FALSE;
    // fErase tells the caller that the background is still to be erased: it is TRUE when the
    // handler returned 0. An internal paint with an empty rectangle sends no erase message.
    if (erase && !WmRectEmpty(paint)) ps->fErase = WmSend(hwnd, WM_ERASEBKGND, WPARAM(ps->hdc), 0) ? FALSE : TRUE;
    return ps->hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    hwnd = WmValid(hwnd);
    // The DC is released even when the window was destroyed while painting, in which case hwnd is
    // null here.
    if (ps->hdc) PlatformReleasePaintDC(hwnd, ps->hdc);
    if (!hwnd) return TRUE;
    hwnd->inPaint = false;
    Present(hwnd, ps->rcPaint);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Scrolling

BOOL WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    hwnd = WmValid(hwnd);
    if (!hwnd) return FALSE;
    RECT client = WmClientRectLocal(hwnd);
    RECT area = scrollRect ? WmIntersectRect(*scrollRect, client) : client;
    RECT clip = clipRect ? WmIntersectRect(*clipRect, client) : client;
    RECT affected = WmIntersectRect(area, clip);
    RECT dest = WmIntersectRect(WmOffset(area, dx, dy), clip);

    HWND top = PlatformTopLevelOf(hwnd);
    POINT o = WmClientOriginInTop(hwnd);
    RectList visible = VisibleArea(hwnd, false);
    bool whollyVisible = false;
    if (!WmRectEmpty(affected)) {
        // Whatever remains after removing the visible parts is hidden. Surface pixels there belong
        // to other windows, so a copy may drag foreign content into view and the whole area has to
        // be repainted.
        RectList rest{WmOffset(affected, o.x, o.y)};
        for (const RECT& v : visible) WmSubtract(&rest, v);
        whollyVisible = rest.empty();
    }
    if (!WmRectEmpty(dest) && top->surface.pixels) {
        PlatformSurface& s = top->surface;
        RECT d = WmOffset(dest, o.x, o.y);
        // Source and destination usually overlap in the same surface, so the source is read
        // completely before anything is written.
        std::vector<uint32_t> copy(size_t(d.right - d.left) * size_t(d.bottom - d.top), 0);
        // Marks the pixels whose source lay inside the surface; the others keep what is on the
        // surface instead of receiving the zero fill.
        std::vector<bool> have(copy.size(), false);
        for (int y = d.top; y < d.bottom; ++y)
            for (int x = d.left; x < d.right; ++x) {
                int sx = x - dx;
                int sy = y - dy;
                if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) continue;
                size_t i = size_t(y - d.top) * size_t(d.right - d.left) + size_t(x - d.left);
                copy[i] = s.pixels[size_t(sy) * size_t(s.width) + size_t(sx)];
                have[i] = true;
            }
        // Writing is confined to the visible rectangles, so covering siblings and clipped children
        // are not overwritten.
        for (const RECT& v : visible) {
            RECT w = WmIntersectRect(v, d);
            for (int y = w.top; y < w.bottom; ++y)
                for (int x = w.left; x < w.right; ++x) {
                    size_t i = size_t(y - d.top) * size_t(d.right - d.left) + size_t(x - d.left);
                    if (have[i]) s.pixels[size_t(y) * size_t(s.width) + size_t(x)] = copy[i];
                }
        }
        Present(hwnd, dest);
    }
    // The pending update region moves with the pixels.
    if (hwnd->hasUpdate) {
        // The old place stays pending as well as the new one: an update of {0,50,100,60} scrolled
        // by dy = -20 gives {0,30,100,40}, and the union is {0,30,100,60}.
        RECT moved = WmOffset(hwnd->update, dx, dy);
        hwnd->update = WmIntersectRect(WmUnionRect(hwnd->update, moved), client);
        if (WmRectEmpty(hwnd->update)) hwnd->hasUpdate = false;
    }
    // Exposed strip; all of it when hidden parts may have been copied in.
    if (whollyVisible) {
        RectList exposed{affected};
        WmSubtract(&exposed, dest);
        for (const RECT& e : exposed) WmInvalidate(hwnd, &e, true, false, kWmNoChildren);
    } else if (!WmRectEmpty(affected)) {
        WmInvalidate(hwnd, &affected, true, false, kWmNoChildren);
    }
    // Children move along only when the whole client area scrolls. MoveWindow is told not to
    // repaint, because without WS_CLIPCHILDREN their pixels were already moved by the copy above.
    if (!scrollRect) {
        std::vector<HWND> kids = hwnd->children;
        for (HWND c : kids) {
            RECT r = c->rect;
            MoveWindow(c, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, FALSE);
            // Pixels of children excluded from the copy must be drawn again.
            if ((hwnd->style & WS_CLIPCHILDREN) && PlatformIsShown(c)) WmInvalidate(c, nullptr, true, true, kWmAllChildren);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Where windows draw

bool PlatformQueryDrawTarget(HWND hwnd, bool wholeWindow, PlatformDrawTarget* target) {
    if (!target) return false;
    if (!hwnd) {
        // Composing repaints the shared screen buffer from the windows. Drawing on it has to be
        // reported through PlatformMarkSurfaceChanged before the next composition, or it is
        // painted over.
        target->surface = PlatformComposeScreen();
        target->origin = POINT{0, 0};
        target->visible.assign(1, RECT{0, 0, target->surface->width, target->surface->height});
        return true;
    }
    hwnd = WmValid(hwnd);
    if (!hwnd) return false;
    HWND top = PlatformTopLevelOf(hwnd);
    // The pointer refers into the top-level window itself, so the target must not be used after
    // that window is gone.
    target->surface = &top->surface;
    target->origin = wholeWindow ? WmWindowOriginInTop(hwnd) : WmClientOriginInTop(hwnd);
    target->visible = VisibleArea(hwnd, wholeWindow);
    return true;
}

namespace {

// Drawing on the screen lands on the windows beneath: each changed pixel goes
// to the surface of the topmost visible top-level window over it (the desktop
// keeps nothing), and those windows present it.
void WriteScreenBack(const RECT& rect) {
    RectList rest{WmIntersectRect(rect, RECT{0, 0, gScreen.width, gScreen.height})};
    if (WmRectEmpty(rest[0]) || !gScreen.pixels) return;
    std::vector<HWND> tops = gTopLevels;
    for (HWND t : tops) {
        if (rest.empty()) break;
        if (!(t->style & WS_VISIBLE) || !t->surface.pixels) continue;
        // The surface can be smaller than the window rectangle, so only the part backed by pixels
        // takes part. The rest stays in the list for windows further back.
        RECT on = WmIntersectRect(t->rect, RECT{t->rect.left, t->rect.top, t->rect.left + t->surface.width,
                                                t->rect.top + t->surface.height});
        RectList mine = rest;
        WmIntersect(&mine, on);
        for (const RECT& r : mine) {
            for (int y = r.top; y < r.bottom; ++y)
                std::copy_n(gScreen.pixels + size_t(y) * size_t(gScreen.width) + size_t(r.left), r.right - r.left,
                            t->surface.pixels + size_t(y - t->rect.top) * size_t(t->surface.width) +
                                size_t(r.left - t->rect.left));
            if (WmBackend()) WmBackend()->present(t, WmOffset(r, -t->rect.left, -t->rect.top));
        }
        // What this window took is removed, so windows behind it do not receive pixels that it
        // covers.
        WmSubtract(&rest, on);
    }
}

}  // namespace

// Screen changes are written back to the windows, and changes to a top-level surface are presented
// directly. A surface that belongs to neither, such as one in memory, is ignored.
void PlatformMarkSurfaceChanged(PlatformSurface* surface, const RECT& rect) {
    if (surface == &gScreen) {
        WriteScreenBack(rect);
        return;
    }
    if (!surface || !WmBackend()) return;
    for (HWND t : gTopLevels)
        if (&t->surface == surface) {
            RECT r = WmIntersectRect(rect, RECT{0, 0, surface->width, surface->height});
            if (!WmRectEmpty(r)) WmBackend()->present(t, r);
            return;
        }
}

bool PlatformWindowHasOwnDC(HWND hwnd) {
    hwnd = WmValid(hwnd);
    return hwnd && (hwnd->cls->style & (CS_OWNDC | CS_CLASSDC));
}

// ---------------------------------------------------------------------------
// The screen

PlatformSurface* PlatformComposeScreen() {
    SIZE size = WmBackend() ? WmBackend()->screenSize() : SIZE{1024, 768};
    // A negative size from the back end counts as zero, which leaves the buffer empty and the
    // pixel pointer null.
    size_t count = size_t(std::max<LONG>(size.cx, 0)) * size_t(std::max<LONG>(size.cy, 0));
    if (gScreenPixels.size() != count) gScreenPixels.assign(count, 0);
    gScreen = PlatformSurface{gScreenPixels.empty() ? nullptr : gScreenPixels.data(), int(size.cx), int(size.cy)};
    COLORREF bg = GetSysColor(COLOR_BACKGROUND);
    // COLORREF holds red in the low byte and surfaces hold blue there, so the channels are
    // swapped: RGB(0,128,255) is COLORREF 0x00FF8000 and becomes pixel 0x000080FF.
    uint32_t desktop = (uint32_t(GetRValue(bg)) << 16) | (uint32_t(GetGValue(bg)) << 8) | GetBValue(bg);
    std::fill(gScreenPixels.begin(), gScreenPixels.end(), desktop);
    // Back to front, so that windows nearer the front overwrite those behind them.
    for (auto it = gTopLevels.rbegin(); it != gTopLevels.rend(); ++it) {
        HWND t = *it;
        if (!(t->style & WS_VISIBLE) || !t->surface.pixels) continue;
        RECT r = WmIntersectRect(t->rect, RECT{0, 0, gScreen.width, gScreen.height});
        for (int y = r.top; y < r.bottom; ++y)
            std::copy_n(t->surface.pixels + size_t(y - t->rect.top) * size_t(t->surface.width) +
                            size_t(r.left - t->rect.left),
                        r.right - r.left, gScreenPixels.data() + size_t(y) * size_t(gScreen.width) + size_t(r.left));
    }
    return &gScreen;
}

bool PlatformWriteSurfacePng(const PlatformSurface& surface, const char* path) {
    if (!path || surface.width <= 0 || surface.height <= 0 || !surface.pixels) return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    // Allocated before setjmp, so an error jump from libpng does not skip its construction and the
    // early return still frees it.
    std::vector<png_byte> row(size_t(surface.width) * 3);
    // With no error callback installed, libpng reports errors by jumping back here with a nonzero
    // value. This covers the write calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(surface.width), png_uint_32(surface.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height; ++y) {
        const uint32_t* src = surface.pixels + size_t(y) * size_t(surface.width);
        for (int x = 0; x < surface.width; ++x) {
            // Drops the top byte and stores red, green, blue: 0x00336699 becomes the bytes 33, 66,
            // 99.
            row[size_t(x) * 3] = png_byte(src[x] >> 16);
            row[size_t(x) * 3 + 1] = png_byte(src[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only now, so a failing close counts as a failed write.
    return std::fclose(f) == 0;
}

bool PlatformWriteScreenPng(const char* path) { return PlatformWriteSurfacePng(*PlatformComposeScreen(), path); }
