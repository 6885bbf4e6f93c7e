/*
 * Imports foreign files by loading a graphics filter library that turns the file into a Windows
 * metafile. The metafile is then either kept whole as a picture object in the current layer, or
 * played record by record into editable curves and rectangles, which is how DXF comes in.
 * Path-only entry points go through the active view and tidy up text editing after a success;
 * below them one shared runner handles library, file, filter call and clean-up. The record
 * callback takes its scale, target layer and unfinished curve from globals that ImportMetafile
 * prepares and clears, so imports cannot be nested. The import file dialog is set up and shown
 * here too.
 */
#include "exchange/filter_import.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "exchange/dxf_reader.h"
#include "exchange/file_dialogs.h"
#include "model/dispatch.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/shapes.h"
#include "shell/document_window.h"
#include "shell/shell_state.h"

// Read by the record callback: only the value 2 lets a POLYLINE record make a closed curve. The
// DXF import sets 1.
uint16_t gImportKind = 0;
// Model units, 72 to the inch, for one metafile unit.
float gMetafileImportScale = 1.0f;
// Set only while ImportMetafile runs; the callback ignores records when it is null.
LayerRecord* gImportTargetLayer = nullptr;
// The curve begun by the last MOVETO and not ended yet; it is owned here until FinishPendingFigure
// keeps or frees it.
ObjectRecord* gPendingImportFigure = nullptr;
float gPictureImportScale = 1.0f;

