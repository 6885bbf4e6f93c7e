// The OpenGL render of the active design into the render window: backdrop,
// faces and grid, once or as Final Quality passes shifted by sub-pixel
// jitter and averaged.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct LayerRecord;

// Set by the caller around a render that accumulates gFinalQualityPasses passes.
extern uint8_t gFinalQuality;
// Set by the library preview around its render: scene scaled to 50 pixels,
// backdrop texture modulated by the backdrop colour.
extern uint8_t gRenderingPreview;

// One jitter offset in pixels.
struct JitterPoint {
    float x, y;
};
// Entry pass of the table of a pass count: 4, 8, 15 or 24 passes have their
// own tables; any other count takes the 8-pass table cyclically.
JitterPoint GetJitterPoint(int32_t passes, int32_t pass);

// Renders the active design into gRenderWnd over the active design view; with
// park set the render window goes off-screen afterwards. owner is only tested
// for null; updateRect is not used.
void RenderScene3D(HWND owner, const RECT* updateRect, uint8_t park);
// Builds the two face lists when gFaceList is empty, draws the flat one and
// the grid; placeModelView first multiplies the view's placement on.
void DrawSceneGL(HDC dc, LayerRecord* firstLayer, int32_t unused, uint8_t placeModelView);
// The design view's scroll position as model-view translation (scaled for
// the library preview), and the face-cull window of the OpenGL build.
void SetupRenderModelView();
// One Final Quality pass's projection, the scene shifted by -jitter pixels.
// Only the two jitter values are used.
void SetOrthoProjection(double fovy, double aspect, double zNear, double zFar, double jitterX,
                        double jitterY, double eyeX, double eyeY, double focus);
// The backdrop quad over the whole window, textured with the backdrop
// texture in the textured styles; jittered by +jitter of entry pass.
void DrawRenderBackground(uint8_t jittered, int32_t pass);
// DrawRenderBackground with the see-through style drawn as hidden line.
void DrawBackdropAsHiddenLine(uint8_t jittered, int32_t pass);
