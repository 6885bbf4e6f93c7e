/*
 * Breaks the face fragments of each node into pieces that are simple to draw. Triangles and convex
 * quads move across unchanged in shape, while larger or concave outlines go through the GLU
 * tessellator, whose callbacks gather corners in slots and append triangles to the output chain.
 * If GLU asks for a combined vertex, its output is ignored from then on and the outline is
 * ear-clipped instead. The callbacks communicate through file-level state, so only one
 * tessellation can run at a time. Once a node is finished, its output replaces the old chain.
 */
#include "render3d/tessellation.h"

#include <GL/glu.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "model/geometry.h"

// Head of the chain being built for the current node; ownership passes to the node when it is
// finished.
FaceFragment* gTessOutput = nullptr;
// Set when GLU wants a combined vertex. TessVertexCallback then drops further vertices, and
// TessellateFaceList clears the flag after ear clipping.
uint8_t gTessCombined = 0;
uint8_t gTessEdgeFlag = 0;
int32_t gTessPrimitive = 0;

namespace {

// Stops the ear search on outlines where no further corner passes the test, which would otherwise
// be walked forever.
constexpr int kMaxEarLaps = 50;

FaceVertex gTessSlots[3];
int gTessSlotCount = 0;
FaceFragment* gTessSource = nullptr;  // the fragment handed to GLU
FaceFragment* gTessOutputTail = nullptr;

FaceFragment* LastFragment(FaceFragment* list) {
    while (list && list->next) list = list->next;
    return list;
}

// Appends behind *tail (or as the head) and moves the tail.
void AppendFragment(FaceFragment** head, FaceFragment** tail, FaceFragment* fragment) {
    // Only the head is tested for null, so with a non-empty list *tail must already be its last
    // fragment.
    if (!*head) {
        *head = fragment;
    } else {
        (*tail)->next = fragment;
        fragment->prev = *tail;
    }
    *tail = fragment;
}

// A fragment over a new copy of the vertices, with the source's plane,
// bounds, side and owner; null when memory runs out.
FaceFragment* FragmentLike(const FaceFragment* source, const FaceVertex* vertices, int32_t count) {
    auto* copy = static_cast<FaceVertex*>(std::malloc(static_cast<size_t>(count) * sizeof(FaceVertex)));
    if (!copy) return nullptr;
    for (int32_t k = 0; k < count; ++k) copy[k] = vertices[k];
    FaceFragment* fragment = CreateFaceFragment(copy, count, source->planeA, source->planeB,
                                                source->planeC, source->planeD, source->bounds);
    // The vertex copy still belongs to this function when no fragment was made, so it is freed
    // here.
    if (!fragment) {
        std::free(copy);
        return nullptr;
    }
    fragment->side = source->side;
    fragment->owner = source->owner;
    return fragment;
}

// The copy of a fragment that needs no splitting: GLU's diagonal markers
// become 1, every other marker 0.
FaceFragment* PlainCopy(const FaceFragment* source) {
    FaceFragment* fragment = FragmentLike(source, source->vertices, source->vertexCount);
    if (!fragment) return nullptr;
    for (int32_t k = 0; k < fragment->vertexCount; ++k) {
        FaceVertex& v = fragment->vertices[k];
        v.edgeMarker = v.edgeMarker == kEdgeHiddenGlu ? kEdgeHiddenEar : 0;
    }
    return fragment;
}

// Moves a fragment that needs no splitting out of its node's chain, made
// what PlainCopy would make of it: GLU's diagonal markers become 1, every
// other marker 0, the record reset to a fresh visible fragment.
FaceFragment* TakePlain(FaceNode* node, FaceFragment* f) {
    // Unlinking keeps the fragment out of the chain that TessellateFaceList frees at the end of
    // the node.
    if (f->prev) {
        f->prev->next = f->next;
    } else {
        node->firstFragment = f->next;
    }
    if (f->next) f->next->prev = f->prev;
    f->prev = f->next = nullptr;
    f->sourceVertices = nullptr;
    f->sourceCount = 0;
    f->screenPoints = nullptr;
    f->visible = 1;
    f->cullBackFace = 0;
    f->reversePlane = 0;
    f->mark = 0;
    for (int32_t k = 0; k < f->vertexCount; ++k) {
        FaceVertex& v = f->vertices[k];
        v.edgeMarker = v.edgeMarker == kEdgeHiddenGlu ? kEdgeHiddenEar : 0;
    }
    return f;
}

// A quad whose corners all turn the same way in x, y (collinear ones aside).
bool IsConvexQuad(const FaceVertex* v) {
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        const FaceVertex &p = v[k], &q = v[(k + 1) % 4], &r = v[(k + 2) % 4];
        // The sign of the cross product gives the turn at q. The square (0,0), (1,0), (1,1), (0,1)
        // gives +1 four times, while the bow-tie (0,0), (1,1), (1,0), (0,1) gives -1, -1, +1 and
        // is rejected.
        const double cross = (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - q.y) -
                             (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - q.x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

void EmitSlotTriangle() {
    // The triangle takes its plane, bounds, side and owner from gTessSource, which must therefore
    // stay set until gluTessEndPolygon returns.
    FaceFragment* triangle = FragmentLike(gTessSource, gTessSlots, 3);
    if (triangle) AppendFragment(&gTessOutput, &gTessOutputTail, triangle);
}

// Midpoint of a and b, formed along the angle and half the length.
FaceVertex Midpoint(const FaceVertex& a, const FaceVertex& b) {
    float length;
    const float angle = AngleOfVector(a.x, a.y, b.x, b.y, &length);
    float dx, dy;
    PolarToCartesian(angle, static_cast<float>(length / 2.0), &dx, &dy);
    // Starts from a, so the fields other than x and y are a's and not a blend.
    FaceVertex m = a;
    m.x = static_cast<float>(static_cast<double>(a.x) + dx);
    m.y = static_cast<float>(static_cast<double>(a.y) + dy);
    return m;
}

int NextCorner(const std::vector<int>& corner, int from) {
    const int n = static_cast<int>(corner.size());
    // Cut corners are negative and skipped, wrapping past the end. At least one corner must still
    // be positive or the walk would not end; the clipping loop ensures this because it never cuts
    // a.
    int k = (from + 1) % n;
    while (corner[k] < 0) k = (k + 1) % n;
    return k;
}

// Edge between corners numbered i and j: visible when they are neighbours
// on the outline.
int16_t EarEdgeMarker(int i, int j, int n) {
    // Works on the original numbers, so corners that became adjacent only by cutting still count
    // as a diagonal. With n = 6, corners 1 and 6 differ by n - 1 and are neighbours, while 2 and 4
    // are not.
    const int d = i > j ? i - j : j - i;
    return (d == 1 || d == n - 1) ? 0 : kEdgeHiddenEar;
}

}  // namespace

void GLAPIENTRY TessBeginCallback(GLenum type) {
    gTessPrimitive = static_cast<int32_t>(type);
    gTessSlotCount = 0;
}

void GLAPIENTRY TessEndCallback() {
    gTessPrimitive = 0;
    gTessSlotCount = 0;
}

void GLAPIENTRY TessEdgeFlagCallback(GLboolean flag) { gTessEdgeFlag = flag ? 1 : 0; }

void GLAPIENTRY TessCombineCallback(GLdouble*, void**, GLfloat*, void** out) {
    // No vertex is supplied, because a new point would have no record of a source corner. The flag
    // hands the outline to TriangulateByEarClipping instead.
    if (out) *out = nullptr;
    gTessCombined = 1;
}

void GLAPIENTRY TessErrorCallback(GLenum) {}

void GLAPIENTRY TessVertexCallback(void* data) {
    if (gTessCombined || !data || !gTessSource) return;
    // Taken by value, since the record is overwritten for the next fragment while the emitted
    // triangle lives on.
    FaceVertex v = static_cast<const TessVertexRecord*>(data)->vertex;
    // GLU reports the edge flag before the vertices it applies to: set means the edge starting
    // here lies on the outline, clear means it is a diagonal.
    v.edgeMarker = gTessEdgeFlag ? 0 : kEdgeHiddenGlu;
    switch (gTessPrimitive) {
        case GL_TRIANGLES:
            gTessSlots[gTessSlotCount++] = v;
            if (gTessSlotCount == 3) {
                EmitSlotTriangle();
                gTessSlotCount = 0;
            }
            break;
        case GL_TRIANGLE_STRIP:
            // Past the first triangle, a slot count of 3 or 4 only records whose turn it is.
            // Vertices 0 to 4 give (0,1,2), (2,1,3), (2,3,4), so one slot is replaced alternately
            // and the winding stays the same.
            if (gTessSlotCount < 3) {
                gTessSlots[gTessSlotCount++] = v;
                if (gTessSlotCount < 3) break;
            } else if (gTessSlotCount == 3) {
                gTessSlots[0] = gTessSlots[2];
                gTessSlots[2] = v;
                gTessSlotCount = 4;
            } else {
                gTessSlots[1] = gTessSlots[2];
                gTessSlots[2] = v;
                gTessSlotCount = 3;
            }
            EmitSlotTriangle();
            break;
        case GL_TRIANGLE_FAN:
            if (gTessSlotCount < 3) {
                gTessSlots[gTessSlotCount++] = v;
                if (gTessSlotCount < 3) break;
            } else {
                // Slot 0 keeps the centre of the fan: vertices 0 to 3 give (0,1,2), then (0,2,3).
                gTessSlots[1] = gTessSlots[2];
                gTessSlots[2] = v;
            }
            EmitSlotTriangle();
            break;
        default: break;
    }
}

void TessellateFaceList(FaceNode* list, int32_t) {
    if (!list) return;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(TessBeginCallback));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(TessVertexCallback));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(TessEndCallback));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(TessCombineCallback));
    gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(TessErrorCallback));
    // With an edge flag callback registered, GLU delivers separate triangles instead of strips and
    // fans, so that each edge can carry its own flag.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(TessEdgeFlagCallback));
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, 0.0);
    // Reused from fragment to fragment; GLU holds pointers into them until
    // gluTessEndPolygon.
    std::vector<TessVertexRecord> records;
    std::vector<std::array<GLdouble, 3>> coords;
    for (FaceNode* node = list; node; node = node->next) {
        gTessOutput = gTessOutputTail = nullptr;
        FaceFragment* next = nullptr;
        for (FaceFragment* f = node->firstFragment; f; f = next) {
            // Read before the fragment is handled, because TakePlain clears its next pointer.
            next = f->next;
            const int32_t n = f->vertexCount;
            if (!f->vertices || n < 1) continue;
            // Anything under five corners passes as it is, except a quad that is not convex.
            if (n < 5 && (n != 4 || IsConvexQuad(f->vertices))) {
                AppendFragment(&gTessOutput, &gTessOutputTail, TakePlain(node, f));
                continue;
            }
            // Sized before the contour starts; growing the vectors inside the loop could move the
            // elements that GLU already points to.
            records.resize(static_cast<size_t>(n));
            coords.resize(static_cast<size_t>(n));
            gTessSource = f;
            gluTessBeginPolygon(tess, nullptr);
            gluTessBeginContour(tess);
            for (int32_t k = 0; k < n; ++k) {
                records[k] = TessVertexRecord{f, k, f->vertices[k]};
                coords[k] = {f->vertices[k].x, f->vertices[k].y, f->vertices[k].z};
                gluTessVertex(tess, coords[k].data(), &records[k]);
            }
            gluTessEndContour(tess);
            gluTessEndPolygon(tess);
            gTessSource = nullptr;
            if (gTessCombined) {
                gTessOutput = TriangulateByEarClipping(f, gTessOutput);
                // The ear clipper appends behind its own tail, so the end of the chain has to be
                // found again before the next fragment is added.
                gTessOutputTail = LastFragment(gTessOutput);
                gTessCombined = 0;
            }
        }
        // Fragments moved by TakePlain have left the old chain, so freeing it removes just the
        // originals that were split or skipped. Without output the node keeps the chain it has.
        if (gTessOutput) {
            FreeFaceFragmentChain(node->firstFragment);
            node->firstFragment = gTessOutput;
        }
        gTessOutput = gTessOutputTail = nullptr;
    }
    gluDeleteTess(tess);
}

