// Menus opened from the keyboard on the SDL2 back end under Xvfb: the popup
// shows its items on the X screen while the menu loop waits for the next key.
// The keys and the screenshots come from a second thread with its own X
// connection, as a user at the keyboard would give them; the main thread only
// runs the layer.
#include "platform/win32.h"
#include "platform/internal/testing.h"
#include "xvfb.h"
#include "../menu_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr RECT kFrame{40, 30, 40 + 400, 30 + 300};
constexpr POINT kPointer{400, 300};  // inside the frame, away from every popup

int gMenuLoopsEnded = 0;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_EXITMENULOOP) ++gMenuLoopsEnded;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A top-level X window the layer mapped without the desktop's management.
struct MappedPopup {
    int x, y, width, height;
};

std::vector<MappedPopup> MappedPopups(Display* dpy) {
    std::vector<MappedPopup> found;
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable && a.override_redirect)
            found.push_back(MappedPopup{a.x, a.y, a.width, a.height});
    }
    if (children) XFree(children);
    std::sort(found.begin(), found.end(), [](const MappedPopup& a, const MappedPopup& b) { return a.x < b.x; });
    return found;
}

// What the observer saw of the popup it waited for.
struct Sighting {
    bool popupMapped = false;
    int textPixels = 0;            // pixels of the first item's row unlike the row's background
    int width = 0, height = 0;     // the popup as last seen
    std::vector<uint32_t> pixels;
};

// Sends each chord (keysyms pressed in order, released in reverse), then
// watches the popup at `level` (0: the bar's popup, 1: its submenu) with no
// further input until its first item shows text or two seconds pass.
void Observe(const std::vector<std::vector<const char*>>& chords, size_t level, int itemHeight, Sighting* seen) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    for (const auto& chord : chords) {
        for (const char* name : chord) XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XStringToKeysym(name)), True, 0);
        for (auto it = chord.rbegin(); it != chord.rend(); ++it)
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XStringToKeysym(*it)), False, 0);
        XSync(dpy, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<MappedPopup> popups = MappedPopups(dpy);
        if (popups.size() == level + 1) {
            const MappedPopup& p = popups[level];
            XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), p.x, p.y, unsigned(p.width), unsigned(p.height),
                                      AllPlanes, ZPixmap);
            if (image) {
                seen->popupMapped = true;
                seen->pixels.resize(size_t(p.width) * size_t(p.height));
                for (int y = 0; y < p.height; ++y)
                    for (int x = 0; x < p.width; ++x)
                        seen->pixels[size_t(y) * size_t(p.width) + size_t(x)] =
                            uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu;
                XDestroyImage(image);
                seen->width = p.width;
                seen->height = p.height;
                seen->textPixels = FirstMenuItemInk(PlatformSurface{seen->pixels.data(), p.width, p.height},
                                                    RECT{0, 0, p.width, p.height}, itemHeight);
                if (seen->textPixels >= kMenuTextPixels) break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Close every level and the bar.
    KeyCode escape = XKeysymToKeycode(dpy, XStringToKeysym("Escape"));
    for (size_t i = 0; i < level + 2; ++i) {
        XTestFakeKeyEvent(dpy, escape, True, 0);
        XTestFakeKeyEvent(dpy, escape, False, 0);
    }
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

// Runs the layer's messages until done() holds or the time runs out.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(SdlMenuKeys, PopupOpenedFromTheKeyboardShowsItsItemsBeforeTheNextKey) {
    XvfbServer server;
    if (!server.Start(kScreenWidth, kScreenHeight)) GTEST_SKIP() << server.error;
    setenv("CARVETTE_BACKEND", "sdl", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    WNDCLASS wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "SdlMenuFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    AppendMenu(recent, MF_STRING, 31, "&One file");
    AppendMenu(recent, MF_STRING, 32, "&Two files");
    AppendMenu(file, MF_STRING, 21, "&New design");
    AppendMenu(file, MF_POPUP, UINT_PTR(recent), "&Recent");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 22, "E&xit");
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");
    HWND frame = CreateWindowEx(0, "SdlMenuFrame", "Menu keys", WS_OVERLAPPEDWINDOW, kFrame.left, kFrame.top,
                                kFrame.right - kFrame.left, kFrame.bottom - kFrame.top, nullptr, bar, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    SetFocus(frame);
    const int itemHeight = GetSystemMetrics(SM_CYMENU);

    // Where X sends keys to the window under the pointer, that is the frame.
    Display* probe = XOpenDisplay(nullptr);
    ASSERT_NE(probe, nullptr);
    XTestFakeMotionEvent(probe, DefaultScreen(probe), kPointer.x, kPointer.y, 0);
    XSync(probe, False);
    PumpUntil([] { return false; }, 300);

    struct Case {
        const char* what;
        std::vector<std::vector<const char*>> chords;
        size_t level;
    } cases[] = {
        {"Alt+F", {{"Alt_L", "f"}}, 0},
        {"F10 then Down", {{"F10"}, {"Down"}}, 0},
        {"Right into a submenu", {{"Alt_L", "f"}, {"Down"}, {"Down"}, {"Right"}}, 1},
    };
    for (const Case& c : cases) {
        const int ended = gMenuLoopsEnded;
        Sighting seen;
        std::atomic<bool> observed{false};
        std::thread observer([&] {
            Observe(c.chords, c.level, itemHeight, &seen);
            observed = true;
        });
        bool finished = PumpUntil([&] { return bool(observed); }, 10000);
        observer.join();
        ASSERT_TRUE(finished) << c.what;
        EXPECT_TRUE(seen.popupMapped) << c.what << ": no popup on the X screen";
        EXPECT_GE(seen.textPixels, kMenuTextPixels) << c.what << ": the first item's row shows no text";
        if (seen.popupMapped && seen.textPixels < kMenuTextPixels) {
            const char* out = std::getenv("CARVETTE_TEST_OUTPUT");
            std::filesystem::path dir = out && *out ? out : CARVETTE_TEST_OUTPUT_DIR;
            std::filesystem::create_directories(dir);
            std::string path = (dir / ("sdl-menu-keys-" + std::to_string(&c - cases) + ".png")).string();
            PlatformWriteSurfacePng(PlatformSurface{seen.pixels.data(), seen.width, seen.height}, path.c_str());
            ADD_FAILURE() << "the popup as shown is in " << path;
        }
        EXPECT_TRUE(PumpUntil([&] { return gMenuLoopsEnded > ended; }, 2000))
            << c.what << ": the menu loop did not end on Escape";
    }
    XCloseDisplay(probe);
    DestroyWindow(frame);
}

}  // namespace
