/*
 * Paints face lists with GDI polygons from back to front, so that nearer faces cover farther ones;
 * a smaller z counts as farther. DrawFacesHiddenSurface first orders the fragments inside each
 * node, then repeatedly moves a node that must lie behind the current one ahead of it, and paints
 * the current node once none is left. Both sorts relink the chains in place and use the marks to
 * come to an end, so a caller must go on with the returned head and needs current bounds
 * beforehand. The depth tests by centre and by edges stand apart from this path.
 */
#include "render3d/gdi_painter.h"

#include <cmath>
#include <cstdlib>

#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/output_redirection.h"
#include "model/records.h"
#include "render3d/shading.h"
#include "render3d/tessellation.h"
#include "render3d/view_colors.h"

namespace {

// Bounds block indices.
enum { kMinY = 0, kMinX = 1, kMinZ = 2, kMaxY = 3, kMaxX = 4, kMaxZ = 5 };

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

COLORREF ToColorRef(const uint16_t c[3]) { return RGB(c[0] / 257, c[1] / 257, c[2] / 257); }

FaceNode* NextEnabled(FaceNode* node) {
    while (node && !node->enabled) node = node->next;
    return node;
}

FaceFragment* NextVisible(FaceFragment* fragment) {
    while (fragment && !fragment->visible) fragment = fragment->next;
    return fragment;
}

// Moves item in front of before in a doubly linked chain; returns the head.
template <typename T>
T* MoveBefore(T* head, T* item, T* before) {
    // Unlinking comes first so that before->prev, read below, is right even when the two are
    // neighbours. Both arguments must be members of this chain. Moving C ahead of A in A, B, C
    // gives C, A, B with C as the head.
    if (item->prev) item->prev->next = item->next;
    if (item->next) item->next->prev = item->prev;
    if (head == item) head = item->next;
    item->prev = before->prev;
    item->next = before;
    if (before->prev) before->prev->next = item;
    before->prev = item;
    return head == before ? item : head;
}

// A view coordinate rounded to the device: scaled while drawing into the
// output DC, plus 0.5, truncated, kept as a signed 16-bit value.
int16_t DeviceCoordinate(float v, float outputScale) {
    double scaled = gDrawToOutputDC ? static_cast<double>(v) * outputScale : v;
    scaled += 0.5;
    // Converting a double outside the range of int32_t is undefined, so it is clamped first. The
    // cast then truncates towards zero, turning 10.6 into 11 but -10.6 into -10, and the narrowing
    // keeps only the low 16 bits: 40000 becomes -25536.
    if (scaled > 2147483647.0) scaled = 2147483647.0;
    if (scaled < -2147483648.0) scaled = -2147483648.0;
    return static_cast<int16_t>(static_cast<int32_t>(scaled));
}

POINT DevicePoint(const FaceVertex& v) {
    return POINT{DeviceCoordinate(v.x, gOutputScaleX), DeviceCoordinate(v.y, gOutputScaleY)};
}

// The brush colour of a fragment in the design's style; false when the
// painter's brush stays.
bool StyleColour(int16_t style, const FaceFragment* f, const uint16_t base[3], uint16_t out[3]) {
    switch (style) {
        case StyleOutline: out[0] = out[1] = out[2] = 65535; return true;
        case StyleHiddenLine:
            for (int i = 0; i < 3; ++i) out[i] = base[i];
            return true;
        case StyleShadedGray:
        case StyleShadedColors: {
            uint16_t hsv[3];
            RgbToHsv(base, hsv);
            int32_t saturation = hsv[1], value = hsv[2];
            ComputeFaceShade(1.0f, f->planeA, f->planeB, f->planeC, &saturation, &value, 0, 1);
            hsv[1] = static_cast<uint16_t>(saturation);
            hsv[2] = static_cast<uint16_t>(value);
            HsvToRgb(hsv, out);
            if (style == StyleShadedGray) RgbToGray(out, out);
            return true;
        }
        // out is filled even here, since the caller passes it on as the colour for marked edges.
        default: out[0] = out[1] = out[2] = 65535; return false;
    }
}

// x and y ranges of the two fragments overlap.
bool BoundsOverlapXY(const FaceFragment* a, const FaceFragment* b) {
    return TestIntervalsOverlap(a->bounds[kMinX], a->bounds[kMaxX], b->bounds[kMinX], b->bounds[kMaxX]) &&
           TestIntervalsOverlap(a->bounds[kMinY], a->bounds[kMaxY], b->bounds[kMinY], b->bounds[kMaxY]);
}

float PlaneDepth(const FaceFragment* f, float x, float y) {
    return SolvePlaneZ(x, y, f->planeA, f->planeB, f->planeC, f->planeD);
}

int32_t Rounded(float v) { return static_cast<int32_t>(std::lround(static_cast<double>(v))); }

bool SameRoundedPoint(const FaceVertex& a, const FaceVertex& b) {
    return Rounded(a.x) == Rounded(b.x) && Rounded(a.y) == Rounded(b.y);
}

// The point where edge p0-p1 crosses q0-q1 within both (integer range
// tests), or false.
bool EdgesCross(const FaceVertex& p0, const FaceVertex& p1, const FaceVertex& q0,
                const FaceVertex& q1, float* x, float* y) {
    auto meet = [](float a0, float a1, float b0, float b1) {
        return std::fmax(std::fmin(a0, a1), std::fmin(b0, b1)) <= std::fmin(std::fmax(a0, a1), std::fmax(b0, b1));
    };
    if (!meet(p0.x, p1.x, q0.x, q1.x) || !meet(p0.y, p1.y, q0.y, q1.y)) return false;
    IntersectLines(p0.x, p0.y, p1.x, p1.y, q0.x, q0.y, q1.x, q1.y, x, y);
    const int32_t ix = Rounded(*x), iy = Rounded(*y);
    // The computed point may lie beyond the ends of the edges, so it is checked against both.
    // Rounding gives slack: an edge from x 10.2 to 10.4 accepts a crossing at 9.6, because all
    // three round to 10.
    auto within = [](int32_t v, float a, float b) {
        const int32_t lo = Rounded(a < b ? a : b), hi = Rounded(a < b ? b : a);
        return v >= lo && v <= hi;
    };
    return within(ix, p0.x, p1.x) && within(iy, p0.y, p1.y) && within(ix, q0.x, q1.x) &&
           within(iy, q0.y, q1.y);
}

// Vertices of f in front of (sign 1) and behind (sign -1) the plane of g.
void CountSides(const FaceFragment* f, const FaceFragment* g, int32_t* front, int32_t* behind) {
    *front = *behind = 0;
    for (int32_t i = 0; i < f->vertexCount; ++i) {
        const FaceVertex& v = f->vertices[i];
        const int32_t z = Rounded(v.z), onPlane = Rounded(PlaneDepth(g, v.x, v.y));
        if (z > onPlane) ++*front;
        if (z < onPlane) ++*behind;
    }
}

// f wholly inside g's outline.
bool WhollyInside(const FaceFragment* f, const FaceFragment* g) {
    for (int32_t i = 0; i < f->vertexCount; ++i) {
        if (!IsPointInPolygon(&f->vertices[i], g->vertices, g->vertexCount)) return false;
    }
    return f->vertexCount > 0;
}

// Returns 0 when the fragments do not overlap on screen, 1 or 2 for the one lying at larger z, and
// 3 when undecided. The first edge crossing with unequal depths decides; failing that, the
// vertices are compared with the other fragment's plane. It can also clear visible on a fragment,
// so calling it is not a pure test.
int32_t DepthByEdges(FaceFragment* first, FaceFragment* second, bool strict) {
    if (!first || !second || !first->vertices || !second->vertices) return 0;
    if (!BoundsOverlapXY(first, second)) return 0;
    for (int32_t i = 0; i < first->vertexCount; ++i) {
        const FaceVertex& p0 = first->vertices[i];
        const FaceVertex& p1 = first->vertices[(i + 1) % first->vertexCount];
        for (int32_t j = 0; j < second->vertexCount; ++j) {
            const FaceVertex& q0 = second->vertices[j];
            const FaceVertex& q1 = second->vertices[(j + 1) % second->vertexCount];
            // Neighbouring faces meet at shared corners, where small depth differences say little
            // about their order, so the strict test passes over such edge pairs.
            if (strict && (SameRoundedPoint(p0, q0) || SameRoundedPoint(p0, q1) ||
                           SameRoundedPoint(p1, q0) || SameRoundedPoint(p1, q1))) {
                continue;
            }
            float x, y;
            if (!EdgesCross(p0, p1, q0, q1, &x, &y)) continue;
            const float z1 = PlaneDepth(first, x, y), z2 = PlaneDepth(second, x, y);
            if (z1 > z2) return 1;
            if (z1 < z2) return 2;
        }
    }
    int32_t front1, behind1, front2, behind2;
    CountSides(first, second, &front1, &behind1);
    CountSides(second, first, &front2, &behind2);
    if (behind1 == 0 && front1 > 0) return 1;
    if (front1 == 0 && behind1 > 0) {
        // A fragment that lies behind the other and wholly within its outline would be covered
        // completely, so it is taken out of drawing.
        if (WhollyInside(first, second)) first->visible = 0;
        return 2;
    }
    if (behind2 == 0 && front2 > 0) return 2;
    if (front2 == 0 && behind2 > 0) {
        if (WhollyInside(second, first)) second->visible = 0;
        return 1;
    }
    // Without a depth decision the wider fragment is reported: widths 40 and 25 give 1.
    if (strict) {
        const float w1 = first->bounds[kMaxX] - first->bounds[kMinX];
        const float w2 = second->bounds[kMaxX] - second->bounds[kMinX];
        if (w1 != w2) return w1 > w2 ? 1 : 2;
    }
    return 3;
}

}  // namespace

