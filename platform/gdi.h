// Device contexts, drawing objects, text, glyph outlines, regions, bitmaps,
// DIBs, palettes, metafiles and printing.
#pragma once

#include "platform/types.h"

// ---- Raster operations and DC modes ----------------------------------------
#define R2_BLACK 1
// An R2 code less one is a truth table over pen and destination bits. R2_COPYPEN is 13, and 12 is
// binary 1100: the result is 1 exactly where the pen bit is 1.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Bits 16 to 23 of these codes are a truth table in which the pattern is 0xF0, the source 0xCC and
// the destination 0xAA. SRCAND is therefore 0xCC & 0xAA = 0x88, and SRCINVERT is 0xCC ^ 0xAA =
// 0x66.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS do not depend on a source, so PatBlt can
// use them. PATPAINT does, in spite of its name.
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

#define TRANSPARENT 1
#define OPAQUE 2

// The zero values are defaults and cannot be tested with &. TA_CENTER contains the bit of
// TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so mask the whole group and compare: (align &
// TA_CENTER) == TA_CENTER.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// The modes differ only where an outline overlaps itself: ALTERNATE leaves areas crossed an even
// number of times empty. CreatePolygonRgn takes the same values.
#define ALTERNATE 1
#define WINDING 2

#define MM_TEXT 1

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3

// No colour made of three bytes can equal this, because the top byte of an RGB COLORREF is 0.
#define CLR_INVALID 0xFFFFFFFFu
#define GDI_ERROR 0xFFFFFFFFu
// The cast through intptr_t widens -1 to pointer size, so all bits of a 64-bit handle are set.
#define HGDI_ERROR ((HANDLE)(intptr_t)-1)

// ---- Device capabilities ---------------------------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
// Pixels per inch, the base for font heights: 12 points at 96 are 12 * 96 / 72 = 16 pixels.
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
// Paper size and unprintable margin in device units. Printer coordinates start at the printable
// corner, so with an offset of 150 a point 300 units from the paper edge is drawn at 150.
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113

// Values for TECHNOLOGY. The DrawText flags share the DT_ prefix and some values, such as
// DT_RASPRINTER and DT_RIGHT, both 2, so the compiler will not notice a mix-up.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5

// Bits of the RASTERCAPS value, to be tested with &, unlike the TECHNOLOGY codes, which are
// compared.
#define RC_BITBLT 0x0001
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// ---- Objects ---------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// Brush styles; the button styles, such as BS_GROUPBOX, share the prefix but belong to window
// creation.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

// Indexes for GetStockObject. Stock objects belong to the system, so they may be selected freely
// and need no DeleteObject.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10

struct LOGPEN {
    UINT lopnStyle;
    // Only x is the width; y is carried along for the layout and ignored.
    POINT lopnWidth;
    COLORREF lopnColor;
};
static_assert(sizeof(LOGPEN) == 16, "LOGPEN layout");

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Pointer-sized because it holds a bitmap handle for BS_PATTERN and a hatch number for
    // BS_HATCHED. The structure therefore grows on 64-bit builds and must not be written to files
    // as it stands.
    ULONG_PTR lbHatch;
};

// The caller owns what the Create functions return and ends it with DeleteObject, after selecting
// it out of every DC.
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush);
HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm);
HGDIOBJ WINAPI GetStockObject(int i);
// Returns the object that was selected before. Keep it and select it back before deleting your
// own, as DrawSample in the font dialog does.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
BOOL WINAPI DeleteObject(HGDIOBJ ho);
// With a null buffer the result is the size needed, which matters for objects of variable size.
int WINAPI GetObject(HGDIOBJ h, int c, LPVOID pv);
DWORD WINAPI GetObjectType(HGDIOBJ h);

// ---- Device contexts -------------------------------------------------------
HDC WINAPI GetDC(HWND hWnd);
HDC WINAPI GetWindowDC(HWND hWnd);
// Pairs with GetDC and GetWindowDC; DCs made by CreateCompatibleDC or CreateDC end with DeleteDC
// instead.
int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// A new memory DC holds a 1 by 1 monochrome bitmap, so a real bitmap must be selected before
// drawing shows anything.
HDC WINAPI CreateCompatibleDC(HDC hdc);
// Printer DCs for the default printer ("WINSPOOL" or NULL driver, NULL or the printer name as device).
HDC WINAPI CreateDC(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm);
BOOL WINAPI DeleteDC(HDC hdc);
int WINAPI SaveDC(HDC hdc);
// Takes a level returned by SaveDC, or -1 for the latest one. Going back to an older level also
// drops the levels saved after it.
BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC);
int WINAPI GetDeviceCaps(HDC hdc, int index);

