// The wire-frame BMP export: the design view's own pixels, on white, without
// the grid; the style stays wire frame and the grid is shown afterwards.
#include "exchange/bmp_export/bmp_export_fixture.h"

namespace {

// Exports the wire frame from a view set up to differ from the wanted picture: a blue backdrop,
// shaded style and the grid on. White pixels in the file and blue in the settings afterwards then
// show that the export changed the view and put it back. One test measures the written pixels, the
// other makes the write fail, and both end with the same check of the settings.
class WireFrameBmp : public Workbench {
protected:
    void SetUp() override {
        Workbench::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so without this
        // check the lines below could use a view that was never made.
        if (HasFatalFailure()) return;
        FrontView();
        // At this zoom a unit is one pixel in the front view, which lets the test measure the 100
        // x 50 rectangle directly.
        settings->zoom = 1.0f;
        settings->renderStyle = StyleShadedColors;
        settings->gridVisible = 1;
        const uint16_t blue[3] = {0, 0, 0xFFFF}, green[3] = {0, 0x8000, 0};
        std::memcpy(settings->backgroundColour, blue, sizeof blue);
        std::memcpy(settings->colourA, green, sizeof green);
        Pump();
    }
    static void Export(const std::string& path) {
        // Set only around the call, so later output does not take the export path.
        gImageToPath = 1;
        ExportWireFrameBmp(path.c_str());
        gImageToPath = 0;
        Pump();
    }
    void ExpectStateAfter() {
        // Grid and style are fixed results, not restored values: the grid ends up shown even if it
        // was hidden, and the style is 1 although SetUp chose another. The colours do return to
        // SetUp's.
        EXPECT_EQ(settings->gridVisible, 1);
        EXPECT_EQ(settings->renderStyle, 1);
        EXPECT_EQ(settings->backgroundColour[0], 0);
        EXPECT_EQ(settings->backgroundColour[2], 0xFFFF);
        EXPECT_EQ(settings->colourA[1], 0x8000);
    }
};

TEST_F(WireFrameBmp, CopiesTheViewsWireFrameOnWhite) {
    ObjectRecord* box = AddRectangle({{-50, -25, 0}, {50, -25, 0}, {50, 25, 0}, {-50, 25, 0}});
    const std::string path = dir + "/Untitled.BMP";
    Export(path);
    ExpectStateAfter();
    // The file is a copy of the view's pixels, so marks of a selection would end up in it.
    EXPECT_FALSE(IsObjectSelected(box));
    RECT client;
    GetClientRect(gActiveDesignView, &client);
    const std::vector<uint8_t> file = ReadAll(path);
    ASSERT_EQ(file.size(), 54 + BmpRowStride(client.right) * size_t(client.bottom));
    const BmpFields f = Fields(file);
    EXPECT_EQ(f.width, uint32_t(client.right));
    EXPECT_EQ(f.height, uint32_t(client.bottom));
    EXPECT_EQ(f.imageSize, BmpRowStride(client.right) * size_t(client.bottom));
    EXPECT_EQ(f.xRes, 0u);
    EXPECT_EQ(f.yRes, 0u);
    // Only the rectangle's outline is drawn: a 100 x 50 frame about the middle,
    // its lines ending a pixel short of their end points.
    RECT marked = {client.right, client.bottom, -1, -1};
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (FilePixel(file, x, y) != 0xFFFFFF) {
                ++count;
                // The bounds start inside out, so the first marked pixel sets all four sides.
                marked.left = std::min<LONG>(marked.left, x), marked.top = std::min<LONG>(marked.top, y);
                marked.right = std::max<LONG>(marked.right, x), marked.bottom = std::max<LONG>(marked.bottom, y);
            }
    // Both ends are marked pixels, so 100 pixels across differ by 99.
    EXPECT_EQ(marked.right - marked.left, 99);
    EXPECT_EQ(marked.bottom - marked.top, 49);
    EXPECT_NEAR((marked.left + marked.right) / 2.0, client.right / 2.0, 1.0);
    EXPECT_NEAR((marked.top + marked.bottom) / 2.0, client.bottom / 2.0, 1.0);
    // At most 304 pixels, just above the outline's 300. Grid lines or a filled face of 5000 pixels
    // would exceed it.
    EXPECT_LE(count, 2 * (101 + 51));
}

TEST_F(WireFrameBmp, AFileThatCannotBeCreatedSaysSoAndPutsTheViewBack) {
    AddRectangle({{-50, -25, 0}, {50, -25, 0}, {50, 25, 0}, {-50, 25, 0}});
    settings->gridVisible = 0;
    // Queued before the export, because the error box waits for its answer inside that call.
    Answer({VK_RETURN});
    Export(dir + "/missing/Untitled.BMP");
    EXPECT_EQ(gAnswer.shown, 1);
    EXPECT_EQ(gAnswer.caption, "Error");
    EXPECT_TRUE(Said("Export failed, Try saving with a different filename."));
    EXPECT_FALSE(Exists(dir + "/missing"));
    ExpectStateAfter();
}

}  // namespace