// Appends the pieces of f to list and returns the head, which is new when list was null. f itself
// stays untouched and remains the caller's.
FaceFragment* TriangulateByEarClipping(FaceFragment* f, FaceFragment* list) {
    if (!f || !f->vertices || f->vertexCount < 1) return list;
    FaceFragment* tail = LastFragment(list);
    const int32_t n = f->vertexCount;
    // A quad that GLU could not split also arrives here; it is copied whole, without clipping.
    if (n < 5) {
        FaceFragment* copy = PlainCopy(f);
        if (copy) AppendFragment(&list, &tail, copy);
        return list;
    }
    auto* work = static_cast<FaceVertex*>(std::malloc(static_cast<size_t>(n) * sizeof(FaceVertex)));
    if (!work) return list;
    for (int32_t k = 0; k < n; ++k) {
        work[k] = f->vertices[k];
        // Enlarging the outline shrinks the effect of the fixed 0.5 margin in SegmentBounds to 0.1
        // of an original unit. Only the tests use this copy; the triangles take the original
        // coordinates.
        work[k].x = static_cast<float>(work[k].x * 5.0);
        work[k].y = static_cast<float>(work[k].y * 5.0);
    }
    // Corner numbers 1..n, negated once a corner is cut off.
    std::vector<int> corner(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) corner[k] = k + 1;
    int a = 0, b = 1, c = 2, laps = 0;
    for (;;) {
        const FaceVertex candidate[3] = {work[a], work[b], work[c]};
        // Tested against the whole outline, cut corners included, rather than against what remains
        // of it.
        if (IsEarTriangle(candidate, work, n)) {
            FaceVertex triangle[3] = {f->vertices[a], f->vertices[b], f->vertices[c]};
            triangle[0].edgeMarker = EarEdgeMarker(corner[a], corner[b], n);
            triangle[1].edgeMarker = EarEdgeMarker(corner[b], corner[c], n);
            triangle[2].edgeMarker = EarEdgeMarker(corner[c], corner[a], n);
            FaceFragment* fragment = FragmentLike(f, triangle, 3);
            if (fragment) AppendFragment(&list, &tail, fragment);
            // After a cut, a stays and b and c move on. If a convex hexagon passes each test, it
            // gives (1,2,3), (1,3,4), (1,4,5), (1,5,6), and then c comes back to a and ends the
            // loop.
            corner[b] = -corner[b];
        } else {
            // b below a means that the window has wrapped past the last corner, which counts as a
            // lap when the candidate there fails.
            if (b < a && ++laps >= kMaxEarLaps) break;
            a = b;
        }
        b = c;
        c = NextCorner(corner, c);
        if (c == a) break;
    }
    std::free(work);
    return list;
}

