// A new design in the editor's frame, its design view looking straight at
// a drawing plane at zoom 1 with snapping off, and queued mouse input.
#pragma once

#include <vector>

#include "editing/drag_protocol.h"
#include "model/camera.h"
#include "platform/internal/surface.h"
#include "shell/command_fixture.h"
#include "support/send_input.h"

namespace {

struct Seen {
    int32_t x, y;
    float w[3];
    int16_t event;
    float anchor[3];
    uint16_t keyFlags;
};
std::vector<Seen> gSeen;

inline void SpyHandler(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event) {
    gSeen.push_back({x, y, {wx, wy, wz}, event, {gDragAnchor.anchorX, gDragAnchor.anchorY, gDragAnchor.anchorZ},
                     gKeyFlags});
}

class DesignView : public Workbench {
protected:
    HWND view = nullptr;
    ToolHandler savedHandlers[10] = {};

    void SetUp() override {
        Workbench::SetUp();
        if (HasFatalFailure()) return;
        view = gActiveDesignView;
        ASSERT_NE(view, nullptr);
        std::copy(gDrawingToolHandlers, gDrawingToolHandlers + 10, savedHandlers);
        gShow3DTools = 0;
        settings->snapToGrid = 0;
        settings->originMarkerY = 0;
        LookAt(PlaneFront);
        gSeen.clear();
        Pump();
    }
    void TearDown() override {
        std::copy(savedHandlers, savedHandlers + 10, gDrawingToolHandlers);
        Workbench::TearDown();
    }

    // Front (plane 1): view x, y are model x, y. Floor (2): from above, view
    // x, y are model x, z. Side (3): view x, y are model -z, y.
    void LookAt(int16_t plane, float tilt = -1.0f, float turn = -1.0f) {
        settings->drawingPlane = plane;
        settings->zoom = 1.0f;
        gPerspectiveOn = 0;
        gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
        gViewTilt = tilt >= 0 ? tilt : plane == PlaneFloor ? 90.0f : 0.0f;
        gViewTurn = turn >= 0 ? turn : plane == PlaneSide ? 90.0f : 0.0f;
        SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                           &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], 0);
    }

    // A client pixel of the view as a logical pixel, and a logical pixel on the screen.
    POINT Logical(int cx, int cy) const {
        POINT p = {cx, cy};
        HDC dc = GetDC(view);
        DPtoLP(dc, &p, 1);
        ReleaseDC(view, dc);
        return p;
    }
    POINT Screen(POINT logical) const {
        HDC dc = GetDC(view);
        LPtoDP(dc, &logical, 1);
        ReleaseDC(view, dc);
        ClientToScreen(view, &logical);
        return logical;
    }
    POINT Centre() const {
        RECT c;
        GetClientRect(view, &c);
        return Logical(c.right / 2, c.bottom / 2);
    }
    static POINT Offset(POINT p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

    // Press at the first point, move through the others (each held for a few
    // polls), release there and stay: the drag loop may poll once more.
    void QueueDrag(const std::vector<POINT>& path) {
        POINT s = Screen(path[0]);
        SetCursorPos(s.x, s.y);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        for (size_t i = 1; i < path.size(); ++i) Hold(path[i], 3);
        Hold(path.back(), 3);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Hold(path.back(), 3);
    }
    void Hold(POINT logical, int polls) {
        const POINT s = Screen(logical);
        for (int i = 0; i < polls; ++i) SetCursorPos(s.x, s.y);
    }
    void QueueClick(POINT logical, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
        const POINT s = Screen(logical);
        SetCursorPos(s.x, s.y);
        SendMouseInput(down, 0, 0);
        Hold(logical, 3);
        SendMouseInput(up, 0, 0);
        Hold(logical, 3);
    }
    // Delivers the queued input and handles the mouse messages it makes,
    // leaving paints and everything else queued.
    static void RunInput() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessage(&msg);
    }

    std::vector<uint32_t> ViewPixels() const {
        PlatformDrawTarget t;
        std::vector<uint32_t> out;
        if (!PlatformQueryDrawTarget(view, false, &t) || !t.surface) return out;
        RECT c;
        GetClientRect(view, &c);
        for (int y = 0; y < c.bottom; ++y)
            for (int x = 0; x < c.right; ++x) {
                const int sx = t.origin.x + x, sy = t.origin.y + y;
                if (sx >= 0 && sy >= 0 && sx < t.surface->width && sy < t.surface->height)
                    out.push_back(t.surface->pixels[sy * t.surface->width + sx]);
            }
        return out;
    }
};

inline void ExpectPoint(const float* got, float x, float y, float z, float tolerance = 1e-3f) {
    EXPECT_NEAR(got[0], x, tolerance);
    EXPECT_NEAR(got[1], y, tolerance);
    EXPECT_NEAR(got[2], z, tolerance);
}

}  // namespace
