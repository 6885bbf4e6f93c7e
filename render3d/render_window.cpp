/*
 * Makes the OpenGL context for the render window, answers its messages and supplies the steps of a
 * frame. WM_PAINT drops the face lists and calls RenderScene3D, which comes back here to fit the
 * window, begin the frame, swap the buffers and park. SetUpContext fills the context, DC and
 * accumulation globals and DeleteContext clears them; the GL calls in between name no context and
 * rely on this one being current.
 */
#include "render3d/render_window.h"

#include <GL/gl.h>

#include "model/camera.h"
#include "model/document.h"
#include "model/records.h"
#include "render3d/face_lists.h"
#include "render3d/scene_render.h"
#include "render3d/shading.h"
#include "shell/keyboard.h"
#include "shell/status_bar.h"

HWND gRenderWnd = nullptr;
HDC gGLDC = nullptr;
HGLRC gGLContext = nullptr;
uint8_t gGLHasAccum = 0;

namespace {

DesignSettings* ActiveSettings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

void ShowOpenGLError(const char* text) { MessageBox(nullptr, text, "OpenGL Error", MB_OK); }

// Pixel format, context and its accumulation buffer on the window's DC.
void SetUpContext(HWND hwnd) {
    // Done before the handle test, so the light cosines are refreshed even when no context can be
    // made.
    UpdateLightDirection();
    if (!hwnd) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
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
    // The descriptor is a wish: ChoosePixelFormat returns the nearest format the device has, which
    // may lack the accumulation bits asked for.
    const int format = ChoosePixelFormat(dc, &pfd);
    if (!format) ShowOpenGLError("ChoosePixelFormat failed");
    SetPixelFormat(dc, format, &pfd);
    gGLContext = wglCreateContext(dc);
    if (!gGLContext) ShowOpenGLError("OpenGL failed to create the rendering context");
    wglMakeCurrent(dc, gGLContext);
    gGLHasAccum = 0;
    if (gGLContext) {
        // Asks the live context what it really got. The query needs a current context, so it must
        // follow wglMakeCurrent.
        GLint bits = 0;
        glGetIntegerv(GL_ACCUM_RED_BITS, &bits);
        gGLHasAccum = bits > 0;
    }
    gGLDC = dc;
    ReleaseDC(hwnd, dc);
}

void DeleteContext(HWND hwnd) {
    if (gGLContext) {
        HDC dc = GetDC(hwnd);
        if (dc) {
            // The context is released from the thread before it is deleted.
            wglMakeCurrent(dc, nullptr);
            wglDeleteContext(gGLContext);
            ReleaseDC(hwnd, dc);
        }
    }
    // The globals are cleared even if no context or DC was there, so the tests in RenderScene3D
    // then fail and nothing is drawn.
    gGLContext = nullptr;
    gGLDC = nullptr;
    gGLHasAccum = 0;
    if (hwnd == gRenderWnd) gRenderWnd = nullptr;
}

SIZE ClientSize(HWND window) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

}  // namespace

// Messages that break out of the switch still reach DefWindowProc; those that return 0 end here.
LRESULT CALLBACK RenderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: SetUpContext(hwnd); break;
        case WM_DESTROY: DeleteContext(hwnd); break;
        case WM_PAINT: {
            RECT update;
            // Must come before BeginPaint, which empties the update region. With nothing to update
            // there is no render.
            if (!GetUpdateRect(hwnd, &update, FALSE)) return 0;
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            // DrawSceneGL builds faces when gFaceList is null, so freeing the lists makes this
            // paint show the design as it is now.
            FreeFaceLists();
            RenderScene3D(hwnd, &update, 1);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_KEYDOWN: HandleKeyDown(wParam, lParam); break;
        case WM_MOUSEMOVE:
            if (gLastStatusId != -1) {
                ShowStatusHelp(-1);
                return 0;
            }
            break;
        case WM_LBUTTONDOWN: return 0;
        case WM_RBUTTONDOWN:
            // RDW_UPDATENOW sends WM_PAINT at once, so the render is finished before this message
            // returns.
            if (gPerspectiveScale == 1.0f && gRenderWnd)
                RedrawWindow(gRenderWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            return 0;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void FitRenderWindow(HWND window) {
    if (!window || !gActiveDocument || !gActiveDesignView || !gActiveDocument->settings) return;
    const SIZE size = ClientSize(gActiveDesignView);
    MoveWindow(window, 0, 0, size.cx, size.cy, TRUE);
}

void ParkRenderWindow() {
    if (gRenderWnd) {
        MoveWindow(gRenderWnd, 10000, 10000, 100, 100, FALSE);
        // The repaint its fit asked for is the render just done: another
        // would fit, render and park it again without end.
        ValidateRect(gRenderWnd, nullptr);
    }
    if (gActiveDesignView) ValidateRect(gActiveDesignView, nullptr);
}

void LoadRenderProjection() {
    SIZE size = ClientSize(gRenderWnd);
    // glOrtho rejects a range of zero width or height, so an empty client counts as one pixel.
    if (size.cx < 1) size.cx = 1;
    if (size.cy < 1) size.cy = 1;
    const int hw = size.cx / 2, hh = size.cy / 2;
    const double depth = static_cast<double>(gPerspectiveDistance) + 10000.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Adding the full size to the halved edge keeps one unit a pixel for odd sizes: 801 x 601
    // gives -400 to 401 across and -301 to 300 upwards.
    glOrtho(-hw, -hw + size.cx, hh - size.cy, hh, -depth, depth);
}

void BeginRenderFrame() {
    DesignSettings* settings = ActiveSettings();
    if (!gRenderWnd || !settings) return;
    SIZE size = ClientSize(gRenderWnd);
    if (size.cy == 0) size.cy = 1;
    glViewport(0, 0, size.cx, size.cy);
    glClearColor(1, 1, 1, 1);
    // Sets the value that RenderFinalQuality's clear of the accumulation buffer writes.
    if (gFinalQuality) glClearAccum(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DITHER);
    // In Final Quality the passes draw their own shifted backdrops instead.
    if (!gFinalQuality) DrawBackdropAsHiddenLine(0, 0);
    // Must follow the backdrop, which leaves its own projection and model-view matrices loaded.
    LoadRenderProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void SwapRenderBuffers() {
    if (!gRenderWnd) return;
    glFlush();
    HDC dc = GetDC(gRenderWnd);
    if (!dc) return;
    SwapBuffers(dc);
    ReleaseDC(gRenderWnd, dc);
}
