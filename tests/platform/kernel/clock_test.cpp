#include "platform/win32.h"
#include "platform/internal/kernel.h"

#include <gtest/gtest.h>

#include <chrono>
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

}  // namespace
