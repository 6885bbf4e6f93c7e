// Failed allocations of the held painters: every failure point in turn,
// the boxes shown, nothing left over.
#include <string>

#include "render3d/held/failing_alloc.h"
#include "render3d/held/held_fixture.h"

namespace {

// Repeats an operation with AllocFailure(n) for n = 0, 1, 2 and so on, until a round passes in
// which no allocation failed; the failing rounds then count the allocations. Within the failure's
// scope only results are noted: what was made, whether a failure struck, and what is still held
// after freeing. The checks come after that scope, since assertions may allocate too. QueueAnswer
// has to precede each attempt, because a failure may show a message box.
class AllocationTest : public HeldTest {
protected:
    int CountPolygons(const BspPolygon* p) {
        // A polygon counts itself, both subtrees and the rest of its next chain; null counts 0.
        return p ? 1 + CountPolygons(p->frontChild) + CountPolygons(p->backChild) + CountPolygons(p->next) : 0;
    }
};

TEST_F(AllocationTest, BuffersThatCannotBeMadeAreFreedAndSaySo) {
    SKIP_UNLESS_ALLOC_CAN_FAIL();
    HWND view = MakeViewWindow(6, 3);
    Canvas canvas(8, 8);
    int failures = 0;
    // The limit of 100 only keeps the loop finite; the break at the first round without a failure
    // is the expected end.
    for (int n = 0; n < 100; ++n) {
        uint8_t made;
        bool failed;
        size_t held;
        QueueAnswer();
        {
            AllocFailure failure(n);
            made = AllocateRenderBuffers(canvas.dc(), view);
            failed = failure.Failed();
            held = failure.Held();
        }
        DropUnusedAnswers();
        if (!failed) {
            EXPECT_TRUE(made);
            break;
        }
        ++failures;
        EXPECT_FALSE(made) << n;
        EXPECT_EQ(gDepthRows, nullptr) << n;
        EXPECT_EQ(gColourRows, nullptr) << n;
        EXPECT_EQ(held, 0u) << n;
        ASSERT_EQ(gShownBoxes.size(), 1u) << n;
        EXPECT_STREQ(gShownBoxes[0].caption, "Not Enough Memory...");
        EXPECT_STREQ(gShownBoxes[0].text,
                     "Not enough memory to render...try closing other applications, or reducing the size of your 3D "
                  "window.");
        EXPECT_FALSE(gShownBoxes[0].icon);
        EXPECT_FALSE(gShownBoxes[0].ownersEnabled) << "task-modal";
        gShownBoxes.clear();
    }
    // The view is three lines high, so 2 + 2 * 3 = 8: rounds 0 to 7 fail and round 8 succeeds.
    EXPECT_EQ(failures, 2 + 2 * 3) << "the two row arrays, then a depth and a colour row per line";
    DestroyWindow(view);
}

TEST_F(AllocationTest, QuadThatCannotGrowWarnsAndLeavesTheListAlone) {
    SKIP_UNLESS_ALLOC_CAN_FAIL();
    const float q[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const uint16_t grey[3] = {0x8080, 0x8080, 0x8080};
    int failures = 0;
    for (int n = 0; n < 100; ++n) {
        std::string call;
        bool added;
        size_t held;
        QueueAnswer();
        {
            AllocFailure failure(n);
            AddBspQuad(q[0], q[1], q[2], q[3], grey);
            call = failure.FailedCall();
            // This is read before the list is freed, which empties it; held is taken afterwards,
            // so a leftover block would show.
            added = gBspPolygonList != nullptr;
            FreeBspPolygonList();
            held = failure.Held();
        }
        DropUnusedAnswers();
        if (call.empty()) break;
        ++failures;
        EXPECT_EQ(held, 0u) << n;
        if (call == "realloc") {
            EXPECT_FALSE(added) << n;
            ASSERT_EQ(gShownBoxes.size(), 1u) << n;
            EXPECT_STREQ(gShownBoxes[0].caption, "Memory Allocation Error");
            EXPECT_STREQ(gShownBoxes[0].text, "Warning:  Memory is running dangerously low.");
            EXPECT_TRUE(gShownBoxes[0].icon);
            EXPECT_FALSE(gShownBoxes[0].ownersEnabled) << "task-modal";
        } else {
            // The polygon itself, or its screen arrays, which the preparing makes again.
            EXPECT_EQ(added, call == "malloc") << n << " " << call;
            // Only a failed realloc warns the user; the other failures pass without a box.
            EXPECT_TRUE(gShownBoxes.empty()) << n;
        }
        gShownBoxes.clear();
    }
    // Seven allocations for one quad: one growth of the vertex array per corner, the polygon, and
    // two for its screen arrays.
    EXPECT_EQ(failures, 4 + 1 + 2);
}

TEST_F(AllocationTest, SplitThatCannotBeMadeKeepsThePolygonWhole) {
    SKIP_UNLESS_ALLOC_CAN_FAIL();
    const float q[4][3] = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}};
    const float r[4][3] = {{0, -30, -30}, {0, 30, -30}, {0, 30, 30}, {0, -30, 30}};
    const uint16_t grey[3] = {0x8080, 0x8080, 0x8080};
    int failures = 0;
    for (int n = 0; n < 100; ++n) {
        // Both quads are added before the failure is armed, so only the building can fail. The
        // first stands in the plane x = 0 and crosses the second, which reaches from x = -20 to
        // 20.
        AddBspQuad(r[0], r[1], r[2], r[3], grey);
        AddBspQuad(q[0], q[1], q[2], q[3], grey);
        bool failed;
        int polygons;
        size_t held;
        QueueAnswer();
        {
            AllocFailure failure(n);
            BuildBspTree(gBspPolygonList);
            failed = failure.Failed();
            polygons = CountPolygons(gBspPolygonList);
            FreeBspPolygonList();
            held = failure.Held();
        }
        DropUnusedAnswers();
        gShownBoxes.clear();
        if (!failed) {
            // The uncut quad plus two halves makes 3; when the split fails, both quads stay whole
            // and the count is 2.
            EXPECT_EQ(polygons, 3) << "split in two";
            break;
        }
        ++failures;
        EXPECT_EQ(polygons, 2) << n;
        EXPECT_EQ(held, 0u) << n;
    }
    // The number of allocations is left open, but at least one must have failed, or the checks
    // above never ran.
    EXPECT_GT(failures, 0);
}

}  // namespace
