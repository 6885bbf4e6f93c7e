// The Layer Properties dialog.
#pragma once

#include "model/records.h"

// Nonzero when the dialog ended with OK; 0 on Cancel or without settings.
int ShowLayerPropertiesDialog(DesignSettings* settings);
