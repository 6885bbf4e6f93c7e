// The pointer of a private X server moved and pressed through XTest, the
// library loaded at run time (the test programs link X11 only).
#pragma once

#include <X11/Xlib.h>
#include <dlfcn.h>

#include "support/xvfb_program.h"

namespace xsession {

class FakePointer {
public:
    // Kept loaded: the extension's hooks run when the display closes.
    explicit FakePointer(Display* x) : x_(x) {
        library_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!library_) return;
        motion_ = reinterpret_cast<Motion>(dlsym(library_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<ButtonFn>(dlsym(library_, "XTestFakeButtonEvent"));
    }
    void Use(Display* x) { x_ = x; }
    bool Ready() const { return x_ && motion_ && button_; }
    void Move(int px, int py) const {
        motion_(x_, -1, px, py, 0);
        XSync(x_, False);
        xvfb::Pause(30);
    }
    void Press(unsigned button = 1) const { Set(button, true); }
    void Release(unsigned button = 1) const { Set(button, false); }
    void Click(int px, int py, unsigned button = 1) const {
        Move(px, py);
        Press(button);
        Release(button);
    }
    // Pressed at one point, moved in steps to the other; released unless held.
    void Drag(int x0, int y0, int x1, int y1, bool release = true) const {
        Move(x0, y0);
        Press();
        xvfb::Pause(150);
        for (int i = 1; i <= 8; ++i) Move(x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8);
        if (release) Release();
    }

private:
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using ButtonFn = int (*)(Display*, unsigned, int, unsigned long);
    void Set(unsigned button, bool down) const {
        button_(x_, button, down ? True : False, 0);
        XSync(x_, False);
        xvfb::Pause(60);
    }
    Display* x_;
    void* library_ = nullptr;
    Motion motion_ = nullptr;
    ButtonFn button_ = nullptr;
};

}  // namespace xsession