namespace {

constexpr const char kMissingDxfFilter[] = "There is not enough memory to complete the file import.";
constexpr const char kDxfMemoryText[] =
    "A memory error occurred while attempting to import the file.  Not enough memory to complete this file "
    "import.";

struct FilterMessage {
    uint16_t code;
    const char* picture;  // "Import Error" boxes of the picture imports
    const char* dxf;      // program-title boxes of the DXF import
};

constexpr FilterMessage kFilterMessages[] = {
    {FilterCantOpen, "Can't open this file.",
     "An error occurred while attempting to open the file.  Make sure you've chosen the correct file and "
     "import format."},
    {FilterIncomplete, "This file is incomplete.",
     "A format error occurred while attempting to import the file.  The format of this file is not "
     "recognized."},
    {FilterInvalidData, "This file contains invalid data.", "An error occurred while attempting to read the file."},
    {FilterNoMemory, "Not enough memory to complete this import.", kDxfMemoryText},
    {FilterMetafileTooBig, "Metafile exceeds available memory.", kDxfMemoryText},
    {FilterMemoryLow, "Memory is running very low.", kDxfMemoryText},
};

const uint16_t kImportColour[3] = {0, 0xC1C1, 0xE0E0};

// A code that is not in the table shows no box, although the import still fails. The DXF box has
// no owner window; MB_TASKMODAL is what then blocks the program's windows.
void ShowFilterError(uint16_t code, bool dxf, HWND window) {
    for (const FilterMessage& m : kFilterMessages) {
        if (m.code != code) continue;
        if (dxf) MessageBox(nullptr, m.dxf, gAppTitle, MB_ICONINFORMATION | MB_TASKMODAL);
        else MessageBox(window, m.picture, "Import Error", MB_ICONEXCLAMATION | MB_TASKMODAL);
        return;
    }
}

// The resolution must be positive as a signed 16-bit number because the scales divide by it.
// Bounds may be flat in one direction but not in both: (0, 0, 100, 0) passes, (5, 5, 5, 5) does
// not.
bool UsablePicture(const FilterPictureInfo& info) {
    if (!info.metafile || int16_t(info.unitsPerInch) <= 0) return false;
    const int32_t* b = info.bounds;
    return b[2] >= b[0] && b[3] >= b[1] && (b[2] > b[0] || b[3] > b[1]);
}

// Keeps the metafile as a picture frame of the current layer; false (and
// the metafile deleted) when the frame cannot be made.
bool PlacePicture(const FilterPictureInfo& info, float scale) {
    // Takes over the metafile whatever happens: on success the picture object holds it, on failure
    // it is deleted here. The caller must not touch it afterwards.
    LayerRecord* layer = gActiveDocument ? gActiveDocument->currentLayer : nullptr;
    auto* picture = static_cast<PictureObjectRecord*>(std::calloc(1, sizeof(PictureObjectRecord)));
    if (!layer || !picture) {
        std::free(picture);
        DeleteMetaFile(info.metafile);
        return false;
    }
    picture->kind = 8;
    std::memcpy(picture->frame, info.bounds, sizeof picture->frame);
    // For a picture object the flags field carries the metafile's units per inch.
    picture->flags = info.unitsPerInch;
    picture->metafile = info.metafile;
    const int32_t* b = info.bounds;
    if (!CreatePictureFrameShape(float(b[0]) * scale, float(b[1]) * scale, float(b[2]) * scale,
                                 float(b[3]) * scale, layer, picture)) {
        std::free(picture);
        DeleteMetaFile(info.metafile);
        return false;
    }
    return true;
}

// An entry point of the library; void (*)() carries any function type.
template <typename Proc>
Proc FilterEntry(HMODULE library, const char* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

void WaitCursor(bool wait) { SetCursor(LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW)); }

// The steps both runners share; dxf selects the DXF import's messages and
// its missing-library box.
bool RunImportFilter(const char* path, HWND window, int16_t mode, const char* filterName, bool dxf) {
    if (!path || !window || !filterName) return false;
    HMODULE library = LoadLibrary(filterName);
    // ImportGr is the one entry that must exist; the other two are looked up later and skipped
    // when absent.
    auto importGr = library ? FilterEntry<ImportGrProc>(library, "ImportGr") : nullptr;
    if (!importGr) {
        // A library without ImportGr counts as no library.
        if (library) FreeLibrary(library);
        if (dxf) MessageBox(window, kMissingDxfFilter, gAppTitle, MB_ICONEXCLAMATION);
        return false;
    }
    OFSTRUCT opened;
    // Opening shows that the file can be read and yields its full path; the filter is given that
    // path, not this handle. A failure here returns without a message.
    HFILE file = OpenFile(path, &opened, OF_READ);
    if (file == HFILE_ERROR) {
        FreeLibrary(library);
        return false;
    }
    FilterFileSpec fileSpec;
    std::memset(&fileSpec, 0, sizeof fileSpec);
    bool result = false;
    // OpenFile keeps 127 characters of the path: a cut path names another file.
    if (std::strlen(opened.szPathName) >= sizeof fileSpec.path - 1) {
        ShowFilterError(FilterCantOpen, dxf, window);
    } else {
        std::memcpy(fileSpec.path, opened.szPathName, std::strlen(opened.szPathName) + 1);
        HDC dc = GetDC(window);
        // Filled by GetFilterInfo if the library has it, passed on to the import and freed here at
        // the end.
        HGLOBAL preferences = nullptr;
        if (auto info = FilterEntry<GetFilterInfoProc>(library, "GetFilterInfo"))
            info(1, nullptr, &preferences, nullptr);
        // A DXF import skips GetFilterPref and uses the preferences just as GetFilterInfo left
        // them.
        if (!dxf) {
            if (auto pref = FilterEntry<GetFilterPrefProc>(library, "GetFilterPref"))
                pref(gInstance, window, preferences, 1);
        }
        FilterPictureInfo picture;
        std::memset(&picture, 0, sizeof picture);
        uint16_t code = uint16_t(importGr(dc, &fileSpec, &picture, preferences));
        // A filter can report success and still deliver nothing usable. Turning that into an error
        // here guarantees a metafile and a positive resolution to both branches below.
        if (code == 0 && !UsablePicture(picture)) code = FilterIncomplete;
        if (code != 0) {
            ShowFilterError(code, dxf, window);
            // A failed import may still have produced a metafile, which nobody else would delete.
            if (picture.metafile) DeleteMetaFile(picture.metafile);
        } else if (mode == FilterWalkMetafile) {
            // The walk copies what it needs into objects, so the metafile is deleted right after.
            // The result is true even if no record made an object.
            WaitCursor(true);
            ImportMetafile(dc, window, &picture);
            WaitCursor(false);
            DeleteMetaFile(picture.metafile);
            result = true;
        } else {
            // With 1440 units per inch the scale is 0.05, so a picture 2880 units wide becomes 144
            // model units, or two inches.
            gPictureImportScale = 72.0f / float(picture.unitsPerInch);
            result = PlacePicture(picture, gPictureImportScale);
        }
        ReleaseDC(window, dc);
        if (preferences) GlobalFree(preferences);
    }
    // OpenFile returns a file handle narrowed to an int; it is widened back to be closed.
    CloseHandle(reinterpret_cast<HANDLE>(INT_PTR(file)));
    // The metafile belongs to the layer, so the library can go.
    FreeLibrary(library);
    return result;
}

// Ends a pending curve as a MOVETO does: kept with two points, else freed.
void FinishPendingFigure() {
    // The global is cleared first, so calling this with nothing pending, or twice in a row, does
    // no harm.
    ObjectRecord* figure = gPendingImportFigure;
    gPendingImportFigure = nullptr;
    if (!figure || figure->type != ObjCurve) return;
    // In BuildPolylineIncrementally, step 1 begins a curve, 2 adds a point and 3 ends it. A MOVETO
    // with no LINETO after it leaves a single point, and that curve is dropped.
    if (figure->pointCount >= 2) BuildPolylineIncrementally(figure, 0, 0, 0, gImportTargetLayer, 3, 1);
    else FreeObject(figure);
}

// Parameter words follow a 6-byte header (a 4-byte size and a 2-byte function), so word 3 lies at
// byte 12. There is no range check: callers compare with the record's word count first. The copy
// avoids reading through a misaligned or wrongly typed pointer.
int16_t Param(const METARECORD* record, uint32_t i) {
    int16_t value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(record) + 6 + 2 * i, 2);
    return value;
}

