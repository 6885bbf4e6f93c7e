#include "shell/toolbar.h"

// Set by the toolbar's help button; nothing sets it before the toolbar exists.
uint8_t gContextHelpMode = 0;