FaceNode* DrawFacesHiddenSurface(HDC dc, FaceNode* list) {
    const DesignSettings* settings = ActiveSettings();
    if (!dc || !settings) return list;
    const int16_t style = settings->renderStyle;
    const bool outlined = style != StyleShadedGray && style != StyleShadedColors;
    HPEN pen = outlined ? CreatePen(PS_SOLID, 0, RGB(0, 0, 0)) : CreatePen(PS_NULL, 0, 0);
    if (!pen) return list;
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    if (!brush) {
        DeleteObject(pen);
        return list;
    }
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    SetPolyFillMode(dc, WINDING);

    // Runs before the nodes are ordered and frees the farther cap of a node, so painting changes
    // the list itself.
    for (FaceNode* node = list; node; node = node->next) ResolveFaceVisibility(node);
    ClearFaceNodeMarks(list);
    FaceNode* head = list;
    FaceNode* cur = NextEnabled(head);
    while (cur) {
        FaceNode* moved = nullptr;
        // Looks for a later node that belongs behind cur. With overlapping nodes of maximum z 50,
        // 20 and 35, 20 moves ahead of 50 and is painted, then 35 moves ahead of 50, giving 20,
        // 35, 50.
        for (FaceNode* cand = NextEnabled(cur->next); cand; cand = NextEnabled(cand->next)) {
            if (cand->mark != 0xFFFF && CompareFaceNodeOrder(cand, cur) == 1) {
                moved = cand;
                break;
            }
        }
        if (moved) {
            head = MoveBefore(head, moved, cur);
            // A displaced node is not moved ahead again until something has been painted. Each
            // move marks one more node, so the search comes to an end.
            cur->mark = 0xFFFF;
            cur = moved;
            continue;
        }
        ClearFaceNodeMarks(cur);
        DrawShadedFaceFragments(dc, cur->firstFragment, cur->wallColor, cur->capColor, &pen, &brush);
        cur = NextEnabled(cur->next);
    }

    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    // brush may by now be a replacement made by DrawShadedFaceFragments, which has deleted the one
    // before it.
    DeleteObject(brush);
    DeleteObject(pen);
    return head;
}

