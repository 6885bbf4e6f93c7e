#include "shell/readouts.h"

// Placeholder until the readout pane draws its fields: nothing is shown.
void ShowPositionReadout(float, float, float) {}
