// Printer DCs: resolution, pages rastered and written as a PDF.
#include "gdi_test_util.h"
#include "platform/internal/gdi.h"
#include "support/outside_programs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Checks what a printer DC reports and what a print job leaves on disk. A job runs through
// StartDoc, StartPage, drawing, EndPage and EndDoc, and the tests either complete that chain or
// break it at one step and check the codes that follow. Jobs meant to have an output write into a
// TempDir, which removes its folder when the test ends. Page size depends on LC_ALL and LC_PAPER,
// which are shared by the whole process, so a test that needs a certain size sets them itself.
struct TempDir {
    std::string path;
    TempDir() {
        char dir[] = "/tmp/carvette-print-test-XXXXXX";
        if (mkdtemp(dir)) path = dir;
    }
    ~TempDir() {
        // path stays empty when mkdtemp fails, and then nothing is removed.
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

// A4 unless the locale asks for Letter.
void ExpectedPage(int* w, int* h) {
    // LC_ALL overrides every single locale category, so LC_PAPER has no effect until it is gone.
    unsetenv("LC_ALL");
    setenv("LC_PAPER", "C", 1);
    *w = int(210.0 / 25.4 * 300 + 0.5);
    *h = int(297.0 / 25.4 * 300 + 0.5);
}

TEST(Printer, PdfPrinterAnswersAtItsResolution) {
    int w, h;
    ExpectedPage(&w, &h);
    HDC dc = PlatformCreatePrinterDC(nullptr, "/tmp/unused.pdf");
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    // A4 at 300 dpi is 2480 by 3508 pixels: 210 / 25.4 * 300 is 2480.3, and 297 / 25.4 * 300 is
    // 3507.9.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), w);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), h);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    // Page width in points, as the system computes it.
    EXPECT_NEAR(GetDeviceCaps(dc, HORZRES) / double(GetDeviceCaps(dc, LOGPIXELSX)) * 72, 595.3, 0.2);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Printer, PaperFollowsTheLocale) {
    // Letter is 8.5 by 11 inches, which gives 2550 by 3300 at 300 dpi; the other two cases expect
    // A4.
    struct Case {
        const char* paper;
        int width, height;
    } cases[] = {{"en_US.UTF-8", 2550, 3300}, {"en_CA.UTF-8", 2550, 3300}, {"de_DE.UTF-8", 2480, 3508},
                 {"C", 2480, 3508}};
    unsetenv("LC_ALL");
    for (const Case& c : cases) {
        setenv("LC_PAPER", c.paper, 1);
        HDC dc = PlatformCreatePrinterDC(nullptr, "/tmp/unused.pdf");
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width) << c.paper;
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height) << c.paper;
        DeleteDC(dc);
    }
}

// A FALSE result from an abort procedure asks for the job to be cancelled.
BOOL CALLBACK StopPrinting(HDC, int) {
    return FALSE;
}

