/*
 * Builds the coloured faces of up to three floors in model space, then projects and paints them
 * under the current camera. Building fills the node in gBuildingFaceNode, without which the cap
 * and quad builders do nothing, and FinishPreviewNode moves it to the list that gPreviewFloorIndex
 * selects. Each fragment keeps its model vertices apart from the clipped ones, so DrawFloorPreview
 * can project the same lists again after a camera move without a rebuild. The tilt decides in
 * which order the floors are painted over each other. The lists own their nodes and arrays until
 * FreeFloorPreviewLists, which each rebuild calls first.
 */
#include "render3d/navigation_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editing/grids.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/openings.h"
#include "render3d/face_builder.h"
#include "render3d/gdi_painter.h"

// Indexed by the floor's place in the layer chain, the first layer being 0. Appending and painting
// can both change a head, so their result has to be stored back.
FaceNode* g_floorFaceLists[3] = {nullptr, nullptr, nullptr};
// Must be 0 to 2 whenever a node is finished; code that calls BuildFloorPreviewLayer directly
// chooses the list with it.
int16_t gPreviewFloorIndex = 0;
// In degrees; being negative, it narrows the tilt ranges of the two plain orders in
// SelectFloorOrder and leaves bands of mixed order between them.
float gFloorOrderOffset = -9.0902767f;

