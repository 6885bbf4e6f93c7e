// The handlers of the move, resize, rotate, skew and extrude tools that the
// tool dispatcher calls. Each takes the ToolEvent last.
#pragma once

#include <cstdint>

#include "model/records.h"

// The move of one drag: the press was on a wall's point (only it moves), that
// point ends the wall's chain, the wall, the point and its neighbour on the
// chain (the previous point, else the next).
extern uint8_t gWallPointDrag;
extern uint8_t gWallEndDrag;
extern ObjectRecord* gWallEndWall;
extern PointRecord* gWallEndPoint;
extern PointRecord* gWallEndNeighbour;
// Per axis (x, y, z): +1 when the moving edge of a resize or skew is the
// maximum, -1 when it is the minimum.
extern float gHandleDirection[3];

void TrackMoveSelection(float wx, float wy, float wz, int16_t event);
void TrackResizeHandle(float wx, float wy, int16_t event);
void TrackRotateSelection(float wx, float wy, float wz, int16_t event);
void TrackSkewSelection(float wx, float wy, float wz, int16_t event);
void TrackExtrudeSelection(float wx, float wy, float wz, int16_t event);

// The face of the 3D box (min y, x, z, max y, x, z) that the extrude tool
// pulls in a drawing plane, its four corners in outline order.
void ExtrudeFace(int16_t plane, const float box[6], float corners[4][3]);
// The outline index of the face's corner nearest the point in the plane; of
// equals the first in the order (min u, min v), (max u, min v), (max u, max
// v), (min u, max v).
uint32_t ExtrudeCorner(int16_t plane, const float box[6], const float point[3]);
