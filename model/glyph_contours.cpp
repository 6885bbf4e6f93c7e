/*
 * Turns a font's outline data into polygon objects and joins them into letters with holes.
 * Fixed-point coordinates are first rewritten as floats; flattened contours then become polygons
 * in the current layer of the active document. Hole cutting finds which contours lie inside
 * others, optionally offsets the outlines, and threads a hole's points into the surrounding
 * contour through a doubled bridge edge, so a letter such as O ends as one closed point list.
 * Outer and companion polygons are cut at the same point indices, so both need the same point
 * order.
 */
#include "model/glyph_contours.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/bounds.h"
#include "model/document.h"
#include "model/shapes.h"
#include "model/units.h"
#include "model/walls.h"

namespace {

// The fraction is unsigned and is added to the signed whole part, so value -2 with fract 0x4000
// gives -2 + 0.25 = -1.75.
float FixedToFloat(const FIXED& f) {
    return static_cast<float>(f.value + static_cast<double>(f.fract) / 65536.0);
}

void ConvertPointInPlace(uint8_t* at) {
    POINTFX fixed;
    std::memcpy(&fixed, at, sizeof fixed);
    GlyphFloatPoint converted = {FixedToFloat(fixed.x), FixedToFloat(fixed.y)};
    std::memcpy(at, &converted, sizeof converted);
}

int RoundToInt(float v) { return static_cast<int>(v + 0.5f); }

// Invalidates the object's projected box, grown by 3 pixels, on the view.
void InvalidateObjectOnView(const ObjectRecord* object) {
    if (!gActiveDesignView) return;
    float box[4];
    SeedBox2D(box);
    ComputeObject2DBounds(object, 0, box, 0, 0);
    // The box holds y before x, hence the swapped indices. LPtoDP turns these logical units into
    // the client pixels that InvalidateRect expects.
    POINT corners[2] = {{RoundToInt(box[1]), RoundToInt(box[0])},
                        {RoundToInt(box[3]), RoundToInt(box[2])}};
    HDC dc = GetDC(gActiveDesignView);
    if (dc) {
        LPtoDP(dc, corners, 2);
        ReleaseDC(gActiveDesignView, dc);
    }
    RECT r = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    InflateRect(&r, 3, 3);
    InvalidateRect(gActiveDesignView, &r, TRUE);
}

PointRecord* PointAt(ObjectRecord* object, uint32_t index) {
    PointRecord* p = object ? object->firstPoint : nullptr;
    for (uint32_t i = 0; p && i < index; ++i) p = p->next;
    return p;
}

PointRecord* CopyPointAs(const PointRecord* from, uint16_t kind, ObjectRecord* owner) {
    PointRecord* copy = CreatePoint(kind, from->selected, from->locked, from->inTangent,
                                    from->position, from->outTangent, from->auxVector, owner);
    if (copy) copy->selectable = from->selectable;
    return copy;
}

void RecountPoints(ObjectRecord* object) {
    uint32_t n = 0;
    for (PointRecord* p = object->firstPoint; p; p = p->next) ++n;
    object->pointCount = n;
}

// Splices the hole's points into the container behind point k, starting at
// hole point p; frees the emptied hole. False (nothing changed) when an
// index is out of range or a copy cannot be made.
bool SpliceHole(ObjectRecord* container, ObjectRecord* hole, uint32_t k, uint32_t p) {
    PointRecord* K = PointAt(container, k);
    PointRecord* P = PointAt(hole, p);
    if (!K || !P) return false;
    // The copy of K gets K's outgoing edge: if K already began a bridge, the copy takes over that
    // start, otherwise it ends the new one. This must be decided before K's own kind is
    // overwritten below.
    PointRecord* kCopy = CopyPointAs(K, K->kind == PointBridgeStart ? PointBridgeStart : PointBridgeEnd,
                                     container);
    PointRecord* pCopy = CopyPointAs(P, PointBridgeStart, container);
    if (!kCopy || !pCopy) {
        std::free(kCopy);
        std::free(pCopy);
        return false;
    }
    K->kind = PointBridgeStart;
    P->kind = PointBridgeEnd;
    // The hole's points in ring order from P.
    std::vector<PointRecord*> ring;
    // With container A B C, hole P Q R, k = 1 and p = 1 the result is A B Q R P Q' B' C: out along
    // B-Q, round the hole, back along Q'-B'. The second loop wraps round to the points before the
    // start.
    for (PointRecord* q = P; q; q = q->next) ring.push_back(q);
    for (PointRecord* q = hole->firstPoint; q != P; q = q->next) ring.push_back(q);
    ring.push_back(pCopy);
    ring.push_back(kCopy);
    PointRecord* after = K->next;
    PointRecord* prev = K;
    for (PointRecord* q : ring) {
        q->ownerObject = container;
        q->prev = prev;
        prev->next = q;
        prev = q;
    }
    prev->next = after;
    if (after) after->prev = prev;
    // The points now belong to the container, so the hole must let go of them before it is freed.
    hole->firstPoint = nullptr;
    hole->pointCount = 0;
    FreeObject(hole);
    RecountPoints(container);
    return true;
}

const DesignSettings* ActiveDesignSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

}  // namespace

