// The Save to Object Library dialog: name, description and category of a
// design saved into the host's object library.
#pragma once

#include "exchange/file_dialogs.h"
#include "model/records.h"

// The chosen category folder, ending in a backslash, or empty; the save
// dialog's initial folder while gUseLibraryFolder is set.
extern char gLibraryFolder[kFileBufferSize];

// Runs the dialog on the active settings; 0 on Cancel or without settings.
int ShowSaveToObjectLibraryDialog(DesignSettings* settings);
