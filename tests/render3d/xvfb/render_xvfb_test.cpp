// The rendered 3D view as a user meets it: Moldrix on a private X server,
// started with a design of a textured box and a revolved vase; the styles of
// the View menu, Render Seethra, Final Quality, and designs stored in each
// style. Screenshots go to <test output>/xvfb.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/design_writer.h"
#include "model/document.h"
#include "model/extrude.h"
#include "model/layers.h"
#include "model/settings.h"
#include "model/shapes.h"
#include "support/outside_programs.h"
#include "support/x_session.h"

namespace {

using xsession::Pause;

// The 3D view's part of the screen, inside the frame at (70, 40).
constexpr int kViewLeft = 110, kViewTop = 100, kViewWidth = 760, kViewHeight = 560;

std::string SourceDir() {
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/render3d/"));
}

// A box textured with BRICK1 (850) on the floor and a vase revolved about
// a vertical axis, written in the given style and view mode.
bool WriteDesign(const std::string& path, int16_t style, int16_t viewMode) {
    DocumentContext document = {};
    DesignSettings* settings = NewDesignSettings();
    LayerRecord* layer = CreateLayer("Untitled", 1, 1, nullptr);
    if (!settings || !layer) return false;
    document.settings = settings;
    document.firstLayer = document.currentLayer = layer;
    gActiveDocument = &document;
    const float floorRow[12] = {-200, 0, -80, -60, 0, -80, -60, 0, 60, -200, 0, 60};
    float topRow[12];
    for (int i = 0; i < 12; ++i) topRow[i] = i % 3 == 1 ? -120.0f : floorRow[i];
    const float zero[18] = {};
    ObjectRecord* box = CreatePolygonShape(floorRow, topRow, zero, zero, zero, zero, 4, layer, 1);
    const float profile[18] = {100, 0, 0, 150, -20, 0, 170, -70, 0, 140, -130, 0, 125, -170, 0, 140, -200, 0};
    ObjectRecord* vase = CreateCurveShape(profile, nullptr, zero, zero, nullptr, nullptr, 6, layer, 1);
    bool ok = box && vase;
    if (ok) {
        for (PointRecord* p = box->firstPoint; p; p = p->next) p->capTexture = p->sideTexture = 850;
        const uint16_t blue[3] = {0x3030, 0x6060, 0xC0C0};
        for (int i = 0; i < 3; ++i) vase->colourA[i] = vase->colourC[i] = blue[i];
        settings->drawingPlane = PlaneFloor;  // turned about the vertical axis through x 100
        RevolveRecord revolve = {};
        revolve.centreX = 100.0f;
        revolve.totalAngle = float(2 * M_PI);
        RevolveObject(vase, &revolve);
        for (ObjectRecord* o = layer->firstObject; o; o = o->next)
            for (PointRecord* p = o->firstPoint; p; p = p->next) p->selected = 0;
        settings->renderStyle = style;
        settings->viewMode = viewMode;
        ok = vase->outlineCount > 1 && WriteDesignFile(path.c_str());
    }
    gActiveDocument = nullptr;
    FreeLayerObjects(layer);
    std::free(layer);
    std::free(settings);
    return ok;
}

// A scratch folder with the settings file, the splash and the textures.
std::string MakeFolder() {
    char pattern[] = "/tmp/carvette-render-xvfb-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    const std::string folder = pattern, data = SourceDir() + "/data";
    const std::string copy = "cp '" + data + "/Z!PREFS.INI' '" + data + "/Z!MD.ZSI' " + folder + " && ln -s '" +
                             data + "/TEXTURES' " + folder + "/TEXTURES";
    return std::system(copy.c_str()) == 0 ? folder : "";
}

class RenderOnX : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = xsession::BuildDir() + "/Moldrix";
        if (access(binary_.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary_;
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        folder_ = MakeFolder();
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override {
        if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    // Starts Moldrix on the design (its path and the mode letter) and waits
    // for the frame and the first render.
    Window Open(xsession::Session* session, int16_t style, int16_t viewMode) {
        if (!WriteDesign(folder_ + "/Vase.ZOB", style, viewMode)) return 0;
        if (!session->Begin(binary_, {"Vase.ZOBI"}, folder_)) return 0;
        const Window frame = session->WaitFor("Carvette");
        Pause(2500);
        return frame;
    }
    // Starts Moldrix on its own new design and opens the stored design
    // through File Open, which takes its settings (the command line merges).
    Window OpenStored(xsession::Session* session, int16_t style, int16_t viewMode) {
        if (!WriteDesign(folder_ + "/Vase.ZOB", style, viewMode)) return 0;
        if (!session->Begin(binary_, {}, folder_)) return 0;
        const Window frame = session->WaitFor("Carvette - [");
        if (!frame) return 0;
        Pause(1500);
        // A slow start (sanitizer builds) may still drop the first key: ask again.
        bool asked = false;
        for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
            session->CtrlKey(frame, XK_o);
            asked = session->WaitFor("Open", 3) != 0;
            if (!asked) {
                session->Key(frame, XK_n);  // the save question of the new design
                asked = session->WaitFor("Open", 5) != 0;
            }
        }
        if (!asked) return 0;
        Pause(300);
        for (KeySym key : {XK_Tab, XK_Down, XK_Return}) {
            session->Key(frame, key);
            Pause(200);
        }
        if (!session->WaitFor("Carvette - [Vase.ZOB]", 20)) return 0;
        Pause(2500);
        return frame;
    }
    // Pixels of the brick texture's reds.
    static int BrickPixels(const xsession::Session& s) {
        return s.Count(kViewLeft, kViewTop, kViewWidth, kViewHeight, [](unsigned long p) {
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            return r > g + 40 && r > b + 40;
        });
    }
    static int ViewColours(const xsession::Session& s) {
        return s.Colours(kViewLeft, kViewTop, kViewWidth, kViewHeight);
    }

    std::string binary_, folder_;
};

TEST_F(RenderOnX, StylesOfTheViewMenuAndFinalQuality) {
    xsession::Session s;
    const Window frame = Open(&s, StyleTextured, 2);
    ASSERT_NE(frame, 0u) << "Xvfb or Moldrix did not start";
    s.Screenshot("render-1-textured");
    const int textured = ViewColours(s);
    EXPECT_GT(textured, 40) << "texture and shading";
    EXPECT_GT(BrickPixels(s), 1000) << "the box in its brick texture";

    s.Menu(frame, {XK_v, XK_y, XK_w});  // 3D Rendering Style > Wire Frame
    Pause(1500);
    s.Screenshot("render-2-wire-frame");
    EXPECT_LT(ViewColours(s), 12) << "lines and grid only";

    s.Menu(frame, {XK_v, XK_y, XK_t});  // Textured
    Pause(1500);
    s.Screenshot("render-3-textured-again");
    EXPECT_GT(ViewColours(s), 40);

    s.Menu(frame, {XK_v, XK_n});  // Render Seethra
    Pause(1500);
    s.Screenshot("render-4-seethra");
    const int seeThrough = ViewColours(s);
    EXPECT_GT(seeThrough, 3);
    EXPECT_LT(seeThrough, textured);

    s.Menu(frame, {XK_v, XK_n});  // Seethra off: shaded colours, then textured
    Pause(1500);
    s.Menu(frame, {XK_v, XK_q, XK_e});  // 3D Final Quality > Excellent
    Pause(200);
    s.Screenshot("render-5-excellent-first-pass");
    Pause(8000);
    s.Screenshot("render-6-excellent");
    EXPECT_GT(ViewColours(s), textured) << "edges averaged over 24 passes";

    s.CtrlKey(frame, XK_q);
    ASSERT_NE(s.WaitFor("Exit & Return to Housmere", 10), 0u);
    s.Key(frame, XK_n);
    EXPECT_TRUE(s.Ends()) << "Moldrix did not end cleanly";
}

TEST_F(RenderOnX, StoredStylesRenderSoAndViewModeOneIsPaintedByGdi) {
    struct Case {
        int16_t style, viewMode;
        const char* shot;
    } cases[] = {{StyleOutline, 2, "render-style-2-outline"},
                 {StyleShadedGray, 2, "render-style-3-shaded-grey"},
                 {StyleHiddenLine, 2, "render-style-4-hidden-line"},
                 {StyleShadedColors, 2, "render-style-5-shaded-colours"},
                 {StyleSeeThrough, 2, "render-style-7-seethra-stored"},
                 {StyleHiddenLine, 1, "render-view-mode-1-gdi-faces"}};
    for (const Case& c : cases) {
        xsession::Session s;
        ASSERT_NE(OpenStored(&s, c.style, c.viewMode), 0u) << c.shot;
        s.Screenshot(c.shot);
        // The stored style, not the textured one of a new design: no brick.
        EXPECT_EQ(BrickPixels(s), 0) << c.shot;
        EXPECT_GE(ViewColours(s), 2) << c.shot;
    }
}

}  // namespace
