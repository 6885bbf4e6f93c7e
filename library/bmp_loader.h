// Reading a Windows bitmap file into a movable global memory block: the info
// header as read, then the colour table (4 bytes per colour), then the pixel rows.
#pragma once

#include "platform/win32.h"

// Loads the file at path into *memory, a movable block the caller allocated
// (1064 bytes hold a 40-byte header and 256 colours), growing it to the size
// the header asks for. *bitsOffset receives the offset of the pixel rows in the
// block. 1 when the whole bitmap arrived; 0 for a missing file, a file that is
// not a bitmap, a core header, a header whose sizes the file cannot hold, or a
// short read. The window is not used.
BOOL LoadDibFile(HWND window, LPCSTR path, HGLOBAL* memory, DWORD* bitsOffset);

// Reads length bytes in chunks of at most 32768; length, or 0 when any read
// came back short.
DWORD ReadFileChunked(HANDLE file, void* buffer, DWORD length);
