#include "failing_alloc.h"

#include <cstdlib>

namespace {

int gFailAfter = -1;
bool gWatching = false;
const char* gFailedCall = nullptr;
// Blocks allocated under the watch, kept without allocating.
constexpr size_t kMaxHeld = 1 << 14;
void* gHeld[kMaxHeld];
size_t gHeldCount = 0;

bool FailNow(const char* call) {
    if (gFailAfter < 0) return false;
    if (gFailAfter-- > 0) return false;
    gFailedCall = call;
    return true;
}
// Blocks are kept until the failure: what the code under test made before
// it must be gone afterwards, whatever the box it shows then allocates.
void Hold(void* p) {
    if (p && gWatching && gFailAfter >= 0 && gHeldCount < kMaxHeld) gHeld[gHeldCount++] = p;
}
void Release(void* p) {
    for (size_t i = 0; p && i < gHeldCount; ++i)
        if (gHeld[i] == p) {
            gHeld[i] = gHeld[--gHeldCount];
            return;
        }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the allocator: no failure injection there.
const bool kAllocCanFail = false;
#else
const bool kAllocCanFail = true;

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    if (FailNow("malloc")) return nullptr;
    void* p = __libc_malloc(size);
    Hold(p);
    return p;
}
void* calloc(size_t count, size_t size) {
    if (FailNow("calloc")) return nullptr;
    void* p = __libc_calloc(count, size);
    Hold(p);
    return p;
}
void* realloc(void* p, size_t size) {
    if (FailNow("realloc")) return nullptr;
    void* q = __libc_realloc(p, size);
    if (q) {
        Release(p);
        Hold(q);
    }
    return q;
}
void free(void* p) {
    Release(p);
    __libc_free(p);
}
}
#endif

AllocFailure::AllocFailure(int succeeding) {
    gHeldCount = 0;
    gFailedCall = nullptr;
    gWatching = true;
    gFailAfter = succeeding;
}
AllocFailure::~AllocFailure() {
    gFailAfter = -1;
    gWatching = false;
    gHeldCount = 0;
}
bool AllocFailure::Failed() const { return gFailedCall != nullptr; }
const char* AllocFailure::FailedCall() const { return gFailedCall ? gFailedCall : ""; }
size_t AllocFailure::Held() const { return gHeldCount; }
