// Field routines of the dialogs: whole numbers in edit controls.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The control's text (its first 254 characters) as a number, as atol reads
// it; 0 without a dialog.
int32_t ReadIntField(HWND dialog, int id);
// Writes the value as "%ld"; with focus set, focuses the control and
// selects its text.
void WriteIntField(HWND dialog, int id, int32_t value, uint8_t focus);