// The setters in this group return the previous value, which lets a caller restore it without a
// separate query.
int WINAPI SetROP2(HDC hdc, int rop2);
int WINAPI GetROP2(HDC hdc);
int WINAPI SetBkMode(HDC hdc, int mode);
int WINAPI GetBkMode(HDC hdc);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC hdc);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC hdc);
UINT WINAPI SetTextAlign(HDC hdc, UINT align);
UINT WINAPI GetTextAlign(HDC hdc);
int WINAPI SetPolyFillMode(HDC hdc, int mode);
int WINAPI GetPolyFillMode(HDC hdc);
int WINAPI SetStretchBltMode(HDC hdc, int mode);
int WINAPI SetMapMode(HDC hdc, int iMode);
int WINAPI GetMapMode(HDC hdc);
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color);

// ---- Coordinates -----------------------------------------------------------
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE lpsize);
// In MM_TEXT, device = logical - window origin + viewport origin: with origins 100 and 20, logical
// x 130 lands on pixel 50.
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c);
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c);

// ---- Lines, shapes and pixels ----------------------------------------------
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
// Draws up to the end point but not the point itself, then makes it the current position, so
// chained calls do not draw joints twice.
BOOL WINAPI LineTo(HDC hdc, int x, int y);
BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt);
BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt);
// The right and bottom edges are exclusive: from 0 to 10 covers pixels 0 to 9. FillRect follows
// the same rule.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The first two points bound the ellipse. The last two only give directions from its centre, so
// they need not lie on the curve.
BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc);
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// An edge pairs one outer with one inner bit. Equal directions give a raised or sunken look,
// opposite ones a groove or a ridge.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_ADJUST 0x2000
// The rectangle is not const because BF_ADJUST shrinks it to the area inside the edge.
BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);

// ---- Bitmaps and blits -----------------------------------------------------
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Rows are padded to 16 bits: 9 pixels at 8 bits take 10 bytes. DIB rows are padded to 32
    // bits, so the two strides can differ.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// Pass the window or screen DC. A fresh memory DC still holds its monochrome bitmap, so the result
// would be monochrome too.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop);

// ---- DIBs ------------------------------------------------------------------
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// With this usage the colour table holds 16-bit indexes into the DC's palette in place of RGBQUAD
// entries.
#define DIB_PAL_COLORS 1

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // Positive means the bottom row comes first in memory, negative the top row.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB, so compute the size then: 10 pixels at 24 bits give a stride of (240 +
    // 31) / 32 * 4 = 32 bytes, times the number of rows.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // At 8 bits or fewer, 0 stands for the full table, so 256 entries at 8 bits.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER layout");
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

// Blue comes first here, but red comes first in PALETTEENTRY and in the low byte of COLORREF, so
// colours must be converted member by member.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD layout");

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Stands for a table of variable length. An 8-bit image needs 40 + 256 * 4 = 1064 bytes, so
    // sizeof(BITMAPINFO) is too small for allocating one.
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

#pragma pack(push, 2)
// The packing puts bfSize at offset 2, as in the file. Default alignment would add two bytes after
// bfType and make the structure 16 bytes long.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER layout");

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse);
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop);
// With null bits only the header is filled in, which gives the size to allocate. The bitmap must
// not be selected into a DC during the call.
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                     UINT usage);

// ---- Palettes --------------------------------------------------------------
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // Variable length again: 256 entries need 4 + 256 * 4 = 1028 bytes.
    PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal);
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
// Takes effect for the palette chosen by SelectPalette, so that call comes first.
UINT WINAPI RealizePalette(HDC hdc);
UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);

// ---- Fonts and text --------------------------------------------------------
#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
// Not zero, so a cleared LOGFONT asks for ANSI_CHARSET and the default has to be set explicitly.
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
// Pitch uses the low two bits and family the high four, so both fit in one byte: FF_MODERN |
// FIXED_PITCH is 0x31.
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// Stored byte for byte in design files.
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    // Tenths of a degree, counterclockwise: 900 makes text run upwards.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
// Five LONGs, eight BYTEs and the 32 byte name make 20 + 8 + 32 = 60. A change in member order
// would pass this check and still break stored files.
static_assert(sizeof(LOGFONT) == 60, "LOGFONT layout");
typedef LOGFONT* LPLOGFONT;