void ResolveFaceVisibility(FaceNode* node) {
    if (!node || !ActiveSettings()) return;
    FaceFragment* caps[2] = {nullptr, nullptr};
    for (FaceFragment* f = node->firstFragment; f && !caps[1]; f = f->next) {
        if (f->side == SideCap) caps[caps[0] ? 1 : 0] = f;
    }
    if (caps[1]) {
        // Of the first two caps only the one with the larger maximum z is kept: with 10 and 30 the
        // first goes, and on a tie the second. It is freed for good, so pointers to it become
        // invalid.
        FaceFragment* farther = caps[0]->bounds[kMaxZ] < caps[1]->bounds[kMaxZ] ? caps[0] : caps[1];
        if (farther->prev) farther->prev->next = farther->next;
        if (farther->next) farther->next->prev = farther->prev;
        if (node->firstFragment == farther) node->firstFragment = farther->next;
        FreeFaceFragment(farther);
    }
    ClearFragmentMarks(node->firstFragment);
    FaceFragment* head = node->firstFragment;
    FaceFragment* cur = NextVisible(head);
    // The same selection as for the nodes, but on the fragments of one node and without regard to
    // overlap, so the visible ones end up sorted by maximum z.
    while (cur) {
        FaceFragment* moved = nullptr;
        for (FaceFragment* cand = NextVisible(cur->next); cand; cand = NextVisible(cand->next)) {
            if (cand->mark != -1 && TestFragmentPairOrder(cand, cur) == 1) {
                moved = cand;
                break;
            }
        }
        if (moved) {
            head = MoveBefore(head, moved, cur);
            cur->mark = -1;
            cur = moved;
            continue;
        }
        ClearFragmentMarks(cur);
        cur = NextVisible(cur->next);
    }
    node->firstFragment = head;
}

