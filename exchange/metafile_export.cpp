#include "exchange/metafile_export.h"

// Placeholder until the metafile export exists: nothing is written.
void ExportWmfFile(const char*) {}
