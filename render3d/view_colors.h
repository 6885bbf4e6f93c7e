// View colours read from the settings file, the drawing state flags the 2D
// drawing code consults while navigating or drawing through OpenGL, and the
// OpenGL form of a grid line.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern uint16_t gWireColor[3];  // wire-frame lines ("ForegroundColor")
extern uint16_t gFillColor[3];  // view background ("BackgroundColor")
extern uint8_t gNavigating;    // set while a navigation drag redraws the view
extern uint8_t gDrawingToGL;   // set while the scene is drawn with OpenGL

// Reads the colour sections of the settings file into the view colours
// (values held to 0..65535); an active design's backdrop colour then becomes
// the fill colour.
void LoadViewColors();
// One OpenGL line between two projected view points (y drawn negated), in
// the grid colour RGB(169, 176, 200), depth-tested; the colour argument is
// not used. Nothing without the DC or a point.
void DrawGLGridLine(HDC dc, const float* p1, const float* p2, const uint16_t* color);
