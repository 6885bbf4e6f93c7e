#include "exchange/library_files.h"

// Placeholder until the library files exist: nothing is written.
void SaveToObjectLibrary(const char*) {}
