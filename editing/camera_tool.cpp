#include "editing/camera_tool.h"

// Placeholder until the camera tool exists: no drag places a camera.
bool TrackCameraTool(int32_t, int32_t, float, float, float, int16_t) { return false; }
