// Centring the (selected) objects in the drawing extents, under the name the
// dialogs and the library use.
#pragma once

#include <cstdint>

#include "model/object_ops.h"

// Moves the (selected) objects of all layers so that their box is centred
// in the drawing extents and gives their 2D bounds after the move (top,
// left, bottom, right); four zeros when nothing can be measured.
inline void ComputeDesignExtents(uint8_t selectedOnly, float bounds[4]) {
    CentreSelectedObjects(selectedOnly, bounds);
}
