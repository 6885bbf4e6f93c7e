// The print dialog record shared by the print commands.
#pragma once

#include "platform/win32.h"

extern PRINTDLG gPrintDlg;

// Fills gPrintDlg with the start values: the 32-bit record size, PD_RETURNDC |
// PD_COLLATE, pages and copies 1, no handles. Called once at start.
void InitPrintDefaults();
