#include "editing/wall_drag.h"

// Placeholders until these drags exist: the opening stays where it is and
// the wall end is not moved.
void DragOpeningAlongWall(int32_t, int32_t, int16_t) {}
void ExtendWallEndToWall(ObjectRecord*, PointRecord*, PointRecord*, LayerRecord*) {}
