// The segment primitive: the ±30000 window, the pixel rule, redirection to
// the output DC and to the DXF writer, the view-pixel routines and the
// inverting band.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editing/segments.h"
#include "fixture.h"

namespace {

// Lines Draw3DLine writes as 2D (or 3D) DXF into a file.
std::string DxfOf(const std::function<void()>& draw, bool threeD = false) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("segments_" + std::to_string(getpid()) + ".dxf")).string();
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    (threeD ? gExportDxf3D : gExportDxf2D) = 1;
    gExportFormat = 2;
    gExportFile = file;
    draw();
    gExportDxf2D = gExportDxf3D = 0;
    gExportFormat = 0;
    gExportFile = nullptr;
    // The handle was opened with share mode 0, so it has to be closed before the stream can open
    // the file. Reading in binary keeps the \r\n pairs that the tests compare.
    CloseHandle(file);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

int CountEntities(const std::string& dxf) {
    int n = 0;
    // Each search restarts one character on. Any text ending in LINE before the line break counts,
    // so POLYLINE would add one too.
    for (size_t at = dxf.find("LINE\r\n"); at != std::string::npos; at = dxf.find("LINE\r\n", at + 1)) ++n;
    return n;
}

class SegmentTest : public PaintTest {};

struct WindowCase {
    float x1, y1, x2, y2;
    bool kept;
};

TEST_F(SegmentTest, OnlySegmentsStrictlyInsideTheWindowSurviveWhole) {
    const WindowCase cases[] = {
        {100, 100, 29999.9f, 100, true},    {100, 100, 30000, 100, false},
        {100, 100, -30000, 100, false},     {-29999.9f, 100, 100, 100, true},
        {100, 100, 100, 40000, false},      {100, 29999.9f, 100, -29999.9f, true},
        {100, 100, 100, -30000, false},     {NAN, 100, 100, 100, false},
    };
    // A null DC stops DXF output, while the redirected calls below pass one and still draw: their
    // target is the output DC.
    EXPECT_EQ(DxfOf([] { Draw3DLine(nullptr, 1, 1, 0, 5, 5, 0, 0); }), "") << "null DC";
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        Canvas canvas(4, 4);
        const std::string file =
            DxfOf([&] { Draw3DLine(canvas.dc(), c.x1, c.y1, 0, c.x2, c.y2, 0, 0); });
        // A segment with one end at or past 30000 is dropped whole, not cut at the border. The NAN
        // case fits a test for being inside, since ordered comparisons with NAN are false.
        EXPECT_EQ(CountEntities(file), c.kept ? 1 : 0);
        const std::vector<PenStep> steps =
            Redirected([&] { Draw3DLine(nullptr, c.x1, c.y1, 0, c.x2, c.y2, 0, 0); });
        EXPECT_EQ(CountLines(steps), c.kept ? 1 : 0);
    }
}

TEST_F(SegmentTest, CoordinatesBecomePixelsByAddingAHalfAndTruncating) {
    const std::vector<PenStep> steps = Redirected([] {
        // -0.6 + 0.5 = -0.1 and -1.7 + 0.5 = -1.2 give 0 and -1, as truncation goes towards zero;
        // rounding down would give -1 and -2.
        Draw3DLine(nullptr, -0.6f, -1.7f, 0, 2.5f, 2.4f, 0, 0);
        Draw3DLine(nullptr, -1.4f, 0.5f, 0, -2.5f, -0.4f, 0, 0);
    });
    const std::vector<PenStep> expected = {
        {false, 0, -1}, {true, 3, 2}, {false, -0, 1}, {true, -2, 0}};
    EXPECT_EQ(steps, expected);
}

