/*
 * Prints by drawing the layers again with output redirected to a printer DC. PrintWireFrame
 * chooses the printer, reads its metrics, works out a scale and a grid of pages, and PrintPages
 * then draws the same layers for each page under a shifted window origin. The scale and the
 * redirection are globals shared with the drawing code, so the redirection must be cleared before
 * the DC is deleted. Boxes are float arrays in the order top, left, bottom, right.
 */
#include "exchange/wire_frame_print.h"

#include <cstring>

#include "editing/wire_frame.h"
#include "exchange/print_defaults.h"
#include "library/print_dialog.h"
#include "model/bounds.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/output_redirection.h"
#include "model/records.h"
#include "shell/shell_state.h"
#include "shell/view_state.h"

DOCINFO gPrintDocInfo = {20, nullptr, nullptr, nullptr, 0};
int32_t gPrintPageWidthPx = 0, gPrintPageHeightPx = 0;
uint16_t gPrintPageWidthPt = 0, gPrintPageHeightPt = 0;
int32_t gPrinterDpiX = 0, gPrinterDpiY = 0;
HWND gPrintProgressDlg = nullptr;
uint8_t gPrintAborted = 0;

const char kWireFramePrintFailed[] = "The wire frame could not be printed.";

namespace {

constexpr uint16_t kPrintToScale = 3000;
constexpr float kUnset = 30000.0f;
char gJobName[31] = "";

enum { Top, Left, Bottom, Right };

DesignSettings* ActiveSettings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }

// Unset extents become the design extents.
void SetExtentsIfUnset(float* e, const DesignSettings* s) {
    // One unset edge replaces all four, so measured and design edges are never mixed in one box.
    if (e[Top] > kUnset || e[Left] > kUnset || e[Bottom] < -kUnset || e[Right] < -kUnset) {
        e[Top] = s->extentTop;
        e[Left] = s->extentLeft;
        e[Bottom] = s->extentBottom;
        e[Right] = s->extentRight;
    }
}

void Grow(float* e, float by) {
    e[Top] -= by;
    e[Left] -= by;
    e[Bottom] += by;
    e[Right] += by;
}

// The integer part, plus 1 when there is a fraction.
uint16_t Ceiling(float v) {
    // The conversion truncates toward zero, so this rounds up for values that are not negative:
    // 2.0 stays 2 and 2.1 becomes 3.
    const int whole = int(v);
    return uint16_t(float(whole) == v ? whole : whole + 1);
}

// A page side in points: pixels / dpi x 72, truncated.
uint16_t PagePoints(int pixels, int dpi) { return dpi > 0 ? uint16_t(int(double(pixels) / dpi * 72.0)) : 0; }

void ReadPageMetrics(HDC dc) {
    // HORZRES and VERTRES give the printable area, not the sheet. At 600 dpi a width of 5100
    // pixels becomes 612 points; a dpi of zero gives 0 points.
    gPrintPageWidthPx = GetDeviceCaps(dc, HORZRES);
    gPrintPageHeightPx = GetDeviceCaps(dc, VERTRES);
    gPrinterDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    gPrinterDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    gPrintPageWidthPt = PagePoints(gPrintPageWidthPx, gPrinterDpiX);
    gPrintPageHeightPt = PagePoints(gPrintPageHeightPx, gPrinterDpiY);
}

void PrepareDialog(HINSTANCE instance, HWND owner) {
    // Just these three fields are set. Flags, nCopies and the rest of the shared structure carry
    // over from its last use.
    gPrintDlg.lStructSize = PRINTDLG_SIZE32;
    gPrintDlg.hwndOwner = owner;
    gPrintDlg.hInstance = instance;
}

// The printer DC of the Print dialog; null when it was cancelled.
HDC ChoosePrinter() {
    // Cleared before the dialog so that an old handle cannot be mistaken for a new one, and again
    // after it because the caller now owns the DC and must delete it.
    gPrintDlg.hDC = nullptr;
    if (!PrintDlg(&gPrintDlg)) return nullptr;
    HDC dc = gPrintDlg.hDC;
    gPrintDlg.hDC = nullptr;
    return dc;
}

void EndRedirection() {
    gOutputDC = nullptr;
    gDrawToOutputDC = 0;
}

struct PageGrid {
    bool tiling;
    uint16_t across, down;
    float extents[4];  // as grown
};

