// Files: handles over POSIX descriptors, with the sharing modes enforced
// between the handles of this process.
#include "platform/internal/kernel.h"
#include "platform/kernel/kernel_private.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// Maps Win32 file handles to POSIX descriptors through a table of records guarded by one mutex.
// CreateFile opens the descriptor, checks sharing against the open records and hands out a slot
// number as the handle; the other handle calls turn that number back into a record before touching
// the descriptor. Sharing is judged by device and inode, so two spellings of one path count as the
// same file. The calls that take a path work on the host path directly, and OpenFile is a
// translation layer over CreateFile and DeleteFile.
struct FileRecord {
    int fd;
    bool canRead;
    bool canWrite;
    DWORD share;
    dev_t dev;
    ino_t ino;
};

// File handles are small multiples of 4 (slot + 1) * 4, so an HFILE can carry
// one; they never collide with the pointers used for other handles.
std::mutex gFileMutex;
std::vector<FileRecord*> gFiles;

// Slot 0 gives 4 and slot 1 gives 8, so a null handle can't name a slot.
HANDLE HandleFromSlot(size_t slot) { return reinterpret_cast<HANDLE>((slot + 1) * 4); }

// The record of a handle; null (with ERROR_INVALID_HANDLE) for anything else.
// Called with gFileMutex held.
FileRecord* LookUpFile(HANDLE h, size_t* slotOut = nullptr) {
    // The inverse of HandleFromSlot: 12 is slot 2. INVALID_HANDLE_VALUE, all bits set, fails the
    // multiple-of-4 test, and a closed slot fails the null test.
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v == 0 || v % 4 != 0 || v / 4 > gFiles.size() || !gFiles[v / 4 - 1]) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (slotOut) *slotOut = v / 4 - 1;
    return gFiles[v / 4 - 1];
}

// Whether an open with this access and sharing conflicts with a handle that
// is already open on the same file. Called with gFileMutex held.
bool SharingConflicts(dev_t dev, ino_t ino, bool read, bool write, DWORD share) {
    // The check runs both ways: the new access must be allowed by the older handle's sharing, and
    // the older handle's access by the new sharing. With a reader open under FILE_SHARE_READ, a
    // second reader that shares reading passes, while a writer is stopped by the older handle.
    for (FileRecord* f : gFiles) {
        if (!f || f->dev != dev || f->ino != ino) continue;
        if (read && !(f->share & FILE_SHARE_READ)) return true;
        if (write && !(f->share & FILE_SHARE_WRITE)) return true;
        if (f->canRead && !(share & FILE_SHARE_READ)) return true;
        if (f->canWrite && !(share & FILE_SHARE_WRITE)) return true;
    }
    return false;
}

