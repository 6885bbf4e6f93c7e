// Orthographic cameras of the drawing tests, centred on the model origin.
#pragma once

#include "model/camera.h"

inline void SetTiltCamera(float tilt, float cosTilt, float sinTilt) {
    gViewTilt = tilt;
    gViewTurn = 0.0f;
    gViewTrig[kTrigCosTilt] = cosTilt;
    gViewTrig[kTrigSinTilt] = sinTilt;
    gViewTrig[kTrigCosTurn] = 1.0f;
    gViewTrig[kTrigSinTurn] = 0.0f;
    gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
    gPerspectiveOn = 0;
    gPerspectiveScale = 1.0f;
    gPerspectiveDistance = 600.0f;
}
// Model x, y on pixel x, y.
inline void FrontView() { SetTiltCamera(0.0f, 1.0f, 0.0f); }
// Model x, z on pixel x, y.
inline void TopView() { SetTiltCamera(90.0f, 0.0f, 1.0f); }
