// Moldrix itself on a private X server: started from data/, it shows its
// splash and then its frame with the menu bar, and ends cleanly on Ctrl+Q.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/outside_programs.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

bool Spawn(Child* child, const std::vector<std::string>& args, const std::vector<std::string>& env,
           const char* dir, int keepFd = -1) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (dir) posix_spawn_file_actions_addchdir_np(&actions, dir);
    (void)keepFd;
    int rc = posix_spawn(&child->pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

// Starts Xvfb on a display it chooses; returns the display name or "".
std::string StartXvfb(Child* server) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1024x768x24", "-nolisten", "tcp"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    bool ok = Spawn(server, args, env, nullptr);
    close(fds[1]);
    std::string number;
    if (ok) {
        pollfd p = {fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    }
    close(fds[0]);
    return number.empty() ? "" : ":" + number;
}

// Windows come and go while the test looks at them (the splash ends): an error
// about a vanished window is no reason to end the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::string WindowName(Display* x, Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(x, w, &name) && name) result = name;
    if (name) XFree(name);
    return result;
}

// A mapped top-level client window with the given name, 0 when none.
Window FindWindow(Display* x, const char* name, XWindowAttributes* attributes) {
    Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
        if (WindowName(x, children[i]) == name) {
            found = children[i];
            *attributes = a;
        }
    }
    if (children) XFree(children);
    return found;
}

// Distinct colours in a strip of the window.
int DistinctColours(Display* x, Window w, int y0, int height, int width) {
    XImage* image = XGetImage(x, w, 0, y0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return 0;
    std::vector<unsigned long> seen;
    for (int y = 0; y < height; ++y)
        for (int px = 0; px < width; ++px) {
            unsigned long p = XGetPixel(image, px, y);
            if (seen.size() < 64 && std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
        }
    XDestroyImage(image);
    return int(seen.size());
}

void SendKey(Display* x, Window w, KeySym sym, unsigned state, bool press) {
    XKeyEvent e = {};
    e.type = press ? KeyPress : KeyRelease;
    e.display = x;
    e.window = w;
    e.root = DefaultRootWindow(x);
    e.subwindow = None;
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(x, sym);
    e.state = state;
    XSendEvent(x, w, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
    XFlush(x);
}

TEST(ProgramOnX, ShowsSplashThenFrameAndExitsOnCtrlQ) {
    // The program sits in the build folder, one above this test program.
    char self[4096] = "";
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string binary(self, size_t(n));
    binary = binary.substr(0, binary.rfind('/'));
    binary = binary.substr(0, binary.rfind('/')) + "/Moldrix";
    std::string file = __FILE__;
    const char* sourceEnv = std::getenv("CARVETTE_SOURCE_DIR");
    std::string sourceDir = sourceEnv ? sourceEnv : file.substr(0, file.rfind("/tests/shell/"));
    const char* source = sourceDir.c_str();
    if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary;
    REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");

    Child server;
    std::string display = StartXvfb(&server);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(display.c_str());
    ASSERT_NE(x, nullptr);
    XSetErrorHandler(IgnoreXError);

    std::vector<std::string> env = {"DISPLAY=" + display, "HOME=/tmp", "XDG_CONFIG_HOME=/tmp/carvette-xvfb-config"};
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    Child program;
    ASSERT_TRUE(Spawn(&program, {binary}, env, (std::string(source) + "/data").c_str()));

    // The splash (506 x 356, the picture) comes first, then the frame.
    bool splashSeen = false;
    Window frame = 0;
    XWindowAttributes attributes = {};
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end && !frame;) {
        Window root = DefaultRootWindow(x), parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x, root, &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && a.width == 506 &&
                a.height == 356 && DistinctColours(x, children[i], 20, 200, 380) > 8)
                splashSeen = true;
        }
        if (children) XFree(children);
        frame = FindWindow(x, "Carvette", &attributes);
        if (!frame) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(splashSeen);
    ASSERT_NE(frame, 0u) << "no frame window named Carvette";
    EXPECT_EQ(attributes.width, 1024 - 140);
    // The menu bar draws its titles across the top of the frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(DistinctColours(x, frame, 0, 18, 300), 1);

    SendKey(x, frame, XK_Control_L, 0, true);
    SendKey(x, frame, XK_q, ControlMask, true);
    SendKey(x, frame, XK_q, ControlMask, false);
    SendKey(x, frame, XK_Control_L, ControlMask, false);

    int status = -1;
    pid_t done = 0;
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end && done == 0;) {
        done = waitpid(program.pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(done, program.pid) << "Moldrix did not end after Ctrl+Q";
    program.pid = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    XCloseDisplay(x);
}

}  // namespace
