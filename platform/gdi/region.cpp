// Regions as banded rectangles, polygon scan conversion and clip regions.
#include "platform/gdi/gdi_private.h"

#include <algorithm>
#include <cmath>

namespace {

// BandSpans and CombineSpans return these half-open [left, right) runs sorted, with touching runs
// joined, so two results covering the same pixels compare equal. AppendBand relies on that.
typedef std::vector<std::pair<int, int>> Spans;

// The x runs of a region that cover band [y0, y1), merged and sorted.
Spans BandSpans(const GdiRegion& r, int y0, int y1) {
    Spans s;
    // A rectangle counts only when it spans the whole band, so the caller must cut bands at each
    // top and bottom edge, as GdiRegionCombine does. One covering part of a band would be dropped.
    for (const RECT& rc : r.rects)
        if (rc.top <= y0 && rc.bottom >= y1 && rc.left < rc.right) s.emplace_back(rc.left, rc.right);
    std::sort(s.begin(), s.end());
    Spans merged;
    for (auto& p : s) {
        // Using <= joins runs that merely touch: [0, 5) and [5, 9) become [0, 9). The max keeps
        // the longer end when one run lies inside another.
        if (!merged.empty() && p.first <= merged.back().second) merged.back().second = std::max(merged.back().second, p.second);
        else merged.push_back(p);
    }
    return merged;
}

bool InSpans(const Spans& s, int x) {
    for (auto& p : s)
        if (x >= p.first && x < p.second) return true;
    return false;
}

// Cuts the x axis at the run ends of both lists. Between neighbouring cuts membership can't
// change, so testing the left cut decides the whole piece. With a = [0, 10) and b = [5, 15) the
// cuts are 0, 5, 10, 15, and RGN_XOR keeps [0, 5) and [10, 15).
Spans CombineSpans(const Spans& a, const Spans& b, int mode) {
    std::vector<int> xs;
    for (auto& p : a) {
        xs.push_back(p.first);
        xs.push_back(p.second);
    }
    for (auto& p : b) {
        xs.push_back(p.first);
        xs.push_back(p.second);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        bool ia = InSpans(a, xs[i]), ib = InSpans(b, xs[i]);
        bool in = false;
        switch (mode) {
        case RGN_AND: in = ia && ib; break;
        case RGN_OR: in = ia || ib; break;
        case RGN_XOR: in = ia != ib; break;
        case RGN_DIFF: in = ia && !ib; break;
        default: in = ia; break;
        }
        if (!in) continue;
        // Kept pieces that touch are joined again; otherwise cuts from the other operand would
        // split runs and hide equal bands from AppendBand.
        if (!out.empty() && out.back().second == xs[i]) out.back().second = xs[i + 1];
        else out.emplace_back(xs[i], xs[i + 1]);
    }
    return out;
}

// Bands must arrive from top to bottom. last, lastBottom and lastStart carry the runs, lower edge
// and first rectangle index of the previous band from call to call, so a caller starts with last
// empty and passes the same three for one region.
void AppendBand(GdiRegion* out, const Spans& s, int y0, int y1, Spans* last, int* lastBottom, size_t* lastStart) {
    if (s.empty()) {
        // Forgetting the runs makes the next non-empty band start new rectangles instead of
        // growing across the gap.
        last->clear();
        return;
    }
    // A band equal to the one just above extends it.
    if (*last == s && *lastBottom == y0) {
        for (size_t i = *lastStart; i < out->rects.size(); ++i) out->rects[i].bottom = y1;
        *lastBottom = y1;
        return;
    }
    *lastStart = out->rects.size();
    for (auto& p : s) out->rects.push_back(RECT{p.first, y0, p.second, y1});
    *last = s;
    *lastBottom = y1;
}

GdiRegion* RegionOf(HRGN h) {
    GdiObject* o = GdiObjectOf(h, OBJ_REGION);
    return o ? &o->region : nullptr;
}

}  // namespace

// The corners may come in either order. A rectangle without width or height leaves r with no
// rectangles, which is how an empty region is stored.
void GdiRegionFromRect(GdiRegion* r, int l, int t, int rr, int b) {
    r->rects.clear();
    if (l > rr) std::swap(l, rr);
    if (t > b) std::swap(t, b);
    if (l < rr && t < b) r->rects.push_back(RECT{l, t, rr, b});
}

