// The small dialogs that change the active design's settings. Each returns
// nonzero when it ended with OK, 0 on Cancel or without settings.
#pragma once

#include "model/records.h"

int ShowDuplicatePropertiesDialog(DesignSettings* settings);
int ShowNudgeDistanceDialog(DesignSettings* settings);
int ShowCurveTensionDialog(DesignSettings* settings);
int ShowCustomOptionsDialog(DesignSettings* settings);
int ShowGridSpacingDialog(DesignSettings* settings);
int ShowGridSizeDialog(DesignSettings* settings);
int ShowSetZoomDialog(DesignSettings* settings);
int ShowLightingDialog(DesignSettings* settings);
