/*
 * Zeroes the shared print dialog record first, so that the fields not set afterwards, handles
 * included, start empty.
 */
#include "exchange/print_defaults.h"

#include <cstring>

PRINTDLG gPrintDlg;

void InitPrintDefaults() {
    std::memset(&gPrintDlg, 0, sizeof gPrintDlg);
    gPrintDlg.lStructSize = 66;
    gPrintDlg.Flags = PD_RETURNDC | PD_COLLATE;
    gPrintDlg.nFromPage = 1;
    gPrintDlg.nToPage = 1;
    gPrintDlg.nMinPage = 1;
    gPrintDlg.nMaxPage = 1;
    gPrintDlg.nCopies = 1;
}