// Within a band cut at the top and bottom edges neither operand changes with y, so combining x
// runs band by band is enough. The result is built aside and assigned last, so out may be the same
// object as a or b.
void GdiRegionCombine(GdiRegion* out, const GdiRegion& a, const GdiRegion& b, int mode) {
    std::vector<int> ys;
    for (const RECT& r : a.rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    if (mode != RGN_COPY)
        for (const RECT& r : b.rects) {
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    GdiRegion result;
    Spans last;
    int lastBottom = 0;
    size_t lastStart = 0;
    GdiRegion empty;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        Spans sa = BandSpans(a, ys[i], ys[i + 1]);
        Spans sb = mode == RGN_COPY ? Spans() : BandSpans(b, ys[i], ys[i + 1]);
        AppendBand(&result, CombineSpans(sa, sb, mode), ys[i], ys[i + 1], &last, &lastBottom, &lastStart);
    }
    *out = result;
}

void GdiRegionOffset(GdiRegion* r, int dx, int dy) {
    for (RECT& rc : r->rects) {
        rc.left += dx;
        rc.right += dx;
        rc.top += dy;
        rc.bottom += dy;
    }
}

int GdiRegionType(const GdiRegion& r) {
    if (r.rects.empty()) return NULLREGION;
    return r.rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT GdiRegionBox(const GdiRegion& r) {
    if (r.rects.empty()) return RECT{0, 0, 0, 0};
    // Starting from the first rectangle rather than from zeros keeps the point (0, 0) from being
    // pulled into the box.
    RECT box = r.rects[0];
    for (const RECT& rc : r.rects) {
        box.left = std::min(box.left, rc.left);
        box.top = std::min(box.top, rc.top);
        box.right = std::max(box.right, rc.right);
        box.bottom = std::max(box.bottom, rc.bottom);
    }
    return box;
}

// A pixel is inside when its centre is, by the even-odd or the non-zero winding rule.
void GdiPolygonSpans(const POINT* pts, int n, int mode, std::vector<RECT>* rows) {
    rows->clear();
    if (n < 3) return;
    int top = pts[0].y, bottom = pts[0].y;
    for (int i = 1; i < n; ++i) {
        top = std::min(top, int(pts[i].y));
        bottom = std::max(bottom, int(pts[i].y));
    }
    struct Cross {
        double x;
        int dir;
    };
    std::vector<Cross> xs;
    // Each row is sampled on its centre line y + 0.5. Points have whole-number y, so that line
    // never passes through a vertex, and horizontal edges can be skipped.
    for (int y = top; y < bottom; ++y) {
        double yc = y + 0.5;
        xs.clear();
        for (int i = 0; i < n; ++i) {
            POINT a = pts[i], b = pts[(i + 1) % n];
            if (a.y == b.y) continue;
            // The direction is noted before the swap puts the upper end first, because the winding
            // sum needs it.
            int dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y) std::swap(a, b);
            if (yc < a.y || yc >= b.y) continue;
            double x = a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y);
            xs.push_back(Cross{x, dir});
        }
        std::sort(xs.begin(), xs.end(), [](const Cross& p, const Cross& q) { return p.x < q.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            // For two nested squares drawn the same way round, the directions 1, 1, -1, -1 sum to
            // 1, 2, 1, so WINDING fills the middle, while even-odd leaves out stretch 1 as a hole.
            bool in = mode == WINDING ? winding != 0 : (i % 2) == 0;
            if (!in) continue;
            // Pixels whose centres x + 0.5 lie in [xa, xb).
            int x0 = int(std::ceil(xs[i].x - 0.5)), x1 = int(std::ceil(xs[i + 1].x - 0.5));
            // Crossings at 2.5 and 6.2 give x0 = 2 and x1 = 6, filling pixels 2 to 5. A stretch
            // without a pixel centre gives x0 == x1 and is dropped.
            if (x0 < x1) {
                if (!rows->empty() && rows->back().top == y && rows->back().right >= x0)
                    rows->back().right = std::max(int(rows->back().right), x1);
                else rows->push_back(RECT{x0, y, x1, y + 1});
            }
        }
    }
}

// The rows come ordered by y and then x, so each outer step gathers the runs of one row.
// AppendBand stretches the band above when they repeat: an upright rectangle 100 rows high ends as
// a single rectangle.
void GdiRegionFromPolygon(GdiRegion* r, const POINT* pts, int n, int mode) {
    std::vector<RECT> rows;
    GdiPolygonSpans(pts, n, mode, &rows);
    GdiRegion result;
    Spans last;
    int lastBottom = 0;
    size_t lastStart = 0;
    size_t i = 0;
    while (i < rows.size()) {
        int y = rows[i].top;
        Spans s;
        for (; i < rows.size() && rows[i].top == y; ++i) s.emplace_back(rows[i].left, rows[i].right);
        if (lastBottom != y) last.clear();
        AppendBand(&result, s, y, y + 1, &last, &lastBottom, &lastStart);
    }
    *r = result;
}

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
    GdiObject* o = GdiNewObject(OBJ_REGION);
    GdiRegionFromRect(&o->region, x1, y1, x2, y2);
    return GdiHandle<HRGN>(o);
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rc) {
    return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN WINAPI CreatePolygonRgn(const POINT* pts, int n, int mode) {
    // Zero to two points pass this check and give an empty region, not a failure.
    if (!pts || n < 0 || (mode != ALTERNATE && mode != WINDING)) return nullptr;
    GdiObject* o = GdiNewObject(OBJ_REGION);
    GdiRegionFromPolygon(&o->region, pts, n, mode);
    return GdiHandle<HRGN>(o);
}

int WINAPI CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
    GdiRegion* d = RegionOf(dst);
    GdiRegion* a = RegionOf(src1);
    // For RGN_COPY src2 is not looked up, so whatever is passed there can't fail the call.
    GdiRegion* b = mode == RGN_COPY ? a : RegionOf(src2);
    if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // dst may also be one of the sources, so the result is finished before d is written.
    GdiRegion result;
    if (mode == RGN_COPY) result = *a;
    else GdiRegionCombine(&result, *a, *b, mode);
    *d = result;
    return GdiRegionType(*d);
}

