/*
 * Turns closed outlines of linked points into arrays of projected vertices, clipped at the eye and
 * optionally carrying texture coordinates. An outline walk hands each pair of neighbouring points
 * to the edge flattener, which passes on one straight segment or a series of short curve segments;
 * each segment is projected, clipped and appended to a growing heap array. An edge chain carries
 * the last projected end point from segment to segment, so shared points need not be projected
 * twice. Array pointer and size travel together, and a size of -1 means memory ran out and the
 * array is gone. View, perspective and clip state come from globals.
 */
#include "render3d/outline_vertices.h"

#include <cstdlib>

#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/units.h"
#include "render3d/view_colors.h"
#include "shell/shell_state.h"

namespace {

// Must be a power of two, because IsFull recognises a full array by its size being a power of two.
constexpr int32_t kFirstRoom = 8;

// Room of an array holding size vertices: kFirstRoom, doubled each time it
// fills, so it is known from the size alone.
bool IsFull(int32_t size) {
    // Sizes 8, 16, 32 and so on have a single bit set, so size & (size - 1) is 0: at 8 the array
    // grows to 16, while 9 to 15 still fit. A size changed by anything but one-by-one appending
    // would break this.
    return size == 0 || (size >= kFirstRoom && (size & (size - 1)) == 0);
}

// Appends one vertex; on failure frees the array and marks it lost (null
// pointer, size -1), after which nothing more is appended.
bool AppendVertex(FaceVertex** array, int32_t* size, float x, float y, float z, float u, float v) {
    // Once lost, the array stays lost: a later append must not start a fresh one that lacks the
    // earlier vertices.
    if (*size < 0) return false;
    if (IsFull(*size)) {
        const size_t room = *size == 0 ? size_t(kFirstRoom) : size_t(*size) * 2;
        // The limit keeps the doubled room within int32_t. On the first append realloc receives
        // the caller's pointer, which therefore has to be null or a heap block.
        auto* grown = *size < INT32_MAX / 2
                          ? static_cast<FaceVertex*>(std::realloc(*array, room * sizeof(FaceVertex)))
                          : nullptr;
        // A failed realloc leaves the old block allocated, so it is freed here before the pointer
        // is cleared.
        if (!grown) {
            std::free(*array);
            *array = nullptr;
            *size = -1;
            return false;
        }
        *array = grown;
    }
    (*array)[*size] = FaceVertex{x, y, z, 0, 0.0f, u, v};
    ++*size;
    return true;
}

bool IsZero(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// Share of the model edge (length L, zoomed) that the projected points p and
// q span, measured back in zoomed model space. An edge of length 0 gives 1.
float EdgeFraction(const float p[3], const float q[3], float modelLength) {
    // The projected points are in zoomed units, so the model length is zoomed too before the two
    // are compared.
    const float length = ScaleByZoom(modelLength);
    if (length == 0.0f) return 1.0f;
    float a[3] = {p[0], p[1], p[2]}, b[3] = {q[0], q[1], q[2]};
    float distance;
    if (gPerspectiveOn) {
        // Perspective distorts distances along the edge, so both points are taken back to
        // undistorted space first. The work is done on copies, leaving the caller's vertices as
        // they are.
        UnapplyPerspective(&a[0], &a[1], &a[2], gPerspectiveDistance, 0, 0, 0);
        UnapplyPerspective(&b[0], &b[1], &b[2], gPerspectiveDistance, 0, 0, 0);
        // Perspective views rotate points scaled by gPerspectiveScale.
        distance = static_cast<float>(Distance3D(a[0], a[1], a[2], b[0], b[1], b[2]) /
                                      static_cast<double>(gPerspectiveScale));
    } else {
        distance = Distance3D(a[0], a[1], a[2], b[0], b[1], b[2]);
    }
    return static_cast<float>(static_cast<double>(distance) / length);
}

float Lerp(float from, float to, float f) {
    return static_cast<float>(from + (static_cast<double>(to) - from) * f);
}

// Planar texture coordinates of a model point on the owner's mapping plane.
void PlanarCoords(const ObjectRecord* owner, float w, float h, const float p[3], float uv[2]) {
    // texBoxB holds top, left, bottom, right in that order. With left 10 and width 40, a point at
    // 20 gets (20 - 10) / 40 = 0.25.
    const float top = owner->texBoxB[0], left = owner->texBoxB[1];
    float u = 0.0f, v = 0.0f;
    switch (owner->texPlane) {
        case PlaneFront: u = p[0], v = p[1]; break;
        case PlaneFloor: u = p[0], v = p[2]; break;
        case PlaneSide: u = p[2], v = p[1]; break;
        default: uv[0] = uv[1] = 0.0f; return;
    }
    uv[0] = static_cast<float>((static_cast<double>(u) - left) / w);
    uv[1] = static_cast<float>((static_cast<double>(v) - top) / h);
}

// Samples the cubic between two points, taking the out tangent of the first and the in tangent of
// the second, and appends each piece as a straight edge. With planar set, texture coordinates are
// computed afresh for each sample from the owner's box, and nothing is appended if there is no
// owner.
void FlattenCurvedEdge(FaceVertex** array, const PointRecord* p1, const PointRecord* p2,
                       int32_t* size, int32_t* added, uint8_t withTexture, bool planar, EdgeChain* chain) {
    const ObjectRecord* owner = p1->ownerObject;
    float w = 1.0f, h = 1.0f;
    if (planar) {
        if (!owner) return;
        w = static_cast<float>(static_cast<double>(owner->texBoxB[3]) - owner->texBoxB[1]);
        h = static_cast<float>(static_cast<double>(owner->texBoxB[2]) - owner->texBoxB[0]);
        // A flat box would divide by zero in PlanarCoords; a size of 1 leaves the plain offset
        // from the box edge.
        if (w == 0.0f) w = 1.0f;
        if (h == 0.0f) h = 1.0f;
    }
    float coefficients[3][4];
    for (int i = 0; i < 3; ++i) {
        ComputeHermiteCoefficients(p1->position[i], p1->outTangent[i], p2->position[i],
                                   p2->inTangent[i], &coefficients[i][0], &coefficients[i][1],
                                   &coefficients[i][2], &coefficients[i][3]);
    }
    auto evaluate = [&](float t, float out[3]) {
        const float t2 = t * t, t3 = t2 * t;
        for (int i = 0; i < 3; ++i) {
            out[i] = EvaluateCubic(coefficients[i][0], coefficients[i][1], coefficients[i][2],
                                   coefficients[i][3], t, t2, t3);
        }
    };
    const int steps = GetCurveSteps();
    float from[3];
    evaluate(0.0f, from);
    // Stops as soon as an append has lost the array. With 4 steps t runs 0.25, 0.5, 0.75, 1, so
    // the last piece ends at the curve's end.
    for (int k = 0; k < steps && *size >= 0; ++k) {
        float to[3];
        evaluate(static_cast<float>(static_cast<double>(k + 1) / steps), to);
        float fromTex[2] = {0, 0}, toTex[2] = {0, 0};
        if (planar) {
            PlanarCoords(owner, w, h, from, fromTex);
            PlanarCoords(owner, w, h, to, toTex);
        }
        *added += AppendChainedEdge(array, from, to, size, fromTex, toTex, withTexture, chain);
        // An exact copy, so the chain recognises this point as the end of the previous piece.
        for (int i = 0; i < 3; ++i) from[i] = to[i];
    }
}

}  // namespace

int32_t AppendClippedEdge(FaceVertex** array, const float start[3], const float end[3],
                          int32_t* size, const float startTex[2], const float endTex[2],
                          uint8_t withTexture) {
    return AppendChainedEdge(array, start, end, size, startTex, endTex, withTexture, nullptr);
}

namespace {

// Exact on purpose: a mismatch only costs one more projection, whereas a tolerance could reuse the
// view position of a different point.
bool SamePoint(const float a[3], const float b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void ProjectToView(float p[3]) {
    const float* trig = gViewTrig;
    ProjectPoint(&p[0], &p[1], &p[2], trig[kTrigCosTilt], trig[kTrigSinTilt], trig[kTrigCosTurn],
                 trig[kTrigSinTurn], gViewCentre[0], gViewCentre[1], gViewCentre[2], 1);
}

// ProjectSegment of start -> end, the start's projection taken from the
// chain when the last edge ended there.
void ProjectChainedSegment(const float start[3], const float end[3], float s[3], float e[3], EdgeChain* chain) {
    for (int i = 0; i < 3; ++i) s[i] = start[i], e[i] = end[i];
    if (chain && chain->known && SamePoint(chain->model, start)) {
        for (int i = 0; i < 3; ++i) s[i] = chain->view[i];
    } else {
        ProjectToView(s);
    }
    ProjectToView(e);
    if (chain) {
        chain->known = true;
        // Stored before clipping and perspective, because the next edge needs the uncut end point
        // to clip its own segment correctly.
        for (int i = 0; i < 3; ++i) chain->model[i] = end[i], chain->view[i] = e[i];
    }
    // Clips before perspective, since a perspective divide gives no usable result for a point at
    // or behind the eye.
    ClipSegmentToEye(&s[0], &s[1], &s[2], &e[0], &e[1], &e[2]);
    if (!gPerspectiveOn) return;
    ApplyPerspective(&s[0], &s[1], &s[2], gPerspectiveDistance, 0, 0, 0);
    ApplyPerspective(&e[0], &e[1], &e[2], gPerspectiveDistance, 0, 0, 0);
    ClipSegmentToEye(&s[0], &s[1], &s[2], &e[0], &e[1], &e[2]);
}

}  // namespace

// Appends the end of the edge, preceded by the start only if clipping moved it; an unmoved start
// is expected to be in the array as the end of the edge before. Returns 0, 1 or 2, the number of
// vertices added.
int32_t AppendChainedEdge(FaceVertex** array, const float start[3], const float end[3], int32_t* size,
                          const float startTex[2], const float endTex[2], uint8_t withTexture,
                          EdgeChain* chain) {
    if (!array || !size || !start || !end) return 0;
    float s[3], e[3];
    // The flags are globals, so a cut left over from an earlier edge has to be cleared before they
    // are read below.
    gClipStartCut = gClipEndCut = 0;
    ProjectChainedSegment(start, end, s, e, chain);
    const bool startMoved = gClipStartCut != 0, endMoved = gClipEndCut != 0;
    if (startMoved && endMoved) return 0;
    const bool texture = withTexture && gRenderWindowEnabled && startTex && endTex;
    // The model length, needed only where the clip moved a point.
    const float length = texture && (startMoved || endMoved)
                             ? Distance3D(start[0], start[1], start[2], end[0], end[1], end[2])
                             : 0.0f;
    int32_t appended = 0;
    if (startMoved) {
        float u = 0.0f, v = 0.0f;
        if (texture) {
            // The fraction is measured from the uncut end, hence the reversed Lerp. If a quarter
            // of the edge remains and u runs from 0 to 1, the cut start gets 1 + (0 - 1) * 0.25 =
            // 0.75.
            const float f = EdgeFraction(s, e, length);
            u = Lerp(endTex[0], startTex[0], f);
            v = Lerp(endTex[1], startTex[1], f);
        }
        if (!AppendVertex(array, size, s[0], s[1], s[2], u, v)) return appended;
        ++appended;
    }
    float u = 0.0f, v = 0.0f;
    if (texture) {
        // Both ends moved has already returned, so the other branch means that only the end was
        // cut and its coordinates are measured from the start.
        if (startMoved || !endMoved) {
            u = endTex[0], v = endTex[1];
        } else {
            const float f = EdgeFraction(s, e, length);
            u = Lerp(startTex[0], endTex[0], f);
            v = Lerp(startTex[1], endTex[1], f);
        }
    }
    if (AppendVertex(array, size, e[0], e[1], e[2], u, v)) ++appended;
    return appended;
}

// Appends a single point without eye clipping and with zero texture coordinates; with project 0
// the coordinates are stored as given.
int32_t AppendScreenPoint(FaceVertex** array, const float point[3], int32_t* size, uint8_t project) {
    if (!array || !size || !point) return 0;
    float x = point[0], y = point[1], z = point[2];
    if (project) {
        ProjectPoint(&x, &y, &z, gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                     gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0],
                     gViewCentre[1], gViewCentre[2], 1);
        if (gPerspectiveOn) ApplyPerspective(&x, &y, &z, gPerspectiveDistance, 0, 0, 0);
    }
    return AppendVertex(array, size, x, y, z, 0.0f, 0.0f) ? 1 : 0;
}

void FreePointArray(FaceVertex* array) { std::free(array); }

namespace {

void FlattenChainedEdge(FaceVertex** array, PointRecord* p1, PointRecord* p2, int32_t* size,
                        int32_t* added, EdgeChain* chain) {
    // Cleared before the checks, so a caller that sums the counts adds 0 for a rejected edge.
    if (added) *added = 0;
    const DesignSettings* settings = ActiveSettings();
    if (!p1 || !p2 || !array || !size || !added || !settings) return;
    const uint8_t withTexture = settings->viewMode == 2;
    // An edge without tangents is straight, and while navigating curves are drawn as straight
    // edges too, which costs one segment instead of many.
    if ((IsZero(p1->outTangent) && IsZero(p2->inTangent)) || gNavigating) {
        const float from[2] = {p1->planarU, p1->planarV}, to[2] = {p2->planarU, p2->planarV};
        *added = AppendChainedEdge(array, p1->position, p2->position, size, from, to, withTexture, chain);
        return;
    }
    FlattenCurvedEdge(array, p1, p2, size, added, withTexture, withTexture && gRenderWindowEnabled, chain);
}

}  // namespace

void FlattenEdge(FaceVertex** array, PointRecord* p1, PointRecord* p2, int32_t* size,
                 int32_t* added) {
    FlattenChainedEdge(array, p1, p2, size, added, nullptr);
}

namespace {

// Flattens up to n - 1 edges walked from start along `step`, then the edge
// from where the walk ended back to start.
template <typename Step>
FaceVertex* FlattenOutlineWalk(PointRecord* start, int32_t n, int32_t* count, Step step) {
    *count = 0;
    // Each edge adds its end, so an unclipped square p1 to p4 yields p2, p3, p4, p1: the closing
    // edge supplies the starting point.
    FaceVertex* array = nullptr;
    int32_t size = 0, added = 0;
    EdgeChain chain{};
    PointRecord* p = start;
    for (int32_t edge = 0; edge < n - 1 && step(p) && size >= 0; ++edge) {
        FlattenChainedEdge(&array, p, step(p), &size, &added, &chain);
        *count += added;
        p = step(p);
    }
    if (size >= 0) {
        FlattenChainedEdge(&array, p, start, &size, &added, &chain);
        *count += added;
    }
    // Edges counted before the failure went with the freed array, so the count must agree with the
    // null result.
    if (size < 0) *count = 0;
    return array;
}

}  // namespace

// On entry count is the number of points, on return the number of vertices, which clipping and
// curves can make different. The early null returns leave it unchanged. The caller owns the array
// and releases it with FreePointArray.
FaceVertex* FlattenClosedOutline(PointRecord* first, int32_t* count) {
    if (!first || !count || *count <= 1 || !gActiveDocument) return nullptr;
    return FlattenOutlineWalk(first, *count, count, [](PointRecord* p) { return p->next; });
}

FaceVertex* FlattenClosedOutlineReversed(PointRecord* first, int32_t* count) {
    if (!first || !count || *count <= 2 || !gActiveDocument) return nullptr;
    PointRecord* last = first;
    // Finds the last point by at most count - 1 steps, stopping early where the list ends; the
    // walk then runs back along prev.
    for (int32_t k = 1; k < *count && last->next; ++k) last = last->next;
    return FlattenOutlineWalk(last, *count, count, [](PointRecord* p) { return p->prev; });
}
