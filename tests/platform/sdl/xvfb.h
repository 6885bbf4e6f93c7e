// A private X server for one test process: Xvfb on a display number it picks
// itself (-displayfd), stopped by its process id.
#pragma once

#include <string>
#include <sys/types.h>

struct XvfbServer {
    pid_t pid = -1;
    int display = -1;
    std::string error;  // why it could not start

    // Starts a server with one screen of the given size and depth 24 and points
    // DISPLAY at it. False when Xvfb is missing or did not come up.
    bool Start(int width, int height);
    void Stop();
    ~XvfbServer() { Stop(); }
};

// The full path of a program found on PATH, empty when there is none.
std::string FindProgram(const char* name);

#include "platform/types.h"

struct _XDisplay;
// Compares a screen rectangle of the X display with the layer's composed screen.
// Returns how many pixels differ; *first receives the first differing screen point.
int CountScreenDifferences(_XDisplay* display, const RECT& screen, POINT* first);