// Works against its name: the bit is set for variable-pitch fonts and clear for fixed-pitch ones.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    // Already contained in tmHeight. Height less this value is the character height, which
    // PointsOf in the font dialog relies on; external leading is extra space between lines.
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRIC* LPTEXTMETRIC;

// The advance width is A + B + C. A and C may be negative where a glyph reaches beyond its cell,
// so with -1, 9 and 1 the advance is 9.
struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};
typedef ABC* LPABC;

HFONT WINAPI CreateFontIndirect(const LOGFONT* lplf);
HFONT WINAPI CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                        DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                        DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c);
BOOL WINAPI GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm);
BOOL WINAPI GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
// The range includes wLast, so the array needs wLast - wFirst + 1 entries.
BOOL WINAPI GetCharABCWidths(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC);
int WINAPI GetTextFace(HDC hdc, int c, LPSTR lpName);

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// This and DT_BOTTOM work only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// Measures without drawing and writes the needed size back into the rectangle.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
int WINAPI DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);

// ---- Glyph outlines --------------------------------------------------------
#define GGO_METRICS 0
#define GGO_BITMAP 1
#define GGO_NATIVE 2
#define GGO_BEZIER 3
#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

// 16.16 fixed point, fraction word first.
struct FIXED {
    WORD fract;
    SHORT value;
};
static_assert(sizeof(FIXED) == 4, "FIXED layout");

// The identity has value 1 in eM11 and eM22 and zero elsewhere.
struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    SHORT gmCellIncX;
    SHORT gmCellIncY;
};
typedef GLYPHMETRICS* LPGLYPHMETRICS;

struct POINTFX {
    FIXED x;
    FIXED y;
};

struct TTPOLYGONHEADER {
    // Bytes of the whole contour, this header and its curve records included, so adding it to the
    // header's address gives the next contour.
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
};
static_assert(sizeof(TTPOLYGONHEADER) == 16, "TTPOLYGONHEADER layout");

// A record takes 4 + 8 * cpfx bytes, so 28 for three points. The next one starts there, not
// sizeof(TTPOLYCURVE) further on.
struct TTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
};
static_assert(sizeof(TTPOLYCURVE) == 12, "TTPOLYCURVE layout");

// Call it first with no buffer to learn the size, then again to fetch the data. GDI_ERROR reports
// failure, while 0 can be valid for a glyph without an outline, such as a space.
DWORD WINAPI GetGlyphOutline(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm, DWORD cjBuffer,
                             LPVOID pvBuffer, const MAT2* lpmat2);

// ---- Regions and clipping --------------------------------------------------
#define ERROR 0
// An empty region is a success and differs from ERROR, which is 0.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect);
HRGN WINAPI CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
// hrgnDst must already be a valid region, and it may be the same as a source. RGN_COPY uses only
// the first source, and RGN_DIFF takes the second away from the first.
int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y);
int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc);
int WINAPI OffsetRgn(HRGN hrgn, int x, int y);
// The DC works with a copy, so the caller still owns the region and must delete it. A null region
// removes the clipping.
int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn);
int WINAPI GetClipBox(HDC hdc, LPRECT lprect);
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);

// ---- Metafiles -------------------------------------------------------------
#define META_SETBKCOLOR 0x0201
// In records of fixed length the high byte counts the parameter words: META_LINETO 0x0213 has 2,
// META_RECTANGLE 0x041B has 4.
#define META_SETBKMODE 0x0102
#define META_SETMAPMODE 0x0103
#define META_SETROP2 0x0104
#define META_SETPOLYFILLMODE 0x0106
#define META_SETTEXTALIGN 0x012E
#define META_SETTEXTCOLOR 0x0209
#define META_SETWINDOWORG 0x020B
#define META_SETWINDOWEXT 0x020C
#define META_LINETO 0x0213
#define META_MOVETO 0x0214
#define META_SETPIXEL 0x041F
#define META_TEXTOUT 0x0521
#define META_RECTANGLE 0x041B
#define META_ELLIPSE 0x0418
#define META_ARC 0x0817
#define META_POLYGON 0x0324
#define META_POLYLINE 0x0325
#define META_POLYPOLYGON 0x0538
#define META_SAVEDC 0x001E
#define META_RESTOREDC 0x0127
#define META_SELECTOBJECT 0x012D
#define META_SELECTPALETTE 0x0234
#define META_REALIZEPALETTE 0x0035
#define META_CREATEPALETTE 0x00F7
#define META_DELETEOBJECT 0x01F0
#define META_CREATEPENINDIRECT 0x02FA
#define META_CREATEFONTINDIRECT 0x02FB
#define META_CREATEBRUSHINDIRECT 0x02FC
#define META_PATBLT 0x061D
#define META_STRETCHDIB 0x0F43
#define META_SETDIBTODEV 0x0D33
#define META_EOF 0x0000

