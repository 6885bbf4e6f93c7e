// The queue: sending and posting, retrieval order, WM_PAINT generation, the
// interruption polls, translation, timers, registered messages and broadcasts.
#include "wm_test_util.h"
#include "platform/internal/testing.h"

#include <gtest/gtest.h>

namespace {

// Drives the message queue through real windows and checks what comes back, in what order and at
// what virtual time. SetUp makes a visible popup and pumps away its creation traffic and first
// paint, so a test measures just what it posts, injects or invalidates. Retrieval goes through
// PeekMessage, GetMessage, RunUntilIdle or PlatformRunModalLoop, and results are read from the
// MSG, from gLog or from statics. The handlers are captureless lambdas, so their state lives at
// namespace or static scope. gHandler is shared by the whole process, so TearDown must clear it or
// one test's behaviour leaks into the next.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecordingClasses();
        frame = CreateWindow("Rec", "F", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        // Start from a painted, quiet window.
        RunUntilIdle();
        gLog.clear();
    }
    void TearDown() override { gHandler = nullptr; }
    HWND frame = nullptr;
};

// Reached from the captureless handler in the reentrancy test, which cannot hold a local handle.
HWND gOther;
// Records n on entering the handler for WM_USER + n and -n on leaving it, so nesting shows as a
// mirrored sequence.
std::vector<int> gDepthTrace;

TEST_F(QueueTest, SendMessageIsSynchronousAndReentrant) {
    gOther = CreateWindow("Rec", "O", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    gDepthTrace.clear();
    static HWND sFrame;
    sFrame = frame;
    gHandler = [](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        // Other messages return false and get the usual handling. The range covers the three
        // messages sent below, so unrelated traffic cannot disturb the trace.
        if (m < WM_USER || m > WM_USER + 3) return false;
        gDepthTrace.push_back(int(m - WM_USER));
        if (m == WM_USER && h == sFrame) *r = 100 + SendMessage(gOther, WM_USER + 1, w + 1, 0);
        else if (m == WM_USER + 1) *r = 10 + SendMessage(sFrame, WM_USER + 2, w + 1, 0);
        else if (m == WM_USER + 2) *r = LRESULT(w);
        gDepthTrace.push_back(-int(m - WM_USER));
        return true;
    };
    // The frame gets w = 1 and sends 2 to gOther, which sends 3 back to the frame while its first
    // call is still open. The replies unwind as 3, then 10 + 3 = 13, then 100 + 13 = 113.
    EXPECT_EQ(SendMessage(frame, WM_USER, 1, 0), 100 + 10 + 3);
    // The outermost exit pushes -0, which is plain 0, so the trace ends in 0. Queued rather than
    // nested delivery would have put the exits before the inner entries.
    EXPECT_EQ(gDepthTrace, (std::vector<int>{0, 1, 2, -2, -1, 0}));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 3, PM_NOREMOVE));  // nothing was queued
}

TEST_F(QueueTest, PostedMessagesComeInOrderAndQuitComesAfterThem) {
    PostMessage(frame, WM_USER, 1, 0);
    PostMessage(frame, WM_USER + 1, 2, 0);
    // A post with no window still takes its place in the queue, and an unfiltered GetMessage must
    // return it in turn.
    PostMessage(nullptr, WM_USER + 2, 3, 0);
    PostQuitMessage(7);
    MSG msg;
    std::vector<UINT> got;
    while (GetMessage(&msg, nullptr, 0, 0)) got.push_back(msg.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2}));
    // GetMessage returns zero for WM_QUIT but still fills in msg, which is why the exit code can
    // be read after the loop has ended.
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(QueueTest, PeekMessageNoRemoveLeavesTheMessageAndFiltersSelect) {
    HWND other = CreateWindow("Rec", "O", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    PostMessage(other, WM_USER + 5, 0, 0);
    PostMessage(frame, WM_USER + 6, 0, 0);
    MSG msg;
    // The window filter skips the older message for the other window. PM_NOREMOVE leaves the match
    // queued, and the unfiltered read further down finds it again.
    ASSERT_TRUE(PeekMessage(&msg, frame, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 6));
    // This range holds a single message number, so the match is taken although the window filter
    // is open.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 6));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PaintComesOnlyWhenTheQueueIsOtherwiseEmptyAndOncePerInvalidation) {
    InvalidateRect(frame, nullptr, TRUE);
    // The second invalidation merges into the update region that is already pending. It must not
    // earn a second WM_PAINT.
    InvalidateRect(frame, nullptr, FALSE);
    // Posted after both invalidations yet retrieved first, because WM_PAINT is generated from the
    // update region instead of waiting in the queue.
    PostMessage(frame, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_PAINT));
    EXPECT_EQ(msg.hwnd, frame);
    DispatchMessage(&msg);  // the default handling validates
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Messages(WM_PAINT, frame).size(), 1u);
}

