#include "exchange/vector_export.h"

// Placeholder until the vector export exists: nothing is written.
void ExportDrawingToFile(uint16_t, const char*) {}
