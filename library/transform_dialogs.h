// The Object Size and Revolve dialogs, which transform the selection.
#pragma once

#include "model/records.h"

// Each returns the dialog's result (nonzero for OK); the argument is not used.
int ShowObjectSizeDialog(DesignSettings* unused);
int ShowRevolveDialog(DesignSettings* unused);