// Walks the contours, each a header with its start point followed by curve records. A record is a
// type word, a count word and count eight-byte points, so 3 points take 4 + 24 = 28 bytes. Call it
// once per buffer: a second call would read the floats as fixed point.
void ConvertGlyphOutline(void* buffer, uint32_t size) {
    if (!buffer) return;
    uint8_t* base = static_cast<uint8_t*>(buffer);
    uint32_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= size) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, base + at, sizeof header);
        // A length smaller than the header would stall or misalign the walk, and one beyond the
        // rest of the buffer would read past it.
        if (header.cb < sizeof header || header.cb > size - at) return;
        ConvertPointInPlace(base + at + offsetof(TTPOLYGONHEADER, pfxStart));
        const uint32_t end = at + header.cb;
        uint32_t curve = at + sizeof header;
        while (curve + 4 <= end) {
            uint16_t count;
            std::memcpy(&count, base + curve + 2, sizeof count);
            const uint32_t bytes = 4 + 8u * count;
            if (bytes > end - curve) return;
            for (uint32_t i = 0; i < count; ++i) ConvertPointInPlace(base + curve + 4 + 8 * i);
            curve += bytes;
        }
        at = end;
    }
}

void QuadraticSplinePoint(float x0, float y0, float x1, float y1, float x2, float y2, float t,
                          float* x, float* y) {
    const double u = 1.0 - t;
    const double a = u * u, b = 2.0 * t * u, c = static_cast<double>(t) * t;
    if (x) *x = static_cast<float>(a * x0 + b * x1 + c * x2);
    if (y) *y = static_cast<float>(a * y0 + b * y1 + c * y2);
}

void TransformGlyphPoint(GlyphPoint* out, float x, float y, uint16_t flag, float scale,
                         float offsetX) {
    if (!out) return;
    out->x = static_cast<float>(static_cast<double>(x) * scale + offsetX);
    out->y = static_cast<float>(-(static_cast<double>(y) * scale));
    out->flag = flag;
}

