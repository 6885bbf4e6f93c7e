// Painting the design view: background, the three grids by plane and
// spacing, the rendered view mode, the wire frame, and the WM_PAINT of a
// view that is not the active one.
#include "support/design_fixture.h"
#include "editing/grids.h"
#include "fixture.h"
#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/shapes.h"
#include "shell/design_view.h"
#include "shell/design_view_paint.h"
#include "shell/shell_state.h"

namespace {

constexpr COLORREF kBackground = RGB(248, 248, 255);
constexpr COLORREF kWire = RGB(0, 64, 136);

class DesignPaintTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        // One display unit is 72 model units: lines every 72, snap every 18.
        settings_->worldUnit = settings_->screenUnit = 1;
        settings_->drawingScale = 1.0f;
        settings_->gridSpacingH = settings_->gridSpacingV = 1.0f;
        settings_->snapSpacingH = settings_->snapSpacingV = 0.25f;
        settings_->gridVisible = 1;
        settings_->viewMode = 1;
        settings_->renderStyle = 1;
        gRenderWindowEnabled = 0;
    }
    void TearDown() override {
        while (layer_.firstObject) FreeObject(layer_.firstObject);
        gRenderWindowEnabled = 0;
        PaintTest::TearDown();
    }
    int PaintedLines() {
        const RECT rect = {0, 0, 100, 100};
        return CountLines(RecordOn([&](HDC dc) { PaintDesignView(dc, &rect, 1); }));
    }
};

TEST_F(DesignPaintTest, ActivePlaneIsDrawnAtTheSnapSpacing) {
    // At 72: floor 31 + 31, front and side 16 + 31 each; at 18: floor
    // 121 + 121, front and side 61 + 121.
    const struct {
        int16_t plane;
        int lines;
    } cases[] = {{2, 242 + 47 + 47}, {1, 62 + 182 + 47}, {3, 62 + 47 + 182}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        settings_->drawingPlane = c.plane;
        EXPECT_EQ(PaintedLines(), c.lines);
    }
}

TEST_F(DesignPaintTest, NoGridWhenHiddenOrRedirectedFloorOnlyWhenRendered) {
    settings_->drawingPlane = 2;
    settings_->gridVisible = 0;
    EXPECT_EQ(PaintedLines(), 0);
    settings_->gridVisible = 1;
    Canvas printer(4, 4);
    gDrawToOutputDC = 1;
    gOutputDC = printer.dc();
    EXPECT_EQ(PaintedLines(), 0);
    ResetRedirection();
    // Rendered view mode: the floor grid at the gridline spacing, even hidden.
    settings_->viewMode = 2;
    settings_->gridVisible = 0;
    gRenderWindowEnabled = 1;
    EXPECT_EQ(PaintedLines(), 62);
}

TEST_F(DesignPaintTest, BackgroundUnlessTheCallerDrewIt) {
    settings_->gridVisible = 0;
    Canvas canvas(20, 20);
    const RECT rect = {0, 0, 10, 20};
    PaintDesignView(canvas.dc(), &rect, kPaintKeepBackground);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 400);
    PaintDesignView(canvas.dc(), &rect, 1);
    EXPECT_EQ(canvas.At(9, 19), kBackground);
    EXPECT_EQ(canvas.At(10, 0), RGB(255, 255, 255));
    // Without settings only the background.
    Canvas bare(20, 20);
    document_.settings = nullptr;
    MakePlainObject(ObjLine, 0, {{2, 5, 0}, {12, 5, 0}}, 0, &layer_);
    PaintDesignView(bare.dc(), &rect, 1);
    document_.settings = settings_;
    EXPECT_EQ(bare.Count(kBackground), 200);
    EXPECT_EQ(bare.Count(kWire), 0);
}

TEST_F(DesignPaintTest, WireFrameStyleDrawsTheLayersOtherStylesTheFaces) {
    settings_->gridVisible = 0;
    MakePlainObject(ObjLine, 0, {{2, 5, 0}, {12, 5, 0}}, 0, &layer_);
    const RECT rect = {0, 0, 20, 20};
    Canvas wire(20, 20);
    PaintDesignView(wire.dc(), &rect, 1);
    EXPECT_EQ(wire.At(2, 5), kWire);
    EXPECT_EQ(wire.At(11, 5), kWire);
    settings_->renderStyle = 6;
    Canvas textured(20, 20);
    PaintDesignView(textured.dc(), &rect, 1);
    // The face painter draws: a line has no face, and the floor grid comes with
    // the faces; no wire-frame edge is drawn.
    EXPECT_EQ(textured.Count(kWire), 0);
    EXPECT_EQ(textured.Count(RGB(169, 176, 200)), 20);
    EXPECT_EQ(textured.Count(kBackground), 380);
}

