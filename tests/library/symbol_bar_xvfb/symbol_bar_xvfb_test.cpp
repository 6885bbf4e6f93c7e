// The symbol bar as a user meets it: Moldrix on a private X server with the
// generated texture library, the bar's previews, the header's menu, the
// colour swatches and a colour dragged onto the view's backdrop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/fake_pointer.h"
#include "support/outside_programs.h"
#include "support/x_session.h"

namespace {

using xsession::FakePointer;
using xsession::Pause;

const std::string kData = std::string(CARVETTE_TEST_SOURCE_DIR) + "/data";

// A scratch folder with the settings file, the splash and the textures.
std::string MakeFolder() {
    char pattern[] = "/tmp/carvette-symbar-xvfb-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    const std::string folder = pattern;
    return std::system(("cp -r '" + kData + "/Z!PREFS.INI' '" + kData + "/Z!MD.ZSI' '" + kData + "/TEXTURES' " +
                        folder).c_str()) == 0
               ? folder
               : "";
}

using xsession::Area;
// Screen places of the frame at 1024 x 768: the view, the bar's entries
// (client areas, 52 apart), the header and the library buttons.
constexpr Area kView = {102, 90, 780, 582};
constexpr int kEntryLeft = 903, kEntryTop = 117, kEntrySide = 51, kEntryStep = 52;
constexpr int kHeaderX = 920, kHeaderY = 96;
constexpr int kColourToolX = 414, kColourToolY = 73;
constexpr int kWoodItemX = 880, kWoodItemY = 308;
constexpr int kVisibleEntries = 10;

Area EntryArea(int index) { return Area{kEntryLeft, kEntryTop + kEntryStep * index, kEntrySide, kEntrySide}; }

// Polls a condition for up to 5 s; its last value.
template <typename Condition>
bool Within(Condition condition) {
    bool met = false;
    for (int i = 0; i < 100 && !(met = condition()); ++i) Pause(50);
    return met;
}

int Red(unsigned long p) { return int(p >> 16 & 0xFF); }
int Green(unsigned long p) { return int(p >> 8 & 0xFF); }
int Blue(unsigned long p) { return int(p & 0xFF); }

class SymbolBarOnX : public ::testing::Test {
protected:
    // Moldrix started in a scratch folder, its new design shown with the first previews.
    void SetUp() override {
        const std::string binary = xsession::BuildDir() + "/Moldrix";
        if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary;
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        if (access((kData + "/TEXTURES").c_str(), R_OK) != 0)
            GTEST_SKIP() << "data/TEXTURES is not generated (tools/make_data.py)";
        folder_ = MakeFolder();
        ASSERT_FALSE(folder_.empty());
        ASSERT_TRUE(session_.Begin(binary, {}, folder_)) << "Xvfb or Moldrix did not start";
        frame_ = session_.WaitFor("Carvette - [");
        pointer_.Use(session_.x());
        ASSERT_TRUE(frame_ && pointer_.Ready()) << "no frame, or no XTest";
        session_.WaitUntil(EntryArea(0), [](unsigned long p) { return p != 0xC0C0C0; }, 2000);
    }
    void TearDown() override {
        if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    void Quit() {
        session_.CtrlKey(frame_, XK_q);
        if (session_.WaitFor("Exit & Return to Housmere", 5)) session_.Key(frame_, XK_n);
        EXPECT_TRUE(session_.Ends()) << "Moldrix did not end cleanly";
    }

    std::string folder_;
    xsession::Session session_;
    FakePointer pointer_{nullptr};
    Window frame_ = 0;
};

TEST_F(SymbolBarOnX, PreviewsTheWoodMenuSwatchesAndAColourDroppedOnTheBackdrop) {
    // Brick previews: every visible entry shows a reddish picture.
    const int entryPixels = kEntrySide * kEntrySide;
    for (int i = 0; i < kVisibleEntries; ++i)
        EXPECT_GT(session_.WaitUntil(EntryArea(i), [](unsigned long p) { return Red(p) > Blue(p) + 30; },
                                     entryPixels / 2 + 1),
                  entryPixels / 2)
            << "brick preview " << i;
    session_.Screenshot("symbar-1-brick");
    const std::vector<unsigned long> brick = session_.Grab(EntryArea(0));

    // The header's menu, held open and left on "Wood".
    pointer_.Move(kHeaderX, kHeaderY);
    pointer_.Press();
    Pause(500);
    session_.Screenshot("symbar-2-menu");
    pointer_.Move(kWoodItemX, kWoodItemY);
    pointer_.Release();
    int changed = 0;
    Within([&] {
        const std::vector<unsigned long> wood = session_.Grab(EntryArea(0));
        changed = 0;
        for (size_t i = 0; i < wood.size() && i < brick.size(); ++i) changed += wood[i] != brick[i];
        return changed > entryPixels / 2;
    });
    EXPECT_GT(changed, entryPixels / 2) << "the column still shows bricks";
    session_.Screenshot("symbar-3-wood");

    // The colour button: solid swatches, the first one framed when chosen.
    pointer_.Click(kColourToolX, kColourToolY);
    std::vector<unsigned long> swatches;
    for (int i = 0; i < kVisibleEntries; ++i) {
        const Area inner = {EntryArea(i).left + 2, EntryArea(i).top + 2, kEntrySide - 4, kEntrySide - 4};
        EXPECT_TRUE(Within([&] { return session_.Colours(inner.left, inner.top, inner.width, inner.height) == 1; }))
            << "swatch " << i;
        swatches.push_back(session_.Grab(inner)[0]);
    }
    session_.Screenshot("symbar-4-colours");

    // The first swatch dragged into the view: the outline follows, then the backdrop takes the colour.
    const unsigned long colour = swatches[0];
    const std::vector<unsigned long> viewBefore = session_.Grab(kView);
    ASSERT_EQ(viewBefore.size(), size_t(kView.width) * size_t(kView.height));
    pointer_.Drag(kEntryLeft + 25, kEntryTop + 25, 480, 250, false);
    const Area around = {480 - 30, 250 - 30, 61, 61};
    int outline = 0;
    Within([&] {
        const std::vector<unsigned long> dragging = session_.Grab(around);
        outline = 0;
        for (size_t i = 0; i < dragging.size(); ++i) {
            const int x = around.left + int(i) % around.width - kView.left;
            const int y = around.top + int(i) / around.width - kView.top;
            outline += dragging[i] != viewBefore[size_t(y * kView.width + x)];
        }
        return outline > 40;
    });
    session_.Screenshot("symbar-5-dragging");
    EXPECT_GT(outline, 40) << "no outline under the cursor";
    pointer_.Release();
    const int backdrop = session_.WaitUntil(kView, [&](unsigned long p) { return p == colour; }, 100000);
    EXPECT_GT(backdrop, 100000) << "the view's backdrop did not take the colour "
                                << Red(colour) << ", " << Green(colour) << ", " << Blue(colour);
    session_.Screenshot("symbar-6-backdrop");
    Quit();
}

}  // namespace
