/*
 * Checks the global memory calls for movable blocks, whose handle must be locked to reach the
 * data, and for fixed blocks, whose handle is the data pointer. Each test follows a block through
 * locking, resizing and freeing, and the last one passes in handles that were not allocated.
 */
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool AllZero(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

TEST(GlobalMemory, MovableBlocksLockToTheirDataAndCountLocks) {
    HGLOBAL h = GlobalAlloc(GHND, 64);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 64u);
    char* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    // The handle of a movable block is not its data address, so the data is reached through
    // GlobalLock.
    EXPECT_NE(static_cast<void*>(p), h);
    EXPECT_TRUE(AllZero(p, 64));
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h));   // still locked once
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    // GlobalUnlock returns FALSE when the last lock goes and also on failure; NO_ERROR marks the
    // first case.
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));

    std::memcpy(p, "header", 7);
    HGLOBAL grown = GlobalReAlloc(h, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT);
    EXPECT_EQ(grown, h);  // the handle stays while the storage may move
    EXPECT_EQ(GlobalSize(h), 100000u);
    p = static_cast<char*>(GlobalLock(h));
    EXPECT_STREQ(p, "header");
    // GMEM_ZEROINIT has to clear the added bytes, from offset 64 on, while the text at the front
    // is kept.
    EXPECT_TRUE(AllZero(p + 64, 100000 - 64));
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
}

TEST(GlobalMemory, FixedBlocksAreTheirOwnPointers) {
    HGLOBAL h = GlobalAlloc(GPTR, 32);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_TRUE(AllZero(h, 32));
    EXPECT_FALSE(GlobalUnlock(h));
    std::memcpy(h, "fixed", 6);

    // Growing needs permission to move; without it the block stays as it was.
    EXPECT_EQ(GlobalReAlloc(h, 4096, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 32u);
    // With permission to move, the address and thus the handle may change, so only the returned
    // value is used from here on.
    HGLOBAL moved = GlobalReAlloc(h, 4096, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(static_cast<char*>(moved), "fixed");
    EXPECT_EQ(GlobalSize(moved), 4096u);
    EXPECT_EQ(GlobalReAlloc(moved, 8, 0), moved);  // shrinking stays in place
    EXPECT_EQ(GlobalSize(moved), 8u);
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, UnknownHandlesAreRefused) {
    int local = 0;
    HGLOBAL bogus = &local;
    // GlobalFree gives the handle back on failure and null on success, so freeing null counts as
    // success.
    EXPECT_EQ(GlobalFree(bogus), bogus);
    EXPECT_EQ(GlobalLock(bogus), nullptr);
    EXPECT_EQ(GlobalReAlloc(bogus, 10, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(bogus), 0u);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    // An empty block still has a handle and a pointer.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);
}

}  // namespace
