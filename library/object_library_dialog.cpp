#include "library/object_library_dialog.h"

char gLibraryFolder[kFileBufferSize] = "";

// Placeholder until the dialog exists: answers like Cancel.
int ShowSaveToObjectLibraryDialog(DesignSettings*) { return 0; }
