// The print dialog: the CUPS printers plus the PDF printer, the PDF file name,
// page range, copies and collation; the chosen printer is kept in the caller's
// device-mode and device-names blocks between calls.
#include "platform/commdlg/commdlg_private.h"
#include "platform/internal/gdi.h"
#include "platform/internal/kernel.h"
#include "platform/kernel.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kLabelPrinter = 1800, kLabelOutput = 1801, kRangeGroup = 1802, kLabelFrom = 1803, kLabelTo = 1804,
          kLabelCopies = 1805;
// These strings are stored in the caller's device-names block and compared on the next call. If
// they change, blocks kept from earlier runs no longer match and the default printer is chosen
// instead.
const char kPdfDriver[] = "PDF";
const char kCupsDriver[] = "CUPS";

// Controls of the print form that the setup form leaves out.
const int kPrintOnly[] = {kRangeGroup,   PRINTDLG_ALL, PRINTDLG_SELECTION, PRINTDLG_PAGES, kLabelFrom,
                          PRINTDLG_FROM, kLabelTo,     PRINTDLG_TO,        kLabelCopies,   PRINTDLG_COPIES,
                          PRINTDLG_COLLATE};

// WS_GROUP on "All" opens the radio group and the next WS_GROUP, on the "from" field, ends it;
// this is what makes the three range buttons exclude one another. The printer list has no
// CBS_SORT, so its indexes match the printers vector.
const ResourceDialogItem kPrintItems[] = {
    {"STATIC", "&Printer:", kLabelPrinter, SS_LEFT, 0, 6, 8, 40, 9},
    {"COMBOBOX", "", PRINTDLG_PRINTER, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 48, 6, 150, 80},
    {"STATIC", "&File:", kLabelOutput, SS_LEFT, 0, 6, 24, 40, 9},
    {"EDIT", "", PRINTDLG_OUTPUT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 0, 48, 22, 150, 12},
    {"BUTTON", "&All", PRINTDLG_ALL, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 12, 52, 100, 10},
    {"BUTTON", "S&election", PRINTDLG_SELECTION, BS_AUTORADIOBUTTON, 0, 12, 64, 100, 10},
    {"BUTTON", "Pa&ges", PRINTDLG_PAGES, BS_AUTORADIOBUTTON, 0, 12, 76, 40, 10},
    {"STATIC", "&from:", kLabelFrom, SS_RIGHT, 0, 12, 88, 22, 9},
    {"EDIT", "", PRINTDLG_FROM, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 0, 36, 86, 24, 12},
    {"STATIC", "&to:", kLabelTo, SS_RIGHT, 0, 62, 88, 18, 9},
    {"EDIT", "", PRINTDLG_TO, ES_NUMBER | WS_BORDER | WS_TABSTOP, 0, 82, 86, 24, 12},
    {"STATIC", "&Copies:", kLabelCopies, SS_LEFT, 0, 134, 52, 30, 9},
    {"EDIT", "", PRINTDLG_COPIES, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 0, 166, 50, 32, 12},
    {"BUTTON", "C&ollate copies", PRINTDLG_COLLATE, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 134, 68, 64, 10},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 90, 108, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 148, 108, 50, 14},
    // Group boxes last: they would cover the controls they frame.
    {"BUTTON", "Print range", kRangeGroup, BS_GROUPBOX, 0, 6, 40, 120, 62},
};

const ResourceDialog kPrintDialog = {nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0,
                                     204, 128, "Print", nullptr, 0, kPrintItems,
                                     sizeof kPrintItems / sizeof kPrintItems[0]};

// The empty name is the one mark of the PDF printer, tested throughout. ListPrinters skips CUPS
// destinations without a name so that none can be mistaken for it.
struct Printer {
    std::string name;  // CUPS destination ("name/instance"); empty for the PDF printer
    bool isDefault = false;
};

