// Tick count and Sleep: the real monotonic clock, or the headless back end's
// virtual clock that only Sleep and the layer move.
#include "platform/internal/kernel.h"
#include "platform/kernel/kernel_private.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sched.h>

namespace {

// Supplies milliseconds and waiting from one of two clocks, chosen once per process. In headless
// mode this shared counter is the time and Sleep returns at once after adding to it; otherwise
// both go to the system.
std::atomic<DWORD> gVirtualNow{kPlatformVirtualClockStart};

}  // namespace

bool PlatformKernelHeadless() {
    // Read on the first call and kept, so later changes to the environment have no effect.
    static const bool headless = [] {
        const char* backend = std::getenv("CARVETTE_BACKEND");
        return backend && std::strcmp(backend, "headless") == 0;
    }();
    return headless;
}

bool PlatformUsesVirtualClock() { return PlatformKernelHeadless(); }

void PlatformAdvanceVirtualClock(DWORD ms) {
    if (PlatformUsesVirtualClock()) gVirtualNow.fetch_add(ms);
}

DWORD WINAPI GetTickCount() {
    if (PlatformUsesVirtualClock()) return gVirtualNow.load();
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Cut to 32 bits, so it wraps after about 49.7 days.
    return DWORD(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

void (*gPlatformBeforeSleep)() = nullptr;

void WINAPI Sleep(DWORD dwMilliseconds) {
    if (PlatformUsesVirtualClock()) {
        gVirtualNow.fetch_add(dwMilliseconds);
        return;
    }
    if (gPlatformBeforeSleep) gPlatformBeforeSleep();
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    struct timespec ts;
    ts.tv_sec = time_t(dwMilliseconds / 1000);
    ts.tv_nsec = long(dwMilliseconds % 1000) * 1000000L;
    // A signal leaves the remaining time in ts, and the loop sleeps just that.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