ObjectRecord* CreatePolygonFromPoints(const GlyphPoint* points, uint32_t count) {
    if (!points || count < 2 || !gActiveDesignView || !gActiveDocument) return nullptr;
    // The closing entry is dropped in any case. With A B C D A, n is 4; with A B C D A A the entry
    // before the last equals the first too, so n falls from 5 to 4.
    uint32_t n = count - 1;
    if (points[0].x == points[count - 2].x && points[0].y == points[count - 2].y) n = count - 2;
    LayerRecord* layer = gActiveDocument->currentLayer;
    if (n <= 2 || !layer) return nullptr;
    std::vector<float> positions(3 * size_t(n)), zeros(3 * size_t(n), 0.0f);
    for (uint32_t i = 0; i < n; ++i) {
        positions[3 * i] = points[i].x;
        positions[3 * i + 1] = points[i].y;
        positions[3 * i + 2] = kGlyphPlaneZ;
    }
    ObjectRecord* polygon = CreatePolygonShape(positions.data(), nullptr, zeros.data(),
                                               zeros.data(), nullptr, nullptr,
                                               static_cast<int32_t>(n), layer, 1);
    if (!polygon) return nullptr;
    // Points that could not be made are left out by the factory: match the
    // flags by position, in order.
    uint32_t i = 0;
    for (PointRecord* p = polygon->firstPoint; p && i < n; p = p->next, ++i) {
        while (i < n && (points[i].x != p->position[0] || points[i].y != p->position[1])) ++i;
        if (i < n && points[i].flag == kGlyphCurveSample) p->kind = PointCurveSample;
    }
    gUndoObject = polygon;
    gUndoPending = 1;
    InvalidateObjectOnView(polygon);
    return polygon;
}

// Builds a region per contour, lists for each contour the others that hold its first point, then
// cuts. An even number of containers means solid, an odd number a hole. Testing one point is
// enough only while contours do not cross. If a region cannot be made, nothing is offset or cut,
// but the regions already made are still deleted.
void CutGlyphHoles(ObjectRecord** outer, ObjectRecord** companion, const GlyphPoint* points,
                   const uint16_t* counts, int32_t contourCount, uint8_t offsetOption) {
    const DesignSettings* settings = ActiveDesignSettings();
    if (!outer || !companion || !points || !counts || contourCount < 2 || !settings) return;
    std::vector<HRGN> regions(static_cast<size_t>(contourCount), nullptr);
    std::vector<size_t> starts(static_cast<size_t>(contourCount));
    size_t start = 0;
    bool complete = true;
    for (int32_t i = 0; i < contourCount; ++i) {
        starts[i] = start;
        std::vector<POINT> corners(counts[i]);
        for (uint16_t j = 0; j < counts[i]; ++j) {
            corners[j] = {RoundToInt(points[start + j].x), RoundToInt(points[start + j].y)};
        }
        regions[i] = counts[i] ? CreatePolygonRgn(corners.data(), counts[i], ALTERNATE) : nullptr;
        if (!regions[i]) {
            complete = false;
            break;
        }
        start += counts[i];
    }
    if (complete) {
        std::vector<std::vector<int32_t>> containers(static_cast<size_t>(contourCount));
        for (int32_t i = 0; i < contourCount; ++i) {
            const GlyphPoint& first = points[starts[i]];
            for (int32_t j = 0; j < contourCount; ++j) {
                if (j != i && PtInRegion(regions[j], RoundToInt(first.x), RoundToInt(first.y))) {
                    containers[i].push_back(j);
                }
            }
        }
        // Offsetting comes before cutting, while each contour is still a polygon of its own. Solid
        // contours keep the first result, holes the second.
        if (offsetOption) {
            DesignSettings* writable = gActiveDocument->settings;
            const float distance = writable->textScale352;
            for (int32_t i = 0; i < contourCount; ++i) {
                if (!outer[i]) continue;
                ObjectRecord* first = nullptr;
                ObjectRecord* second = nullptr;
                if (containers[i].size() % 2 == 0) {
                    OffsetOutlinePair(outer[i], distance, &first, &second);
                    if (first) outer[i] = first;
                    if (second && second != first) FreeObject(second);
                } else {
                    writable->offsetMode = OutlineSide7;
                    OffsetOutlinePair(outer[i], distance, &first, &second);
                    if (first && second) {
                        outer[i] = second;
                        if (first != second) FreeObject(first);
                    }
                    writable->offsetMode = OutlineSide8;
                }
            }
        }
        for (int32_t i = 0; i < contourCount; ++i) {
            if (containers[i].size() % 2 == 0) continue;
            // The innermost container is the one with the most containers itself. With contours 0
            // to 3 nested in that order, contour 3 lies in 0, 1 and 2, which have 0, 1 and 2
            // containers, so 2 is chosen. That count is even, so the hole goes into a solid
            // contour that is not used up as a hole itself.
            int32_t innermost = containers[i][0];
            for (int32_t j : containers[i]) {
                if (containers[j].size() > containers[innermost].size()) innermost = j;
            }
            CutHoleIntoContour(outer, companion, i, innermost);
        }
    }
    for (HRGN region : regions) {
        if (region) DeleteObject(static_cast<HGDIOBJ>(region));
    }
}

