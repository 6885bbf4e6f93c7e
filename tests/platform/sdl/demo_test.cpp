// A demo built from the layer alone: a frame with a menu bar, an MDI child and
// a modeless dialog in real windows. Under the test it runs on a private Xvfb
// and checks what appears; with CARVETTE_DEMO=1 it opens on the current display
// and runs until the frame is closed:
//   CARVETTE_DEMO=1 ./test_platform_sdl --gtest_filter='SdlDemo.*'
#include "platform/win32.h"
#include "platform/internal/testing.h"
#include "platform/resource_format.h"
#include "support/outside_programs.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

namespace {

// Menu command ids stay below kFirstChildId, because DefFrameProc takes WM_COMMAND ids from that
// value upward as requests to activate an MDI child.
constexpr UINT kCmdNew = 101;
constexpr UINT kCmdExit = 102;
constexpr UINT kCmdAbout = 201;
constexpr int kDialogId = 300;
// The MDI client numbers its children from here: the first child gets 1000, the second 1001.
constexpr int kFirstChildId = 1000;

// The OK button is centred: 55 + 50 / 2 = 80, half of the dialog's width of 160.
const ResourceDialogItem kDialogItems[] = {
    {"STATIC", "Carvette platform layer demo", -1, SS_LEFT, 0, 8, 8, 140, 10},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 55, 26, 50, 14},
};
// WS_VISIBLE matters: nothing here calls ShowWindow for the dialog, so without the style it would
// be created hidden.
const ResourceDialog kDialogs[] = {
    {MAKEINTRESOURCE(kDialogId), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 0, 200, 60, 160,
     46, "About the demo", nullptr, 0, kDialogItems, sizeof kDialogItems / sizeof kDialogItems[0]},
};
// Filled by a lambda run once, so the table can be const while the fields not set here keep their
// defaults. dialogCount has to match the length of kDialogs.
const ResourceTables kTables = [] {
    ResourceTables t;
    t.dialogs = kDialogs;
    t.dialogCount = 1;
    return t;
}();

// Set while the frame handles WM_CREATE. Messages the frame gets before that reach DefFrameProc
// with a null client.
HWND gClient = nullptr;
// Non-null exactly while the About dialog is open; the message loops test it before offering it
// keys.
HWND gDialog = nullptr;

INT_PTR CALLBACK DemoDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        // IDCANCEL arrives although there is no Cancel button: Escape and the caption's close box
        // both send it.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(hwnd);
            // Cleared so the loops stop using a dead handle and the About command can open the
            // dialog again.
            gDialog = nullptr;
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Needs gClient, so the frame must exist first. Returns null when the client refuses the child.
HWND OpenChild(const char* title) {
    MDICREATESTRUCT mcs = {};
    mcs.szClass = "DemoChild";
    mcs.szTitle = title;
    mcs.x = 10;
    mcs.y = 10;
    mcs.cx = 220;
    mcs.cy = 150;
    mcs.style = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    // SendMessage returns only after the child is created, so a local structure is enough.
    return reinterpret_cast<HWND>(SendMessage(gClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

LRESULT CALLBACK DemoFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        // The client adds its list of open children to this popup, the first one on the bar.
        // GetMenu works this early because OpenDemo passes the bar to CreateWindowEx.
        CLIENTCREATESTRUCT ccs = {GetSubMenu(GetMenu(hwnd), 0), kFirstChildId};
        // The size of zero is temporary: DefFrameProc fits the client to the frame on WM_SIZE, so
        // that message must keep reaching it.
        gClient = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                                 0, 0, 0, hwnd, nullptr, nullptr, &ccs);
        // -1 makes the frame's CreateWindowEx fail, which OpenDemo sees as a null frame.
        return gClient ? 0 : -1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kCmdNew: OpenChild("Another child"); return 0;
        case kCmdExit: DestroyWindow(hwnd); return 0;
        case kCmdAbout:
            if (!gDialog) gDialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kDialogId), hwnd, DemoDialogProc, 0);
            return 0;
        default: break;
        }
        // Ids not handled above go on to DefFrameProc, which activates the child they stand for,
        // such as 1000.
        break;
    case WM_DESTROY:
        // Ends the GetMessage loop of the interactive run.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefFrameProc(hwnd, gClient, msg, wParam, lParam);
}

