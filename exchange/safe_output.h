// Output files written whole or not at all. The bytes go to a temporary file
// in the target's folder, which takes the target's place only after every
// write and the close succeeded; otherwise the old file stays as it was and
// the partial one is removed.
#pragma once

#include <string>

#include "platform/win32.h"

struct SafeOutput {
    HANDLE file = INVALID_HANDLE_VALUE;  // the temporary file while open
    std::string temporary;
    std::string target;
    bool failed = false;  // a write went wrong
};

// Opens the temporary file for path with exclusive sharing. False, with
// nothing created, when path is empty, the existing target cannot be opened
// for writing or the temporary file cannot be created.
bool BeginSafeOutput(SafeOutput* out, const char* path);
// Writes count bytes to the temporary file; a failure is remembered.
bool WriteSafeOutput(SafeOutput* out, const void* data, DWORD count);
// Closes the temporary file and puts it in the target's place when no write
// failed and the close succeeded. False otherwise: the temporary file is
// deleted and the target left as it was.
bool FinishSafeOutput(SafeOutput* out);
// Closes and deletes the temporary file; the target stays as it was.
void AbandonSafeOutput(SafeOutput* out);

// A failed export: the default beep and the "Error" box "Export failed, Try
// saving with a different filename." over the frame.
void ReportFailedExport();
