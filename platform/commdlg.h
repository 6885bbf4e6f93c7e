// Common dialogs: open and save file dialogs, the print dialog, the colour and
// font choosers. Each is the layer's own modal dialog built from its controls.
#pragma once

#include "platform/types.h"
#include "platform/gdi.h"

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// Structure sizes: callers may give the 32-bit size of the interface or the
// size of the record here.
#define OPENFILENAME_SIZE32 76
#define PRINTDLG_SIZE32 66
#define CHOOSECOLOR_SIZE32 36
#define CHOOSEFONT_SIZE32 60

// ---------------------------------------------------------------------------
// File dialogs
struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;        // "label\0pattern\0...\0\0"; patterns separated by ';'
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        // 1-based; 0 takes the first pair
    LPSTR lpstrFile;           // in: proposed name; out: the chosen path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;      // out: the chosen name without its folder
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAME* LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000

// Registered messages the file dialog sends its hook.
#define FILEOKSTRING "commdlg_FileNameOK"
#define LBSELCHSTRING "commdlg_LBSelChangedNotify"
#define CD_LBSELNOITEMS (-1)
#define CD_LBSELCHANGE 0

// Control ids of the classic file dialog (hooks and merged templates use them).
#define chx1 0x0410   // read only
#define stc1 0x0440   // current folder
#define stc2 0x0441   // "List files of type:"
#define stc3 0x0442   // "File name:"
#define lst1 0x0460   // file list
#define lst2 0x0461   // folder list
#define cmb1 0x0470   // file types; font face
#define cmb2 0x0471   // font style
#define cmb3 0x0472   // font size
#define edt1 0x0480   // file name
#define stc5 0x0444   // font sample

// True when a file was chosen. A template the dialog cannot find, a structure of
// the wrong size or a buffer too small for the chosen path make the call return
// FALSE (for a small buffer its first two bytes then hold the length needed).
BOOL WINAPI GetOpenFileName(LPOPENFILENAME lpofn);
BOOL WINAPI GetSaveFileName(LPOPENFILENAME lpofn);

// ---------------------------------------------------------------------------
// Print dialog
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;          // DEVMODE of the chosen printer, kept between calls
    HGLOBAL hDevNames;         // DEVNAMES of the chosen printer, kept between calls
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
typedef PRINTDLG* LPPRINTDLG;

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDC 0x00000100

// The printer names block behind hDevNames: offsets (in characters from the
// start of the block) of the driver, device and output strings.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
static_assert(sizeof(DEVNAMES) == 8, "DEVNAMES layout");
#define DN_DEFAULTPRN 0x0001

#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define DM_SPECVERSION 0x0401
#define DM_ORIENTATION 0x00000001
#define DM_COPIES 0x00000100
#define DM_COLLATE 0x00008000
#define DMORIENT_PORTRAIT 1
#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1

// The printer fields of the device mode block behind hDevMode.
struct DEVMODE {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
typedef DEVMODE* LPDEVMODE;
static_assert(sizeof(DEVMODE) == 124, "DEVMODE layout");

// Name of the printer that is always offered: it writes a PDF file.
#define PRINTDLG_PDF_PRINTER "Print to File (PDF)"

// Control ids of the print dialog.
#define PRINTDLG_PRINTER 0x0473  // printer list (combo box)
#define PRINTDLG_OUTPUT 0x0481   // PDF file name
#define PRINTDLG_ALL 0x0420      // radio buttons: all, selection, pages
#define PRINTDLG_SELECTION 0x0421
#define PRINTDLG_PAGES 0x0422
#define PRINTDLG_FROM 0x0482
#define PRINTDLG_TO 0x0483
#define PRINTDLG_COPIES 0x0484
#define PRINTDLG_COLLATE 0x0411

// True when the user pressed OK. With PD_RETURNDC hDC is the printer's DC, which
// the caller deletes.
BOOL WINAPI PrintDlg(LPPRINTDLG lppd);

// ---------------------------------------------------------------------------
// Colour chooser
struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;    // 16 colours, kept by the caller
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLOR* LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004

// Control ids of the colour chooser.
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_ADD 712
#define COLOR_MIX 719
#define COLOR_BASIC_FIRST 720   // 16 basic colours
#define COLOR_CUSTOM_FIRST 752  // 16 custom colours

BOOL WINAPI ChooseColor(LPCHOOSECOLOR lpcc);

// ---------------------------------------------------------------------------
// Font chooser
struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONT lpLogFont;
    INT iPointSize;            // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    WORD ___MISSING_ALIGNMENT__;
    INT nSizeMin;
    INT nSizeMax;
};
typedef CHOOSEFONT* LPCHOOSEFONT;

#define CF_SCREENFONTS 0x00000001
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100
#define CF_TTONLY 0x00040000

#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000

// The font chooser's effects (CF_EFFECTS): chx1 strike-out, chx2 underline.
#define chx2 0x0411

// True when a font was chosen; it is written into lpLogFont. A template named by
// CF_ENABLETEMPLATE that does not exist makes the call return FALSE at once.
BOOL WINAPI ChooseFont(LPCHOOSEFONT lpcf);