// The closest pair is searched in the companion polygons only, and its indices are then applied to
// the outer ones. All four polygons must exist, or nothing happens.
void CutHoleIntoContour(ObjectRecord** outer, ObjectRecord** companion, int32_t hole,
                        int32_t container) {
    if (!outer || !companion || hole == container) return;
    ObjectRecord* containers[2] = {outer[container], companion[container]};
    ObjectRecord* holes[2] = {outer[hole], companion[hole]};
    if (!containers[0] || !containers[1] || !holes[0] || !holes[1]) return;
    // Pairs 32000 or more apart are not taken. On equal distances the first pair found wins,
    // because the comparison is strict.
    float best = 32000.0f;
    int64_t bestK = -1, bestP = -1;
    uint32_t k = 0;
    for (PointRecord* a = containers[1]->firstPoint; a; a = a->next, ++k) {
        // Ends of earlier bridges are passed over so that no further bridge starts there. k still
        // advances, because it has to stay a list index for PointAt.
        if (a->kind == PointBridgeStart || a->kind == PointBridgeEnd) continue;
        uint32_t p = 0;
        for (PointRecord* b = holes[1]->firstPoint; b; b = b->next, ++p) {
            const float d = static_cast<float>(std::hypot(
                static_cast<double>(a->position[0]) - b->position[0],
                static_cast<double>(a->position[1]) - b->position[1]));
            if (d < best) {
                best = d;
                bestK = k;
                bestP = p;
            }
        }
    }
    if (bestK < 0) return;  // no bridge pair: the hole stays as it is
    for (int side = 0; side < 2; ++side) {
        if (SpliceHole(containers[side], holes[side], uint32_t(bestK), uint32_t(bestP))) {
            (side == 0 ? outer : companion)[hole] = nullptr;
        }
    }
}

// The joined points form one list, and outlineCount records that it has one row more. Returns
// false with nothing changed when either object is null or has no points.
bool AppendContourMesh(ObjectRecord* source, ObjectRecord* target) {
    if (!source || !target || !source->firstPoint || !target->firstPoint) return false;
    PointRecord* last = target->firstPoint;
    while (last->next) last = last->next;
    for (PointRecord* p = source->firstPoint; p; p = p->next) p->ownerObject = target;
    last->next = source->firstPoint;
    source->firstPoint->prev = last;
    source->firstPoint = nullptr;
    source->pointCount = 0;
    FreeObject(source);
    RecountPoints(target);
    target->outlineCount++;
    return true;
}

// Truncates towards zero: 1.5 gives 98304. The value must fit 16.16, from -32768 to just under
// 32768, or the cast is undefined.
int32_t DoubleToFixed(double value) { return static_cast<int32_t>(value * 65536.0); }

// Splits so that value + fract / 65536 gives the number back: -0.5 is -32768 in fixed point, which
// becomes value -1 and fract 0x8000.
static FIXED ToFixed(double value) {
    const int32_t v = DoubleToFixed(value);
    FIXED f;
    f.fract = static_cast<WORD>(static_cast<uint32_t>(v) & 0xFFFF);
    f.value = static_cast<SHORT>(v >> 16);
    return f;
}

MAT2 MakeRotationMatrix(double degrees) {
    const double a = degrees * 3.1415927 / 180.0;
    return {ToFixed(std::cos(a)), ToFixed(std::sin(a)), ToFixed(-std::sin(a)), ToFixed(std::cos(a))};
}

MAT2 MakeShearMatrix(double shear) { return {ToFixed(1), ToFixed(0), ToFixed(shear), ToFixed(1)}; }

MAT2 MakeIdentityMatrix() { return MakeShearMatrix(0.0); }
