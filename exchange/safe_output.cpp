/*
 * Replaces a file in one step: bytes gather in a neighbour named after the target plus ".tmp~",
 * which is renamed over the target at the end. A caller begins, writes as often as it likes, then
 * finishes or abandons; both of these reset the handle, so a repeated call does nothing.
 */
#include "exchange/safe_output.h"

#include "model/globals.h"

bool BeginSafeOutput(SafeOutput* out, const char* path) {
    if (!out || !path || !*path) return false;
    out->target = path;
    out->temporary = out->target + ".tmp~";
    out->failed = false;
    // An existing target that this process holds open, or may not write,
    // stays untouched as the plain open would have left it.
    if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
        HANDLE probe = CreateFile(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) return false;
        CloseHandle(probe);
    }
    out->file = CreateFile(out->temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    return out->file != INVALID_HANDLE_VALUE;
}

bool WriteSafeOutput(SafeOutput* out, const void* data, DWORD count) {
    if (!out || out->file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A short write counts as a failure too. The flag is never cleared here, so one bad write
    // makes later calls return false even when their own bytes were written.
    if (!WriteFile(out->file, data, count, &written, nullptr) || written != count) out->failed = true;
    return !out->failed;
}

bool FinishSafeOutput(SafeOutput* out) {
    if (!out || out->file == INVALID_HANDLE_VALUE) return false;
    const bool closed = CloseHandle(out->file) != FALSE;
    out->file = INVALID_HANDLE_VALUE;
    // The file was opened without sharing, so it has to be closed before it can be moved.
    const bool ok = closed && !out->failed &&
                    MoveFileEx(out->temporary.c_str(), out->target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) DeleteFile(out->temporary.c_str());
    return ok;
}

void AbandonSafeOutput(SafeOutput* out) {
    if (!out || out->file == INVALID_HANDLE_VALUE) return;
    CloseHandle(out->file);
    out->file = INVALID_HANDLE_VALUE;
    DeleteFile(out->temporary.c_str());
}

void ReportFailedExport() {
    MessageBeep(0);
    MessageBox(gFrameWnd, "Export failed, Try saving with a different filename.", "Error", MB_OK | MB_ICONEXCLAMATION);
}
