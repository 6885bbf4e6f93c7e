// OpenGL drawing of face lists: one polygon per visible fragment, coloured
// and shaded per fragment by the design's rendering style, textured with
// the node's cap or wall texture, and divided by the perspective w. While
// both faces are filled, the lists' polygons go out as the triangle fans GL
// would make of them, gathered into one draw per texture.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "render3d/face_records.h"

// Forgets the fragment drawn last (owner and shaded colour), which the
// first two vertices of the next curved-patch step of the same owner blend
// from. The scene drawing calls it at the start of every drawing.
void ResetFragmentSmoothing();
// Every enabled node, caps in their cap colour and the rest in their wall
// colour. Nothing without dc, list or an active design's settings.
void DrawFaceListGL(HDC dc, FaceNode* list);
// The visible fragments from first on, in chain order; nothing while a
// navigation drag runs or when an argument is null.
void DrawNodeFragments(HDC dc, FaceNode* node, FaceFragment* first, const uint16_t colour[3]);
// One fragment as one GL_POLYGON.
void DrawFragmentGL(HDC dc, FaceNode* node, FaceFragment* fragment, const uint16_t colour[3]);
