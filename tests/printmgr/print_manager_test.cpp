// The print manager run in-process on the headless back end: queued keys answer
// the print dialog, the PDF printer writes Print.pdf in the current folder, and
// the locale pins the paper (Letter for en_US, A4 for de_DE, both at 300 dpi).
#include "printmgr/print_manager.h"
#include "printmgr/bmp_files.h"
#include "printmgr/pdf_files.h"

#include "platform/internal/testing.h"
#include "platform/internal/wm.h"
#include "support/outside_programs.h"
#include "support/send_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using bmp::Rgb;
using pdf::PdfInfoField;
using pdf::Picture;
using pdf::RenderPage;

const Rgb kBlue = {0, 0, 255}, kRed = {255, 0, 0}, kWhite = {255, 255, 255};

// The top-level windows that read messages during a run, in order.
struct Shown {
    HWND window;
    std::string caption;
    std::vector<std::string> texts;
    HWND owner;
    bool collate, selection;  // print dialog: collate checked, selection enabled
};
std::vector<Shown> gShown;

BOOL CALLBACK CollectText(HWND child, LPARAM) {
    char text[512] = "";
    GetWindowText(child, text, sizeof text);
    gShown.back().texts.push_back(text);
    return TRUE;
}

bool RecordTopLevels(MSG* msg) {
    HWND top = msg->hwnd ? PlatformTopLevelOf(msg->hwnd) : nullptr;
    if (!top) return false;
    char caption[256] = "";
    GetWindowText(top, caption, sizeof caption);
    if (!gShown.empty() && gShown.back().window == top && gShown.back().caption == caption) return false;
    gShown.push_back({top, caption, {}, GetWindow(top, GW_OWNER),
                      IsDlgButtonChecked(top, PRINTDLG_COLLATE) == BST_CHECKED,
                      IsWindowEnabled(GetDlgItem(top, PRINTDLG_SELECTION)) != FALSE});
    EnumChildWindows(top, CollectText, 0);
    return false;
}

void QueueKey(WORD vk) {
    SendKeyInput(vk, false);
    SendKeyInput(vk, true);
}

// A press alone: the dialog or box ends on it, so a release would stay queued.
void QueuePress(WORD vk) { SendKeyInput(vk, false); }

// The print dialog answered: the PDF printer (the last entry, whatever CUPS
// offers), the copies, OK.
void QueuePrintToPdf(int copies) {
    for (int i = 0; i < 24; ++i) QueueKey(VK_DOWN);
    if (copies != 1) {
        for (int i = 0; i < 5; ++i) QueueKey(VK_TAB);
        for (char c : std::to_string(copies)) QueueKey(WORD(c));
    }
    QueuePress(VK_RETURN);
}

// Which of blue, red and white a rendered pixel is nearest: the renderer blends
// the rows and columns where the picture starts and ends with their neighbours.
bool Same(Rgb got, Rgb colour) {
    auto distance = [&](Rgb c) {
        return std::abs(got.r - c.r) + std::abs(got.g - c.g) + std::abs(got.b - c.b);
    };
    int own = distance(colour);
    for (Rgb other : {kBlue, kRed, kWhite})
        if (distance(other) < own) return false;
    return true;
}

// The picture's top half blue and bottom half red over the placement, white
// outside it. pdftoppm draws the 300 dpi page raster one pixel wider and taller
// than the page, so the column right of the picture and the row below it are
// left unchecked.
void ExpectImageAt(const Picture& page, const PrintPlacement& at) {
    const int right = at.x + at.width - 1, bottom = at.y + at.height - 1;
    struct Point {
        int x, y;
        Rgb colour;
    } points[] = {
        {at.x, at.y, kBlue},       {right, at.y, kBlue},       {at.x, bottom, kRed},      {right, bottom, kRed},
        {at.x - 1, at.y, kWhite},  {right + 2, at.y, kWhite},  {at.x, at.y - 1, kWhite},  {at.x, bottom + 2, kWhite},
        {at.x - 1, bottom, kWhite}, {right + 2, bottom, kWhite}, {right, at.y - 1, kWhite}, {right, bottom + 2, kWhite},
    };
    for (const Point& p : points) {
        if (p.x < 0 || p.y < 0 || p.x >= page.width || p.y >= page.height) continue;
        Rgb got = page.At(p.x, p.y);
        EXPECT_TRUE(Same(got, p.colour)) << "at (" << p.x << ", " << p.y << "): " << int(got.r) << ","
                                         << int(got.g) << "," << int(got.b);
    }
}

