#include "editing/selection_handles.h"

// Placeholder until the selection marks are drawn: nothing is marked.
void DrawSelectionHandles(LayerRecord*, const RECT*) {}
