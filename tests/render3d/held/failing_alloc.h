// Makes malloc, calloc or realloc fail on demand inside this test program,
// and keeps the blocks allocated while a watch runs, to tell leaks.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

// False in builds whose allocator cannot be replaced (AddressSanitizer).
extern const bool kAllocCanFail;
#define SKIP_UNLESS_ALLOC_CAN_FAIL() \
    if (!kAllocCanFail) GTEST_SKIP() << "allocation failures cannot be injected in this build"

// For its lifetime: the first `succeeding` allocations succeed and the next
// one fails, once; blocks allocated before the failure and not freed since
// are counted.
class AllocFailure {
public:
    explicit AllocFailure(int succeeding);
    ~AllocFailure();
    AllocFailure(const AllocFailure&) = delete;
    AllocFailure& operator=(const AllocFailure&) = delete;

    // Whether the failure happened, and in which call ("malloc", "calloc", "realloc").
    bool Failed() const;
    const char* FailedCall() const;
    // Blocks allocated under the watch before the failure and still held.
    size_t Held() const;
};