// Returns 1 when candidate must be painted before current, 2 when it stays after it in the chain
// and 0 when either order will do. At equal depth a cap goes after the walls and so covers them.
int32_t TestFragmentPairOrder(const FaceFragment* candidate, const FaceFragment* current) {
    const float a = candidate->bounds[kMaxZ], b = current->bounds[kMaxZ];
    if (a < b) return 1;
    if (a > b) return 2;
    if (candidate->side == SideCap) return 2;
    if (current->side == SideCap) return 1;
    return 0;
}

int32_t CompareFaceNodeOrder(const FaceNode* candidate, const FaceNode* current) {
    const float* a = candidate->bounds;
    const float* b = current->bounds;
    if (!TestIntervalsOverlap(a[kMinX], a[kMaxX], b[kMinX], b[kMaxX]) ||
        !TestIntervalsOverlap(a[kMinY], a[kMaxY], b[kMinY], b[kMaxY])) {
        return 0;
    }
    if (a[kMaxZ] < b[kMaxZ]) return 1;
    return a[kMaxZ] == b[kMaxZ] ? 0 : 2;
}

// The ends may come in either order. Ranges that only touch do not overlap: 0 to 5 and 5 to 9 give
// false, 0 to 5 and 4 to 9 true.
bool TestIntervalsOverlap(float a0, float a1, float b0, float b1) {
    const float lo1 = a0 < a1 ? a0 : a1, hi1 = a0 < a1 ? a1 : a0;
    const float lo2 = b0 < b1 ? b0 : b1, hi2 = b0 < b1 ? b1 : b0;
    return lo1 <= lo2 ? hi1 > lo2 : lo1 < hi2;
}

// The caller's brush is replaced through the pointer as colours change; whatever it points to at
// the end remains the caller's to delete.
void DrawShadedFaceFragments(HDC dc, FaceFragment* first, const uint16_t wallColor[3],
                             const uint16_t capColor[3], HPEN*, HBRUSH* brush) {
    const DesignSettings* settings = ActiveSettings();
    if (!dc || !settings || !wallColor || !capColor || !brush) return;
    for (FaceFragment* f = first; f; f = f->next) {
        if (!f->visible) continue;
        const uint16_t* base = f->side == SideCap ? capColor : wallColor;
        uint16_t fill[3];
        if (StyleColour(settings->renderStyle, f, base, fill)) {
            HBRUSH replacement = CreateSolidBrush(ToColorRef(fill));
            if (replacement) {
                // Selecting the new brush first releases the old one from dc, which makes it
                // deletable. If creation fails, the previous brush goes on being used.
                SelectObject(dc, replacement);
                DeleteObject(*brush);
                *brush = replacement;
            }
        }
        DrawFacePolygon(dc, f, fill);
    }
}

void DrawFacePolygon(HDC dc, const FaceFragment* fragment, const uint16_t fill[3]) {
    if (!dc || !fragment || !fill || !ActiveSettings() || !fragment->vertices) return;
    const int32_t count = fragment->vertexCount;
    if (count < 1) return;
    if (gNavigating && fragment->screenPoints) {
        Polygon(dc, fragment->screenPoints, count);
    } else {
        auto* points = static_cast<POINT*>(std::malloc(size_t(count) * sizeof(POINT)));
        if (!points) return;
        for (int32_t i = 0; i < count; ++i) points[i] = DevicePoint(fragment->vertices[i]);
        Polygon(dc, points, count);
        std::free(points);
    }
    if (fragment->vertices[0].edgeMarker != -1) return;
    const COLORREF colour = ToColorRef(fill);
    const bool output = gDrawToOutputDC != 0;
    HGDIOBJ oldPen = nullptr, oldBrush = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    if (output) {
        brush = CreateSolidBrush(colour);
        if (!brush) return;
        oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        oldBrush = SelectObject(dc, brush);
    } else {
        pen = CreatePen(PS_SOLID, 0, colour);
        if (!pen) return;
        oldPen = SelectObject(dc, pen);
    }
    // Painting an edge in the fill colour makes the outline vanish there. The loop stops before
    // the last vertex, so the closing edge keeps its outline.
    for (int32_t i = 0; i < count - 1; ++i) {
        if (fragment->vertices[i].edgeMarker != -1) continue;
        const POINT a = DevicePoint(fragment->vertices[i]), b = DevicePoint(fragment->vertices[i + 1]);
        if (output) {
            // The edge is covered by a band with one unit on each side: a vertical edge at x 100
            // is painted from 99 to 101.
            const POINT band[4] = {{a.x - 1, a.y}, {b.x - 1, b.y}, {b.x + 1, b.y}, {a.x + 1, a.y}};
            Polygon(dc, band, 4);
        } else {
            MoveToEx(dc, a.x, a.y, nullptr);
            LineTo(dc, b.x, b.y);
        }
        ++i;  // the edge's end vertex starts no edge of its own
    }
    SelectObject(dc, oldPen);
    if (oldBrush) SelectObject(dc, oldBrush);
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
}

