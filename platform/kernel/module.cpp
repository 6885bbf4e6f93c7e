// The program's own folder and instance, and shared libraries loaded from it.
#include "platform/internal/kernel.h"
#include "platform/kernel/kernel_private.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

// Finds the folder the program runs from and confines library loading to it. The folder is set at
// start-up, set explicitly, or worked out on first use; PlatformResolveInProgramFolder turns a
// Win32 name into a real path below it, and LoadLibrary opens what that returns. Loaded libraries
// are kept in a table of counted records whose addresses serve as module handles. One
// non-recursive mutex guards both the folder and the table, so names have to be resolved before it
// is taken.
std::mutex gModuleMutex;
std::string gProgramFolder;
// Separate from the string, because an empty folder is also a valid outcome: the search was made
// and found nothing.
bool gProgramFolderKnown = false;

// The count follows dlopen's own: one per successful LoadLibrary, one less per FreeLibrary.
struct ModuleRecord {
    void* library;
    int references;
};
// dlopen returns the same pointer for a library that is already loaded, so repeated loads meet in
// one record.
std::unordered_map<void*, ModuleRecord*> gModulesByLibrary;

// Its address is what counts, as a unique non-null instance value; the content is not used.
char gProgramInstanceToken;

// "/opt/app/run" gives "/opt/app", "/run" gives "/", and a bare "run" gives an empty string.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Resolves links and dots; empty when the path doesn't exist.
std::string CanonicalPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The running executable's folder, or argv0's when /proc is unavailable.
std::string ExecutableFolder(const char* argv0) {
    char buf[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        return FolderOf(buf);
    }
    // A bare name came from a search path, which tells nothing reliable.
    if (argv0 && std::string(argv0).find('/') != std::string::npos)
        return FolderOf(CanonicalPath(argv0));
    return std::string();
}

}  // namespace

void PlatformStartProgram(const char* argv0) {
    std::lock_guard<std::mutex> lock(gModuleMutex);
    gProgramFolder = ExecutableFolder(argv0);
    gProgramFolderKnown = true;
}

// This is not a record in the module table, so GetProcAddress and FreeLibrary reject it as a
// handle.
HINSTANCE PlatformProgramInstance() { return reinterpret_cast<HINSTANCE>(&gProgramInstanceToken); }

std::string PlatformProgramFolder() {
    std::lock_guard<std::mutex> lock(gModuleMutex);
    if (!gProgramFolderKnown) {
        gProgramFolder = ExecutableFolder(nullptr);
        gProgramFolderKnown = true;
    }
    return gProgramFolder;
}

void PlatformSetProgramFolder(const char* folder) {
    std::lock_guard<std::mutex> lock(gModuleMutex);
    // Null becomes an empty folder, which makes later name lookups fail. Trailing slashes are
    // dropped, but a lone "/" stays.
    gProgramFolder = folder ? folder : "";
    while (gProgramFolder.size() > 1 && gProgramFolder.back() == '/') gProgramFolder.pop_back();
    gProgramFolderKnown = true;
}

std::string PlatformResolveInProgramFolder(const char* name) {
    const std::string folder = CanonicalPath(PlatformProgramFolder());
    if (folder.empty() || !name || !*name) return std::string();
    std::string p(name);
    for (char& c : p)
        if (c == '\\') c = '/';
    // A drive prefix is dropped: "C:\lib\x" goes on as "/lib/x".
    if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
    if (!p.empty() && p[0] == '/') {
        // An absolute name must point into the folder.
        std::string prefix = folder == "/" ? folder : folder + "/";
        // Just the containing folder is resolved here; the last part may differ in case from the
        // real entry and is matched further down.
        std::string spelled = CanonicalPath(FolderOf(p));
        // The added slashes make this a comparison of whole components: "/opt/app2/" doesn't begin
        // with "/opt/app/".
        if (spelled.empty() || (spelled + "/").compare(0, prefix.size(), prefix) != 0)
            return std::string();
        // What remains is relative: with the folder "/opt/app", "/opt/app/lib/x" becomes "lib/x".
        p = (spelled + "/").substr(prefix.size()) + p.substr(p.rfind('/') + 1);
    }
    std::string result = folder;
    size_t pos = 0;
    // Walks down one component at a time, each replaced by its spelling on disk. Empty parts and
    // "." are skipped, and ".." is refused even where it would stay inside.
    while (pos <= p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos) end = p.size();
        std::string component = p.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") return std::string();
        std::string found = PlatformFindNameInFolder(result, component);
        if (found.empty()) return std::string();
        result += (result == "/" ? "" : "/") + found;
    }
    // Links must not lead out of the folder either.
    std::string canonical = CanonicalPath(result);
    std::string prefix = folder == "/" ? folder : folder + "/";
    // The folder itself is refused as well, so a name such as "." gives an empty result.
    if (canonical.compare(0, prefix.size(), prefix) != 0 || canonical.size() == prefix.size())
        return std::string();
    return canonical;
}

HMODULE WINAPI LoadLibrary(LPCSTR lpLibFileName) {
    // Resolved before the lock, since PlatformProgramFolder takes the same mutex.
    std::string path = PlatformResolveInProgramFolder(lpLibFileName);
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded later.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(gModuleMutex);
    // A reference into the table: a new library gets a null entry here, which the assignment below
    // fills.
    ModuleRecord*& record = gModulesByLibrary[library];
    if (record) {
        // dlopen counted this load too; FreeLibrary undoes one at a time.
        ++record->references;
    } else {
        record = new ModuleRecord{library, 1};
    }
    return reinterpret_cast<HMODULE>(record);
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    std::lock_guard<std::mutex> lock(gModuleMutex);
    ModuleRecord* record = reinterpret_cast<ModuleRecord*>(hModule);
    bool known = false;
    // Compares addresses without following the handle, so a freed one is not dereferenced.
    for (const auto& entry : gModulesByLibrary) known = known || entry.second == record;
    // An ordinal is a small number in place of a string pointer, and dlsym would read it as an
    // address.
    if (!known || !lpProcName || IS_INTRESOURCE(lpProcName)) {
        SetLastError(known ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* symbol = dlsym(record->library, lpProcName);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    std::lock_guard<std::mutex> lock(gModuleMutex);
    ModuleRecord* record = reinterpret_cast<ModuleRecord*>(hLibModule);
    for (auto it = gModulesByLibrary.begin(); it != gModulesByLibrary.end(); ++it) {
        if (it->second != record) continue;
        // Every call gives back one dlopen, so the library can stay loaded while other references
        // remain.
        dlclose(record->library);
        if (--record->references == 0) {
            // Erasing ends the use of the iterator; the return below leaves the loop before it
            // would advance.
            gModulesByLibrary.erase(it);
            delete record;
        }
        return TRUE;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