BOOL WINAPI PtInRegion(HRGN h, int x, int y) {
    GdiRegion* r = RegionOf(h);
    if (!r) return FALSE;
    for (const RECT& rc : r->rects)
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return TRUE;
    return FALSE;
}

int WINAPI GetRgnBox(HRGN h, LPRECT rc) {
    GdiRegion* r = RegionOf(h);
    if (!r || !rc) return ERROR;
    *rc = GdiRegionBox(*r);
    return GdiRegionType(*r);
}

int WINAPI OffsetRgn(HRGN h, int x, int y) {
    GdiRegion* r = RegionOf(h);
    if (!r) return ERROR;
    GdiRegionOffset(r, x, y);
    return GdiRegionType(*r);
}

// The region is in device coordinates and copied; NULL removes the clip.
int WINAPI SelectClipRgn(HDC hdc, HRGN h) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return ERROR;
    if (!h) {
        dc->state.hasClip = false;
        dc->state.clip.rects.clear();
        return SIMPLEREGION;
    }
    GdiRegion* r = RegionOf(h);
    // A handle that isn't a region fails here with the old clip still in place.
    if (!r) return ERROR;
    dc->state.hasClip = true;
    dc->state.clip = *r;
    return GdiRegionType(*r);
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return ERROR;
    POINT a = GdiToDevice(dc, left, top), b = GdiToDevice(dc, right, bottom);
    GdiRegion rect;
    GdiRegionFromRect(&rect, a.x, a.y, b.x, b.y);
    // Without a clip the rectangle itself becomes the clip. The intersection may hold no
    // rectangles, and hasClip stays true then, so an empty clip remains distinct from no clip.
    if (dc->state.hasClip) {
        GdiRegion both;
        GdiRegionCombine(&both, dc->state.clip, rect, RGN_AND);
        dc->state.clip = both;
    } else {
        dc->state.clip = rect;
        dc->state.hasClip = true;
    }
    return GdiRegionType(dc->state.clip);
}

int WINAPI GetClipBox(HDC hdc, LPRECT rc) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !rc) return ERROR;
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) {
        *rc = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    RECT box = t.bounds;
    // Back to logical coordinates.
    POINT d = GdiToDevice(dc, 0, 0);
    // The image of logical (0, 0) plus the target's origin is the whole shift taken off the box
    // below.
    int dx = t.origin.x + d.x, dy = t.origin.y + d.y;
    *rc = RECT{box.left - dx, box.top - dy, box.right - dx, box.bottom - dy};
    return t.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
