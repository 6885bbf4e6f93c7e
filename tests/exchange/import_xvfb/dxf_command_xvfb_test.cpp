// The DXF import command on the SDL back end under a private X server: 5097
// sent to the frame, its dialog answered with an ezdxf drawing; the shapes
// come in grouped, centred on the extents, and the screen is kept as a
// picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <algorithm>
#include "platform/internal/kernel.h"
#include "shell/command_fixture.h"
// The Xvfb starter of the SDL back end's tests.
#include "platform/sdl/xvfb.cpp"

namespace {

class DxfImportOnX : public Workbench {
protected:
    XvfbServer server;

    void SetUp() override {
        if (!server.Start(1024, 768)) GTEST_SKIP() << server.error;
        setenv("CARVETTE_BACKEND", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Workbench::SetUp();
    }
    void TearDown() override {
        if (server.pid > 0) Workbench::TearDown();
    }
};

TEST_F(DxfImportOnX, ImportedDrawingIsGroupedAndCentredInTheTopView) {
    const std::string output = CARVETTE_TEST_OUTPUT_DIR;
    PlatformSetProgramFolder(output.substr(0, output.rfind('/')).c_str());
    std::filesystem::copy_file(std::string(CARVETTE_TEST_SOURCE_DIR) + "/tests/exchange/import/fixtures/drawing_r2000_lf.dxf",
                               dir + "/plan.DXF");
    Command(5149);  // the top view
    // The dialog is answered from a timer, the only way in while it runs:
    // the drawing's name typed into the name field, then OK.
    static bool answered = false;
    answered = false;
    SetTimer(gFrameWnd, 77, 300, [](HWND w, UINT, UINT_PTR id, DWORD) {
        HWND dialog = GetActiveWindow();
        char title[64] = "";
        GetWindowText(dialog, title, sizeof title);
        if (std::string(title) != "Import 2D DXF...") return;
        KillTimer(w, id);
        answered = true;
        SetDlgItemText(dialog, edt1, "plan.DXF");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    Command(5097);
    Pump();
    EXPECT_TRUE(answered);
    EXPECT_EQ(settings->renderStyle, StyleWireFrame);
    ASSERT_EQ(ObjectCount(), 1);
    const ObjectRecord* group = Layer()->firstObject;
    EXPECT_EQ(group->type, ObjGroup);
    int members = 0;
    for (const ObjectRecord* m = group->firstChild; m; m = m->next) ++members;
    EXPECT_EQ(members, 4);  // rectangle, line, circle, arc

    // Centred on the middle of the extents.
    float box[6] = {0, 1e9f, 1e9f, 0, -1e9f, -1e9f};
    for (const ObjectRecord* m = group->firstChild; m; m = m->next)
        for (const PointRecord* p = m->firstPoint; p; p = p->next) {
            box[1] = std::min(box[1], p->position[0]);
            box[4] = std::max(box[4], p->position[0]);
            box[2] = std::min(box[2], p->position[2]);
            box[5] = std::max(box[5], p->position[2]);
        }
    const float midX = (box[1] + box[4]) / 2, midZ = (box[2] + box[5]) / 2;
    EXPECT_NEAR(midX, (settings->extentRight + settings->extentLeft) / 2, 1.0f);
    EXPECT_NEAR(midZ, (settings->extentBottom + settings->extentTop) / 2, 1.0f);
    EXPECT_GT(box[4] - box[1], 100.0f);  // the drawing's own size: 0 to 130 across

    RedrawWindow(gFrameWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    std::filesystem::create_directories(output);
    EXPECT_TRUE(PlatformWriteScreenPng((output + "/dxf-import-top-view.png").c_str()));
}

}  // namespace
