// The SDL2 back end on a private Xvfb server: windows appear where the layer
// puts them and show what it drew; X input reaches the window procedures.
#include "platform/win32.h"
#include "platform/internal/testing.h"
#include "platform/resource_format.h"
#include "support/outside_programs.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr RECT kFrame{40, 30, 40 + 240, 30 + 180};  // screen rectangle of the frame
constexpr RECT kChild{20, 16, 20 + 96, 16 + 64};     // child rectangle in the frame's client
constexpr COLORREF kFrameColour = RGB(30, 90, 200);
constexpr COLORREF kChildColour = RGB(250, 240, 20);
constexpr COLORREF kMarkColour = RGB(200, 20, 60);
constexpr RECT kMark{4, 6, 20, 14};                  // painted by the child in its client

struct Seen {
    HWND hwnd;
    UINT msg;
    int x, y;
};
std::vector<Seen> gSeen;
bool gCaptureOnDown = false;

std::vector<std::pair<UINT, WPARAM>> gKeys;  // WM_KEYDOWN and WM_CHAR, any window
int gFrameCloses = 0;
std::vector<int> gWheel;  // WM_MOUSEWHEEL deltas
std::vector<std::pair<int, int>> gFrameSizes;  // WM_SIZE client sizes of the frame

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN || msg == WM_CHAR) gKeys.emplace_back(msg, wParam);
    if (msg == WM_SIZE) gFrameSizes.emplace_back(LOWORD(lParam), HIWORD(lParam));
    if (msg == WM_MOUSEWHEEL) gWheel.push_back(short(HIWORD(wParam)));
    if (msg == WM_CLOSE) {
        ++gFrameCloses;  // kept open: the test closes it itself
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(kMarkColour);
        FillRect(dc, &kMark, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_CHAR:
        gKeys.emplace_back(msg, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        gWheel.push_back(short(HIWORD(wParam)));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        gSeen.push_back(Seen{hwnd, msg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (msg == WM_LBUTTONDOWN && gCaptureOnDown) SetCapture(hwnd);
        if (msg == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Dispatches messages until done() holds or the time runs out.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

uint32_t Rgb(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }

// Each test starts its own X server, so each needs a process of its own (as
// ctest runs them): the back end stays with the display it first opened.
class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_PROGRAM("Xvfb", "xvfb");
        if (!server.Start(kScreenWidth, kScreenHeight)) GTEST_SKIP() << server.error;
        setenv("CARVETTE_BACKEND", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        probe = XOpenDisplay(nullptr);
        ASSERT_NE(probe, nullptr) << "cannot connect to the test's Xvfb";

        WNDCLASS wc = {};
        wc.lpfnWndProc = FrameProc;
        wc.hbrBackground = CreateSolidBrush(kFrameColour);
        wc.lpszClassName = "SdlTestFrame";
        ASSERT_NE(RegisterClass(&wc), 0);
        wc.lpfnWndProc = ChildProc;
        wc.hbrBackground = CreateSolidBrush(kChildColour);
        wc.lpszClassName = "SdlTestChild";
        ASSERT_NE(RegisterClass(&wc), 0);
        frame = CreateWindowEx(0, "SdlTestFrame", "SDL test", WS_POPUP, kFrame.left, kFrame.top,
                               kFrame.right - kFrame.left, kFrame.bottom - kFrame.top, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(frame, nullptr);
        child = CreateWindowEx(0, "SdlTestChild", "", WS_CHILD | WS_VISIBLE, kChild.left, kChild.top,
                               kChild.right - kChild.left, kChild.bottom - kChild.top, frame, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(child, nullptr);
        ShowWindow(frame, SW_SHOW);
        UpdateWindow(frame);
        ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(ChildScreen(kMark.left, kMark.top)) == Rgb(kMarkColour); }))
            << "the frame never showed on the X screen";
    }

    void TearDown() override {
        if (frame) DestroyWindow(frame);
        if (probe) XCloseDisplay(probe);
    }

    POINT ChildScreen(int x, int y) {
        POINT p{x, y};
        ClientToScreen(child, &p);
        return p;
    }

    uint32_t ScreenPixel(POINT p) {
        XImage* image = XGetImage(probe, DefaultRootWindow(probe), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0xFFFFFFFFu;
        uint32_t v = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return v;
    }

    void FakeMotion(int x, int y) {
        XTestFakeMotionEvent(probe, DefaultScreen(probe), x, y, 0);
        XFlush(probe);
    }
    void FakeButton(bool down) {
        XTestFakeButtonEvent(probe, 1, down ? True : False, 0);
        XFlush(probe);
    }

    bool SawMessage(HWND hwnd, UINT msg, int x, int y) {
        for (const Seen& s : gSeen)
            if (s.hwnd == hwnd && s.msg == msg && s.x == x && s.y == y) return true;
        return false;
    }

    std::string Describe() {
        std::string text;
        char line[96];
        for (const Seen& s : gSeen) {
            std::snprintf(line, sizeof line, "  %s msg 0x%04x at (%d, %d)\n", s.hwnd == child ? "child" : "other",
                          s.msg, s.x, s.y);
            text += line;
        }
        return text;
    }

    // The X window showing the frame: the root's child at the frame's rectangle.
    Window FrameXWindow() {
        RECT wr;
        GetWindowRect(frame, &wr);
        return XWindowAt(wr);
    }

    // The mapped child of the root at a screen rectangle.
    Window XWindowAt(const RECT& wr) {
        Window root = DefaultRootWindow(probe), parent = 0, *children = nullptr, found = 0;
        unsigned count = 0;
        if (!XQueryTree(probe, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(probe, children[i], &a) && a.map_state == IsViewable && a.x == wr.left &&
                a.y == wr.top && a.width == wr.right - wr.left && a.height == wr.bottom - wr.top)
                found = children[i];
        }
        if (children) XFree(children);
        return found;
    }

    XvfbServer server;
    Display* probe = nullptr;
    HWND frame = nullptr;
    HWND child = nullptr;
};

TEST_F(SdlBackend, FrameAppearsWhereAskedAndShowsWhatTheLayerDrew) {
    RECT wr;
    GetWindowRect(frame, &wr);
    EXPECT_EQ(wr.left, kFrame.left);
    EXPECT_EQ(wr.top, kFrame.top);

    // Every pixel of the frame on the X screen is the layer's pixel.
    POINT first{-1, -1};
    EXPECT_EQ(CountScreenDifferences(probe, kFrame, &first), 0)
        << "first difference at screen (" << first.x << ", " << first.y << ")";

    // The parts sit at their places: frame background, child background, the child's mark, desktop outside.
    struct Probe {
        POINT screen;
        COLORREF colour;
        const char* what;
    } probes[] = {
        {POINT{kFrame.left + 2, kFrame.top + 2}, kFrameColour, "frame"},
        {ChildScreen(0, 0), kChildColour, "child's first pixel"},
        {ChildScreen(kChild.right - kChild.left - 1, kChild.bottom - kChild.top - 1), kChildColour, "child's last"},
        {ChildScreen(kChild.right - kChild.left, 0), kFrameColour, "right of the child"},
        {ChildScreen(kMark.left, kMark.top), kMarkColour, "mark"},
        {ChildScreen(kMark.right, kMark.top), kChildColour, "right of the mark"},
    };
    for (const Probe& p : probes) EXPECT_EQ(ScreenPixel(p.screen), Rgb(p.colour)) << p.what;
    EXPECT_NE(ScreenPixel(POINT{kFrame.right, kFrame.bottom}), Rgb(kFrameColour)) << "the frame is too large";
}

// A render that pumps no messages still shows its frame: drawing after a pause
// reaches the X screen at once, and a burst of drawing shows by the next pump.
TEST_F(SdlBackend, DrawingShowsWithoutAPumpAfterAPause) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    HDC dc = GetDC(child);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, green);
    XSync(probe, False);
    EXPECT_EQ(ScreenPixel(ChildScreen(1, 1)), Rgb(RGB(0, 255, 0)));

    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    for (int i = 0; i < 40; ++i) {
        RECT cell{i, 20, i + 1, 30};
        FillRect(dc, &cell, (i % 2) ? blue : green);
    }
    ReleaseDC(child, dc);
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(ChildScreen(39, 25)) == Rgb(RGB(0, 0, 255)); }, 2000));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ScreenPixel(ChildScreen(i, 25)), Rgb((i % 2) ? RGB(0, 0, 255) : RGB(0, 255, 0))) << i;
    DeleteObject(green);
    DeleteObject(blue);
}

