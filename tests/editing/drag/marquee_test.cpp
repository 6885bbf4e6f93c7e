// The marquee and the origin markers, pressed with the pointer tool.
#include "drag_fixture.h"

#include "editing/marquee.h"
#include "model/selection.h"

namespace {

class Markers : public DesignView {
protected:
    void SetUp() override {
        DesignView::SetUp();
        gCurrentTool = 200;
        settings->renderStyle = StyleWireFrame;
    }
    // Puts the model point at logical (0, 0) and returns that pixel.
    POINT Over(float x, float y, float z) {
        gViewCentre[0] = x, gViewCentre[1] = y, gViewCentre[2] = z;
        return {0, 0};
    }
};

TEST_F(Markers, ClicksLockAndUnlockAnAxisButNotTheActivePlanesDepthAxis) {
    struct Case {
        int16_t plane;
        uint8_t lockedBefore;
        bool releaseInside;
        uint8_t lockedAfter;
    };
    const Case cases[] = {{PlaneFloor, 0, true, 1}, {PlaneFloor, 0, false, 0}, {PlaneFloor, 1, true, 0},
                          {PlaneFront, 1, true, 1}};
    for (const Case& c : cases) {
        LookAt(PlaneFloor);  // the top view: the z marker lies at (0, z0)
        settings->drawingPlane = c.plane;
        settings->originMarkerZ = c.lockedBefore;
        const POINT m = Over(0, settings->gridOriginY, settings->gridOriginZ);
        ValidateRect(view, nullptr);
        if (c.releaseInside) QueueClick(m);
        else QueueDrag({m, Offset(m, 30, 30)});
        RunInput();
        EXPECT_EQ(+settings->originMarkerZ, c.lockedAfter) << c.plane << " " << int(c.lockedBefore);
        EXPECT_EQ(+settings->gridOriginZ, -1080.0f);
        RECT update;
        EXPECT_TRUE(GetUpdateRect(view, &update, FALSE)) << "the view is repainted";
    }
}

TEST_F(Markers, ALockedMarkerIsDraggedInItsViewsOnlyAndTheZMarkerStopsAtTheExtents) {
    // The front view cannot drag the z marker: the press is a click, the lock stays.
    LookAt(PlaneFront);
    settings->originMarkerZ = 1;
    POINT m = Over(0, settings->gridOriginY, settings->gridOriginZ);
    QueueDrag({m, Offset(m, 0, 200)});
    RunInput();
    EXPECT_EQ(+settings->originMarkerZ, 1);
    EXPECT_EQ(+settings->gridOriginZ, -1080.0f);
    // From above it moves along z, held to the extents; set only at the release.
    LookAt(PlaneFloor);
    m = Over(0, settings->gridOriginY, settings->gridOriginZ);
    QueueDrag({m, Offset(m, 0, -100), Offset(m, 0, -400)});
    RunInput();
    EXPECT_EQ(+settings->gridOriginZ, +settings->extentTop);
    EXPECT_EQ(gMarkerValue, +settings->extentTop);
    // In a 3D view the y marker moves without limit.
    LookAt(PlaneFloor, 20.0f, 330.0f);
    settings->originMarkerY = 1;
    settings->extentTop = -100.0f;
    m = Over(0, settings->gridOriginY, 0);
    QueueDrag({m, Offset(m, 0, -300), Offset(m, 0, -1400)});
    RunInput();
    EXPECT_LT(+settings->gridOriginY, +settings->extentTop);
}

TEST_F(Markers, AMarqueeSelectsWhatItEnclosesAndTogglesWithShift) {
    const POINT c = Offset(Centre(), 80, 60);
    const float x = float(c.x), y = float(c.y);
    ObjectRecord* inside = AddRectangle({{x, y, -1080}, {x + 20, y, -1080}, {x + 20, y + 20, -1080}}, 0);
    ObjectRecord* outside = AddRectangle({{x + 90, y, -1080}, {x + 99, y, -1080}, {x + 99, y + 9, -1080}}, 0);
    QueueDrag({Offset(c, -10, -10), Offset(c, 40, 40)});
    RunInput();
    EXPECT_TRUE(IsObjectSelected(inside));
    EXPECT_FALSE(IsObjectSelected(outside));
    SetObjectSelection(outside, SelSelect, 0);
    SendKeyInput(VK_SHIFT, false);
    QueueDrag({Offset(c, -10, -10), Offset(c, 40, 40)});
    RunInput();
    SendKeyInput(VK_SHIFT, true);
    Pump();
    EXPECT_FALSE(IsObjectSelected(inside)) << "toggled off";
    EXPECT_TRUE(IsObjectSelected(outside)) << "Shift keeps the rest";
}

}  // namespace
