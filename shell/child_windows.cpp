/*
 * Holds the shared toolbox visibility bits, zero until one is set.
 */
#include "shell/child_windows.h"

uint32_t gToolboxVisibility = 0;
