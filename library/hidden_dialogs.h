// Dialogs opened only by commands that no menu item sends. Each returns
// nonzero when it ended with OK, 0 on Cancel or without settings.
#pragma once

#include "model/records.h"

int ShowCountSettingDialog(DesignSettings* settings);
int ShowScaleUnitsDialog(DesignSettings* settings);
int ShowText3DDialog(DesignSettings* settings);
int ShowTextDepthDialog(DesignSettings* settings);
