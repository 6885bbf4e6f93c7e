/*
 * Sorts coloured polygons into a tree of splitting planes and paints them so that nearer ones
 * cover farther ones. AddBspQuad and AddPolygonToList collect polygons in reference view
 * coordinates; BuildBspTree turns the list into front and back children, cutting polygons that
 * span a node's plane. PrepareBspScreenArrays must follow once the tree is complete, because it
 * allocates the drawing arrays and moves the vertices back to model units. PaintBspBackToFront
 * then clips, projects and paints for the current view, and can be repeated. Splitting tracks its
 * side in gSplitOtherSide, and ReferenceView switches the shared gViewTrig.
 */
#include "render3d/bsp_painter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/camera.h"
#include "model/geometry.h"
#include "model/records.h"
#include "render3d/face_records.h"
#include "render3d/shading.h"

BspPolygon* gBspPolygonList = nullptr;
uint8_t gSplitOtherSide = 0;

namespace {

constexpr float kReferenceTilt = 20.0f;
constexpr float kReferenceTurn = 330.0f;
constexpr int32_t kVertexBytes = static_cast<int32_t>(sizeof(BspVertex));

// Sets the reference view for its lifetime; nested guards share the
// outermost one's restore of gViewTilt, gViewTurn and gPerspectiveOn.
class ReferenceView {
public:
    ReferenceView() {
        // A nested guard just counts; saving again here would overwrite the caller's perspective
        // flag with the 0 set below.
        if (depth_++ > 0) return;
        savedPerspective_ = gPerspectiveOn;
        gPerspectiveOn = 0;
        SetupViewTransform(kReferenceTilt, kReferenceTurn, &gViewTrig[kTrigCosTilt],
                           &gViewTrig[kTrigSinTilt], &gViewTrig[kTrigCosTurn],
                           &gViewTrig[kTrigSinTurn], 0);
    }
    ~ReferenceView() {
        if (--depth_ > 0) return;
        gPerspectiveOn = savedPerspective_;
        SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt],
                           &gViewTrig[kTrigSinTilt], &gViewTrig[kTrigCosTurn],
                           &gViewTrig[kTrigSinTurn], gPerspectiveOn);
    }
    ReferenceView(const ReferenceView&) = delete;
    ReferenceView& operator=(const ReferenceView&) = delete;

private:
    static int depth_;
    static uint8_t savedPerspective_;
};
int ReferenceView::depth_ = 0;
uint8_t ReferenceView::savedPerspective_ = 0;

void RotateIntoView(float* x, float* y, float* z) {
    RotatePointToView(x, y, z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                      gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                      gViewCentre[1], gViewCentre[2]);
}