// Draws every page of every copy; false at the first failing call.
bool PrintPages(HDC dc, const PageGrid& grid, const DesignSettings* s) {
    const int width = gPrintPageWidthPx, height = gPrintPageHeightPx;
    // The same clip serves each page; which part of the drawing lands on a page is decided by the
    // window origin alone.
    const RECT clip = {LONG(s->extentLeft + 0.5f), LONG(s->extentTop + 0.5f), LONG(s->extentRight + 0.5f),
                       LONG(s->extentBottom + 0.5f)};
    // Copies come out collated, since the whole grid is finished before the next copy begins.
    for (WORD copy = 0; copy < gPrintDlg.nCopies; ++copy) {
        // A tiled job starts at the top of the grown extents in printer pixels: a top of 28 at 600
        // dpi gives 233, and each further row adds the page height. A fitted job puts the
        // drawing's origin at the page centre: a height of 6600 gives -3300, so logical 0 falls
        // 3300 pixels down.
        int y0 = grid.tiling ? int(grid.extents[Top] * gOutputScaleY + 0.5f) : int(-(double(height) / 2.0 + 0.5));
        for (uint16_t row = 0; row < grid.down; ++row, y0 += height) {
            int x0 = grid.tiling ? int(grid.extents[Left] * gOutputScaleX + 0.5f) : int(-(double(width) / 2.0 + 0.5));
            for (uint16_t column = 0; column < grid.across; ++column, x0 += width) {
                LayerRecord* first = gActiveDocument->firstLayer;
                // Without a layer no page is started, yet the job still counts as printed.
                if (!first) continue;
                if (StartPage(dc) <= 0) return false;
                gDrawToOutputDC = 1;
                gOutputDC = dc;
                // Brush and background mode are set on each page after StartPage, which resets DC
                // attributes on some Windows versions.
                SelectObject(dc, GetStockObject(NULL_BRUSH));
                SetBkMode(dc, TRANSPARENT);
                SetWindowOrgEx(dc, x0, y0, nullptr);
                DrawLayers(dc, first, &clip, 1, nullptr);
                // Ended before EndPage, so a failure there returns with the redirection already
                // off.
                EndRedirection();
                if (EndPage(dc) <= 0) return false;
            }
        }
    }
    return true;
}

}  // namespace

float ComputeFitScale(float* extents, const float* page) {
    const DesignSettings* s = ActiveSettings();
    if (!extents || !page || !s) return 1.0f;
    SetExtentsIfUnset(extents, s);
    Grow(extents, 5.0f);
    // The smaller ratio wins so that both sides fit. A client area of 800 by 600 grows to 810 by
    // 610; on a page of 4800 by 6600 pixels the ratios are 5.93 and 10.82, and 5.93 is returned.
    const float sx = (page[Right] - page[Left]) / (extents[Right] - extents[Left]);
    const float sy = (page[Bottom] - page[Top]) / (extents[Bottom] - extents[Top]);
    return sx < sy ? sx : sy;
}

void ComputePageTiling(float* extents, const float* page, uint16_t* across, uint16_t* down, float* scaleX,
                       float* scaleY) {
    const DesignSettings* s = ActiveSettings();
    if (!extents || !page || !across || !down || !scaleX || !scaleY || !s) return;
    const float pageWidth = page[Right] - page[Left], pageHeight = page[Bottom] - page[Top];
    SetExtentsIfUnset(extents, s);
    // Adds an inch on each side, as the units are points. A drawing 1000 wide becomes 1144, which
    // on a page 576 wide needs 1.99 pages, so 2 across.
    Grow(extents, 72.0f);
    *across = Ceiling((extents[Right] - extents[Left]) / pageWidth);
    *down = Ceiling((extents[Bottom] - extents[Top]) / pageHeight);
    *scaleX = float(gPrinterDpiX) / 72.0f;
    *scaleY = float(gPrinterDpiY) / 72.0f;
}

int RunPrinterSetup(HINSTANCE instance, HWND owner) {
    PrepareDialog(instance, owner);
    // Overwrites the flags as a whole, while PrintWireFrame and RunTestPrint clear a single bit
    // and keep whatever else is set.
    gPrintDlg.Flags = PD_RETURNDC | PD_COLLATE;
    HDC dc = ChoosePrinter();
    if (!dc) return 1;
    ReadPageMetrics(dc);
    DeleteDC(dc);
    return 0;
}

