/*
 * Puts stale values into the shared gPrintDlg, calls InitPrintDefaults and checks that handles,
 * flags, page range and copies are back at their start values, whatever an earlier dialog left
 * there.
 */
#include "exchange/print_defaults.h"

#include <gtest/gtest.h>

TEST(PrintDefaults, StartValuesReplaceWhateverWasThere) {
    gPrintDlg.hDC = reinterpret_cast<HDC>(1);
    gPrintDlg.nCopies = 7;
    gPrintDlg.Flags = PD_PAGENUMS;
    InitPrintDefaults();
    EXPECT_EQ(gPrintDlg.lStructSize, 66u);
    EXPECT_EQ(gPrintDlg.Flags, DWORD(PD_RETURNDC | PD_COLLATE));
    EXPECT_EQ(gPrintDlg.hDC, nullptr);
    EXPECT_EQ(gPrintDlg.hDevMode, nullptr);
    EXPECT_EQ(gPrintDlg.hDevNames, nullptr);
    for (WORD v : {gPrintDlg.nFromPage, gPrintDlg.nToPage, gPrintDlg.nMinPage, gPrintDlg.nMaxPage, gPrintDlg.nCopies})
        EXPECT_EQ(v, 1);
}
