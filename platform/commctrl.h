// Common controls: initialisation and the tooltip control.
#pragma once

#include "platform/types.h"
#include "platform/user.h"

// Names the tooltip class, its styles and messages, and the record that describes one tool to it.
void WINAPI InitCommonControls();

// The SDL back end matches this name, ignoring case, to keep tooltips from taking the keyboard, so
// both must change together.
#define TOOLTIPS_CLASS "tooltips_class32"

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010

// Numbers from WM_USER up are private to a window class: another class may give the same value a
// different meaning.
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOL (WM_USER + 4)
#define TTM_DELTOOL (WM_USER + 5)
#define TTM_NEWTOOLRECT (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_UPDATETIPTEXT (WM_USER + 12)
#define TTM_POP (WM_USER + 28)

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

// A marker, not an address: compare lpszText with it before reading the text.
#define LPSTR_TEXTCALLBACK ((LPSTR)(intptr_t)-1)

struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
};
typedef TOOLINFO* LPTOOLINFO;
