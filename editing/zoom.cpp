#include "editing/zoom.h"

// Placeholders until zoom and scrolling exist: the view keeps its origin.
void SetViewZoom(DesignSettings*, int32_t, int32_t, uint8_t) {}
void ScrollViewTo(HWND, DesignSettings*, int32_t, int32_t, uint8_t) {}
