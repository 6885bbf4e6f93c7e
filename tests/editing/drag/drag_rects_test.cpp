/*
 * Two drag points become a rectangle in two forms, float bounds and whole-number edges, which list
 * their sides in different orders. The table covers plain, centred and equal-sided drags, and the
 * copying variant must give the same whole-number edges.
 */
#include <gtest/gtest.h>

#include "editing/drag_rects.h"

namespace {

TEST(DragRects, BoundsAndRectanglesFromTwoPoints) {
    struct Case {
        int16_t keys;
        float x0, y0, x1, y1;
        uint8_t centred;
        float bounds[4];  // top, left, bottom, right
        int32_t rect[4];  // left, top, right, bottom
    };
    // A centred drag mirrors the second point: from (10, 10) to (4, 20) the half sizes are 6 and
    // 10, giving x 4 to 16 and y 0 to 20. Edges add 0.5 and truncate towards zero.
    const Case cases[] = {
        {0, 10, 10, 4, 20, 1, {0, 4, 20, 16}, {4, 0, 16, 20}},
        {0, 10, 10, 4, 20, 0, {10, 4, 20, 10}, {4, 10, 10, 20}},
        {4, 0, 0, 10, -3, 0, {-10, 0, 0, 10}, {0, -9, 10, 0}},  // -10 + 0.5 truncates to -9
        {4, 0, 0, 10, 0, 0, {-10, 0, 0, 10}, {0, -9, 10, 0}},  // a level drag goes to smaller y
        {4, 0, 0, 10, 2, 0, {0, 0, 10, 10}, {0, 0, 10, 10}},
        {0, -2.7f, 1.2f, 3.4f, 5.6f, 0, {1.2f, -2.7f, 5.6f, 3.4f}, {-2, 1, 3, 6}},
    };
    for (const Case& c : cases) {
        float bounds[4];
        int32_t rect[4];
        ConstrainedRect(c.keys, c.x0, c.y0, c.x1, c.y1, bounds, rect, 0, c.centred);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(bounds[i], c.bounds[i]) << c.x0 << "," << c.y0 << " " << i;
            EXPECT_EQ(rect[i], c.rect[i]) << c.x0 << "," << c.y0 << " " << i;
        }
        float copyBounds[4];
        int32_t copyRect[4];
        ConstrainedRectCopy(c.keys, c.x0, c.y0, c.x1, c.y1, copyBounds, copyRect, 0, c.centred);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(copyRect[i], rect[i]);
    }
    EXPECT_FALSE(IsDragRectFixed());
}

}  // namespace
