// Input: capture, double-clicks, polled key state, focus and activation.
#include "wm_test_util.h"
#include "platform/internal/testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a popup at the screen origin with two children: view, whose class takes
// double-clicks, and plain, whose class does not. Because the popup has no border and sits at
// (0,0), a child's client coordinates are the screen position minus the child's own offset. Tests
// queue input, pump it and then read the recorded messages from gLog.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecordingClasses();
        frame = CreateWindow("RecPlain", "F", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
        view = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, frame, nullptr, nullptr, nullptr);
        plain = CreateWindow("RecPlain", "", WS_CHILD | WS_VISIBLE, 200, 10, 100, 100, frame, nullptr, nullptr,
                             nullptr);
        ASSERT_TRUE(frame && view && plain);
        // Messages caused by creating the windows are dispatched and then dropped from the log, so
        // the tests count only what they trigger themselves.
        RunUntilIdle();
        gLog.clear();
    }
    // The handler is global and would otherwise go on intercepting messages in the tests that
    // follow.
    void TearDown() override { gHandler = nullptr; }
    HWND frame = nullptr;
    HWND view = nullptr;
    HWND plain = nullptr;
};

TEST_F(InputTest, MouseMessagesCarryClientCoordinatesAndKeyFlags) {
    QueueKey(VK_SHIFT, false);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, 30, 40);
    QueueMouse(MOUSEEVENTF_LEFTUP);
    QueueKey(VK_SHIFT, true);
    RunUntilIdle();
    auto downs = Messages(WM_LBUTTONDOWN, view);
    ASSERT_EQ(downs.size(), 1u);
    // The view's client area starts at (10,10) on the screen, so a press at (30,40) arrives as
    // (20,30).
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 20);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 30);
    // A press counts its own button as down, while the matching release below already leaves it
    // out.
    EXPECT_EQ(downs[0].wParam, WPARAM(MK_LBUTTON | MK_SHIFT));
    auto ups = Messages(WM_LBUTTONUP, view);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].wParam, WPARAM(MK_SHIFT));
    EXPECT_FALSE(Messages(WM_MOUSEMOVE, view).empty());
    EXPECT_TRUE(Messages(WM_LBUTTONDOWN, frame).empty());
}

TEST_F(InputTest, CaptureRoutesMouseMessagesOutsideTheWindow) {
    SetCapture(view);
    EXPECT_EQ(GetCapture(), view);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 350, 250);  // over the frame, far right of the view
    QueueMouse(MOUSEEVENTF_LEFTDOWN);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 2, 3);  // left of and above the view
    QueueMouse(MOUSEEVENTF_LEFTUP);
    RunUntilIdle();
    auto moves = Messages(WM_MOUSEMOVE, view);
    // The button press between the two moves keeps them from merging into one message.
    ASSERT_EQ(moves.size(), 2u);
    // Coordinates stay relative to the capturing view: 350 - 10 = 340 and 250 - 10 = 240, although
    // the point is over the frame.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 340);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 240);
    // 2 - 10 = -8. Reading the word as unsigned would give 65528 instead.
    EXPECT_EQ(GET_X_LPARAM(moves[1].lParam), -8);  // negative: signed words
    EXPECT_EQ(GET_Y_LPARAM(moves[1].lParam), -7);
    EXPECT_EQ(Messages(WM_LBUTTONDOWN, view).size(), 1u);
    EXPECT_EQ(Messages(WM_LBUTTONUP, view).size(), 1u);
    EXPECT_TRUE(Messages(WM_MOUSEMOVE, frame).empty());

    EXPECT_TRUE(ReleaseCapture());
    // Nothing is pumped after ReleaseCapture, so the notice has to be sent during the call. Its
    // lParam is zero because no other window takes the capture.
    auto changed = Messages(WM_CAPTURECHANGED, view);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].lParam, 0);
    gLog.clear();
    // The same point as before now goes to the frame, as neither child covers it.
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 350, 250);
    RunUntilIdle();
    EXPECT_TRUE(Messages(WM_MOUSEMOVE, view).empty());
    EXPECT_EQ(Messages(WM_MOUSEMOVE, frame).size(), 1u);
}

