// Makes calloc fail on demand inside this test program, so that the
// allocation failures of the model can be reached.
#pragma once

#include <gtest/gtest.h>

// While set to n >= 0, the next n calls of calloc succeed and the one after
// them fails, once; -1 (the default) never fails.
extern int gCallocFailAfter;

// False in builds whose allocator cannot be replaced (AddressSanitizer).
extern const bool kCallocCanFail;
#define SKIP_UNLESS_CALLOC_CAN_FAIL() \
    if (!kCallocCanFail) GTEST_SKIP() << "allocation failures cannot be injected in this build"

// Sets the countdown for its lifetime.
class CallocFailure {
public:
    explicit CallocFailure(int succeeding) { gCallocFailAfter = succeeding; }
    ~CallocFailure() { gCallocFailAfter = -1; }
    CallocFailure(const CallocFailure&) = delete;
    CallocFailure& operator=(const CallocFailure&) = delete;
};
