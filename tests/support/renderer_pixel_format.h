// The pixel format the 3D view asks for on its window: double-buffered RGBA
// with 24 colour, 32 accumulation, 32 depth and 8 stencil bits.
#pragma once

#include "platform/win32.h"

inline PIXELFORMATDESCRIPTOR RendererDescriptor() {
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cAccumBits = 32;
    pfd.cDepthBits = 32;
    pfd.cStencilBits = 8;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}
