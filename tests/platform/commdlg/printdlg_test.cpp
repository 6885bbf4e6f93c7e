/*
 * Drives the print dialog with queued keys, choosing its PDF printer so that results land in a
 * scratch folder. Tests make that folder the current directory first, since the typed file names
 * are relative. They then read the choice back from the PRINTDLG and its global memory blocks, and
 * one test prints through the returned DC and has pdfinfo measure the file.
 */
#include "commdlg_test_util.h"
#include "platform/internal/testing.h"
#include "support/outside_programs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A one-page document with one copy. PD_RETURNDC asks for a printer DC, which the test must
// delete, and PD_NOSELECTION disables the "Selection" choice.
PRINTDLG Defaults() {
    PRINTDLG pd{};
    pd.lStructSize = PRINTDLG_SIZE32;
    pd.Flags = PD_RETURNDC | PD_COLLATE | PD_NOSELECTION;
    pd.nFromPage = pd.nToPage = pd.nMinPage = pd.nMaxPage = pd.nCopies = 1;
    return pd;
}

// Moves the printer list to its last entry, the PDF printer, whatever CUPS offers.
void QueuePdfPrinter() {
    // Presses beyond the last entry leave the selection there. Up to 24 entries below the starting
    // one can be crossed.
    for (int i = 0; i < 24; ++i) QueueKey(VK_DOWN);
}

std::string DevNamesString(HGLOBAL h, int which) {
    const char* base = static_cast<const char*>(GlobalLock(h));
    if (!base) return "<none>";
    DEVNAMES dn;
    std::memcpy(&dn, base, sizeof dn);
    WORD offsets[] = {dn.wDriverOffset, dn.wDeviceOffset, dn.wOutputOffset};
    std::string s = base + offsets[which];
    GlobalUnlock(h);
    return s;
}

// Drops the command's exit status, so callers judge success by the text. It is empty when the
// command could not be started.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// The page count pdfinfo reports, -1 when it reports none.
int PdfPages(const std::string& info) {
    size_t at = info.find("Pages:");
    int n = -1;
    if (at == std::string::npos || std::sscanf(info.c_str() + at, "Pages: %d", &n) != 1) return -1;
    return n;
}

// ASSERT macros return from this function alone; the calling test carries on after a failure here.
void PrintOnePage(HDC dc) {
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = "CV Print Job";
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    Rectangle(dc, 100, 100, 1000, 600);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
}

TEST(PrintDialog, ReturnsADcThatPrintsOnePdfPageAndKeepsThePrinter) {
    REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
    ScratchFolder dir("print");
    // "job.pdf" is typed without a folder and must resolve against this one.
    ASSERT_TRUE(SetCurrentDirectory(dir.path.c_str()));
    PRINTDLG pd = Defaults();
    QueuePdfPrinter();
    QueueKey(VK_TAB);  // the PDF file name, selected
    QueueTyping("job.pdf");
    QueueKey(VK_RETURN);
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDC, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    ASSERT_NE(pd.hDevMode, nullptr);
    EXPECT_EQ(DevNamesString(pd.hDevNames, 1), PRINTDLG_PDF_PRINTER);
    EXPECT_EQ(DevNamesString(pd.hDevNames, 2), dir.path + "/job.pdf");
    // Device pixels to points: 5100 pixels at 600 per inch make 612, the width of Letter. A4 is
    // about 595.
    double widthPt = GetDeviceCaps(pd.hDC, HORZRES) * 72.0 / GetDeviceCaps(pd.hDC, LOGPIXELSX);
    double heightPt = GetDeviceCaps(pd.hDC, VERTRES) * 72.0 / GetDeviceCaps(pd.hDC, LOGPIXELSY);
    PrintOnePage(pd.hDC);
    DeleteDC(pd.hDC);

    // Joining standard error to the output puts pdfinfo's own complaint into the failure message.
    std::string info = Capture("pdfinfo '" + dir.path + "/job.pdf' 2>&1");
    EXPECT_EQ(PdfPages(info), 1) << info;
    size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    double w = 0, h = 0;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << info;
    EXPECT_NEAR(w, widthPt, 1.0);
    EXPECT_NEAR(h, heightPt, 1.0);
    EXPECT_GT(widthPt, 590);  // A4 or Letter
    EXPECT_LT(widthPt, 615);

    // The next call starts on the same printer and file.
    std::remove((dir.path + "/job.pdf").c_str());
    // Return alone is enough because pd still carries the names and mode blocks from the first
    // call. With the old PDF removed, the page count below can come just from the second job.
    QueueKey(VK_RETURN);
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(DevNamesString(pd.hDevNames, 2), dir.path + "/job.pdf");
    PrintOnePage(pd.hDC);
    DeleteDC(pd.hDC);
    EXPECT_EQ(PdfPages(Capture("pdfinfo '" + dir.path + "/job.pdf' 2>&1")), 1);
}

