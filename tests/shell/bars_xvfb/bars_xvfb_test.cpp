// The toolbar as a user meets it: Moldrix on a private X server, the
// pointer moved and pressed through XTest, the screen read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/design_writer.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include "support/design_fixture.h"
#include "support/fake_pointer.h"
#include "support/outside_programs.h"
#include "support/scratch_folder.h"
#include "support/x_session.h"

namespace {

using xsession::FakePointer;
using xsession::Pause;

using xsession::Area;

// The toolbar's client point (x, y) lies at (69 + x, 57 + y) of the screen.
constexpr int kToolbarX = 69, kToolbarY = 57;
constexpr Area kGridButton = {kToolbarX + 572, kToolbarY + 1, 33, 28};
constexpr Area kStatusBar = {74, 713, 400, 12};
// Below the buttons, where the tips open.
constexpr Area kTips = {kToolbarX + 540, kToolbarY + 30, 300, 60};

// The readout fields on the screen: the three values and the scale.
constexpr Area kReadouts[4] = {{99, 695, 70, 12}, {194, 695, 70, 12}, {289, 695, 70, 12}, {438, 695, 142, 12}};

// A design of one closed rectangle on the floor, 2 ft along x and 1 ft along z.
bool WriteFloorRectangle(const std::string& path) {
    DocumentContext document = {};
    document.settings = NewDesignSettings();
    document.firstLayer = document.currentLayer = CreateLayer("Untitled", 1, 1, nullptr);
    if (!document.settings || !document.firstLayer) return false;
    gActiveDocument = &document;
    const float x = DisplayToModel(2.0f, document.settings, 0), z = DisplayToModel(1.0f, document.settings, 0);
    MakePlainObject(ObjRectangle, 1, {{0, 0, 0}, {x, 0, 0}, {x, 0, z}, {0, 0, z}}, 0, document.firstLayer);
    const bool written = WriteDesignFile(path.c_str());
    gActiveDocument = nullptr;
    return written;
}

bool TipYellow(unsigned long p) { return p == 0xFFFFE1; }

class BarsOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(binary_.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary_;
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        ASSERT_FALSE(folder_.path().empty());
    }
    // Moldrix with its new design; 0 when it did not start.
    Window Start() {
        if (!session_.Begin(binary_, {}, folder_.path())) return 0;
        frame_ = session_.WaitFor("Carvette - [");
        pointer_.Use(session_.x());
        if (!frame_ || !pointer_.Ready()) return 0;
        Pause(1500);
        return frame_;
    }
    bool Empty(Area a) const {
        return session_.Count(a, [](unsigned long p) { return p != 0xC0C0C0; }) == 0;
    }
    // The width of the tip shown under the pointer within 3 s, 0 when none shows.
    int TipWidth() const {
        for (int i = 0; i < 60; ++i, Pause(50)) {
            int widest = 0;
            for (int y = 0; y < kTips.height; ++y) {
                int row = 0;
                session_.Visit(kTips.left, kTips.top + y, kTips.width, 1,
                               [&](unsigned long p) { row += TipYellow(p) ? 1 : 0; });
                widest = std::max(widest, row);
            }
            if (widest > 0) return widest;
        }
        return 0;
    }
    void Quit() {
        session_.CtrlKey(frame_, XK_q);
        if (session_.WaitFor("Exit & Return to Housmere", 5)) session_.Key(frame_, XK_n);
        EXPECT_TRUE(session_.Ends()) << "Moldrix did not end cleanly";
    }

    const std::string binary_ = xsession::BuildDir() + "/Moldrix";
    ScratchDataFolder folder_{"carvette-bars-xvfb"};
    xsession::Session session_;
    FakePointer pointer_{nullptr};
    Window frame_ = 0;
};

TEST_F(BarsOnX, HoverShowsTheTipAndTheStatusTextAndAClickSwapsTheGridPicture) {
    ASSERT_NE(Start(), 0u) << "Xvfb, XTest or Moldrix did not start";
    const std::vector<unsigned long> resting = session_.Grab(kStatusBar);
    const std::vector<unsigned long> gridOn = session_.Grab(kGridButton);

    pointer_.Move(kGridButton.left + 10, kGridButton.top + 12);
    pointer_.Move(kGridButton.left + 12, kGridButton.top + 14);
    const int gridTip = TipWidth();
    session_.Screenshot("bars-grid-hover");
    EXPECT_GT(gridTip, 0) << "no tip over the grid button";
    EXPECT_NE(session_.Grab(kStatusBar), resting) << "the status bar kept its resting text";
    // The raised bevel of the hot button.
    EXPECT_NE(session_.Grab(kGridButton), gridOn);

    // "Toggle Snap to Grid" is longer than "Turn Grid On/Off".
    pointer_.Move(kGridButton.left + 45, kGridButton.top + 14);
    pointer_.Move(kGridButton.left + 46, kGridButton.top + 14);
    Pause(100);
    const int snapTip = TipWidth();
    EXPECT_GT(snapTip, gridTip);

    pointer_.Click(kGridButton.left + 12, kGridButton.top + 14);
    Pause(300);
    pointer_.Move(kGridButton.left + 12, kGridButton.top + 200);  // off the toolbar: nothing hot
    Pause(300);
    session_.Screenshot("bars-grid-off");
    const std::vector<unsigned long> gridOff = session_.Grab(kGridButton);
    EXPECT_NE(gridOff, gridOn) << "the grid button kept its picture";
    pointer_.Click(kGridButton.left + 12, kGridButton.top + 14);
    Pause(300);
    pointer_.Move(kGridButton.left + 12, kGridButton.top + 200);
    Pause(300);
    EXPECT_EQ(session_.Grab(kGridButton), gridOn) << "a second click did not bring the picture back";
    Quit();
}

TEST_F(BarsOnX, SelectAllShowsTheExtentsAndTheScale) {
    const std::string design = folder_.path() + "/Chair.ZOB";
    ASSERT_TRUE(WriteFloorRectangle(design));
    ASSERT_NE(Start(), 0u) << "Xvfb, XTest or Moldrix did not start";
    // Open closes the new design first, which asks to save it: No; then the
    // dialog's first file.
    session_.CtrlKey(frame_, XK_o);
    Pause(500);
    session_.Key(frame_, XK_n);
    ASSERT_NE(session_.WaitFor("Open", 5), 0u);
    Pause(300);
    for (KeySym key : {XK_Tab, XK_Down}) {
        session_.Key(frame_, key);
        Pause(150);
    }
    session_.Key(frame_, XK_Return);
    ASSERT_NE(session_.WaitFor("Carvette - [Chair.ZOB]", 10), 0u);
    Pause(500);
    EXPECT_FALSE(Empty(kReadouts[3])) << "no scale";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Empty(kReadouts[i])) << i;
    session_.CtrlKey(frame_, XK_a);
    Pause(500);
    session_.Screenshot("bars-select-all");
    // The width (2.000) and the depth (1.000) differ; the height is 0 and its field stays empty.
    EXPECT_FALSE(Empty(kReadouts[0]));
    EXPECT_TRUE(Empty(kReadouts[1]));
    EXPECT_FALSE(Empty(kReadouts[2]));
    EXPECT_NE(session_.Grab(kReadouts[0]), session_.Grab(kReadouts[2]));
    Quit();
}

}  // namespace
