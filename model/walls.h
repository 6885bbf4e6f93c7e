// Wall bodies and outline offsets, and the removal of one segment of a wall.
//
// A wall (type 12) owns two derived bodies: typeData holds the body built
// from the wall's outline offset by its thickness, secondBody the body built
// on the wall's own points. Each body is a two-row object (type 10 closed,
// 11 open) whose second row is the first raised by the layer's height; it is
// in no layer list and its own secondBody names the wall.
#pragma once

#include <cstdint>

#include "model/records.h"

// Sides of a closed outline for OffsetOutline (settings offset mode 7 / 8).
enum : int16_t { OutlineSide7 = 7, OutlineSide8 = 8 };

// Frees both bodies and builds them again; nothing for non-walls.
void RebuildWallShapes(ObjectRecord* object);
ObjectRecord* BuildWallBody(ObjectRecord* wall);
ObjectRecord* BuildWallCentreBody(ObjectRecord* wall);
// RebuildWallShapes on every top-level object of a visible layer; of every
// layer from firstLayer on.
void RebuildLayerWallShapes(LayerRecord* layer);
void RebuildAllWallShapes(LayerRecord* firstLayer);

// The two outlines of a wall body by the settings' offset mode: the first
// becomes the body, the second is a by-product. Either may be the object
// itself; in mode 9 the object is freed when its half offset exists.
void OffsetOutlinePair(ObjectRecord* object, float thickness, ObjectRecord** first,
                       ObjectRecord** second);
// Parallel offset of a closed outline by distance (model units) to the given
// side, in x and y, each vertex lowered in z by the settings' offsets at
// bytes 344 and 348; linked into the object's layer. Null for open or empty
// outlines and without an active document with settings.
ObjectRecord* OffsetOutline(ObjectRecord* object, int16_t side, float distance);
// 1 when the point 2 units to the left of the first edge's middle lies
// inside the outline's (x, y) polygon, else -1; 1 for fewer than two points.
int16_t OutlineSide(const ObjectRecord* object);
// The edge a -> b moved sideways by distance (sign 1 or -1 picks the side);
// unmoved when a is the start of a bridge edge. out: x0, y0, x1, y1.
void OffsetEdge(const PointRecord* a, const PointRecord* b, float sign, float distance,
                float out[4]);

// Text of the refusal shown when doors or windows stand on the segment.
const char* WallSegmentHasOpeningsText();
// Shows a message of the wall-segment delete (replaceable for tests).
extern void (*gShowWallMessage)(const char* text);

// Removes the selected segment of a partly selected wall (exactly two
// selected neighbouring points, or the first and last point of a closed
// wall). An open wall cut in the middle is split into two walls; the second
// is appended to the wall's layer. Refuses with a message when doors or
// windows stand on the segment. True when the wall changed.
bool DeleteSelectedWallSegment(ObjectRecord* wall);
// Every wall in the object's tree (the object included): openings a copy
// could not place are dropped, then bodies, openings and box are rebuilt.
void RefreshWallsInTree(ObjectRecord* object);
// Frees both derived bodies of a wall; either may be missing.
void FreeWallBodies(ObjectRecord* wall);
// Frees the bodies of every wall in the object's tree (the object included)
// and clears the references; call before the tree is freed.
void FreeWallBodiesInTree(ObjectRecord* object);
// DeleteObject, with the segment delete for a partly selected wall.
void DeleteObjectOrWallSegment(ObjectRecord* object);
