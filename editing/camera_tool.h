// The camera placement tool.
#pragma once

#include <cstdint>

// True on the button-up of a drag that placed the camera.
bool TrackCameraTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
