#include "model/design_extents.h"

// Placeholder until the model's centring exists: nothing moves and the
// bounds are empty.
void ComputeDesignExtents(uint8_t, float bounds[4]) {
    for (int i = 0; i < 4; ++i) bounds[i] = 0.0f;
}
