// Texture coordinates of an object's points: planar coordinates (planarU,
// planarV) from projecting the object onto the coordinate plane in which its
// first row is thinnest, and arc-length coordinates (rowDistance, rowLength)
// along a reference row, with which extruded and lathed surfaces are wrapped.
//
// Rows: the points form outlineCount rows of p = pointCount / outlineCount
// points each, stored row after row.
#pragma once

#include <cstdint>

#include "model/face_vertex.h"

struct ObjectRecord;

// The one face vertex that AssignVertexPlanarTexCoords maps.
extern FaceVertex gHeldFaceVertex;

// Needs an active document with settings and outlineCount > 0. Stores the
// plane in texPlane, the row-1 box (min v, min u, max v, max u) in texBoxA
// and texBoxB, and clamps every point's coordinates to [0, 1].
void AssignPlanarTexCoords(ObjectRecord* object);
// Needs outlineCount > 1 and at least 2 points per row. Rows 1 and 2 take
// their lengths along row 1; rows 3 and beyond along row 3 (with exactly
// three rows) or row 1.
void AssignArcLengthTexCoords(ObjectRecord* object);
// Length of the reference row (row 3 with exactly three rows and thirdRow
// set, else row 1), the closing segment included for a closed object; 0 for
// fewer than 2 rows or fewer than 2 points per row.
float ComputeRowArcLength(const ObjectRecord* object, uint8_t thirdRow);
// Length along the reference row from its first point through `column`
// segments; 0 for column 0 or when column - 1 exceeds the points per row.
float ComputePartialRowArcLength(const ObjectRecord* object, int16_t column, uint8_t thirdRow);
// Moves each point of row 1 to the 3D text depth (settings offset 344) from
// its partner in row 2, along the horizontal (x-z) direction it had from it.
void OffsetFirstMeshRow(ObjectRecord* object);
// The planar rule for gHeldFaceVertex over a 3D box (min y, x, z, max y, x,
// z): the plane in which the box is thinnest (ties as for objects), u and v
// clamped to [0, 1]. Nothing without a box.
void AssignVertexPlanarTexCoords(const float box[6]);