TEST_F(SdlBackend, PointerInputArrivesWithClientCoordinates) {
    POINT at = ChildScreen(13, 9);
    FakeMotion(at.x, at.y);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_MOUSEMOVE, 13, 9); })) << Describe();
    FakeButton(true);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_LBUTTONDOWN, 13, 9); })) << Describe();
    FakeButton(false);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_LBUTTONUP, 13, 9); })) << Describe();
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, at.x);
    EXPECT_EQ(cursor.y, at.y);

    // X buttons 4 and 5 are the wheel: one notch away from and towards the user.
    for (unsigned button : {4u, 5u}) {
        XTestFakeButtonEvent(probe, button, True, 0);
        XTestFakeButtonEvent(probe, button, False, 0);
    }
    XFlush(probe);
    EXPECT_TRUE(PumpUntil([] { return gWheel.size() >= 2; }));
    EXPECT_EQ(gWheel, (std::vector<int>{120, -120}));
}

// Windows without a caption (popup menus, tooltips) are override-redirect X
// windows, placed exactly and never decorated; captioned ones are managed.
TEST_F(SdlBackend, PopupWindowsBypassTheDesktopWindowManager) {
    struct Case {
        DWORD style;
        bool overrideRedirect;
    } cases[] = {
        {WS_POPUP | WS_BORDER, true},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, false},
    };
    for (const Case& c : cases) {
        HWND popup = CreateWindowEx(0, "SdlTestFrame", "popup", c.style, 300, 260, 90, 70, frame, nullptr, nullptr,
                                    nullptr);
        ASSERT_NE(popup, nullptr);
        ShowWindow(popup, SW_SHOWNOACTIVATE);
        RECT wr;
        GetWindowRect(popup, &wr);
        Window xwin = 0;
        PumpUntil([&] { return (xwin = XWindowAt(wr)) != 0; }, 3000);
        ASSERT_NE(xwin, 0u) << "no X window for style " << std::hex << c.style;
        XWindowAttributes a;
        ASSERT_TRUE(XGetWindowAttributes(probe, xwin, &a));
        EXPECT_EQ(bool(a.override_redirect), c.overrideRedirect) << "style " << std::hex << c.style;
        DestroyWindow(popup);
    }
}

