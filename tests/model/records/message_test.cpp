// Operations that report to the user in a message box. A timer that fires
// only inside the box's modal loop reads the box and answers it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixture.h"

namespace {

// The callbacks below are plain functions without access to the fixture, so they leave what they
// read in these globals. SetUp resets them before a test.
std::string gBoxCaption;
std::string gBoxText;
int gBoxes = 0;

BOOL CALLBACK CollectText(HWND child, LPARAM) {
    char text[512] = {};
    GetWindowText(child, text, sizeof text);
    // Keeps the longest text among the box's child windows, which picks the message over a button
    // caption such as OK. The old value takes part in the comparison, so without a reset a shorter
    // message would not replace a longer one from an earlier box.
    if (std::string(text).size() > gBoxText.size()) gBoxText = text;
    return TRUE;
}

// Runs on the test's own thread, called from the message loop of the open box. GetActiveWindow
// looks at that thread's windows, and without an active one the tick is ignored.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = GetActiveWindow();
    if (!box) return;
    ++gBoxes;
    char caption[256] = {};
    GetWindowText(box, caption, sizeof caption);
    gBoxCaption = caption;
    EnumChildWindows(box, CollectText, 0);
    // Posted rather than sent, so the callback returns before the box closes. WM_TIMER is
    // delivered after waiting posted messages, so the box gets its OK before another tick can
    // count it twice.
    PostMessage(box, WM_COMMAND, IDOK, 0);
}

class Messages : public DocumentTest {
protected:
    UINT_PTR timer = 0;
    void SetUp() override {
        DocumentTest::SetUp();
        gBoxes = 0;
        gBoxCaption.clear();
        gBoxText.clear();
        // Without a window the system picks the timer id, and KillTimer later needs that returned
        // value.
        timer = SetTimer(nullptr, 0, 1, AnswerBox);
        // Without a timer a box would wait for a user and block the run. A fatal failure in SetUp
        // keeps the test body from starting.
        ASSERT_NE(timer, 0u);
    }
    void TearDown() override {
        KillTimer(nullptr, timer);
        DocumentTest::TearDown();
    }
};

TEST_F(Messages, GridSizeAboveTheLargestIsReportedAndCut) {
    // Unit 3 scales by 12 and unit 2 by 39.37, with a limit of 1200 on either side. Thus 30
    // becomes 360 and 150 would be 1800, cut to 1200. In the last row 10 gives 393.7 and is kept,
    // while 40 would give 1574.8 and is cut.
    const struct {
        float width, depth;
        int16_t unit;
        int boxes;
        float right, bottom;
    } cases[] = {
        {30.0f, 20.0f, 3, 0, 360.0f, 240.0f},
        {100.0f, 100.0f, 3, 0, 1200.0f, 1200.0f},
        {150.0f, 200.0f, 3, 1, 1200.0f, 1200.0f},  // one report for both
        {10.0f, 40.0f, 2, 1, 10 * 39.37f, 1200.0f},  // metres: 40 m is over 100 feet
    };
    for (const auto& c : cases) {
        DesignSettings* s = document.settings;
        s->gridWidth = c.width;
        s->gridDepth = c.depth;
        s->paperUnit = c.unit;
        // Lies beyond every expected extent, so the call has to pull it back to the right edge,
        // 360 in the first case.
        s->gridOriginX = 5000.0f;
        gBoxes = 0;
        ComputeDrawingExtentsFromGridSize(s);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.depth);
        EXPECT_EQ(gBoxes, c.boxes);
        // The unary plus yields a temporary value, so the macro binds its reference to that and
        // not to the record's field.
        EXPECT_NEAR(+s->extentRight, c.right, 0.01f);
        EXPECT_NEAR(+s->extentLeft, -c.right, 0.01f);
        EXPECT_NEAR(+s->extentBottom, c.bottom, 0.01f);
        EXPECT_NEAR(+s->extentTop, -c.bottom, 0.01f);
        EXPECT_EQ(+s->gridOriginX, +s->extentRight);
    }
    EXPECT_EQ(gBoxCaption, "Carvette");
    EXPECT_EQ(gBoxText, "The grid size is too large.  The maximum grid size will be used.");
}

TEST_F(Messages, AWallSegmentWithAnOpeningIsReportedAndKept) {
    LayerRecord* layer = AddLayer("W");
    ObjectRecord* wall = AddObject(layer, ObjWall, 3);
    ObjectRecord* door = MakeObject(ObjDoor, 2);
    auto* record = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
    // The door occupies the segment between points 0 and 1, which leaves the one between 1 and 2
    // free for the second half of the test.
    record->startWallPoint = PointAt(wall, 0);
    record->endWallPoint = PointAt(wall, 1);
    door->typeData = record;
    AddChild(wall, door);
    PointAt(wall, 0)->selected = 1;
    PointAt(wall, 1)->selected = 1;
    PointRecord *a = nullptr, *b = nullptr;
    EXPECT_FALSE(GetSelectedWallSegment(wall, &a, &b));
    EXPECT_EQ(gBoxes, 1);
    EXPECT_EQ(gBoxText,
              "This wall segment contains windows or doors.  All windows and doors must be "
              "removed from the wall segment before it can be deleted.");

    PointAt(wall, 0)->selected = 0;
    PointAt(wall, 2)->selected = 1;  // the free segment: no box
    EXPECT_TRUE(GetSelectedWallSegment(wall, &a, &b));
    // The counter was not reset, so an unchanged 1 means that no second box appeared.
    EXPECT_EQ(gBoxes, 1);
}


TEST_F(Messages, DeletingASegmentThatHoldsADoorChangesNothing) {
    LayerRecord* layer = AddLayer("W");
    ObjectRecord* wall = AddObject(layer, ObjWall, 4);
    ObjectRecord* door = MakeObject(ObjDoor, 2);
    auto* record = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
    // The door sits in the middle segment. Had the deletion gone through, this open wall would
    // have been split, and the second part would show up in wall->next.
    record->startWallPoint = PointAt(wall, 1);
    record->endWallPoint = PointAt(wall, 2);
    door->typeData = record;
    AddChild(wall, door);
    PointAt(wall, 1)->selected = 1;
    PointAt(wall, 2)->selected = 1;
    DeleteObject(wall);
    EXPECT_EQ(gBoxes, 1);
    EXPECT_EQ(wall->pointCount, 4u);
    EXPECT_EQ(wall->firstChild, door);
    EXPECT_EQ(wall->next, nullptr);
}

}  // namespace
