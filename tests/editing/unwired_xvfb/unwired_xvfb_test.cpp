// What the unwired tools make, as a user meets it: a design built through
// their entry points (a room of four joined walls with a swing door and a
// window, a gable roof, a floor polygon, a revolved profile and a text
// frame) and saved; Moldrix on a private X server opens it, shows it in the
// 2D Top view and the 3D view, and saves it again unchanged.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editing/opening_tools.h"
#include "editing/roof_tools.h"
#include "editing/unwired_tools/fixture.h"
#include "editing/wall_tool.h"
#include "model/bounds.h"
#include "model/design_writer.h"
#include "model/selection.h"
#include "model/units.h"
#include "support/outside_programs.h"
#include "support/scratch_folder.h"
#include "support/x_session.h"

namespace {

using xsession::Pause;

void WallTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t e) { TrackWallTool(x, y, wx, wy, wz, e); }
void DoorTool(int32_t, int32_t, float, float, float, int16_t e) { TrackDoorTool(0, 0, 0, e); }
void WindowTool(int32_t, int32_t, float, float, float, int16_t e) { TrackWindowTool(0, 0, 0, e); }
void RoofTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t e) { TrackGableRoofTool(x, y, wx, wy, wz, e); }
void PolygonTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t e) {
    TrackClosedPolygonTool(x, y, wx, wy, wz, e);
}
void RevolveTool(int32_t, int32_t, float wx, float wy, float wz, int16_t e) { TrackRevolveTool(wx, wy, wz, e); }
void TextTool(int32_t, int32_t, float wx, float wy, float wz, int16_t e) { TrackTextTool(wx, wy, wz, e); }

// The inside of the design view on the screen, its edges left out.
using xsession::Area;
constexpr Area kView = {104, 92, 776, 576};

bool Dark(unsigned long p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r + g + b < 3 * 0x60;
}

// The roof's colour, shaded.
bool Brown(unsigned long p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > g && g > b && r - b > 40;
}

class UnwiredOnX : public Unwired {
protected:
    std::string binary_, zobdump_, folder_;
    ScratchDataFolder scratch_{"carvette-unwired-xvfb"};
    xsession::Session session_;
    DWORD clock_ = 0;

    void SetUp() override {
        binary_ = xsession::BuildDir() + "/Moldrix";
        zobdump_ = xsession::BuildDir() + "/tools/zobdump/zobdump";
        if (access(binary_.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary_;
        if (access(zobdump_.c_str(), X_OK) != 0) GTEST_SKIP() << "zobdump is not built at " << zobdump_;
        REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
        folder_ = scratch_.path();
        ASSERT_FALSE(folder_.empty());
        Unwired::SetUp();
        clock_ = GetTickCount() + 2000;
    }
    void TearDown() override {
        if (gActiveDocument) Unwired::TearDown();
    }

    void Clicks(const std::vector<POINT>& points) {
        for (POINT p : points) {
            const DWORD t = clock_ += 2000;
            Hold(p, 2);
            SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0, t);
            Hold(p, 2);
            SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0, t + 5);
            Hold(p, 2);
        }
    }
    static std::vector<POINT> Line(POINT a, POINT b) { return {a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b}; }

