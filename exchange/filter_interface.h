// The interface of the graphics import filters: shared libraries ending
// ".FLT", loaded by name, that turn a foreign file into a metafile. A filter
// records into the host's metafile DC, so the handle it returns is one the
// host knows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

// The file handed to ImportGr.
struct FilterFileSpec {
    uint8_t reserved[10];  // zeros
    char path[128];        // full path, zero-terminated
};
static_assert(sizeof(FilterFileSpec) == 138, "FilterFileSpec is 10 bytes and a 128-byte path");
static_assert(offsetof(FilterFileSpec, path) == 10, "FilterFileSpec layout");

// Filled by ImportGr.
struct FilterPictureInfo {
    HMETAFILE metafile;
    int32_t bounds[4];  // left, top, right, bottom in metafile units
    uint16_t unitsPerInch;
};
static_assert(offsetof(FilterPictureInfo, bounds) == sizeof(HMETAFILE), "FilterPictureInfo layout");
static_assert(offsetof(FilterPictureInfo, unitsPerInch) == sizeof(HMETAFILE) + 16, "FilterPictureInfo layout");

// Result codes of ImportGr (0 is success).
enum : uint16_t {
    FilterCantOpen = 5018,
    FilterIncomplete = 5301,
    FilterInvalidData = 5309,
    FilterNoMemory = 5311,
    FilterMetafileTooBig = 5313,
    FilterMemoryLow = 5315,
};

extern "C" {
// Optional; the host only keeps *preferences (0 when the entry is missing).
typedef int (*GetFilterInfoProc)(int16_t version, const char* iniText, HGLOBAL* preferences, void* fileTypes);
// Optional; called by the picture imports only.
typedef void (*GetFilterPrefProc)(HINSTANCE instance, HWND owner, HGLOBAL preferences, uint16_t flags);
// Required; 0 on success, else an error code in the low 16 bits.
typedef int (*ImportGrProc)(HDC ownerDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL preferences);

int GetFilterInfo(int16_t version, const char* iniText, HGLOBAL* preferences, void* fileTypes);
void GetFilterPref(HINSTANCE instance, HWND owner, HGLOBAL preferences, uint16_t flags);
int ImportGr(HDC ownerDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL preferences);
}
