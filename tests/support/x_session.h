// A program of the build on a private X server: the server, the program
// started in a folder with its command line, keys sent to its windows,
// windows found by name, colours counted and screenshots written.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/xvfb_program.h"

namespace xsession {

using xvfb::BuildDir;
using xvfb::Pause;

// A part of the screen.
struct Area {
    int left, top, width, height;
};

class Session {
public:
    ~Session() {
        program_.Stop();
        if (x_) XCloseDisplay(x_);
    }
    // Xvfb at 1024 x 768 x 24, then the program in dir with its arguments.
    bool Begin(const std::string& program, const std::vector<std::string>& args, const std::string& dir) {
        const std::string display = xvfb::StartServer(&server_);
        if (display.empty()) return false;
        x_ = XOpenDisplay(display.c_str());
        if (!x_) return false;
        XSetErrorHandler(xvfb::IgnoreErrors);
        std::vector<std::string> programEnv = {"DISPLAY=" + display, "HOME=/tmp"};
        for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) programEnv.push_back(std::string(name) + "=" + value);
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        return xvfb::Spawn(&program_, argv, programEnv, dir.c_str());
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

    // The program started in dir; File > Open declines saving its empty
    // design and opens the first (only) design listed. The frame once its
    // title names file, else 0.
    Window OpenOnlyDesign(const std::string& program, const std::string& dir, const std::string& file) {
        if (!Begin(program, {}, dir)) return 0;
        const Window frame = WaitFor("Carvette - [");
        if (!frame) return 0;
        Pause(500);
        CtrlKey(frame, XK_o);
        Pause(500);
        Key(frame, XK_n);  // the empty design is not saved
        if (!WaitFor("Open")) return 0;
        Pause(300);
        for (KeySym key : {XK_Tab, XK_Down}) {
            Key(frame, key);
            Pause(150);
        }
        Key(frame, XK_Return);
        return WaitFor("Carvette - [" + file + "]") ? frame : 0;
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
    template <typename Match>
    int Count(Area a, Match match) const {
        return Count(a.left, a.top, a.width, a.height, match);
    }
    // Waits up to 5 s until at least atLeast pixels of the area match; the
    // last count.
    template <typename Match>
    int WaitUntil(Area a, Match match, int atLeast) const {
        int n = 0;
        for (int i = 0; i < 100 && (n = Count(a, match)) < atLeast; ++i) Pause(50);
        return n;
    }
    // The area's pixels (0x00RRGGBB), row by row.
    std::vector<unsigned long> Grab(Area a) const {
        std::vector<unsigned long> pixels;
        Visit(a.left, a.top, a.width, a.height, [&](unsigned long p) { pixels.push_back(p); });
        return pixels;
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
    void Screenshot(const std::string& name) const { xvfb::Screenshot(x_, name); }
    // True when the program ended with exit code 0 within 10 s.
    bool Ends() { return xvfb::EndsCleanly(&program_); }

private:
    void Send(Window w, KeySym sym, bool press, unsigned state) const { xvfb::SendKey(x_, w, sym, state, press); }

    xvfb::Child server_, program_;
    Display* x_ = nullptr;
};

}  // namespace xsession
