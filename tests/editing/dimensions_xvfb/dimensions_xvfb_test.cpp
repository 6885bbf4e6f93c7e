// Saved dimensions as a user meets them: Moldrix on a private X server opens
// a wire-frame design holding a 30-inch dimension, or one whose dimension
// line is hidden, and shows it in the design view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/design_writer.h"
#include "model/dimensions.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/settings.h"
#include "support/outside_programs.h"
#include "support/scratch_folder.h"
#include "support/x_session.h"

namespace {

using xsession::Pause;

// A wire-frame design in the front plane with one dimension of 30 inches
// (180 model units at the default 1 inch to 1 foot) of (-90, -120)-(90,
// -120) above the floor, its line 60 nearer the floor, filled arrowheads,
// with the given extra style bits.
bool WriteDimensionDesign(const std::string& path, uint32_t extraStyle) {
    DocumentContext document = {};
    document.settings = NewDesignSettings();
    document.firstLayer = document.currentLayer = CreateLayer("Untitled", 1, 1, nullptr);
    if (!document.settings || !document.firstLayer) return false;
    DesignSettings& s = *document.settings;
    s.renderStyle = StyleWireFrame;
    s.viewMode = 1;
    s.drawingPlane = PlaneFront;
    s.readoutUnitSystem = 3;
    s.dimensionStyleFlags = 0x00080001u | extraStyle;
    std::memset(&gTextLogFont, 0, sizeof gTextLogFont);
    gTextLogFont.lfHeight = -28;
    std::strcpy(gTextLogFont.lfFaceName, "Arial");
    gActiveDocument = &document;
    ObjectRecord* dimension = CreateLinearDimension(-90, -120, 90, -120, 0, -60, document.firstLayer);
    const bool written = dimension && WriteDesignFile(path.c_str());
    gActiveDocument = nullptr;
    return written;
}

// The inside of the design view on the screen, its edges left out.
using xsession::Area;
constexpr Area kView = {104, 92, 776, 576};

bool Dark(unsigned long p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r + g + b < 3 * 0x60;
}

// The dark pixels of the view, row by row.
struct DarkMap {
    std::vector<bool> dark;
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < kView.width && y < kView.height && dark[size_t(y) * kView.width + x];
    }
    // Columns holding a vertical dark run of at least length pixels.
    std::vector<int> VerticalLines(int length) const {
        std::vector<int> columns;
        for (int x = 0; x < kView.width; ++x) {
            int run = 0, best = 0;
            for (int y = 0; y < kView.height; ++y) best = std::max(best, run = At(x, y) ? run + 1 : 0);
            if (best >= length) columns.push_back(x);
        }
        return columns;
    }
    // A row whose pixels from x0 to x1 are all dark.
    bool HorizontalRun(int x0, int x1) const {
        for (int y = 0; y < kView.height; ++y) {
            bool all = true;
            for (int x = x0; x <= x1 && all; ++x) all = At(x, y);
            if (all) return true;
        }
        return false;
    }
};

class DimensionsOnX : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = xsession::BuildDir() + "/Moldrix";
        if (access(binary_.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary_;
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        folder_ = scratch_.path();
        ASSERT_FALSE(folder_.empty());
    }
    // Moldrix started, File > Open of the only design in its folder, then
    // View > 2D View > Front; the view's dark pixels once it is shown.
    bool OpenInFront(const std::string& file, const std::string& shot, DarkMap* map) {
        const Window frame = session_.OpenOnlyDesign(binary_, folder_, file);
        if (!frame) return false;
        Pause(500);
        session_.Menu(frame, {XK_v, XK_2, XK_f});
        Pause(800);
        session_.Screenshot(shot);
        session_.Visit(kView.left, kView.top, kView.width, kView.height,
                       [&](unsigned long p) { map->dark.push_back(Dark(p)); });
        return map->dark.size() == size_t(kView.width) * kView.height;
    }

    std::string binary_, folder_;
    ScratchDataFolder scratch_{"carvette-dimensions-xvfb"};
    xsession::Session session_;
};

// The extension lines, the first and last columns with a vertical dark run;
// the places around them as fractions of their distance (arrowheads and
// stubs scale with the view's zoom as the distance does).
struct Frame {
    int left, right;
    int At(double fraction) const { return left + int(fraction * (right - left)); }
    int FromRight(double fraction) const { return right - int(fraction * (right - left)); }
};

bool FindFrame(const DarkMap& map, Frame* frame) {
    const std::vector<int> lines = map.VerticalLines(25);
    if (lines.size() < 2) return false;
    *frame = {lines.front(), lines.back()};
    return frame->right - frame->left > 60;
}

// Two extension lines with the dimension line between them, broken by the
// text box.
TEST_F(DimensionsOnX, OpenedDesignShowsTheDimensionWithItsLength) {
    ASSERT_TRUE(WriteDimensionDesign(folder_ + "/Dim30.ZOB", 0));
    DarkMap map;
    ASSERT_TRUE(OpenInFront("Dim30.ZOB", "dimension-30-inches", &map)) << "Moldrix did not open the design";
    Frame f;
    ASSERT_TRUE(FindFrame(map, &f));
    EXPECT_TRUE(map.HorizontalRun(f.At(0.12), f.At(0.2)));
    EXPECT_TRUE(map.HorizontalRun(f.FromRight(0.2), f.FromRight(0.12)));
    EXPECT_FALSE(map.HorizontalRun(f.At(0.12), f.FromRight(0.12)));  // the text box
    EXPECT_FALSE(map.HorizontalRun(f.At(-0.18), f.At(-0.1)));
}

// No dimension line: stubs outside the extension lines instead.
TEST_F(DimensionsOnX, HiddenLineShowsStubsOutside) {
    ASSERT_TRUE(WriteDimensionDesign(folder_ + "/DimStub.ZOB", 1u << 7));
    DarkMap map;
    ASSERT_TRUE(OpenInFront("DimStub.ZOB", "dimension-stubs", &map)) << "Moldrix did not open the design";
    Frame f;
    ASSERT_TRUE(FindFrame(map, &f));
    EXPECT_TRUE(map.HorizontalRun(f.At(-0.18), f.At(-0.1)));
    EXPECT_TRUE(map.HorizontalRun(f.FromRight(-0.1), f.FromRight(-0.18)));
    EXPECT_FALSE(map.HorizontalRun(f.At(0.12), f.At(0.2)));
}

}  // namespace
