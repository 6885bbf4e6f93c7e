// The held BSP-tree face painter: a list of polygons with their planes and
// colours is built into a tree by splitting polygons at each other's planes,
// then projected for the current view and painted back to front with lit
// solid brushes and black or grey edges. Nothing in the program calls it.
//
// Polygons are made and classified in the reference view (tilt 20, turn 330,
// no perspective); every routine that works in it sets the view transform
// back to gViewTilt, gViewTurn and gPerspectiveOn afterwards.
//
// Vertex arrays grow one vertex at a time and carry their size in bytes; a
// size of -1 marks an array lost to a failed allocation (nothing more is
// added to it).
#pragma once

#include <cstdint>

#include "model/face_vertex.h"
#include "platform/win32.h"

struct PointRecord;

// The FaceVertex layout; only x, y, z and the marker of the edge from this
// vertex to the next are used.
using BspVertex = FaceVertex;

// Edge markers of a BSP vertex.
enum : int16_t { BspEdgeSeam = 0, BspEdgeBlack = 1, BspEdgeGrey = 2 };

struct BspPolygon {
    BspPolygon* previous;
    BspVertex* vertices;         // reference view, or model units once prepared
    POINT* screenPoints;         // room for 2 x vertexCount
    BspVertex* clippedVertices;  // view space after the eye clip, room for 2 x vertexCount
    int32_t vertexCount;
    int32_t clippedCount;
    float plane[4];  // a x + b y + c z = d
    uint8_t facing;  // 1 when c <= 0 at creation
    uint8_t cullBackFaces;
    uint8_t hidden;  // 1 when nothing survived the clip
    uint16_t colour[3];  // HSV16
    BspPolygon* frontChild;
    BspPolygon* backChild;
    BspPolygon* next;
};

extern BspPolygon* gBspPolygonList;
// Which part SplitPolygonEdge is writing: 0 the first, 1 the second.
extern uint8_t gSplitOtherSide;

// Appends a polygon made from the given vertices (taken over; count is
// their number) or, without them, from the closed outline of count points
// from first with every edge marked black. Returns the list head; the list
// is unchanged when no polygon could be made.
BspPolygon* AddPolygonToList(PointRecord* first, int32_t count, BspPolygon* list,
                             BspVertex* vertices, const uint16_t colour[3]);
// The closed outline, curved segments sampled at the design's curve steps,
// rotated into the reference view (which the caller has set). *count: in the
// points, out the vertices. Null under 3 points or when the array was lost.
BspVertex* TessellateOutline(PointRecord* first, int32_t* count);
// Appends the samples of a -> b after a; returns how many were appended.
int32_t TessellateCurveSegment(BspVertex** array, const PointRecord* a, const PointRecord* b,
                               int32_t* byteSize);
// Grows the array by one vertex (marker 0). On failure warns, frees the
// array, nulls it and sets the size to -1; returns 0 then.
uint8_t AppendVertex(BspVertex** array, float x, float y, float z, int32_t* byteSize);
void FreeVertexArray(BspVertex* array);
// Reverses the polygon in place; each edge keeps its marker.
void ReverseVertexOrder(BspVertex* array, int32_t count);

// The first polygon of root's list splits the rest, recursively.
void BuildBspTree(BspPolygon* root);
// Distributes the rest of node's list over its front and back children.
void PartitionBspNode(BspPolygon* node);
enum : int32_t { BspFront = 1, BspBack = 2, BspSpanning = 3 };
// By depths rounded to integers; a polygon in the splitter's plane is front.
int32_t ClassifyPolygon(const BspPolygon* polygon, const BspPolygon* splitter);
// Cuts polygon at the splitter's plane: the polygon keeps the part on the
// front, the returned new polygon holds the other. Null when it cannot be
// allocated.
BspPolygon* SplitPolygon(BspPolygon* polygon, const BspPolygon* splitter);
// One edge start -> end into the part being written (gSplitOtherSide), or
// across both parts when the plane cuts it.
void SplitPolygonEdge(const BspVertex* start, const BspVertex* end, const float plane[4],
                      BspVertex** partA, int32_t* sizeA, int32_t* countA, BspVertex** partB,
                      int32_t* sizeB, int32_t* countB, int16_t startMarker, int16_t endMarker);
// 1 when the plane cuts the edge strictly between its ends, the cut in out.
uint8_t IntersectEdgeWithPlane(const BspVertex* start, const BspVertex* end, const float plane[4],
                               BspVertex* out);

// Gives every node its screen and clipped arrays and turns its vertices from
// the reference view into model units.
void PrepareBspScreenArrays(BspPolygon* root);
// Reference view to model units, under the reference view.
void TransformPolygonToView(BspPolygon* polygon);
void ProjectBspTree(BspPolygon* root);
// Clips at the eye and projects for the current view: clipped vertices,
// screen points, hidden flag and the plane in view space.
void ClipAndProjectPolygon(BspPolygon* polygon);
// Projects and paints the tree, the far side of each node first.
void PaintBspBackToFront(HDC dc, BspPolygon* root);
void PaintBspPolygon(HDC dc, const BspPolygon* polygon);

// Frees the polygons of a list or tree (children and list links) with their
// arrays.
void FreeBspTree(BspPolygon* root);
// Frees gBspPolygonList and clears it.
void FreeBspPolygonList();

// A quad of model corners as one BSP polygon of black edges, appended to
// gBspPolygonList.
void AddBspQuad(const float q1[3], const float q2[3], const float q3[3], const float q4[3],
                const uint16_t colour[3]);
