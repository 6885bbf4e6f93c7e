// One vertex of a face polygon of the 3D view: projected coordinates, the
// drawing of the edge that starts at it, and texture coordinates. The face
// lists (render3d/face_records.h) hold arrays of them; the planar texture
// rule of the model fills one (model/texture_coords.h).
#pragma once

#include <cstdint>

struct FaceVertex {
    float x, y, z;       // view x and y in logical window units, depth z (larger nearer the eye)
    int16_t edgeMarker;  // 0 visible edge; 1 and 10000 tessellation diagonals; -1 hidden edge
    float reserved;      // always 0
    float u, v;          // texture coordinates, 0 without a texture
};
static_assert(sizeof(FaceVertex) == 28, "FaceVertex is 28 bytes");
