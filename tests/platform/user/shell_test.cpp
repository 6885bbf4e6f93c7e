// A small program in the shape of the system's shell, run headless: classes, a
// frame with children, posted and sent commands, painting, a captured drag
// polled without dispatching, and the exit through WM_CLOSE and WM_QUIT.
#include "wm_test_util.h"
#include "platform/internal/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs a miniature program from class registration to exit, then checks in child processes how the
// screen size is chosen. The window procedures report to the test through gShell, which must
// outlive the windows. FrameProc builds the children and adds up command ids, while ViewProc
// paints and tracks a drag by polling, then sends its own command to the frame. Once both commands
// have arrived, the message loop posts WM_CLOSE, whose default handling destroys the frame and so
// leads to WM_QUIT.
struct Shell {
    HWND frame = nullptr;
    HWND view = nullptr;
    HWND toolbar = nullptr;
    int commands = 0;
    int viewPaints = 0;
    std::vector<POINT> drag;
    bool destroyed = false;
};
Shell gShell;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        // Children are made while the frame is being created, as the shell does.
        gShell.toolbar = CreateWindow("ShellTool", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 640, 30, hwnd,
                                      reinterpret_cast<HMENU>(1), nullptr, nullptr);
        gShell.view = CreateWindowEx(WS_EX_CLIENTEDGE, "ShellView", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                     0, 30, 640, 450, hwnd, reinterpret_cast<HMENU>(2), nullptr, nullptr);
        // Returning -1 from WM_CREATE makes CreateWindow fail, so a missing child shows up as a
        // null frame in the test.
        return gShell.toolbar && gShell.view ? 0 : -1;
    }
    case WM_SIZE:
        // The view takes what is left below the 30-pixel toolbar. The null check covers a size
        // that arrives before the view exists.
        if (gShell.view) MoveWindow(gShell.view, 0, 30, LOWORD(lParam), HIWORD(lParam) - 30, TRUE);
        return 0;
    case WM_COMMAND:
        // Ids are summed, not counted, so the total shows which commands came: 5 posted plus 100
        // from the drag makes 105.
        gShell.commands += int(LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        gShell.destroyed = true;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        ++gShell.viewPaints;
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair validates the view. Without it WM_PAINT would be
        // generated again and the message loop would not settle.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetCapture(hwnd);
        // Nothing in this loop retrieves messages, so it can end only if the polling calls
        // themselves work through the injected input. The high bit stays set while the button is
        // down.
        while (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
            POINT p;
            GetCursorPos(&p);
            // Points are stored in client coordinates and may lie outside the view, since the
            // capture lasts beyond its edges.
            ScreenToClient(hwnd, &p);
            gShell.drag.push_back(p);
        }
        ReleaseCapture();
        // The tool reports to the frame as a command.
        SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(100, 0), LPARAM(hwnd));
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

TEST(ShellTest, AShellRunsHeadlessFromStartToExit) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ShellFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = ViewProc;
    wc.cbWndExtra = 4;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "ShellView";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = 0;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ShellTool";
    ASSERT_NE(RegisterClass(&wc), 0);

    HWND frame = CreateWindow("ShellFrame", "Shell", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    gShell.frame = frame;
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);
    // UpdateWindow on the frame must reach the child as well, and showing plus updating may cost
    // the view just one paint.
    EXPECT_EQ(gShell.viewPaints, 1);

    // Taken from the live window, so the clicks below need not repeat the toolbar height and edge
    // widths.
    RECT vr = PlatformClientScreenRect(gShell.view);
    PostMessage(frame, WM_COMMAND, 5, 0);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, vr.left + 10, vr.top + 10);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, vr.left + 50, vr.top + 40);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 700, 600);  // off the frame, still captured
    QueueMouse(MOUSEEVENTF_LEFTUP);
    // Closing comes last; WM_CLOSE's default handling destroys the frame.
    MSG msg;
    int loops = 0;
    bool closed = false;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // Waiting for both the input and the commands keeps WM_CLOSE from overtaking the drag. The
        // flag stops a second post while the close is being handled.
        if (PlatformHeadlessPendingInput() == 0 && !closed && gShell.commands >= 105) {
            closed = true;
            PostMessage(frame, WM_CLOSE, 0, 0);
        }
        // A message that keeps coming back fails the test here instead of looping for ever.
        ASSERT_LT(++loops, 1000);
    }
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(gShell.commands, 105);
    ASSERT_FALSE(gShell.drag.empty());
    // The last sample is the off-frame point, which shows that the move was seen before the
    // release ended the loop.
    EXPECT_EQ(gShell.drag.back().x, 700 - vr.left);
    EXPECT_EQ(gShell.drag.back().y, 600 - vr.top);
    EXPECT_TRUE(gShell.destroyed);
    EXPECT_FALSE(IsWindow(gShell.view));
    EXPECT_EQ(GetCapture(), nullptr);
}

struct ScreenCase {
    const char* value;
    int width;
    int height;
    const char* complaint;  // on stderr
};

TEST(HeadlessScreenTest, ScreenSizeComesFromCarvetteScreen) {
    // Either case of the separator is accepted. Text without numbers, a zero width and a missing
    // height all fall back to 1024 by 768 with a complaint.
    const ScreenCase cases[] = {{"640x480", 640, 480, ""},
                                {"800X600", 800, 600, ""},
                                {"wide", 1024, 768, "CARVETTE_SCREEN=\"wide\" is not WIDTHxHEIGHT"},
                                {"0x100", 1024, 768, "is not WIDTHxHEIGHT"},
                                {"100x", 1024, 768, "is not WIDTHxHEIGHT"}};
    for (const ScreenCase& k : cases) {
        // Each case starts the back end afresh in a child process.
        EXPECT_EXIT(
            {
                setenv("CARVETTE_SCREEN", k.value, 1);
                bool ok = GetSystemMetrics(SM_CXSCREEN) == k.width && GetSystemMetrics(SM_CYSCREEN) == k.height;
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), k.complaint)
            << k.value;
    }
}

}  // namespace
