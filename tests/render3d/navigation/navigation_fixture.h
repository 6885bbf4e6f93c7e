// A new design in the editor's frame holding one rectangle, its design view
// in the GDI wire-frame style, queued mouse input for the navigation drags
// and a record of what each frame of a drag showed.
#pragma once

#include <set>
#include <vector>

#include "editing/grids.h"
#include "model/camera.h"
#include "platform/internal/surface.h"
#include "render3d/navigation.h"
#include "shell/command_fixture.h"
#include "shell/design_view.h"
#include "support/send_input.h"

namespace {

struct FrameSeen {
    float tilt, turn;
    float centre[3];
    float zoom;
    HCURSOR cursor;
    std::set<uint32_t> colours;  // of the view's pixels
};
std::vector<FrameSeen> gFrames;
bool gReadPixels = false;

std::vector<uint32_t> SurfacePixels(HWND window) {
    PlatformDrawTarget t;
    std::vector<uint32_t> out;
    if (!PlatformQueryDrawTarget(window, false, &t) || !t.surface) return out;
    RECT c;
    GetClientRect(window, &c);
    for (int y = 0; y < c.bottom; ++y)
        for (int x = 0; x < c.right; ++x) {
            const int sx = t.origin.x + x, sy = t.origin.y + y;
            if (sx >= 0 && sy >= 0 && sx < t.surface->width && sy < t.surface->height)
                out.push_back(t.surface->pixels[sy * t.surface->width + sx] & 0xFFFFFF);
        }
    return out;
}

void RecordFrame(HDC) {
    FrameSeen f{gViewTilt, gViewTurn, {gViewCentre[0], gViewCentre[1], gViewCentre[2]},
                gActiveDocument->settings->zoom, GetCursor(), {}};
    if (gReadPixels)
        for (uint32_t p : SurfacePixels(gActiveDesignView)) f.colours.insert(p);
    gFrames.push_back(f);
}

class NavigationView : public Workbench {
protected:
    HWND view = nullptr;

    void SetUp() override {
        Workbench::SetUp();
        if (HasFatalFailure()) return;
        view = gActiveDesignView;
        ASSERT_NE(view, nullptr);
        settings->renderStyle = 1;
        settings->viewMode = 1;
        settings->zoom = 1.0f;
        settings->navigationOption = NavControlled;
        settings->navigationSpeed = NavSpeedSlow;
        settings->gridVisible = 1;
        AddRectangle({{-40, -30, 0}, {40, -30, 0}, {40, 30, 0}, {-40, 30, 0}}, 0);
        gPerspectiveOn = 0;
        gPerspectiveScale = 6.0f;
        gViewCentre[0] = gViewCentre[1] = gViewCentre[2] = 0.0f;
        SetAngles(20.0f, 330.0f);
        gFrames.clear();
        gReadPixels = false;
        gNavigationFrameHook = RecordFrame;
        Pump();
    }
    void TearDown() override {
        gNavigationFrameHook = nullptr;
        Workbench::TearDown();
    }

    static void SetAngles(float tilt, float turn) {
        gViewTilt = tilt, gViewTurn = turn;
        SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                           &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
    }

    // The view's middle plus (dx, dy) client pixels, on the screen.
    POINT Screen(int dx, int dy) const {
        RECT c;
        GetClientRect(view, &c);
        POINT p = {c.right / 2 + dx, c.bottom / 2 + dy};
        ClientToScreen(view, &p);
        return p;
    }
    // The logical view point of a screen point.
    POINT Logical(POINT screen) const {
        ScreenToClient(view, &screen);
        HDC dc = GetDC(view);
        DPtoLP(dc, &screen, 1);
        ReleaseDC(view, dc);
        return screen;
    }

    // Cursor at the press point, button down, each offset held for a few
    // polls (stamped time, when given, moves the virtual clock), button up.
    static void Move(POINT s, DWORD time = 0) {
        SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, s.x, s.y, time);
    }
    void QueueDrag(const std::vector<POINT>& offsets, int polls = 3,
                   const std::vector<DWORD>& times = {}) {
        Move(Screen(0, 0));
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        for (size_t i = 0; i < offsets.size(); ++i) {
            const POINT s = Screen(offsets[i].x, offsets[i].y);
            Move(s, i < times.size() ? times[i] : 0);
            for (int k = 1; k < polls; ++k) Move(s);
        }
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        const POINT last = offsets.empty() ? Screen(0, 0) : Screen(offsets.back().x, offsets.back().y);
        for (int k = 0; k < 3; ++k) Move(last);
    }
    // A press in the view through the window procedure, as a user makes it.
    void PressThroughView(const std::vector<POINT>& offsets) {
        QueueDrag(offsets);
        MSG msg;
        int guard = 0;
        while (PlatformHeadlessPendingInput() && guard++ < 1000) {
            while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
                DispatchMessage(&msg);
        }
    }

    // Paints the view red, so that a repaint shows.
    void MarkView() {
        HDC dc = GetDC(view);
        RECT c;
        GetClientRect(view, &c);
        DPtoLP(dc, reinterpret_cast<POINT*>(&c), 2);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &c, red);
        DeleteObject(red);
        ReleaseDC(view, dc);
    }
    bool ViewHasRed() const {
        for (uint32_t p : SurfacePixels(view))
            if (p == 0xFF0000u) return true;
        return false;
    }
};

}  // namespace
