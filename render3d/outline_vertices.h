// Model outlines and edges to projected FaceVertex arrays: every edge is
// projected for the current view and clipped at the eye plane, curved edges
// become chords, and texture coordinates follow clipped points.
//
// An array under construction is a pointer and a running size; its room
// follows from the size (8, doubling as it fills), so only arrays begun
// empty by these routines may be appended to. When it cannot grow, the block is freed,
// the pointer becomes null and the size -1 (the array is lost; nothing more
// is appended to it). Appended vertices carry edge marker 0.
#pragma once

#include <cstdint>

#include "model/face_vertex.h"

struct PointRecord;

// The projected, clipped outline from first through count points and back;
// *count becomes the number of vertices made. Null unless first is given,
// *count > 1 and a document is active.
FaceVertex* FlattenClosedOutline(PointRecord* first, int32_t* count);
// The same walked backwards: from the outline's last point along the
// previous links, closing from first to the last point; needs *count > 2.
FaceVertex* FlattenClosedOutlineReversed(PointRecord* first, int32_t* count);
// Appends the vertices of the edge p1 -> p2: one clipped segment when it is
// straight (or while navigating), else the design's curve steps of chords.
// *added receives the number appended.
void FlattenEdge(FaceVertex** array, PointRecord* p1, PointRecord* p2, int32_t* size,
                 int32_t* added);
// Projects and clips the model segment start -> end and appends the moved
// start (when the clip moved it) and the end; returns 0, 1 or 2. With
// texture (and the render window in use) the vertices carry texture
// coordinates interpolated where the clip moved a point.
int32_t AppendClippedEdge(FaceVertex** array, const float start[3], const float end[3],
                          int32_t* size, const float startTex[2], const float endTex[2],
                          uint8_t withTexture);
// The last edge's end of a chain of edges, model and projected, so that an
// edge starting where the last one ended projects only its end. A chain
// begins zeroed and lives within one outline's build.
struct EdgeChain {
    bool known;
    float model[3];
    float view[3];
};
// AppendClippedEdge, reusing and updating the chain (null: no chain).
int32_t AppendChainedEdge(FaceVertex** array, const float start[3], const float end[3], int32_t* size,
                          const float startTex[2], const float endTex[2], uint8_t withTexture,
                          EdgeChain* chain);
// Appends one vertex at the point, first projected (camera, zoom and
// perspective) when project is set. 0 when the array could not grow.
int32_t AppendScreenPoint(FaceVertex** array, const float point[3], int32_t* size, uint8_t project);
void FreePointArray(FaceVertex* array);
