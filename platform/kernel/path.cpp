// Path mapping at the file-system boundary, and the current directory.
#include "platform/internal/kernel.h"
#include "platform/kernel/kernel_private.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// lstat does not follow a final symbolic link, so a link whose target is gone still counts as
// existing.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

// The mismatch test runs before the end test, so a null reached here ends both strings at once and
// neither is read past its end.
bool PlatformNamesEqual(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (PlatformLowerAscii(*a) != PlatformLowerAscii(*b)) return false;
        if (*a == '\0') return true;
    }
}

std::string PlatformFindNameInFolder(const std::string& folder, const std::string& name) {
    std::string dirPath = folder.empty() ? std::string(".") : folder;
    std::string prefix = folder.empty() ? std::string() : folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    // An exact spelling wins without a scan, even when other entries differ from it in case.
    if (Exists(prefix + name)) return name;
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) return std::string();
    // Several entries may differ only in case; take the smallest so the
    // choice does not depend on directory order.
    std::string best;
    while (dirent* entry = readdir(dir)) {
        if (!PlatformNamesEqual(entry->d_name, name.c_str())) continue;
        // strcmp orders by byte, so capitals come first: for "readme", the entries "Readme" and
        // "README" give "README".
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    closedir(dir);
    return best;
}

std::string PlatformHostPath(const char* path) {
    if (!path) return std::string();
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    // The drive letter is dropped, not mapped: "C:\Data\a.txt" becomes "/Data/a.txt", and
    // "C:a.txt" becomes the relative "a.txt".
    if (p.size() >= 2 && p[1] == ':' &&
        ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')))
        p.erase(0, 2);
    if (p.empty() || Exists(p)) return p;

    std::string result = (p[0] == '/') ? "/" : "";
    bool resolving = true;
    size_t pos = 0;
    while (pos < p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos) end = p.size();
        std::string component = p.substr(pos, end - pos);
        if (!component.empty()) {
            // After the first missing component the rest is copied as given, so a path for a new
            // file keeps the caller's spelling below the folders that were found.
            if (resolving && component != "." && component != "..") {
                std::string found = PlatformFindNameInFolder(result, component);
                if (found.empty())
                    resolving = false;  // nothing below a missing name can exist
                else
                    component = found;
            }
            if (!result.empty() && result.back() != '/') result += '/';
            result += component;
        }
        pos = end + 1;
    }
    if (p.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
    return result;
}

DWORD WINAPI GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string cwd;
    std::vector<char> buf(4096);
    for (;;) {
        if (getcwd(buf.data(), buf.size())) {
            cwd = buf.data();
            break;
        }
        // Only ERANGE means the buffer was too small. It doubles from 4096 bytes, and growth stops
        // once it is above 1 MiB.
        if (errno != ERANGE || buf.size() > (1u << 20)) {
            PlatformSetErrorFromErrno(errno);
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
    // For "/home" a length of 5 returns 6, the size needed with the null; a length of 6 copies and
    // returns 5, without the null.
    if (!lpBuffer || nBufferLength <= cwd.size()) return DWORD(cwd.size() + 1);
    std::memcpy(lpBuffer, cwd.c_str(), cwd.size() + 1);
    return DWORD(cwd.size());
}

BOOL WINAPI SetCurrentDirectory(LPCSTR lpPathName) {
    if (!lpPathName || !*lpPathName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string host = PlatformHostPath(lpPathName);
    if (chdir(host.c_str()) != 0) {
        // A missing folder is passed on as ENOTDIR, so it gets the same error code as a path that
        // names a file.
        PlatformSetErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
        return FALSE;
    }
    return TRUE;
}
