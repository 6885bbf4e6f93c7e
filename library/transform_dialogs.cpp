#include "library/transform_dialogs.h"

// Placeholders until the dialogs exist: each answers as if cancelled.
int ShowObjectSizeDialog(DesignSettings*) { return 0; }
int ShowRevolveDialog(DesignSettings*) { return 0; }
