#include "library/settings_dialogs.h"

// Placeholders until the dialogs exist: each answers as if cancelled.
int ShowDuplicatePropertiesDialog(DesignSettings*) { return 0; }
int ShowNudgeDistanceDialog(DesignSettings*) { return 0; }
int ShowCurveTensionDialog(DesignSettings*) { return 0; }
int ShowCustomOptionsDialog(DesignSettings*) { return 0; }
int ShowGridSpacingDialog(DesignSettings*) { return 0; }
int ShowGridSizeDialog(DesignSettings*) { return 0; }
int ShowSetZoomDialog(DesignSettings*) { return 0; }
int ShowLightingDialog(DesignSettings*) { return 0; }
