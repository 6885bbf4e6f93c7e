// Rotate and Skew drags of the selection, their Undo, and the inverting
// previews of every transform tool.
#include "fixture.h"

#include "model/geometry.h"
#include "model/vertex_transforms.h"

namespace {

using RotateSkew = Transforms;

// The shear grows with distance from the centre and is scaled so that the pressed point follows
// the pointer. The press at (80, 0) is 30 right of the centre and 30 above it. Moving 10 along y
// shifts the sides, 50 from the centre, by 10 * 50 / 30 = 16.67, while moving 10 along x shifts
// the top edge, also 30 away, by exactly 10.
TEST_F(RotateSkew, SkewShearsAlongOneAxisChosenByTheLargerOffset) {
    gCurrentTool = 202;
    struct Case {
        int pressX, pressY;  // on the 100 x 60 box's outline
        int dx, dy;
        float shearU, shearV;  // of the top left and right points' movement
        const char* what;
    };
    const Case cases[] = {
        {80, 0, 10, 3, 10.0f, 0.0f, "(10, 3) along x"},
        {80, 0, 3, 10, 0.0f, 10.0f * 50 / 30, "(3, 10) along y"},
        {80, 0, 5, 5, 0.0f, 5.0f * 50 / 30, "a tie goes to y"},
        {0, 30, 10, 2, 0.0f, 0.0f, "pressed on the centre line: nothing moves"},
    };
    int i = 0;
    for (const Case& k : cases) {
        const POINT base = Offset(c, -60, 14 * i++);
        ObjectRecord* o = Box(base, 100, 60);
        const std::vector<Vec3> before = Positions(o);
        const POINT press = Offset(base, k.pressX, k.pressY);
        Drag({press, Offset(press, k.dx, k.dy)});
        // Points: top left, top right, bottom right, bottom left. Along x the
        // bottom moves the other way; along y the left side does.
        const float du[4] = {k.shearU, k.shearU, -k.shearU, -k.shearU};
        // The press is right of the centre, so the right side goes with the pointer and the left
        // side goes the opposite way.
        const float dv[4] = {-k.shearV, k.shearV, k.shearV, -k.shearV};
        std::vector<Vec3> expected = before;
        for (int p = 0; p < 4; ++p) expected[p].x += du[p], expected[p].y += dv[p];
        ExpectNearAll(o, expected, 1e-3f);
        // This holds for the centre line case too: undo is offered although no point has moved,
        // and running it must change nothing.
        EXPECT_TRUE(UndoOffered()) << k.what;
        Command(16);
        ExpectNearAll(o, before, 1e-3f);
        ClearLayer();
    }
}

TEST_F(RotateSkew, RotateTurnsAboutTheBoxCentreAcrossPiAndUndoTurnsBack) {
    gCurrentTool = 201;
    const POINT base = Offset(c, -150, -20);
    ObjectRecord* box = Box(base, 200, 60);
    // The triangle lies wholly inside the box, so it does not shift the centre of the selection,
    // and both objects turn about the same point.
    ObjectRecord* triangle = Outline({Offset(base, 20, 10), Offset(base, 70, 15), Offset(base, 40, 50)}, ObjPolygon);
    const float cx = float(base.x + 100), cy = float(base.y + 30);
    // Angles about the centre: 3.0 at the press (on the left edge), 3.3 at the release.
    const POINT press = Offset(base, 0, 30 - 14), to = Offset(base, 0, 30 + 16);
    float length;
    const float a0 = AngleOfVector(cx, cy, float(press.x), float(press.y), &length);
    const float a1 = AngleOfVector(cx, cy, float(to.x), float(to.y), &length);
    ASSERT_NEAR(a0, 3.0f, 0.01f);
    ASSERT_NEAR(a1, 3.3f, 0.01f);
    const std::vector<Vec3> boxBefore = Positions(box), triangleBefore = Positions(triangle);
    // The middle step ends one pixel past the centre line, so the drag crosses the angle pi on its
    // way.
    Drag({press, Offset(press, 0, 15), to});
    // The release angle is taken as 3.3 - 6.28 = -2.98, and the stored rotation is the plain
    // difference from 3.0, about -5.98. That is a full turn away from 0.3, so the points end up in
    // the same place as with the short turn below.
    const float r = (a1 - 2 * float(M_PI)) - a0;
    EXPECT_NEAR(gLastRotation, r, 1e-5f);
    EXPECT_NEAR(gLastRotation, -5.98f, 0.02f);
    for (auto [o, before] : {std::pair{box, boxBefore}, std::pair{triangle, triangleBefore}}) {
        std::vector<Vec3> expected = before;
        for (Vec3& v : expected) RotatePointAbout(&v.x, &v.y, cx, cy, a1 - a0);  // the short way round
        ExpectNearAll(o, expected, 1e-3f);
    }
    // One command must turn both objects back.
    Command(16);
    ExpectNearAll(box, boxBefore, 1e-4f);
    ExpectNearAll(triangle, triangleBefore, 1e-4f);
}

TEST_F(RotateSkew, ARotateDragBackToThePressAppliesNothingAndLeavesTheView) {
    gCurrentTool = 201;
    ObjectRecord* o = Box(c, 80, 40);
    const std::vector<Vec3> before = Positions(o);
    Pump();
    // Taken after Pump so that the box is already painted; a preview left behind by any drag step
    // would then show as a difference.
    const std::vector<uint32_t> pixels = ViewPixels();
    const POINT press = Offset(c, 40, 0);
    Drag({press, Offset(press, 30, 25), Offset(press, -10, 20), press});
    // The tolerance is 0 because no rotation may be applied at all; turning by a tiny angle could
    // already disturb the coordinates.
    ExpectNearAll(o, before, 0);
    EXPECT_FALSE(UndoOffered());
    EXPECT_TRUE(ViewPixels() == pixels);
}

TEST_F(RotateSkew, EveryPreviewDrawnTwiceRestoresTheView) {
    ObjectRecord* o = Box(c, 80, 40);
    Pump();
    // The handlers run without a real press, so the state they may read is set here: the start and
    // the anchor at the bottom right corner, the centre 40 and 20 back from it, and a current
    // position away from the start.
    gHitRecord = HitRecord{};
    gHitRecord.hit = 1;
    gHitRecord.object = o;
    std::memcpy(gSelectionBox, o->bounds3D, sizeof gSelectionBox);
    const float s[3] = {float(c.x + 80), float(c.y + 40), settings->gridOriginZ};
    gDragAnchor.anchorX = s[0], gDragAnchor.anchorY = s[1], gDragAnchor.anchorZ = s[2];
    std::memcpy(gDragStart, s, sizeof s);
    std::memcpy(gDragCentre, s, sizeof s);
    gDragCentre[0] -= 40, gDragCentre[1] -= 20;
    gDragCurrent[0] = s[0] + 23, gDragCurrent[1] = s[1] + 11, gDragCurrent[2] = s[2];
    gDragStartAngle = 0.4f;
    HDC dc = GetDC(view);
    const int mode = SetROP2(dc, R2_NOT);
    using Handler = void (*)(float, float, float, int16_t);
    // TrackResizeHandle takes no third coordinate, so a lambda drops it to fit the common
    // signature.
    const Handler handlers[] = {TrackMoveSelection, TrackRotateSelection, TrackSkewSelection,
                                [](float x, float y, float, int16_t e) { TrackResizeHandle(x, y, e); }};
    for (uint8_t pointMode : {0, 1}) {
        gPointSelectionMode = pointMode;
        for (uint16_t shift : {0, MK_SHIFT}) {
            gKeyFlags = shift;
            int n = 0;
            for (Handler h : handlers) {
                // Taken anew for each handler, so a preview that one fails to erase is not also
                // blamed on the next.
                const std::vector<uint32_t> before = ViewPixels();
                h(gDragCurrent[0], gDragCurrent[1], gDragCurrent[2], EventDrag);
                // Without this check a handler that draws nothing would pass the restore check
                // below.
                EXPECT_FALSE(ViewPixels() == before) << "handler " << n << " shows its preview";
                h(gDragCurrent[0], gDragCurrent[1], gDragCurrent[2], EventDrag);
                EXPECT_TRUE(ViewPixels() == before) << "handler " << n << " point mode " << int(pointMode);
                ++n;
            }
        }
    }
    // Point mode and the Shift flag are globals, so the values from the last pass are put back to
    // 0.
    gPointSelectionMode = 0;
    gKeyFlags = 0;
    SetROP2(dc, mode);
    ReleaseDC(view, dc);
}

}  // namespace