// State of one dialog run, held on PrintDlg's stack and reached through gPrint. OnInit copies it
// into the controls, OnOk reads them back, and PrintDlg transfers it to the caller after OK.
struct PrintDialog {
    PRINTDLG* pd = nullptr;
    std::vector<Printer> printers;  // the PDF printer last
    // Index into printers and into the combo box. It is in range from the start, since the list
    // holds at least the PDF printer.
    size_t chosen = 0;
    std::string output;             // PDF file name
    WORD from = 1, to = 1, copies = 1;
    bool collate = false;
    // One of PD_ALLPAGES, PD_SELECTION or PD_PAGENUMS, merged into the caller's Flags at the end.
    DWORD range = PD_ALLPAGES;
};

// Non-null only while the dialog runs; PrintDlg also uses it to refuse a nested call.
PrintDialog* gPrint = nullptr;

std::vector<Printer> ListPrinters() {
    std::vector<Printer> out;
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests(&dests);
    for (int i = 0; i < n; ++i) {
        Printer p;
        p.name = dests[i].name ? dests[i].name : "";
        if (p.name.empty()) continue;
        // The instance becomes part of the name, so "office/draft" and "office" are separate
        // entries. PrintDlg cuts it off again for the printer DC.
        if (dests[i].instance) p.name += std::string("/") + dests[i].instance;
        p.isDefault = dests[i].is_default != 0;
        out.push_back(p);
    }
    // The names were copied into strings, so the CUPS array can go.
    cupsFreeDests(n, dests);
    // Added even when CUPS reports no destinations, so the list is never empty. PrintDlg relies on
    // this entry being the last.
    out.push_back(Printer{});
    return out;
}

// This text is also stored as the device name in both blocks, and a CUPS printer is found again by
// it.
std::string ShownName(const Printer& p) { return p.name.empty() ? PRINTDLG_PDF_PRINTER : p.name; }

std::string DefaultOutput() {
    char cwd[4096] = "";
    std::string here = GetCurrentDirectory(sizeof cwd, cwd) ? PlatformHostPath(cwd) : std::string();
    // A root folder is treated as empty, which gives "/Print.pdf" and not "//Print.pdf". OnOk cuts
    // "Print.pdf" off this result to get the folder, so the two names must stay equal.
    return (here.empty() || here == "/" ? std::string() : here) + "/Print.pdf";
}

// The device and output strings of a device-names block, checked against its size.
bool ReadDevNames(HGLOBAL h, std::string* driver, std::string* device, std::string* output) {
    if (!h) return false;
    SIZE_T size = GlobalSize(h);
    const char* base = static_cast<const char*>(GlobalLock(h));
    if (!base || size < sizeof(DEVNAMES)) {
        // Only a successful lock is undone.
        if (base) GlobalUnlock(h);
        return false;
    }
    DEVNAMES dn;
    // Copying the header avoids any assumption about the alignment of the block.
    std::memcpy(&dn, base, sizeof dn);
    // An offset must lie behind the header and inside the block, and the string stops at the
    // block's end if no terminator comes first. With a 26 byte block and offset 20, at most 6
    // bytes are read.
    auto at = [&](WORD offset, std::string* out) {
        if (offset < sizeof(DEVNAMES) || offset >= size) return false;
        *out = std::string(base + offset, strnlen(base + offset, size - offset));
        return true;
    };
    // Evaluation stops at the first bad offset, so after a false result some of the strings may be
    // filled; use them only on true.
    bool ok = at(dn.wDriverOffset, driver) && at(dn.wDeviceOffset, device) && at(dn.wOutputOffset, output);
    GlobalUnlock(h);
    return ok;
}