#pragma pack(push, 2)
// Packed to match the 18 byte header in files. mtHeaderSize, mtSize and mtMaxRecord count 16-bit
// words, so mtHeaderSize is 9.
struct METAHEADER {
    WORD mtType;
    WORD mtHeaderSize;
    WORD mtVersion;
    DWORD mtSize;
    WORD mtNoObjects;
    DWORD mtMaxRecord;
    WORD mtNoParameters;
};
#pragma pack(pop)
static_assert(sizeof(METAHEADER) == 18, "METAHEADER layout");

// Parameters are signed 16-bit words; rdSize counts words.
struct METARECORD {
    // Includes the size and function fields, which are 3 words: a line record with two parameters
    // has size 5, or 10 bytes. Parameters are stored last argument first, so y comes before x.
    DWORD rdSize;
    WORD rdFunction;
    WORD rdParm[1];
};
typedef METARECORD* LPMETARECORD;

struct HANDLETABLE {
    HGDIOBJ objectHandle[1];
};
typedef HANDLETABLE* LPHANDLETABLE;

struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};

// The header written before a metafile's bits in a placeable metafile file.
#define PLACEABLE_METAFILE_KEY 0x9AC6CDD7u
#pragma pack(push, 2)
// The checksum is the XOR of the ten words before it. inch gives the units per inch: a width of
// 2880 with inch 1440 is 2 inches.
struct PLACEABLEMETAHEADER {
    DWORD key;
    WORD hmf;
    SHORT left;
    SHORT top;
    SHORT right;
    SHORT bottom;
    WORD inch;
    DWORD reserved;
    WORD checksum;
};
#pragma pack(pop)
static_assert(sizeof(PLACEABLEMETAHEADER) == 22, "placeable metafile header layout");

// Returning 0 stops the enumeration.
typedef int(CALLBACK* MFENUMPROC)(HDC hdc, HANDLETABLE* lpht, METARECORD* lpMR, int nObj, LPARAM param);

// Recording runs from here to CloseMetaFile, which ends the DC and returns the metafile; that
// handle is freed with DeleteMetaFile.
HDC WINAPI CreateMetaFile(LPCSTR pszFile);
HMETAFILE WINAPI CloseMetaFile(HDC hdc);
HMETAFILE WINAPI CopyMetaFile(HMETAFILE hmf, LPCSTR pszFile);
BOOL WINAPI DeleteMetaFile(HMETAFILE hmf);
HMETAFILE WINAPI GetMetaFile(LPCSTR lpName);
UINT WINAPI GetMetaFileBitsEx(HMETAFILE hMF, UINT cbBuffer, LPVOID lpData);
HMETAFILE WINAPI SetMetaFileBitsEx(UINT cbBuffer, const BYTE* lpData);
BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE hmf);
BOOL WINAPI EnumMetaFile(HDC hdc, HMETAFILE hmf, MFENUMPROC proc, LPARAM param);
BOOL WINAPI PlayMetaFileRecord(HDC hdc, LPHANDLETABLE lpHandleTable, LPMETARECORD lpMR, UINT noObjs);

// ---- Printing --------------------------------------------------------------
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)

// Called while a job is printing; returning FALSE cancels it.
typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);

struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
};
typedef DOCINFO* LPDOCINFO;

// The order is StartDoc, then StartPage, drawing and EndPage for each page, then EndDoc. AbortDoc
// replaces EndDoc to drop the job. Results of 0 or less mean failure.
int WINAPI StartDoc(HDC hdc, const DOCINFO* lpdi);
int WINAPI StartPage(HDC hdc);
int WINAPI EndPage(HDC hdc);
int WINAPI EndDoc(HDC hdc);
int WINAPI AbortDoc(HDC hdc);
int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc);