HANDLE Fail(DWORD code) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE WINAPI CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                         LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition,
                         DWORD dwFlagsAndAttributes, HANDLE) {
    if (!lpFileName || !*lpFileName) return Fail(ERROR_PATH_NOT_FOUND);
    const bool read = (dwDesiredAccess & GENERIC_READ) != 0;
    const bool write = (dwDesiredAccess & GENERIC_WRITE) != 0;
    bool create = false, exclusive = false, truncate = false;
    // CREATE_ALWAYS and OPEN_ALWAYS both accept an existing file and differ in truncation;
    // CREATE_NEW refuses one.
    switch (dwCreationDisposition) {
    case CREATE_NEW: create = exclusive = true; break;
    case CREATE_ALWAYS: create = truncate = true; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: create = true; break;
    case TRUNCATE_EXISTING:
        if (!write) return Fail(ERROR_INVALID_PARAMETER);
        truncate = true;
        break;
    default: return Fail(ERROR_INVALID_PARAMETER);
    }

    const std::string host = PlatformHostPath(lpFileName);
    // Truncation needs a writable descriptor even when the caller only reads.
    int flags = O_CLOEXEC | ((write || truncate) ? (read ? O_RDWR : O_WRONLY) : O_RDONLY);
    if (truncate && !write && read) flags = O_CLOEXEC | O_RDWR;
    // The mode matters just when a file is created. 0444 has no write bits, which
    // GetFileAttributes later reports as read-only.
    const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

    int fd = -1;
    bool existed = true;
    if (create) {
        // O_EXCL tells whether this call made the file. A plain O_CREAT would succeed either way,
        // and both the sharing check and the ERROR_ALREADY_EXISTS result depend on knowing.
        fd = open(host.c_str(), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) existed = false;
        else if (errno == EEXIST && exclusive) return Fail(ERROR_FILE_EXISTS);
    }
    if (fd < 0) {
        // When creating, ENOENT means that a folder on the way is missing, not the file, so it is
        // passed on as ENOTDIR to yield ERROR_PATH_NOT_FOUND.
        if (create && errno != EEXIST) {
            PlatformSetErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
            return INVALID_HANDLE_VALUE;
        }
        // Reached for the non-creating dispositions, or when the exclusive attempt found the file
        // already there.
        fd = open(host.c_str(), flags);
        if (fd < 0) {
            PlatformSetErrorFromErrno(errno);
            return INVALID_HANDLE_VALUE;
        }
    }
    struct stat st;
    // POSIX lets a folder be opened for reading, so it has to be turned away here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return Fail(ERROR_ACCESS_DENIED);
    }

    // Held from the sharing check until the record is stored; otherwise two conflicting opens
    // could both pass before either was listed.
    std::lock_guard<std::mutex> lock(gFileMutex);
    if (existed && SharingConflicts(st.st_dev, st.st_ino, read, write, dwShareMode)) {
        close(fd);
        return Fail(ERROR_SHARING_VIOLATION);
    }
    // A file created again keeps nothing of its former content.
    if (truncate && existed && ftruncate(fd, 0) != 0) {
        // Saved first because close may change errno.
        int err = errno;
        close(fd);
        PlatformSetErrorFromErrno(err);
        return INVALID_HANDLE_VALUE;
    }
    FileRecord* record = new FileRecord{fd, read, write, dwShareMode, st.st_dev, st.st_ino};
    // The first free slot is reused, so a closed handle's number can come back for a different
    // file.
    size_t slot = 0;
    while (slot < gFiles.size() && gFiles[slot]) ++slot;
    if (slot == gFiles.size()) gFiles.push_back(nullptr);
    gFiles[slot] = record;
    // The last error carries news even on success: OPEN_ALWAYS and CREATE_ALWAYS leave
    // ERROR_ALREADY_EXISTS when the file was there before.
    SetLastError((existed && create) ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return HandleFromSlot(slot);
}