bool IsZero(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

int32_t VertexCount(int32_t byteSize) { return byteSize > 0 ? byteSize / kVertexBytes : 0; }

// Appends v with the marker; counts it.
void AppendMarked(BspVertex** array, int32_t* byteSize, int32_t* count, const BspVertex& v,
                  int16_t marker) {
    if (!AppendVertex(array, v.x, v.y, v.z, byteSize)) return;
    (*array)[VertexCount(*byteSize) - 1].edgeMarker = marker;
    ++*count;
}

void PlaneOf(BspPolygon* polygon) {
    ComputeFragmentPlane(polygon->vertices, polygon->vertexCount, &polygon->plane[0],
                         &polygon->plane[1], &polygon->plane[2], &polygon->plane[3]);
}

// A split part takes a plane of its own, turned round (vertices reversed)
// when its facing no longer matches the polygon's.
void ReplanePart(BspPolygon* part, uint8_t facing) {
    // Two points or fewer span no plane, so such a part keeps the plane it had from the whole
    // polygon.
    if (part->vertexCount <= 2) return;
    PlaneOf(part);
    // A facing of 1 stands for c <= 0: with facing 1, c = -0.5 passes, while c = 0.5 leads to a
    // reversal that turns the normal round.
    if ((part->plane[2] <= 0.0f) == (facing != 0)) return;
    ReverseVertexOrder(part->vertices, part->vertexCount);
    PlaneOf(part);
}

// Screen points and clipped vertices for 2 x the vertex count.
void AllocateScreenArrays(BspPolygon* polygon) {
    std::free(polygon->screenPoints);
    std::free(polygon->clippedVertices);
    // ClipAndProjectPolygon adds at most two points per edge, so 4 vertices need room for 8. A
    // zero room is raised to 1 below, as malloc(0) may return null and look like a failure.
    const size_t room = 2 * static_cast<size_t>(polygon->vertexCount > 0 ? polygon->vertexCount : 0);
    polygon->screenPoints = static_cast<POINT*>(std::malloc((room ? room : 1) * sizeof(POINT)));
    polygon->clippedVertices =
        static_cast<BspVertex*>(std::malloc((room ? room : 1) * sizeof(BspVertex)));
    if (polygon->screenPoints && polygon->clippedVertices) return;
    std::free(polygon->screenPoints);
    std::free(polygon->clippedVertices);
    polygon->screenPoints = nullptr;
    polygon->clippedVertices = nullptr;
}

void FreePolygon(BspPolygon* polygon) {
    FreeVertexArray(polygon->vertices);
    std::free(polygon->screenPoints);
    std::free(polygon->clippedVertices);
    std::free(polygon);
}

// Appends polygon (unlinked) behind tail, or starts the list at head.
void AppendToList(BspPolygon** head, BspPolygon* polygon) {
    polygon->next = nullptr;
    polygon->previous = nullptr;
    if (!*head) {
        *head = polygon;
        return;
    }
    // Walking to the tail keeps insertion order, which matters because the head of a list becomes
    // the splitting node of its subtree.
    BspPolygon* tail = *head;
    while (tail->next) tail = tail->next;
    tail->next = polygon;
    polygon->previous = tail;
}

void BuildNode(BspPolygon* node) {
    if (!node) return;
    // Partitioning empties node's next link and leaves a list under each child, whose first
    // polygon becomes the node of the next level down.
    PartitionBspNode(node);
    BuildNode(node->frontChild);
    BuildNode(node->backChild);
}

void PrepareNode(BspPolygon* node) {
    if (!node) return;
    // Follows child links alone, so polygons still waiting on a next link are not reached; the
    // tree has to be built first.
    PrepareNode(node->frontChild);
    AllocateScreenArrays(node);
    TransformPolygonToView(node);
    PrepareNode(node->backChild);
}

}  // namespace

BspPolygon* AddPolygonToList(PointRecord* first, int32_t count, BspPolygon* list,
                             BspVertex* vertices, const uint16_t colour[3]) {
    // Vertices passed in are expected in the reference view already, as AddBspQuad makes them; an
    // outline is rotated into it here, under the guard TessellateOutline needs.
    if (!vertices) {
        ReferenceView reference;
        vertices = TessellateOutline(first, &count);
        if (!vertices) return list;
        for (int32_t i = 0; i < count; ++i) vertices[i].edgeMarker = BspEdgeBlack;
    }
    auto* polygon = static_cast<BspPolygon*>(std::calloc(1, sizeof(BspPolygon)));
    if (!polygon) {
        FreeVertexArray(vertices);
        return list;
    }
    polygon->vertices = vertices;
    polygon->vertexCount = count > 0 ? count : 0;
    PlaneOf(polygon);
    // Remembers the side seen in the reference view. ReplanePart holds split parts to it, and
    // PaintBspBackToFront compares it with the current view's plane to choose the order.
    polygon->facing = polygon->plane[2] <= 0.0f;
    RgbToHsv(colour, polygon->colour);
    if (!list) AllocateScreenArrays(polygon);
    AppendToList(&list, polygon);
    return list;
}

BspVertex* TessellateOutline(PointRecord* first, int32_t* count) {
    if (!first || !count || *count < 3) return nullptr;
    BspVertex* array = nullptr;
    int32_t size = 0;
    const PointRecord* p = first;
    // Each segment adds its end but not its start, so an outline 1-2-3 gives vertices 2, 3, 1 with
    // no corner doubled. A chain shorter than the count ends the loop early.
    for (int32_t i = 0; i < *count - 1 && p->next && size >= 0; ++i) {
        TessellateCurveSegment(&array, p, p->next, &size);
        p = p->next;
    }
    if (size >= 0) TessellateCurveSegment(&array, p, first, &size);
    if (size < 0 || !array) {
        *count = 0;
        return nullptr;
    }
    *count = VertexCount(size);
    return array;
}

