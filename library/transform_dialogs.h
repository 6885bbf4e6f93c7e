// The Object Size and Revolve dialogs, which transform the selection.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Each takes the current ToolId, which it does not use, and returns the
// dialog's result (nonzero for OK).
int ShowObjectSizeDialog(uint16_t tool);
int ShowRevolveDialog(uint16_t tool);

INT_PTR CALLBACK ObjectSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RevolveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