TEST_F(SdlBackend, CaptureKeepsMouseMessagesOutsideTheWindow) {
    gCaptureOnDown = true;
    POINT at = ChildScreen(10, 10);
    FakeMotion(at.x, at.y);
    FakeButton(true);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_LBUTTONDOWN, 10, 10); })) << Describe();
    ASSERT_EQ(GetCapture(), child);

    // Far outside the frame, right and below; then back to the left of the screen.
    POINT outside{kFrame.right + 150, kFrame.bottom + 120};
    FakeMotion(outside.x, outside.y);
    POINT expected = outside;
    ScreenToClient(child, &expected);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_MOUSEMOVE, expected.x, expected.y); })) << Describe();
    FakeMotion(2, 3);
    POINT left{2, 3};
    ScreenToClient(child, &left);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_MOUSEMOVE, left.x, left.y); })) << Describe();
    FakeButton(false);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_LBUTTONUP, left.x, left.y); })) << Describe();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SdlBackend, KeysArriveAsVirtualKeysAndCharacters) {
    // Without a desktop window manager X sends keys to the window under the pointer.
    POINT at = ChildScreen(5, 5);
    FakeMotion(at.x, at.y);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_MOUSEMOVE, 5, 5); })) << Describe();
    SetFocus(frame);
    struct Case {
        const char* keysym;
        bool shift;
        WPARAM vk;
        int ch;  // 0: no character
    } cases[] = {
        {"a", false, 'A', 'a'},
        {"a", true, 'A', 'A'},
        {"1", true, '1', '!'},
        {"Return", false, VK_RETURN, '\r'},
        {"F5", false, VK_F5, 0},
        {"Left", false, VK_LEFT, 0},
    };
    KeyCode shift = XKeysymToKeycode(probe, XStringToKeysym("Shift_L"));
    for (const Case& c : cases) {
        gKeys.clear();
        KeyCode code = XKeysymToKeycode(probe, XStringToKeysym(c.keysym));
        ASSERT_NE(code, 0) << c.keysym;
        if (c.shift) XTestFakeKeyEvent(probe, shift, True, 0);
        XTestFakeKeyEvent(probe, code, True, 0);
        XTestFakeKeyEvent(probe, code, False, 0);
        if (c.shift) XTestFakeKeyEvent(probe, shift, False, 0);
        XFlush(probe);
        auto has = [&](UINT msg, WPARAM w) {
            for (const auto& k : gKeys)
                if (k.first == msg && k.second == w) return true;
            return false;
        };
        EXPECT_TRUE(PumpUntil([&] { return has(WM_KEYDOWN, c.vk); }, 3000)) << c.keysym << " gave no WM_KEYDOWN";
        if (c.ch) {
            EXPECT_TRUE(PumpUntil([&] { return has(WM_CHAR, WPARAM(c.ch)); }, 3000)) << c.keysym << " gave no WM_CHAR";
        } else {
            PumpUntil([] { return false; }, 100);
            for (const auto& k : gKeys) EXPECT_NE(k.first, UINT(WM_CHAR)) << c.keysym << " gave a character";
        }
    }
}

