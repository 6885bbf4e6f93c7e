/*
 * Runs a private virtual X server for a test process and compares what it shows with the picture
 * the platform layer composed. The server is found on PATH and spawned with one end of a pipe, and
 * the display number read from the other end goes into DISPLAY for the whole process. X clients
 * that rely on DISPLAY must therefore connect after a successful start. The comparison takes an
 * already open connection and keeps no state of its own.
 */
#include "xvfb.h"

#include "platform/internal/testing.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

// Walks the colon-separated entries and skips empty ones. For "/a:/b" the entries end at 2 and 5,
// so start becomes 3 and then 6, which is past the size and ends the loop.
std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

bool XvfbServer::Start(int width, int height) {
    std::string program = FindProgram("Xvfb");
    if (program.empty()) {
        error = "Xvfb is not installed (deps.sh installs the xvfb package)";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the write end under the same descriptor number, so that number can be
    // passed as text.
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                          "-nolisten", "tcp", "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end: otherwise a server that dies early would not cause end
    // of file, and the loop below would wait out its full 20 seconds.
    close(fds[1]);
    // posix_spawn returns the error number itself instead of setting errno. The pid is reset so
    // that Stop has nothing to signal.
    if (rc != 0) {
        close(fds[0]);
        pid = -1;
        error = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // A timeout just goes back to the deadline check.
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        // The number may arrive in pieces, such as "1" and then "2\n", so only the newline shows
        // that it is complete.
        number.append(buf, size_t(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        error = "Xvfb did not report a display";
        Stop();
        return false;
    }
    display = std::atoi(number.c_str());
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    return true;
}

void XvfbServer::Stop() {
    // Makes repeated calls and the destructor harmless. It also matters because kill treats 0 and
    // -1 as groups of processes.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // Blocks until the child has exited and reaps it, so no zombie is left.
    waitpid(pid, &status, 0);
    pid = -1;
}

// Returns -1, not a count, when there is no composed screen, the rectangle is empty or the image
// cannot be fetched.
int CountScreenDifferences(_XDisplay* display, const RECT& screen, POINT* first) {
    PlatformSurface* layer = PlatformComposeScreen();
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    if (!layer || width <= 0 || height <= 0) return -1;
    XImage* image = XGetImage(display, DefaultRootWindow(display), screen.left, screen.top, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    if (!image) return -1;
    int differ = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = screen.left + x, sy = screen.top + y;
            uint32_t shown = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu;
            // Has bits above the low 24, so it cannot equal a masked pixel: points outside the
            // layer count as different.
            uint32_t drawn = 0xFFFFFFFFu;
            if (sx >= 0 && sy >= 0 && sx < layer->width && sy < layer->height)
                drawn = layer->pixels[size_t(sy) * size_t(layer->width) + size_t(sx)] & 0xFFFFFFu;
            // The post-increment is zero only at the first mismatch, in row order from the top.
            if (shown != drawn && differ++ == 0 && first) *first = POINT{sx, sy};
        }
    }
    XDestroyImage(image);
    return differ;
}
