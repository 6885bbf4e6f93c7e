// Splitting of face fragments into triangles before OpenGL draws them: GLU's
// tessellator for polygons of five or more corners (and non-convex quads),
// ear clipping where GLU meets crossing or coincident edges. Triangles keep
// their source's plane, bounds, side and owner; their edge markers tell the
// outline drawing which edges are diagonals (1 or 10000) and which lie on
// the original outline (0).
#pragma once

#include <cstdint>

// The layer's types before GL's, which leaves their APIENTRY alone.
#include "render3d/face_records.h"

#include <GL/gl.h>

// One vertex handed to the tessellator.
struct TessVertexRecord {
    FaceFragment* source;
    int32_t index;
    FaceVertex vertex;
};

// State of the node being tessellated.
extern FaceFragment* gTessOutput;
extern uint8_t gTessCombined;
extern uint8_t gTessEdgeFlag;
extern int32_t gTessPrimitive;

// Replaces each node's fragments by copies and triangles; a node that gets
// none keeps its fragments. Nothing for an empty list or without a
// tessellator.
void TessellateFaceList(FaceNode* list, int32_t unused);

void GLAPIENTRY TessBeginCallback(GLenum type);
void GLAPIENTRY TessVertexCallback(void* record);
void GLAPIENTRY TessEndCallback();
void GLAPIENTRY TessCombineCallback(GLdouble coords[3], void* data[4], GLfloat weights[4],
                                    void** out);
void GLAPIENTRY TessErrorCallback(GLenum code);
void GLAPIENTRY TessEdgeFlagCallback(GLboolean flag);

// Appends the triangles of one fragment to the list and returns its head.
// Fragments under five corners are copied; the clipping gives up after 50
// laps without an ear, keeping the triangles found.
FaceFragment* TriangulateByEarClipping(FaceFragment* fragment, FaceFragment* list);
// 1 when the corner triangle[1] can be cut off along triangle[0]-triangle[2].
uint8_t IsEarTriangle(const FaceVertex* triangle, const FaceVertex* polygon, int32_t count);
// Even-odd crossing test of the point's x, y against the polygon.
uint8_t IsPointInPolygon(const FaceVertex* point, const FaceVertex* polygon, int32_t count);
// 1 when p-q crosses the diagonal triangle[0]-triangle[2] strictly inside
// both; segments sharing an end point with it never cross.
uint8_t SegmentsCross(const FaceVertex* p, const FaceVertex* q, const FaceVertex* triangle);
// min y, min x, max y, max x of the segment, widened by 0.5 on an axis where
// both ends are equal.
void SegmentBounds(const FaceVertex* a, const FaceVertex* b, float box[4]);