uint8_t IsEarTriangle(const FaceVertex* t, const FaceVertex* polygon, int32_t n) {
    if (!t || !polygon || n < 3) return 0;
    for (int32_t k = 1; k < n; ++k) {
        if (SegmentsCross(&polygon[k - 1], &polygon[k], t)) return 0;
    }
    if (SegmentsCross(&polygon[n - 1], &polygon[0], t)) return 0;
    // A diagonal across a notch may cross no edge and still run outside the outline, so its
    // midpoint must lie inside as well.
    const FaceVertex m = Midpoint(t[0], t[2]);
    if (!IsPointInPolygon(&m, polygon, n)) return 0;
    // Halfway between the tip and the diagonal's midpoint, this checks the body of the triangle
    // and not just its cut side.
    const FaceVertex p = Midpoint(t[1], m);
    return IsPointInPolygon(&p, polygon, n);
}

void SegmentBounds(const FaceVertex* a, const FaceVertex* b, float box[4]) {
    if (!a || !b || !box) return;
    float minX = a->x < b->x ? a->x : b->x, maxX = a->x < b->x ? b->x : a->x;
    float minY = a->y < b->y ? a->y : b->y, maxY = a->y < b->y ? b->y : a->y;
    // A vertical or horizontal segment has a box without width or height, which the strict inside
    // test in SegmentsCross could never satisfy. A vertical segment at x = 10 therefore spans 9.5
    // to 10.5.
    if (a->x == b->x) {
        minX = static_cast<float>(minX - 0.5);
        maxX = static_cast<float>(maxX + 0.5);
    }
    if (a->y == b->y) {
        minY = static_cast<float>(minY - 0.5);
        maxY = static_cast<float>(maxY + 0.5);
    }
    box[0] = minY;
    box[1] = minX;
    box[2] = maxY;
    box[3] = maxX;
}

