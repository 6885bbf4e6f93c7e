/*
 * Replaces calloc with one that counts down to a single null result and otherwise passes the call
 * on to glibc; builds with AddressSanitizer keep their own allocator.
 */
#include "failing_calloc.h"

#include <cstddef>

int gCallocFailAfter = -1;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the allocator: no failure injection there.
const bool kCallocCanFail = false;
#else
const bool kCallocCanFail = true;

extern "C" void* __libc_calloc(size_t count, size_t size);

extern "C" void* calloc(size_t count, size_t size) {
    if (gCallocFailAfter == 0) {
        gCallocFailAfter = -1;
        return nullptr;
    }
    if (gCallocFailAfter > 0) --gCallocFailAfter;
    return __libc_calloc(count, size);
}
#endif
