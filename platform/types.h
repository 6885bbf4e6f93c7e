// Basic types, handles and records shared by every interface of the layer.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define FAR
#define NEAR
#define PASCAL

// An int, not a bool: any nonzero value counts as true, so a comparison with TRUE misses results
// such as -1.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Fixed at 32 bits, since unsigned long has 64 bits on many 64-bit systems and would change record
// layouts.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int INT;
typedef unsigned int UINT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef void VOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef WORD* LPWORD;
typedef int* LPINT;
typedef BOOL* LPBOOL;
typedef DWORD COLORREF;
typedef WORD ATOM;

// Pointer-sized where the 64-bit interface is pointer-sized.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef ULONG_PTR DWORD_PTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef void* HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;

// Handles are pointers to distinct record types; GDI object handles derive
// from HGDIOBJ__ so they pass wherever an HGDIOBJ is taken. The layer's
// implementation keeps its own records behind them.
struct HWND__;
struct HDC__;
struct HMENU__;
struct HINSTANCE__;
struct HICON__;
struct HACCEL__;
struct HRSRC__;
struct HGLRC__;
struct HMETAFILE__;
struct HDROP__;
// Defined, though empty, because a base class must be complete. The derivation lets an HPEN
// convert to HGDIOBJ without a cast; the way back needs one.
struct HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
struct HPALETTE__ : HGDIOBJ__ {};

typedef HWND__* HWND;
typedef HDC__* HDC;
typedef HMENU__* HMENU;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef HICON__* HICON;
// The same type as HICON, so the compiler does not notice when one is passed for the other.
typedef HICON HCURSOR;
typedef HACCEL__* HACCEL;
typedef HRSRC__* HRSRC;
typedef HGLRC__* HGLRC;
typedef HMETAFILE__* HMETAFILE;
typedef HGDIOBJ__* HGDIOBJ;
typedef HPEN__* HPEN;
typedef HBRUSH__* HBRUSH;
typedef HFONT__* HFONT;
typedef HBITMAP__* HBITMAP;
typedef HRGN__* HRGN;
typedef HPALETTE__* HPALETTE;

// All bits set, so it is not null: a test against null does not catch this value.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;
static_assert(sizeof(POINT) == 8, "POINT layout");

struct POINTS {
    SHORT x;
    SHORT y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
static_assert(sizeof(RECT) == 16, "RECT layout");

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// LRESULT and INT_PTR are both intptr_t, so WNDPROC and DLGPROC are one type and a mix-up of the
// two compiles.
typedef LRESULT (CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (CALLBACK* WNDENUMPROC)(HWND, LPARAM);

// The documented function-like macros the system uses.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The first argument is the low half: MAKELONG(0x1234, 0x5678) is 0x56781234.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The step through DWORD stops sign extension: a high word of 0x8000 gives 0x80000000, not
// 0xFFFFFFFF80000000, in a 64-bit WPARAM.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// Red is the lowest byte: RGB(255, 128, 0) is 0x000080FF.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
// The number is cut to 16 bits, so 70000 would become 4464.
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// Test this before reading a name as text, since a numbered name is not a readable address. Null
// passes the test too.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
// The cast to short restores the sign: a low word of 0xFFF6 gives -10, where LOWORD alone gives
// 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

#define MAX_PATH 260
