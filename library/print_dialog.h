// The Print dialog (1030) and the print mode it chooses.
#pragma once

#include <cstdint>

#include "model/records.h"

// 3000 wire frame to scale, 3001 rendered image.
extern uint16_t gPrintMode;

// Nonzero when the dialog ended with OK; 0 without settings.
int ShowPrintDialog(DesignSettings* settings);
