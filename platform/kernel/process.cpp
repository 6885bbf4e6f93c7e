// Starting programs: WinExec runs programs from the program's own folder only.
#include "platform/internal/kernel.h"
#include "platform/kernel/kernel_private.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits a command line into arguments by the usual rules of the interface:
// blanks separate, double quotes group, 2n backslashes before a quote give n
// backslashes and a quote, 2n+1 give n backslashes and a literal quote.
std::vector<std::string> SplitArguments(const std::string& line) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i >= line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || !IsSpace(line[i]))) {
            if (line[i] == '\\') {
                size_t n = 0;
                while (i < line.size() && line[i] == '\\') ++n, ++i;
                if (i < line.size() && line[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (line[i] == '"') {
                quoted = !quoted;
                ++i;
            } else {
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

// The program of that name beside the executable; the name's own folder is
// not used. A trailing ".exe" may be missing on disk.
std::string FindProgram(std::string spelled) {
    for (char& c : spelled)
        if (c == '\\') c = '/';
    size_t slash = spelled.rfind('/');
    if (slash != std::string::npos) spelled.erase(0, slash + 1);
    if (spelled.size() >= 2 && spelled[1] == ':') spelled.erase(0, 2);
    if (spelled.empty() || spelled == "." || spelled == "..") return std::string();
    std::string path = PlatformResolveInProgramFolder(spelled.c_str());
    if (path.empty() && spelled.size() > 4 &&
        PlatformNamesEqual(spelled.c_str() + spelled.size() - 4, ".exe"))
        path = PlatformResolveInProgramFolder(spelled.substr(0, spelled.size() - 4).c_str());
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
    return path;
}

}  // namespace

int PlatformSpawnDetached(const std::string& program, const std::vector<std::string>& args,
                          bool searchPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid;
    int err = searchPath ? posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ)
                         : posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (err != 0) return err;
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

UINT WINAPI WinExec(LPCSTR lpCmdLine, UINT) {
    if (!lpCmdLine) return ERROR_FILE_NOT_FOUND;
    std::string line(lpCmdLine);
    size_t start = 0;
    while (start < line.size() && IsSpace(line[start])) ++start;
    if (start == line.size()) return ERROR_FILE_NOT_FOUND;

    std::string program, rest;
    if (line[start] == '"') {
        size_t close = line.find('"', start + 1);
        size_t end = close == std::string::npos ? line.size() : close;
        program = FindProgram(line.substr(start + 1, end - start - 1));
        rest = end < line.size() ? line.substr(end + 1) : std::string();
    } else {
        // An unquoted program path may hold blanks: take the shortest run of
        // words that names a program, as the interface does.
        for (size_t end = start; end <= line.size(); ++end) {
            if (end < line.size() && !IsSpace(line[end])) continue;
            if (end > start && !IsSpace(line[end - 1])) {
                program = FindProgram(line.substr(start, end - start));
                if (!program.empty()) {
                    rest = line.substr(end);
                    break;
                }
            }
        }
    }
    if (program.empty()) return ERROR_FILE_NOT_FOUND;

    std::vector<std::string> args = SplitArguments(rest);
    args.insert(args.begin(), program);
    int err = PlatformSpawnDetached(program, args, false);
    if (err == 0) return 33;
    if (err == ENOMEM || err == EAGAIN) return 0;
    if (err == ENOENT) return ERROR_FILE_NOT_FOUND;
    return ERROR_BAD_FORMAT;
}
