/*
 * Defines the redirection switch and its target, initially off and null.
 */
#include "editing/output_redirection.h"

uint8_t gDrawToOutputDC = 0;
HDC gOutputDC = nullptr;