// One figure of count points from parameter first on; closed when asked and
// its first and last points coincide as integers.
void AddFigure(const METARECORD* record, uint32_t first, uint32_t count, bool mayClose) {
    const float s = gMetafileImportScale;
    ObjectRecord* figure = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        // Point lists store x before y. The metafile's y goes into the model's z, with the model's
        // y at 0.
        const float x = float(Param(record, first + 2 * i)) * s;
        const float z = float(Param(record, first + 2 * i + 1)) * s;
        if (i == 0) {
            figure = BuildPolylineIncrementally(nullptr, x, 0, z, gImportTargetLayer, 1, 1);
            if (!figure) return;
        } else {
            BuildPolylineIncrementally(figure, x, 0, z, gImportTargetLayer, 2, 1);
        }
    }
    if (!figure) return;
    BuildPolylineIncrementally(figure, 0, 0, 0, gImportTargetLayer, 3, 1);
    if (mayClose && count > 0) {
        const uint32_t last = first + 2 * (count - 1);
        // Compared after scaling and truncation, so ends that nearly meet also count: at scale
        // 0.05, 105 and 115 become 5.25 and 5.75, both 5.
        const int a[2] = {int(float(Param(record, first)) * s), int(float(Param(record, first + 1)) * s)};
        const int b[2] = {int(float(Param(record, last)) * s), int(float(Param(record, last + 1)) * s)};
        if (a[0] == b[0] && a[1] == b[1]) figure->closed = 1;
    }
}

// Takes style and width from the record, but not its colour. A style outside 0 to 4 leaves the
// current line style as it is.
void ApplyPen(DesignSettings* settings, const METARECORD* record) {
    static const uint16_t kStyles[5] = {6, 9, 10, 7, 8};
    const int16_t style = Param(record, 0);
    if (style >= 0 && style < 5) settings->lineStyle = kStyles[style];
    // Truncated toward zero, kept within 16 bits.
    const float scaled = std::fmax(-32768.0f, std::fmin(32767.0f, float(Param(record, 1)) * gMetafileImportScale));
    const int16_t width = int16_t(scaled);
    // Thin pens would vanish: width 10 at scale 0.05 is 0.5, truncates to 0 and is raised to 1.
    settings->lineWidth = width == 0 ? 1 : width;
    std::memcpy(settings->colourC, kImportColour, sizeof kImportColour);
}

