#include "exchange/flatwick_import.h"

// Placeholder until the Flatwick import exists: a failed read.
bool ImportFlatwickFile(const char*) { return false; }
