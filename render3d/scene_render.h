// The OpenGL render of the active design into the render window, with
// Final Quality accumulation.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Set by the caller around a render that accumulates gFinalQualityPasses passes.
extern uint8_t gFinalQuality;

// Renders the active design into gRenderWnd over the active design view; with
// park set the render window goes off-screen afterwards. owner is only tested
// for null; updateRect is not used.
void RenderScene3D(HWND owner, const RECT* updateRect, uint8_t park);
