// Test helpers of the window manager and the headless back end.
#pragma once

#include "platform/types.h"
#include "platform/internal/surface.h"

#include <string>
#include <vector>

// The screen with every visible top-level window composed onto it in z-order
// (what GetDC(NULL) reads).
PlatformSurface* PlatformComposeScreen();
// Writes the composed screen as an 8-bit RGB PNG; false (with errno kept) on failure.
bool PlatformWriteScreenPng(const char* path);
// Writes any surface as an 8-bit RGB PNG.
bool PlatformWriteSurfacePng(const PlatformSurface& surface, const char* path);

// A broadcast the headless back end recorded instead of announcing it outside the process.
struct PlatformRecordedBroadcast {
    std::string name;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
const std::vector<PlatformRecordedBroadcast>& PlatformHeadlessBroadcasts();
// Input records queued by SetCursorPos / SendInput and not yet consumed.
size_t PlatformHeadlessPendingInput();
// Whether contexts created from now on get an accumulation buffer (they do
// unless a test says otherwise).
void PlatformWglOfferAccumulation(bool offered);
// While set, ChoosePixelFormat finds no format.
void PlatformWglRefusePixelFormats(bool refused);
