// The zoom limit, the view origin, applying a zoom, the two fits and the
// rectangle-or-click zoom tool.
#include "editing/drag/drag_fixture.h"

#include <algorithm>
#include <cmath>

#include "editing/zoom.h"
#include "model/bounds.h"
#include "model/units.h"

namespace {

// Exercises the zoom functions on a real view window and compares settings->zoom and the window
// origin with values worked out by hand. SetUp gives the document square extents from -1080 to
// 1080, a side of 2160 units, on which the limit of 14 and several expected origins depend.
// SetExtents replaces them for both axes at once. Origin reads the position back through a newly
// fetched DC, so it relies on the view's DC keeping its window origin between GetDC calls.
class Zoom : public DesignView {
protected:
    void SetUp() override {
        DesignView::SetUp();
        if (HasFatalFailure()) return;
        SetExtents(-1080.0f, 1080.0f);
        gKeyFlags = 0;
    }
    void TearDown() override {
        gKeyFlags = 0;
        DesignView::TearDown();
    }
    void SetExtents(float low, float high) {
        settings->extentTop = settings->extentLeft = low;
        settings->extentBottom = settings->extentRight = high;
    }
    POINT Origin() const {
        HDC dc = GetDC(view);
        POINT origin;
        GetWindowOrgEx(dc, &origin);
        ReleaseDC(view, dc);
        return origin;
    }
    SIZE Client() const {
        RECT c;
        GetClientRect(view, &c);
        return {c.right, c.bottom};
    }
};

// ClampZoom changes the zoom in place and returns true only if it had to lower it; a zoom equal to
// the limit counts as unchanged. For a span of 2160 the limit is 32000 / 2160 = 14.8, cut to 14.
// For 40000 the ratio is 0.8 and is used unrounded, since a zoom of 0 would be useless. Empty or
// reversed extents give no limit.
TEST_F(Zoom, ClampKeepsTheScaledExtentsWithinTheOriginRange) {
    struct Case {
        float low, high, zoom;
        bool lowered;
        float after;
    };
    const Case cases[] = {
        {-1080, 1080, 20.0f, true, 14.0f},  // floor(32000 / 2160)
        {-1080, 1080, 14.0f, false, 14.0f},
        {-1080, 1080, 3.0f, false, 3.0f},
        {-20000, 20000, 1.0f, true, 0.8f},  // floor would be 0
        {5, 5, 7.0f, false, 7.0f},          // no extents
        {5, -5, 7.0f, false, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " at " << c.zoom);
        SetExtents(c.low, c.high);
        settings->zoom = c.zoom;
        EXPECT_EQ(ClampZoom(settings), c.lowered);
        EXPECT_FLOAT_EQ(settings->zoom, c.after);
        EXPECT_GT(settings->zoom, 0.0f);
    }
    EXPECT_FALSE(ClampZoom(nullptr));
}

// The point is scaled first and half the client size is then taken off if centring is asked for.
// At zoom 1 the extents end at -1080 + 0.5 = -1079.5, cut to -1079, and at 1080.5, cut to 1080,
// which is why the two limits differ by one in size.
TEST_F(Zoom, ScrollSetsTheOriginWithinTheScaledExtents) {
    const SIZE client = Client();
    struct Case {
        float zoom;
        int32_t x, y;
        uint8_t centre;
        LONG ox, oy;
    };
    const Case cases[] = {
        {1.0f, 0, 0, 1, 0, 0},  // (0, 0) is not centred
        {1.0f, 100, 50, 0, 100, 50},
        {1.0f, 100, 50, 1, 100 - client.cx / 2, 50 - client.cy / 2},
        {2.0f, 100, 50, 0, 200, 100},
        // The scaled extents are rounded by adding 0.5 and truncating.
        {1.0f, -5000, 5000, 0, -1079, 1080},
        {2.0f, 50000, -50000, 0, 2160, -2159},  // far points are held, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " zoom " << c.zoom);
        settings->zoom = c.zoom;
        // Empties the update region, so the check at the end of the loop proves that the scroll
        // itself asked for a repaint.
        ValidateRect(view, nullptr);
        ScrollViewTo(view, settings, c.x, c.y, c.centre);
        const POINT origin = Origin();
        EXPECT_EQ(origin.x, c.ox);
        EXPECT_EQ(origin.y, c.oy);
        RECT update;
        EXPECT_TRUE(GetUpdateRect(view, &update, FALSE));
    }
}

TEST_F(Zoom, TextFramesAreHiddenOnlyOutsideTheUnzoomedBand) {
    HWND edit = MakePlainWindow("ZoomTestFrame", 40, 20);
    ASSERT_NE(edit, nullptr);
    ObjectRecord* frame = AddRectangle({{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}}, 0);
    frame->type = ObjTextFrame;
    // A text frame's typeData is the handle of its edit window, which is how SetViewZoom reaches
    // the control.
    frame->typeData = edit;
    struct Case {
        float zoom;
        bool hidden;
    };
    // Both ends of the band, 0.95 and 1.05, still count as unzoomed; 0.94 and 1.06 are the nearest
    // tested values outside it.
    for (const Case& c : {Case{1.0f, false}, Case{0.95f, false}, Case{1.05f, false}, Case{1.06f, true},
                          Case{0.94f, true}}) {
        SCOPED_TRACE(c.zoom);
        // Enabled again for each case, so that a disabled window can only be the result of this
        // call.
        EnableWindow(edit, TRUE);
        settings->zoom = c.zoom;
        SetViewZoom(settings, 0, 0, 0);
        EXPECT_EQ(IsWindowEnabled(edit) == FALSE, c.hidden);
    }
    // Detached before the window is destroyed, so the record does not keep a dead handle.
    frame->typeData = nullptr;
    DestroyWindow(edit);
}

TEST_F(Zoom, ClicksStepTheZoomInAndOutAboutThePressPoint) {
    struct Case {
        float start;
        bool shift;
        std::vector<float> steps;
    };
    // Above 1 a step is a whole unit, and from 1 downwards it is a tenth: 3 goes to 2, 1, then
    // 0.9. Zooming out stops at 0.1, and zooming in from 13.5 would reach 14.5 but is cut to 14.
    const Case cases[] = {
        {1.0f, true, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f}},
        {3.0f, true, {2.0f, 1.0f, 0.9f, 0.8f}},
        {1.0f, false, {2.0f, 3.0f}},
        {13.5f, false, {14.0f, 14.0f}},  // held by the limit of the extents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.shift ? " shift" : ""));
        settings->zoom = c.start;
        gKeyFlags = c.shift ? MK_SHIFT : 0;
        for (float expected : c.steps) {
            gViewCaptured = 1;
            TrackZoomTool(30.0f, 20.0f, EventDown);
            // Repeated steps of 0.1 are not exact in float, so the comparison allows a small
            // error.
            EXPECT_NEAR(settings->zoom, expected, 1e-4f);
            EXPECT_EQ(gViewCaptured, 0u);
        }
    }
    // Centred on the press point: the origin is half a client short of it.
    settings->zoom = 1.0f;
    gKeyFlags = 0;
    TrackZoomTool(300.4f, 200.4f, EventDown);
    const SIZE client = Client();
    // The press point loses its fraction before it is scaled: 300.4 becomes 300 and then 600 at
    // the new zoom of 2. Scaling first would give 600.8, which rounds to 601.
    EXPECT_EQ(Origin().x, 600 - client.cx / 2);
    EXPECT_EQ(Origin().y, 400 - client.cy / 2);
    // Other events do nothing.
    TrackZoomTool(30.0f, 20.0f, EventDrag);
    TrackZoomTool(30.0f, 20.0f, EventUp);
    EXPECT_FLOAT_EQ(settings->zoom, 2.0f);
}

