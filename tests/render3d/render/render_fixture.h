// The editor's frame with one new design whose 3D view renders through the
// render window on OSMesa: a front camera at zoom 1 and the view's window
// origin at (0, 0), so that a model point (x, y) lands on view pixel (x, y);
// renders counted at the render window and read back from its frame.
#pragma once

#include <sys/stat.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "model/camera.h"
#include "model/object_copy.h"
#include "model/output_redirection.h"
#include "model/records.h"
#include "model/settings.h"
#include "render3d/bmp_bytes.h"
#include "render3d/face_lists.h"
#include "render3d/face_records.h"
#include "render3d/render_window.h"
#include "render3d/scene_render.h"
#include "render3d/shading.h"
#include "render3d/view_colors.h"
#include "shell/command_fixture.h"
#include "shell/design_view_paint.h"
#include "support/view_cameras.h"

namespace {

int gRenders = 0;
WNDPROC gRenderProc = nullptr;

// Counts the paints of the render window that have something to render.
LRESULT CALLBACK CountingRenderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && GetUpdateRect(hwnd, nullptr, FALSE)) ++gRenders;
    return CallWindowProc(gRenderProc, hwnd, msg, wParam, lParam);
}

class RenderTest : public Workbench {
protected:
    void SetUp() override {
        Workbench::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(gRenderWnd, nullptr);
        ASSERT_NE(gGLContext, nullptr);
        gRenderProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(gRenderWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingRenderProc)));
        FrontView();
        gPerspectiveScale = 6.0f;
        settings->zoom = 1.0f;
        settings->gridVisible = 0;
        settings->renderStyle = StyleShadedColors;
        settings->viewMode = 2;
        UpdateLightDirection();
        Pump();
        HDC dc = GetDC(gActiveDesignView);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        ReleaseDC(gActiveDesignView, dc);
        gRenders = 0;
    }
    void TearDown() override {
        gFinalQuality = 0;
        gNavigating = 0;
        gDrawToOutputDC = 0;
        Workbench::TearDown();
    }

    // A filled rectangle (x0, y0)-(x1, y1) at depth z in the current layer.
    static ObjectRecord* AddFace(float x0, float y0, float x1, float y1, float z = 0) {
        ObjectRecord* o = MakePlainObject(ObjPolygon, 1, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, 0, Layer());
        const uint16_t red[3] = {0xC0C0, 0x3030, 0x3030};
        for (int i = 0; i < 3; ++i) o->colourA[i] = o->colourC[i] = red[i];
        ComputeObjectBounds(o);
        return o;
    }
    // The client size of the render window as it was laid over the view.
    static SIZE ViewSize() {
        RECT r;
        GetClientRect(gActiveDesignView, &r);
        return SIZE{r.right, r.bottom};
    }
    // Renders the way the render window's paint does.
    static void Render() {
        FreeFaceLists();
        RenderScene3D(gRenderWnd, nullptr, 1);
    }
    // The last rendered frame, 0x00RRGGBB top-down, view size.
    static std::vector<uint32_t> Frame() {
        const SIZE size = ViewSize();
        glFinish();
        std::vector<uint8_t> rgb(size_t(size.cx) * size.cy * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.cx, size.cy, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        std::vector<uint32_t> out(size_t(size.cx) * size.cy);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const uint8_t* p = &rgb[(size_t(size.cy - 1 - y) * size.cx + x) * 3];
                out[size_t(y) * size.cx + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        return out;
    }
    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y) {
        return frame[size_t(y) * ViewSize().cx + x];
    }
    // Pixels that are not white, and their box (left, top, right, bottom).
    static int Marked(const std::vector<uint32_t>& frame, RECT* box = nullptr, uint32_t only = 0xFFFFFFFF) {
        const SIZE size = ViewSize();
        int count = 0;
        RECT r = {size.cx, size.cy, -1, -1};
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const uint32_t p = frame[size_t(y) * size.cx + x];
                if (p == 0xFFFFFF || (only != 0xFFFFFFFF && p != only)) continue;
                ++count;
                r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x), r.bottom = std::max<LONG>(r.bottom, y);
            }
        if (box) *box = r;
        return count;
    }
    // Writes TEXTURES/<folder>/<file> in the working folder.
    bool WriteTexture(const std::string& folder, const std::string& file, const std::vector<uint8_t>& bytes) {
        const std::string textures = dir + "/TEXTURES", sub = textures + "/" + folder;
        mkdir(textures.c_str(), 0755);
        mkdir(sub.c_str(), 0755);
        return WriteBytes(sub + "/" + file, bytes);
    }
};

}  // namespace
