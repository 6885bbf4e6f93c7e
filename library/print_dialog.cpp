#include "library/print_dialog.h"

uint16_t gPrintMode = 3000;

// Placeholder until the dialog exists: answers like Cancel.
int ShowPrintDialog(DesignSettings*) { return 0; }
