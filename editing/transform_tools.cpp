#include "editing/transform_tools.h"

// Placeholders until these tools exist: a drag with them changes nothing and
// records nothing to undo (the design view releases the capture).
void TrackMoveSelection(float, float, float, int16_t) {}
void TrackResizeHandle(float, float, int16_t) {}
void TrackRotateSelection(float, float, float, int16_t) {}
void TrackSkewSelection(float, float, float, int16_t) {}
void TrackExtrudeSelection(float, float, float, int16_t) {}
