#include "exchange/object_export.h"

// Placeholder until the object export exists: a failed write.
bool ExportObjectFile(const char*) { return false; }