class PrintManager : public ::testing::Test {
protected:
    bmp::ScratchFolder dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string pdf = dir.File("Print.pdf");
    std::string image = dir.File("PRINT3D.BMP");
    char home[4096] = "";

    void SetUp() override {
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void TearDown() override { EXPECT_EQ(chdir(home), 0); }

    int Run() {
        gShown.clear();
        PlatformAddMessageFilter(RecordTopLevels);
        char commandLine[] = "";
        int code = PrintManagerMain(PlatformProgramInstance(), nullptr, commandLine, SW_SHOWNORMAL);
        PlatformRemoveMessageFilter(RecordTopLevels);
        EXPECT_EQ(PlatformHeadlessPendingInput(), 0u) << "queued keys left unread";
        return code;
    }

    // The boxes shown after the print dialog.
    std::vector<Shown> Boxes() const {
        std::vector<Shown> boxes;
        for (const Shown& s : gShown)
            if (s.caption != "Print") boxes.push_back(s);
        return boxes;
    }
};

TEST(FitImageToPage, FollowsTheScaleRule) {
    struct Case {
        int pageWidth, pageHeight, imageWidth, imageHeight;
        PrintPlacement expected;
    } cases[] = {
        {4800, 6600, 800, 600, {0, 1500, 4800, 3600}},      // the width limits
        {4000, 4900, 1000, 1000, {0, 450, 4000, 4000}},     // the width limits, inside the page
        {4800, 6600, 480, 660, {0, 0, 4800, 6600}},         // same proportions fill the page
        {4800, 6600, 9600, 7200, {0, 1500, 4800, 3600}},    // larger than the page: scaled down
        {4800, 6600, 300, 800, {1162, 0, 2475, 6600}},      // the height limits
        {4800, 6600, 40000, 30000, {0, 1500, 4800, 3600}},  // beyond 16 bits
        {40000, 60000, 800, 600, {0, 15000, 40000, 30000}},
        {2550, 3300, 800, 600, {0, 694, 2550, 1912}},  // 1912.5 truncated
        {0, 6600, 800, 600, {}},                       // a zero side: nothing
        {4800, 6600, 800, 0, {}},
        {4800, 6600, 0, 600, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.imageWidth << "x" << c.imageHeight << " on " << c.pageWidth << "x"
                                        << c.pageHeight);
        PrintPlacement at = FitImageToPage(c.pageWidth, c.pageHeight, c.imageWidth, c.imageHeight);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
        EXPECT_EQ(at.width, c.expected.width);
        EXPECT_EQ(at.height, c.expected.height);
    }
}

TEST_F(PrintManager, PrintsTheImageScaledAndCentredOnThePaperOfTheLocale) {
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    struct Case {
        const char* locale;
        int imageWidth, imageHeight;
        int pageWidth, pageHeight;
        PrintPlacement at;
    } cases[] = {
        {"en_US.UTF-8", 800, 600, 2550, 3300, {0, 694, 2550, 1912}},    // the width limits
        {"en_US.UTF-8", 300, 600, 2550, 3300, {450, 0, 1650, 3300}},    // the height limits
        {"en_US.UTF-8", 255, 330, 2550, 3300, {0, 0, 2550, 3300}},      // the page's proportions
        {"en_US.UTF-8", 2600, 3400, 2550, 3300, {13, 0, 2523, 3300}},   // larger than the page
        {"de_DE.UTF-8", 800, 600, 2480, 3508, {0, 824, 2480, 1860}},    // A4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.imageWidth << "x" << c.imageHeight << " " << c.locale);
        setenv("LC_ALL", c.locale, 1);
        std::remove(pdf.c_str());
        bmp::WriteFile(image, bmp::TwoToneFile(c.imageWidth, c.imageHeight, kBlue, kRed));
        QueuePrintToPdf(1);
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(PdfInfoField(pdf, "Pages"), "1");
        Picture page = RenderPage(pdf, 1, 300);
        ASSERT_EQ(page.width, c.pageWidth);
        ASSERT_EQ(page.height, c.pageHeight);
        ExpectImageAt(page, c.at);
    }
}

TEST_F(PrintManager, ThreeCopiesAreThreePagesOfOneJobNamed3DView) {
    REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
    bmp::WriteFile(image, bmp::TwoToneFile(800, 600, kBlue, kRed));
    QueuePrintToPdf(3);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(PdfInfoField(pdf, "Pages"), "3");
    EXPECT_EQ(PdfInfoField(pdf, "Title"), "3D View");
    ExpectImageAt(RenderPage(pdf, 3, 300), {0, 694, 2550, 1912});

    // The print dialog without owner, collated, without the selection; the
    // program's own window never shown.
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].caption, "Print");
    EXPECT_EQ(gShown[0].owner, nullptr);
    EXPECT_TRUE(gShown[0].collate);
    EXPECT_FALSE(gShown[0].selection);
    HWND window = FindWindow("papyrel", nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 220);
    EXPECT_EQ(r.bottom - r.top, 220);
    EXPECT_EQ(GetWindowTextLength(window), 0);
    EXPECT_TRUE(std::filesystem::exists(image));  // the file stays
}

