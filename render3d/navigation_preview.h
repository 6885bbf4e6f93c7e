// The held GDI preview of the navigation tools: one face list for each of
// the first three layers (the floors), projected with a clip at the eye and
// painted floor by floor in an order chosen from the tilt, so that nearer
// floors cover farther ones. Nothing runs it; the side faces of extrusions
// come from an empty hook, so it yields the caps of objects only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"
#include "render3d/face_records.h"

extern FaceNode* g_floorFaceLists[3];
extern int16_t gPreviewFloorIndex;  // list being filled while building, else 0
extern float gFloorOrderOffset;     // degrees; 0 during a call made without perspective

enum FloorOrder : int16_t { FloorsBottomUp = 0, FloorsTopDown = 1, FloorsMixed = 2 };

// Empties the three lists; with a DC, the cull rectangle becomes the DC's
// window origin and the active view's client size; then builds at most
// three layers from first into lists 0, 1, 2.
void BuildFloorPreviewLists(HDC dc, LayerRecord* first);
// The objects of a visible layer (type 15 skipped, a wall by its body).
void BuildFloorPreviewLayer(LayerRecord* layer);
// The object's caps into the current list, then its children but type 15.
void BuildObjectPreviewFaces(ObjectRecord* object);
// One cap of count points from first into gBuildingFaceNode; kind-6 points
// hide the edge after them. Dropped when memory runs out.
void BuildPreviewCapFace(PointRecord* first, int32_t count, uint8_t cull, const uint16_t colour[3],
                         uint8_t reverse, ObjectRecord* wall);
// One four-vertex side face (model points) into gBuildingFaceNode.
void BuildPreviewQuadFace(const float q1[3], const float q2[3], const float q3[3],
                          const float q4[3], uint8_t cull);
// Side faces of one segment pair of consecutive profiles: builds nothing.
void BuildPreviewWallQuad(PointRecord* a, PointRecord* b, PointRecord* c, PointRecord* d,
                          uint8_t flags);
// Cuts the doors and windows of wall that start at its segment into the
// face (corners 1..4, the bottom edge from corner 4 to corner 1). Nothing
// without a face; the face is left as it was when memory runs out.
void CutPreviewWallOpenings(ObjectRecord* body, ObjectRecord* wall, PointRecord* profile,
                            int32_t segment, FaceFragment* face);
// The door notch (4 points) and the window hole (7 points, up and down a
// seam marked -1) at distances near..far along the edge from `from` in
// direction (dx, dz), base the edge's y. Appended to *array of *count.
bool AddPreviewDoorNotch(FaceVertex** array, int32_t* count, const float from[3], float dx,
                         float dz, float nearDistance, float farDistance, float base, float height);
bool AddPreviewWindowNotch(FaceVertex** array, int32_t* count, const float from[3], float dx,
                           float dz, float nearDistance, float farDistance, float base,
                           float sill, float height);
// A fragment over the clipped-vertex buffer (room for 2 count) with the
// preview arrays, appended to node's chain; takes over the three arrays
// (freed when it cannot be made). Null on failure.
FaceFragment* AddPreviewFragment(FaceVertex* vertices, FaceVertex* clipped, POINT* points,
                                 int32_t count, FaceNode* node, uint8_t cull, uint8_t reverse,
                                 uint16_t side);
// Grows the array of byteSize bytes by one vertex; with transform, the
// point is taken through the view (and the perspective divide when on).
// False, the array unchanged, when memory runs out.
bool AppendProjectedPoint(FaceVertex** array, float x, float y, float z, size_t byteSize,
                          uint8_t transform, int16_t marker);
// Projects and clips every fragment of the list; marks the drawn ones.
void ProjectFloorPreviewFaces(FaceNode* list);
// One edge from previous (view space, replaced by current's) to the model
// point current, clipped at the eye; appends at most two points, never past
// capacity.
void ClipPreviewEdge(FaceVertex* out, int32_t* count, float previous[3], const float current[3],
                     int32_t capacity, int16_t marker);
// The order of the floors for the tilt with the given offset.
FloorOrder SelectFloorOrder(float tilt, float offset);
// The current floor of the mixed order and its list index; null when it
// does not exist.
LayerRecord* FindPreviewCurrentFloor(LayerRecord* first, LayerRecord* last, int16_t* index);
// The grid (and the preview grid), then the floors in order.
void DrawFloorPreview(HDC dc, LayerRecord* first, LayerRecord* last, float stepA, float stepB,
                      float offsetA, float offsetB, const float* extents, int16_t plane,
                      const float* origin, uint8_t coloured);
// Frees every node of the three lists with its fragments and their arrays.
void FreeFloorPreviewLists();