// Holds the button down at from, moves to to and releases; the tool then
// runs with the press point.
TEST_F(Zoom, ARectangleZoomsToFitItAndAFourPixelOneIsAClick) {
    struct Case {
        int dx, dy;
        float zoom;  // expected, 0: compute the fit
    };
    const SIZE client = Client();
    // One side of 4 pixels is enough to make the gesture a click, however long the other is, so
    // the first two cases step from 1 to 2. The third fits 130 by 90 units, the rectangle with 5
    // to spare on each side.
    for (const Case& c : {Case{4, 40, 2.0f}, Case{40, 4, 2.0f}, Case{120, 80, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.dx << " x " << c.dy);
        settings->zoom = 1.0f;
        const POINT from = Centre(), to = Offset(from, c.dx, c.dy);
        Hold(from, 1);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        // Injected input arrives asynchronously; the pointer may move only once the button is
        // known to be down.
        while (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
        }
        Hold(to, 3);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Hold(to, 2);
        // TrackZoomTool runs on the test's own thread, so the moves and the release have to be
        // sent before it is called.
        TrackZoomTool(float(from.x), float(from.y), EventDown);
        const float expected =
            c.zoom > 0 ? c.zoom
                       : std::min(float(client.cx) / float(c.dx + 10), float(client.cy) / float(c.dy + 10));
        EXPECT_NEAR(settings->zoom, expected, 1e-4f);
        MSG msg;
        // Removes leftover mouse messages, which would otherwise reach the next case.
        while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
    }
}

TEST_F(Zoom, FitsTakeTheObjectsOrTheExtentsWithFiveUnitsToSpare) {
    const SIZE client = Client();
    // Nothing drawn: the extents.
    ZoomToFitAll(view, settings);
    EXPECT_FLOAT_EQ(settings->zoom, std::min(client.cx / 2170.0f, client.cy / 2170.0f));
    AddRectangle({{100, 50, 0}, {300, 50, 0}, {300, 150, 0}, {100, 150, 0}}, 0);
    // The order is top, left, bottom, right. The minimums start high and the maximums low, so the
    // first object replaces all four.
    float box[4] = {32000.0f, 32000.0f, -32000.0f, -32000.0f};
    ComputeLayers2DBounds(gActiveDocument->firstLayer, 0, box, 0, 0);
    ZoomToFitAll(view, settings);
    const float zoom = std::min(client.cx / (box[3] - box[1] + 10.0f), client.cy / (box[2] - box[0] + 10.0f));
    EXPECT_FLOAT_EQ(settings->zoom, zoom);
    const POINT origin = Origin();
    // There are two roundings: the edge less its margin goes to a whole unit, then the scaled
    // value to a whole pixel. A left edge of 100 gives 95, and at a zoom of 2.5 the 237.5 becomes
    // 238.
    EXPECT_EQ(origin.x, RoundHalfUpToInt(double(RoundHalfUpToInt(box[1] - 5.0f)) * zoom));
    EXPECT_EQ(origin.y, RoundHalfUpToInt(double(RoundHalfUpToInt(box[0] - 5.0f)) * zoom));
    // The rectangle is still there, yet the result equals that of the empty drawing: this fit
    // looks at the extents alone.
    ZoomToFitExtents(view, settings);
    EXPECT_FLOAT_EQ(settings->zoom, std::min(client.cx / 2170.0f, client.cy / 2170.0f));
    // A view without width keeps the zoom.
    HWND flat = MakePlainWindow("ZoomTestFlat", 0, 0);
    // An unusual value, so that a zoom computed from the empty client area could not pass for the
    // old one.
    settings->zoom = 1.5f;
    ZoomToFitExtents(flat, settings);
    EXPECT_FLOAT_EQ(settings->zoom, 1.5f);
    DestroyWindow(flat);
}

}  // namespace
