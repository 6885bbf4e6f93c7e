/*
 * Turns a box and two angles into a temporary arc object, walks its point list once to fill the
 * caller's arrays and draw the edges, and frees the object before returning.
 */
#include "editing/ellipse_points.h"

#include <cstring>

#include "editing/wire_frame.h"
#include "model/records.h"
#include "model/shapes.h"

namespace {

void CopyTriple(float* array, uint32_t index, const float value[3]) {
    if (array) std::memcpy(array + 3 * index, value, 3 * sizeof(float));
}

}  // namespace

void BuildEllipsePoints(HDC dc, const float box[4], float startAngle, float sweep, int16_t plane,
                        float depth, float* positions, float* inTangents, float* outTangents,
                        uint8_t draw, uint32_t* count, uint8_t closed) {
    if (!dc || !box || !count) return;
    *count = 0;
    ObjectRecord* arc = CreateArcShapeEx(box[1], box[0], box[3], box[2], startAngle, sweep, depth,
                                         plane);
    if (!arc) return;
    uint32_t points = 0;
    for (const PointRecord* p = arc->firstPoint; p; p = p->next) ++points;
    *count = closed && points > 0 ? points - 1 : points;
    uint32_t index = 0;
    for (const PointRecord* p = arc->firstPoint; p; p = p->next, ++index) {
        // When closed, the repeated last point is left out of the arrays, in step with the count.
        // Its edge was drawn one pass earlier: 5 points give a count of 4 and, with draw set, 4
        // edges.
        if (!p->next && closed) break;
        CopyTriple(positions, index, p->position);
        CopyTriple(inTangents, index, p->inTangent);
        CopyTriple(outTangents, index, p->outTangent);
        if (draw && p->next) DrawVertexEdge(dc, arc, p, p->next, DrawAll, nullptr);
    }
    FreeObject(arc);
}
