// The navigation drags driven by queued input on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "model/design_reader.h"
#include "navigation_fixture.h"
#include "render3d/view_colors.h"
#include "shell/design_view_paint.h"
#include "shell/shell_state.h"

namespace {

// Offsets count from the press and are not added up: the last one, (10, 20), decides the result.
// From the starting angles of tilt 20 and turn 330 it gives 20 + 20/2 = 30 and 330 - 10/2 = 325.
// Summing both moves would give 323 for the turn.
TEST_F(NavigationView, ControlledFlyTurnsByHalfTheMoveAndTiltsByHalfTheDrop) {
    gCurrentTool = ToolFlyAround;
    QueueDrag({{4, 8}, {10, 20}});
    FlyAroundControlled();
    EXPECT_FLOAT_EQ(gViewTilt, 30.0f);
    EXPECT_FLOAT_EQ(gViewTurn, 325.0f);
    EXPECT_EQ(gFrames.size(), 2u);
    // The cached cosine has to follow the tilt, since a stale trig table would draw the view at
    // the old angle.
    EXPECT_FLOAT_EQ(gViewTrig[kTrigCosTilt], std::cos(30.0f * kDegreesToRadians));
    EXPECT_EQ(gNavigating, 0);
    EXPECT_EQ(gBackBufferDC, nullptr);
}

// The wrap adds or subtracts 360 once, with cut-offs that are not exactly 0 and 360. 359.5 becomes
// -0.5 while 359 stays, and -0.7 becomes 359.3. Code that reads an angle must therefore accept
// small negative values. The tolerance makes -0.0 and 0.0 count as equal.
TEST(NavigationAngles, WrapIsOneStepAndKeepsAnglesJustBelow360Negative) {
    struct Row {
        float in, out;
    } rows[] = {{359.0f + 0.5f, -0.5f}, {-0.5f - 0.2f, 359.3f}, {359.0f, 359.0f},
                {-0.0f, 0.0f},          {360.5f, 0.5f},         {-10.0f, 350.0f}};
    for (const Row& r : rows) EXPECT_NEAR(WrapNavigationAngle(r.in), r.out, 1e-4f) << r.in;
}

// A move of -1 adds half a degree: 359 + 0.5 = 359.5, which the wrap turns into -0.5 rather than
// leaving it just below 360.
TEST_F(NavigationView, ControlledFlyWrapsThroughZero) {
    gCurrentTool = ToolFlyAround;
    SetAngles(20.0f, 359.0f);
    QueueDrag({{-1, 0}});
    FlyAroundControlled();
    EXPECT_FLOAT_EQ(gViewTurn, -0.5f);
}

// The offset is divided as an integer and the quotient is worth a third of a degree per iteration.
// Slow divides by 16, so 15 gives 0 and 32 gives 2, or 2/3 degree. Normal divides by 8, so 7 gives
// 0 and 8 gives 1/3. The unlisted speed 9 behaves like normal. A tilt of 200 reverses the sign of
// the turn.
TEST_F(NavigationView, ContinuousOffsetGoesThroughTheSpeedDivisor) {
    struct Row {
        uint16_t speed;
        int dx;
        float tilt0;
        float step;  // turn change per drawn iteration
    } rows[] = {
        {NavSpeedSlow, 15, 20.0f, 0.0f},         {NavSpeedSlow, 32, 20.0f, 2.0f / 3.0f},
        {NavSpeedNormal, 7, 20.0f, 0.0f},        {NavSpeedNormal, 8, 20.0f, 1.0f / 3.0f},
        {NavSpeedFast, 4, 20.0f, 1.0f / 3.0f},   {9, 8, 20.0f, 1.0f / 3.0f},
        {9, 7, 20.0f, 0.0f},                     {NavSpeedSlow, 32, 200.0f, -2.0f / 3.0f},
    };
    gCurrentTool = ToolFlyAround;
    gOriginMarkerY = -1.0e6f;  // the press lies below the origin markers
    for (const Row& r : rows) {
        settings->navigationSpeed = r.speed;
        SetAngles(r.tilt0, 100.0f);
        gFrames.clear();
        QueueDrag({{r.dx, 0}}, 12);
        FlyAroundContinuous();
        SCOPED_TRACE(testing::Message() << "speed " << r.speed << " dx " << r.dx << " tilt " << r.tilt0);
        EXPECT_FLOAT_EQ(gViewTilt, r.tilt0);
        // A quotient of zero is no movement at all: the angle stays and no frame is drawn, even
        // though the mouse has left the press point.
        if (r.step == 0.0f) {
            EXPECT_TRUE(gFrames.empty());
            EXPECT_FLOAT_EQ(gViewTurn, 100.0f);
            continue;
        }
        // At least two frames are needed to tell a step repeated on every iteration from a single
        // jump.
        ASSERT_GE(gFrames.size(), 2u);
        float expected = 100.0f;
        for (const FrameSeen& f : gFrames) {
            // The sum is built up in single precision, one step per frame, so that its rounding
            // stays close to that of the view angle.
            expected = float(expected + r.step);
            EXPECT_NEAR(f.turn, expected, 1e-3f);
        }
    }
    gOriginMarkerY = 0.0f;
}

// The huge marker position puts the press above the markers, the opposite of the previous test,
// and both axes reverse. An offset of 32 gives a step of 2/3 here, the slow divisor again: tilt
// goes from 20 to 19.33 and, in the second drag, turn from 330 to 329.33.
TEST_F(NavigationView, ContinuousFlyTurnsTheOtherWayAboveTheOriginMarkers) {
    gCurrentTool = ToolFlyAround;
    gOriginMarkerY = 1.0e6f;
    QueueDrag({{0, 32}}, 6);
    FlyAroundContinuous();
    ASSERT_FALSE(gFrames.empty());
    EXPECT_NEAR(gFrames[0].tilt, 20.0f - 2.0f / 3.0f, 1e-4f);
    // A purely vertical offset leaves the turn alone, which is why the second drag can start from
    // 330 again.
    EXPECT_FLOAT_EQ(gFrames[0].turn, 330.0f);
    gFrames.clear();
    QueueDrag({{32, 0}}, 6);
    FlyAroundContinuous();
    ASSERT_FALSE(gFrames.empty());
    EXPECT_NEAR(gFrames[0].turn, 330.0f - 2.0f / 3.0f, 1e-3f);
    gOriginMarkerY = 0.0f;
}

// Vertical movement neither tilts the view nor causes a frame. Horizontal movement turns by a
// third of the offset, with the opposite sign to the fly tool: 9 takes the turn from 330 to 333.
TEST_F(NavigationView, LookAroundFollowsOnlyHorizontalMovement) {
    gCurrentTool = ToolLookAround;
    QueueDrag({{0, 10}, {0, 40}});
    FlyAroundControlled();
    EXPECT_TRUE(gFrames.empty());
    EXPECT_FLOAT_EQ(gViewTilt, 20.0f);
    EXPECT_FLOAT_EQ(gViewTurn, 330.0f);

    QueueDrag({{9, 30}});
    FlyAroundControlled();
    EXPECT_EQ(gFrames.size(), 1u);
    EXPECT_FLOAT_EQ(gViewTurn, 333.0f);
    EXPECT_FLOAT_EQ(gViewTilt, 20.0f);

    // The continuous form reverses the direction of the controlled one. At fast speed an offset of
    // 4 gives a quotient of 1, so the first frame stands at 333 - 1/3.
    settings->navigationSpeed = NavSpeedFast;
    gFrames.clear();
    QueueDrag({{4, 30}}, 4);
    FlyAroundContinuous();
    ASSERT_FALSE(gFrames.empty());
    EXPECT_NEAR(gFrames[0].turn, 333.0f - 1.0f / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(gViewTilt, 20.0f);
}

TEST(NavigationWalk, TableByTurnAndTiltAtThePress) {
    struct Row {
        float turn0, tilt0;
        bool continuous;
        float x, z;  // centre after a move of (3, 5) from the origin
    } rows[] = {
        {-0.5f, 20, false, -3, -5}, {44.9f, 20, false, -3, -5},  {45.0f, 20, false, -5, 3},
        {134.9f, 20, false, -5, 3}, {135.0f, 20, false, 3, 5},   {225.0f, 20, false, 5, -3},
        {315.0f, 20, false, -3, -5}, {0.0f, 180, false, -3, 5},  {45.0f, 200, false, 5, 3},
        {135.0f, 200, false, 3, -5}, {300.0f, 200, false, -5, -3}, {0.0f, 20, true, 3, 5},
        {45.0f, 20, true, 5, -3},   {0.0f, 200, true, 3, -5},    {250.0f, 200, true, 5, 3},
    };
    for (const Row& r : rows) {
        // The height starts at 7 rather than 0 so that a step which clears or changes it would
        // show.
        float centre[3] = {0, 7, 0};
        ApplyWalkStep(centre, r.turn0, r.tilt0, 3, 5, r.continuous);
        SCOPED_TRACE(testing::Message() << r.turn0 << " " << r.tilt0 << " " << r.continuous);
        EXPECT_FLOAT_EQ(centre[0], r.x);
        EXPECT_FLOAT_EQ(centre[1], 7.0f);
        EXPECT_FLOAT_EQ(centre[2], r.z);
    }
}

// Turn 45 lies in the quarter where the vertical move drives x and the horizontal one drives z, so
// (3, 4) moves the centre to x = -4, z = 3.
TEST_F(NavigationView, WalkMovesTheCentreAndLeavesTheAngles) {
    gCurrentTool = ToolWalkThrough;
    SetAngles(20.0f, 45.0f);
    QueueDrag({{3, 4}});
    WalkControlled();
    EXPECT_FLOAT_EQ(gViewCentre[0], -4.0f);
    EXPECT_FLOAT_EQ(gViewCentre[1], 0.0f);
    EXPECT_FLOAT_EQ(gViewCentre[2], 3.0f);
    EXPECT_FLOAT_EQ(gViewTurn, 45.0f);
    EXPECT_EQ(gFrames.size(), 1u);
    EXPECT_EQ(GetCursor(), gFootCursor);

    // Continuous: the offset again on every iteration, signs reversed.
    settings->navigationSpeed = NavSpeedFast;
    // Fast speed turns the offset 4 into 1, and the continuous sign makes that -1 on z per
    // iteration. The final z is therefore minus the number of frames, with no factor of a third as
    // for angles.
    gViewCentre[0] = gViewCentre[2] = 0.0f;
    gFrames.clear();
    QueueDrag({{4, 0}}, 6);
    WalkContinuous();
    ASSERT_GE(gFrames.size(), 2u);
    EXPECT_FLOAT_EQ(gViewCentre[2], -float(gFrames.size()));
    EXPECT_FLOAT_EQ(gViewCentre[0], 0.0f);
}

// One unit upwards adds 0.01. A zoom of 3.00 may still step to 3.01, but 3.01 may go no further,
// and 0.03 may not shrink. Comparing against double limits could let a float at the limit slip
// past, so the results are checked for exact equality.
TEST_F(NavigationView, ZoomLimitsAreStrictAndComparedInSinglePrecision) {
    struct Row {
        float zoom0;
        int dy;
        float zoom;
        bool drawn;
    } rows[] = {{3.00f, -1, 3.01f, true},
                {3.01f, -1, 3.01f, false},
                {0.03f, 1, 0.03f, false},
                {1.00f, -20, 1.20f, true}};
    gCurrentTool = ToolZoom;
    for (const Row& r : rows) {
        settings->zoom = r.zoom0;
        // The centre is set in proportion to the zoom because it must scale along with it: from
        // 1.00 to 1.20, x goes from 10 to 12 and z from 2 to 2.4. A refused step leaves both as
        // they were.
        gViewCentre[0] = 10.0f * r.zoom0, gViewCentre[1] = -4.0f * r.zoom0, gViewCentre[2] = 2.0f * r.zoom0;
        gFrames.clear();
        QueueDrag({{0, r.dy}});
        ZoomWithMouse();
        SCOPED_TRACE(testing::Message() << r.zoom0 << " by " << r.dy);
        // The unary plus makes a temporary value, so the macro does not bind a reference to the
        // struct member itself.
        EXPECT_EQ(+settings->zoom, r.zoom);
        EXPECT_EQ(gFrames.empty(), !r.drawn);
        EXPECT_NEAR(gViewCentre[0], 10.0f * r.zoom, 1e-4f);
        EXPECT_NEAR(gViewCentre[2], 2.0f * r.zoom, 1e-4f);
        EXPECT_EQ(gView3DZoom, r.zoom);  // a 3D view remembers it
        EXPECT_EQ(GetCursor(), gZoomCursor);
    }
}

// With perspective on, the zoom factor stays at 1 and the centre moves instead, by the last
// offset: 5, not 2 + 5. The turn picks the axis and sign: 330 and 10 give +z, 45 gives +x, 180
// gives -z and 300 gives -x.
TEST_F(NavigationView, PerspectiveZoomMovesTheCentreAlongTheViewDirection) {
    struct Row {
        float turn0;
        int axis;
        float sign;
    } rows[] = {{330.0f, 2, 1}, {45.0f, 0, 1}, {180.0f, 2, -1}, {300.0f, 0, -1}, {10.0f, 2, 1}};
    gCurrentTool = ToolZoom;
    gPerspectiveOn = 1;
    for (const Row& r : rows) {
        SetAngles(20.0f, r.turn0);
        gViewCentre[0] = gViewCentre[2] = 0.0f;
        QueueDrag({{0, 2}, {0, 5}});
        ZoomWithMouse();
        SCOPED_TRACE(r.turn0);
        EXPECT_FLOAT_EQ(+settings->zoom, 1.0f);
        EXPECT_FLOAT_EQ(gViewCentre[r.axis], 5.0f * r.sign);
        // Subtracting from 2 swaps x (0) and z (2), so this is the horizontal axis that must stay
        // still.
        EXPECT_FLOAT_EQ(gViewCentre[2 - r.axis], 0.0f);
    }
    // A camera placed with the camera tool zooms.
    gPerspectiveScale = 1.0f;
    QueueDrag({{0, -10}});
    ZoomWithMouse();
    EXPECT_FLOAT_EQ(+settings->zoom, 1.1f);
    gPerspectiveOn = 0;
}

TEST_F(NavigationView, WithoutLayersTheDragEndsAtOnceAndRepaints) {
    using Drag = void (*)();
    const Drag drags[] = {FlyAroundControlled, FlyAroundContinuous, WalkControlled, WalkContinuous,
                          ZoomWithMouse};
    LayerRecord* layers = gActiveDocument->firstLayer;
    gActiveDocument->firstLayer = nullptr;
    gCurrentTool = ToolFlyAround;
    for (Drag drag : drags) {
        MarkView();
        QueueDrag({{10, 10}});
        // Polling consumes queued input, so an unchanged count proves the drag returned without
        // polling. The loop at the end of the body drains what is left, or the next drag would
        // start with this one's events.
        const size_t queued = PlatformHeadlessPendingInput();
        drag();
        EXPECT_EQ(PlatformHeadlessPendingInput(), queued);  // no poll waited for the release
        EXPECT_FALSE(ViewHasRed());
        EXPECT_TRUE(gFrames.empty());
        EXPECT_EQ(gNavigating, 0);
        EXPECT_FLOAT_EQ(gViewTurn, 330.0f);
        while (PlatformHeadlessPendingInput()) GetAsyncKeyState(VK_LBUTTON);
    }
    // The layers are put back before the fixture tears down, since the document would otherwise no
    // longer lead to them.
    gActiveDocument->firstLayer = layers;
}

TEST_F(NavigationView, PressAndReleaseWithoutMovementDrawsNothingAndRepaintsOnce) {
    const uint16_t tools[] = {ToolFlyAround, ToolLookAround, ToolWalkThrough, ToolZoom};
    for (uint16_t tool : tools) {
        gCurrentTool = tool;
        MarkView();
        QueueDrag({{0, 0}});
        // Fly and look share one drag function, which tells them apart by gCurrentTool.
        if (tool == ToolZoom) ZoomWithMouse();
        else if (tool == ToolWalkThrough) WalkControlled();
        else FlyAroundControlled();
        EXPECT_TRUE(gFrames.empty()) << tool;
        EXPECT_FALSE(ViewHasRed()) << tool;
        EXPECT_FLOAT_EQ(gViewTilt, 20.0f);
        EXPECT_FLOAT_EQ(gViewTurn, 330.0f);
        EXPECT_FLOAT_EQ(gViewCentre[0], 0.0f);
        EXPECT_FLOAT_EQ(+settings->zoom, 1.0f);
    }
}

TEST_F(NavigationView, PressHandlerStoresTheAnglesAfterFlyAndLookOnly) {
    struct Row {
        uint16_t tool;
        bool stored;
    } rows[] = {{ToolFlyAround, true}, {ToolLookAround, true}, {ToolWalkThrough, false}, {ToolZoom, false}};
    for (const Row& r : rows) {
        gCurrentTool = r.tool;
        // Marker values that differ from the view angles, so that a store and a missing store can
        // be told apart.
        settings->cameraTilt = 1.0f, settings->cameraTurn = 2.0f;
        PressThroughView({{6, 6}, {12, 16}});
        SCOPED_TRACE(r.tool);
        if (r.stored) {
            EXPECT_EQ(+settings->cameraTilt, gViewTilt);
            EXPECT_EQ(+settings->cameraTurn, gViewTurn);
        } else {
            EXPECT_EQ(+settings->cameraTilt, 1.0f);
            EXPECT_EQ(+settings->cameraTurn, 2.0f);
        }
        // The capture has to be released whichever tool ran, both in the program's own flag and in
        // the window system.
        EXPECT_EQ(gMouseCaptured, 0u);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    EXPECT_FALSE(gFrames.empty());
}

TEST_F(NavigationView, MidDragTheViewShowsGreyLinesOnWhite) {
    gCurrentTool = ToolFlyAround;
    gReadPixels = true;
    HDC dc = GetDC(view);
    // The drag draws with its own colours on the view's DC. The text colour is noted first and
    // compared at the end to show that it was restored.
    const COLORREF text = GetTextColor(dc);
    ReleaseDC(view, dc);
    QueueDrag({{6, 4}, {30, 10}});
    FlyAroundControlled();
    ASSERT_EQ(gFrames.size(), 2u);
    for (const FrameSeen& f : gFrames) {
        // The set must match exactly, so one stray pixel in an object's own colour fails. Both
        // values have equal channels, which makes the byte order irrelevant.
        EXPECT_EQ(f.colours, (std::set<uint32_t>{0xFFFFFFu, 0xC0C0C0u}));
    }
    // Grid off: the design alone still shows.
    settings->gridVisible = 0;
    gFrames.clear();
    QueueDrag({{6, 4}});
    FlyAroundControlled();
    ASSERT_EQ(gFrames.size(), 1u);
    EXPECT_EQ(gFrames[0].colours, (std::set<uint32_t>{0xFFFFFFu, 0xC0C0C0u}));
    dc = GetDC(view);
    EXPECT_EQ(GetTextColor(dc), text);
    ReleaseDC(view, dc);
}

// The change needs more than 150 ms since the last one. At +100 the hand remains, at +200 chopper
// 2 appears, +300 is too soon, +400 brings chopper 1 and +700 chopper 2 again.
TEST_F(NavigationView, ChopperAlternatesAfterMoreThan150Ms) {
    ASSERT_NE(gChopper1Cursor, nullptr);
    ASSERT_NE(gChopper2Cursor, nullptr);
    gCurrentTool = ToolFlyAround;
    const DWORD t0 = GetTickCount();
    SetCursor(gHandCursor);
    QueueDrag({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 3, {t0 + 100, t0 + 200, t0 + 300, t0 + 400, t0 + 700});
    FlyAroundControlled();
    ASSERT_EQ(gFrames.size(), 5u);
    const HCURSOR expected[] = {gHandCursor, gChopper2Cursor, gChopper2Cursor, gChopper1Cursor,
                                gChopper2Cursor};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(gFrames[i].cursor, expected[i]) << i;
    EXPECT_EQ(GetCursor(), gChopper2Cursor);  // the drag sets none at its end
}

// The left foot is set at the start without a wait. +900 is still inside the first second, +1100
// changes to the right foot, and +2200 is 1100 ms later and changes back.
TEST_F(NavigationView, FeetStartLeftAlternateEverySecondAndEndStanding) {
    gCurrentTool = ToolWalkThrough;
    const DWORD t0 = GetTickCount();
    QueueDrag({{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 3, {t0 + 10, t0 + 900, t0 + 1100, t0 + 2200});
    WalkControlled();
    ASSERT_EQ(gFrames.size(), 4u);
    const HCURSOR expected[] = {gFootLeftCursor, gFootLeftCursor, gFootRightCursor, gFootLeftCursor};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(gFrames[i].cursor, expected[i]) << i;
    EXPECT_EQ(GetCursor(), gFootCursor);
}

TEST_F(NavigationView, EyeLooksTheWayOfTheTurnAndBlinksOnRelease) {
    gCurrentTool = ToolLookAround;
    const DWORD t0 = GetTickCount();
    // Right: the turn grows, the eye looks left; back: a blink; back again
    // within 125 ms of it: the eye stays centred.
    QueueDrag({{3, 0}, {6, 0}, {3, 0}, {0, 0}, {-3, 0}}, 3, {t0 + 10, t0 + 20, t0 + 30, t0 + 100, t0 + 300});
    FlyAroundControlled();
    ASSERT_EQ(gFrames.size(), 5u);
    // The blink begins at +30 when the direction reverses. The frame at +100 comes 70 ms later and
    // still carries the blink cursor; by +300 the 125 ms are over and the eye looks right.
    const HCURSOR expected[] = {gEyeLeftCursor, gEyeLeftCursor, gEyeBlinkCursor, gEyeBlinkCursor,
                                gEyeRightCursor};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(gFrames[i].cursor, expected[i]) << i;
    const DWORD released = GetTickCount();
    EXPECT_EQ(GetCursor(), gEyeCenterCursor);
    // The release has its own blink, and the drag waits it out before returning: at least 125 ms
    // after the last move at +300.
    EXPECT_GE(released - t0, 300u + 125u);
}

// The times are far enough apart for three changes, yet the hand stays throughout. A null cursor
// is skipped, and the alternation does not move on to chopper 1 at +400 either.
TEST_F(NavigationView, CursorThatFailedToLoadIsNeverSet) {
    const HCURSOR saved = gChopper2Cursor;
    gChopper2Cursor = nullptr;
    gCurrentTool = ToolFlyAround;
    SetCursor(gHandCursor);
    const DWORD t0 = GetTickCount();
    QueueDrag({{1, 0}, {2, 0}, {3, 0}}, 3, {t0 + 200, t0 + 400, t0 + 600});
    FlyAroundControlled();
    // The handle goes back before the assertion, because a failing ASSERT returns at once and
    // would leave the global null for later tests.
    gChopper2Cursor = saved;
    ASSERT_EQ(gFrames.size(), 3u);
    for (const FrameSeen& f : gFrames) EXPECT_EQ(f.cursor, gHandCursor);
}

}  // namespace
