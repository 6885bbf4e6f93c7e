// Moldrix on a private X server: starting both, finding windows by name,
// keys sent to a window, and screenshots of the whole screen.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal/testing.h"

// Runs a program against its own Xvfb server and drives it from outside as an X client.
// StartServer yields the display name, which ProgramEnvironment turns into the environment that
// Spawn hands to the program. Keys then go in through XSendEvent, and windows are polled by title
// because the program reacts in its own time. Each Child owns one process: EndsCleanly collects
// one that exits by itself, Stop kills one that is still running.
extern char** environ;

namespace xvfb {

using Clock = std::chrono::steady_clock;

// A child process, killed when it is still running at the end.
struct Child {
    pid_t pid = -1;
    ~Child() { Stop(); }
    void Stop() {
        // -1 marks a child never started or already collected, so Stop may run twice; passed to
        // kill, it would signal every process within reach.
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        // Collects the killed process, which would otherwise stay as a zombie until the test
        // program ends.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// args[0] must be a path, since posix_spawn does not search PATH, and env replaces the whole
// environment. A null dir keeps the current folder.
inline bool Spawn(Child* child, const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const char* dir) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder changes in the child only; the test keeps its own.
    if (dir) posix_spawn_file_actions_addchdir_np(&actions, dir);
    const int rc = posix_spawn(&child->pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

// Starts Xvfb on a display it chooses; the display name, or "".
inline std::string StartServer(Child* server) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    // The server inherits the pipe's write end and reports the display number there, followed by a
    // newline.
    const bool ok = Spawn(server,
                          {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                           "-nolisten", "tcp"},
                          env, nullptr);
    // With this copy closed, a server that dies early gives end of file instead of a full wait in
    // poll.
    close(fds[1]);
    // Read byte by byte up to the newline: "99" and a newline give ":99". Silence for 10 s ends
    // the loop.
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    char c;
    while (ok && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? "" : ":" + number;
}

// Windows come and go while a test looks at them.
inline int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Empty both for an untitled window and for one that has already gone.
inline std::string NameOf(Display* x, Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(x, w, &name) && name) result = name;
    if (name) XFree(name);
    return result;
}

// The mapped top-level windows with that name, topmost last.
inline std::vector<Window> Named(Display* x, const std::string& name) {
    Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window can vanish after XQueryTree listed it; the attribute call then fails and the
        // window is skipped.
        if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && NameOf(x, children[i]) == name)
            found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

// Waits up to 10 s until at least `count` windows of that name are shown.
inline bool WaitFor(Display* x, const std::string& name, size_t count = 1) {
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
        if (Named(x, name).size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A window that is merely unmapped counts as gone too, since Named lists viewable ones only.
inline bool WaitGone(Display* x, const std::string& name) {
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
        if (Named(x, name).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The event goes straight to the window and leaves the server's keyboard state alone, so state has
// to carry the held modifiers itself.
inline void SendKey(Display* x, Window w, KeySym sym, unsigned state, bool press) {
    XKeyEvent e = {};
    e.type = press ? KeyPress : KeyRelease;
    e.display = x;
    e.window = w;
    e.root = DefaultRootWindow(x);
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(x, sym);
    e.state = state;
    XSendEvent(x, w, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
    XFlush(x);
}

// A key with a modifier held (0, ControlMask, Mod1Mask or ShiftMask).
inline void Key(Display* x, Window w, KeySym sym, unsigned modifier = 0) {
    const KeySym held = modifier == ControlMask ? XK_Control_L
                        : modifier == Mod1Mask  ? XK_Alt_L
                        : modifier == ShiftMask ? XK_Shift_L
                                                : NoSymbol;
    // X reports the modifiers as they were before each event: for Ctrl+O, Control goes down with
    // state 0, and O down, O up and Control up all carry ControlMask.
    if (held != NoSymbol) SendKey(x, w, held, 0, true);
    SendKey(x, w, sym, modifier, true);
    SendKey(x, w, sym, modifier, false);
    if (held != NoSymbol) SendKey(x, w, held, modifier, false);
    Pause(60);
}

// Latin-1 keysyms equal their character codes, so 'a' (0x61) needs no table.
inline void Text(Display* x, Window w, const std::string& text) {
    for (char c : text) Key(x, w, c == '.' ? XK_period : KeySym(c));
}

// The build folder sits one above the test program.
inline std::string BuildDir() {
    char self[4096] = "";
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string binary(self, size_t(n > 0 ? n : 0));
    // Two cuts: /b/tests/prog becomes /b/tests, then /b.
    binary = binary.substr(0, binary.rfind('/'));
    return binary.substr(0, binary.rfind('/'));
}

inline std::vector<std::string> ProgramEnvironment(const std::string& display) {
    std::vector<std::string> env = {"DISPLAY=" + display, "HOME=/tmp", "XDG_CONFIG_HOME=/tmp/carvette-xvfb-config"};
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    return env;
}

// True when the program ended with exit code 0 within 10 s.
inline bool EndsCleanly(Child* program) {
    int status = -1;
    pid_t done = 0;
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end && done == 0;) {
        // 0 means still running; the pid or -1 ends the loop.
        done = waitpid(program->pid, &status, WNOHANG);
        if (done == 0) Pause(20);
    }
    if (done != program->pid) return false;
    // The process is collected and its number may be reused, so Stop must not signal it.
    program->pid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The screen as <CARVETTE_TEST_OUTPUT>/xvfb/<name>.png, when that is set.
inline void Screenshot(Display* x, const std::string& name) {
    const char* out = std::getenv("CARVETTE_TEST_OUTPUT");
    if (!out) return;
    const std::string folder = std::string(out) + "/xvfb";
    if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return;
    XWindowAttributes root;
    XGetWindowAttributes(x, DefaultRootWindow(x), &root);
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, unsigned(root.width), unsigned(root.height),
                              AllPlanes, ZPixmap);
    if (!image) return;
    // Rows are packed without padding: at width 1024, pixel (2, 1) lands at index 1026.
    std::vector<uint32_t> pixels(size_t(root.width) * size_t(root.height));
    for (int y = 0; y < root.height; ++y)
        for (int px = 0; px < root.width; ++px)
            pixels[size_t(y) * size_t(root.width) + size_t(px)] = uint32_t(XGetPixel(image, px, y));
    XDestroyImage(image);
    PlatformSurface surface = {pixels.data(), root.width, root.height};
    PlatformWriteSurfacePng(surface, (folder + "/" + name + ".png").c_str());
}

}  // namespace xvfb
