// Shared fixture pieces of the window-manager tests: a window procedure that
// records the messages it receives, and input helpers.
#pragma once

#include "platform/win32.h"
#include "platform/internal/wm.h"

#include <string>
#include <vector>

struct RecordedMsg {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message any recording window receives, in order.
extern std::vector<RecordedMsg> gLog;
// Messages that are not recorded (noise for order checks).
bool IsNoise(UINT msg);
// Registers "Rec" (CS_DBLCLKS) and "RecPlain" (no double-clicks), both with a
// white class brush and the recording procedure.
void RegisterRecordingClasses();
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Hook for a test to handle a message itself; returns true when handled (result in *result).
extern bool (*gHandler)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Recorded messages of one kind, optionally for one window.
std::vector<RecordedMsg> Messages(UINT msg, HWND hwnd = nullptr);
// The recorded sequence as "msg@name" items for the given windows' names.
std::vector<std::string> Sequence(const std::vector<std::pair<HWND, std::string>>& names,
                                  const std::vector<UINT>& kinds);

// "left,top,right,bottom", for comparing rectangles in one check.
std::string Str(const RECT& r);

void QueueMouse(DWORD flags, int x = 0, int y = 0, DWORD time = 0);
void QueueKey(WORD vk, bool up);
// Dispatches every queued message and pending paint until no input is left.
void RunUntilIdle();