TEST(Printer, AnAbortProcThatSaysStopEndsTheJob) {
    TempDir dir;
    std::string pdf = dir.path + "/stopped.pdf";
    HDC dc = PlatformCreatePrinterDC(nullptr, pdf.c_str());
    EXPECT_GT(SetAbortProc(dc, StopPrinting), 0);
    DOCINFO di{sizeof(DOCINFO), "3D View", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    // The procedure's answer shows up here, not in StartPage. The job is then over, so EndDoc has
    // nothing to finish and reports an error.
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_NE(access(pdf.c_str(), F_OK), 0);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Printer, StartDocFailsWithoutAnOutputAndTheDCStillDeletes) {
    HDC dc = PlatformCreatePrinterDC(nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFO di{sizeof(DOCINFO), "3D View", nullptr, nullptr, 0};
    EXPECT_EQ(StartDoc(dc, &di), SP_ERROR);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_TRUE(DeleteDC(dc));
    TempDir dir;
    // The third field names the output file, which cannot be created in a folder that does not
    // exist.
    DOCINFO bad{sizeof(DOCINFO), "3D View", "/nonexistent-folder/x.pdf", nullptr, 0};
    HDC dc2 = PlatformCreatePrinterDC(nullptr, nullptr);
    EXPECT_EQ(StartDoc(dc2, &bad), SP_ERROR);
    EXPECT_TRUE(DeleteDC(dc2));
}

// Two pages: a black block top left on the first, bottom right on the second.
std::string PrintTwoPages(const TempDir& dir, int* w, int* h) {
    std::string pdf = dir.path + "/two.pdf";
    HDC dc = PlatformCreatePrinterDC(nullptr, pdf.c_str());
    *w = GetDeviceCaps(dc, HORZRES);
    *h = GetDeviceCaps(dc, VERTRES);
    DOCINFO di{sizeof(DOCINFO), "3D View", nullptr, nullptr, 0};
    // These checks are EXPECT because ASSERT can only be used in a function returning void.
    EXPECT_GT(StartDoc(dc, &di), 0);
    for (int page = 0; page < 2; ++page) {
        EXPECT_GT(StartPage(dc), 0);
        // Each block spans a quarter of the page both ways: on A4 the first ends at 620, 877 and
        // the second starts at 1860, 2631.
        RECT r = page == 0 ? RECT{0, 0, *w / 4, *h / 4} : RECT{*w * 3 / 4, *h * 3 / 4, *w, *h};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EXPECT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    return pdf;
}

TEST(Printer, TwoPagesOfTheRightSizeHoldTheDrawing) {
    TempDir dir;
    int w, h;
    // PrintTwoPages overwrites both numbers with the DC's own; what lasts from this call is the A4
    // locale.
    ExpectedPage(&w, &h);
    std::string pdf = PrintTwoPages(dir, &w, &h);
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(&head[0], 5);
    EXPECT_EQ(head, "%PDF-");
    REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    std::string info = Capture("pdfinfo '" + pdf + "'");
    int pages = 0;
    size_t pagesAt = info.find("Pages:");
    // Must be fatal: npos added to the text pointer below would point outside the string.
    ASSERT_NE(pagesAt, std::string::npos) << info;
    std::sscanf(info.c_str() + pagesAt, "Pages: %d", &pages);
    EXPECT_EQ(pages, 2) << info;
    double pw = 0, ph = 0;
    size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &pw, &ph);
    EXPECT_NEAR(pw, w * 72.0 / 300, 0.5);
    EXPECT_NEAR(ph, h * 72.0 / 300, 0.5);
    // Rendered at 10 dpi as greyscale PGM: dark where the blocks are, light elsewhere.
    std::string base = dir.path + "/page";
    ASSERT_EQ(std::system(("pdftoppm -r 10 -gray '" + pdf + "' '" + base + "'").c_str()), 0);
    for (int page = 1; page <= 2; ++page) {
        std::string file = base + "-" + std::to_string(page) + ".pgm";
        std::ifstream pgm(file, std::ios::binary);
        ASSERT_TRUE(pgm.good()) << file;
        std::string magic;
        int pw2, ph2, max;
        pgm >> magic >> pw2 >> ph2 >> max;
        // The header ends with one whitespace byte that >> leaves unread; without this step every
        // pixel would be shifted by one.
        pgm.get();
        std::vector<unsigned char> px(size_t(pw2) * size_t(ph2));
        pgm.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
        // Takes fractions of the page, which must stay below 1 to index inside px.
        auto at2 = [&](double fx, double fy) { return px[size_t(fy * ph2) * size_t(pw2) + size_t(fx * pw2)]; };
        // 0.1 lies in the first page's block (0 to 0.25) and 0.9 in the second's (0.75 to 1).
        double darkAt = page == 1 ? 0.1 : 0.9, lightAt = page == 1 ? 0.9 : 0.1;
        EXPECT_LT(at2(darkAt, darkAt), 60) << page;
        EXPECT_GT(at2(lightAt, lightAt), 200) << page;
        EXPECT_GT(at2(0.5, 0.5), 200) << page;
    }
}

TEST(Printer, AbortDocLeavesNoFile) {
    TempDir dir;
    std::string pdf = dir.path + "/aborted.pdf";
    HDC dc = PlatformCreatePrinterDC(nullptr, pdf.c_str());
    DOCINFO di{sizeof(DOCINFO), "3D View", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    StartPage(dc);
    // The page is still open here, so the abort has to drop an unfinished page as well as the
    // document.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_NE(access(pdf.c_str(), F_OK), 0);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
}

}  // namespace
