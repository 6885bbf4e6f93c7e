#include "shell/pointer_tool.h"

// Placeholder until the tool buttons exist: there is no pointer button to press.
void ResetToPointerTool(uint8_t) {}
