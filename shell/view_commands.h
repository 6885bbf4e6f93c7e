// The frame's view, rendering and workspace commands: view angles and
// projection, zoom, rendering style and Final Quality, drawing plane, grid
// and snap, toolboxes, catalogues and the view's settings dialogs.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The six view angles: the 2D view and the 3D camera command of each, the
// drawing plane it draws on, and its tilt and turn in degrees.
struct ViewAngle {
    uint16_t id2D, id3D;
    int16_t plane;
    float tilt, turn;
};
extern const ViewAngle kViewAngles[6];

// Runs id when it is one of these commands; true when it was (all of them
// report the command handled). A design is open: the dispatcher has checked.
bool HandleViewCommand(HWND frame, uint16_t id);