uint8_t SegmentsCross(const FaceVertex* p, const FaceVertex* q, const FaceVertex* t) {
    if (!p || !q || !t) return 0;
    // Only the side from t[0] to t[2] is tested, as it is the new cut; t[1] plays no part.
    const FaceVertex &a = t[0], &c = t[2];
    auto same = [](const FaceVertex& u, const FaceVertex& v) { return u.x == v.x && u.y == v.y; };
    // Outline edges that meet the diagonal at one of its ends touch it there without blocking it,
    // so they don't count.
    if (same(*p, *q) || same(*p, a) || same(*q, a) || same(*p, c) || same(*q, c)) return 0;
    float b1[4], b2[4];
    SegmentBounds(p, q, b1);
    SegmentBounds(&a, &c, b2);
    // Segments with separate boxes cannot meet, so this avoids computing the intersection.
    if (b1[1] > b2[3] || b1[3] < b2[1] || b1[0] > b2[2] || b1[2] < b2[0]) return 0;
    float ix, iy;
    IntersectLinesExact(a.x, a.y, c.x, c.y, p->x, p->y, q->x, q->y, &ix, &iy);
    auto inside = [ix, iy](const float box[4]) {
        return box[1] < ix && ix < box[3] && box[0] < iy && iy < box[2];
    };
    // The intersection belongs to the two endless lines, so it must lie within both boxes to be a
    // crossing of the segments themselves.
    return inside(b1) && inside(b2) ? 1 : 0;
}