struct ClickCase {
    const char* what;
    bool onView;      // the CS_DBLCLKS window, else the plain one
    DWORD gap;        // ms between the two presses
    int dx;           // pixels between the two presses
    bool doubleClick;
};

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTheSpeedAndTheDistance) {
    // Each limit is tested on both sides: 550 ms and 2 pixels still count, 551 ms and 3 pixels do
    // not.
    const ClickCase cases[] = {
        {"quick, same place", true, 200, 0, true},
        {"at the speed limit", true, 550, 0, true},
        {"too slow", true, 551, 0, false},
        {"small move", true, 100, 2, true},
        {"too far", true, 100, 3, false},
        {"class without CS_DBLCLKS", false, 100, 0, false},
    };
    for (const ClickCase& k : cases) {
        HWND target = k.onView ? view : plain;
        RECT r = PlatformWindowScreenRect(target);
        int x = r.left + 20, y = r.top + 20;
        // Start each case well away in time from the one before.
        Sleep(2000);
        // The event times are passed along with the input, so the gap between presses is exact
        // however fast the test runs.
        DWORD t = GetTickCount() + 10;
        QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, x, y, t);
        QueueMouse(MOUSEEVENTF_LEFTUP, 0, 0, t + 1);
        QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, x + k.dx, y, t + k.gap);
        QueueMouse(MOUSEEVENTF_LEFTUP, 0, 0, t + k.gap + 1);
        gLog.clear();
        RunUntilIdle();
        EXPECT_EQ(Messages(WM_LBUTTONDBLCLK, target).size(), k.doubleClick ? 1u : 0u) << k.what;
        // A double-click message replaces the second press, leaving one WM_LBUTTONDOWN instead of
        // two.
        EXPECT_EQ(Messages(WM_LBUTTONDOWN, target).size(), k.doubleClick ? 1u : 2u) << k.what;
    }
    // Right button double-clicks the same way; a third press starts over.
    RECT r = PlatformWindowScreenRect(view);
    Sleep(2000);
    DWORD t = GetTickCount() + 10;
    // The presses come at t, t + 100 and t + 200. The second completes a double-click, and the
    // third is a plain press again because the pair before it is used up; that makes one
    // double-click and two presses.
    for (int i = 0; i < 3; ++i) {
        QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_RIGHTDOWN, r.left + 5, r.top + 5, t + 100 * i);
        QueueMouse(MOUSEEVENTF_RIGHTUP, 0, 0, t + 100 * i + 1);
    }
    gLog.clear();
    RunUntilIdle();
    EXPECT_EQ(Messages(WM_RBUTTONDBLCLK, view).size(), 1u);
    EXPECT_EQ(Messages(WM_RBUTTONDOWN, view).size(), 2u);
}

