// One keyboard or mouse event into the input queue, through SendInput.
#pragma once

#include <gtest/gtest.h>

#include "platform/win32.h"

inline void SendKeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ASSERT_EQ(SendInput(1, &in, sizeof(INPUT)), 1u);
}

inline void SendMouseInput(DWORD flags, int x, int y, DWORD time = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = x;
    in.mi.dy = y;
    in.mi.dwFlags = flags;
    in.mi.time = time;
    ASSERT_EQ(SendInput(1, &in, sizeof(INPUT)), 1u);
}
