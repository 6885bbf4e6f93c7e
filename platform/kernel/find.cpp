// Directory search over a wildcard pattern.
#include "platform/internal/kernel.h"
#include "platform/kernel/kernel_private.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

namespace {

// Answers a directory search from a snapshot. FindFirstFile reads the whole folder, keeps the
// matching entries sorted in a record and returns the first; FindNextFile steps through the rest,
// and FindClose frees the record. Files created or removed after the first call therefore don't
// change a running search. The handle is the record's address, and a mutex-guarded set of live
// records decides whether a handle is valid.
struct FindRecord {
    std::vector<WIN32_FIND_DATA> entries;
    size_t next;
};

std::mutex gFindMutex;
std::set<FindRecord*> gFinds;

// "*" matches any run of characters, "?" any one; letters match either case.
bool MatchPattern(const char* pattern, const char* name) {
    // Remembers the latest star and where its run began. On a mismatch the run grows by one
    // character and matching resumes after the star: for "a*c" and "abcc" the star takes "b", then
    // "bc", and the last "c" fits. Going back to an earlier star is not needed.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        // Tested before the literal comparison, so that a "*" in the file name can't use up the
        // pattern's star.
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && PlatformLowerAscii(*pattern) == PlatformLowerAscii(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // The name is used up, so what is left of the pattern may be stars alone: "ab*" matches "ab",
    // "ab?" does not.
    return *pattern == '\0';
}

bool LessIgnoringCase(const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) {
    for (size_t i = 0;; ++i) {
        char ca = PlatformLowerAscii(a.cFileName[i]), cb = PlatformLowerAscii(b.cFileName[i]);
        // A shorter name ends in a zero here and so sorts before a longer one that begins with it.
        if (ca != cb) return ca < cb;
        // Names equal but for case are ordered by their exact bytes, which gives the sort a
        // definite order: "README" comes before "readme".
        if (!ca) return std::strcmp(a.cFileName, b.cFileName) < 0;
    }
}

FILETIME FileTimeFromUnix(const struct timespec& t) {
    // 100-nanosecond intervals since 1601-01-01.
    const uint64_t kEpochOffset = 116444736000000000ull;
    // One second and 500 nanoseconds after the Unix epoch adds 10000000 + 5 intervals to the
    // offset.
    uint64_t v = kEpochOffset + uint64_t(t.tv_sec) * 10000000ull + uint64_t(t.tv_nsec) / 100;
    return FILETIME{DWORD(v & 0xFFFFFFFFu), DWORD(v >> 32)};
}

}  // namespace

HANDLE WINAPI FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData) {
    if (!lpFileName || !*lpFileName || !lpFindFileData) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string request(lpFileName);
    for (char& c : request)
        if (c == '\\') c = '/';
    size_t slash = request.rfind('/');
    // The folder keeps its slash: "data\*.sav" splits into "data/" and "*.sav". Wildcards are
    // matched in the last part, not in the folder.
    std::string folder = slash == std::string::npos ? std::string() : request.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? request : request.substr(slash + 1);
    if (pattern == "*.*") pattern = "*";  // also names without an extension
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    std::string hostFolder = folder.empty() ? std::string() : PlatformHostPath(folder.c_str());
    if (!hostFolder.empty() && hostFolder.back() != '/') hostFolder += '/';
    DIR* dir = opendir(hostFolder.empty() ? "." : hostFolder.c_str());
    if (!dir) {
        // A missing folder is reported as ERROR_PATH_NOT_FOUND, apart from the
        // ERROR_FILE_NOT_FOUND of a folder without matches.
        PlatformSetErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
        return INVALID_HANDLE_VALUE;
    }
    FindRecord* record = new FindRecord{{}, 0};
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) continue;
        // The length test is what lets the strcpy below fit cFileName with its terminator.
        if (std::strlen(name) >= MAX_PATH || !MatchPattern(pattern.c_str(), name)) continue;
        struct stat st;
        if (stat((hostFolder + name).c_str(), &st) != 0) continue;  // dangling link
        WIN32_FIND_DATA data;
        std::memset(&data, 0, sizeof data);
        data.dwFileAttributes = S_ISDIR(st.st_mode)       ? DWORD(FILE_ATTRIBUTE_DIRECTORY)
                                : (st.st_mode & 0222)     ? DWORD(FILE_ATTRIBUTE_NORMAL)
                                                          : DWORD(FILE_ATTRIBUTE_READONLY);
        // st_ctim is the time of the last status change; it stands in for a creation time.
        data.ftCreationTime = FileTimeFromUnix(st.st_ctim);
        data.ftLastAccessTime = FileTimeFromUnix(st.st_atim);
        data.ftLastWriteTime = FileTimeFromUnix(st.st_mtim);
        if (!S_ISDIR(st.st_mode)) {
            data.nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
            data.nFileSizeLow = DWORD(uint64_t(st.st_size) & 0xFFFFFFFFu);
        }
        std::strcpy(data.cFileName, name);
        record->entries.push_back(data);
    }
    closedir(dir);
    if (record->entries.empty()) {
        delete record;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir gives no particular order, so sorting is what makes results repeatable.
    std::sort(record->entries.begin(), record->entries.end(), LessIgnoringCase);
    *lpFindFileData = record->entries[0];
    // Entry 0 has just been handed out.
    record->next = 1;
    // Nobody else knows the record until it is inserted, so the folder scan runs without the lock.
    std::lock_guard<std::mutex> lock(gFindMutex);
    gFinds.insert(record);
    return record;
}

BOOL WINAPI FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData) {
    std::lock_guard<std::mutex> lock(gFindMutex);
    FindRecord* record = static_cast<FindRecord*>(hFindFile);
    // The pointer is looked up by value before it is followed, so a closed or foreign handle isn't
    // dereferenced.
    if (!gFinds.count(record) || !lpFindFileData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The position stays at the end, so further calls give the same answer until FindClose.
    if (record->next >= record->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = record->entries[record->next++];
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
    std::lock_guard<std::mutex> lock(gFindMutex);
    FindRecord* record = static_cast<FindRecord*>(hFindFile);
    // Taking it out of the set first makes a second close of the same handle fail instead of
    // freeing twice.
    if (!gFinds.erase(record)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete record;
    return TRUE;
}