// Maps the Windows brush style to a pattern for new objects: 0 is solid, 1 hollow, 2 hatched, 3 to
// 5 are bitmap patterns. As with pens, the record's colour is not used.
void ApplyBrush(DesignSettings* settings, const METARECORD* record, uint32_t words) {
    static const uint16_t kHatchPatterns[6] = {64, 54, 21, 12, 61, 69};
    std::memcpy(settings->colourA, kImportColour, sizeof kImportColour);
    switch (Param(record, 0)) {
    case 0: gNewObjectPattern = 11; break;
    case 1: gNewObjectPattern = 0; break;
    case 2:
        // The hatch number is the fourth word, after the style and the two words of the colour; a
        // shorter record leaves the pattern unchanged.
        if (words >= 4) {
            const int16_t hatch = Param(record, 3);
            if (hatch >= 0 && hatch < 6) gNewObjectPattern = kHatchPatterns[hatch];
        }
        break;
    case 3:
    case 4:
    case 5: gNewObjectPattern = 2; break;
    default: break;
    }
}

// The shared frame of the path-only imports. Document and view are tested first since the import
// needs both, and text editing is ended only after a success, so a failed import leaves it alone
// here.
bool ImportThroughView(bool (*entry)(const char*, HWND), const char* path) {
    if (!gActiveDocument || !gActiveDesignView) return false;
    if (!entry(path, gActiveDesignView)) return false;
    EndTextFrameEditing();
    if (gActiveDocument->firstLayer) ApplyToAllLayers(gActiveDocument->firstLayer, 0, OpHideTextWindow, nullptr);
    return true;
}

}  // namespace

bool RunGraphicsImportFilter(const char* path, HWND window, int16_t mode, const char* filterName) {
    return RunImportFilter(path, window, mode, filterName, false);
}

bool RunDxfImportFilter(const char* path, HWND window, int16_t mode, const char* filterName) {
    return RunImportFilter(path, window, mode, filterName, true);
}

// The kind has to be set before the run because the record callback reads it during the walk.
bool ImportDxfViaFilter(const char* path, HWND window) {
    if (!path || !window) return false;
    gImportKind = 1;
    return RunDxfImportFilter(path, window, FilterWalkMetafile, "DXF32.FLT");
}

// Makes one entry point for each filter library; they differ only in the library name, and all
// keep the result as a picture.
#define PICTURE_FILTER_ENTRY(entry, name)                                            \
    bool entry(const char* path, HWND window) {                                      \
        if (!path || !window) return false;                                          \
        return RunGraphicsImportFilter(path, window, FilterMakePicture, name);       \
    }
PICTURE_FILTER_ENTRY(ImportBmpViaFilter, "BMP.FLT")
PICTURE_FILTER_ENTRY(ImportCdrViaFilter, "CDR.FLT")
PICTURE_FILTER_ENTRY(ImportDrwViaFilter, "DRW.FLT")
PICTURE_FILTER_ENTRY(ImportEpsViaFilter, "EPSPRE.FLT")
PICTURE_FILTER_ENTRY(ImportGifViaFilter, "GIF.FLT")
PICTURE_FILTER_ENTRY(ImportPcxViaFilter, "PCX.FLT")
PICTURE_FILTER_ENTRY(ImportHpglViaFilter, "HPGL.FLT")
PICTURE_FILTER_ENTRY(ImportTiffViaFilter, "TIFF.FLT")
#undef PICTURE_FILTER_ENTRY

