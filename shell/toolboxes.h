// The toolboxes and their tool buttons: hover highlight of the buttons.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The design toolbox shows its 3D tools; 1 at start.
extern uint8_t gShow3DTools;
// The button of the current tool; null until the select toolbox has its buttons.
extern HWND gActiveToolButton;

// Clears the hot (hover-highlighted) toolbar and tool buttons and redraws them.
void ClearHotButtons();
