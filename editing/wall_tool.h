// The wall tool: one drag draws one straight wall segment on the floor,
// snapped to 0, 45 or 90 degrees, started on a pressed wall's face or at a
// wall's free end, joining, extending and closing walls where it starts and
// ends. A tool handler that no tool id selects.
#pragma once

#include <cstdint>

#include "model/records.h"

// What the press and the release of one wall drag hit; cleared at every press.
struct WallToolHits {
    float thickness;  // of the preview, model units
    // A free end of an open object under the press and under the release.
    HitRecord startHit;
    PointRecord* startPoint;
    ObjectRecord* startWall;
    HitRecord endHit;
    PointRecord* endPoint;
    ObjectRecord* endWall;
    // A pressed and a released-on segment (its two points).
    ObjectRecord* startEdgeWall;
    PointRecord* startEdge[2];
    ObjectRecord* endEdgeWall;
    PointRecord* endEdge[2];
};
extern WallToolHits gWallToolHits;

void TrackWallTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