    // The room, its door and window, the roof, the floor, the revolved
    // profile and the text frame, each through its tool's entry point.
    void BuildScene() {
        // Lengths in inches at one inch to the foot, seen at a quarter: the
        // room is 640 by 480 model units, 106 by 80 inches, in walls 96
        // inches high.
        settings->worldUnit = settings->screenUnit = UnitInches;
        settings->screenLength = 1.0f;
        settings->worldLength = 12.0f;
        UpdateDrawingScale(settings);
        settings->zoom = 0.25f;
        settings->doorStyle = StyleDoorSwing;
        Layer()->height = 96.0f;
        // Two walls, joined end to end, then closed: four segments. A new
        // wall is selected; the press of a tool deselects everything first.
        for (auto [from, to] : std::vector<std::pair<POINT, POINT>>{
                 {P(0, 0), P(160, 0)}, {P(160, 120), P(0, 120)}, {P(160, 0), P(160, 120)}, {P(0, 120), P(0, 0)}}) {
            SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
            Drive(WallTool, Line(from, to));
        }
        const auto walls = OfType(ObjWall);
        ASSERT_EQ(walls.size(), 1u);
        ASSERT_EQ(walls[0]->closed, 1);
        ASSERT_EQ(ObjectPoints(walls[0]).size(), 4u);
        // The door swings inwards from its left jamb; the window faces it.
        Drive(DoorTool, Line(P(40, 0), P(60, 0)), false, [&] {
            Hold(P(50, 30), 3);
            QueueClick(P(48, 34));
        });
        Drive(WindowTool, Line(P(110, 120), P(90, 120)));
        ASSERT_EQ(Members(walls[0]).size(), 2u);
        ASSERT_EQ(Record(Members(walls[0])[0])->style, StyleDoorSwing);
        Drive(RoofTool, Line(P(0, 0), P(160, 120)));
        Drive(PolygonTool, {P(10, 10)}, false, [&] { Clicks({P(150, 10), P(150, 110), P(10, 110), P(11, 12)}); });
        ASSERT_EQ(OfType(ObjFloor).size(), 1u);
        ASSERT_EQ(OfType(ObjPolygon).size(), 1u);
        // A profile beside the room, revolved about its far corner by an eighth of a turn.
        std::vector<Vec3> corners;
        for (POINT p : {P(200, 20), P(240, 20), P(240, 60), P(200, 60)}) {
            float w[3];
            ScreenToWorldPoint(p.x, p.y, &w[0], &w[1], &w[2], 0, nullptr, 1);
            corners.push_back({w[0], w[1], w[2]});
        }
        // Nothing else selected: a door stays selected while its wall is not.
        for (ObjectRecord* obj = Layer()->firstObject; obj; obj = obj->next) SetPointSelectedRecursive(obj, 0);
        ObjectRecord* profile = MakePlainObject(ObjPolygon, 1, corners, 1, Layer());
        profile->outlineCount = 1;
        ComputeObjectBounds(profile);
        SeedBox3D(gSelectionBox);
        ComputeLayersExtents(gActiveDocument->firstLayer, 1, gSelectionBox);
        Drive(RevolveTool, {P(205, 25)}, true, [&] {
            Hold(P(200, 80), 3);
            QueueClick(P(200, 80));
        });
        ASSERT_GT(profile->outlineCount, 1);
        // The text frame below the room, in the view's layer.
        gActiveDocument->viewLayer = Layer();
        gActiveDocument->textEditWnd = nullptr;
        const LOGFONT savedFont = gTextLogFont;
        std::memset(&gTextLogFont, 0, sizeof gTextLogFont);
        gTextLogFont.lfHeight = -16;
        std::strcpy(gTextLogFont.lfFaceName, "Arial");
        Drive(TextTool, {P(20, 140)});
        gTextLogFont = savedFont;
        ASSERT_NE(gActiveDocument->textEditWnd, nullptr);
        SetWindowText(gActiveDocument->textEditWnd, "Room");
        SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
        for (ObjectRecord* obj = Layer()->firstObject; obj; obj = obj->next) SetPointSelectedRecursive(obj, 0);
        settings->renderStyle = StyleWireFrame;
        settings->viewMode = 1;
    }

    // Moldrix started in the folder and File > Open of its only design.
    bool Open(const std::string& file) {
        return session_.OpenOnlyDesign(binary_, folder_, file) != 0;
    }
    template <typename Match>
    int Pixels(Match match) const {
        return session_.Count(kView.left, kView.top, kView.width, kView.height, match);
    }
};

TEST_F(UnwiredOnX, BuiltDesignOpensInTheTopAnd3DViewsAndSavesAgainUnchanged) {
    BuildScene();
    if (HasFatalFailure()) return;
    const std::string design = folder_ + "/Unwired.ZOB", original = folder_ + "/original.bin";
    ASSERT_TRUE(WriteDesignFile(design.c_str()));
    ASSERT_EQ(std::system(("cp '" + design + "' '" + original + "'").c_str()), 0);
    Unwired::TearDown();

    ASSERT_TRUE(Open("Unwired.ZOB")) << "Moldrix did not open the design";
    Window frame = session_.WaitFor("Carvette - [Unwired.ZOB]");
    Pause(800);
    // Saved again as it was read.
    session_.CtrlKey(frame, XK_s);
    Pause(1500);
    const std::string before = CaptureOutput("'" + zobdump_ + "' '" + original + "'");
    const std::string after = CaptureOutput("'" + zobdump_ + "' '" + design + "'");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before);

    // Walls get their bodies and doors their parts when they are first
    // transformed: everything selected, nudged right and back.
    session_.CtrlKey(frame, XK_a);
    Pause(300);
    session_.Key(frame, XK_Right);
    Pause(300);
    session_.Key(frame, XK_Left);
    Pause(300);
    // View > 2D View > Top.
    session_.Menu(frame, {XK_v, XK_2, XK_t});
    Pause(1000);
    session_.Screenshot("unwired-top");
    EXPECT_GT(Pixels(Dark), 1500) << "the room, roof, floor, profile and text are drawn";
    // View > Reset View: the 3D view, in wire frame and then textured, at
    // the zoom the design was made at (View > Set Zoom, 25 %).
    session_.Menu(frame, {XK_v, XK_e});
    Pause(800);
    session_.Menu(frame, {XK_v, XK_z});
    ASSERT_TRUE(session_.WaitFor("Set Zoom", 5));
    Pause(300);
    for (int i = 0; i < 6; ++i) session_.Key(frame, XK_BackSpace);
    for (KeySym k : {XK_2, XK_5}) session_.Key(frame, k);
    session_.Key(frame, XK_Return);
    Pause(1000);
    session_.Screenshot("unwired-3d-wire-frame");
    EXPECT_GT(Pixels(Dark), 1500);
    session_.Menu(frame, {XK_v, XK_y, XK_t});
    Pause(1500);
    session_.Screenshot("unwired-3d-textured");
    EXPECT_GT(Pixels(Brown), 2000) << "the roof's shaded faces";
}

}  // namespace