LRESULT CALLBACK DemoChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        const char text[] = "An MDI child";
        TextOut(dc, 8, 8, text, int(std::strlen(text)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

struct Demo {
    HWND frame = nullptr;
    HWND child = nullptr;
};

// Registers resources and classes before anything uses them. If the frame fails, both handles stay
// null.
Demo OpenDemo() {
    PlatformRegisterResources(&kTables);
    WNDCLASS wc = {};
    wc.lpfnWndProc = DemoFrameProc;
    // System colours are passed as index + 1, so that index 0 does not look like a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "DemoFrame";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
    wc.lpfnWndProc = DemoChildProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DemoChild";
    RegisterClass(&wc);

    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kCmdNew, "&New child");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, kCmdExit, "E&xit");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, kCmdAbout, "&About...");
    // File has to come first, since WM_CREATE picks its popup by position 0.
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");

    Demo demo;
    demo.frame = CreateWindowEx(0, "DemoFrame", "Carvette layer demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20,
                                520, 380, nullptr, bar, nullptr, nullptr);
    if (!demo.frame) return demo;
    ShowWindow(demo.frame, SW_SHOW);
    UpdateWindow(demo.frame);
    demo.child = OpenChild("First child");
    // Sent, not posted, so gDialog is already set when this function returns.
    SendMessage(demo.frame, WM_COMMAND, kCmdAbout, 0);
    return demo;
}

// Empties the queue, then sleeps 5 ms, until the time is up. The dialog gets each message first,
// then the MDI accelerators; one that either consumes must not be dispatched again.
void PumpFor(int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (gDialog && IsDialogMessage(gDialog, &msg)) continue;
            if (gClient && TranslateMDISysAccel(gClient, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The mapped top-level X windows of the display and their screen rectangles.
std::vector<RECT> MappedTopLevels(Display* dpy) {
    std::vector<RECT> found;
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        // Coordinates are relative to the parent, here the root, so they are screen coordinates.
        XWindowAttributes a;
        if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable)
            found.push_back(RECT{a.x, a.y, a.x + a.width, a.y + a.height});
    }
    if (children) XFree(children);
    return found;
}

bool Contains(const std::vector<RECT>& list, const RECT& r) {
    for (const RECT& x : list)
        if (x.left == r.left && x.top == r.top && x.right == r.right && x.bottom == r.bottom) return true;
    return false;
}

TEST(SdlDemo, FrameMenuMdiChildAndDialogShowInRealWindows) {
    const char* interactive = std::getenv("CARVETTE_DEMO");
    // Without DISPLAY the interactive request is ignored and the test uses Xvfb.
    const bool live = interactive && std::strcmp(interactive, "1") == 0 && std::getenv("DISPLAY");
    XvfbServer server;
    if (!live) REQUIRE_PROGRAM("Xvfb", "xvfb");
    if (!live && !server.Start(800, 600)) GTEST_SKIP() << server.error;
    setenv("CARVETTE_BACKEND", "sdl", 1);

    Demo demo = OpenDemo();
    ASSERT_NE(demo.frame, nullptr);
    ASSERT_NE(gClient, nullptr);
    ASSERT_NE(demo.child, nullptr);
    ASSERT_NE(gDialog, nullptr);
    if (live) {
        MSG msg;
        // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
        while (GetMessage(&msg, nullptr, 0, 0) > 0) {
            if (gDialog && IsDialogMessage(gDialog, &msg)) continue;
            if (TranslateMDISysAccel(gClient, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return;
    }

    EXPECT_EQ(GetMenuItemCount(GetMenu(demo.frame)), 2);
    EXPECT_TRUE(IsWindowVisible(demo.child));
    EXPECT_EQ(GetParent(demo.child), gClient);

    // A connection of its own, so the checks see what the X server holds, not what the layer
    // believes.
    Display* probe = XOpenDisplay(nullptr);
    ASSERT_NE(probe, nullptr);
    RECT frameRect, dialogRect;
    GetWindowRect(demo.frame, &frameRect);
    GetWindowRect(gDialog, &dialogRect);
    // Both top-level windows are mapped X windows where the layer has them, and show its pixels.
    std::vector<RECT> mapped;
    // Polls for up to five seconds and stops early on success. Pixels are compared only once both
    // rectangles are mapped. After a timeout the expectations below tell which condition failed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        PumpFor(50);
        mapped = MappedTopLevels(probe);
        if (Contains(mapped, frameRect) && Contains(mapped, dialogRect) &&
            CountScreenDifferences(probe, frameRect, nullptr) == 0 &&
            CountScreenDifferences(probe, dialogRect, nullptr) == 0)
            break;
    }
    EXPECT_TRUE(Contains(mapped, frameRect)) << "the frame is not mapped at its rectangle";
    EXPECT_TRUE(Contains(mapped, dialogRect)) << "the dialog is not mapped at its rectangle";
    POINT first{-1, -1};
    EXPECT_EQ(CountScreenDifferences(probe, frameRect, &first), 0) << "frame differs at " << first.x << ", " << first.y;
    EXPECT_EQ(CountScreenDifferences(probe, dialogRect, &first), 0)
        << "dialog differs at " << first.x << ", " << first.y;

    // The frame's menu bar takes a strip above its client area.
    POINT clientOrigin{0, 0};
    ClientToScreen(demo.frame, &clientOrigin);
    EXPECT_GT(clientOrigin.y, frameRect.top) << "no menu bar strip above the client area";
    XCloseDisplay(probe);
    DestroyWindow(demo.frame);
}

}  // namespace
