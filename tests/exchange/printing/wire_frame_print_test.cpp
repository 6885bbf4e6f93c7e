// Wire-frame printing on the headless back end: queued keys answer the Print
// dialog, the PDF printer writes Print.pdf in the working folder, en_US pins
// Letter paper at 300 dpi (2550 x 3300 pixels, 612 x 792 points).
#include "exchange/print_defaults.h"
#include "exchange/wire_frame_print.h"
#include "library/print_dialog.h"
#include "model/object_copy.h"
#include "printmgr/pdf_files.h"
#include "shell/command_fixture.h"
#include "support/outside_programs.h"
#include "support/send_input.h"
#include "support/view_cameras.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

using pdf::PdfInfoField;
using pdf::Picture;
using pdf::RenderPage;

// A press and its release are queued as a pair. Nothing handles them yet: they wait in the input
// queue until a dialog runs its own message loop, so a test queues its answers before the call
// that opens the dialog.
void QueueKey(WORD vk) {
    SendKeyInput(vk, false);
    SendKeyInput(vk, true);
}

// The Print dialog answered: the PDF printer (the last entry), the copies, OK.
void QueuePrintToPdf(int copies = 1) {
    // This relies on the selection stopping at the end of the list, so that surplus presses do no
    // harm. 24 presses reach the last of up to 25 printers.
    for (int i = 0; i < 24; ++i) QueueKey(VK_DOWN);
    // A single copy needs no typing, so the focus stays on the printer list. For more, five tabs
    // move it to the copies field.
    if (copies != 1) {
        for (int i = 0; i < 5; ++i) QueueKey(VK_TAB);
        // Virtual key codes of the digits equal their character codes, so the character 2 (0x32)
        // can be sent as a key unchanged.
        for (char c : std::to_string(copies)) QueueKey(WORD(c));
    }
    // No release is queued, since it would be left over for whatever takes input next.
    SendKeyInput(VK_RETURN, false);  // the dialog ends on the press
}

// One channel below 200 is enough, so a pure red or blue line counts as a mark while the palest
// smoothing greys do not.
bool Dark(bmp::Rgb p) { return p.r < 200 || p.g < 200 || p.b < 200; }

