// The Save to Object Library dialog: name, description and category of a
// design saved into the host's object library.
#pragma once

#include <cstddef>

#include "exchange/file_dialogs.h"
#include "model/records.h"
#include "platform/win32.h"

// Room for 127 characters and the NUL.
constexpr size_t kLibraryTextSize = 128;

// The texts the description file receives; emptied after each save.
extern char gLibraryObjectName[kLibraryTextSize];
extern char gLibraryObjectDescription[kLibraryTextSize];
// The chosen category folder: the working directory and the category's
// folder, ending in a backslash. The save dialog's initial folder while
// gUseLibraryFolder is set.
extern char gLibraryFolder[kFileBufferSize];

// A category radio button of template 30001 and the folder it appends to the
// working directory.
struct LibraryCategory {
    int id;
    const char* label;
    const char* folder;
};
constexpr int kLibraryCategoryCount = 34;
extern const LibraryCategory kLibraryCategories[kLibraryCategoryCount];

// Template 30001: 201 name and 202 description edits, category radios 50-83
// and 84 "Default Directory", Save (1) and Cancel (2).
INT_PTR CALLBACK SaveToObjectLibraryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog owned by the frame: 1 after Save, 0 after Cancel, without
// settings, or when the chosen folder does not fit gLibraryFolder (a box
// says so).
int ShowSaveToObjectLibraryDialog(DesignSettings* settings);