// The design the screen check opens: written in the wire-frame style, read
// back into a fresh document, painted with its grids and wire frame.
TEST_F(DesignPaintTest, SavedWireFrameDesignPaintsItsGridsAndWireFrame) {
    settings_->drawingPlane = 2;
    settings_->gridOriginY = 300;  // the front wall rises from y = 300
    ASSERT_NE(CreateRectangleShape(20, 30, 220, 150, &layer_, 0), nullptr);
    ASSERT_NE(CreateOvalShape(250, 40, 380, 200, &layer_, 0), nullptr);
    const std::string path = std::string(CARVETTE_TEST_OUTPUT_DIR) + "/wire_frame_style.ZOB";
    std::system(("mkdir -p '" CARVETTE_TEST_OUTPUT_DIR "'"));
    ASSERT_TRUE(WriteDesignFile(path.c_str()));

    auto* opened = static_cast<DocumentContext*>(std::calloc(1, sizeof(DocumentContext)));
    opened->settings = NewDesignSettings();
    gActiveDocument = opened;
    ASSERT_TRUE(ReadDesignFile(path.c_str()));
    EXPECT_EQ(opened->settings->viewMode, 1);
    EXPECT_EQ(opened->settings->renderStyle, 1);
    opened->settings->gridOriginY = 300;  // the walls rise from the canvas bottom
    Canvas canvas(400, 300);
    const RECT rect = {0, 0, 400, 300};
    PaintDesignView(canvas.dc(), &rect, 1);
    EXPECT_EQ(canvas.At(20, 100), kWire);   // left edge
    EXPECT_EQ(canvas.At(100, 150), kWire);  // bottom edge
    int ovalPixels = 0;  // right of the rectangle
    for (int y = 0; y < 300; ++y)
        for (int x = 240; x < 400; ++x) ovalPixels += canvas.At(x, y) == kWire;
    EXPECT_GT(ovalPixels, 300);
    EXPECT_GT(canvas.Count(kGridColor), 3000);
    EXPECT_EQ(canvas.Count(kBackground),
              400 * 300 - canvas.Count(kGridColor) - canvas.Count(kWire));
    FreeDocumentContext(opened);
    gActiveDocument = &document_;
}

// A design view of its own class, its document in window long 0.
class ViewMessageTest : public DesignPaintTest {
protected:
    static LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_PAINT) {
            PaintDesignViewMessage(hwnd);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    void SetUp() override {
        DesignPaintTest::SetUp();
        view_ = MakeViewWindow("PaintTestView", ViewProc, sizeof(void*), 0, 0, 120, 100);
        ASSERT_NE(view_, nullptr);
        SetWindowLong(view_, 0, reinterpret_cast<LONG_PTR>(&document_));
    }
    void TearDown() override {
        DestroyWindow(view_);
        DesignPaintTest::TearDown();
    }
    HWND view_ = nullptr;
};

TEST_F(ViewMessageTest, AnInactiveViewIsPaintedUnrotatedAndEverythingIsPutBack) {
    settings_->drawingPlane = 1;  // the front wall at the snap spacing, every 18
    settings_->gridOriginY = 100;
    HWND other = reinterpret_cast<HWND>(0x1234);
    DocumentContext otherDocument{};
    gActiveDesignView = other;
    gActiveDocument = &otherDocument;
    TopView();
    const float trig[4] = {gViewTrig[0], gViewTrig[1], gViewTrig[2], gViewTrig[3]};
    gPerspectiveOn = 1;
    InvalidateRect(view_, nullptr, TRUE);
    UpdateWindow(view_);
    EXPECT_EQ(gActiveDesignView, other);
    EXPECT_EQ(gActiveDocument, &otherDocument);
    EXPECT_EQ(gViewTilt, 90.0f);
    EXPECT_EQ(gPerspectiveOn, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gViewTrig[i], trig[i]);
    EXPECT_EQ(gPaintingView, 0);
    gActiveDocument = &document_;
    gPerspectiveOn = 0;
    HDC dc = GetDC(view_);
    // A front-wall line at y = 18, which the Top view would show edge-on.
    EXPECT_EQ(GetPixel(dc, 10, 18) & 0xFFFFFF, kGridColor);
    EXPECT_EQ(GetPixel(dc, 10, 10) & 0xFFFFFF, kBackground);
    ReleaseDC(view_, dc);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(view_, &update, FALSE));
}

}  // namespace
