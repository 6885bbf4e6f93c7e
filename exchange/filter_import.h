// Import through the graphics filters and its open dialog.
#pragma once

#include "platform/win32.h"

// Reads a DXF file into the current layer, the new objects selected; false on failure.
bool ImportDxfFile(const char* path);
// The import dialog on the shared open-file record: filterPair is a label and
// a pattern, each ended by a zero, and a final zero.
void InitImportDialog(HWND owner, const char* filterPair, const char* defaultExtension);
BOOL ShowImportDialog(HWND owner, char* fileBuffer, char* titleBuffer, const char* filterPair, const char* title);
