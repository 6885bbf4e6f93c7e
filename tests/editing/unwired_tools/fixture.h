// The handlers no tool id reaches, driven as the drag entries drive a tool:
// the press hit-tested into gHitRecord, the drag globals set, R2_NOT around
// every call, EventDown, an erase-and-draw pair of EventDrag for each move,
// EventUp; all fed by queued mouse input. The floor is seen from above with
// model x, z on the view's logical x, y (one display unit a model unit).
#pragma once

#include <functional>
#include <string>

#include "editing/walls/fixture.h"
#include "editing/unwired_tools.h"
#include "model/window_wrappers.h"
#include "platform/internal/testing.h"

namespace {

using DrivenHandler = std::function<void(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event)>;
DrivenHandler gDriven;

void DrivenTrampoline(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event) {
    if (gDriven) gDriven(x, y, wx, wy, wz, event);
}

struct ShownMessage {
    std::string text, caption;
    UINT style;
};
std::vector<ShownMessage> gShown;
int RecordMessage(const char* text, const char* caption, UINT style) {
    gShown.push_back({text ? text : "", caption ? caption : "", style});
    return IDOK;
}

class Unwired : public Walls {
protected:
    POINT o{};  // the pixel (and model x, z) that tests measure from
    int (*savedMessage)(const char*, const char*, UINT) = nullptr;
    uint16_t savedTool = 0;

    void SetUp() override {
        Walls::SetUp();
        if (HasFatalFailure()) return;
        o = Offset(Centre(), -100, -80);
        savedMessage = gUnwiredToolMessage;
        gUnwiredToolMessage = RecordMessage;
        gShown.clear();
        savedTool = gCurrentTool;
        settings->drawFromCentre = 0;
        settings->wallThickness = 6.0f;
        // Open walls get their offset body (what a press on a wall hits).
        settings->offsetMode = 7;
        gKeyFlags = 0;
    }
    void TearDown() override {
        gUnwiredToolMessage = savedMessage;
        gUnwiredToolEntered = nullptr;
        gDriven = nullptr;
        gCurrentTool = savedTool;
        Walls::TearDown();
    }

    // The pixel of the plan point (x, z) measured from o.
    POINT P(float x, float z) const { return {o.x + int(x), o.y + int(z)}; }
    // Model x, z of a position measured from o.
    float X(const float* p) const { return p[0] - float(o.x); }
    float Z(const float* p) const { return p[2] - float(o.y); }

    // A wall through plan points measured from o.
    ObjectRecord* WallAt(std::vector<std::pair<float, float>> xz, float thickness = 6.0f, uint8_t closed = 0) {
        for (auto& p : xz) p.first += float(o.x), p.second += float(o.y);
        return Wall(xz, thickness, closed);
    }

    // Drives the handler through the drag entries over the path; Shift held
    // throughout when shift is set. The press is hit-tested first.
    void Drive(const DrivenHandler& handler, const std::vector<POINT>& path, bool shift = false,
               const std::function<void()>& more = nullptr) {
        DrainInput();
        DropMouseMessages();
        gDriven = handler;
        ToolHandler saved = gDrawingToolHandlers[2];
        gDrawingToolHandlers[2] = DrivenTrampoline;
        gCurrentTool = 302;
        if (shift) SendKeyInput(VK_SHIFT, false);
        // The press reaches the view and is taken, as the view's window
        // procedure takes it before its drag loop begins.
        const POINT s = Screen(path[0]);
        SetCursorPos(s.x, s.y);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        DropMouseMessages();
        for (size_t i = 1; i < path.size(); ++i) Hold(path[i], 3);
        Hold(path.back(), 3);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Hold(path.back(), 3);
        if (more) more();
        gHitRecord = HitRecord{};
        gHitRecord.pixelX = path[0].x;
        gHitRecord.pixelY = path[0].y;
        HitTestPressRecord(&gHitRecord);
        RunViewDragLoopFrom(path[0]);
        if (shift) SendKeyInput(VK_SHIFT, true);
        DrainInput();
        DropMouseMessages();
        gDrawingToolHandlers[2] = saved;
        gDriven = nullptr;
        gKeyFlags = 0;
    }
    // The design view's drag loop from the press pixel on.
    void RunViewDragLoopFrom(POINT press) {
        BeginViewDrag(press.x, press.y);
        POINT current = press, previous = current;
        while (IsMouseButtonDown()) {
            previous = current;
            GetWindowCursorPos(view, &current);
            ContinueViewDrag(current.x, current.y, previous.x, previous.y);
        }
        previous = current;
        GetWindowCursorPos(view, &current);
        EndViewDrag(current.x, current.y, previous.x, previous.y);
    }

    // Objects of the current layer of the type, in order.
    std::vector<ObjectRecord*> OfType(uint16_t type) {
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* obj = Layer()->firstObject; obj; obj = obj->next)
            if (obj->type == type) out.push_back(obj);
        return out;
    }
    void ExpectPlan(const PointRecord* p, float x, float z, const char* what = "") {
        EXPECT_NEAR(X(p->position), x, 1e-3f) << what;
        EXPECT_NEAR(Z(p->position), z, 1e-3f) << what;
    }
};

}  // namespace
