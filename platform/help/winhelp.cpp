// WinHelp over HTML pages in a help folder beside the help file.
#include "platform/help.h"
#include "platform/internal/kernel.h"
#include "platform/kernel/kernel_private.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex gHelpMutex;
std::string gLastHelpPage;

// The page file name for a command, or empty for commands without a page.
std::string PageForCommand(UINT command, ULONG_PTR data) {
    switch (command) {
    case HELP_CONTENTS:
    case HELP_FINDER: return "contents.html";
    case HELP_CONTEXT: return std::to_string(DWORD(data)) + ".html";
    case HELP_KEY:
    case HELP_PARTIALKEY: return "index.html";
    default: return std::string();
    }
}

// The host path of an existing page of that help file, or empty.
std::string FindPage(const std::string& helpFile, const std::string& page) {
    std::string file = helpFile;
    size_t window = file.find('>');  // "file>window" names a secondary window
    if (window != std::string::npos) file.erase(window);
    for (char& c : file)
        if (c == '\\') c = '/';
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    std::string stem = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot);
    if (stem.empty() || stem == "." || stem == "..") return std::string();
    std::string host = PlatformHostPath((folder + "help/" + stem + "/" + page).c_str());
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
    char buf[PATH_MAX];
    return realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

BOOL WINAPI WinHelp(HWND, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    if (uCommand == HELP_QUIT) return TRUE;  // no viewer stays open to be closed
    std::string page;
    if (lpszHelp && *lpszHelp) {
        std::string name = PageForCommand(uCommand, dwData);
        if (!name.empty()) page = FindPage(lpszHelp, name);
        // A keyword search without an index page shows the contents.
        if (page.empty() && (uCommand == HELP_KEY || uCommand == HELP_PARTIALKEY))
            page = FindPage(lpszHelp, "contents.html");
    }
    {
        std::lock_guard<std::mutex> lock(gHelpMutex);
        gLastHelpPage = page;
    }
    if (page.empty()) return FALSE;
    // The page path is absolute, so xdg-open never reads it as an option.
    if (!PlatformKernelHeadless()) PlatformSpawnDetached("xdg-open", {"xdg-open", page}, true);
    return TRUE;
}

std::string PlatformLastHelpPage() {
    std::lock_guard<std::mutex> lock(gHelpMutex);
    return gLastHelpPage;
}
