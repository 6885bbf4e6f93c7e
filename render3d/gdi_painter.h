// The GDI hidden-surface painter: a face list filled with GDI polygons far
// to near (larger z is nearer), fragments ordered inside each node and the
// nodes ordered among themselves, each brush chosen by the rendering style
// and lit by the design's light. The list is reordered in place.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "render3d/face_records.h"

// Paints the list and returns its new head; the list as given when there is
// no DC, no active design or no pen.
FaceNode* DrawFacesHiddenSurface(HDC dc, FaceNode* list);
// Frees the farther of the node's first two caps (the second on a tie) and
// orders its fragments far to near.
void ResolveFaceVisibility(FaceNode* node);
// By maximum z: 1 when the candidate goes before the current fragment, 2
// after; at equal depth a wall goes before a cap, else 0.
int32_t TestFragmentPairOrder(const FaceFragment* candidate, const FaceFragment* current);
// 0 unless the nodes overlap in x and in y; then 1 when the candidate is
// farther (drawn first), 2 when nearer, 0 when level.
int32_t CompareFaceNodeOrder(const FaceNode* candidate, const FaceNode* current);
// The intervals (ends in either order) share a stretch of positive length.
bool TestIntervalsOverlap(float a0, float a1, float b0, float b1);
// Fills every visible fragment, caps in the cap colour; the brush of the
// style replaces (and deletes) *brush.
void DrawShadedFaceFragments(HDC dc, FaceFragment* first, const uint16_t wallColor[3],
                             const uint16_t capColor[3], HPEN* pen, HBRUSH* brush);
// One fragment as a polygon; hidden edges (marker -1, when the first vertex
// has it) painted over in the fill colour.
void DrawFacePolygon(HDC dc, const FaceFragment* fragment, const uint16_t fill[3]);

// Depth tests that nothing calls. Answers: 1 the first fragment in front, 2
// the second, 0 no conflict, 3 undecided.
// The two planes compared at the centre of the common x/y region.
int32_t TestFragmentDepthAtCentre(const FaceFragment* first, const FaceFragment* second);
// The planes compared where two edges cross, else by the vertices in front
// of and behind the other's plane; a fragment wholly inside the other's
// outline and behind it is made invisible.
int32_t TestFragmentDepthByEdges(FaceFragment* first, FaceFragment* second);
// As TestFragmentDepthByEdges, skipping edges that share rounded end points
// and settling ties by the wider x range.
int32_t TestFragmentDepthByEdgesStrict(FaceFragment* first, FaceFragment* second);
// Fills the fragment on the active design view (style 4 only) in red (-1),
// green (1), blue (0) or white, holding verdicts below 2 for 1.5 seconds.
void FlashFragmentVerdict(const FaceFragment* fragment, int32_t verdict);
