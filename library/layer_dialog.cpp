#include "library/layer_dialog.h"

// Placeholder until the dialog exists: it answers as if cancelled.
int ShowLayerPropertiesDialog(DesignSettings*) { return 0; }