TEST_F(QueueTest, APaintHandlerThatNeverValidatesIsAskedAgain) {
    // Returning true for WM_PAINT claims it as handled, so the default handling that would
    // validate the window does not run.
    gHandler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) { return m == WM_PAINT; };
    InvalidateRect(frame, nullptr, FALSE);
    MSG msg;
    // Removing WM_PAINT does not clear the update region, so the same paint is generated on each
    // pass until something validates.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, UINT(WM_PAINT));
        DispatchMessage(&msg);
    }
    RECT r;
    EXPECT_TRUE(GetUpdateRect(frame, &r, FALSE));
}

TEST_F(QueueTest, InterruptionPollTakesInputButLeavesQuitAndPaint) {
    // A modal loop polling for an interruption: PeekMessage(PM_REMOVE) once per
    // step, never dispatching, until a key or button goes down.
    SetFocus(frame);
    InvalidateRect(frame, nullptr, TRUE);
    PostQuitMessage(3);
    QueueMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 20, 20);
    QueueKey('X', false);
    bool interrupted = false;
    std::vector<UINT> taken;
    // The step limit makes a broken poll fail the test instead of hanging it. Empty peeks use up
    // steps too.
    for (int step = 0; step < 50 && !interrupted; ++step) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) continue;
        taken.push_back(msg.message);
        interrupted = msg.message == WM_KEYDOWN || msg.message == WM_LBUTTONDOWN;
    }
    EXPECT_TRUE(interrupted);
    EXPECT_NE(std::find(taken.begin(), taken.end(), UINT(WM_MOUSEMOVE)), taken.end());
    // The paint is still owed and the quit still ends the message loop.
    RECT r;
    EXPECT_TRUE(GetUpdateRect(frame, &r, FALSE));
    MSG msg;
    bool sawPaint = false;
    // The pending quit outranks the generated paint, so the first GetMessage should end the loop
    // without running its body.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        sawPaint = sawPaint || msg.message == WM_PAINT;
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(sawPaint);  // WM_QUIT comes before generated paint
    EXPECT_TRUE(GetUpdateRect(frame, &r, FALSE));
}

TEST_F(QueueTest, ADrainingPeekLoopSeesQuitOnceAndEnds) {
    PostQuitMessage(0);
    MSG msg;
    int quits = 0;
    int n = 0;
    // The cap of 100 stops the loop if WM_QUIT were handed out on every peek. Such a queue would
    // trap a program that drains messages until none are left.
    while (n < 100 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++n;
        quits += msg.message == WM_QUIT;
    }
    EXPECT_EQ(quits, 1);
    EXPECT_LT(n, 100);
    // Although the peek has already removed WM_QUIT, GetMessage still reports the end. An outer
    // loop therefore stops even when an inner one swallowed the quit.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
}

// One key chord and the character it should give.
struct CharCase {
    std::vector<WORD> down;  // keys pressed in order (modifiers first)
    int expected;            // WM_CHAR code, -1 when none
};

TEST_F(QueueTest, TranslateMessageMakesCharactersFromKeys) {
    SetFocus(frame);
    const CharCase cases[] = {
        {{'A'}, 'a'},          {{VK_SHIFT, 'A'}, 'A'}, {{'7'}, '7'},    {{VK_SHIFT, '7'}, '&'},
        {{VK_RETURN}, '\r'},   {{VK_BACK}, '\b'},      {{VK_SPACE}, ' '}, {{VK_CONTROL, 'C'}, 3},
        {{VK_LEFT}, -1},       {{VK_F1}, -1},          {{VK_OEM_MINUS}, '-'},
    };
    for (const CharCase& k : cases) {
        for (WORD vk : k.down) QueueKey(vk, false);
        // Releases run in reverse, so a modifier is still down while its key is pressed and
        // released: Shift down, A down, A up, Shift up. This also leaves no key held for the next
        // case.
        for (auto it = k.down.rbegin(); it != k.down.rend(); ++it) QueueKey(*it, true);
        gLog.clear();
        RunUntilIdle();
        auto chars = Messages(WM_CHAR, frame);
        if (k.expected < 0) {
            EXPECT_TRUE(chars.empty()) << k.down.back();
        } else {
            ASSERT_EQ(chars.size(), 1u) << k.down.back();
            EXPECT_EQ(int(chars[0].wParam), k.expected) << k.down.back();
        }
        auto downs = Messages(WM_KEYDOWN, frame);
        // Modifiers send their own WM_KEYDOWN, so Shift with A logs two key presses but one
        // WM_CHAR.
        ASSERT_EQ(downs.size(), k.down.size());
        EXPECT_EQ(downs.back().wParam, k.down.back());
    }
}

TEST_F(QueueTest, RegisteredMessagesAreSharedByNameIgnoringCase) {
    UINT a = RegisterWindowMessage("WORKBENCH CLOSING");
    UINT b = RegisterWindowMessage("workbench closing");
    UINT c = RegisterWindowMessage("WORKBENCH CLOSING WITH NO UPDATE");
    // Registered messages take numbers from 0xC000 to 0xFFFF, clear of the WM_USER range used
    // elsewhere in these tests.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(PlatformRegisteredMessageName(c), "WORKBENCH CLOSING WITH NO UPDATE");
}

