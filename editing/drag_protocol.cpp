#include "editing/drag_protocol.h"

float gSelectionSize2D[2] = {0.0f, 0.0f};

// Placeholders until the tool dispatcher exists: a drag does nothing and
// nothing snaps.
void BeginViewDrag(int32_t, int32_t) {}
void ContinueViewDrag(int32_t, int32_t, int32_t, int32_t) {}
void EndViewDrag(int32_t, int32_t, int32_t, int32_t) {}
bool SnapToGrid2D(const DesignSettings*, int32_t, int32_t, float*) { return false; }
