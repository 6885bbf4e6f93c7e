// The workbench with input queued as a user gives it: clicks on tool
// buttons and presses in the design view at model points.
#pragma once

#include "editing/hit_testing.h"
#include "editing/selection/boxes.h"
#include "model/bounds.h"
#include "render3d/render_window.h"
#include "shell/command_fixture.h"
#include "shell/design_view.h"
#include "shell/pointer_tool.h"
#include "shell/status_bar.h"
#include "shell/toolbar.h"
#include "shell/view_state.h"
#include "support/memory_canvas.h"
#include "support/send_input.h"

namespace {

class Desk : public Workbench {
protected:
    void SetUp() override {
        gCurrentTool = 0xFFFF;
        gActiveToolButton = gHotToolButton = nullptr;
        gContextHelpMode = 0;
        gSwallowNextClick = 0;
        Workbench::SetUp();
        if (HasFatalFailure()) return;
        // The wire frame, painted by the view itself, with no render window over it.
        settings->viewMode = 1;
        settings->renderStyle = StyleWireFrame;
        if (gRenderWnd) ShowWindow(gRenderWnd, SW_HIDE);
        gAppActive = 1;
    }

    static HWND Button(HWND toolbox, uint16_t tool) { return GetDlgItem(toolbox, tool); }

    // A press and release at a screen point; polls between them find the
    // button down (the pads) before the release arrives.
    static void ClickAt(POINT screen, bool shift = false, std::initializer_list<WORD> answer = {}) {
        Sleep(1000);  // never a double-click with the press before
        if (shift) SendKeyInput(VK_SHIFT, false);
        SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen.x, screen.y);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        for (int i = 0; i < 8; ++i) SendMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        if (shift) SendKeyInput(VK_SHIFT, true);
        Answer(answer);
        Pump();
    }

    static POINT Centre(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    static void ClickButton(HWND toolbox, uint16_t tool, std::initializer_list<WORD> answer = {}) {
        HWND button = Button(toolbox, tool);
        ASSERT_NE(button, nullptr) << tool;
        ASSERT_EQ(WindowFromPoint(Centre(button)), button) << tool;
        ClickAt(Centre(button), false, answer);
    }

    // The screen point of a model point in the design view.
    static POINT ScreenOf(float x, float y, float z) {
        ProjectModelPoint(&x, &y, &z);
        POINT p = {ClampedPixel(x), ClampedPixel(y)};
        HDC dc = GetDC(gActiveDesignView);
        LPtoDP(dc, &p, 1);
        ReleaseDC(gActiveDesignView, dc);
        ClientToScreen(gActiveDesignView, &p);
        return p;
    }

    static HCURSOR ViewCursor() {
        return reinterpret_cast<HCURSOR>(GetClassLong(gActiveDesignView, GCL_HCURSOR));
    }

    // A rectangle with its stored boxes, as the factories leave it.
    static ObjectRecord* AddBoxed(std::initializer_list<Vec3> corners, uint8_t selected) {
        ObjectRecord* object = AddRectangle(corners, selected);
        object->pointCount = 4;
        FitStoredBoxes(object);
        return object;
    }
};

}  // namespace