namespace {

constexpr int kFloorCount = 3;

// The three arrays of a face of n points: clipped vertices (2n), vertices
// (n), screen points (2n). False, nothing held, when memory runs out.
bool AllocateFaceArrays(int32_t n, FaceVertex** vertices, FaceVertex** clipped, POINT** points) {
    *vertices = static_cast<FaceVertex*>(std::calloc(size_t(n), sizeof(FaceVertex)));
    *clipped = static_cast<FaceVertex*>(std::calloc(size_t(n) * 2, sizeof(FaceVertex)));
    *points = static_cast<POINT*>(std::calloc(size_t(n) * 2, sizeof(POINT)));
    if (*vertices && *clipped && *points) return true;
    // Any of the three may be null here; free ignores null, so a partial allocation is released
    // whole.
    std::free(*vertices), std::free(*clipped), std::free(*points);
    *vertices = *clipped = nullptr;
    *points = nullptr;
    return false;
}

// Null when the chain ends before the steps are used up; the callers test for that.
PointRecord* Advance(PointRecord* point, uint32_t steps) {
    while (point && steps--) point = point->next;
    return point;
}

// True for an object whose secondBody is a wall, which is how a wall's body points back to the
// wall it stands for.
bool IsWallBody(const ObjectRecord* object) {
    return object->secondBody && object->secondBody->type == ObjWall;
}

// The node under construction, opened when none is.
void EnsurePreviewNode() {
    if (!gBuildingFaceNode) gBuildingFaceNode = CreateFaceNode();
}

// Frees an empty node; otherwise colours and box, and onto the current list.
void FinishPreviewNode(const ObjectRecord* object) {
    FaceNode* node = gBuildingFaceNode;
    // Cleared before anything else, so a second call finds no node and returns, and no later face
    // can land in a node already on a list.
    gBuildingFaceNode = nullptr;
    if (!node) return;
    if (!node->firstFragment) {
        FreeFaceNode(node);
        return;
    }
    std::memcpy(node->wallColor, object->colourA, sizeof node->wallColor);
    std::memcpy(node->capColor, object->colourC, sizeof node->capColor);
    // This box is in model coordinates; ProjectFloorPreviewFaces replaces it with the projected
    // one.
    ComputeFragmentListBounds(node, node->bounds);
    FaceNode*& list = g_floorFaceLists[gPreviewFloorIndex];
    list = AppendFaceNode(node, list);
}

// A cap in a node of its own.
void BuildOwnNodeCap(ObjectRecord* object, PointRecord* first, int32_t count, uint8_t cull,
                     uint8_t reverse) {
    // Closes the node in progress first, so the painter can order the cap by itself against other
    // nodes. No node is open afterwards.
    FinishPreviewNode(object);
    EnsurePreviewNode();
    BuildPreviewCapFace(first, count, cull, object->colourC, reverse, object->secondBody);
    FinishPreviewNode(object);
}

// Has to run while the chain still exists, because it reaches the arrays through the fragments.
void FreePreviewFragmentArrays(FaceNode* list) {
    for (FaceNode* node = list; node; node = node->next)
        for (FaceFragment* f = node->firstFragment; f; f = f->next) {
            std::free(f->sourceVertices);
            std::free(f->screenPoints);
            f->sourceVertices = nullptr;
            f->screenPoints = nullptr;
        }
}

// Works in place and without perspective; gViewTrig must already match the current angles.
void ProjectToView(float* p) {
    ProjectPoint(&p[0], &p[1], &p[2], gViewTrig[kTrigCosTilt], gViewTrig[kTrigSinTilt],
                 gViewTrig[kTrigCosTurn], gViewTrig[kTrigSinTurn], gViewCentre[0], gViewCentre[1],
                 gViewCentre[2], 1);
}

// The whole vertex is reset first, so nothing from an earlier projection survives in the reused
// clip array.
void PutVertex(FaceVertex* v, const float* p, int16_t marker) {
    *v = FaceVertex{};
    v->x = p[0], v->y = p[1], v->z = p[2];
    v->edgeMarker = marker;
}

// The indices used are 0 for least y, 1 for least x, 3 for greatest y and 4 for greatest x. With
// the cull origin at 0,0 and a width of 800, a box from x 810 to 900 is out, one from 790 to 900
// stays, and one that just touches the border stays too.
bool BoxOutsideCull(const float* bounds) {
    const float left = float(gFaceCullOrigin[0]), top = float(gFaceCullOrigin[1]);
    const float right = left + gFaceCullSize[0], bottom = top + gFaceCullSize[1];
    return bounds[4] < left || bounds[1] > right || bounds[3] < top || bounds[0] > bottom;
}

// Floor i: its area and its faces, in the order asked for.
void DrawFloor(HDC dc, LayerRecord* layer, int index, bool areaFirst) {
    if (!layer || index < 0 || index >= kFloorCount) return;
    if (!layer->visible || !layer->firstObject) return;
    // Seen from above, the area lies under the faces and is filled first; in top-down order it is
    // filled last and covers them.
    if (areaFirst) FillFloorAreas(dc, layer);
    // Must come before the painter, which draws only fragments marked visible and uses the screen
    // points written here.
    ProjectFloorPreviewFaces(g_floorFaceLists[index]);
    g_floorFaceLists[index] = DrawFacesHiddenSurface(dc, g_floorFaceLists[index]);
    if (!areaFirst) FillFloorAreas(dc, layer);
}

void DrawFloorsInOrder(HDC dc, LayerRecord* first, LayerRecord* last, FloorOrder order) {
    if (order == FloorsBottomUp) {
        int index = 0;
        for (LayerRecord* layer = first; layer && index < kFloorCount; layer = layer->next)
            DrawFloor(dc, layer, index++, true);
        return;
    }
    if (order == FloorsTopDown) {
        // Counts back from list 2, so it takes for granted that the last layer is the third one,
        // as it was numbered when the lists were built.
        int index = kFloorCount - 1;
        for (LayerRecord* layer = last; layer && index >= 0; layer = layer->prev)
            DrawFloor(dc, layer, index--, false);
        return;
    }
    if (!first || !last) return;
    int16_t currentIndex = 0;
    LayerRecord* current = FindPreviewCurrentFloor(first, last, &currentIndex);
    if (!current) return;
    // Floors before the current one go bottom up, those after it top down, and the current one
    // last over both. With the middle floor current the order is 0, 2, 1.
    int index = 0;
    for (LayerRecord* layer = first; layer && layer != current && index < kFloorCount;
         layer = layer->next)
        DrawFloor(dc, layer, index++, true);
    index = kFloorCount - 1;
    for (LayerRecord* layer = last; layer && layer != current && index >= 0; layer = layer->prev)
        DrawFloor(dc, layer, index--, false);
    DrawFloor(dc, current, currentIndex, true);
}

}  // namespace

