// A Pointer press on a corner handle resizes the selection about the
// opposite edges.
#include "fixture.h"

namespace {

using Resize = Transforms;

// Each factor is the new distance from the fixed edge over the old one: 150 / 100 gives 1.5 and
// -50 / 100 gives -0.5, a mirror image. A release at 0 would give factor 0, which flattens the box
// and has no inverse, so nothing is applied and no undo is offered.
TEST_F(Resize, TheHandleFollowsThePointerAboutTheFixedEdges) {
    struct Case {
        int w, h;      // the box, its top left at the base
        int toX, toY;  // where the bottom right corner is dragged, from the base
        bool shift;
        float sx, sy;
        bool undoable;
        const char* what;
    };
    const Case cases[] = {
        {100, 50, 150, 50, false, 1.5f, 1.0f, true, "0..100 to 150: 1.5 about 0"},
        {6, 50, 26, 75, false, 1.0f, 1.5f, true, "a 6-wide box keeps its width"},
        {100, 50, 50, 50, true, 1.0f, 1.0f, true, "Shift resets the smaller absolute factor, 0.5"},
        {100, 50, -50, 50, false, -0.5f, 1.0f, true, "crossing the fixed edge mirrors"},
        {100, 50, 0, 50, false, 1.0f, 1.0f, false, "released on the fixed edge: nothing"},
    };
    int i = 0;
    for (const Case& k : cases) {
        // Boxes of equal size follow one another, so the base moves down 12 pixels to keep two
        // presses from forming a double-click.
        const POINT base = Offset(c, -40, 12 * i++);
        ObjectRecord* o = Box(base, k.w, k.h);
        const std::vector<Vec3> before = Positions(o);
        const POINT corner = Offset(base, k.w, k.h), to = Offset(base, k.toX, k.toY);
        SetCursorPos(Screen(corner).x, Screen(corner).y);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        Hold(corner, 3);
        if (k.shift) SendKeyInput(VK_SHIFT, false);
        Hold(Offset(corner, (to.x - corner.x) / 2, (to.y - corner.y) / 2), 3);
        Hold(to, 6);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Hold(to, 3);
        RunInput();
        if (k.shift) SendKeyInput(VK_SHIFT, true);
        Pump();
        std::vector<Vec3> expected = before;
        // Scales about the base. For the 6-wide box sx is 1, so its different anchor does not
        // matter here.
        for (Vec3& v : expected) {
            v.x = float(base.x) + (v.x - float(base.x)) * k.sx;
            v.y = float(base.y) + (v.y - float(base.y)) * k.sy;
        }
        ExpectNearAll(o, expected, 1e-3f);
        EXPECT_EQ(UndoOffered(), k.undoable) << k.what;
        for (PointRecord* p : ObjectPoints(o))
            for (float v : p->position) EXPECT_TRUE(std::isfinite(v)) << k.what;
        // With nothing applied there is no undo to run and no new scale or anchor to compare.
        if (k.undoable) {
            EXPECT_EQ(gLastResizeScale[0], k.sx) << k.what;
            // A box 6 wide is anchored at base.x + 3.
            const float fixedX = k.w < 8 ? float(base.x) + k.w / 2.0f : float(base.x);  // narrow: the mid
            EXPECT_EQ(gLastTransformAnchor[0], fixedX) << k.what;
            Command(16);
            ExpectNearAll(o, before, 1e-3f);
        }
        ClearLayer();
    }
}

}  // namespace
