// Message boxes answered from queued keys and clicks.
#include "ui_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each case queues its keys first, lets the box consume them and compares the button it returns.
// Every key list needs at least one entry, because the failure message reads keys[0].
TEST(MessageBoxTest, KeyboardAnswers) {
    struct Case {
        UINT type;
        std::vector<WORD> keys;
        int result;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, {'Y'}, IDYES},
        {MB_YESNO | MB_ICONQUESTION, {'N'}, IDNO},
        {MB_YESNO, {VK_RETURN}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNO, {VK_ESCAPE, 'N'}, IDNO},           // no Cancel button: Esc does nothing
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNOCANCEL, {VK_TAB, VK_TAB, VK_SPACE}, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {VK_RIGHT, VK_RETURN}, IDNO},  // arrows move along the buttons
        {MB_OK | MB_ICONINFORMATION | MB_TASKMODAL, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {VK_ESCAPE}, IDCANCEL},
    };
    for (const Case& c : cases) {
        // The keys have to be waiting before the call, since MessageBox returns only after its own
        // loop has received an answer.
        for (WORD k : c.keys) QueuePress(k);
        EXPECT_EQ(MessageBox(nullptr, "Save changes to the design?", "Moldrix", c.type), c.result)
            << "type " << c.type << " first key " << c.keys[0];
        // Whatever the answered box left queued is dispatched here, so that it cannot answer the
        // box of the next case.
        RunUntilIdle();
    }
}

// The timer callback captures nothing, so it hands the box's handle back through this global.
HWND gBox = nullptr;
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(MessageBoxTest, OwnedBoxDisablesItsOwnerAndAClickAnswers) {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "BoxOwner";
    RegisterClass(&wc);
    HWND frame = CreateWindow("BoxOwner", "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(frame, nullptr);
    // A timer callback is the only way to look at the box while it runs: a posted
    // message reaches the loop after the box is up.
    static bool sawDisabled = false;
    static POINT noButton{0, 0};
    sawDisabled = false;
    gBox = nullptr;
    SetTimer(frame, 1, 10, [](HWND owner, UINT, UINT_PTR id, DWORD) {
        // A timer repeats until it is killed; left running, it would queue further clicks every 10
        // ms.
        KillTimer(owner, id);
        sawDisabled = !IsWindowEnabled(owner);
        HWND box = GetActiveWindow();
        gBox = box;
        HWND no = GetDlgItem(box, IDNO);
        if (!no) return;
        RECT r;
        GetWindowRect(no, &r);
        // QueueClick takes screen coordinates, so the centre comes from the window rectangle
        // without any conversion.
        noButton = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        QueueClick(noButton);
    });
    int r = MessageBox(frame, "Exit?", "Moldrix", MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(r, IDNO);
    EXPECT_TRUE(sawDisabled);
    EXPECT_NE(gBox, frame);
    EXPECT_TRUE(IsWindowEnabled(frame));
    // The handle was saved while the box ran; it must be dead once MessageBox has returned.
    EXPECT_FALSE(IsWindow(gBox));
    char title[64];
    DestroyWindow(frame);
    (void)title;
}


}  // namespace