int PrintWireFrame(HINSTANCE instance, HWND owner) {
    PrepareDialog(instance, owner);
    gPrintDlg.Flags &= ~DWORD(PD_PRINTSETUP);
    DesignSettings* s = ActiveSettings();
    if (!s) return 1;
    HDC dc = ChoosePrinter();
    if (!dc) return 1;
    gPrinterDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    gPrinterDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));

    const uint16_t view = GetCurrentViewCommand();
    // A view command of 0 is treated as 3D, so it is fitted onto one page even in the to-scale
    // mode.
    const bool view3D = view == CmdView3D || view == CmdViewPerspective || view == CmdViewOrthographic || view == 0;
    PageGrid grid = {};
    grid.tiling = gPrintMode == kPrintToScale && !view3D;
    // Printing to scale puts the view itself at zoom 1 and redraws the readout; the earlier zoom
    // is not brought back afterwards.
    if (grid.tiling && s->zoom != 1.0f && gFrameWnd) {
        s->zoom = 1.0f;
        CenterDesignInView();
        if (gReadoutBar) {
            InvalidateRect(gReadoutBar, nullptr, TRUE);
            UpdateWindow(gReadoutBar);
        }
    }
    gJobName[0] = '\0';
    if (gActiveDesignView) GetWindowText(gActiveDesignView, gJobName, sizeof gJobName);
    gPrintDocInfo.cbSize = 20;
    // The document info keeps a pointer, not a copy, so the name sits in a static buffer; titles
    // longer than 30 characters are cut.
    gPrintDocInfo.lpszDocName = gJobName[0] ? gJobName : "CV Print Job";
    gPrintDocInfo.lpszOutput = nullptr;
    // Has to run before the page arrays are built and before ComputePageTiling, which derives its
    // scales from the dpi.
    ReadPageMetrics(dc);

    if (grid.tiling) {
        // The box starts inside out, so that the first bounds met can replace each edge.
        grid.extents[Top] = grid.extents[Left] = kBoxSeed;
        grid.extents[Bottom] = grid.extents[Right] = -kBoxSeed;
        ComputeLayers2DBounds(gActiveDocument->firstLayer, 0, grid.extents, 0, 0);
        const float page[4] = {0, 0, float(gPrintPageHeightPt), float(gPrintPageWidthPt)};
        ComputePageTiling(grid.extents, page, &grid.across, &grid.down, &gOutputScaleX, &gOutputScaleY);
        ++grid.down;  // one row of pages more than the extents need
    } else {
        RECT client = {};
        if (gActiveDesignView) GetClientRect(gActiveDesignView, &client);
        grid.extents[Top] = float(client.top);
        grid.extents[Left] = float(client.left);
        grid.extents[Bottom] = float(client.bottom);
        grid.extents[Right] = float(client.right);
        // This page is in pixels because the client area is too, making the scale printer pixels
        // per screen pixel; the tiled branch measures in points.
        const float page[4] = {0, 0, float(gPrintPageHeightPx), float(gPrintPageWidthPx)};
        gOutputScaleX = gOutputScaleY = ComputeFitScale(grid.extents, page);
        grid.across = grid.down = 1;
    }

    // A job that fails part way is abandoned whole: no partial PDF, no
    // partial printer job.
    bool printed = StartDoc(dc, &gPrintDocInfo) > 0;
    if (printed) {
        printed = PrintPages(dc, grid, s);
        EndRedirection();
        printed = printed && EndDoc(dc) > 0;
        if (!printed) AbortDoc(dc);
    }
    EndRedirection();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    DeleteDC(dc);
    // The box is the only sign of a failed job, since the return value is 0 here as well.
    if (!printed) MessageBox(owner, kWireFramePrintFailed, gAppTitle, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    return 0;
}

INT_PTR CALLBACK PrintProgressDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            RECT r;
            GetWindowRect(dialog, &r);
            const int w = r.right - r.left, h = r.bottom - r.top;
            SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            // With Close greyed, the dialog is left through a command, which sets the abort flag.
            EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
            return TRUE;
        }
        case WM_COMMAND:
            gPrintAborted = 1;
            // The parent is enabled before the dialog goes, so that Windows can hand activation
            // back to it.
            EnableWindow(GetParent(dialog), TRUE);
            DestroyWindow(dialog);
            gPrintProgressDlg = nullptr;
            return TRUE;
        default: return FALSE;
    }
}

BOOL CALLBACK PrintAbortProc(HDC, int) {
    MSG msg;
    // The flag is tested before each message, so a command dispatched here ends the loop at once
    // and leaves later messages queued.
    while (!gPrintAborted && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (gPrintProgressDlg && IsDialogMessage(gPrintProgressDlg, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !gPrintAborted;
}

void RunTestPrint(HINSTANCE instance, HWND owner) {
    PrepareDialog(instance, owner);
    gPrintDlg.Flags &= ~DWORD(PD_PRINTSETUP);
    HDC dc = ChoosePrinter();
    if (!dc) return;
    if (StartDoc(dc, &gPrintDocInfo) > 0) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ previous = SelectObject(dc, pen);
        for (WORD copy = 0; copy < gPrintDlg.nCopies; ++copy) {
            if (StartPage(dc) < 1) break;
            // Needed for each copy, because LineTo leaves the current position at the line's end.
            MoveToEx(dc, 0, 0, nullptr);
            LineTo(dc, 1000, 1000);
            if (EndPage(dc) < 0) break;
        }
        // A pen cannot be deleted properly while it is selected, so the old one goes back first.
        SelectObject(dc, previous);
        DeleteObject(pen);
        EndDoc(dc);
    }
    DeleteDC(dc);
}