uint8_t IsPointInPolygon(const FaceVertex* pt, const FaceVertex* polygon, int32_t n) {
    if (!pt || !polygon || n < 1) return 0;
    int crossings = 0;
    for (int32_t k = 1; k <= n; ++k) {
        const FaceVertex& p1 = polygon[k - 1];
        const FaceVertex& p2 = polygon[k < n ? k : 0];
        const float minY = p1.y < p2.y ? p1.y : p2.y, maxY = p1.y < p2.y ? p2.y : p1.y;
        const float maxX = p1.x < p2.x ? p2.x : p1.x;
        // Casts a ray towards larger x. The lower y is excluded and the upper one included, so a
        // corner between a rising pair of edges is counted once, and horizontal edges are skipped.
        if (!(pt->y > minY && pt->y <= maxY && pt->x <= maxX && p1.y != p2.y)) continue;
        if (p1.x != p2.x) {
            const float crossX = static_cast<float>(
                (static_cast<double>(pt->y) - p1.y) * (static_cast<double>(p2.x) - p1.x) /
                    (static_cast<double>(p2.y) - p1.y) +
                p1.x);
            // Being left of maxX is not enough on a slanted edge. For (0,0) to (10,10) and y = 4
            // the edge is at x = 4, so a point at x = 6 has already passed it.
            if (pt->x > crossX) continue;
        }
        ++crossings;
    }
    // An odd number of edges on the ray means that the point is inside.
    return crossings % 2 == 1 ? 1 : 0;
}
