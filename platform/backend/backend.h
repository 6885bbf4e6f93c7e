// The display seam: what the window manager needs from a display back end.
// One implementation per file (headless.cpp, sdl.cpp); chosen once at start
// from CARVETTE_BACKEND ("headless", else SDL2).
#pragma once

#include "platform/types.h"
#include "platform/user.h"
#include "platform/internal/surface.h"

#include <string>

struct PlatformBackend {
    const char* name;
    // Starts the back end; false when it cannot run (the message says why).
    bool (*start)(std::string* error);
    // A top-level window got its surface (or a new size of it): create or resize
    // its native window. Screen rectangle of the whole window.
    void (*openWindow)(HWND top, const RECT& screen);
    void (*closeWindow)(HWND top);
    void (*moveWindow)(HWND top, const RECT& screen);
    void (*showWindow)(HWND top, bool visible);
    // A rectangle of a top-level window's surface changed (surface coordinates).
    void (*present)(HWND top, const RECT& rect);
    // Turns pending native input into layer input (PlatformInput* of wm.h).
    // With wait, blocks until something arrives or timeoutMs passes (timeoutMs
    // 0xFFFFFFFF: no limit). Returns true when it delivered anything. A back end
    // that can never deliver more input fails loudly instead of blocking forever.
    bool (*pump)(bool wait, DWORD timeoutMs);
    void (*setTitle)(HWND top, const char* text);
    void (*setCursor)(HCURSOR cursor);
    SIZE (*screenSize)();
    // Moves the desktop's cursor (SetCursorPos); the layer's own position follows
    // through PlatformInputMouseMove when the back end reports it.
    void (*warpCursor)(POINT screen);
    // The layer's capture began (a window) or ended (null): keep the native mouse
    // grabbed while it lasts.
    void (*setCapture)(HWND top);
    // A broadcast of a registered message, announced outside the process.
    void (*announceBroadcast)(const char* name, UINT msg, WPARAM wParam, LPARAM lParam);
    // Queues input records (SendInput); returns how many were taken.
    UINT (*sendInput)(UINT count, const INPUT* inputs);
    // Shows changes the back end is still holding back (null when it holds none).
    void (*flush)();
};

// The back end in use, started on first need.
const PlatformBackend* PlatformGetBackend();

// The implementations. The SDL2 one is weak: its address is null until sdl.cpp is built in.
extern const PlatformBackend gPlatformHeadlessBackend;
extern const PlatformBackend gPlatformSdlBackend __attribute__((weak));
