/*
 * Queues synthetic keys and mouse events, which take effect once a loop such as RunUntilIdle or
 * that of a modal box retrieves them.
 */
#include "ui_test_util.h"

#include <gtest/gtest.h>

#include "support/send_input.h"

void QueueKeyDown(WORD vk) { SendKeyInput(vk, false); }
void QueueKeyUp(WORD vk) { SendKeyInput(vk, true); }
void QueuePress(WORD vk) {
    SendKeyInput(vk, false);
    SendKeyInput(vk, true);
}
void QueueChord(WORD modifier, WORD vk) {
    SendKeyInput(modifier, false);
    QueuePress(vk);
    SendKeyInput(modifier, true);
}
void QueueText(const std::string& text) {
    for (char c : text) {
        // Letter keys use the upper-case character codes, so 'a' is sent as 'A'; digits and the
        // space already match their key codes.
        if (c >= 'a' && c <= 'z') QueuePress(WORD(c - 'a' + 'A'));
        else QueuePress(WORD(c));
    }
}
void QueueClick(POINT p) {
    SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
    SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
}
POINT ScreenCentre(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
void RunUntilIdle() {
    MSG msg;
    // The limit ends the loop even if a window keeps producing messages.
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