// What the desktop does to a top-level window reaches the layer: a close
// request becomes WM_CLOSE, a move and a resize change its rectangle.
TEST_F(SdlBackend, DesktopCloseMoveAndResizeReachTheLayer) {
    Window xwin = FrameXWindow();
    ASSERT_NE(xwin, 0u) << "no X window at the frame's rectangle";

    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = xwin;
    ev.xclient.message_type = XInternAtom(probe, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(probe, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(probe, xwin, False, NoEventMask, &ev);
    XFlush(probe);
    EXPECT_TRUE(PumpUntil([] { return gFrameCloses == 1; })) << "no WM_CLOSE";
    EXPECT_TRUE(IsWindow(frame));

    gFrameSizes.clear();
    XMoveResizeWindow(probe, xwin, 70, 50, 300, 200);
    XFlush(probe);
    RECT wr{0, 0, 0, 0};
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowRect(frame, &wr);
        return wr.left == 70 && wr.top == 50 && wr.right == 370 && wr.bottom == 250;
    })) << "frame at " << wr.left << ", " << wr.top << " to " << wr.right << ", " << wr.bottom;
    RECT client;
    GetClientRect(frame, &client);
    ASSERT_FALSE(gFrameSizes.empty());
    EXPECT_EQ(gFrameSizes.back(), std::make_pair(int(client.right), int(client.bottom)));
    // The grown part shows the layer's pixels too.
    POINT first{-1, -1};
    EXPECT_TRUE(PumpUntil([&] { return CountScreenDifferences(probe, wr, &first) == 0; }, 3000))
        << "first difference at screen (" << first.x << ", " << first.y << ")";
}

// Another X client taking the keyboard focus deactivates the layer's windows
// and releases held keys; the focus coming back activates the window again.
TEST_F(SdlBackend, DesktopFocusChangesActivateAndDeactivate) {
    HWND top = CreateWindowEx(0, "SdlTestFrame", "managed", WS_POPUP | WS_CAPTION | WS_SYSMENU, 320, 40, 120, 90,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    ShowWindow(top, SW_SHOW);
    RECT wr;
    GetWindowRect(top, &wr);
    Window ours = 0;
    ASSERT_TRUE(PumpUntil([&] { return (ours = XWindowAt(wr)) != 0; }, 3000));

    Window theirs = XCreateSimpleWindow(probe, DefaultRootWindow(probe), 500, 380, 40, 40, 0, 0, 0);
    XMapWindow(probe, theirs);
    XSync(probe, False);
    PumpUntil([&] { return XWindowAt(RECT{500, 380, 540, 420}) != 0; }, 3000);

    XSetInputFocus(probe, ours, RevertToParent, CurrentTime);
    XFlush(probe);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == top; })) << "focus in did not activate";
    KeyCode shift = XKeysymToKeycode(probe, XStringToKeysym("Shift_L"));
    XTestFakeKeyEvent(probe, shift, True, 0);
    XFlush(probe);
    ASSERT_TRUE(PumpUntil([] { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; })) << "shift never went down";

    XSetInputFocus(probe, theirs, RevertToParent, CurrentTime);
    XFlush(probe);
    EXPECT_TRUE(PumpUntil([] { return GetActiveWindow() == nullptr; })) << "focus out did not deactivate";
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0) << "a held key stayed down";
    XTestFakeKeyEvent(probe, shift, False, 0);

    XSetInputFocus(probe, ours, RevertToParent, CurrentTime);
    XFlush(probe);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == top; })) << "focus back did not activate";
    XDestroyWindow(probe, theirs);
    DestroyWindow(top);
}