TEST(PrintDialog, ReturnsCopiesPageRangeAndCollation) {
    ScratchFolder dir("range");
    ASSERT_TRUE(SetCurrentDirectory(dir.path.c_str()));
    PRINTDLG pd = Defaults();
    // Widens the allowed range so that 2 to 4 fits.
    pd.nMaxPage = 9;
    QueuePdfPrinter();
    QueueKey(VK_TAB);   // file name
    QueueKey(VK_TAB);   // "All"
    QueueKey(VK_DOWN);  // "Pages" (the selection is disabled)
    QueueKey(VK_TAB);   // from
    QueueTyping("2");
    QueueKey(VK_TAB);   // to
    QueueTyping("4");
    QueueKey(VK_TAB);   // copies
    QueueTyping("3");
    QueueKey(VK_TAB);   // collate, checked: clear it
    QueueKey(VK_SPACE);
    QueueKey(VK_RETURN);
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pd.nCopies, 3);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 4);
    // Masks the three flags together: page range on, selection and collation off.
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE), DWORD(PD_PAGENUMS));
    const DEVMODE* dm = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
    ASSERT_NE(dm, nullptr);
    // Copies and collation are expected in the DEVMODE as well as in the PRINTDLG.
    EXPECT_EQ(dm->dmCopies, 3);
    EXPECT_EQ(dm->dmCollate, DMCOLLATE_FALSE);
    GlobalUnlock(pd.hDevMode);
    DeleteDC(pd.hDC);
}

TEST(PrintDialog, BadFieldsKeepTheDialogOpenAndCancelReturnsNoDc) {
    struct Case {
        // Same order as in the range test: file name, page choice, from, to, copies, so copies is
        // 5 away.
        int tabs;  // from the printer list to the field
        const char* typed;
    } cases[] = {
        {5, "0"},          // copies
        {1, "nofolder/x.pdf"},  // a PDF file in a folder that does not exist
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        ScratchFolder dir("bad");
        ASSERT_TRUE(SetCurrentDirectory(dir.path.c_str()));
        PRINTDLG pd = Defaults();
        QueuePdfPrinter();
        for (int i = 0; i < k.tabs; ++i) QueueKey(VK_TAB);
        QueueTyping(k.typed);
        // Were the value accepted, this Return would close the dialog and PrintDlg would succeed.
        // Instead it raises a message box, and Escape later cancels the dialog that stayed open.
        QueueKey(VK_RETURN);  // refused
        QueueKey(VK_RETURN);  // closes the message box
        QueueKey(VK_ESCAPE);
        EXPECT_FALSE(PrintDlg(&pd));
        EXPECT_EQ(pd.hDC, nullptr);
        EXPECT_LE(PlatformHeadlessPendingInput(), 1u);
    }
}

}  // namespace

namespace {

// The setup form shares the printer list and PDF name field, but leaves the caller's copies and
// flag alone. PD_RETURNDC from Defaults still applies, so a DC comes back too.
TEST(PrintDialog, SetupFormChangesThePrinterOnly) {
    ScratchFolder dir("setup");
    ASSERT_TRUE(SetCurrentDirectory(dir.path.c_str()));
    PRINTDLG pd = Defaults();
    pd.Flags |= PD_PRINTSETUP;
    pd.nCopies = 5;
    QueuePdfPrinter();
    QueueKey(VK_TAB);
    QueueTyping("setup.pdf");
    QueueKey(VK_RETURN);
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pd.nCopies, 5);
    EXPECT_TRUE(pd.Flags & PD_PRINTSETUP);
    EXPECT_EQ(DevNamesString(pd.hDevNames, 2), dir.path + "/setup.pdf");
    EXPECT_EQ(DevNamesString(pd.hDevNames, 0), "PDF");
    ASSERT_NE(pd.hDC, nullptr);
    DeleteDC(pd.hDC);
}

// Fails on the size alone, with no keys queued.
TEST(PrintDialog, RejectsAWrongStructureSize) {
    PRINTDLG pd = Defaults();
    pd.lStructSize = 40;
    EXPECT_FALSE(PrintDlg(&pd));
}

}  // namespace
