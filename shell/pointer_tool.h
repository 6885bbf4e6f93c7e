// Return to the pointer tool.
#pragma once

#include <cstdint>

// Makes the pointer (200) the current tool with its button and cursor; unless
// forced, a navigation or view tool stays current.
void ResetToPointerTool(uint8_t force);
