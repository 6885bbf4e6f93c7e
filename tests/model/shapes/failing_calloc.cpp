#include "failing_calloc.h"

#include <cstddef>

extern "C" void* __libc_calloc(size_t count, size_t size);

int gCallocFailAfter = -1;

extern "C" void* calloc(size_t count, size_t size) {
    if (gCallocFailAfter == 0) {
        gCallocFailAfter = -1;
        return nullptr;
    }
    if (gCallocFailAfter > 0) --gCallocFailAfter;
    return __libc_calloc(count, size);
}
