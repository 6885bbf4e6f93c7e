// Selection marks of the active design view, drawn by inversion: squares at
// selected points, a dotted box with corner squares round a selected object,
// an inverted outline through a selected door or window. Drawing a mark a
// second time removes it.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Mode of a locked object's or point's square: XOR with a grey pattern.
constexpr uint16_t kHandleLocked = 5021;

// Marks of every layer from first to the end of the list; rect (the
// repainted area) must be non-null.
void DrawSelectionHandles(LayerRecord* first, const RECT* rect);
// Nothing for a null or hidden layer; else each object's marks in order.
void DrawLayerSelectionHandles(LayerRecord* layer, const RECT* rect);
// Object mode: the box of a selected object (not a line); point mode and
// lines: the squares of selected points, the line of a selected opening,
// then the children.
void DrawObjectSelectionHandles(ObjectRecord* object, const RECT* rect);
// The square at one point, grey when the point is locked; the flag is unused.
void DrawVertexHandle(PointRecord* point, uint8_t flag);
// The dotted box (not for text frames) and the corner squares of an object.
void DrawBoxHandles(ObjectRecord* object);
// The dotted box alone: box is six f32 in the order of bounds3D.
void DrawBoxHandleLines(HDC dc, const float box[6]);
// One 7 x 7 square round the projected model point; the byte is ignored.
void DrawHandleSquare(HDC dc, float x, float y, float z, uint8_t ignored, uint16_t mode);
// The inverted outline through the points of a door or window.
void DrawOpeningSelectionLine(ObjectRecord* object);
