// Redirection of drawing to another device context while printing or exporting.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern uint8_t gDrawToOutputDC;  // set while drawing goes to gOutputDC
extern HDC gOutputDC;
// Scale of view units to output units while drawing is redirected, and
// whether the output is a metafile (else a printer).
extern float gOutputScaleX;
extern float gOutputScaleY;
extern uint8_t gOutputIsMetafile;
