// Rectangles: the public RECT calls and the rectangle lists the window manager clips with.
#include "platform/user/wm_private.h"

#include <algorithm>

// Treats rectangles as half-open, so right and bottom lie just outside the area and a side of zero
// or negative length makes it empty. The Wm helpers do the arithmetic on values, and the public
// calls wrap them with null checks and write through a pointer. An intersection with no area comes
// back as all zeros. The list helpers build a new list and swap it in at the end, so the pieces
// keep the order of their sources.
bool WmRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT WmIntersectRect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (WmRectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

RECT WmUnionRect(const RECT& a, const RECT& b) {
    // An empty operand is ignored, even one with nonzero coordinates, so it can't stretch the
    // result.
    if (WmRectEmpty(a)) return b;
    if (WmRectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT WmOffset(RECT r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

void WmSubtract(RectList* list, const RECT& cut) {
    // Each rectangle the cut touches is replaced by up to four pieces that don't overlap. Cutting
    // {4,4,6,6} from {0,0,10,10} leaves {0,0,10,4} above, {0,6,10,10} below, {0,4,4,6} left and
    // {6,4,10,6} right.
    if (WmRectEmpty(cut)) return;
    RectList out;
    for (const RECT& r : *list) {
        RECT i = WmIntersectRect(r, cut);
        if (WmRectEmpty(i)) {
            out.push_back(r);
            continue;
        }
        if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        // The side pieces span just the height of the overlap, as the full-width bands have
        // already taken the corners.
        if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    list->swap(out);
}

void WmIntersect(RectList* list, const RECT& clip) {
    RectList out;
    for (const RECT& r : *list) {
        RECT i = WmIntersectRect(r, clip);
        if (!WmRectEmpty(i)) out.push_back(i);
    }
    list->swap(out);
}

RECT WmBounds(const RectList& list) {
    // The empty start value is dropped by the first union, so the origin isn't pulled into the
    // bounds; an empty list returns it unchanged.
    RECT b{0, 0, 0, 0};
    for (const RECT& r : list) b = WmUnionRect(b, r);
    return b;
}

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc) return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* lprc) { return !lprc || WmRectEmpty(*lprc); }

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
    if (!lprc) return FALSE;
    return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    // Negative amounts shrink. Nothing is clamped: {0,0,4,4} with dx -3 ends with left 3 and right
    // 1, which counts as empty.
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    *lprc = WmOffset(*lprc, dx, dy);
    return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    *dst = WmIntersectRect(*a, *b);
    return !WmRectEmpty(*dst);
}

BOOL WINAPI UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    *dst = WmUnionRect(*a, *b);
    // With two empty inputs WmUnionRect returns b as it stands, so the coordinates are cleared
    // here.
    if (WmRectEmpty(*dst)) *dst = RECT{0, 0, 0, 0};
    return !WmRectEmpty(*dst);
}

// The documented rule: the result is smaller than the first rectangle only when
// the second one covers it completely in one direction.
BOOL WINAPI SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // Working on a copy lets dst point to the same rectangle as a or b.
    RECT r = *a;
    RECT i = WmIntersectRect(*a, *b);
    if (!WmRectEmpty(i)) {
        // The overlap spans the full width, so a strip can come off the top or bottom: {0,0,10,10}
        // minus {0,0,10,4} gives {0,4,10,10}. A band through the middle touches neither edge and
        // changes nothing.
        if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top) r.top = i.bottom;
            else if (i.bottom == r.bottom) r.bottom = i.top;
        } else if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left) r.left = i.right;
            else if (i.right == r.right) r.right = i.left;
        }
    }
    if (WmRectEmpty(r)) r = RECT{0, 0, 0, 0};
    *dst = r;
    return !WmRectEmpty(r);
}