TEST_F(PrintManager, CancelPrintsNothingAndSaysNothing) {
    bmp::WriteFile(image, bmp::TwoToneFile(80, 60, kBlue, kRed));
    QueuePress(VK_ESCAPE);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(std::filesystem::exists(image));
}

// After OK, anything that keeps the picture from the paper ends the job with one
// box naming the file, and leaves no PDF.
TEST_F(PrintManager, AFileOrJobFailureAfterOkShowsOneBoxAndLeavesNoPdf) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;  // null: no file at all
        const char* text;
    } cases[] = {
        {"missing", nullptr, kPrintFileError},
        {"one byte short", [](auto& b) { b.pop_back(); }, kPrintFileError},
        {"not a bitmap", [](auto& b) { b[0] = 'P'; }, kPrintFileError},
        {"zero width",
         [](auto& b) {
             bmp::Put32(b, bmp::kWidth, 0);
             bmp::Put32(b, bmp::kImageSize, 0);
         },
         kPrintFileError},
        {"zero height",
         [](auto& b) {
             bmp::Put32(b, bmp::kHeight, 0);
             bmp::Put32(b, bmp::kImageSize, 0);
         },
         kPrintFileError},
        {"a bit count the loader refuses", [](auto& b) { bmp::Put16(b, bmp::kBitCount, 2); }, kPrintFileError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(image.c_str());
        if (c.change) {
            std::vector<uint8_t> file = bmp::TwoToneFile(40, 30, kBlue, kRed);
            c.change(file);
            bmp::WriteFile(image, file);
        }
        QueuePrintToPdf(1);
        QueuePress(VK_RETURN);  // the box
        EXPECT_EQ(Run(), 0);
        std::vector<Shown> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, kPrintManagerTitle);
        EXPECT_NE(std::find(boxes[0].texts.begin(), boxes[0].texts.end(), c.text), boxes[0].texts.end());
        EXPECT_NE(std::string(c.text).find("PRINT3D.BMP"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

TEST_F(PrintManager, APdfThatCannotBeWrittenAbortsTheJob) {
    bmp::WriteFile(image, bmp::TwoToneFile(800, 600, kBlue, kRed));
    QueuePrintToPdf(1);
    QueuePress(VK_RETURN);  // the box
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 2048;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int code = Run();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, 0);
    std::vector<Shown> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(std::find(boxes[0].texts.begin(), boxes[0].texts.end(), kPrintJobError), boxes[0].texts.end());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