TEST_F(SegmentTest, RedirectionScalesAndIgnoresTheGivenDcAndTheDxfFlags) {
    Canvas canvas(40, 40);
    const std::vector<COLORREF> before = canvas.Pixels();
    gExportDxf2D = 1;
    const std::vector<PenStep> steps = Redirected([&] {
        Draw3DLine(canvas.dc(), 1, 2, 0, 3000, 4, 0, 0);     // 25000 wide at 600/72: kept
        // 3600.1 is inside the window as given, but 3600.1 * 600 / 72 is about 30001, so the limit
        // applies to the scaled value.
        Draw3DLine(canvas.dc(), 1, 2, 0, 3600.1f, 4, 0, 0);  // beyond 30000 once scaled
    }, 600.0f / 72.0f);
    gExportDxf2D = 0;
    const std::vector<PenStep> expected = {{false, 8, 17}, {true, 25000, 33}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(canvas.Pixels(), before);

    // Redirected without an output DC: nothing anywhere.
    gDrawToOutputDC = 1;
    Draw3DLine(canvas.dc(), 1, 1, 0, 30, 30, 0, 0);
    gDrawToOutputDC = 0;
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(SegmentTest, ScaledPathOutputSaturatesInsteadOfWrapping) {
    const std::vector<PenStep> steps = Redirected([] {
        // 5000 * 10 = 50000 does not fit 16 bits and would wrap to -15536, a line to the wrong
        // side. Held to the range it is 32767; NAN becomes 0. These calls do not drop values past
        // 30000, unlike Draw3DLine.
        MoveToInMetafile(5000, 1);
        LineToInMetafile(-5000, 2);
        SegmentInMetafile(NAN, 3, 1, 1e30f);
    }, 10.0f);
    const std::vector<PenStep> expected = {
        {false, 32767, 10}, {true, -32768, 20}, {false, 0, 30}, {true, 10, 32767}};
    EXPECT_EQ(steps, expected);
}

TEST_F(SegmentTest, DxfLinesGoToTheFileOnlyWithViewCoordinates) {
    Canvas canvas(40, 40);
    const std::vector<COLORREF> before = canvas.Pixels();
    // Y changes sign, as DXF counts it upwards, and fractions stay because no pixel rounding takes
    // place. The 2D form writes 0 for both depths; the 3D form below keeps 7 and 3.
    const std::string two = DxfOf([&] { Draw3DLine(canvas.dc(), 1.5f, 2.25f, 7, 10, -20, 3, 0); });
    EXPECT_EQ(two,
              "0\r\nLINE\r\n10\r\n1.5000\r\n20\r\n-2.2500\r\n30\r\n0.0000\r\n"
              "11\r\n10.0000\r\n21\r\n20.0000\r\n31\r\n0.0000\r\n");
    const std::string three =
        DxfOf([&] { Draw3DLine(canvas.dc(), 1.5f, 2.25f, 7, 10, -20, 3, 0); }, true);
    EXPECT_EQ(three,
              "0\r\nLINE\r\n10\r\n1.5000\r\n20\r\n-2.2500\r\n30\r\n7.0000\r\n"
              "11\r\n10.0000\r\n21\r\n20.0000\r\n31\r\n3.0000\r\n");
    EXPECT_EQ(canvas.Pixels(), before);

    // Other formats write nothing.
    gExportFormat = 3;
    EXPECT_EQ(DxfOf([] {}), "");
}

TEST_F(SegmentTest, SegmentsWhollyBehindTheEyeAreDropped) {
    gPerspectiveOn = 1;  // the eye at z = 600
    // The handle is made up but not null: a null DC would leave the file empty for another reason.
    // Depths 700 and 800 both lie beyond the eye at 600.
    EXPECT_EQ(DxfOf([] { Draw3DLine(reinterpret_cast<HDC>(1), 10, 10, 700, 20, 20, 800, 0); }), "");
    EXPECT_EQ(CountLines(Redirected([] { Draw3DLineInMetafile(10, 10, 700, 20, 20, 800); })), 0);
    // One end before the eye: cut, still drawn.
    EXPECT_EQ(CountLines(Redirected([] { Draw3DLineInMetafile(10, 10, 0, 20, 20, 800); })), 1);
}

TEST_F(SegmentTest, ScreenLinesUseTheCallersPen) {
    Canvas canvas(20, 20);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), red);
    Draw3DLine(canvas.dc(), 2, 5, 0, 12, 5, 0, 0);
    SelectObject(canvas.dc(), old);
    DeleteObject(red);
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 10);  // end-exclusive
    EXPECT_EQ(canvas.At(2, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(12, 5), RGB(255, 255, 255));
}

