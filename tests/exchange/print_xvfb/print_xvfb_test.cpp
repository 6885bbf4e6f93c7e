// Printing as a user meets it: Moldrix on a private X server with a textured
// box. File > Print > Low Quality... renders the view into PRINT3D.BMP and
// starts the real Papyrel, whose Print dialog on the PDF printer gives the
// picture centred on the page; Ctrl+P in the front view prints the wire
// frame to scale over pages. Screenshots go to <test output>/xvfb.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>

#include "model/design_writer.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/settings.h"
#include "model/shapes.h"
#include "printmgr/pdf_files.h"
#include "support/outside_programs.h"
#include "support/x_session.h"

namespace {

using xsession::Pause;

std::string SourceDir() {
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/exchange/"));
}

// A brick-textured box on the floor, in the textured style and the rendered
// view mode, written by the model into folder/Box.ZOB.
bool WriteBoxDesign(const std::string& folder) {
    std::unique_ptr<DesignSettings, void (*)(void*)> settings(NewDesignSettings(), std::free);
    LayerRecord* layer = CreateLayer("Untitled", 1, 1, nullptr);
    if (!settings || !layer) return false;
    DocumentContext document = {};
    document.settings = settings.get();
    document.firstLayer = document.currentLayer = layer;
    gActiveDocument = &document;
    const float floorRow[12] = {-150, 0, -80, 50, 0, -80, 50, 0, 60, -150, 0, 60};
    float topRow[12];
    for (int i = 0; i < 12; ++i) topRow[i] = i % 3 == 1 ? -120.0f : floorRow[i];
    const float zero[18] = {};
    ObjectRecord* box = CreatePolygonShape(floorRow, topRow, zero, zero, zero, zero, 4, layer, 1);
    for (PointRecord* p = box ? box->firstPoint : nullptr; p; p = p->next) {
        p->capTexture = p->sideTexture = 850;
        p->selected = 0;
    }
    settings->renderStyle = StyleTextured;
    settings->viewMode = 2;
    const bool written = box && WriteDesignFile((folder + "/Box.ZOB").c_str());
    gActiveDocument = nullptr;
    FreeLayerObjects(layer);
    std::free(layer);
    return written;
}

// A scratch working folder: the settings file and splash of data/, its textures linked.
std::string MakeWorkingFolder() {
    char pattern[] = "/tmp/carvette-print-xvfb-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    namespace fs = std::filesystem;
    const fs::path data = fs::path(SourceDir()) / "data", folder = pattern;
    std::error_code error;
    for (const char* name : {"Z!PREFS.INI", "Z!MD.ZSI"}) fs::copy_file(data / name, folder / name, error);
    if (!error) fs::create_directory_symlink(data / "TEXTURES", folder / "TEXTURES", error);
    return error ? "" : folder.string();
}

// Waits up to 30 s for a PDF of that title to be complete.
bool WaitForPdf(const std::string& file, const std::string& title) {
    for (int i = 0; i < 300; ++i, Pause(100))
        if (pdf::PdfInfoField(file, "Title") == title) return true;
    return false;
}

// The box of the pixels that are not near white (left, top, right, bottom).
template <typename At>
RECT DarkBox(int width, int height, At at) {
    RECT box = {width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bmp::Rgb p = at(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) continue;
            box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x), box.bottom = std::max<LONG>(box.bottom, y);
        }
    return box;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(PrintOnX, RenderedPrintThroughPapyrelAndWireFramePrintToScale) {
    const std::string binary = xsession::BuildDir() + "/Moldrix";
    const std::string papyrel = xsession::BuildDir() + "/Papyrel";
    if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "Moldrix is not built at " << binary;
    if (access(papyrel.c_str(), X_OK) != 0) GTEST_SKIP() << "Papyrel is not built at " << papyrel;
    REQUIRE_FILE("/usr/bin/Xvfb", "xvfb");
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
    const std::string folder = MakeWorkingFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(WriteBoxDesign(folder));

    xsession::Session s;
    ASSERT_TRUE(s.Begin(binary, {"Box.ZOBI"}, folder)) << "Xvfb or Moldrix did not start";
    const Window frame = s.WaitFor("Carvette");
    ASSERT_NE(frame, 0u);
    Pause(2500);
    s.Screenshot("print-1-textured-box");

    // File > Print > Low Quality...: the print manager's Print dialog.
    s.Menu(frame, {XK_f, XK_p, XK_l});
    const Window papyrelDialog = s.WaitFor("Print", 30);
    ASSERT_NE(papyrelDialog, 0u) << "Papyrel's Print dialog did not appear";
    Pause(500);
    s.Screenshot("print-2-papyrel-print-dialog");
    for (int i = 0; i < 24; ++i) s.Key(papyrelDialog, XK_Down);  // the PDF printer, last
    s.Key(papyrelDialog, XK_Return);
    const std::string pdfFile = folder + "/Print.pdf";
    ASSERT_TRUE(WaitForPdf(pdfFile, "3D View")) << pdf::PdfInfoField(pdfFile, "Title");
    EXPECT_EQ(pdf::PdfInfoField(pdfFile, "Pages"), "1");

    // The picture fills the page's width and sits in its middle: the design's
    // marks in PRINT3D.BMP land where the fit puts them.
    const std::vector<uint8_t> image = [&] {
        std::ifstream in(folder + "/PRINT3D.BMP", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    ASSERT_GT(image.size(), 54u);
    const int w = int(Le32(image, 18)), h = int(Le32(image, 22));
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    ASSERT_EQ(image.size(), 54 + stride * size_t(h));
    const RECT inImage = DarkBox(w, h, [&](int x, int y) {
        const uint8_t* p = &image[54 + stride * size_t(h - 1 - y) + size_t(x) * 3];
        return bmp::Rgb{p[2], p[1], p[0]};
    });
    ASSERT_GE(inImage.right, inImage.left) << "the render shows the box";
    // The programs run without a locale: A4 at 300 dpi. A view wider than
    // tall: the width limits.
    ASSERT_GT(w * 3508, h * 2480);
    struct {
        int x, y, width, height;
    } at = {0, 0, 2480, int(2480.0 / w * h)};
    at.y = (3508 - at.height) / 2;
    const double scale = double(at.width) / w;
    const pdf::Picture page = pdf::RenderPage(pdfFile, 1, 300);
    ASSERT_EQ(page.width, 2480);
    const RECT onPage = DarkBox(page.width, page.height, [&](int x, int y) { return page.At(x, y); });
    EXPECT_NEAR(onPage.left, at.x + inImage.left * scale, 2 * scale);
    EXPECT_NEAR(onPage.top, at.y + inImage.top * scale, 2 * scale);
    EXPECT_NEAR(onPage.right, at.x + (inImage.right + 1) * scale, 2 * scale);
    EXPECT_NEAR(onPage.bottom, at.y + (inImage.bottom + 1) * scale, 2 * scale);
    s.Screenshot("print-3-after-papyrel");

    // The front view, then Ctrl+P: the wire frame to scale over pages.
    std::remove(pdfFile.c_str());
    // The keyboard focus left with the print manager: back to the frame, as
    // a click on it would give.
    XSetInputFocus(s.x(), frame, RevertToParent, CurrentTime);
    XSync(s.x(), False);
    Pause(300);
    s.Menu(frame, {XK_v, XK_2, XK_f});
    Pause(1500);
    s.CtrlKey(frame, XK_p);
    const Window dialog = s.WaitFor("Print", 10);
    ASSERT_NE(dialog, 0u) << "no Print dialog for the wire frame";
    Pause(500);
    s.Screenshot("print-4-wire-frame-print-dialog");
    for (int i = 0; i < 24; ++i) s.Key(dialog, XK_Down);
    s.Key(dialog, XK_Return);
    ASSERT_TRUE(WaitForPdf(pdfFile, "CV Print Job")) << pdf::PdfInfoField(pdfFile, "Title");
    const int pages = std::atoi(pdf::PdfInfoField(pdfFile, "Pages").c_str());
    EXPECT_GE(pages, 2) << "a row of pages more than the drawing needs";
    // The box is 200 units wide: 200 points on the first page.
    const pdf::Picture first = pdf::RenderPage(pdfFile, 1, 72);
    const RECT wire = DarkBox(first.width, first.height, [&](int x, int y) { return first.At(x, y); });
    EXPECT_NEAR(wire.right - wire.left, 200, 2);
    Pause(1000);
    s.Screenshot("print-5-wire-frame-printed");

    s.CtrlKey(frame, XK_q);
    ASSERT_NE(s.WaitFor("Exit & Return to Housmere", 10), 0u);
    s.Key(frame, XK_n);
    EXPECT_TRUE(s.Ends()) << "Moldrix did not end cleanly";
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
