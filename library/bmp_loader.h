// Reading a Windows bitmap file into a movable global memory block: a 40-byte
// info header, then the colour table (4 bytes per colour), then the pixel rows.
#pragma once

#include "platform/win32.h"

// Loads the file at path into *memory, a movable block the caller allocated
// (1064 bytes hold a 40-byte header and 256 colours), growing it to the size
// the header asks for. *bitsOffset receives the offset of the pixel rows in the
// block. A larger info header is skipped past its first 40 bytes and kept as a
// 40-byte one; the header's colours-used and image-size fields are filled in.
// 1 when the whole bitmap arrived; 0 (the block as it was) for a missing file,
// a file that is not a bitmap, a core header, one plane too many, compressed
// rows, a bit count other than 1, 4, 8, 16, 24 or 32, no or more than 32767
// pixels a side, more colours than the bit count indexes, sizes the file
// cannot hold, or a short read. The window is not used.
BOOL LoadDibFile(HWND window, LPCSTR path, HGLOBAL* memory, DWORD* bitsOffset);

// Reads length bytes in chunks of at most 32768; length, or 0 when any read
// came back short.
DWORD ReadFileChunked(HANDLE file, void* buffer, DWORD length);
