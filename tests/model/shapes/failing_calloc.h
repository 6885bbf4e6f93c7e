// Makes calloc fail on demand inside this test program, so that the
// allocation failures of the model can be reached.
#pragma once

// While set to n >= 0, the next n calls of calloc succeed and the one after
// them fails, once; -1 (the default) never fails.
extern int gCallocFailAfter;

// Sets the countdown for its lifetime.
class CallocFailure {
public:
    explicit CallocFailure(int succeeding) { gCallocFailAfter = succeeding; }
    ~CallocFailure() { gCallocFailAfter = -1; }
    CallocFailure(const CallocFailure&) = delete;
    CallocFailure& operator=(const CallocFailure&) = delete;
};