HGLOBAL MakeDevNames(const std::string& driver, const std::string& device, const std::string& output, bool isDefault) {
    // The 3 is for the terminators. "CUPS", "Office" and "CUPS:" behind the 8 byte header take 8 +
    // 4 + 6 + 5 + 3 = 26 bytes, with the strings at offsets 8, 13 and 20.
    size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
    // The offsets are 16-bit, so a larger block could not be addressed; the caller then gets a
    // null handle.
    if (size > 0xFFFF) return nullptr;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    char* base = h ? static_cast<char*>(GlobalLock(h)) : nullptr;
    if (!base) return h;
    DEVNAMES dn;
    dn.wDriverOffset = WORD(sizeof(DEVNAMES));
    dn.wDeviceOffset = WORD(dn.wDriverOffset + driver.size() + 1);
    dn.wOutputOffset = WORD(dn.wDeviceOffset + device.size() + 1);
    dn.wDefault = isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(base, &dn, sizeof dn);
    std::memcpy(base + dn.wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(base + dn.wDeviceOffset, device.c_str(), device.size() + 1);
    std::memcpy(base + dn.wOutputOffset, output.c_str(), output.size() + 1);
    GlobalUnlock(h);
    return h;
}

HGLOBAL MakeDevMode(const std::string& device, WORD copies, bool collate) {
    // Zeroed memory leaves every setting that dmFields does not announce at 0.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    DEVMODE* dm = h ? static_cast<DEVMODE*>(GlobalLock(h)) : nullptr;
    if (!dm) return h;
    // The name is cut to fit the fixed field, terminator included. PrintDlg finds the printer
    // through the device-names block, which has the full name, so the cut does not affect that.
    std::snprintf(reinterpret_cast<char*>(dm->dmDeviceName), CCHDEVICENAME, "%s", device.c_str());
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = WORD(sizeof(DEVMODE));
    // Tells readers of the block which settings count; a setting added below also needs its bit
    // here.
    dm->dmFields = DM_ORIENTATION | DM_COPIES | DM_COLLATE;
    dm->dmOrientation = DMORIENT_PORTRAIT;
    dm->dmCopies = short(copies);
    dm->dmCollate = collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    GlobalUnlock(h);
    return h;
}

// The file name applies to the PDF printer only. Called at start and after each change of printer.
void ShowOutput(HWND dlg) {
    bool pdf = gPrint->printers[gPrint->chosen].name.empty();
    EnableWindow(GetDlgItem(dlg, PRINTDLG_OUTPUT), pdf);
    EnableWindow(GetDlgItem(dlg, kLabelOutput), pdf);
}

void OnInit(HWND dlg) {
    PrintDialog* p = gPrint;
    for (const Printer& pr : p->printers)
        SendDlgItemMessage(dlg, PRINTDLG_PRINTER, CB_ADDSTRING, 0, LPARAM(ShownName(pr).c_str()));
    SendDlgItemMessage(dlg, PRINTDLG_PRINTER, CB_SETCURSEL, WPARAM(p->chosen), 0);
    SetDlgItemText(dlg, PRINTDLG_OUTPUT, p->output.c_str());
    ShowOutput(dlg);
    DWORD flags = p->pd->Flags;
    // The setup form uses the same template with the print-only controls hidden. Returning here
    // leaves them unfilled, and OnOk tests the same flag before it reads them.
    if (flags & PD_PRINTSETUP) {
        for (int id : kPrintOnly) ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
        SetWindowText(dlg, "Print Setup");
        return;
    }
    SetDlgItemInt(dlg, PRINTDLG_FROM, p->from, FALSE);
    SetDlgItemInt(dlg, PRINTDLG_TO, p->to, FALSE);
    SetDlgItemInt(dlg, PRINTDLG_COPIES, p->copies, FALSE);
    CheckDlgButton(dlg, PRINTDLG_COLLATE, p->collate ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dlg, PRINTDLG_SELECTION), !(flags & PD_NOSELECTION));
    bool pages = !(flags & PD_NOPAGENUMS);
    for (int id : {PRINTDLG_PAGES, PRINTDLG_FROM, PRINTDLG_TO, kLabelFrom, kLabelTo})
        EnableWindow(GetDlgItem(dlg, id), pages);
    int radio = PRINTDLG_ALL;
    // A range the caller asks for but has also disabled falls back to "All", so the checked button
    // is one the user can choose.
    if ((flags & PD_SELECTION) && !(flags & PD_NOSELECTION)) radio = PRINTDLG_SELECTION;
    else if ((flags & PD_PAGENUMS) && pages) radio = PRINTDLG_PAGES;
    CheckRadioButton(dlg, PRINTDLG_ALL, PRINTDLG_PAGES, radio);
}

bool ReadNumber(HWND dlg, int id, int low, int high, WORD* out) {
    std::string s = CommDlgItemText(dlg, id);
    // Five digits are enough for 65535 and keep v far below the int limit. Leading zeros count as
    // digits, so "000012" is refused.
    if (s.empty() || s.size() > 5) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // A value out of range leaves *out unchanged, as the failures above do.
    if (v < low || v > high) return false;
    *out = WORD(v);
    return true;
}

