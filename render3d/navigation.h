// Navigation drags of the 3D view: fly around, look around, walk and zoom.
// Each is a modal loop from the press until both mouse buttons are up that
// changes the camera in place and shows a light-grey line drawing of grid
// and wire frame, built in a monochrome back buffer (gBackBufferDC) and
// copied to the view after every change. On release the view is repainted
// once in its rendering style.
//
// They work on gActiveDesignView and gActiveDocument; the caller has
// captured the mouse.
#pragma once

#include <cstdint>

#include "model/design_reader.h"
#include "platform/win32.h"

// ToolId values of the navigation tools.
enum : uint16_t { ToolZoom = 205, ToolFlyAround = 500, ToolWalkThrough = 501, ToolLookAround = 502 };

// NavigationMode (settings +384) and NavigationSpeed (+386).
enum : uint16_t {
    NavContinuous = 4,
    NavControlled = 5,
    NavSpeedSlow = 6,
    NavSpeedNormal = 7,
    NavSpeedFast = 8,
};

// The zoom factor remembered for the 3D views; the 3D view commands copy
// it back into the design's zoom.
inline float& gView3DZoom = gSaved3DZoom;

// Called after each copy of the back buffer to the view (tests watch the
// drag through it); null normally.
extern void (*gNavigationFrameHook)(HDC viewDC);

// Fly around (tool 500) or look around (502), read from gCurrentTool on
// every iteration: the camera follows each mouse movement.
void FlyAroundControlled();
// The same, moving on while the cursor is held away from the press point.
void FlyAroundContinuous();
// Walk (501): the view centre moves in the horizontal plane.
void WalkControlled();
void WalkContinuous();
// Zoom (205): up zooms in, down out; in perspective outside camera mode the
// centre moves along the view direction instead.
void ZoomWithMouse();

// Divisor of the Continuous offsets: 16 slow, 8 normal, 4 fast, 8 otherwise.
int32_t NavigationSpeedDivisor(uint16_t speed);
// One step of the angle wrap: below 0 gains 360, above 359 loses 360.
float WrapNavigationAngle(float angle);
// The walk's move of the centre for the offset (dx, dy), by the angles at
// the press; continuous reverses every sign.
void ApplyWalkStep(float* centre, float turn0, float tilt0, int32_t dx, int32_t dy,
                   bool continuous);
