// The points of an elliptical arc on a drawing plane, built through a
// temporary arc object: written into arrays and/or drawn edge by edge.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// box: top, left, bottom, right in the plane's two axes (first axis left to
// right); angles in degrees; depth is the plane's fixed coordinate. Each
// array (xyz triples, may be null) receives *count points: every point but
// the last, and the last too unless closed (a full turn repeats its first
// point). With draw set each edge is drawn with DrawVertexEdge in the pen,
// raster mode and redirection current. *count is 0 when no arc is made;
// nothing happens without dc, box or count.
void BuildEllipsePoints(HDC dc, const float box[4], float startAngle, float sweep, int16_t plane,
                        float depth, float* positions, float* inTangents, float* outTangents,
                        uint8_t draw, uint32_t* count, uint8_t closed);