// Without a desktop window manager a shown dialog takes the X keyboard focus;
// once it closes, keys reach its owner again instead of no window at all.
TEST_F(SdlBackend, KeysReachTheOwnerAfterADialogCloses) {
    // An owned dialog hands the keyboard to its owner; one without an owner (a
    // message box of no window) to the window that had it before.
    for (HWND owner : {frame, HWND(nullptr)}) {
        SetFocus(frame);
        PumpUntil([] { return false; }, 100);
        HWND dialog = CreateWindowEx(0, "SdlTestFrame", "dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 320, 240, 120,
                                     90, owner, nullptr, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);
        RECT wr;
        GetWindowRect(dialog, &wr);
        Window xdialog = 0;
        ASSERT_TRUE(PumpUntil([&] { return (xdialog = XWindowAt(wr)) != 0; }, 3000));
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(probe, &focus, &revert);
        ASSERT_EQ(focus, xdialog) << "the dialog did not take the X focus";
        DestroyWindow(dialog);
        PumpUntil([] { return false; }, 100);
        SetFocus(frame);

        gKeys.clear();
        KeyCode code = XKeysymToKeycode(probe, XStringToKeysym("b"));
        XTestFakeKeyEvent(probe, code, True, 0);
        XTestFakeKeyEvent(probe, code, False, 0);
        XFlush(probe);
        EXPECT_TRUE(PumpUntil([] {
            for (const auto& k : gKeys)
                if (k.first == WM_KEYDOWN && k.second == 'B') return true;
            return false;
        }, 3000)) << "the key reached no window" << (owner ? "" : " after an ownerless dialog");
    }
}

// A cursor resource becomes the X cursor with its picture and hot spot.
TEST_F(SdlBackend, ResourceCursorShowsWithItsHotSpot) {
    static const char* const rows[] = {
        "################", "#..............#", "#..............#", "#..............#",
        "#......##......#", "#.....####.....#", "#......##......#", "#..............#",
        "#..............#", "################", "      ####      ", "      ####      ",
        "                ", "                ", "                ", "                ",
    };
    static const ResourceCursor cursors[] = {{"TESTCURSOR", 16, 16, POINT{7, 5}, rows}};
    static ResourceTables tables;
    tables.cursors = cursors;
    tables.cursorCount = 1;
    PlatformRegisterResources(&tables);
    HCURSOR cursor = LoadCursor(nullptr, "TESTCURSOR");
    ASSERT_NE(cursor, nullptr);

    POINT at = ChildScreen(30, 30);
    FakeMotion(at.x, at.y);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_MOUSEMOVE, 30, 30); })) << Describe();
    SetCursor(cursor);
    PumpUntil([] { return false; }, 100);

    int eventBase = 0, errorBase = 0;
    ASSERT_TRUE(XFixesQueryExtension(probe, &eventBase, &errorBase));
    XFixesCursorImage* image = XFixesGetCursorImage(probe);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 16);
    EXPECT_EQ(image->xhot, 7);
    EXPECT_EQ(image->yhot, 5);
    auto argb = [&](int x, int y) { return uint32_t(image->pixels[y * image->width + x]); };
    EXPECT_EQ(argb(0, 0), 0xFF000000u);    // '#': opaque black
    EXPECT_EQ(argb(1, 1), 0xFFFFFFFFu);    // '.': opaque white
    EXPECT_EQ(argb(7, 5), 0xFF000000u);    // the hot spot pixel
    EXPECT_EQ(argb(0, 12) >> 24, 0u);      // blank: transparent
    XFree(image);
}

