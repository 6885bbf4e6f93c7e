// Selection by a rectangle of the view's logical pixels, and the test of a
// press on one point's handle square.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Applies mode to every top-level object of the visible, selectable layers
// from firstLayer on whose 2D box, grown by 2, lies wholly inside rect (its
// right and bottom edges outside).
void SelectObjectsInRect(LayerRecord* firstLayer, const RECT* rect, uint8_t mode, uint8_t redraw);
// 1 when the record's press lies on the point's handle square (half-size
// GetHandleSize), the square's sides moved inward by the insets.
uint8_t HitTestPointHandle(const PointRecord* point, const HitRecord* hit, int16_t insetX,
                           int16_t insetY);
// Offers each point of an object whose zoomed box meets rect to
// SelectPointIfInRect (in object mode up to the first point inside), then
// does the same for its children.
void SelectPointsInRect(ObjectRecord* object, const RECT* rect, uint8_t mode, uint8_t redraw);
// A point whose zoomed x, y lie in rect: itself in point mode (ungrouped, not
// a text frame, label or picture), else the outermost group of its object.
bool SelectPointIfInRect(PointRecord* point, ObjectRecord* object, const RECT* rect, uint8_t mode,
                         uint8_t redraw);
// Moves the selection so that one corner of its 2D box (5140 top-left and
// any other value, 5141 top-right, 5142 bottom-right, 5143 bottom-left)
// lands on the grid.
void SnapSelectionCorner(uint16_t cornerCommand);