void Complain(HWND dlg, const char* text, int focus) {
    MessageBox(dlg, text, "Print", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, focus));
    // Selects the whole field, so the next key typed replaces the rejected text.
    SendDlgItemMessage(dlg, focus, EM_SETSEL, 0, -1);
}

// Each failed check shows a message and returns without EndDialog, so the dialog stays open for a
// correction.
void OnOk(HWND dlg) {
    PrintDialog* p = gPrint;
    PRINTDLG* pd = p->pd;
    if (p->printers[p->chosen].name.empty()) {
        std::string out = CommDlgItemText(dlg, PRINTDLG_OUTPUT);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        for (char& c : out)
            if (c == '\\') c = '/';
        // A relative name is put into the default folder: with "/home/u/Print.pdf" as default,
        // "a.pdf" becomes "/home/u/a.pdf".
        if (!out.empty() && out[0] != '/') {
            std::string def = DefaultOutput();
            out = def.substr(0, def.size() - std::strlen("Print.pdf")) + out;
        }
        std::string host = PlatformHostPath(out.c_str());
        size_t slash = host.find_last_of('/');
        // For a file directly under the root the last slash is at 0, and the text before it would
        // be empty, so "/" is named explicitly.
        std::string folder = slash == std::string::npos || slash == 0 ? std::string("/") : host.substr(0, slash);
        DWORD a = GetFileAttributes(folder.c_str());
        bool folderOk = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
        DWORD f = GetFileAttributes(host.c_str());
        // Refuses an empty name, a missing folder, a name that ends in a slash and a name that is
        // itself a folder. An existing ordinary file is accepted without a question.
        if (out.empty() || !folderOk || slash + 1 >= host.size() ||
            (f != INVALID_FILE_ATTRIBUTES && (f & FILE_ATTRIBUTE_DIRECTORY))) {
            Complain(dlg, "Enter the name of the PDF file to print to, in an existing folder.", PRINTDLG_OUTPUT);
            return;
        }
        // Stored only after all checks, in the converted form that was checked.
        p->output = host;
    }
    if (!(pd->Flags & PD_PRINTSETUP)) {
        if (!ReadNumber(dlg, PRINTDLG_COPIES, 1, 9999, &p->copies)) {
            Complain(dlg, "Enter a number of copies from 1 to 9999.", PRINTDLG_COPIES);
            return;
        }
        p->collate = IsDlgButtonChecked(dlg, PRINTDLG_COLLATE) == BST_CHECKED;
        p->range = PD_ALLPAGES;
        if (IsDlgButtonChecked(dlg, PRINTDLG_SELECTION) == BST_CHECKED) p->range = PD_SELECTION;
        if (IsDlgButtonChecked(dlg, PRINTDLG_PAGES) == BST_CHECKED) {
            // A maximum below the minimum is taken as no upper limit, so pages up to 65535 are
            // allowed.
            int low = pd->nMinPage, high = pd->nMaxPage >= pd->nMinPage ? pd->nMaxPage : 0xFFFF;
            // The first page must be read first, as it is the lower limit for the last one: with
            // pages 1 to 10, "from 5 to 3" fails in the second call.
            if (!ReadNumber(dlg, PRINTDLG_FROM, low, high, &p->from) ||
                !ReadNumber(dlg, PRINTDLG_TO, p->from, high, &p->to)) {
                char text[128];
                std::snprintf(text, sizeof text, "Enter pages from %d to %d, the first not after the last.", low,
                              high);
                Complain(dlg, text, PRINTDLG_FROM);
                return;
            }
            p->range = PD_PAGENUMS;
        }
    }
    // 1 is the one result PrintDlg takes as consent.
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK PrintDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        OnInit(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case PRINTDLG_PRINTER:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            LRESULT sel = SendDlgItemMessage(dlg, PRINTDLG_PRINTER, CB_GETCURSEL, 0, 0);
            // A selection of -1 is ignored, which keeps chosen a valid index.
            if (sel >= 0 && size_t(sel) < gPrint->printers.size()) gPrint->chosen = size_t(sel);
            ShowOutput(dlg);
        }
        return TRUE;
    case IDOK: OnOk(dlg); return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

BOOL WINAPI PrintDlg(LPPRINTDLG lppd) {
    if (!lppd || !CommDlgSizeOk(lppd->lStructSize, PRINTDLG_SIZE32, sizeof(PRINTDLG))) return FALSE;
    if (gPrint) return FALSE;  // one print dialog at a time
    PrintDialog d;
    d.pd = lppd;
    d.printers = ListPrinters();
    // Starts from the PDF printer; a CUPS default replaces it, and a printer named in the caller's
    // block replaces that.
    d.chosen = d.printers.size() - 1;
    for (size_t i = 0; i + 1 < d.printers.size(); ++i)
        if (d.printers[i].isDefault) d.chosen = i;
    d.output = DefaultOutput();
    std::string driver, device, output;
    if (ReadDevNames(lppd->hDevNames, &driver, &device, &output)) {
        for (size_t i = 0; i < d.printers.size(); ++i) {
            bool pdf = d.printers[i].name.empty();
            // The driver name alone identifies the PDF printer, while a CUPS printer must match by
            // name too. If that printer is gone, the default chosen above stays.
            if (pdf ? driver == kPdfDriver : (driver == kCupsDriver && device == d.printers[i].name)) d.chosen = i;
        }
        // For a CUPS printer the stored output is the text "CUPS:" and not a file name, so it is
        // not taken over.
        if (driver == kPdfDriver && !output.empty()) d.output = output;
    }
    d.copies = lppd->nCopies ? lppd->nCopies : 1;
    d.from = lppd->nFromPage;
    d.to = lppd->nToPage;
    d.collate = (lppd->Flags & PD_COLLATE) != 0;

    CommDlgTemplate t;
    CommDlgMerge(kPrintDialog, nullptr, &t);
    // Must come before CommDlgRun, whose WM_INITDIALOG already reads it.
    gPrint = &d;
    INT_PTR r = CommDlgRun(t, lppd->hwndOwner, PrintDialogProc, 0);
    gPrint = nullptr;
    // Leaving here on Cancel comes before any GlobalFree, so the caller's blocks stay valid and
    // unchanged.
    if (r != 1) return FALSE;

    const Printer& chosen = d.printers[d.chosen];
    bool pdf = chosen.name.empty();
    // Both old blocks are freed and replaced, so handles the caller copied elsewhere are dead
    // after OK. The new ones belong to the caller.
    if (lppd->hDevNames) GlobalFree(lppd->hDevNames);
    if (lppd->hDevMode) GlobalFree(lppd->hDevMode);
    lppd->hDevNames = MakeDevNames(pdf ? kPdfDriver : kCupsDriver, ShownName(chosen), pdf ? d.output : "CUPS:",
                                   chosen.isDefault);
    lppd->hDevMode = MakeDevMode(ShownName(chosen), d.copies, d.collate);
    if (!(lppd->Flags & PD_PRINTSETUP)) {
        // The old range bits have to be cleared first: PD_ALLPAGES has no bit of its own and shows
        // only as the absence of the others.
        lppd->Flags &= ~DWORD(PD_SELECTION | PD_PAGENUMS | PD_COLLATE);
        lppd->Flags |= d.range | (d.collate ? PD_COLLATE : 0);
        lppd->nCopies = d.copies;
        // For another range the caller's page numbers stay as they were.
        if (d.range == PD_PAGENUMS) {
            lppd->nFromPage = d.from;
            lppd->nToPage = d.to;
        }
    }
    lppd->hDC = nullptr;
    if (lppd->Flags & PD_RETURNDC) {
        // The printer DC takes the destination without its instance ("name/instance").
        std::string destination = chosen.name.substr(0, chosen.name.find('/'));
        // Only the PDF printer gets an output file. Its empty name also makes the destination
        // empty.
        lppd->hDC = PlatformCreatePrinterDC(destination.c_str(), pdf ? d.output.c_str() : "");
        // At this point the new device blocks are already stored in the caller's structure, in
        // spite of the FALSE result.
        if (!lppd->hDC) return FALSE;
    }
    return TRUE;
}
