// A design view looking straight at the front plane (logical pixels are
// model x, y), with clicks stamped in time so that only the double-clicks a
// test asks for are double-clicks.
#pragma once

#include <cmath>
#include <vector>

#include "editing/drag/drag_fixture.h"
#include "editing/drawing_tools.h"

namespace {

class DrawTools : public DesignView {
protected:
    DWORD clock = 0;

    void SetUp() override {
        DesignView::SetUp();
        clock = GetTickCount() + 2000;
    }
    // The next free moment, well past the double-click time.
    DWORD Later() { return clock += 2000; }

    // A press and release at the point at the given time.
    void ClickAt(POINT logical, DWORD time, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
        Hold(logical, 1);
        SendMouseInput(down, 0, 0, time);
        Hold(logical, 3);
        SendMouseInput(up, 0, 0, time + 5);
        Hold(logical, 3);
    }
    void Click(POINT logical) { ClickAt(logical, Later()); }
    void DoubleClick(POINT logical) {
        const DWORD t = Later();
        ClickAt(logical, t);
        ClickAt(logical, t + 60);
    }
    ObjectRecord* Only() {
        EXPECT_EQ(ObjectCount(), 1);
        return Layer()->firstObject;
    }
    void ClearLayer() {
        while (Layer()->firstObject) FreeObject(Layer()->firstObject);
    }
    float Depth() const { return settings->gridOriginZ; }
    Vec3 At(POINT p) const { return {float(p.x), float(p.y), Depth()}; }
};

}  // namespace
