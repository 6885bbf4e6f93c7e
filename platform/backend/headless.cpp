// The headless back end: a virtual screen in memory, the virtual clock, and
// virtual input devices fed by SetCursorPos and SendInput. Every poll takes
// the next queued input record; waiting with nothing queued is a loud failure.
#include "platform/backend/backend.h"
#include "platform/internal/kernel.h"
#include "platform/internal/testing.h"
#include "platform/internal/wm.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

SIZE gScreenSize{1024, 768};
// Input waiting for Pump, oldest first; WarpCursor and SendInputRecords append to it.
std::deque<INPUT> gPending;
std::vector<PlatformRecordedBroadcast> gBroadcasts;

// Accepts decimal sizes such as 800x600 or 800X600 with nothing after the height. On failure size
// is not written.
bool ParseScreen(const char* text, SIZE* size) {
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* h0 = end + 1;
    long h = std::strtol(h0, &end, 10);
    if (end == h0 || *end != '\0') return false;
    // Also rejects numbers too long for strtol, which returns its largest or smallest value for
    // them.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    *size = SIZE{LONG(w), LONG(h)};
    return true;
}

// A malformed size is reported but does not stop the start; an unset or empty variable keeps the
// current size.
bool Start(std::string*) {
    const char* screen = std::getenv("CARVETTE_SCREEN");
    if (screen && *screen && !ParseScreen(screen, &gScreenSize)) {
        std::fprintf(stderr, "carvette headless: CARVETTE_SCREEN=\"%s\" is not WIDTHxHEIGHT (1..16384); using 1024x768\n",
                     screen);
        gScreenSize = SIZE{1024, 768};
    }
    return true;
}

// The virtual screen has no native windows, so these have nothing to do, but the table still gets
// callable entries.
void OpenWindow(HWND, const RECT&) {}
void CloseWindow(HWND) {}
void MoveWindowNative(HWND, const RECT&) {}
void ShowWindowNative(HWND, bool) {}
void Present(HWND, const RECT&) {}
void SetTitle(HWND, const char*) {}
void SetCursorNative(HCURSOR) {}
void SetCaptureNative(HWND) {}

SIZE ScreenSize() { return gScreenSize; }

void Deliver(const INPUT& in) {
    DWORD stamp = in.type == INPUT_MOUSE ? in.mi.time : in.type == INPUT_KEYBOARD ? in.ki.time : 0;
    // The signed difference keeps the comparison right when the 32-bit tick count wraps: now
    // 0xFFFFFFFB and stamp 5 differ by 10, so the clock advances 10. A stamp of 0 or one in the
    // past leaves it alone.
    DWORD now = GetTickCount();
    // A record with a time stamp happens then: the virtual clock moves up to it.
    if (stamp && LONG(stamp - now) > 0) PlatformAdvanceVirtualClock(stamp - now);
    // Read again because the clock may just have moved.
    DWORD t = GetTickCount();
    if (in.type == INPUT_KEYBOARD) {
        PlatformInputKey(in.ki.wVk, !(in.ki.dwFlags & KEYEVENTF_KEYUP), t);
        return;
    }
    if (in.type != INPUT_MOUSE) return;
    const MOUSEINPUT& mi = in.mi;
    POINT pos = PlatformCursorPos();
    if (mi.dwFlags & MOUSEEVENTF_MOVE) {
        // Absolute coordinates are taken as screen pixels, the form WarpCursor queues.
        if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) pos = POINT{mi.dx, mi.dy};
        else pos = POINT{pos.x + mi.dx, pos.y + mi.dy};
        PlatformInputMouseMove(pos, t);
        pos = PlatformCursorPos();
    }
    // One record may carry several flags. The move comes first, so a move with a press puts the
    // press at the new position.
    if (mi.dwFlags & MOUSEEVENTF_LEFTDOWN) PlatformInputMouseButton(kPlatformButtonLeft, true, pos, t);
    if (mi.dwFlags & MOUSEEVENTF_LEFTUP) PlatformInputMouseButton(kPlatformButtonLeft, false, pos, t);
    if (mi.dwFlags & MOUSEEVENTF_RIGHTDOWN) PlatformInputMouseButton(kPlatformButtonRight, true, pos, t);
    if (mi.dwFlags & MOUSEEVENTF_RIGHTUP) PlatformInputMouseButton(kPlatformButtonRight, false, pos, t);
    if (mi.dwFlags & MOUSEEVENTF_MIDDLEDOWN) PlatformInputMouseButton(kPlatformButtonMiddle, true, pos, t);
    if (mi.dwFlags & MOUSEEVENTF_MIDDLEUP) PlatformInputMouseButton(kPlatformButtonMiddle, false, pos, t);
    if (mi.dwFlags & MOUSEEVENTF_WHEEL) PlatformInputMouseWheel(int(int32_t(mi.mouseData)), pos, t);
}

bool Pump(bool wait, DWORD timeoutMs) {
    if (!gPending.empty()) {
        INPUT in = gPending.front();
        // Removed before delivery, so input queued while it is handled waits behind it and this
        // record is not delivered twice.
        gPending.pop_front();
        Deliver(in);
        return true;
    }
    if (!wait) return false;
    if (timeoutMs != 0xFFFFFFFFu) {
        // A timed wait does not sleep: the virtual clock jumps by the whole timeout and the caller
        // is told that nothing arrived.
        PlatformAdvanceVirtualClock(timeoutMs);
        return false;
    }
    std::fprintf(stderr, "carvette headless: waiting for input, none queued\n");
    std::fflush(stderr);
    // With no limit and no input the wait could never end.
    std::abort();
}

// The cursor does not move here but when Pump reaches the record, after input queued earlier. Its
// time stays 0, so it does not advance the clock.
void WarpCursor(POINT pt) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = pt.x;
    in.mi.dy = pt.y;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    gPending.push_back(in);
}

void AnnounceBroadcast(const char* name, UINT msg, WPARAM wParam, LPARAM lParam) {
    gBroadcasts.push_back(PlatformRecordedBroadcast{name, msg, wParam, lParam});
}

UINT SendInputRecords(UINT count, const INPUT* inputs) {
    UINT taken = 0;
    for (UINT i = 0; i < count; ++i) {
        // Stops at the first unsupported type, so the count describes an unbroken run from the
        // start: mouse, hardware, key gives 1 and the key is not queued.
        if (inputs[i].type != INPUT_MOUSE && inputs[i].type != INPUT_KEYBOARD) break;
        gPending.push_back(inputs[i]);
        ++taken;
    }
    return taken;
}

}  // namespace

// The entries are positional and must follow the field order of PlatformBackend. The final null is
// flush, as nothing is held back.
const PlatformBackend gPlatformHeadlessBackend = {
    "headless",  Start,    OpenWindow,     CloseWindow,      MoveWindowNative,  ShowWindowNative,
    Present,     Pump,     SetTitle,       SetCursorNative,  ScreenSize,        WarpCursor,
    SetCaptureNative, AnnounceBroadcast, SendInputRecords, nullptr,
};

// Refers to the live list, so it also shows broadcasts announced later.
const std::vector<PlatformRecordedBroadcast>& PlatformHeadlessBroadcasts() { return gBroadcasts; }

size_t PlatformHeadlessPendingInput() { return gPending.size(); }
