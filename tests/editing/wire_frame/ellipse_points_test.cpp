// Ellipse points: counts, positions on the ellipse and plane, and drawing.
#include "editing/ellipse_points.h"

#include <cmath>

#include "fixture.h"

namespace {

class EllipsePointsTest : public WireFrameTest {};

// A full turn is four curve points, one per quarter. An open ellipse gets a fifth that repeats the
// first, since no closing edge joins its ends.
TEST_F(EllipsePointsTest, FullTurnGivesFourPointsClosedAndFiveOpen) {
    // Centre (30, 20), radii 30 and 20, in the plane's (first, second) axes.
    const float box[4] = {0, 0, 40, 60};
    struct Case {
        int16_t plane;
        uint8_t closed;
        uint32_t count;
        int first, second, depth;  // xyz indices of the plane's axes
    } cases[] = {{PlaneFront, 1, 4, 0, 1, 2}, {PlaneFront, 0, 5, 0, 1, 2},
                 {PlaneFloor, 1, 4, 0, 2, 1}, {PlaneSide, 0, 5, 2, 1, 0}};
    for (const Case& c : cases) {
        float positions[5][3] = {}, in[5][3] = {}, out[5][3] = {};
        // The value 99 is no valid result, so a count that was never written would be noticed.
        uint32_t count = 99;
        BuildEllipsePoints(Canvas(4, 4).dc(), box, 0, 360, c.plane, 7, &positions[0][0], &in[0][0],
                           &out[0][0], 0, &count, c.closed);
        ASSERT_EQ(count, c.count) << c.plane;
        for (uint32_t i = 0; i < count; ++i) {
            // Dividing by the radii turns the ellipse into a unit circle, so the same check fits
            // each plane once its axes are picked by index.
            const float u = (positions[i][c.first] - 30) / 30, v = (positions[i][c.second] - 20) / 20;
            EXPECT_NEAR(u * u + v * v, 1.0f, 1e-3f) << c.plane << " " << i;
            EXPECT_FLOAT_EQ(positions[i][c.depth], 7.0f) << c.plane << " " << i;
            // Both tangents must be clearly non-zero at each point, the two ends of the open
            // ellipse included.
            EXPECT_GT(std::fabs(out[i][c.first]) + std::fabs(out[i][c.second]), 1.0f);
            EXPECT_GT(std::fabs(in[i][c.first]) + std::fabs(in[i][c.second]), 1.0f);
        }
        if (!c.closed) {
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(positions[4][axis], positions[0][axis], 1e-3f);
        }
    }
}

TEST_F(EllipsePointsTest, DrawsEachEdgeInCurveSteps) {
    const float box[4] = {10, 10, 50, 70};
    uint32_t count = 0;
    const std::vector<Segment> segments = Walk([&](HDC dc) {
        // The point arrays may be null when only drawing is wanted; the count is still written.
        BuildEllipsePoints(dc, box, 0, 360, PlaneFront, 0, nullptr, nullptr, nullptr, 1, &count, 1);
    });
    EXPECT_EQ(count, 4u);
    // Each of the four edges is drawn in the 8 curve steps set by the fixture, making 32 lines.
    EXPECT_EQ(segments.size(), 4u * 8u);
    for (const Segment& s : segments) {
        EXPECT_GE(s.x1, 10);
        EXPECT_LE(s.x1, 70);
        EXPECT_GE(s.y1, 10);
        EXPECT_LE(s.y1, 50);
    }
}

// An empty arc or a missing document sets the count to 0, while a missing device context or box
// leaves it untouched.
TEST_F(EllipsePointsTest, NothingWithoutArcOrArguments) {
    const float box[4] = {0, 0, 40, 60};
    Canvas canvas(4, 4);
    uint32_t count = 99;
    BuildEllipsePoints(canvas.dc(), box, 0, 0, PlaneFront, 0, nullptr, nullptr, nullptr, 0, &count, 0);
    EXPECT_EQ(count, 0u);
    count = 99;
    BuildEllipsePoints(nullptr, box, 0, 360, PlaneFront, 0, nullptr, nullptr, nullptr, 0, &count, 0);
    EXPECT_EQ(count, 99u);
    BuildEllipsePoints(canvas.dc(), nullptr, 0, 360, PlaneFront, 0, nullptr, nullptr, nullptr, 0,
                       &count, 0);
    EXPECT_EQ(count, 99u);
    gActiveDocument = nullptr;
    BuildEllipsePoints(canvas.dc(), box, 0, 360, PlaneFront, 0, nullptr, nullptr, nullptr, 0, &count, 0);
    EXPECT_EQ(count, 0u);
}

}  // namespace
