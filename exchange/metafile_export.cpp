#include "exchange/metafile_export.h"

uint8_t gDrawToMetafile = 0;

// Placeholder until the metafile export exists: nothing is written.
void ExportWmfFile(const char*) {}
