#include "exchange/filter_import.h"

// Placeholders until the filter import exists: a failed read, a cancelled dialog.
bool ImportDxfFile(const char*) { return false; }
void InitImportDialog(HWND, const char*, const char*) {}
BOOL ShowImportDialog(HWND, char*, char*, const char*, const char*) { return FALSE; }