void BuildFloorPreviewLists(HDC dc, LayerRecord* first) {
    // Dropping the old lists first makes a repeated build start empty. With a null dc the earlier
    // cull rectangle stays in force.
    FreeFloorPreviewLists();
    if (dc) {
        POINT origin{0, 0};
        // The window origin puts the cull rectangle in the same scrolled coordinates as the
        // projected points.
        GetWindowOrgEx(dc, &origin);
        gFaceCullOrigin[0] = origin.x, gFaceCullOrigin[1] = origin.y;
        RECT client{0, 0, 0, 0};
        if (gActiveDesignView) GetClientRect(gActiveDesignView, &client);
        gFaceCullSize[0] = int16_t(client.right - client.left);
        gFaceCullSize[1] = int16_t(client.bottom - client.top);
    }
    LayerRecord* layer = first;
    // Layers beyond the third get no list. A hidden layer still uses up its index, which keeps
    // lists and layers matched.
    for (int16_t i = 0; i < kFloorCount && layer; ++i, layer = layer->next) {
        gPreviewFloorIndex = i;
        BuildFloorPreviewLayer(layer);
    }
    gPreviewFloorIndex = 0;
}

void BuildFloorPreviewLayer(LayerRecord* layer) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
        if (object->type == ObjType15) continue;
        if (object->type == ObjWall) {
            // A wall is shown through the body that typeData holds, not through its own outline,
            // and a wall without a body adds nothing.
            if (auto* body = static_cast<ObjectRecord*>(object->typeData)) BuildObjectPreviewFaces(body);
            continue;
        }
        BuildObjectPreviewFaces(object);
    }
}

