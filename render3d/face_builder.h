// The face builder: the objects of the visible layers become a face list.
// Every object's profiles are walked; each pair of consecutive profiles
// gives a band of quads (curved bands a run of patch steps) and each profile
// of a closed, filled object a cap. In view mode 1 an object (not a wall
// body or roof) gathers its pieces in one node; otherwise every piece is a
// node of its own.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "render3d/face_records.h"

struct LayerRecord;
struct ObjectRecord;
struct PointRecord;

// BuildMode (u16): 1 draws the band quads' outlines instead of building
// (no caps), 2 builds fragments. The software modes 3 to 5 build nothing:
// each cap is filled flat into the caller's three buffers (a RenderRect,
// depth rows, colour rows; render3d/software_zbuffer.h).
enum : uint16_t { BuildOutlines = 1, BuildFragments = 2, BuildSoftwareFirst = 3, BuildSoftwareLast = 5 };

// The GDI face view: the grid (when drawGrid is set; the extents filled
// instead while output is redirected), gFaceList built for the active design
// view when it is empty, then painted far to near.
void BuildAndDrawFaceList(HDC dc, LayerRecord* firstLayer, float spacingA, float spacingB,
                          float offsetA, float offsetB, const float* extents, int16_t plane,
                          const float* origin, uint8_t gridFlag, uint8_t drawGrid);
// Appends the faces of a visible layer's objects to gFaceList: a wall by its
// body and (unless navigating) its doors' and windows' parts; a layer named
// "Second Floor" or "Third Floor" also gets the roofs of a visible layer
// before it. The pass-through values and buffers are not used.
void BuildLayerFaces(HDC dc, LayerRecord* layer, int32_t passA, int32_t passB, void* bufferA,
                     void* bufferB, void* bufferC, uint16_t mode);
// The faces of one object, then of its children.
void BuildObjectFaces(HDC dc, ObjectRecord* object, int32_t passA, int32_t passB, void* bufferA,
                      void* bufferB, void* bufferC, uint16_t mode);
// The cap of the profile of count points from first, added to
// gBuildingFaceNode; its plane turned over with reverse set.
void BuildCapFace(PointRecord* first, int32_t count, uint16_t mode, void* bufferA, void* bufferB,
                  void* bufferC, const uint16_t colour[3], uint8_t reverse, ObjectRecord* object);
// One band segment: a, c consecutive points of one profile, b, d the points
// beside them on the next. Nothing when a is of kind 6.
void BuildWallFaces(HDC dc, PointRecord* a, PointRecord* b, PointRecord* c, PointRecord* d,
                    int32_t steps, uint16_t mode, void* bufferA, void* bufferB, void* bufferC,
                    const uint16_t colour[3], uint8_t textured, ObjectRecord* object);
// A quad q1..q4 (model units), u along the profile from the arc positions,
// v 1 on the first profile and 0 on the second.
void BuildTexturedWallQuad(const float q1[3], const float q2[3], const float q3[3],
                           const float q4[3], float lengthA, float lengthB, ObjectRecord* object,
                           float arcA, float arcB, float arcC, float arcD);
// A quad of a wall body with openings: the clipped, projected polygon with
// the corners' texture coordinates, not culled, of no object.
void BuildPlainWallQuad(const float q1[3], const float q2[3], const float q3[3], const float q4[3]);
// Where openings would be cut out of a wall's band; does nothing.
void OpeningCutHook(ObjectRecord* object, ObjectRecord* wall, PointRecord* a, PointRecord* b,
                    PointRecord* c, PointRecord* d, int32_t segment, FaceFragment* first);
// One node of kind NodeFloorArea in the floor colour per wall outline.
void BuildFloorAreaFaces(LayerRecord* layer);
// Each wall outline of a visible layer filled in the floor colour.
void FillFloorAreas(HDC dc, LayerRecord* layer);
// The four projected edges q1 -> q2 -> q3 -> q4 -> q1 as lines on dc.
void DrawQuadOutline(HDC dc, const float q1[3], const float q2[3], const float q3[3],
                     const float q4[3]);
// Held entries that nothing calls; each answers 0.
int32_t FaceBuilderHeldEntryA();
int32_t FaceBuilderHeldEntryB();

// Makes node the object's face-node link, keeping the node's child array in
// step (the object listed in the new node, dropped from the old one); a null
// node clears the link.
void SetFaceNodeLink(ObjectRecord* object, FaceNode* node);
