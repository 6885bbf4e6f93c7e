// The one key handler of every window that takes the keyboard.
#pragma once

#include "platform/win32.h"

// WM_KEYDOWN of the frame, the document window, the design view and the bars.
void HandleKeyDown(WPARAM virtualKey, LPARAM lParam);
