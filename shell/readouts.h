// The position readouts of the readout bar.
#pragma once

// Writes the three readout fields (0 clears a field).
void ShowPositionReadout(float x, float y, float z);
