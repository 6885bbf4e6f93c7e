// Grid planes, axes and the redirected extents fill, recorded on a metafile DC.
#include <cmath>
#include <set>

#include "editing/grids.h"
#include "fixture.h"

namespace {

// Checks the line runs of the grid planes, the floor axes and the extents fill. Grid records
// DrawGridPlane on a metafile, which keeps each line as a move-to followed by a line-to, so the
// tests can count lines and read their order and end points. The colour, pen and fill tests need
// pixels and draw on memory canvases instead. The camera set before drawing decides where the
// points land; SetUp leaves the front view, so floor tests that read positions switch to the top
// view first.
class GridTest : public PaintTest {
protected:
    std::vector<PenStep> Grid(float stepA, float stepB, float offsetA, float offsetB,
                              int16_t plane, const float extents[4]) {
        const float origin[3] = {0, 0, 0};
        return RecordOn([&](HDC dc) {
            DrawGridPlane(dc, stepA, stepB, offsetA, offsetB, extents, 1, plane, origin);
        });
    }
    const float extents_[4] = {-1080, -1080, 1080, 1080};
};

// The extents span 2160, or 60 steps of 36, which gives 61 lines at offset 0. At 0.5 the last line
// would fall at 1080.5 and drops out, leaving 60; at -0.5 there are again 61. At 0.6 and -0.6 two
// border lines join each run, making 62 and 63.
TEST_F(GridTest, FloorRunsAndBorderLinesFollowTheOffsets) {
    TopView();
    struct Case {
        float offset;
        int linesPerAxis;
    } cases[] = {{0.0f, 61}, {0.5f, 60}, {0.6f, 62}, {-0.5f, 61}, {-0.6f, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const std::vector<PenStep> steps = Grid(36, 36, c.offset, c.offset, 2, extents_);
        EXPECT_EQ(CountLines(steps), 2 * c.linesPerAxis);
    }
    // Offset 0: z lines from -1080 to 1080 first, each across the x range
    // (-1080 + 0.5 truncates to -1079).
    const std::vector<PenStep> steps = Grid(36, 36, 0, 0, 2, extents_);
    // Two runs of 61 lines with two steps each make 244; step 120 opens the first run's last line
    // and step 122 the second run.
    ASSERT_EQ(steps.size(), 244u);
    EXPECT_EQ(steps[0], (PenStep{false, -1079, -1079}));
    EXPECT_EQ(steps[1], (PenStep{true, 1080, -1079}));
    EXPECT_EQ(steps[120], (PenStep{false, -1079, 1080}));
    EXPECT_EQ(steps[122], (PenStep{false, -1079, -1079}));
    EXPECT_EQ(steps[123], (PenStep{true, -1079, 1080}));
    EXPECT_EQ(steps[243], (PenStep{true, 1080, 1080}));
}

TEST_F(GridTest, SideWallKeepsThePhaseOfTheFloorAndSkipsLinesBeforeTheTop) {
    TopView();  // the side wall's z lines show as points at (x0, z)
    gPerspectiveDistance = 1e5f;  // keep the wall's height before the eye
    // Lines are counted from -1080 although the wall begins at -1000; a run begun at -1000 itself
    // would give -1000 and -964, out of step with the floor.
    const float extents[4] = {-1000, -1080, 1000, 1080};
    const std::vector<PenStep> steps = Grid(36, 2000, 0, 0, 3, extents);
    std::vector<int> zs;
    for (size_t i = 0; i + 1 < steps.size(); i += 2)
        if (steps[i].y == steps[i + 1].y && steps[i].x == 0 && steps[i + 1].x == 0)
            zs.push_back(steps[i].y);
    ASSERT_FALSE(zs.empty());
    EXPECT_EQ(zs.front(), -971);  // -1080 + 3 * 36, the first not below -1000
    EXPECT_EQ(zs.back(), 972);
    // The lines run from -972 to 972 in steps of 36: 1944 / 36 + 1 = 55.
    EXPECT_EQ(zs.size(), 55u);
}

TEST_F(GridTest, RunsThatWouldNotEndOrFloodDrawNothing) {
    // Near 1e8 an f32 moves in steps of 8, so a loop that only adds 1 would never end; a run 64
    // wide may hold at most 65 lines.
    const float far[4] = {1e8f, 1e8f, 1e8f + 64, 1e8f + 64};
    const struct {
        float step;
        const float* extents;
        int maxLines;
    } cases[] = {
        {0.0f, extents_, 0}, {-1.0f, extents_, 0}, {NAN, extents_, 0}, {1e-6f, extents_, 0},
        {INFINITY, extents_, 0}, {0.1f, extents_, 0},  // 21601 lines per run
        {1.0f, far, 2 * 65},                          // v + 1 == v in f32
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_LE(CountLines(Grid(c.step, c.step, 0, 0, 2, c.extents)), c.maxLines);
    }
    const float bad[4] = {-1080, NAN, 1080, 1080};
    EXPECT_EQ(CountLines(Grid(36, 36, 0, 0, 2, bad)), 0);
    EXPECT_EQ(CountLines(Grid(36, 36, 0, 0, 7, extents_)), 0);
}

TEST_F(GridTest, GridColourAndBlackPen) {
    FrontView();
    Canvas canvas(40, 40);
    const float extents[4] = {-30, 0, 30, 30};
    const float origin[3] = {0, 30, 0};  // front wall from y = -30 to 30
    DrawGridPlane(canvas.dc(), 10, 10, 0, 0, extents, 1, 1, origin);
    EXPECT_EQ(canvas.At(5, 10), kGridColor);
    EXPECT_EQ(canvas.At(10, 5), kGridColor);
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
    // Passing 0 instead of 1 redraws the same lines in black and must leave the stock pen
    // selected.
    DrawGridPlane(canvas.dc(), 10, 10, 0, 0, extents, 0, 1, origin);
    EXPECT_EQ(canvas.At(5, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
}

TEST_F(GridTest, FloorAxesRunThroughTheWorldOriginAtTheGridHeight) {
    TopView();
    // The x and z of this origin must not move the axes, which stay at 0.
    const float origin[3] = {300, 40, 200};
    const std::vector<PenStep> steps =
        RecordOn([&](HDC dc) { DrawOriginAxes(dc, origin, extents_, 0, 2); });
    ASSERT_EQ(CountLines(steps), 7);
    EXPECT_EQ(steps[0], (PenStep{false, -1079, 0}));
    EXPECT_EQ(steps[1], (PenStep{true, 1080, 0}));
    EXPECT_EQ(steps[2], (PenStep{false, 0, -1079}));
    EXPECT_EQ(steps[3], (PenStep{true, 0, 1080}));
}

TEST_F(GridTest, ExtentsFillOnlyOnTheOutputDcInViewModeOne) {
    Canvas screen(8, 8), output(40, 40);
    const std::vector<COLORREF> before = screen.Pixels();
    settings_->extentTop = settings_->extentLeft = 1;
    settings_->extentBottom = settings_->extentRight = 3;
    settings_->backgroundColour[0] = 255 * 257;
    settings_->backgroundColour[1] = settings_->backgroundColour[2] = 0;
    const auto fill = [&] { FillExtentsRectInMetafile(screen.dc(), 0, 0, 0, 0, nullptr, 0, 0, nullptr); };
    settings_->viewMode = 1;
    fill();
    EXPECT_EQ(screen.Pixels(), before);
    gDrawToOutputDC = 1;
    gOutputDC = output.dc();
    gOutputScaleX = gOutputScaleY = 10;
    settings_->viewMode = 2;
    fill();
    EXPECT_EQ(output.Count(RGB(255, 0, 0)), 0);
    settings_->viewMode = 1;
    fill();
    EXPECT_EQ(output.At(10, 10), RGB(255, 0, 0));
    // Extents 1 to 3 at scale 10 give 10 to 30; the rectangle leaves out its right and bottom
    // edges and loses one more pixel without a pen, so 28 is the last one filled.
    EXPECT_EQ(output.At(28, 28), RGB(255, 0, 0));
    EXPECT_EQ(output.At(29, 29), RGB(255, 255, 255));  // no pen: one smaller
    EXPECT_EQ(output.At(9, 9), RGB(255, 255, 255));
}

}  // namespace
