#include "ui_test_util.h"

#include <gtest/gtest.h>

namespace {
void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ASSERT_EQ(SendInput(1, &in, sizeof(INPUT)), 1u);
}
void Mouse(DWORD flags, int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = x;
    in.mi.dy = y;
    in.mi.dwFlags = flags;
    ASSERT_EQ(SendInput(1, &in, sizeof(INPUT)), 1u);
}
}  // namespace

void QueueKeyDown(WORD vk) { Key(vk, false); }
void QueueKeyUp(WORD vk) { Key(vk, true); }
void QueuePress(WORD vk) {
    Key(vk, false);
    Key(vk, true);
}
void QueueChord(WORD modifier, WORD vk) {
    Key(modifier, false);
    QueuePress(vk);
    Key(modifier, true);
}
void QueueText(const std::string& text) {
    for (char c : text) {
        if (c >= 'a' && c <= 'z') QueuePress(WORD(c - 'a' + 'A'));
        else QueuePress(WORD(c));
    }
}
void QueueClick(POINT p) {
    Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
    Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0);
    Mouse(MOUSEEVENTF_LEFTUP, 0, 0);
}
POINT ScreenCentre(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
void RunUntilIdle() {
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
