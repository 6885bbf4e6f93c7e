// A program of the build on a private X server: the server, the program
// started in a folder with its command line, keys sent to its windows,
// windows found by name, colours counted and screenshots written.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal/testing.h"

extern char** environ;

namespace xsession {

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The build folder: one above the folder of this test program.
inline std::string BuildDir() {
    char self[4096] = "";
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, size_t(n > 0 ? n : 0));
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

inline pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const char* dir) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (dir) posix_spawn_file_actions_addchdir_np(&actions, dir);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

inline int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

class Session {
public:
    ~Session() {
        Stop(&program_);
        if (x_) XCloseDisplay(x_);
        Stop(&server_);
    }
    // Xvfb at 1024 x 768 x 24, then the program in dir with its arguments.
    bool Begin(const std::string& program, const std::vector<std::string>& args, const std::string& dir) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        server_ = Start({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                         "-nolisten", "tcp"},
                        env, nullptr);
        close(fds[1]);
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        char c;
        while (server_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        const std::string display = ":" + number;
        x_ = XOpenDisplay(display.c_str());
        if (!x_) return false;
        XSetErrorHandler(IgnoreErrors);
        std::vector<std::string> programEnv = {"DISPLAY=" + display, "HOME=/tmp"};
        for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) programEnv.push_back(std::string(name) + "=" + value);
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        program_ = Start(argv, programEnv, dir.c_str());
        return program_ > 0;
    }
    Display* x() const { return x_; }

    // A mapped top-level window whose name starts with prefix, or 0.
    Window Find(const std::string& prefix, XWindowAttributes* attributes = nullptr) const {
        Window root = DefaultRootWindow(x_), parent, *children = nullptr, found = 0;
        unsigned count = 0;
        if (!XQueryTree(x_, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            char* name = nullptr;
            if (XGetWindowAttributes(x_, children[i], &a) && a.map_state == IsViewable &&
                XFetchName(x_, children[i], &name) && name && std::string(name).rfind(prefix, 0) == 0) {
                found = children[i];
                if (attributes) *attributes = a;
            }
            if (name) XFree(name);
        }
        if (children) XFree(children);
        return found;
    }
    Window WaitFor(const std::string& prefix, int seconds = 20) const {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
             std::chrono::steady_clock::now() < end; Pause(50))
            if (Window w = Find(prefix)) return w;
        return 0;
    }

    void Key(Window w, KeySym sym, unsigned state = 0) const {
        Send(w, sym, true, state);
        Send(w, sym, false, state);
    }
    void CtrlKey(Window w, KeySym sym) const {
        Send(w, XK_Control_L, true, 0);
        Key(w, sym, ControlMask);
        Send(w, XK_Control_L, false, ControlMask);
    }
    // Alt and the menu title's letter, then the items' letters in turn.
    void Menu(Window w, std::initializer_list<KeySym> letters) const {
        bool first = true;
        for (KeySym letter : letters) {
            if (first) {
                Send(w, XK_Alt_L, true, 0);
                Key(w, letter, Mod1Mask);
                Send(w, XK_Alt_L, false, Mod1Mask);
            } else {
                Key(w, letter);
            }
            first = false;
            Pause(300);
        }
    }

    // Distinct colours in a rectangle of the screen.
    int Colours(int left, int top, int width, int height) const {
        std::set<unsigned long> seen;
        Visit(left, top, width, height, [&](unsigned long p) { seen.insert(p); });
        return int(seen.size());
    }
    // Pixels of a rectangle of the screen that match.
    template <typename Match>
    int Count(int left, int top, int width, int height, Match match) const {
        int count = 0;
        Visit(left, top, width, height, [&](unsigned long p) { count += match(p) ? 1 : 0; });
        return count;
    }
    // Every pixel (0x00RRGGBB) of a rectangle of the screen.
    template <typename Visitor>
    void Visit(int left, int top, int width, int height, Visitor visit) const {
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), left, top, unsigned(width), unsigned(height), AllPlanes,
                                  ZPixmap);
        if (!image) return;
        for (int y = 0; y < height; ++y)
            for (int px = 0; px < width; ++px) visit(XGetPixel(image, px, y));
        XDestroyImage(image);
    }
    // The screen as <test output>/xvfb/<name>.png, when an output folder is set.
    void Screenshot(const std::string& name) const {
        const char* out = std::getenv("CARVETTE_TEST_OUTPUT");
        if (!out) return;
        const std::string folder = std::string(out) + "/xvfb";
        std::system(("mkdir -p '" + folder + "'").c_str());
        XWindowAttributes root;
        XGetWindowAttributes(x_, DefaultRootWindow(x_), &root);
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), 0, 0, unsigned(root.width), unsigned(root.height),
                                  AllPlanes, ZPixmap);
        if (!image) return;
        std::vector<uint32_t> pixels(size_t(root.width) * size_t(root.height));
        for (int y = 0; y < root.height; ++y)
            for (int px = 0; px < root.width; ++px) pixels[size_t(y) * root.width + px] = uint32_t(XGetPixel(image, px, y));
        XDestroyImage(image);
        PlatformSurface surface = {pixels.data(), root.width, root.height};
        PlatformWriteSurfacePng(surface, (folder + "/" + name + ".png").c_str());
    }
    // True when the program ended with exit code 0 within 10 s.
    bool Ends() {
        int status = -1;
        for (int i = 0; i < 500; ++i, Pause(20)) {
            if (waitpid(program_, &status, WNOHANG) == program_) {
                program_ = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
        }
        return false;
    }

private:
    void Send(Window w, KeySym sym, bool press, unsigned state) const {
        XKeyEvent e = {};
        e.type = press ? KeyPress : KeyRelease;
        e.display = x_;
        e.window = w;
        e.root = DefaultRootWindow(x_);
        e.time = CurrentTime;
        e.same_screen = True;
        e.keycode = XKeysymToKeycode(x_, sym);
        e.state = state;
        XSendEvent(x_, w, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
        XFlush(x_);
    }
    static void Stop(pid_t* pid) {
        if (*pid <= 0) return;
        kill(*pid, SIGKILL);
        waitpid(*pid, nullptr, 0);
        *pid = -1;
    }

    pid_t server_ = -1, program_ = -1;
    Display* x_ = nullptr;
};

}  // namespace xsession
