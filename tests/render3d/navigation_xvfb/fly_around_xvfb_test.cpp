// Fly Around as a user meets it: Moldrix on a private X server, a box drawn
// in its new design, the view dragged through XTest with the button held,
// the screen read back during and after the drag, and the saved camera
// angles read with zobdump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/fake_pointer.h"
#include "support/outside_programs.h"
#include "support/scratch_folder.h"
#include "support/x_session.h"

namespace {

using xsession::Pause;

constexpr unsigned long kWhite = 0xFFFFFF, kLineGrey = 0xC0C0C0;

// The design view's part of the screen.
constexpr int kViewLeft = 102, kViewTop = 91, kViewWidth = 780, kViewHeight = 580;

// Tool buttons; the drag's start and its movement in pixels.
constexpr int kRectangleX = 111, kRectangleY = 73, kFlyAroundX = 85, kFlyAroundY = 277;
constexpr int kPressX = 480, kPressY = 380, kDragX = 60, kDragY = 40, kSteps = 10;

// The new object's blue fill and its shading.
bool SolidBlue(unsigned long p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r < 0x30 && b > 0x50 && b > g + 0x30;
}

// Camera tilt and turn (settings +374, +378) from zobdump's hex of the
// settings; false when the dump has none.
bool CameraAngles(const std::string& json, float* tilt, float* turn) {
    const std::string key = "\"settings\":\"";
    const size_t start = json.find(key);
    if (start == std::string::npos) return false;
    const size_t hex = start + key.size();
    const size_t end = json.find('"', hex);
    if (end == std::string::npos || end - hex < 2 * 382) return false;
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(std::stoul(json.substr(hex + 2 * (374 + i), 2), nullptr, 16));
    std::memcpy(tilt, bytes, 4);
    std::memcpy(turn, bytes + 4, 4);
    return true;
}

// The angle difference after - before brought into (-180, 180].
float AngleStep(float before, float after) {
    float d = std::fmod(after - before, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

class FlyAroundOnX : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = xsession::BuildDir() + "/Moldrix";
        zobdump_ = xsession::BuildDir() + "/tools/zobdump/zobdump";
        if (access(binary_.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary_;
        if (access(zobdump_.c_str(), X_OK) != 0) GTEST_SKIP() << "zobdump is not built at " << zobdump_;
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        folder_ = scratch_.path();
        ASSERT_FALSE(folder_.empty());
    }
    std::vector<unsigned long> View() const {
        std::vector<unsigned long> pixels;
        session_.Visit(kViewLeft, kViewTop, kViewWidth, kViewHeight, [&](unsigned long p) { pixels.push_back(p); });
        return pixels;
    }
    int ViewCount(bool (*match)(unsigned long)) const {
        return session_.Count(kViewLeft, kViewTop, kViewWidth, kViewHeight, match);
    }
    // Waits up to 5 s for at least atLeast matching pixels in the view.
    int WaitForView(bool (*match)(unsigned long), int atLeast) const {
        int n = 0;
        for (int i = 0; i < 100 && (n = ViewCount(match)) < atLeast; ++i) Pause(50);
        return n;
    }
    std::string Dump(const std::string& path) const {
        std::string json;
        FILE* out = popen(("'" + zobdump_ + "' '" + path + "'").c_str(), "r");
        if (!out) return json;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) json.append(buffer, n);
        pclose(out);
        return json;
    }

    std::string binary_, zobdump_, folder_;
    ScratchDataFolder scratch_{"carvette-fly-xvfb"};
    xsession::Session session_;
    xsession::FakePointer pointer_{nullptr};
};

TEST_F(FlyAroundOnX, DragShowsGreyLinesThenRendersTheNewAngleWhichIsSaved) {
    ASSERT_TRUE(session_.Begin(binary_, {}, folder_)) << "Xvfb or Moldrix did not start";
    const Window frame = session_.WaitFor("Carvette - [");
    pointer_.Use(session_.x());
    ASSERT_NE(frame, 0u) << "no Moldrix frame";
    ASSERT_TRUE(pointer_.Ready()) << "no XTest";
    WaitForView([](unsigned long p) { return p == kWhite; }, 100000);

    // A box: the rectangle dragged out, lifted and clicked.
    pointer_.Click(kRectangleX, kRectangleY);
    Pause(150);
    pointer_.Drag(400, 450, 560, 560);
    Pause(150);
    pointer_.Move(560, 470);
    Pause(150);
    pointer_.Click(560, 470);
    const int box = WaitForView(SolidBlue, 3000);
    session_.Screenshot("fly-0-box");
    ASSERT_GT(box, 3000) << "the box is shown";

    session_.CtrlKey(frame, XK_s);
    ASSERT_NE(session_.WaitFor("Save As", 5), 0u);
    Pause(300);
    for (KeySym k : {XK_f, XK_l, XK_y}) session_.Key(frame, k);
    session_.Key(frame, XK_Return);
    ASSERT_NE(session_.WaitFor("Carvette - [fly.ZOB]", 5), 0u);
    const std::string saved = folder_ + "/fly.ZOB";
    float tilt0 = 0, turn0 = 0;
    ASSERT_TRUE(CameraAngles(Dump(saved), &tilt0, &turn0)) << "zobdump of the first save";
    Pause(1000);
    session_.Screenshot("fly-1-before");
    const std::vector<unsigned long> before = View();
    // The grid's colour: the commonest one after white.
    std::map<unsigned long, int> colours;
    for (unsigned long p : before) ++colours[p];
    unsigned long gridColour = kWhite;
    int gridBefore = 0;
    for (const auto& [colour, n] : colours)
        if (colour != kWhite && n > gridBefore) gridColour = colour, gridBefore = n;
    ASSERT_NE(gridColour, kLineGrey) << "the grid is not drawn light grey before the drag";
    ASSERT_GT(gridBefore, 20000) << "the grid is shown";

    pointer_.Click(kFlyAroundX, kFlyAroundY);
    Pause(200);
    pointer_.Move(kPressX, kPressY);
    pointer_.Press();
    Pause(150);
    for (int i = 1; i <= kSteps; ++i) pointer_.Move(kPressX + kDragX * i / kSteps, kPressY + kDragY * i / kSteps);
    Pause(300);
    session_.Screenshot("fly-2-dragging");
    const std::vector<unsigned long> dragging = View();
    int grey = 0, other = 0;
    for (unsigned long p : dragging) {
        grey += p == kLineGrey ? 1 : 0;
        other += p != kLineGrey && p != kWhite ? 1 : 0;
    }
    EXPECT_GT(grey, 2000) << "grid and box drawn in light grey";
    EXPECT_EQ(other, 0) << "nothing but light grey lines on white while dragging";

    pointer_.Release();
    Pause(300);
    WaitForView(SolidBlue, 1000);
    Pause(500);
    session_.Screenshot("fly-3-released");
    const std::vector<unsigned long> after = View();
    int changed = 0, grid = 0, light = 0;
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        changed += after[i] != before[i] ? 1 : 0;
        grid += after[i] == gridColour ? 1 : 0;
        light += after[i] == kLineGrey ? 1 : 0;
    }
    EXPECT_GT(changed, 5000) << "the view is painted from the new angle";
    EXPECT_GT(grid, gridBefore / 2) << "the grid in its own colour again";
    EXPECT_EQ(light, 0) << "no light grey line is left";
    EXPECT_GT(ViewCount(SolidBlue), 1000) << "the box is rendered again";

    session_.CtrlKey(frame, XK_s);
    Pause(1000);
    float tilt1 = 0, turn1 = 0;
    ASSERT_TRUE(CameraAngles(Dump(saved), &tilt1, &turn1)) << "zobdump of the second save";
    // Controlled: half a degree of tilt per pixel down, of turn per pixel left.
    EXPECT_FLOAT_EQ(AngleStep(tilt0, tilt1), kDragY / 2.0f) << tilt0 << " -> " << tilt1;
    EXPECT_FLOAT_EQ(AngleStep(turn0, turn1), -kDragX / 2.0f) << turn0 << " -> " << turn1;

    session_.CtrlKey(frame, XK_q);
    if (session_.WaitFor("Exit & Return to Housmere", 5)) session_.Key(frame, XK_n);
    EXPECT_TRUE(session_.Ends()) << "Moldrix did not end cleanly";
}

}  // namespace
