// XOR feedback of the drawing tools: every figure drawn twice restores the
// view, and once a tool has finished, the repainted view equals a fresh
// paint of the design.
#include "draw_fixture.h"

namespace {

// Checks that the drawing tools' temporary figures leave no trace in the view. One test calls the
// tracking functions directly, twice per position, and compares pixels before, between and after;
// the other runs whole tools on queued input and compares what they leave with a forced repaint.
// Both steer the tools through globals: gCurrentTool picks the tool, while gDragAnchor and
// gKeyFlags feed the direct calls.
class Feedback : public DrawTools {
protected:
    // Pump runs first so that pending paints are in the snapshot; the whole view is then
    // invalidated and repainted for comparison.
    void ExpectFreshPaint() {
        Pump();
        const std::vector<uint32_t> after = ViewPixels();
        InvalidateRect(view, nullptr, TRUE);
        Pump();
        EXPECT_TRUE(ViewPixels() == after) << "the view as the tool left it differs from a fresh paint";
    }
};

TEST_F(Feedback, EveryFigureDrawnTwiceRestoresTheView) {
    settings->multigonSides = 7;
    HDC dc = GetDC(view);
    // R2_NOT inverts the pixels under the pen, so drawing the same strokes again cancels them; the
    // former mode is put back at the end.
    const int mode = SetROP2(dc, R2_NOT);
    const POINT a = Centre();
    gDragAnchor.anchorX = float(a.x), gDragAnchor.anchorY = float(a.y), gDragAnchor.anchorZ = Depth();
    using Draw = void (*)(float, float);
    const Draw figures[] = {
        [](float x, float y) { TrackMultigonTool(0, 0, x, y, gDragAnchor.anchorZ, EventDrag); },
        [](float x, float y) { TrackLineTool(0, 0, x, y, gDragAnchor.anchorZ, EventDrag); },
        [](float x, float y) { TrackArcTool(0, 0, x, y, gDragAnchor.anchorZ, EventDrag, 304); },
        [](float x, float y) { TrackArcTool(0, 0, x, y, gDragAnchor.anchorZ, EventDrag, 305); },
        [](float x, float y) {
            DrawArcPreview(gDragAnchor.anchorX, gDragAnchor.anchorY, gDragAnchor.anchorX + 30, gDragAnchor.anchorY, x,
                           y, 0.0f, 30.0f, 307);
        },
    };
    for (size_t i = 0; i < sizeof figures / sizeof figures[0]; ++i)
        for (uint16_t shift : {0, MK_SHIFT})
            for (POINT d : {POINT{37, 21}, POINT{-25, 33}, POINT{-18, -40}}) {
                SCOPED_TRACE(testing::Message() << i << " " << shift << " " << d.x);
                gKeyFlags = shift;
                const std::vector<uint32_t> before = ViewPixels();
                figures[i](float(a.x + d.x), float(a.y + d.y));
                // Without this check a figure that draws nothing would pass the comparison below.
                EXPECT_FALSE(ViewPixels() == before) << "the figure shows";
                figures[i](float(a.x + d.x), float(a.y + d.y));
                EXPECT_TRUE(ViewPixels() == before);
            }
    gKeyFlags = 0;
    SetROP2(dc, mode);
    ReleaseDC(view, dc);
}

TEST_F(Feedback, AfterEachToolTheViewEqualsAFreshPaint) {
    settings->multigonSides = 6;
    const POINT a = Centre();
    ExpectFreshPaint();  // the view as it opened
    for (uint16_t tool : {302, 308, 304, 306}) {
        SCOPED_TRACE(tool);
        gCurrentTool = tool;
        QueueDrag({a, Offset(a, 20, 10), Offset(a, 45, -30)});
        RunInput();
        ExpectFreshPaint();
    }
    for (uint16_t tool : {305, 307}) {
        SCOPED_TRACE(tool);
        gCurrentTool = tool;
        QueueDrag({a, Offset(a, 20, 10), Offset(a, 35, 0)});
        Hold(Offset(a, 10, 30), 2);
        Hold(Offset(a, -20, -30), 2);
        Click(Offset(a, -20, -30));
        RunInput();
        ExpectFreshPaint();
    }
    for (uint16_t tool : {303, 309}) {
        // The first end is about 4.5 pixels from the start and closes the outline; the second is
        // about 54 away and leaves it open.
        for (POINT end : {Offset(a, 4, 2), Offset(a, -50, 20)}) {
            SCOPED_TRACE(testing::Message() << tool << " " << end.x);
            gCurrentTool = tool;
            for (POINT p : {a, Offset(a, 60, -10), Offset(a, 40, 50)}) {
                Hold(Offset(p, -7, 5), 2);
                Click(p);
            }
            Hold(end, 2);
            DoubleClick(end);
            RunInput();
            ExpectFreshPaint();
        }
    }
    // Four drags, two drags with a further click, and two tools with two endings each: 4 + 2 + 2 *
    // 2 = 10, as the layer is not cleared in between.
    EXPECT_EQ(ObjectCount(), 10);
}

}  // namespace