// Text that key translation cannot give (here an accented letter on a key of
// its own) arrives as single-byte WM_CHAR from the desktop's text input.
TEST_F(SdlBackend, AccentedTextArrivesAsSingleByteCharacters) {
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(probe, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(probe, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    ASSERT_NE(map, nullptr);
    int spare = 0;
    for (int code = maxCode; code >= minCode && !spare; --code)
        if (map[(code - minCode) * perCode] == NoSymbol) spare = code;
    XFree(map);
    ASSERT_NE(spare, 0) << "no spare keycode";
    KeySym eacute = XStringToKeysym("eacute");
    XChangeKeyboardMapping(probe, spare, 1, &eacute, 1);
    XSync(probe, False);
    PumpUntil([] { return false; }, 200);  // the keymap change reaches the back end

    POINT at = ChildScreen(5, 5);
    FakeMotion(at.x, at.y);
    ASSERT_TRUE(PumpUntil([&] { return SawMessage(child, WM_MOUSEMOVE, 5, 5); })) << Describe();
    SetFocus(frame);
    gKeys.clear();
    XTestFakeKeyEvent(probe, KeyCode(spare), True, 0);
    XTestFakeKeyEvent(probe, KeyCode(spare), False, 0);
    XFlush(probe);
    EXPECT_TRUE(PumpUntil([] {
        for (const auto& k : gKeys)
            if (k.first == WM_CHAR && k.second == 0xE9) return true;
        return false;
    })) << "no WM_CHAR 0xE9";
    int chars = 0;
    for (const auto& k : gKeys) chars += k.first == WM_CHAR;
    EXPECT_EQ(chars, 1) << "the character arrived more than once";
}

TEST_F(SdlBackend, BroadcastReachesAnotherXClient) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    Window listener = XCreateSimpleWindow(other, DefaultRootWindow(other), 500, 400, 10, 10, 0, 0, 0);
    XSync(other, False);
    const char* name = "CarvetteTestBroadcast";
    UINT msg = RegisterWindowMessage(name);
    ASSERT_GE(msg, 0xC000u);
    PostMessage(HWND_BROADCAST, msg, 7, 1234);

    Atom type = XInternAtom(other, name, False);
    bool received = false;
    long data[3] = {0, 0, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!received && std::chrono::steady_clock::now() < deadline) {
        while (XPending(other)) {
            XEvent ev;
            XNextEvent(other, &ev);
            if (ev.type == ClientMessage && ev.xclient.window == listener && ev.xclient.message_type == type) {
                received = true;
                for (int i = 0; i < 3; ++i) data[i] = ev.xclient.data.l[i];
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(other, listener);
    XCloseDisplay(other);
    ASSERT_TRUE(received) << "no ClientMessage of type " << name;
    EXPECT_EQ(uint32_t(data[0]), msg);
    EXPECT_EQ(data[1], 7);
    EXPECT_EQ(data[2], 1234);
}

// An X request on a window that went away meanwhile is reported, not fatal
// (Xlib's default handler would exit with 1). Run in a child process, so a
// regression cannot take the test's X server with it.
TEST_F(SdlBackend, ProtocolErrorOnAVanishedWindowIsReportedAndSurvived) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            Display* other = XOpenDisplay(nullptr);
            if (!other) _exit(3);
            Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 4, 4, 0, 0, 0);
            XDestroyWindow(other, gone);
            XSync(other, False);
            XEvent ev = {};
            ev.xclient.type = ClientMessage;
            ev.xclient.window = gone;
            ev.xclient.format = 32;
            XSendEvent(other, gone, False, NoEventMask, &ev);
            XSync(other, False);  // the BadWindow arrives here
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "X error ignored: BadWindow");
}

// XOR feedback drawn on the screen DC shows on the X screen over the window
// beneath, and drawing it again restores what was there.
TEST_F(SdlBackend, ScreenDrawingShowsOverTheWindowAndASecondDrawingErasesIt) {
    const POINT from = ChildScreen(40, 40), to = ChildScreen(80, 40);
    auto draw = [&] {
        HDC screen = GetDC(nullptr);
        SetROP2(screen, R2_NOT);
        MoveToEx(screen, from.x, from.y, nullptr);
        LineTo(screen, to.x, to.y);
        ReleaseDC(nullptr, screen);
    };
    const uint32_t inverted = Rgb(kChildColour) ^ 0xFFFFFF;
    draw();
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(ChildScreen(60, 40)) == inverted; }, 2000))
        << "the line never showed on the X screen";
    draw();
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(ChildScreen(60, 40)) == Rgb(kChildColour); }, 2000))
        << "the second drawing did not restore the window";
}

}  // namespace
