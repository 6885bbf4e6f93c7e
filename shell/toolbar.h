// The frame's toolbar.
#pragma once

#include <cstdint>

// Context-help mode of the toolbar's help button: the next command or press leaves it.
extern uint8_t gContextHelpMode;
