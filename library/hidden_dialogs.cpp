#include "library/hidden_dialogs.h"

// Placeholders until the dialogs exist: each answers as if cancelled.
int ShowCountSettingDialog(DesignSettings*) { return 0; }
int ShowScaleUnitsDialog(DesignSettings*) { return 0; }
int ShowText3DDialog(DesignSettings*) { return 0; }
int ShowTextDepthDialog(DesignSettings*) { return 0; }