TEST(InputProfileTest, DoubleClickSpeedComesFromTheSystemProfile) {
    // mkdtemp writes the final name into this array, so it cannot be a string constant.
    char dir[] = "/tmp/carvette-wm-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string cfg = std::string(dir) + "/carvette";
    ASSERT_EQ(mkdir(cfg.c_str(), 0700), 0);
    FILE* f = std::fopen((cfg + "/system.ini").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("[windows]\nDoubleClickSpeed=200\n", f);
    std::fclose(f);
    // The profile is already on disk and closed at this point, so the query below can find the
    // speed of 200.
    setenv("XDG_CONFIG_HOME", dir, 1);
    EXPECT_EQ(GetDoubleClickTime(), 200u);

    RegisterRecordingClasses();
    HWND w = CreateWindow("Rec", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    RunUntilIdle();
    // One gap lies within the configured 200 ms and the other beyond it; 300 would still pass
    // under the 550 ms used in the test above.
    for (DWORD gap : {150u, 300u}) {
        Sleep(2000);
        DWORD t = GetTickCount() + 10;
        QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, 50, 50, t);
        QueueMouse(MOUSEEVENTF_LEFTUP, 0, 0, t + 1);
        // No position is given, since the cursor is still where the first press left it.
        QueueMouse(MOUSEEVENTF_LEFTDOWN, 0, 0, t + gap);
        QueueMouse(MOUSEEVENTF_LEFTUP, 0, 0, t + gap + 1);
        gLog.clear();
        RunUntilIdle();
        EXPECT_EQ(Messages(WM_LBUTTONDBLCLK, w).size(), gap < 200 ? 1u : 0u) << gap;
    }
}

TEST_F(InputTest, PolledKeyStateFollowsQueuedInputWhileNothingIsDispatched) {
    // A drag loop in the style of the system's tools: the button press is
    // dispatched, then the handler polls the button and the cursor until release.
    static std::vector<POINT> sTrail;
    // Both are static because the handler captures nothing. The count also caps the loop at 100
    // rounds, so a release that is not noticed fails the test instead of hanging it.
    static int sPolls;
    sTrail.clear();
    sPolls = 0;
    gHandler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m != WM_LBUTTONDOWN) return false;
        // No message is retrieved inside this loop, so the polling calls themselves must take in
        // the queued input. Without that the button would read down until the cap.
        while ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) && sPolls < 100) {
            ++sPolls;
            POINT p;
            GetCursorPos(&p);
            sTrail.push_back(p);
        }
        return true;
    };
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, 20, 20);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 30, 30);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 40, 40);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 50, 50);
    QueueMouse(MOUSEEVENTF_LEFTUP);
    MSG msg;
    // Messages are pumped by hand only up to the press. RunUntilIdle would also retrieve the
    // release, and the state just after the handler could no longer be checked.
    do {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        DispatchMessage(&msg);
    } while (msg.message != WM_LBUTTONDOWN);
    EXPECT_LT(sPolls, 100);  // the release ended the loop
    ASSERT_FALSE(sTrail.empty());
    // The release was queued after the move to (50,50), so that is the last position the loop can
    // see.
    EXPECT_EQ(sTrail.back().x, 50);
    EXPECT_EQ(sTrail.back().y, 50);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    // The raw input has all been taken in, although the messages made from it are still waiting.
    EXPECT_EQ(PlatformHeadlessPendingInput(), 0u);
    // The messages the loop did not take are still queued, and GetKeyState
    // follows them: the button reads down until its WM_LBUTTONUP is retrieved.
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
    gLog.clear();
    RunUntilIdle();
    EXPECT_EQ(Messages(WM_LBUTTONUP, view).size(), 1u);
    // The moves the loop took coalesced into one, at the last position.
    auto moves = Messages(WM_MOUSEMOVE, view);
    ASSERT_EQ(moves.size(), 1u);
    // Screen position 50 less the view's offset of 10.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 40);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(InputTest, SetCursorPosIsQueuedInOrderWithOtherInput) {
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 5, 6);
    SetCursorPos(70, 80);
    POINT p;
    GetCursorPos(&p);
    // One position is taken from the queue per call: the first gives the queued move, and the next
    // gives the one from SetCursorPos. Jumping straight to 70 would lose the order.
    EXPECT_EQ(p.x, 5);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 70);
    EXPECT_EQ(p.y, 80);
    // Positions stay on the screen.
    SetCursorPos(-50, 100000);
    GetCursorPos(&p);
    // -50 is raised to 0, and 100000 is lowered to the last row of the screen.
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, GetSystemMetrics(SM_CYSCREEN) - 1);
}

TEST_F(InputTest, LosingTheDesktopFocusReleasesButtonsAndEndsPollingLoops) {
    // No release is queued, so only the loss of focus can bring the button up again. A drag loop
    // that polls the button depends on this to end.
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, 20, 20);
    EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    SetCapture(view);
    // Null stands for no active window, as when the desktop gives the focus to another program.
    PlatformInputActivate(nullptr);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // SetUp cleared the log, so this notice comes from the deactivation and not from creating the
    // windows.
    EXPECT_EQ(Messages(WM_ACTIVATEAPP, frame).back().wParam, WPARAM(FALSE));
}

TEST_F(InputTest, KeysGoToTheFocusWindow) {
    SetFocus(plain);
    auto set = Messages(WM_SETFOCUS, plain);
    ASSERT_EQ(set.size(), 1u);
    // WM_SETFOCUS names the window that lost the focus, here the frame, in wParam.
    EXPECT_EQ(reinterpret_cast<HWND>(set[0].wParam), frame);
    EXPECT_EQ(GetFocus(), plain);
    QueueKey(VK_DELETE, false);
    QueueKey(VK_DELETE, true);
    RunUntilIdle();
    auto downs = Messages(WM_KEYDOWN, plain);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, WPARAM(VK_DELETE));
    EXPECT_EQ(Messages(WM_KEYUP, plain).size(), 1u);
    EXPECT_TRUE(Messages(WM_KEYDOWN, frame).empty());
    // A disabled window cannot take the focus.
    EnableWindow(view, FALSE);
    // The call returns null, and the focus stays with the window that had it.
    EXPECT_EQ(SetFocus(view), nullptr);
    EXPECT_EQ(GetFocus(), plain);
}

