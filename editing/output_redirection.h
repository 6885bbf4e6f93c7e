// Redirection of drawing to another device context while printing or exporting.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern uint8_t gDrawToOutputDC;  // set while drawing goes to gOutputDC
extern HDC gOutputDC;