int32_t TessellateCurveSegment(BspVertex** array, const PointRecord* a, const PointRecord* b,
                               int32_t* byteSize) {
    if (!array || !a || !b || !byteSize || *byteSize < 0) return 0;
    const int32_t before = VertexCount(*byteSize);
    auto add = [&](float x, float y, float z) {
        RotateIntoView(&x, &y, &z);
        return AppendVertex(array, x, y, z, byteSize) != 0;
    };
    if (IsZero(a->outTangent) && IsZero(b->inTangent)) {
        add(b->position[0], b->position[1], b->position[2]);
    } else {
        float k[3][4];
        for (int i = 0; i < 3; ++i) {
            ComputeHermiteCoefficients(a->position[i], a->outTangent[i], b->position[i],
                                       b->inTangent[i], &k[i][0], &k[i][1], &k[i][2], &k[i][3]);
        }
        int32_t steps = GetCurveSteps();
        if (steps < 1) steps = 10;
        // Starts at step 1 because t = 0 is the end of the preceding segment. With 10 steps t runs
        // 0.1, 0.2 up to 1.0, giving ten vertices.
        for (int32_t step = 1; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            const float t2 = t * t, t3 = t2 * t;
            float at[3];
            for (int i = 0; i < 3; ++i) at[i] = EvaluateCubic(k[i][0], k[i][1], k[i][2], k[i][3], t, t2, t3);
            if (!add(at[0], at[1], at[2])) break;
        }
    }
    return *byteSize < 0 ? 0 : VertexCount(*byteSize) - before;
}

