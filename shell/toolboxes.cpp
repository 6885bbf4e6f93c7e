#include "shell/toolboxes.h"

uint8_t gShow3DTools = 1;
HWND gActiveToolButton = nullptr;

// Placeholder until the tool buttons exist: there is no hot button to clear.
void ClearHotButtons() {}
