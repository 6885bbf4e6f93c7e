#include "platform/win32.h"
#include "platform/internal/kernel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

TEST(VirtualClock, OnlySleepAndTheLayerMoveIt) {
    ASSERT_TRUE(PlatformUsesVirtualClock());  // the tests run headless
    EXPECT_EQ(GetTickCount(), kPlatformVirtualClockStart);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(GetTickCount(), kPlatformVirtualClockStart);

    auto before = std::chrono::steady_clock::now();
    Sleep(1000);  // a splash wait costs no real time
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(GetTickCount(), kPlatformVirtualClockStart + 1000);

    PlatformAdvanceVirtualClock(550);
    Sleep(0);
    EXPECT_EQ(GetTickCount(), kPlatformVirtualClockStart + 1550);
}

// Outside the headless back end the tick count is the real monotonic clock;
// the check runs in a fresh process that sees another back end.
TEST(RealClock, FollowsRealTimeOutsideTheHeadlessBackEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("CARVETTE_BACKEND", "sdl", 1);
    EXPECT_EXIT(
        {
            DWORD before = GetTickCount();
            auto start = std::chrono::steady_clock::now();
            Sleep(60);
            auto elapsed = std::chrono::steady_clock::now() - start;
            DWORD ticks = GetTickCount() - before;
            bool ok = !PlatformUsesVirtualClock() && elapsed >= std::chrono::milliseconds(60) &&
                      ticks >= 50 && ticks < 5000;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    setenv("CARVETTE_BACKEND", "headless", 1);
}

}  // namespace
