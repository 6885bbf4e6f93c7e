#include "shell/status_bar.h"

int32_t gLastStatusId = -1;

// Placeholder until the status bar exists: only the id shown is kept.
void ShowStatusHelp(int32_t id) { gLastStatusId = id; }