// A design view window: its DC keeps the pen that a caller selects.
class DrawWndTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        view_ = MakeViewWindow("SegmentsViewClass", DefWindowProc, 0, 0, 0, 100, 60);
        ASSERT_NE(view_, nullptr);
        dc_ = GetDC(view_);
        RECT all = {0, 0, 100, 60};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        gActiveDesignView = view_;
    }
    void TearDown() override {
        ReleaseDC(view_, dc_);
        DestroyWindow(view_);
        PaintTest::TearDown();
    }
    // GetPixel returns CLR_INVALID outside the visible area, and the mask turns that into white,
    // so white alone does not prove that a pixel was reached.
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
    HWND view_ = nullptr;
    HDC dc_ = nullptr;
};

TEST_F(DrawWndTest, ZoomFlagScalesEveryCoordinate) {
    settings_->zoom = 2.0f;
    DrawLineOnDrawWnd(5, 5, 15, 5, 1);  // (10, 10) -> (30, 10)
    EXPECT_EQ(At(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(At(29, 10), RGB(0, 0, 0));
    EXPECT_EQ(At(30, 10), RGB(255, 255, 255));
    EXPECT_EQ(At(5, 5), RGB(255, 255, 255));
    DrawLineOnDrawWnd(5, 40, 15, 40, 0);  // unchanged without the flag
    EXPECT_EQ(At(5, 40), RGB(0, 0, 0));
    EXPECT_EQ(At(14, 40), RGB(0, 0, 0));
    MoveToOnDrawWnd(2, 25, 1);
    // Wrapped to 16 bits, 40000 would be -25536 and the line would leave x 4 to the left, so black
    // at x 99 shows the limit at work.
    LineToOnDrawWnd(20000, 25, 1);  // 40000 saturates; a wrap would run leftwards
    EXPECT_EQ(At(4, 50), RGB(0, 0, 0));
    EXPECT_EQ(At(99, 50), RGB(0, 0, 0));
    gActiveDesignView = nullptr;
    DrawLineOnDrawWnd(0, 55, 50, 55, 0);
    EXPECT_EQ(At(10, 55), RGB(255, 255, 255));
}

TEST_F(SegmentTest, ThickSegmentIsAnInvertingRedBandOnTheFloor) {
    TopView();
    Canvas canvas(64, 40);
    const std::vector<COLORREF> before = canvas.Pixels();
    // The band runs from (10, 20) to (50, 20) in x and z with width 10, so its long sides lie at
    // 20 - 5 and 20 + 5. The heights 99 and -99 must have no effect, which is why the second call
    // uses 0 and still removes the band.
    DrawThickSegmentXor(canvas.dc(), 10, 99, 20, 50, -99, 20, 10);
    EXPECT_EQ(canvas.At(30, 15), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(30, 25), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(30, 20), RGB(255, 255, 255)) << "hollow";
    // The mode stays set on the DC. NOT XOR of red over white gives red, and over red gives white
    // again.
    EXPECT_EQ(GetROP2(canvas.dc()), R2_NOTXORPEN);
    DrawThickSegmentXor(canvas.dc(), 10, 0, 20, 50, 0, 20, 10);
    EXPECT_EQ(canvas.Pixels(), before);
    EXPECT_EQ(GetObjectLineWidth(nullptr, 0), 1);
}

}  // namespace
