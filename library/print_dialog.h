// The Print dialog (1030) and the print mode it chooses.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// 3000 wire frame to scale, 3001 rendered image.
extern uint16_t gPrintMode;
// The quality radio chosen last: 3 draft, 4 proof, 5 final.
extern uint16_t gPrintQuality;

// Nonzero when the dialog ended with OK; 0 without settings.
int ShowPrintDialog(DesignSettings* settings);
INT_PTR CALLBACK PrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
