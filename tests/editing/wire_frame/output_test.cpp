// The walk written to a metafile file read by an independent reader, and
// printed to a PDF page rasterised by an independent renderer.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "editing/wire_frame.h"
#include "fixture.h"
#include "support/outside_programs.h"

namespace {

// Draws objects through the ordinary layer walk into a metafile on disk or a PDF printer page,
// then checks the result with another program. Each test builds its objects in the fixture's
// layer, opens a device context and passes it to DrawTo, which points the shared output globals at
// it for the length of one walk. The document must be closed before the reader runs. TempDir holds
// the files and removes them when the test leaves scope, also after a failed assertion.
struct TempDir {
    std::string path;
    TempDir() {
        char dir[] = "/tmp/carvette-wire-XXXXXX";
        if (mkdtemp(dir)) path = dir;
    }
    ~TempDir() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

class OutputTest : public WireFrameTest {
protected:
    // The output globals steer the walk, so they are set before DrawLayers and put back
    // afterwards; otherwise later drawing would still go to a finished device.
    void DrawTo(HDC output, float scale) {
        gOutputDC = output;
        gOutputScaleX = gOutputScaleY = scale;
        gDrawToOutputDC = 1;
        DrawLayers(output, &layer_, nullptr, DrawAll, nullptr);
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        gOutputScaleX = gOutputScaleY = 1.0f;
    }
};

TEST_F(OutputTest, MetafileFileHoldsTheSameLines) {
    REQUIRE_PROGRAM("wmf2svg", "libwmf-bin");
    Make(ObjRectangle, 1, {At(10, 10, 0), At(50, 10, 0), At(50, 30, 0), At(10, 30, 0)});
    Make(ObjLine, 0, {At(10, 60, 0), At(90, 60, 0)});
    TempDir dir;
    const std::string wmf = dir.path + "/walk.wmf";
    HDC meta = CreateMetaFile(wmf.c_str());
    ASSERT_NE(meta, nullptr);
    SetWindowExtEx(meta, 100, 80, nullptr);
    DrawTo(meta, 1.0f);
    HMETAFILE metafile = CloseMetaFile(meta);
    ASSERT_NE(metafile, nullptr);
    // This frees only the handle; the metafile on disk stays for wmf2svg to read.
    DeleteMetaFile(metafile);
    const std::string svg = CaptureOutput("wmf2svg -o /dev/stdout '" + wmf + "' 2>&1");
    ASSERT_NE(svg.find("<svg"), std::string::npos) << svg;
    // The reader places the picture relative to its bounds: compare lengths.
    std::multiset<std::pair<double, double>> spans;
    for (size_t at = 0; (at = svg.find("<line", at)) != std::string::npos; ++at) {
        double x1, y1, x2, y2;
        if (std::sscanf(svg.c_str() + at, "<line x1=\"%lf\" y1=\"%lf\" x2=\"%lf\" y2=\"%lf\"", &x1,
                        &y1, &x2, &y2) == 4)
            spans.insert({std::fabs(x2 - x1), std::fabs(y2 - y1)});
    }
    // A multiset keeps equal lengths apart: the 40 by 20 rectangle gives two pairs of equal sides,
    // and the separate line runs from x 10 to 90.
    const std::multiset<std::pair<double, double>> expected = {
        {40, 0}, {0, 20}, {40, 0}, {0, 20}, {80, 0}};
    EXPECT_EQ(spans, expected) << svg;
}

TEST_F(OutputTest, PrintedPageShowsTheLinesAtPrinterScale) {
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    // One inch square, one inch from the page corner.
    Make(ObjRectangle, 1, {At(72, 72, 0), At(144, 72, 0), At(144, 144, 0), At(72, 144, 0)});
    TempDir dir;
    const std::string pdf = dir.path + "/walk.pdf";
    HDC printer = CreateDC("WINSPOOL", "PDF", pdf.c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    const int dpi = GetDeviceCaps(printer, LOGPIXELSX);
    DOCINFO info{sizeof(DOCINFO), "Wire Frame", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(printer, &info), 0);
    ASSERT_GT(StartPage(printer), 0);
    // Drawing units are 1/72 inch here, so at 600 dpi the scale is 8.33 and the edges at 72 and
    // 144 land on device pixels 600 and 1200.
    DrawTo(printer, float(dpi) / 72.0f);
    EXPECT_GT(EndPage(printer), 0);
    EXPECT_GT(EndDoc(printer), 0);
    DeleteDC(printer);
    const int size = 2 * dpi + 20;
    const std::string base = dir.path + "/page";
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -gray -x 0 -y 0 -W " +
                                std::to_string(size) + " -H " + std::to_string(size) + " '" + pdf +
                                "' '" + base + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream pgm(base + "-1.pgm", std::ios::binary);
    ASSERT_TRUE(pgm.good());
    std::string magic;
    int w, h, max;
    pgm >> magic >> w >> h >> max;
    // Exactly one whitespace byte separates the header from the binary pixels.
    pgm.get();
    std::vector<unsigned char> px(size_t(w) * size_t(h));
    pgm.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    auto at = [&](int x, int y) { return int(px[size_t(y) * size_t(w) + size_t(x)]); };
    const int edge = dpi, far = 2 * dpi, middle = dpi * 3 / 2;
    EXPECT_LT(at(middle, edge), 100);
    EXPECT_LT(at(middle, far), 100);
    EXPECT_LT(at(edge, middle), 100);
    EXPECT_LT(at(far, middle), 100);
    EXPECT_GT(at(middle, middle), 200);
    // Light pixels three away on both sides show that the edge is a thin line, not a filled area.
    EXPECT_GT(at(middle, edge - 3), 200);
    EXPECT_GT(at(middle, edge + 3), 200);
}

}  // namespace