void ImportMetafile(HDC dc, HWND window, const FilterPictureInfo* picture) {
    // Pen and brush records write into the document's settings during the walk, so the colours,
    // line width and line style are saved here and put back at the end.
    if (!dc || !window || !picture || !gActiveDocument || !gActiveDocument->settings) return;
    if (int16_t(picture->unitsPerInch) <= 0) return;
    DesignSettings* settings = gActiveDocument->settings;
    uint16_t colourA[3], colourC[3];
    std::memcpy(colourA, settings->colourA, sizeof colourA);
    std::memcpy(colourC, settings->colourC, sizeof colourC);
    const int16_t lineWidth = settings->lineWidth;
    const uint16_t lineStyle = settings->lineStyle;
    gMetafileImportScale = 72.0f / float(picture->unitsPerInch);
    gImportTargetLayer = gActiveDocument->currentLayer;
    if (gImportTargetLayer)
        EnumMetaFile(dc, picture->metafile, MetafileRecordProc, reinterpret_cast<LPARAM>(picture));
    // The last curve has no MOVETO after it to end it. This must come before the target layer is
    // cleared, since ending the curve needs that layer.
    FinishPendingFigure();
    gImportTargetLayer = nullptr;
    std::memcpy(settings->colourA, colourA, sizeof colourA);
    std::memcpy(settings->colourC, colourC, sizeof colourC);
    settings->lineWidth = lineWidth;
    settings->lineStyle = lineStyle;
}

// Returns 1 in every case, because 0 would stop the enumeration: a damaged or unknown record is
// skipped and the rest still comes in.
int CALLBACK MetafileRecordProc(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM) {
    if (!record || record->rdSize < 3 || !gImportTargetLayer) return 1;
    // Parameter words the record really holds; counts are checked against them.
    const uint32_t words = record->rdSize - 3;
    const float s = gMetafileImportScale;
    DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    switch (record->rdFunction) {
    case META_MOVETO:
        // Metafile records hold their arguments in reverse order, so y is word 0 and x is word 1.
        if (words < 2) break;
        FinishPendingFigure();
        gPendingImportFigure = BuildPolylineIncrementally(nullptr, float(Param(record, 1)) * s, 0,
                                                          float(Param(record, 0)) * s, gImportTargetLayer, 1, 1);
        break;
    case META_LINETO:
        // A line with no MOVETO before it, or after its curve was ended, has no start point and is
        // skipped.
        if (words < 2 || !gPendingImportFigure) break;
        BuildPolylineIncrementally(gPendingImportFigure, float(Param(record, 1)) * s, 0,
                                   float(Param(record, 0)) * s, gImportTargetLayer, 2, 1);
        break;
    case META_POLYLINE:
    case META_POLYGON: {
        if (words < 1) break;
        const int16_t count = Param(record, 0);
        // The count word plus two words for each point must fit: 3 points need 7 words.
        if (count <= 0 || 1 + 2 * uint32_t(count) > words) break;
        AddFigure(record, 1, uint32_t(count), record->rdFunction == META_POLYLINE && gImportKind == 2);
        break;
    }
    case META_POLYPOLYGON: {
        if (words < 1) break;
        // The record holds the number of polygons, then a point count for each, then all the
        // points. With polygons of 3 and 4 points the counts are words 1 and 2, the first polygon
        // starts at word 3, the second at word 9, and 17 words are needed.
        const int16_t polygons = Param(record, 0);
        if (polygons <= 0 || 1 + uint32_t(polygons) > words) break;
        // All counts are added up and checked before any curve is made, so a bad record adds
        // nothing rather than half its polygons. UINT32_MAX marks a bad count; real sums stay far
        // below it, as both factors are at most 32767.
        uint32_t total = 0;
        for (int16_t i = 0; i < polygons; ++i) {
            const int16_t count = Param(record, 1 + uint32_t(i));
            if (count <= 0) {
                total = UINT32_MAX;
                break;
            }
            total += uint32_t(count);
        }
        if (total == UINT32_MAX || 1 + uint32_t(polygons) + 2 * uint64_t(total) > words) break;
        uint32_t at = 1 + uint32_t(polygons);
        for (int16_t i = 0; i < polygons; ++i) {
            const uint32_t count = uint32_t(Param(record, 1 + uint32_t(i)));
            AddFigure(record, at, count, true);
            at += 2 * count;
        }
        break;
    }
    case META_RECTANGLE:
        if (words < 4) break;
        // In the front plane, as it always was; a LINETO after it starts nothing.
        FinishPendingFigure();
        // The words are bottom, right, top, left; reading them from 3 down to 0 passes left, top,
        // right, bottom.
        CreateRectangleShape(float(Param(record, 3)) * s, float(Param(record, 2)) * s, float(Param(record, 1)) * s,
                             float(Param(record, 0)) * s, gImportTargetLayer, 1);
        break;
    case META_CREATEPENINDIRECT:
        if (settings && words >= 2) ApplyPen(settings, record);
        break;
    case META_CREATEBRUSHINDIRECT:
        if (settings && words >= 1) ApplyBrush(settings, record, words);
        break;
    default: break;
    }
    return 1;
}

