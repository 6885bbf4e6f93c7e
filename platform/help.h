// WinHelp: help files are shown as HTML pages. The pages of "X\NAME.HLP" are
// in X\help\NAME\ (names resolved case-insensitively): "contents.html" for
// the contents, "index.html" for keyword searches and "<topic>.html" for a
// context number. The page opens in the desktop's browser through xdg-open
// (not in the headless back end); the result is FALSE when there is no page.
#pragma once

#include "platform/types.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_CONTENTS 0x0003
#define HELP_INDEX 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_KEY 0x0101
#define HELP_PARTIALKEY 0x0105
#define HELP_FINDER 0x000B

BOOL WINAPI WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
