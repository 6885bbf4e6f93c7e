// Choosing and starting the display back end.
#include "platform/user/wm_private.h"

#include "platform/internal/kernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Picks the display back end, headless when CARVETTE_BACKEND says so and SDL otherwise, and starts
// it on the first call to WmBackend. A back end that is missing or fails to start ends the
// program, so callers of WmBackend get a started one. Its flush, if it has one, also becomes
// gPlatformBeforeSleep.
const PlatformBackend* StartBackend() {
    const char* name = std::getenv("CARVETTE_BACKEND");
    const PlatformBackend* backend = nullptr;
    if (name && std::strcmp(name, "headless") == 0) {
        backend = &gPlatformHeadlessBackend;
    } else if (&gPlatformSdlBackend) {
        backend = &gPlatformSdlBackend;
    } else {
        std::fprintf(stderr,
                     "carvette: the SDL2 display back end is not available in this build; "
                     "set CARVETTE_BACKEND=headless\n");
        std::exit(1);
    }
    std::string error;
    if (!backend->start(&error)) {
        std::fprintf(stderr, "carvette: the %s display back end cannot start: %s\n", backend->name, error.c_str());
        std::exit(1);
    }
    if (backend->flush) gPlatformBeforeSleep = backend->flush;
    return backend;
}

}  // namespace

// The static runs StartBackend once; later calls reuse its result.
const PlatformBackend* WmBackend() {
    static const PlatformBackend* backend = StartBackend();
    return backend;
}

const PlatformBackend* PlatformGetBackend() { return WmBackend(); }

bool WmPumpInput(bool wait, DWORD timeoutMs) {
    const PlatformBackend* backend = WmBackend();
    // Whatever was drawn is on the screen before the program waits for input.
    if (wait && backend->flush) backend->flush();
    return backend->pump(wait, timeoutMs);
}