uint8_t AppendVertex(BspVertex** array, float x, float y, float z, int32_t* byteSize) {
    if (!array || !byteSize || *byteSize < 0) return 0;
    void* grown = nullptr;
    if (*byteSize <= INT32_MAX - kVertexBytes) grown = std::realloc(*array, size_t(*byteSize) + kVertexBytes);
    if (!grown) {
        MessageBox(nullptr, "Warning:  Memory is running dangerously low.", "Memory Allocation Error",
                   MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        // A failed realloc leaves the old block allocated, so it is released here; callers find a
        // null array and have nothing to clean up.
        std::free(*array);
        *array = nullptr;
        *byteSize = -1;
        return 0;
    }
    *array = static_cast<BspVertex*>(grown);
    BspVertex& v = (*array)[VertexCount(*byteSize)];
    std::memset(&v, 0, sizeof v);
    v.x = x;
    v.y = y;
    v.z = z;
    *byteSize += kVertexBytes;
    return 1;
}

void FreeVertexArray(BspVertex* array) { std::free(array); }

void ReverseVertexOrder(BspVertex* array, int32_t count) {
    if (!array || count < 2) return;
    for (int32_t i = 0, j = count - 1; i < j; ++i, --j) {
        const BspVertex t = array[i];
        array[i] = array[j];
        array[j] = t;
    }
    // Vertex i now starts the edge that vertex i + 1 used to end.
    const int16_t first = array[0].edgeMarker;
    // Triangle A, B, C with edges ab, bc, ca becomes C, B, A carrying ca, bc, ab; shifting gives
    // bc, ab, ca, which fits the edges C-B, B-A and A-C.
    for (int32_t i = 0; i + 1 < count; ++i) array[i].edgeMarker = array[i + 1].edgeMarker;
    array[count - 1].edgeMarker = first;
}

void BuildBspTree(BspPolygon* root) {
    ReferenceView reference;
    BuildNode(root);
}

void PartitionBspNode(BspPolygon* node) {
    if (!node) return;
    BspPolygon* rest = node->next;
    node->next = nullptr;
    // Polygons join the lists of children already built, if any.
    BspPolygon* front = node->frontChild;
    BspPolygon* back = node->backChild;
    while (rest) {
        BspPolygon* polygon = rest;
        // Moves on before the polygon is filed, because AppendToList clears its next link.
        rest = rest->next;
        switch (ClassifyPolygon(polygon, node)) {
            case BspBack:
                AppendToList(&back, polygon);
                break;
            case BspSpanning: {
                // The polygon shrinks to its front part and the returned piece goes behind. When
                // the split fails, the polygon is still whole and is filed in front uncut.
                BspPolygon* other = SplitPolygon(polygon, node);
                AppendToList(&front, polygon);
                if (other) AppendToList(&back, other);
                break;
            }
            default:
                AppendToList(&front, polygon);
                break;
        }
    }
    node->frontChild = front;
    node->backChild = back;
}

int32_t ClassifyPolygon(const BspPolygon* polygon, const BspPolygon* splitter) {
    if (!polygon || !splitter) return BspFront;
    const float* s = splitter->plane;
    bool front = false, back = false;
    for (int32_t i = 0; i < polygon->vertexCount; ++i) {
        const BspVertex& v = polygon->vertices[i];
        // Compares the vertex with the depth of the splitter's plane at the same x and y. Rounding
        // lets small differences count as touching: with the plane at 5.0, vertices at 4.8, 5.2
        // and 7.0 become 5, 5 and 7, so the polygon is front and is not cut.
        const double onPlane = std::trunc(double(SolvePlaneZ(v.x, v.y, s[0], s[1], s[2], s[3])) + 0.5);
        const double at = std::trunc(double(v.z) + 0.5);
        if (onPlane < at) {
            front = true;
        } else if (onPlane > at) {
            back = true;
        }
    }
    if (front && back) return BspSpanning;
    return back ? BspBack : BspFront;
}

BspPolygon* SplitPolygon(BspPolygon* polygon, const BspPolygon* splitter) {
    if (!polygon || !splitter) return nullptr;
    auto* other = static_cast<BspPolygon*>(std::calloc(1, sizeof(BspPolygon)));
    if (!other) return nullptr;
    std::memcpy(other->plane, polygon->plane, sizeof other->plane);
    other->facing = polygon->facing;
    other->cullBackFaces = polygon->cullBackFaces;
    other->hidden = polygon->hidden;
    std::memcpy(other->colour, polygon->colour, sizeof other->colour);

    BspVertex *partA = nullptr, *partB = nullptr;
    int32_t sizeA = 0, sizeB = 0, countA = 0, countB = 0;
    gSplitOtherSide = 0;
    const int32_t n = polygon->vertexCount;
    for (int32_t i = 0; i < n && sizeA >= 0 && sizeB >= 0; ++i) {
        const BspVertex& start = polygon->vertices[i];
        const BspVertex& end = polygon->vertices[(i + 1) % n];
        SplitPolygonEdge(&start, &end, splitter->plane, &partA, &sizeA, &countA, &partB, &sizeB,
                         &countB, start.edgeMarker, end.edgeMarker);
    }
    // One lost part spoils the split; the other is freed and the polygon, not touched so far,
    // stays whole.
    if (sizeA < 0 || sizeB < 0) {
        FreeVertexArray(partA);
        FreeVertexArray(partB);
        std::free(other);
        return nullptr;
    }

    FreeVertexArray(polygon->vertices);
    // Its screen arrays were sized for the old outline.
    std::free(polygon->screenPoints);
    std::free(polygon->clippedVertices);
    polygon->screenPoints = nullptr;
    polygon->clippedVertices = nullptr;
    polygon->vertices = partA;
    polygon->vertexCount = countA;
    // Part A took the first edge whichever side of the plane it was on, so it is tested here and
    // the two parts change places unless it lies in front.
    if (ClassifyPolygon(polygon, splitter) == BspFront) {
        other->vertices = partB;
        other->vertexCount = countB;
    } else {
        other->vertices = partA;
        other->vertexCount = countA;
        polygon->vertices = partB;
        polygon->vertexCount = countB;
    }
    ReplanePart(polygon, polygon->facing);
    ReplanePart(other, polygon->facing);
    return other;
}

// Square 1-2-3-4 cut on edge 1-2 at P and on 3-4 at Q: the first edge writes P to part A and P, 2
// to part B, then 2-3 adds 3 there; 3-4 adds Q to part B and Q, 4 to part A, and 4-1 adds 1. The
// parts are P, Q, 4, 1 and P, 2, 3, Q.
void SplitPolygonEdge(const BspVertex* start, const BspVertex* end, const float plane[4],
                      BspVertex** partA, int32_t* sizeA, int32_t* countA, BspVertex** partB,
                      int32_t* sizeB, int32_t* countB, int16_t startMarker, int16_t endMarker) {
    if (!start || !end || !plane || !partA || !sizeA || !countA || !partB || !sizeB || !countB)
        return;
    BspVertex** writing = gSplitOtherSide ? partB : partA;
    int32_t* writingSize = gSplitOtherSide ? sizeB : sizeA;
    int32_t* writingCount = gSplitOtherSide ? countB : countA;
    BspVertex cut;
    if (!IntersectEdgeWithPlane(start, end, plane, &cut)) {
        AppendMarked(writing, writingSize, writingCount, *end, endMarker);
        return;
    }
    BspVertex** other = gSplitOtherSide ? partA : partB;
    int32_t* otherSize = gSplitOtherSide ? sizeA : sizeB;
    int32_t* otherCount = gSplitOtherSide ? countA : countB;
    // In the part being left, the cut begins the new edge along the splitter's plane, marked as a
    // seam so that it is not drawn.
    AppendMarked(writing, writingSize, writingCount, cut, BspEdgeSeam);
    AppendMarked(other, otherSize, otherCount, cut, startMarker);
    AppendMarked(other, otherSize, otherCount, *end, endMarker);
    // Later edges belong to the other side until the next cut.
    gSplitOtherSide ^= 1;
}

uint8_t IntersectEdgeWithPlane(const BspVertex* start, const BspVertex* end, const float plane[4],
                               BspVertex* out) {
    if (!start || !end || !plane || !out) return 0;
    const float dx = static_cast<float>(double(end->x) - start->x);
    const float dy = static_cast<float>(double(end->y) - start->y);
    const float dz = static_cast<float>(double(end->z) - start->z);
    const float den = static_cast<float>(double(plane[0]) * dx + double(plane[1]) * dy + double(plane[2]) * dz);
    // den is how much a x + b y + c z changes over the edge; an edge almost parallel to the plane
    // counts as uncut, which also keeps the division clear of zero.
    if (std::fabs(den) < 0.1f) return 0;
    // Plane z = 5 with an edge from z = 2 to z = 8 gives den 6 and along (5 - 2) / 6 = 0.5, the
    // midpoint.
    const float along = static_cast<float>(
        (plane[3] - (double(plane[0]) * start->x + double(plane[1]) * start->y + double(plane[2]) * start->z)) /
        den);
    BspVertex p = *start;
    p.x = static_cast<float>(start->x + double(along) * dx);
    p.y = static_cast<float>(start->y + double(along) * dy);
    p.z = static_cast<float>(start->z + double(along) * dz);
    const float length = Distance3D(start->x, start->y, start->z, end->x, end->y, end->z);
    // The cut must be nearer to both ends than they are to each other, which refuses points beyond
    // or on an end. Written as a negated comparison, the test also refuses NaN.
    if (!(length > Distance3D(start->x, start->y, start->z, p.x, p.y, p.z)) ||
        !(length > Distance3D(end->x, end->y, end->z, p.x, p.y, p.z)))
        return 0;
    *out = p;
    return 1;
}

void PrepareBspScreenArrays(BspPolygon* root) {
    ReferenceView reference;
    PrepareNode(root);
}

void TransformPolygonToView(BspPolygon* polygon) {
    if (!polygon || !polygon->vertices) return;
    ReferenceView reference;
    for (int32_t i = 0; i < polygon->vertexCount; ++i) {
        BspVertex& v = polygon->vertices[i];
        // Undoes RotateIntoView in place, which is why the same reference trig values must be set
        // and why a second pass over a polygon would spoil it.
        UnrotatePointFromView(&v.x, &v.y, &v.z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                              gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                              gViewCentre[1], gViewCentre[2]);
    }
}

void ProjectBspTree(BspPolygon* root) {
    if (!root) return;
    ProjectBspTree(root->frontChild);
    ClipAndProjectPolygon(root);
    ProjectBspTree(root->backChild);
}

void ClipAndProjectPolygon(BspPolygon* polygon) {
    if (!polygon) return;
    polygon->clippedCount = 0;
    const int32_t n = polygon->vertexCount;
    if (!polygon->vertices || !polygon->screenPoints || !polygon->clippedVertices || n < 1) {
        polygon->hidden = 1;
        return;
    }
    auto add = [polygon](float x, float y, float z, int16_t marker) {
        BspVertex& v = polygon->clippedVertices[polygon->clippedCount];
        std::memset(&v, 0, sizeof v);
        v.x = x;
        v.y = y;
        v.z = z;
        v.edgeMarker = marker;
        polygon->screenPoints[polygon->clippedCount] = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
        ++polygon->clippedCount;
    };
    for (int32_t i = 0; i < n; ++i) {
        const BspVertex& start = polygon->vertices[i];
        const BspVertex& end = polygon->vertices[(i + 1) % n];
        float a[3] = {start.x, start.y, start.z}, b[3] = {end.x, end.y, end.z};
        // The clip flags are globals that ProjectSegment reports through; clearing them before and
        // after keeps one edge's cuts from being read as another's.
        gClipStartCut = gClipEndCut = 0;
        ProjectSegment(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], gPerspectiveOn);
        const bool startCut = gClipStartCut != 0, endCut = gClipEndCut != 0;
        gClipStartCut = gClipEndCut = 0;
        if (startCut && endCut) continue;
        // An edge normally supplies its end alone. When its start was cut, the entry point is
        // added as well, because the previous edge did not supply it.
        if (startCut) add(a[0], a[1], a[2], start.edgeMarker);
        // A cut end starts the edge along the clip boundary, so it is marked grey. A square that
        // loses one corner gets two cut points for it and ends with 5 points.
        add(b[0], b[1], b[2], endCut ? int16_t(BspEdgeGrey) : end.edgeMarker);
    }
    polygon->hidden = polygon->clippedCount == 0;
    // The plane from the build is replaced by one in projected coordinates, so from here on it no
    // longer suits ClassifyPolygon; fewer than 3 points leave the old one.
    if (polygon->clippedCount > 2) {
        ComputeFragmentPlane(polygon->clippedVertices, polygon->clippedCount, &polygon->plane[0],
                             &polygon->plane[1], &polygon->plane[2], &polygon->plane[3]);
    }
}

