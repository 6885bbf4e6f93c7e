// Selection marks of the active design view, drawn by inversion.
#pragma once

#include "model/records.h"
#include "platform/win32.h"

// Marks of every layer from first to the end of the list; rect (the
// repainted area) must be non-null.
void DrawSelectionHandles(LayerRecord* first, const RECT* rect);