TEST_F(InputTest, ActivationMessagesComeInOrderAndClicksActivate) {
    // Creating a visible popup activates it at once. The log is read without pumping, so these
    // messages must have been sent directly and not posted.
    HWND second = CreateWindow("RecPlain", "S", WS_POPUP | WS_VISIBLE, 500, 0, 200, 200, nullptr, nullptr, nullptr,
                               nullptr);
    // WM_ACTIVATEAPP is in the filter although none is expected; a stray one would then break the
    // comparison.
    auto order = Sequence({{frame, "first"}, {second, "second"}},
                          {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS});
    std::vector<std::string> expected = {"NCACTIVATE@first", "ACTIVATE@first", "NCACTIVATE@second",
                                         "ACTIVATE@second",  "KILLFOCUS@first", "SETFOCUS@second"};
    EXPECT_EQ(order, expected);
    auto act = Messages(WM_ACTIVATE, second);
    ASSERT_EQ(act.size(), 1u);
    // WA_ACTIVE means activation by something other than a click, and lParam names the window that
    // was active before.
    EXPECT_EQ(LOWORD(act[0].wParam), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(act[0].lParam), frame);
    EXPECT_TRUE(Messages(WM_ACTIVATEAPP).empty());  // the application was active already

    gLog.clear();
    // (250,150) is inside the frame but below both children, so the frame itself gets the click.
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, 250, 150);
    QueueMouse(MOUSEEVENTF_LEFTUP);
    RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), frame);
    auto click = Messages(WM_ACTIVATE, frame);
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(LOWORD(click[0].wParam), WA_CLICKACTIVE);
    // The click that activates the window is also delivered to it.
    EXPECT_EQ(Messages(WM_LBUTTONDOWN, frame).size(), 1u);

    // A window that asks for its activating click to be eaten does not see it.
    gHandler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_MOUSEACTIVATE) return false;
        *r = MA_ACTIVATEANDEAT;
        return true;
    };
    gLog.clear();
    // The second window spans x from 500 to 700, so this click falls on it while the frame is
    // active.
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, 600, 50);
    QueueMouse(MOUSEEVENTF_LEFTUP);
    RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_TRUE(Messages(WM_LBUTTONDOWN, second).empty());
    // Only the press is eaten. The release still arrives, so a window can see a button go up that
    // it did not see go down.
    EXPECT_EQ(Messages(WM_LBUTTONUP, second).size(), 1u);
}

TEST_F(InputTest, ClicksOnADisabledWindowAreDropped) {
    EnableWindow(frame, FALSE);
    // The point is over the view, which is enabled itself; disabling the frame must block its
    // children too.
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, 30, 30);
    QueueMouse(MOUSEEVENTF_LEFTUP);
    RunUntilIdle();
    EXPECT_TRUE(Messages(WM_LBUTTONDOWN).empty());
    // The messages are dropped, but the key state must still follow the release, or the button
    // would seem stuck down.
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
}

}  // namespace

namespace {

// Filled by the system command hook, which captures nothing and so needs a global to report to.
std::vector<std::pair<WPARAM, LPARAM>> gSysCommands;

TEST_F(InputTest, AltAndF10ReachTheMenuHookAndAltF4Closes) {
    gSysCommands.clear();
    gPlatformNonClientHooks.sysCommand = [](HWND, WPARAM c, LPARAM l) {
        // The low four bits of a system command are reserved for the system, so they are masked
        // off before comparing. Only SC_KEYMENU is claimed as handled; other commands, such as the
        // close from Alt+F4, go on to their default handling.
        gSysCommands.emplace_back(c & 0xFFF0, l);
        return (c & 0xFFF0) == SC_KEYMENU;
    };
    SetFocus(view);
    // Three ways to the menu: Alt pressed and released alone, F10, and Alt with a letter. The
    // first two carry 0 and the third carries 'f'. Releasing Alt after the letter adds no fourth
    // entry, because another key came in between.
    QueueKey(VK_MENU, false);
    QueueKey(VK_MENU, true);
    QueueKey(VK_F10, false);
    QueueKey(VK_F10, true);
    QueueKey(VK_MENU, false);
    QueueKey('F', false);
    QueueKey('F', true);
    QueueKey(VK_MENU, true);
    RunUntilIdle();
    std::vector<std::pair<WPARAM, LPARAM>> expected = {{SC_KEYMENU, 0}, {SC_KEYMENU, 0}, {SC_KEYMENU, 'f'}};
    EXPECT_EQ(gSysCommands, expected);
    EXPECT_FALSE(Messages(WM_SYSKEYDOWN, view).empty());  // Alt makes system keys of the focus window's keys

    QueueKey(VK_MENU, false);
    QueueKey(VK_F4, false);
    QueueKey(VK_F4, true);
    QueueKey(VK_MENU, true);
    RunUntilIdle();
    // The keys went to the focused child, yet it is the top-level frame that closes.
    EXPECT_FALSE(IsWindow(frame));
    // The hooks are global, so they are put back to empty for later tests.
    gPlatformNonClientHooks = PlatformNonClientHooks{};
}

}  // namespace