void PaintBspBackToFront(HDC dc, BspPolygon* root) {
    if (!root) return;
    ClipAndProjectPolygon(root);
    const float c = root->plane[2];
    // True while the plane is seen from the same side as in the reference view: facing 1 with c =
    // -0.3 paints the back child first, facing 1 with c = 0.3 the front child.
    const bool backFirst = (root->facing && c <= 0.0f) || (!root->facing && c > 0.0f);
    PaintBspBackToFront(dc, backFirst ? root->backChild : root->frontChild);
    if (!root->hidden && !(c > 0.0f && root->cullBackFaces)) PaintBspPolygon(dc, root);
    PaintBspBackToFront(dc, backFirst ? root->frontChild : root->backChild);
}

void PaintBspPolygon(HDC dc, const BspPolygon* polygon) {
    if (!dc || !polygon || polygon->clippedCount < 3) return;
    uint16_t hsv[3] = {polygon->colour[0], polygon->colour[1], polygon->colour[2]};
    int32_t saturation = hsv[1], value = hsv[2];
    ComputeFaceShade(0.98f, polygon->plane[0], polygon->plane[1], polygon->plane[2], &saturation,
                     &value, 0, 0);
    hsv[1] = static_cast<uint16_t>(saturation);
    hsv[2] = static_cast<uint16_t>(value);
    uint16_t rgb[3];
    HsvToRgb(hsv, rgb);
    HBRUSH brush = CreateSolidBrush(PALETTERGB(rgb[0] / 257, rgb[1] / 257, rgb[2] / 257));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int32_t n = polygon->clippedCount;
    Polygon(dc, polygon->screenPoints, n);

    HPEN grey = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        const int16_t marker = polygon->clippedVertices[i].edgeMarker;
        if (marker == BspEdgeBlack) {
            SelectObject(dc, GetStockObject(BLACK_PEN));
        } else if (marker == BspEdgeGrey) {
            if (!grey) grey = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
            SelectObject(dc, grey);
        } else {
            // Seam edges are not stroked, so the pieces of a split polygon look joined.
            continue;
        }
        const POINT& from = polygon->screenPoints[i];
        const POINT& to = polygon->screenPoints[(i + 1) % n];
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
    }
    // The old pen and brush go back in before the deletes, because GDI objects must not be deleted
    // while selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (grey) DeleteObject(grey);
    DeleteObject(brush);
}

void FreeBspTree(BspPolygon* root) {
    // Loops along next and recurses into children, so it serves an unbuilt list and a finished
    // tree alike. The next link is read before the polygon is freed.
    while (root) {
        BspPolygon* next = root->next;
        FreeBspTree(root->frontChild);
        FreeBspTree(root->backChild);
        FreePolygon(root);
        root = next;
    }
}

void FreeBspPolygonList() {
    FreeBspTree(gBspPolygonList);
    gBspPolygonList = nullptr;
}

void AddBspQuad(const float q1[3], const float q2[3], const float q3[3], const float q4[3],
                const uint16_t colour[3]) {
    if (!q1 || !q2 || !q3 || !q4) return;
    ReferenceView reference;
    BspVertex* array = nullptr;
    int32_t size = 0;
    for (const float* q : {q1, q2, q3, q4}) {
        float x = q[0], y = q[1], z = q[2];
        RotateIntoView(&x, &y, &z);
        if (!AppendVertex(&array, x, y, z, &size)) return;
        array[VertexCount(size) - 1].edgeMarker = BspEdgeBlack;
    }
    gBspPolygonList = AddPolygonToList(nullptr, 4, gBspPolygonList, array, colour);
}
