// Face lists: the form in which the design's surfaces reach the face
// renderers. A list is a doubly linked chain of FaceNode records; each node
// owns a chain of FaceFragment polygons, each fragment a contiguous array of
// FaceVertex records. Records are allocated zero-filled and freed by the
// operations named for them; every free accepts null.
//
// Bounds blocks are six f32: min y, min x, min z, max y, max x, max z.
#pragma once

#include <cstdint>

#include "model/face_vertex.h"
#include "platform/types.h"

struct ObjectRecord;

// FaceSide (u16) of a fragment.
enum : uint16_t { SideWall = 0, SideCap = 6 };

// FaceNodeKind (i16) of a node.
enum : int16_t { NodePlain = 0, NodeFloorArea = 2, NodeCap = 6, NodeCurvedPatch = 7 };

// Edge markers written by the tessellation.
constexpr int16_t kEdgeHiddenEar = 1;
constexpr int16_t kEdgeHiddenGlu = 10000;

struct FaceFragment {
    FaceFragment* prev;
    FaceVertex* vertices;  // owned
    int32_t vertexCount;
    float bounds[6];
    float planeA, planeB, planeC, planeD;  // normal, and a x + b y + c z of the first vertex
    FaceVertex* sourceVertices;  // navigation preview only: the unclipped vertices
    int32_t sourceCount;
    POINT* screenPoints;  // navigation preview only: vertexCount window points
    uint8_t visible;  // 0 takes the fragment out of drawing, ordering and bounds
    uint8_t cullBackFace;  // navigation preview only
    uint8_t reversePlane;  // navigation preview only
    int16_t mark;  // painter's ordering mark: 0 or -1
    uint16_t side;  // FaceSide
    ObjectRecord* owner;  // the object it was built from, or null
    FaceFragment* next;
};

struct FaceNode {
    FaceNode* prev;
    int16_t kind;  // FaceNodeKind
    FaceFragment* firstFragment;  // owned
    float bounds[6];  // union of the visible fragments' bounds
    uint16_t wallColor[3];  // RGB16
    uint16_t capColor[3];
    uint32_t capTexture;
    float capRepeatU, capRepeatV;
    uint32_t wallTexture;
    float wallRepeatU, wallRepeatV;
    uint16_t mark;  // painter's ordering mark: 0 or 0xFFFF
    uint8_t enabled;  // 0 keeps the node out of painting and ordering
    ObjectRecord** childObjects;  // null-terminated, owned; no builder fills it
    FaceNode* next;
};

extern FaceNode* gFaceList;      // built with the current projection; painted and picked
extern FaceNode* gFaceListFlat;  // built with perspective off, drawn by OpenGL
extern FaceNode* gBuildingFaceNode;  // node under construction, else null
extern int32_t gFaceCullOrigin[2];  // window origin x, y of the view faces are built for
extern int16_t gFaceCullSize[2];    // width, height of that view
extern uint8_t gRoofSeen;

// Zero-filled, enabled, the four repeat factors 1.0; null when memory runs out.
FaceNode* CreateFaceNode();
// Takes over the array; copies the count, plane and bounds; visible, no
// links. Null without the array or the bounds, or when memory runs out.
FaceFragment* CreateFaceFragment(FaceVertex* vertices, int32_t count, float a, float b, float c,
                                 float d, const float bounds[6]);
// Bounds the array and appends it as a fragment of the node, taking it over.
// With cullOutside set and drawing not redirected to the output DC, a
// polygon wholly outside the cull rectangle is freed instead (touching its
// edge counts as inside). Nothing without the array or the node.
void AddFaceFragment(FaceVertex* vertices, int32_t count, float a, float b, float c, float d,
                     FaceNode* node, uint8_t cullOutside, uint16_t side, ObjectRecord* owner);
void ComputeVertexArrayBounds(const FaceVertex* vertices, int32_t count, float bounds[6]);
// Union of the visible fragments' bounds; the last fragment's bounds when
// none is visible. Nothing for a node without fragments.
void ComputeFragmentListBounds(const FaceNode* node, float bounds[6]);
// Links node (and the nodes after it) behind the list's last node; returns
// the list head (node itself for an empty list).
FaceNode* AppendFaceNode(FaceNode* node, FaceNode* list);
void FreeFaceNode(FaceNode* node);
void FreeFaceNodeChain(FaceNode* first);
void FreeFaceFragment(FaceFragment* fragment);
void FreeFaceFragmentChain(FaceFragment* first);
// Mark 0 on every enabled node (visible fragment) from first on.
void ClearFaceNodeMarks(FaceNode* first);
void ClearFragmentMarks(FaceFragment* first);

// Plane of a vertex array for the face builders: through vertices 0, 1 and 2
// when they span one, else the Newell normal of the whole array; d from
// vertex 0. A normal of zero length (fewer than 3 vertices, or all in one
// line) comes out as 0, 0, 0.
void ComputeFragmentPlane(const FaceVertex* vertices, int32_t count, float* a, float* b, float* c,
                          float* d);