// The descriptor of an open file handle that allows the transfer; -1 (with the
// error set) otherwise.
static int DescriptorForTransfer(HANDLE hFile, bool write) {
    std::lock_guard<std::mutex> lock(gFileMutex);
    FileRecord* f = LookUpFile(hFile);
    if (!f) return -1;
    if (!(write ? f->canWrite : f->canRead)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return f->fd;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED) {
    // Cleared before any check, so an early failure reports zero bytes.
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    const int fd = DescriptorForTransfer(hFile, false);
    if (fd < 0) return FALSE;
    if (nNumberOfBytesToRead > 0 && !lpBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char* out = static_cast<char*>(lpBuffer);
    DWORD total = 0;
    // One read may deliver less than was asked, so it repeats until the request is filled or the
    // file ends. Asking for 16 bytes of a 10-byte file gets 10, then 0, and returns TRUE with a
    // count of 10; a call at the end of the file returns TRUE with 0.
    while (total < nNumberOfBytesToRead) {
        ssize_t n = read(fd, out + total, nNumberOfBytesToRead - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            PlatformSetErrorFromErrno(errno);
            // Bytes moved before the error are still reported, as the file position has advanced
            // past them.
            if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
            return FALSE;
        }
        if (n == 0) break;
        total += DWORD(n);
    }
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED) {
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    const int fd = DescriptorForTransfer(hFile, true);
    if (fd < 0) return FALSE;
    if (nNumberOfBytesToWrite > 0 && !lpBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char* in = static_cast<const char*>(lpBuffer);
    DWORD total = 0;
    while (total < nNumberOfBytesToWrite) {
        ssize_t n = write(fd, in + total, nNumberOfBytesToWrite - total);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a full disk; looping on it might never end.
        if (n <= 0) {
            PlatformSetErrorFromErrno(n < 0 ? errno : ENOSPC);
            if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
            return FALSE;
        }
        total += DWORD(n);
    }
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LPLONG lpDistanceToMoveHigh,
                            DWORD dwMoveMethod) {
    int fd;
    {
        std::lock_guard<std::mutex> lock(gFileMutex);
        FileRecord* f = LookUpFile(hFile);
        if (!f) return INVALID_SET_FILE_POINTER;
        fd = f->fd;
    }
    // With a high part the two halves form one signed 64-bit distance, the low half taken as
    // unsigned: high 1 and low 0 is 4294967296. Without it the low half alone is signed, so -1
    // means one byte back.
    int64_t distance = lpDistanceToMoveHigh
                           ? int64_t((uint64_t(uint32_t(*lpDistanceToMoveHigh)) << 32) |
                                     uint32_t(lDistanceToMove))
                           : int64_t(lDistanceToMove);
    int64_t base;
    switch (dwMoveMethod) {
    case FILE_BEGIN: base = 0; break;
    // Each origin is turned into an absolute position, so the target can be range-checked before
    // the file position moves. A failure leaves -1 for the check below.
    case FILE_CURRENT: base = lseek(fd, 0, SEEK_CUR); break;
    case FILE_END: {
        struct stat st;
        base = fstat(fd, &st) == 0 ? int64_t(st.st_size) : -1;
        break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        PlatformSetErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = base + distance;
    // Without a high part the result must fit in 32 bits, and 0xFFFFFFFF is left out because it
    // equals INVALID_SET_FILE_POINTER.
    if (target < 0 || (!lpDistanceToMoveHigh && target > int64_t(0xFFFFFFFE))) {
        SetLastError(target < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(fd, off_t(target), SEEK_SET) < 0) {
        PlatformSetErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = LONG(uint64_t(target) >> 32);
    // With a high part, a valid low half can look like INVALID_SET_FILE_POINTER; the cleared error
    // is what tells the caller it succeeded.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(target) & 0xFFFFFFFFu);
}

BOOL WINAPI SetEndOfFile(HANDLE hFile) {
    std::lock_guard<std::mutex> lock(gFileMutex);
    FileRecord* f = LookUpFile(hFile);
    if (!f) return FALSE;
    if (!f->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The current position becomes the length, so callers move there with SetFilePointer first.
    // Position 100 in a 40-byte file extends it with zeros, position 10 cuts it.
    off_t pos = lseek(f->fd, 0, SEEK_CUR);
    if (pos < 0 || ftruncate(f->fd, pos) != 0) {
        PlatformSetErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    std::lock_guard<std::mutex> lock(gFileMutex);
    FileRecord* f = LookUpFile(hFile);
    struct stat st;
    if (!f || fstat(f->fd, &st) != 0) {
        // For a bad handle LookUpFile has already set the error, and errno would be unrelated.
        if (f) PlatformSetErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    if (lpFileSizeHigh) *lpFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    // A size whose low half is 0xFFFFFFFF equals INVALID_FILE_SIZE; the cleared error tells the
    // two apart.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(st.st_size) & 0xFFFFFFFFu);
}

// Accepts file handles alone: a search handle from FindFirstFile is not in this table and belongs
// to FindClose.
BOOL WINAPI CloseHandle(HANDLE hObject) {
    std::lock_guard<std::mutex> lock(gFileMutex);
    size_t slot;
    FileRecord* f = LookUpFile(hObject, &slot);
    if (!f) return FALSE;
    close(f->fd);
    delete f;
    // The slot is emptied rather than erased, since erasing would shift later records and change
    // what their handles mean.
    gFiles[slot] = nullptr;
    return TRUE;
}

BOOL WINAPI DeleteFile(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::string host = PlatformHostPath(lpFileName);
    struct stat st;
    // lstat looks at a link itself, which is also what unlink removes.
    if (lstat(host.c_str(), &st) != 0) {
        PlatformSetErrorFromErrno(errno);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(gFileMutex);
    for (FileRecord* f : gFiles) {
        // One open handle without FILE_SHARE_DELETE is enough to refuse. OpenFile doesn't grant
        // that sharing, so a file opened through it can't be deleted by this call until it is
        // closed.
        if (f && f->dev == st.st_dev && f->ino == st.st_ino && !(f->share & FILE_SHARE_DELETE)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
    }
    if (unlink(host.c_str()) != 0) {
        PlatformSetErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    if (!lpExistingFileName || !*lpExistingFileName || !lpNewFileName || !*lpNewFileName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::string from = PlatformHostPath(lpExistingFileName), to = PlatformHostPath(lpNewFileName);
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) {
        PlatformSetErrorFromErrno(errno);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    struct stat target;
    // A link at the destination counts as existing even when it points nowhere, because rename
    // would replace the link.
    const bool exists = lstat(to.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // rename replaces an existing file without asking, so the flag has to be tested beforehand.
    if (exists && !(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // A move to another file system is not turned into a copy: rename fails with EXDEV, which ends
    // up as ERROR_ACCESS_DENIED.
    if (rename(from.c_str(), to.c_str()) != 0) {
        PlatformSetErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileAttributes(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string host = PlatformHostPath(lpFileName);
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
        PlatformSetErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    // One write bit for owner, group or others is enough for normal: 0644 is normal, 0444
    // read-only. This reads the mode, not whether this process may write.
    return (st.st_mode & 0222) ? DWORD(FILE_ATTRIBUTE_NORMAL) : DWORD(FILE_ATTRIBUTE_READONLY);
}

HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle) {
    if (!lpReOpenBuff) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    // The zero fill also ends szPathName, since the strncpy below stops one short of the array and
    // adds no terminator to a long path.
    std::memset(lpReOpenBuff, 0, sizeof(*lpReOpenBuff));
    lpReOpenBuff->cBytes = BYTE(sizeof(OFSTRUCT));
    lpReOpenBuff->fFixedDisk = 1;
    if (!lpFileName || !*lpFileName) {
        lpReOpenBuff->nErrCode = WORD(ERROR_FILE_NOT_FOUND);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return HFILE_ERROR;
    }
    // The full path, cut to what the record holds.
    std::string full = PlatformHostPath(lpFileName);
    if (full.empty() || full[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) full = std::string(cwd) + "/" + full;
    }
    std::strncpy(lpReOpenBuff->szPathName, full.c_str(), OFS_MAXPATHNAME - 1);
    // Parsing stops with the record filled in and the file untouched.
    if (uStyle & OF_PARSE) return 0;

    // Failures go both to the record and to the last error, as callers may look at either.
    auto failWith = [&](DWORD code) {
        lpReOpenBuff->nErrCode = WORD(code);
        SetLastError(code);
        return HFILE_ERROR;
    };
    if (uStyle & OF_DELETE) {
        if (!DeleteFile(lpFileName)) return failWith(GetLastError());
        return 1;
    }
    DWORD access = (uStyle & OF_READWRITE) ? (GENERIC_READ | GENERIC_WRITE)
                   : (uStyle & OF_WRITE)   ? DWORD(GENERIC_WRITE)
                                           : DWORD(GENERIC_READ);
    DWORD share;
    // Isolates the sharing bits; a value without a case here shares both reading and writing.
    switch (uStyle & 0x70) {
    case OF_SHARE_EXCLUSIVE: share = 0; break;
    case OF_SHARE_DENY_WRITE: share = FILE_SHARE_READ; break;
    case OF_SHARE_DENY_READ: share = FILE_SHARE_WRITE; break;
    default: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    }
    DWORD disposition = (uStyle & OF_CREATE) ? DWORD(CREATE_ALWAYS) : DWORD(OPEN_EXISTING);
    // Creating empties the file, so write access is added even if the style asked for reading.
    if (uStyle & OF_CREATE) access |= GENERIC_WRITE;
    HANDLE h = CreateFile(lpFileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    if (h == INVALID_HANDLE_VALUE) return failWith(GetLastError());
    // The file is opened just to prove that it can be, and closed again. The returned 1 is a yes,
    // not a handle: it isn't a multiple of 4, so LookUpFile rejects it.
    if (uStyle & OF_EXIST) {
        CloseHandle(h);
        return 1;
    }
    return HFILE(reinterpret_cast<uintptr_t>(h));
}
