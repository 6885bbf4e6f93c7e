#include "render3d/scene_render.h"

uint8_t gFinalQuality = 0;

// Placeholder until the scene renderer exists: nothing is rendered.
void RenderScene3D(HWND, const RECT*, uint8_t) {}
