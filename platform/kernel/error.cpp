// The calling thread's last error.
#include "platform/kernel/kernel_private.h"

#include <cerrno>

namespace {
// Keeps one error code per thread, so a failure in one thread can't overwrite what another is
// about to read; errno values are translated to Win32 codes on the way in.
thread_local DWORD tLastError = 0;
}

DWORD WINAPI GetLastError() { return tLastError; }

void WINAPI SetLastError(DWORD dwErrCode) { tLastError = dwErrCode; }

// An errno without a case of its own, such as EACCES, becomes ERROR_ACCESS_DENIED.
DWORD PlatformSetErrorFromErrno(int err) {
    DWORD code;
    switch (err) {
    case 0: code = ERROR_SUCCESS; break;
    case ENOENT: code = ERROR_FILE_NOT_FOUND; break;
    case ENOTDIR:
    case ENAMETOOLONG: code = ERROR_PATH_NOT_FOUND; break;
    case EEXIST: code = ERROR_FILE_EXISTS; break;
    case ENOMEM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case ENOEXEC: code = ERROR_BAD_FORMAT; break;
    case EBADF: code = ERROR_INVALID_HANDLE; break;
    case EINVAL: code = ERROR_INVALID_PARAMETER; break;
    default: code = ERROR_ACCESS_DENIED; break;
    }
    tLastError = code;
    return code;
}
