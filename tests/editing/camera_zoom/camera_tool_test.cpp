// The camera tool: placement, the return to the previous tool after a short
// drag, the Shift constraint and the inverting field-of-view wedge.
#include "editing/drag/drag_fixture.h"

#include <algorithm>
#include <cmath>

#include "editing/camera_tool.h"
#include "model/units.h"

namespace {

// Checks the camera tool at two levels: direct calls to TrackCameraTool with chosen model points,
// and a queued mouse drag that passes through the view's own input handling. The fixture looks at
// the floor plane at a scale of one to one, so drag lengths can be written as plain numbers.
// Anchor stores the press point in gDragAnchor and Release sends the matching button-up, so Anchor
// has to come first. Results are read from the globals gCameraPlacement, gCurrentTool and
// gViewCaptured.
constexpr uint16_t kCameraTool = 210, kPointerTool = 200;

class CameraTool : public DesignView {
protected:
    void SetUp() override {
        DesignView::SetUp();
        if (HasFatalFailure()) return;
        LookAt(PlaneFloor);
        // One display unit per model unit.
        settings->worldUnit = UnitInches;
        settings->drawingScale = 72.0f;
        gKeyFlags = 0;
        gCurrentTool = kCameraTool;
        gPreviousTool = kPointerTool;
        // The -1 is a marker: a test that still finds it in x knows that no camera was placed.
        gCameraPlacement = {-1.0f, -1.0f, -1.0f};
    }
    void TearDown() override {
        gKeyFlags = 0;
        DesignView::TearDown();
    }
    void Anchor(float x, float z) {
        gDragAnchor.anchorX = x;
        gDragAnchor.anchorY = 0.0f;
        gDragAnchor.anchorZ = z;
    }
    bool Release(float x, float z) { return TrackCameraTool(0, 0, x, 0.0f, z, EventUp); }
};

// The drag gives only the direction; its length decides just whether a camera is placed. Drags of
// 100 and of 5 along +x both put it 75 from the anchor, at (95, 30), while 4.99 falls short and
// selects the previous tool.
TEST_F(CameraTool, ReleasePlacesTheCameraOrReturnsToThePreviousTool) {
    struct Case {
        float dx, dz;
        bool shift;
        bool placed;
        float cameraDx, cameraDz, heading;
    };
    const Case cases[] = {
        // Due +x: from P to A points to -x, heading 270, camera 75 toward P.
        {100.0f, 0.0f, false, true, 75.0f, 0.0f, 270.0f},
        {5.0f, 0.0f, false, true, 75.0f, 0.0f, 270.0f},
        // Toward +z on the plan: heading 180.
        {0.0f, 40.0f, false, true, 0.0f, 75.0f, 180.0f},
        // Shift makes (3, 10) a drag of (0, 10).
        {3.0f, 10.0f, true, true, 0.0f, 75.0f, 180.0f},
        {4.99f, 0.0f, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz << (c.shift ? " shift" : ""));
        // Set again for each case, because a drag that is too short changes the tool.
        gCurrentTool = kCameraTool;
        gCameraPlacement = {-1.0f, -1.0f, -1.0f};
        gKeyFlags = c.shift ? MK_SHIFT : 0;
        Anchor(20.0f, 30.0f);
        // Set beforehand so that the check below proves the release clears it, whether or not a
        // camera is placed.
        gViewCaptured = 1;
        EXPECT_EQ(Release(20.0f + c.dx, 30.0f + c.dz), c.placed);
        EXPECT_EQ(gViewCaptured, 0u);
        if (c.placed) {
            EXPECT_EQ(gCurrentTool, kCameraTool);
            EXPECT_NEAR(gCameraPlacement.x, 20.0f + c.cameraDx, 1e-3f);
            EXPECT_NEAR(gCameraPlacement.z, 30.0f + c.cameraDz, 1e-3f);
            EXPECT_NEAR(gCameraPlacement.heading, c.heading, 1e-3f);
        } else {
            EXPECT_EQ(gCurrentTool, kPointerTool);
            EXPECT_EQ(gCameraPlacement.x, -1.0f);
        }
    }
}

TEST_F(CameraTool, OnlyTheReleaseAnswers) {
    Anchor(0.0f, 0.0f);
    EXPECT_FALSE(TrackCameraTool(0, 0, 50.0f, 0.0f, 0.0f, EventDown));
    EXPECT_FALSE(TrackCameraTool(0, 0, 50.0f, 0.0f, 0.0f, EventDrag));
    EXPECT_EQ(gCameraPlacement.x, -1.0f);
    gActiveDocument->settings = nullptr;
    // Without document settings even a long drag is refused, and the camera tool stays selected.
    // The check is not a fatal one, so the pointer is restored even if it fails.
    EXPECT_FALSE(Release(50.0f, 0.0f));
    gActiveDocument->settings = settings;
    EXPECT_EQ(gCurrentTool, kCameraTool);
}

TEST_F(CameraTool, WedgeIsSixTenthsOfItsLengthEachSideAndDrawnTwiceIsGone) {
    Pump();
    const POINT a = Centre();
    // On the floor plane the view's vertical axis is model z, so the pixel row goes into the
    // anchor's z.
    Anchor(float(a.x), float(a.y));
    const std::vector<uint32_t> before = ViewPixels();
    TrackCameraTool(0, 0, float(a.x + 100), 0.0f, float(a.y), EventDrag);
    // The base lies across the drag at P; just inside it the wedge spans
    // nearly 2 * 0.6 * 100 pixels.
    RECT client;
    GetClientRect(view, &client);
    HDC dc = GetDC(view);
    // One unit inside the base at a.x + 100. The pixel array is indexed by device position, so the
    // logical point is converted first.
    POINT column = {a.x + 99, a.y};
    LPtoDP(dc, &column, 1);
    ReleaseDC(view, dc);
    const std::vector<uint32_t> drawn = ViewPixels();
    ASSERT_EQ(drawn.size(), size_t(client.right) * client.bottom);
    // Finds the first and last rows of that column that changed; the mask ignores the high byte,
    // which holds no colour. If no row changed, first stays -1 and the assertion stops the test.
    int first = -1, last = -1;
    for (int y = 0; y < client.bottom; ++y)
        if ((drawn[size_t(y) * client.right + column.x] & 0xFFFFFF) != (before[size_t(y) * client.right + column.x] & 0xFFFFFF)) {
            if (first < 0) first = y;
            last = y;
        }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first + 1, 120, 3);
    EXPECT_NEAR((first + last) / 2.0, column.y, 2.0);
    // The same drag inverts the same pixels again, which must restore the earlier picture exactly.
    TrackCameraTool(0, 0, float(a.x + 100), 0.0f, float(a.y), EventDrag);
    EXPECT_EQ(ViewPixels(), before);
}

TEST_F(CameraTool, DragInTheViewPlacesTheCameraAndLeavesTheTool) {
    const POINT a = Centre();
    QueueDrag({a, Offset(a, 20, 0), Offset(a, 40, 0)});
    RunInput();
    // A direct release leaves the camera tool selected after a placement; the full input path ends
    // with the previous tool.
    EXPECT_EQ(gCurrentTool, kPointerTool);
    EXPECT_NEAR(gCameraPlacement.x, float(a.x + 75), 1e-3f);
    EXPECT_NEAR(gCameraPlacement.heading, 270.0f, 1e-3f);
}

}  // namespace