void BuildObjectPreviewFaces(ObjectRecord* object) {
    if (!object) return;
    const uint16_t type = object->type;
    // Types outside this range get no faces of their own, but their children are still visited
    // below.
    if (type >= ObjPolygon && type <= ObjType15) {
        const bool perCap =
            type == ObjFreeform || type == ObjFreeformOpen || type == ObjWall || type == ObjFloor;
        const uint32_t rows = object->outlineCount;
        // The points form one chain of equal rows: 12 points in 3 outlines make profiles of 4.
        // Zero rows give 0 here and avoid the division.
        const uint32_t perProfile = rows ? object->pointCount / rows : 0;
        // Back faces may be dropped only where a closed solid hides them, so open shapes, single
        // outlines and objects without a surface keep both sides; floors and wall bodies are
        // excepted as well.
        const uint8_t cull = object->closed && rows >= 2 && object->hasSurface && type != ObjFloor &&
                             !IsWallBody(object);
        // The perCap types start without a node, since BuildOwnNodeCap opens one for each of their
        // caps; the others collect everything in this one.
        gBuildingFaceNode = perCap ? nullptr : CreateFaceNode();
        // A single outline is a flat face made of all its points.
        if (rows == 1 && object->hasSurface && object->firstPoint) {
            if (perCap) BuildOwnNodeCap(object, object->firstPoint, int32_t(object->pointCount), cull, 0);
            else BuildPreviewCapFace(object->firstPoint, int32_t(object->pointCount), cull,
                                     object->colourC, 0, object->secondBody);
        } else if (rows >= 2 && perProfile >= 2) {
            const ObjectRecord* wall = object->secondBody;
            const bool openings = wall && wall->type == ObjWall && wall->firstChild;
            PointRecord* profile = object->firstPoint;
            PointRecord* last = profile;
            // Rows are taken in neighbouring pairs, so 4 rows give 3 passes. A chain that ends
            // early makes next null and stops the loop.
            for (uint32_t r = 0; r + 1 < rows && profile; ++r) {
                PointRecord* next = Advance(profile, perProfile);
                PointRecord *a = profile, *b = next;
                for (uint32_t j = 0; j + 1 < perProfile && a && b && a->next && b->next; ++j) {
                    BuildPreviewWallQuad(a, a->next, b, b->next, object->closed);
                    if (openings)
                        CutPreviewWallOpenings(object, object->secondBody, a, int32_t(j),
                                               gBuildingFaceNode ? gBuildingFaceNode->firstFragment
                                                                 : nullptr);
                    a = a->next, b = b->next;
                }
                // The loop above stops at the last point of the row; a closed profile has one more
                // edge, back to its first point.
                if (object->closed && a && b) BuildPreviewWallQuad(a, profile, b, next, 1);
                profile = next;
                // Keeps the last row actually reached, which carries the far cap.
                if (next) last = next;
            }
            // The first row of a floor is capped with the plane reversed, so it faces the other
            // way from the cap on the last row. It does not need a closed profile.
            if (type == ObjFloor && object->hasSurface)
                BuildOwnNodeCap(object, object->firstPoint, int32_t(perProfile), 0, 1);
            if (object->closed && object->hasSurface && last) {
                if (type == ObjFloor) BuildOwnNodeCap(object, last, int32_t(perProfile), 0, 0);
                else if (perCap) BuildOwnNodeCap(object, last, int32_t(perProfile), cull, 0);
                else BuildPreviewCapFace(last, int32_t(perProfile), 0, object->colourC, 0,
                                         object->secondBody);
            }
        }
        // Must precede the children, which build through the same global node. A null node is
        // accepted and an empty one is freed.
        FinishPreviewNode(object);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        if (child->type != ObjType15) BuildObjectPreviewFaces(child);
}

void BuildPreviewCapFace(PointRecord* first, int32_t count, uint8_t cull, const uint16_t*,
                         uint8_t reverse, ObjectRecord*) {
    if (!first || count < 1 || !gBuildingFaceNode) return;
    FaceVertex *vertices, *clipped;
    POINT* points;
    if (!AllocateFaceArrays(count, &vertices, &clipped, &points)) return;
    bool hidden = false;
    int32_t n = 0;
    // A chain shorter than count gives a smaller face; n is the number really copied and is what
    // goes on.
    for (PointRecord* p = first; p && n < count; p = p->next, ++n) {
        const bool bridge = p->kind == PointBridgeStart;
        hidden = hidden || bridge;
        PutVertex(&vertices[n], p->position, bridge ? -1 : 0);
    }
    // The painter looks for hidden edges only when the first vertex carries the marker, so one
    // bridge anywhere in the outline marks vertex 0 as well.
    if (hidden) vertices[0].edgeMarker = -1;
    // The three arrays pass to AddPreviewFragment whether it succeeds or not; freeing them here
    // would be a double free.
    AddPreviewFragment(vertices, clipped, points, n, gBuildingFaceNode, cull, reverse, SideCap);
}

// The corners must come in order round the outline, since they are joined as given.
void BuildPreviewQuadFace(const float q1[3], const float q2[3], const float q3[3],
                          const float q4[3], uint8_t cull) {
    if (!q1 || !q2 || !q3 || !q4 || !gBuildingFaceNode) return;
    FaceVertex *vertices, *clipped;
    POINT* points;
    if (!AllocateFaceArrays(4, &vertices, &clipped, &points)) return;
    const float* corners[4] = {q1, q2, q3, q4};
    for (int i = 0; i < 4; ++i) PutVertex(&vertices[i], corners[i], 0);
    AddPreviewFragment(vertices, clipped, points, 4, gBuildingFaceNode, cull, 0, SideWall);
}

void BuildPreviewWallQuad(PointRecord*, PointRecord*, PointRecord*, PointRecord*, uint8_t) {}

FaceFragment* AddPreviewFragment(FaceVertex* vertices, FaceVertex* clipped, POINT* points,
                                 int32_t count, FaceNode* node, uint8_t cull, uint8_t reverse,
                                 uint16_t side) {
    FaceFragment* fragment = nullptr;
    if (vertices && clipped && points && node && count > 0) {
        // The clip array starts as a copy of the vertices, so the fragment is complete before the
        // first projection.
        std::memcpy(clipped, vertices, size_t(count) * sizeof(FaceVertex));
        float bounds[6], a, b, c, d;
        ComputeVertexArrayBounds(vertices, count, bounds);
        ComputeFragmentPlane(vertices, count, &a, &b, &c, &d);
        fragment = CreateFaceFragment(clipped, count, a, b, c, d, bounds);
    }
    // Failure frees the arrays here, which lets the callers ignore the result.
    if (!fragment) {
        std::free(vertices), std::free(clipped), std::free(points);
        return nullptr;
    }
    fragment->sourceVertices = vertices;
    fragment->sourceCount = count;
    fragment->screenPoints = points;
    fragment->cullBackFace = cull;
    fragment->reversePlane = reverse;
    fragment->side = side;
    // Stays out of the painting until ProjectFloorPreviewFaces has given it screen points.
    fragment->visible = 0;
    // Appended at the end, so the fragments keep the order in which they were built; the first one
    // gets a null prev.
    FaceFragment** link = &node->firstFragment;
    FaceFragment* prev = nullptr;
    while (*link) prev = *link, link = &(*link)->next;
    *link = fragment;
    fragment->prev = prev;
    return fragment;
}

// byteSize is the part in use, in bytes, and must be a whole number of vertices: with 3 in use the
// array grows to 4 and index 3 is written.
bool AppendProjectedPoint(FaceVertex** array, float x, float y, float z, size_t byteSize,
                          uint8_t transform, int16_t marker) {
    if (!array || byteSize % sizeof(FaceVertex) != 0) return false;
    auto* grown = static_cast<FaceVertex*>(std::realloc(*array, byteSize + sizeof(FaceVertex)));
    // After a failed realloc the old block is still valid and *array still points to it, so the
    // caller must free it.
    if (!grown) return false;
    *array = grown;
    float p[3] = {x, y, z};
    if (transform) {
        ProjectToView(p);
        if (gPerspectiveOn) ApplyPerspective(&p[0], &p[1], &p[2], gPerspectiveDistance, 0, 0, 0);
    }
    PutVertex(&grown[byteSize / sizeof(FaceVertex)], p, marker);
    return true;
}

namespace {

// A point at distance t from `from` along (dx, dz), at height y.
bool AppendAlong(FaceVertex** array, int32_t* count, const float from[3], float dx, float dz,
                 float t, float y, int16_t marker) {
    if (!AppendProjectedPoint(array, from[0] + dx * t, y, from[2] + dz * t,
                              size_t(*count) * sizeof(FaceVertex), 0, marker))
        return false;
    // Counts only after success, so count matches the filled part of the array even after a
    // failure.
    ++*count;
    return true;
}

}  // namespace

// Up, across and down again, left open at the base line; up is towards smaller y. With base 0,
// height 80 and distances 100 and 136, the points are (100, 0), (100, -80), (136, -80) and (136,
// 0). A failure stops the chain and leaves the points added so far to the caller.
bool AddPreviewDoorNotch(FaceVertex** array, int32_t* count, const float from[3], float dx,
                         float dz, float nearDistance, float farDistance, float base, float height) {
    if (!array || !count || !from) return false;
    return AppendAlong(array, count, from, dx, dz, nearDistance, base, 0) &&
           AppendAlong(array, count, from, dx, dz, nearDistance, base - height, 0) &&
           AppendAlong(array, count, from, dx, dz, farDistance, base - height, 0) &&
           AppendAlong(array, count, from, dx, dz, farDistance, base, 0);
}

// A hole in the middle of the wall has to join the outline by a bridge, which runs from the base
// up to the sill and back along the same line. Both runs start with marker -1 so they can be
// hidden. With base 0, sill 30 and height 40 the hole lies between y -30 and -70.
bool AddPreviewWindowNotch(FaceVertex** array, int32_t* count, const float from[3], float dx,
                           float dz, float nearDistance, float farDistance, float base,
                           float sill, float height) {
    if (!array || !count || !from) return false;
    const float sillY = base - sill, topY = base - sill - height;
    return AppendAlong(array, count, from, dx, dz, nearDistance, base, -1) &&
           AppendAlong(array, count, from, dx, dz, nearDistance, sillY, 0) &&
           AppendAlong(array, count, from, dx, dz, nearDistance, topY, 0) &&
           AppendAlong(array, count, from, dx, dz, farDistance, topY, 0) &&
           AppendAlong(array, count, from, dx, dz, farDistance, sillY, 0) &&
           AppendAlong(array, count, from, dx, dz, nearDistance, sillY, -1) &&
           AppendAlong(array, count, from, dx, dz, nearDistance, base, 0);
}

void CutPreviewWallOpenings(ObjectRecord*, ObjectRecord* wall, PointRecord* profile,
                            int32_t segment, FaceFragment* face) {
    if (!face || !wall || !profile || !face->sourceVertices || face->sourceCount < 4) return;
    // Segment j of the body's row is matched with the j-th point of the wall's own chain.
    PointRecord* start = Advance(wall->firstPoint, uint32_t(segment));
    if (!start || !start->next) return;
    std::vector<ObjectRecord*> openings;
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        const OpeningRecord* record = GetOpeningRecord(child);
        // An opening belongs to the segment whose start point it records, so each is cut into one
        // segment only.
        if (record && record->startWallPoint == start &&
            (child->type == ObjDoor || child->type == ObjWindow))
            openings.push_back(child);
    }
    if (openings.empty()) return;
    // The body's profile may run against the wall's own direction.
    const bool reversed = int32_t(profile->position[0]) != int32_t(start->position[0]) ||
                          int32_t(profile->position[2]) != int32_t(start->position[2]);
    // The notches must follow one another in the direction in which the outline runs along the
    // base; in any other order it would double back and cross itself.
    std::stable_sort(openings.begin(), openings.end(), [reversed](ObjectRecord* a, ObjectRecord* b) {
        const float da = GetOpeningRecord(a)->startDistance, db = GetOpeningRecord(b)->startDistance;
        return reversed ? da > db : da < db;
    });
    const FaceVertex* corners = face->sourceVertices;
    const float* from = start->position;
    const float* to = start->next->position;
    float dx = to[0] - from[0], dz = to[2] - from[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    // A segment of no length keeps the direction at 0,0 instead of dividing by zero.
    if (length > 0) dx /= length, dz /= length;
    const float base = corners[0].y;

    FaceVertex* outline = nullptr;
    int32_t count = 0;
    bool ok = true;
    // The outline begins at corner 1 and gets corner 0 last, so the notches fall on the base edge
    // between corners 3 and 0.
    for (int c = 1; c <= 3 && ok; ++c) {
        ok = AppendProjectedPoint(&outline, corners[c].x, corners[c].y, corners[c].z,
                                  size_t(count) * sizeof(FaceVertex), 0, corners[c].edgeMarker);
        if (ok) ++count;
    }
    for (ObjectRecord* opening : openings) {
        if (!ok) break;
        const OpeningRecord* r = GetOpeningRecord(opening);
        // startDistance is measured to the middle of the opening: 118 with a width of 36 gives 100
        // and 136, swapped on a reversed profile.
        float nearT = r->startDistance - r->width / 2, farT = r->startDistance + r->width / 2;
        if (reversed) std::swap(nearT, farT);
        ok = opening->type == ObjDoor
                 ? AddPreviewDoorNotch(&outline, &count, from, dx, dz, nearT, farT, base, r->height)
                 : AddPreviewWindowNotch(&outline, &count, from, dx, dz, nearT, farT, base,
                                         r->sillHeight, r->height);
    }
    if (ok) {
        ok = AppendProjectedPoint(&outline, corners[0].x, corners[0].y, corners[0].z,
                                  size_t(count) * sizeof(FaceVertex), 0, corners[0].edgeMarker);
        if (ok) ++count;
    }
    // The clipped arrays keep room for twice the new count: the eye clip
    // can add a point per edge.
    FaceVertex* clipped = nullptr;
    POINT* points = nullptr;
    if (ok) {
        clipped = static_cast<FaceVertex*>(std::calloc(size_t(count) * 2, sizeof(FaceVertex)));
        points = static_cast<POINT*>(std::calloc(size_t(count) * 2, sizeof(POINT)));
    }
    // Nothing in the face has been touched yet, so running out of memory leaves the wall without
    // openings but intact.
    if (!ok || !clipped || !points) {
        std::free(outline), std::free(clipped), std::free(points);
        return;
    }
    std::memcpy(clipped, outline, size_t(count) * sizeof(FaceVertex));
    // The old arrays go only now that their replacements are complete. Bounds and plane are not
    // updated here; projection works both out again from the vertices.
    std::free(face->sourceVertices);
    std::free(face->vertices);
    std::free(face->screenPoints);
    face->sourceVertices = outline;
    face->sourceCount = count;
    face->vertices = clipped;
    face->vertexCount = count;
    face->screenPoints = points;
}

// Projects one edge of the outline and appends what is left of it in front of the eye. previous
// comes in view coordinates, current in model coordinates.
void ClipPreviewEdge(FaceVertex* out, int32_t* count, float previous[3], const float current[3],
                     int32_t capacity, int16_t marker) {
    if (!out || !count || !previous || !current) return;
    float end[3] = {current[0], current[1], current[2]};
    ProjectToView(end);
    float start[3] = {previous[0], previous[1], previous[2]};
    // The next edge has to start from the true end point, so it is stored before clipping can move
    // it.
    std::memcpy(previous, end, sizeof end);
    gClipStartCut = gClipEndCut = 0;
    ClipSegmentToEye(&start[0], &start[1], &start[2], &end[0], &end[1], &end[2]);
    // Both ends cut means that the whole edge lies behind the eye.
    bool startCut = gClipStartCut, behind = gClipStartCut && gClipEndCut;
    if (gPerspectiveOn && !behind) {
        ApplyPerspective(&start[0], &start[1], &start[2], gPerspectiveDistance, 0, 0, 0);
        ApplyPerspective(&end[0], &end[1], &end[2], gPerspectiveDistance, 0, 0, 0);
        // The edge is clipped again after perspective; the flags are cleared so the second result
        // can be told from the first, and a start cut in either pass counts.
        gClipStartCut = gClipEndCut = 0;
        ClipSegmentToEye(&start[0], &start[1], &start[2], &end[0], &end[1], &end[2]);
        startCut = startCut || gClipStartCut;
        behind = gClipStartCut && gClipEndCut;
    }
    gClipStartCut = gClipEndCut = 0;
    if (behind) return;
    // An uncut start was already put out as the end of the edge before. A square with one corner
    // behind the eye therefore gives 5 points: three corners and the two cuts.
    if (startCut && *count < capacity) PutVertex(&out[(*count)++], start, marker);
    if (*count < capacity) PutVertex(&out[(*count)++], end, marker);
}

void ProjectFloorPreviewFaces(FaceNode* list) {
    for (FaceNode* node = list; node; node = node->next) {
        bool any = false;
        for (FaceFragment* f = node->firstFragment; f; f = f->next) {
            // Hidden until every test below has passed, so a skipped fragment cannot show its
            // points from an earlier view.
            f->visible = 0;
            const int32_t n = f->sourceCount;
            if (!f->sourceVertices || !f->vertices || !f->screenPoints || n < 1) continue;
            // Starting from the last vertex makes the closing edge the first one handled.
            const FaceVertex& last = f->sourceVertices[n - 1];
            float previous[3] = {last.x, last.y, last.z};
            ProjectToView(previous);
            int32_t count = 0;
            for (int32_t i = 0; i < n; ++i) {
                const FaceVertex& v = f->sourceVertices[i];
                const float at[3] = {v.x, v.y, v.z};
                // Each edge adds at most two points, so the capacity of 2n is enough.
                ClipPreviewEdge(f->vertices, &count, previous, at, 2 * n, v.edgeMarker);
            }
            if (count < 3) continue;
            float bounds[6];
            ComputeVertexArrayBounds(f->vertices, count, bounds);
            if (BoxOutsideCull(bounds)) continue;
            float a, b, c, d;
            ComputeFragmentPlane(f->vertices, count, &a, &b, &c, &d);
            // Turned before the cull below, so that test sees the side which the face is meant to
            // show.
            if (f->reversePlane) a = -a, b = -b, c = -c, d = -d;
            if (f->cullBackFace && c > 0) continue;
            for (int32_t i = 0; i < count; ++i)
                f->screenPoints[i] = POINT{LONG(f->vertices[i].x), LONG(f->vertices[i].y)};
            f->vertexCount = count;
            std::memcpy(f->bounds, bounds, sizeof bounds);
            f->planeA = a, f->planeB = b, f->planeC = c, f->planeD = d;
            f->visible = 1;
            any = true;
        }
        // A node without visible fragments is disabled and keeps its old bounds.
        node->enabled = any;
        if (any) ComputeFragmentListBounds(node, node->bounds);
    }
}

FloorOrder SelectFloorOrder(float t, float o) {
    if (-o < t && t <= 180.0f + o && (t > 360.0f + o || t <= 180.0f - o)) return FloorsBottomUp;
    if ((t <= -o || t > 180.0f + o) && 180.0f - o < t && t <= 360.0f + o) return FloorsTopDown;
    return FloorsMixed;
}

LayerRecord* FindPreviewCurrentFloor(LayerRecord* first, LayerRecord* last, int16_t* index) {
    if (!first || !last || !index) return nullptr;
    // At this scale the floor before the last is taken as current with index 1, which fits a chain
    // of three layers.
    if (gPerspectiveScale == 1.0f && (last->firstObject || last->selectable)) {
        *index = 1;
        return last->prev;
    }
    // Otherwise the document's current layer counts, and its list is found by name; any name but
    // the first two gives 2.
    LayerRecord* current = gActiveDocument ? gActiveDocument->currentLayer : nullptr;
    if (!current) return nullptr;
    *index = std::strcmp(current->name, "First Floor") == 0    ? 0
             : std::strcmp(current->name, "Second Floor") == 0 ? 1
                                                                : 2;
    return current;
}

void DrawFloorPreview(HDC dc, LayerRecord* first, LayerRecord* last, float stepA, float stepB,
                      float offsetA, float offsetB, const float* extents, int16_t plane,
                      const float* origin, uint8_t coloured) {
    // Drawn before the floors, so the faces cover it.
    DrawGridPlane(dc, stepA, stepB, offsetA, offsetB, extents, coloured, plane, origin);
    const DesignSettings* s = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (s && s->gridVisible && s->viewMode == 1) {
        if (s->gridMode == 1)
            DrawPreviewGridPlane(dc, stepA, stepB, offsetA, offsetB, extents, coloured, plane, origin);
        else
            DrawPreviewGridFrame(dc, stepA, stepB, offsetA, offsetB, extents, coloured, plane, origin);
    }
    const float saved = gFloorOrderOffset;
    // Without perspective the mixed bands are not wanted. The global is changed only for the
    // selection and the painting, then put back.
    if (!gPerspectiveOn) gFloorOrderOffset = 0.0f;
    DrawFloorsInOrder(dc, first, last, SelectFloorOrder(gViewTilt, gFloorOrderOffset));
    gFloorOrderOffset = saved;
}

void FreeFloorPreviewLists() {
    for (FaceNode*& list : g_floorFaceLists) {
        // The fragment arrays go before the nodes, because afterwards there would be no way left
        // to reach them.
        FreePreviewFragmentArrays(list);
        FreeFaceNodeChain(list);
        // A cleared head keeps later painting and building away from the freed nodes.
        list = nullptr;
    }
}
