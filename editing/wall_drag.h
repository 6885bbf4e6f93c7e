// A door or window slid along its wall segment, or one of its jambs dragged
// along it, with the Pointer; the loop that places an opening on a segment
// under the pointer. Distances are plan distances (x, z) in model units.
// GetWallUsableLength (the segment's length less the jamb margins) is the
// model's, in model/openings.h; the wall-end routines are in wall_ends.h.
#pragma once

#include <cstdint>

#include "editing/wall_ends.h"
#include "model/openings.h"
#include "model/records.h"

// Runs the whole drag of the door or window in gHitRecord until the button
// is released: an edge press slides it, a press on a jamb drags that jamb.
// Then it is the only selected object; nothing is left for Undo. The
// arguments are not used.
void DragOpeningAlongWall(int32_t x, int32_t y, int16_t event);
// Modal until no button is down: the inverting red outline of the opening
// (type 16 door, 17 window) follows the pointer along the segment from
// start to end; the last jambs (x, z) go to first and second, which also
// carry the fixed jamb in while one is dragged. With grab (and record) the
// pointer keeps its offset from the opening's reference point, and the
// Left, Right, Front and Back views follow only the horizontal motion.
void TrackOpeningOnWall(ObjectRecord* opening, PointRecord* start, PointRecord* end, float* width,
                        float unused, float startLimit, float endLimit, int32_t pressX, int32_t pressY,
                        float first[2], float second[2], uint8_t secondDragged, uint8_t firstDragged,
                        int16_t type, const void* grab, const OpeningRecord* record);
// The jambs for the pointer at (x, z): centred at the pointer's distance
// from start, held 5 inside the limits; a dragged jamb keeps 18 from the
// fixed one.
void LocateOpeningOnWall(const PointRecord* start, const PointRecord* end, float* width, float unused,
                         float startLimit, float endLimit, int32_t x, int32_t z, float first[2],
                         float second[2], uint8_t secondDragged, uint8_t firstDragged);