TEST_F(QueueTest, BroadcastReachesEveryTopLevelWindowAndIsAnnounced) {
    HWND hidden = CreateWindow("Rec", "H", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND popup = CreateWindow("RecPlain", "P", WS_POPUP, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
    HWND child = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
    UINT closing = RegisterWindowMessage("WORKBENCH CLOSING");
    gLog.clear();
    SendMessage(HWND_BROADCAST, closing, 0, 0);
    // A window that was never shown and an owned popup count as top-level. The child is left out,
    // although its parent receives the broadcast.
    for (HWND h : {frame, hidden, popup}) EXPECT_EQ(Messages(closing, h).size(), 1u);
    EXPECT_TRUE(Messages(closing, child).empty());
    const auto& announced = PlatformHeadlessBroadcasts();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].name, "WORKBENCH CLOSING");
    EXPECT_EQ(announced[0].msg, closing);

    // Posted broadcasts arrive through the queue; plain messages stay in the process.
    PostMessage(HWND_BROADCAST, WM_USER + 9, 0, 0);
    gLog.clear();
    RunUntilIdle();
    // No window filter is given, so three means one each for frame, hidden and popup. Another
    // recording top-level window would raise the count.
    EXPECT_EQ(Messages(WM_USER + 9).size(), 3u);
    EXPECT_EQ(PlatformHeadlessBroadcasts().size(), 1u);
}

TEST_F(QueueTest, TimersFireOnTheVirtualClockWithoutInput) {
    DWORD start = GetTickCount();
    ASSERT_NE(SetTimer(frame, 5, 250, nullptr), 0u);
    MSG msg;
    // With a timer pending and no input, the wait moves the virtual clock on to the timer's due
    // time instead of blocking.
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(msg.wParam, 5u);
    // Unsigned subtraction keeps the elapsed time right even if the tick count wraps.
    EXPECT_GE(GetTickCount() - start, 250u);
    static int sCalls;
    sCalls = 0;
    // A timer without a window gets a generated id, which must be kept to kill the timer later.
    UINT_PTR id = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++sCalls; });
    // With the first timer gone, the next WM_TIMER can come from the callback timer alone.
    KillTimer(frame, 5);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    // The callback runs from DispatchMessage; retrieving the message does not call it.
    DispatchMessage(&msg);
    EXPECT_EQ(sCalls, 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
    EXPECT_FALSE(KillTimer(nullptr, id));
}

TEST_F(QueueTest, SleepMovesOnlyTheVirtualClock) {
    DWORD start = GetTickCount();
    Sleep(1000);
    EXPECT_EQ(GetTickCount() - start, 1000u);
}

// No timer is set here, so nothing could ever end the wait. The process must die with a message
// rather than hang a headless run.
TEST(QueueDeathTest, WaitingForInputWithNoneQueuedFailsLoudly) {
    EXPECT_DEATH(
        {
            MSG msg;
            GetMessage(&msg, nullptr, 0, 0);
        },
        "waiting for input, none queued");
}

TEST_F(QueueTest, ModalLoopDisablesTheOwnerUntilDone) {
    static bool sDone;
    static bool sOwnerEnabledInside;
    static HWND sFrame;
    sDone = false;
    sFrame = frame;
    HWND dialog = CreateWindow("Rec", "D", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, frame, nullptr, nullptr, nullptr);
    gHandler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m != WM_USER + 1) return false;
        sOwnerEnabledInside = IsWindowEnabled(sFrame) != 0;
        sDone = true;
        return true;
    };
    // Posted before the loop starts, so the loop itself must dispatch it. The handler then samples
    // the owner's state and sets the flag that ends the loop.
    PostMessage(dialog, WM_USER + 1, 0, 0);
    EXPECT_TRUE(PlatformRunModalLoop(frame, &sDone, nullptr, nullptr));
    EXPECT_FALSE(sOwnerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(frame));

    // WM_QUIT ends the loop and stays for the outer one.
    sDone = false;
    PostQuitMessage(4);
    EXPECT_FALSE(PlatformRunModalLoop(frame, &sDone, nullptr, nullptr));
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

}  // namespace

namespace {

TEST_F(QueueTest, AMessageFilterSeesRetrievedMessagesAndCanSwallowThem) {
    static std::vector<UINT> sSeen;
    sSeen.clear();
    // Returning true swallows the message, and the same value is passed again later to remove the
    // filter.
    PlatformMessageFilter filter = [](MSG* m) {
        sSeen.push_back(m->message);
        return m->message == WM_USER + 1;
    };
    PlatformAddMessageFilter(filter);
    PostMessage(frame, WM_USER + 1, 0, 0);
    PostMessage(frame, WM_USER + 2, 0, 0);
    MSG msg;
    // One peek passes over the swallowed message and goes on to the next, so the caller never sees
    // a gap.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 2));
    EXPECT_EQ(sSeen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    PlatformRemoveMessageFilter(filter);
    PostMessage(frame, WM_USER + 1, 0, 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
}

}  // namespace