// These path-only forms need an active document and view, and return false without them.
bool ImportDxfFile(const char* path) { return ImportThroughView(ImportDxfViaFilter, path); }
bool ImportBmpFile(const char* path) { return ImportThroughView(ImportBmpViaFilter, path); }
bool ImportCdrFile(const char* path) { return ImportThroughView(ImportCdrViaFilter, path); }
bool ImportDrwFile(const char* path) { return ImportThroughView(ImportDrwViaFilter, path); }
bool ImportEpsFile(const char* path) { return ImportThroughView(ImportEpsViaFilter, path); }
bool ImportGifFile(const char* path) { return ImportThroughView(ImportGifViaFilter, path); }
bool ImportPcxFile(const char* path) { return ImportThroughView(ImportPcxViaFilter, path); }
bool ImportHpglFile(const char* path) { return ImportThroughView(ImportHpglViaFilter, path); }
bool ImportTiffFile(const char* path) { return ImportThroughView(ImportTiffViaFilter, path); }

bool ImportStub(const char*, HWND, uint32_t) { return false; }

bool ImportUnfilteredFile(const char* path) {
    if (!path) return false;
    OFSTRUCT opened;
    // The handle stays in the reader's global during the import call, and other programs cannot
    // write to the file meanwhile. It is reset to HFILE_ERROR once closed, so no stale handle is
    // left.
    gDxfReadFile = OpenFile(path, &opened, OF_READ | OF_SHARE_DENY_WRITE);
    if (gDxfReadFile == HFILE_ERROR) return false;
    HANDLE file = reinterpret_cast<HANDLE>(INT_PTR(gDxfReadFile));
    const uint32_t length = GetFileSize(file, nullptr);
    const bool read = ImportStub(path, gActiveDesignView, length);
    CloseHandle(file);
    gDxfReadFile = HFILE_ERROR;
    if (!read) return false;
    EndTextFrameEditing();
    if (gActiveDocument && gActiveDocument->firstLayer)
        ApplyToAllLayers(gActiveDocument->firstLayer, 0, OpHideTextWindow, nullptr);
    return true;
}

// The limits are 512 here, not kFileBufferSize, so both buffers given to ShowImportDialog need at
// least 512 bytes. The filter text must end with two zeros and, like the extension, stay valid
// until the dialog closes.
void InitImportDialog(HWND owner, const char* filterPair, const char* defaultExtension) {
    std::memset(&gOpenFileName, 0, sizeof gOpenFileName);
    gOpenFileName.lStructSize = OPENFILENAME_SIZE32;
    gOpenFileName.hwndOwner = owner;
    gOpenFileName.lpstrFilter = filterPair;
    gOpenFileName.nMaxFile = 512;
    gOpenFileName.nMaxFileTitle = 512;
    gOpenFileName.lpstrDefExt = defaultExtension;
}

// Relies on InitImportDialog for the record size and buffer limits, so that must run first.
// fileBuffer has to hold a proposed name or an empty string, as the dialog reads it on opening.
BOOL ShowImportDialog(HWND owner, char* fileBuffer, char* titleBuffer, const char* filterPair, const char* title) {
    gOpenFileName.hwndOwner = owner;
    gOpenFileName.lpstrFilter = filterPair;
    gOpenFileName.lpstrFile = fileBuffer;
    gOpenFileName.lpstrFileTitle = titleBuffer;
    gOpenFileName.lpstrTitle = title;
    gOpenFileName.Flags = OFN_CREATEPROMPT;
    return GetOpenFileName(&gOpenFileName);
}