int32_t TestFragmentDepthAtCentre(const FaceFragment* first, const FaceFragment* second) {
    if (!first || !second || !BoundsOverlapXY(first, second)) return 0;
    const float* a = first->bounds;
    const float* b = second->bounds;
    if (!TestIntervalsOverlap(a[kMinZ], a[kMaxZ], b[kMinZ], b[kMaxZ])) {
        const double midA = (static_cast<double>(a[kMinZ]) + a[kMaxZ]) / 2;
        const double midB = (static_cast<double>(b[kMinZ]) + b[kMaxZ]) / 2;
        return midA <= midB ? 1 : 2;
    }
    // The sample point is the middle of the rectangle both bounds share: x ranges 0 to 10 and 6 to
    // 20 give x 8.
    const float x = static_cast<float>(
        (static_cast<double>(std::fmax(a[kMinX], b[kMinX])) + std::fmin(a[kMaxX], b[kMaxX])) / 2);
    const float y = static_cast<float>(
        (static_cast<double>(std::fmax(a[kMinY], b[kMinY])) + std::fmin(a[kMaxY], b[kMaxY])) / 2);
    const float z1 = PlaneDepth(first, x, y), z2 = PlaneDepth(second, x, y);
    // A plane depth outside a fragment's own z range shows that the sample lies off the polygon,
    // so the answer is 3, undecided.
    if (z1 < a[kMinZ] || z1 > a[kMaxZ] || z2 < b[kMinZ] || z2 > b[kMaxZ]) return 3;
    if (z1 > z2) return 1;
    return z1 < z2 ? 2 : 0;
}

int32_t TestFragmentDepthByEdges(FaceFragment* first, FaceFragment* second) {
    return DepthByEdges(first, second, false);
}

int32_t TestFragmentDepthByEdgesStrict(FaceFragment* first, FaceFragment* second) {
    return DepthByEdges(first, second, true);
}

// Fills the fragment in the active view's window to show a verdict: red for -1, green for 1, blue
// for 0, white otherwise. It does nothing outside the hidden-line style.
void FlashFragmentVerdict(const FaceFragment* fragment, int32_t verdict) {
    const DesignSettings* settings = ActiveSettings();
    if (!fragment || !fragment->vertices || !settings || settings->renderStyle != StyleHiddenLine ||
        !gActiveDesignView) {
        return;
    }
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    const COLORREF colour = verdict == -1  ? RGB(255, 0, 0)
                            : verdict == 1 ? RGB(0, 255, 0)
                            : verdict == 0 ? RGB(0, 0, 255)
                                           : RGB(255, 255, 255);
    HBRUSH brush = CreateSolidBrush(colour);
    auto* points = static_cast<POINT*>(std::malloc(size_t(fragment->vertexCount) * sizeof(POINT)));
    if (brush && points) {
        for (int32_t i = 0; i < fragment->vertexCount; ++i) {
            points[i].x = static_cast<LONG>(fragment->vertices[i].x + 0.5f);
            points[i].y = static_cast<LONG>(fragment->vertices[i].y + 0.5f);
        }
        HGDIOBJ old = SelectObject(dc, brush);
        Polygon(dc, points, fragment->vertexCount);
        SelectObject(dc, old);
    }
    std::free(points);
    if (brush) DeleteObject(brush);
    ReleaseDC(gActiveDesignView, dc);
    // Verdicts below 2 hold the thread for 1.5 seconds in a busy loop, so that the colour can be
    // seen. The unsigned subtraction stays right when the tick count wraps to 0.
    if (verdict < 2) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 1500) {
        }
    }
}
