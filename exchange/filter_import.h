// Import through the graphics filters: DXF drawings walked into shapes on
// the floor, pictures placed as picture frames; and the import open dialog.
#pragma once

#include <cstdint>

#include "exchange/filter_interface.h"
#include "model/records.h"
#include "platform/win32.h"

// 1 while the DXF import walks; the walk closes polylines only for 2.
extern uint16_t gImportKind;
// 72 / units per inch of the metafile being walked.
extern float gMetafileImportScale;
// The layer receiving the walked shapes, for the walk's duration.
extern LayerRecord* gImportTargetLayer;
// The figure MOVETO and LINETO records are building.
extern ObjectRecord* gPendingImportFigure;
// 72 / units per inch of the last picture import.
extern float gPictureImportScale;

// Modes of the two runners.
enum : int16_t { FilterMakePicture = 1, FilterWalkMetafile = 2 };

bool RunGraphicsImportFilter(const char* path, HWND window, int16_t mode, const char* filterName);
bool RunDxfImportFilter(const char* path, HWND window, int16_t mode, const char* filterName);

bool ImportDxfViaFilter(const char* path, HWND window);
bool ImportBmpViaFilter(const char* path, HWND window);
bool ImportCdrViaFilter(const char* path, HWND window);
bool ImportDrwViaFilter(const char* path, HWND window);
bool ImportEpsViaFilter(const char* path, HWND window);
bool ImportGifViaFilter(const char* path, HWND window);
bool ImportPcxViaFilter(const char* path, HWND window);
bool ImportHpglViaFilter(const char* path, HWND window);
bool ImportTiffViaFilter(const char* path, HWND window);

// Walks the picture's metafile into shapes of the current layer; the
// design's colours A and C, line width and line style are kept.
void ImportMetafile(HDC dc, HWND window, const FilterPictureInfo* picture);
int CALLBACK MetafileRecordProc(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM picture);

// File-level entries on the current design view.
// Reads a DXF file into the current layer, the new objects selected; false on failure.
bool ImportDxfFile(const char* path);
bool ImportBmpFile(const char* path);
bool ImportCdrFile(const char* path);
bool ImportDrwFile(const char* path);
bool ImportEpsFile(const char* path);
bool ImportGifFile(const char* path);
bool ImportPcxFile(const char* path);
bool ImportHpglFile(const char* path);
bool ImportTiffFile(const char* path);
// Opens the file for the DXF text reader and hands it to a stub that reads nothing.
bool ImportUnfilteredFile(const char* path);
bool ImportStub(const char* path, HWND window, uint32_t length);

// The import dialog on the shared open-file record: filterPair is a label and
// a pattern, each ended by a zero, and a final zero.
void InitImportDialog(HWND owner, const char* filterPair, const char* defaultExtension);
BOOL ShowImportDialog(HWND owner, char* fileBuffer, char* titleBuffer, const char* filterPair, const char* title);
