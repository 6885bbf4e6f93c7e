// Shared helpers of the UI tests: queued input and a message loop.
#pragma once

#include "platform/win32.h"
#include "platform/resource_format.h"
#include "platform/internal/wm.h"
#include "platform/internal/testing.h"

#include <string>

void QueueKeyDown(WORD vk);
void QueueKeyUp(WORD vk);
void QueuePress(WORD vk);                      // down and up
void QueueChord(WORD modifier, WORD vk);       // modifier held around a press
void QueueText(const std::string& text);       // lower-case letters, digits and spaces
void QueueClick(POINT screen);                 // move there, left down, left up
POINT ScreenCentre(HWND hwnd);
// Dispatches queued messages until none is left (bounded).
void RunUntilIdle();