// The box of the marks on a page (left, top, right, bottom); right < left when blank.
RECT MarkedBox(const Picture& page) {
    // The box starts inside out, so the first dark pixel sets all four sides. A blank page keeps
    // right at -1, which the blank-page checks test for.
    RECT box = {page.width, page.height, -1, -1};
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (Dark(page.At(x, y))) {
                // Right and bottom are the last dark pixels themselves, not one past them, so
                // right - left is one less than the number of pixels covered. The tolerances of
                // the tests allow for that.
                box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x), box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

class WireFramePrint : public Workbench {
protected:
    std::string pdf;
    void SetUp() override {
        // The locale decides the paper size and outlives a test in the environment. The printer
        // setup test ends on de_DE, so every test pins it again here.
        setenv("LC_ALL", "en_US.UTF-8", 1);
        Workbench::SetUp();
        // A fatal failure in the base class returns from its own SetUp but not from this one,
        // which goes on to use dir and settings.
        if (HasFatalFailure()) return;
        InitPrintDefaults();
        // The title is the caption that the failing job test expects on its error box.
        std::snprintf(gAppTitle, sizeof gAppTitle, "%s", "Carvette");
        pdf = dir + "/Print.pdf";
        FrontView();
        settings->zoom = 1.0f;
        gPrintMode = 0;
        // Zero marks a page size that was not set. The cancel test relies on it to show that
        // nothing was stored.
        gPrintPageWidthPx = gPrintPageHeightPx = 0;
        gPrintPageWidthPt = gPrintPageHeightPt = 0;
    }
    // A closed rectangle of width x height with its top-left corner at (x, y) in the view.
    ObjectRecord* AddBox(float x, float y, float width, float height) {
        ObjectRecord* o = AddRectangle({{x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}}, 0);
        ComputeObjectBounds(o);
        return o;
    }
    // lstat looks at a link itself, so a link to a missing target still counts as existing.
    bool Exists(const std::string& path) const {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
};

TEST_F(WireFramePrint, PageTilingGrowsTheExtentsAndCountsThePages) {
    // These are the extents used when a drawing has none of its own. With the 72-point margin,
    // 1080 becomes 1152 and 1800 becomes 1872, as the unset cases expect.
    settings->extentTop = -1080, settings->extentLeft = -1800;
    settings->extentBottom = 1080, settings->extentRight = 1800;
    // The two resolutions differ so that swapped axes would show in the scales.
    gPrinterDpiX = 300, gPrinterDpiY = 600;
    // Extents and pages are ordered top, left, bottom, right. In the first case the width is 1000
    // + 144 = 1144 against a page 576 wide, so two pages across; the height is 500 + 144 = 644
    // against 756, so one down. A first extent of 32000 or 30001 counts as unset, and 3744 x 2304
    // on pages of 612 x 792 then gives 7 x 3.
    struct Case {
        float extents[4], page[4];
        float grown[4];
        uint16_t across, down;
    } cases[] = {
        {{0, 0, 500, 1000}, {0, 0, 756, 576}, {-72, -72, 572, 1072}, 2, 1},   // 1144 x 644
        {{0, 0, 612, 432}, {0, 0, 756, 576}, {-72, -72, 684, 504}, 1, 1},     // exactly one page
        {{0, 0, 613, 433}, {0, 0, 756, 576}, {-72, -72, 685, 505}, 2, 2},     // a little more
        {{32000, 32000, -32000, -32000}, {0, 0, 792, 612}, {-1152, -1872, 1152, 1872}, 7, 3},  // unset
        {{30001, 0, 10, 10}, {0, 0, 792, 612}, {-1152, -1872, 1152, 1872}, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extents[0] << " " << c.extents[1] << " " << c.extents[2] << " "
                                        << c.extents[3]);
        float extents[4];
        // The function grows the extents in place, so it gets a copy and the table stays as
        // written.
        std::memcpy(extents, c.extents, sizeof extents);
        uint16_t across = 0, down = 0;
        float sx = 0, sy = 0;
        ComputePageTiling(extents, c.page, &across, &down, &sx, &sy);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(extents[i], c.grown[i]) << i;
        EXPECT_EQ(across, c.across);
        EXPECT_EQ(down, c.down);
        EXPECT_FLOAT_EQ(sx, 300.0f / 72.0f);
        EXPECT_FLOAT_EQ(sy, 600.0f / 72.0f);
    }
    // Nines stand for values not touched: without extents the function must return before it
    // writes its results.
    uint16_t across = 9, down = 9;
    float sx = 9, sy = 9, page[4] = {0, 0, 756, 576};
    ComputePageTiling(nullptr, page, &across, &down, &sx, &sy);
    EXPECT_EQ(across, 9);
    EXPECT_EQ(sx, 9.0f);
}

TEST_F(WireFramePrint, FitScaleIsTheSmallerRatioOfTheGrownExtents) {
    settings->extentTop = -1080, settings->extentLeft = -1800;
    settings->extentBottom = 1080, settings->extentRight = 1800;
    // The margin here is 5 units a side, in the same top, left, bottom, right order. The first
    // case is 800 wide and 600 high: 4800 / 800 = 6 is less than 6600 / 600 = 11, so the width
    // decides. With a page 1200 high, 1200 / 600 = 2 decides instead.
    struct Case {
        float extents[4], page[4];
        float scale;
        float grown[4];
    } cases[] = {
        {{0, 0, 590, 790}, {0, 0, 6600, 4800}, 6.0f, {-5, -5, 595, 795}},       // width limits
        {{0, 0, 590, 790}, {0, 0, 1200, 4800}, 2.0f, {-5, -5, 595, 795}},       // height limits
        {{32000, 0, 0, 0}, {0, 0, 6600, 4800}, 4800.0f / 3610.0f, {-1085, -1805, 1085, 1805}},  // unset
    };
    for (const Case& c : cases) {
        float extents[4];
        std::memcpy(extents, c.extents, sizeof extents);
        EXPECT_FLOAT_EQ(ComputeFitScale(extents, c.page), c.scale);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(extents[i], c.grown[i]) << i;
    }
    float page[4] = {0, 0, 6600, 4800};
    EXPECT_EQ(ComputeFitScale(nullptr, page), 1.0f);
}

TEST_F(WireFramePrint, PrinterSetupKeepsThePageOfThePrinterChosen) {
    // Points are pixels x 72 / 300 with the fraction dropped: 2480 gives 595.2 and so 595, while
    // 2550 gives exactly 612.
    struct Case {
        const char* locale;
        int widthPx, heightPx;
        int widthPt, heightPt;
    } cases[] = {
        {"en_US.UTF-8", 2550, 3300, 612, 792},
        {"de_DE.UTF-8", 2480, 3508, 595, 841},  // 841.92 truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        QueuePrintToPdf();
        EXPECT_EQ(RunPrinterSetup(gInstance, gFrameWnd), 0);
        EXPECT_EQ(gPrintPageWidthPx, c.widthPx);
        EXPECT_EQ(gPrintPageHeightPx, c.heightPx);
        EXPECT_EQ(gPrintPageWidthPt, c.widthPt);
        EXPECT_EQ(gPrintPageHeightPt, c.heightPt);
        EXPECT_EQ(gPrintDlg.hDC, nullptr);
    }
    SendKeyInput(VK_ESCAPE, false);
    // A width of 1 matches no paper, so finding it again after the cancel proves that the old page
    // was kept.
    gPrintPageWidthPt = 1;
    EXPECT_EQ(RunPrinterSetup(gInstance, gFrameWnd), 1);
    EXPECT_EQ(gPrintPageWidthPt, 1);
    EXPECT_FALSE(Exists(pdf));
}

// A 2D view prints at one point a unit, 72 points in from the corner of the
// grown extents; 1000 x 500 units need 2 x 1 pages, one row more is printed.
TEST_F(WireFramePrint, A2DViewPrintsToScaleOverPagesForEachCopy) {
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    AddBox(0, 0, 100, 50);
    AddBox(900, 450, 100, 50);
    // Printing to scale needs a zoom of 1, so the test starts from another value to see it
    // changed. Unlike the fitted print, this one leaves the new zoom in the settings.
    settings->zoom = 0.5f;
    QueuePrintToPdf(2);
    Command(9);
    EXPECT_EQ(gAnswer.captions, std::vector<std::string>{"Print"});
    EXPECT_EQ(gPrintMode, 3000);
    EXPECT_EQ(settings->renderStyle, 1);
    EXPECT_EQ(settings->zoom, 1.0f);
    // The grown extents are 1144 x 644 points, which is 2 pages across and 1 down. With the extra
    // row that makes 2 x 2 = 4 pages a copy, and 8 for both.
    EXPECT_EQ(PdfInfoField(pdf, "Pages"), "8");
    EXPECT_EQ(PdfInfoField(pdf, "Title"), "CV Print Job");
    EXPECT_EQ(PdfInfoField(pdf, "Page size"), "612 x 792 pts (letter)");
    // The copies follow one another as whole sets, pages 1 to 4 and then 5 to 8.
    for (int first : {1, 5}) {  // each copy
        SCOPED_TRACE(first);
        // At 72 dpi one pixel is one point, so the box can be compared with drawing units
        // directly.
        const RECT box = MarkedBox(RenderPage(pdf, first, 72));
        EXPECT_NEAR(box.left, 72, 1);
        EXPECT_NEAR(box.top, 72, 1);
        EXPECT_NEAR(box.right - box.left, 100, 1);
        EXPECT_NEAR(box.bottom - box.top, 50, 1);
        // The far box starts at 972 points: 360 points into the second page.
        const RECT far = MarkedBox(RenderPage(pdf, first + 1, 72));
        EXPECT_NEAR(far.left, 972 - 612, 1);
        EXPECT_NEAR(far.top, 522, 1);
        EXPECT_NEAR(far.right - far.left, 100, 1);
        for (int blank : {first + 2, first + 3}) EXPECT_LT(MarkedBox(RenderPage(pdf, blank, 72)).right, 0) << blank;
    }
}

// Any other view is fitted onto one page with the view's origin at its centre.
TEST_F(WireFramePrint, A3DViewIsFittedOntoOnePageAboutItsCentre) {
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    AddBox(-50, -50, 100, 100);
    // The last two arguments are the cosine and sine of 30 degrees.
    SetTiltCamera(30.0f, 0.8660254f, 0.5f);  // an orthographic view
    settings->zoom = 0.5f;
    QueuePrintToPdf();
    Command(9);
    EXPECT_EQ(settings->zoom, 0.5f);  // fitting keeps the zoom
    EXPECT_EQ(PdfInfoField(pdf, "Pages"), "1");
    RECT client;
    GetClientRect(gActiveDesignView, &client);
    // The client area is fitted with 5 units of margin a side, hence the 10, and the smaller ratio
    // wins so that both directions fit on Letter paper.
    const double scale = std::min(2550.0 / (client.right + 10), 3300.0 / (client.bottom + 10));
    const RECT box = MarkedBox(RenderPage(pdf, 1, 300));
    // The box was drawn around the origin, so its middle must land on half of 2550 and half of
    // 3300.
    EXPECT_NEAR((box.left + box.right) / 2.0, 1275, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 1650, 2);
    EXPECT_NEAR(box.right - box.left, 100 * 0.5 * scale, 2);  // as the view shows it
}

TEST_F(WireFramePrint, CancelPrintsAndChangesNothing) {
    AddBox(0, 0, 100, 50);
    settings->zoom = 0.5f;
    SendKeyInput(VK_ESCAPE, false);
    // The result 1 means that the dialog was cancelled. A job that starts and then fails returns
    // 0.
    EXPECT_EQ(PrintWireFrame(gInstance, gFrameWnd), 1);
    EXPECT_EQ(settings->zoom, 0.5f);
    EXPECT_EQ(gPrintPageWidthPx, 0);
    EXPECT_FALSE(Exists(pdf));
    EXPECT_EQ(gAnswer.captions, std::vector<std::string>{"Print"});
}

// A job that fails anywhere is abandoned whole: one box, no file.
TEST_F(WireFramePrint, AFailingJobShowsOneBoxAndLeavesNoFile) {
    AddBox(0, 0, 100, 50);
    struct Case {
        const char* name;
        bool danglingOutput;  // StartDoc cannot open the file
        rlim_t sizeLimit;     // the pages cannot be written
    } cases[] = {{"StartDoc", true, 0}, {"EndPage or EndDoc", false, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // symlink fails when the name is already taken, so the name is freed first.
        std::remove(pdf.c_str());
        if (c.danglingOutput) {
            ASSERT_EQ(symlink((dir + "/missing/out.pdf").c_str(), pdf.c_str()), 0);
        }
        // Clearing the record makes the counts below start afresh for each case.
        gAnswer = BoxAnswer();
        QueuePrintToPdf();
        // Both dialogs run inside the one call below, so the key for the error box has to be
        // queued behind those for the Print dialog.
        SendKeyInput(VK_RETURN, false);  // the box
        rlimit old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // A write beyond the size limit raises SIGXFSZ, which would end the test program. With the
        // signal ignored the write returns an error that the print code can handle.
        auto handler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.sizeLimit) {
            rlimit small = old;
            // Lowering just the soft limit lets an unprivileged process raise it again afterwards.
            small.rlim_cur = c.sizeLimit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        const int result = PrintWireFrame(gInstance, gFrameWnd);
        // The limit and the handler go back before the assertions, which may leave the test early
        // and would take the limit into later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(gAnswer.captions.size(), 2u);
        EXPECT_EQ(gAnswer.captions[1], "Carvette");
        const std::vector<std::string>& texts = gAnswer.allTexts[1];
        EXPECT_NE(std::find(texts.begin(), texts.end(), kWireFramePrintFailed), texts.end());
        EXPECT_FALSE(Exists(dir + "/missing"));
        // In the StartDoc case the link made above may still stand, and Exists would report it.
        if (!c.danglingOutput) {
            EXPECT_FALSE(Exists(pdf));
        }
        std::remove(pdf.c_str());
    }
}

// The held pieces: the test print, the progress dialog and the abort procedure.
TEST_F(WireFramePrint, TestPrintDrawsOneDiagonalLineACopy) {
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    QueuePrintToPdf(2);
    RunTestPrint(gInstance, gFrameWnd);
    EXPECT_EQ(PdfInfoField(pdf, "Pages"), "2");
    for (int page : {1, 2}) {
        const RECT box = MarkedBox(RenderPage(pdf, page, 300));
        // The page is rendered at the printer's 300 dpi, so these are device pixels. The line
        // covers pixels 0 to 999 both ways.
        EXPECT_NEAR(box.left, 0, 1);
        EXPECT_NEAR(box.top, 0, 1);
        EXPECT_NEAR(box.right, 999, 1);
        EXPECT_NEAR(box.bottom, 999, 1);
    }
}

int gPosted = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) ++gPosted;
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WireFramePrint, ProgressDialogAbortsThePrintThatTheAbortProcedureReports) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "PrintAbortProbe";
    RegisterClass(&wc);
    HWND probe = CreateWindow("PrintAbortProbe", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    gPrintAborted = 0;
    // Posted messages wait in the queue until something pumps it, so the count shows whether the
    // abort procedure did.
    PostMessage(probe, WM_APP, 0, 0);
    PostMessage(probe, WM_APP, 0, 0);
    EXPECT_TRUE(PrintAbortProc(nullptr, 0));
    EXPECT_EQ(gPosted, 2);  // the queue was emptied

    // The frame is disabled as a modal state would have it, so that the cancel can be seen to
    // enable it again.
    EnableWindow(gFrameWnd, FALSE);
    gPrintProgressDlg = CreateDialogParam(gInstance, MAKEINTRESOURCE(2001), gFrameWnd, PrintProgressDlgProc, 0);
    ASSERT_NE(gPrintProgressDlg, nullptr);
    // The handle is kept apart because cancelling clears the global, and the window still has to
    // be checked afterwards.
    HWND dialog = gPrintProgressDlg;
    EXPECT_EQ(GetWindowTextLength(dialog), 0);
    char text[64] = "";
    GetWindowText(GetWindow(dialog, GW_CHILD), text, sizeof text);
    EXPECT_STREQ(text, "Printing In Progress...");
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1);
    EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));

    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(gPrintAborted, 1);
    EXPECT_EQ(gPrintProgressDlg, nullptr);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(gFrameWnd));
    PostMessage(probe, WM_APP, 0, 0);
    EXPECT_FALSE(PrintAbortProc(nullptr, 0));
    EXPECT_EQ(gPosted, 2);  // nothing pumped once aborted
    // The flag is shared, so it is reset, and the third message is pumped out before its window
    // goes.
    gPrintAborted = 0;
    Pump();
    DestroyWindow(probe);
}

}  // namespace
