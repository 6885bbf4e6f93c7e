/*
 * Records the design into Windows metafiles and writes them behind a placeable header, as a WMF
 * file, as the preview in an EPS file, or for the selection alone. ExportWmfFile chooses between
 * drawn shapes, drawn faces and a copy of the rendered pixels, and sizes the header to match. The
 * EPS functions append to a handle the caller opened, in the order header, segments, trailer.
 * Global flags redirect the shared drawing code while a metafile is being recorded, so they must
 * be cleared again before normal painting.
 */
#include "exchange/metafile_export.h"

#include <cstring>
#include <string>
#include <vector>

#include "editing/wire_frame.h"
#include "exchange/dxf_lines.h"
#include "exchange/safe_output.h"
#include "exchange/vector_export.h"
#include "model/bounds.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/selection.h"
#include "model/stream.h"
#include "model/units.h"
#include "render3d/face_builder.h"
#include "render3d/shading.h"
#include "shell/child_windows.h"
#include "shell/design_view_paint.h"
#include "shell/shell_state.h"

namespace {

// The unit decides the printed size: 600 units are one inch at 600 per inch but 8.33 inches at 72.
// The figure must therefore match how the content was scaled.
constexpr WORD kVectorUnitsPerInch = 600;
constexpr WORD kPixelUnitsPerInch = 72;

// Header corners are 16-bit. A value of 40000 becomes 32767 here, where a plain cast would wrap it
// to -25536.
int16_t Saturate16(int32_t v) { return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// For values from zero up this gives the nearest whole number: 2.6 becomes 3 and 2.4 becomes 2.
int32_t Round(float v) { return static_cast<int32_t>(v + 0.5f); }

// top, left, bottom, right of the 2D bounds of all (or the selected) objects.
void LayerBounds(LayerRecord* first, uint8_t selectedOnly, float box[4]) {
    SeedBox2D(box);
    ComputeLayers2DBounds(first, selectedOnly, box, 0, 0);
}

RECT ExtentsClip(const DesignSettings* s) {
    return RECT{Round(s->extentLeft), Round(s->extentTop), Round(s->extentRight), Round(s->extentBottom)};
}

// The GDI face view with the floor grid of the design view.
void PaintFaces(HDC dc, LayerRecord* first, const DesignSettings* s) {
    // The spacings are converted to model units first, because the offsets are worked out from
    // them.
    const float g1 = DisplayToModel(s->gridSpacingH, s, 0), g2 = DisplayToModel(s->gridSpacingV, s, 0);
    float o1, o2;
    GridOffsets(s, g1, g2, &o1, &o2);
    // The order is top, left, bottom, right, unlike the RECT that ExtentsClip builds.
    const float extents[4] = {s->extentTop, s->extentLeft, s->extentBottom, s->extentRight};
    const float origin[3] = {s->gridOriginX, s->gridOriginY, s->gridOriginZ};
    BuildAndDrawFaceList(dc, first, g1, g2, o1, o2, extents, 2, origin, 1, 1);
}

PLACEABLEMETAHEADER MakeHeader(int32_t left, int32_t top, int32_t right, int32_t bottom, WORD unitsPerInch) {
    PLACEABLEMETAHEADER h{};
    h.key = PLACEABLE_METAFILE_KEY;
    h.left = Saturate16(left);
    h.top = Saturate16(top);
    h.right = Saturate16(right);
    h.bottom = Saturate16(bottom);
    h.inch = unitsPerInch;
    // Must come last, since the checksum covers the fields set above; changing one afterwards
    // makes it invalid.
    SetPlaceableChecksum(&h);
    return h;
}

// The bits of a metafile, or empty.
std::vector<uint8_t> MetafileBits(HMETAFILE metafile) {
    // The first call, without a buffer, returns the size; the second has to copy exactly that many
    // bytes, or the result is empty.
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0 || size > 0x7FFFFFFFu) return {};
    std::vector<uint8_t> bits(size, 0);
    if (GetMetaFileBitsEx(metafile, size, bits.data()) != size) return {};
    return bits;
}

// The toolboxes hidden while a rendered view is copied; each comes back on
// the way out when its bit in gToolboxVisibility is set.
struct HiddenToolboxes {
    struct Entry {
        HWND* window;
        uint32_t bit;
    };
    // Holds the addresses of the window globals, so the handles are read when hiding or restoring
    // and a toolbox that does not exist is skipped.
    static constexpr Entry kBoxes[4] = {
        {&gSelectToolbox, 1}, {&gDesignToolbox, 2}, {&gViewingToolbox, 8}, {&gArrangeToolbox, 32}};
    bool hidden = false;

    void Hide() {
        for (const Entry& e : kBoxes)
            if (*e.window) ShowWindow(*e.window, SW_HIDE);
        hidden = true;
    }
    void Restore() {
        // Lets the export restore the toolboxes early and the destructor run later without showing
        // them twice.
        if (!hidden) return;
        hidden = false;
        // With gToolboxVisibility at 9, which is 1 + 8, the select and viewing toolboxes return
        // and the other two stay hidden.
        for (const Entry& e : kBoxes)
            if (*e.window && (gToolboxVisibility & e.bit)) ShowWindow(*e.window, SW_SHOW);
    }
    ~HiddenToolboxes() { Restore(); }
};

// The view's pixels from (x0, y0) copied into the metafile at (0, 0).
void CopyViewPixels(HDC meta, HDC viewDC, const RECT& view) {
    if (!viewDC) return;
    const int width = view.right - view.left, height = view.bottom - view.top;
    // The origin is zero because the pixels land at (0, 0), which is also the corner the header
    // gets for a pixel copy.
    SetWindowOrgEx(meta, 0, 0, nullptr);
    HDC memory = CreateCompatibleDC(viewDC);
    HBITMAP bitmap = CreateCompatibleBitmap(viewDC, width, height);
    // The pixels go through a memory bitmap, and the second BitBlt stores that bitmap in the
    // metafile.
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, viewDC, view.left, view.top, SRCCOPY);
        BitBlt(meta, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        // The bitmap is deselected first, since GDI does not delete one that is still selected.
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
}

void WriteLine(std::string text) {
    text += '\n';
    WriteStreamBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// A placeable header over the metafile's bits, onto the stream.
void WritePlaceableMetafile(HMETAFILE metafile, const PLACEABLEMETAHEADER& header) {
    WriteStreamBytes(&header, sizeof header);
    const std::vector<uint8_t> bits = MetafileBits(metafile);
    if (!bits.empty()) WriteStreamBytes(bits.data(), static_cast<uint32_t>(bits.size()));
}

}  // namespace

void SetPlaceableChecksum(PLACEABLEMETAHEADER* header) {
    uint16_t words[11];
    // The structure must be exactly 22 bytes; padding would shift the words being summed.
    static_assert(sizeof words == sizeof *header, "header words");
    std::memcpy(words, header, sizeof words);
    uint16_t sum = 0;
    // The checksum is the XOR of the first ten words. The eleventh is the checksum itself and
    // stays out of the sum.
    for (int i = 0; i < 10; ++i) sum ^= words[i];
    header->checksum = sum;
}

void ExportWmfFile(const char* path) {
    if (!gActiveDocument || !path || !*path || !gActiveDesignView || !gActiveDocument->settings) return;
    DesignSettings* s = gActiveDocument->settings;
    LayerRecord* first = gActiveDocument->firstLayer;
    // True when the view shows the rendered picture, the case where pixels may be copied instead
    // of recording drawing calls.
    const bool renderCase = s->viewMode == 2 && gRenderWindowEnabled;
    // Declared outside the branch so that its destructor brings the toolboxes back on each return
    // below.
    HiddenToolboxes toolboxes;
    if (renderCase) {
        // The copy takes what is on screen, so the toolboxes and selection marks have to go first.
        // RDW_UPDATENOW makes the repaint finish before RedrawWindow returns.
        toolboxes.Hide();
        SetSelectionAll(first, SelDeselect, 1);
        RedrawWindow(gActiveDesignView, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    HDC viewDC = GetDC(gActiveDesignView);
    RECT view = {0, 0, 100, 100};
    if (viewDC) {
        POINT origin{0, 0};
        GetWindowOrgEx(viewDC, &origin);
        RECT client{};
        GetClientRect(gActiveDesignView, &client);
        // The client area is shifted by the window origin: origin (200, 100) with an 800 by 600
        // client gives 200, 100, 1000, 700.
        view = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }
    HDC meta = CreateMetaFile(nullptr);
    if (!meta) {
        if (viewDC) ReleaseDC(gActiveDesignView, viewDC);
        return;
    }
    // These globals send the shared drawing code to the metafile at its scale. No return may come
    // between here and the lines that clear them.
    gDrawToMetafile = 1;
    gDrawToOutputDC = 1;
    gOutputScaleX = gOutputScaleY = kMetafileScale;
    gOutputDC = meta;

    float box[4] = {kBoxSeed, kBoxSeed, -kBoxSeed, -kBoxSeed};  // top, left, bottom, right
    bool pixels = false;
    if (first) {
        const RECT clip = ExtentsClip(s);
        LayerBounds(first, 0, box);
        // The bounds are cut to the visible part before scaling, because the view rectangle is
        // unscaled. Bounds starting at 50 in a view starting at 200 start at 200.
        if (float(view.left) > box[1]) box[1] = float(view.left);
        if (float(view.top) > box[0]) box[0] = float(view.top);
        if (float(view.right) < box[3]) box[3] = float(view.right);
        if (float(view.bottom) < box[2]) box[2] = float(view.bottom);
        box[1] *= gOutputScaleX, box[3] *= gOutputScaleX;
        box[0] *= gOutputScaleY, box[2] *= gOutputScaleY;
        if (s->renderStyle == 1 || !gRenderWindowEnabled)
            SetWindowOrgEx(meta, Round(box[1]) - 5, Round(box[0]) - 5, nullptr);
        SetBkMode(meta, TRANSPARENT);
        // Style 1 is tested first, so it is recorded as shapes even when the rendered view is
        // showing. Pixels are copied only for other styles, and faces are drawn when there is no
        // rendered view to copy.
        if (s->renderStyle == 1) {
            DrawLayers(meta, first, &clip, DrawAll, nullptr);
        } else if (renderCase) {
            CopyViewPixels(meta, viewDC, view);
            pixels = true;
            toolboxes.Restore();
        } else {
            // Brought up to date before the faces are drawn.
            UpdateLightDirection();
            PaintFaces(meta, first, s);
        }
    }
    if (viewDC) ReleaseDC(gActiveDesignView, viewDC);
    gDrawToMetafile = 0;
    gDrawToOutputDC = 0;
    gOutputDC = nullptr;
    HMETAFILE metafile = CloseMetaFile(meta);
    if (!metafile) return;
    // The bits are held in memory before the output is opened, so a metafile that fails up to here
    // leaves an existing file at path untouched.
    const std::vector<uint8_t> bits = MetafileBits(metafile);
    DeleteMetaFile(metafile);
    if (bits.empty()) return;

    SafeOutput out;
    if (!BeginSafeOutput(&out, path)) {
        MessageBeep(0);
        return;
    }
    // The header follows what was drawn: the pixel copy, or the vectors.
    const PLACEABLEMETAHEADER header =
        pixels ? MakeHeader(0, 0, view.right - view.left, view.bottom - view.top, kPixelUnitsPerInch)
               : MakeHeader(Round(box[1]) - 5, Round(box[0]) - 5, Round(box[3]) + 5, Round(box[2]) + 5,
                            kVectorUnitsPerInch);
    WriteSafeOutput(&out, &header, sizeof header);
    WriteSafeOutput(&out, bits.data(), static_cast<DWORD>(bits.size()));
    // The two writes are not tested one by one; the result of finishing decides whether the export
    // is reported as failed.
    if (!FinishSafeOutput(&out)) ReportFailedExport();
}

// The caller owns the returned metafile and deletes it. Null means no document, settings, layers
// or picture record, or that GDI could not create or close the metafile. The handle is returned
// rather than stored in the picture record.
HMETAFILE BuildPreviewMetafile(PreviewPicture* picture) {
    if (!gActiveDocument || !gActiveDocument->settings || !picture) return nullptr;
    LayerRecord* first = gActiveDocument->firstLayer;
    if (!first) return nullptr;
    const DesignSettings* s = gActiveDocument->settings;
    const RECT clip = ExtentsClip(s);
    float box[4];
    LayerBounds(first, 1, box);
    HDC meta = CreateMetaFile(nullptr);
    if (!meta) return nullptr;
    // Callers build their header from the same bounds less the same 5 units, so the two must
    // change together.
    SetWindowOrgEx(meta, Round(box[1]) - 5, Round(box[0]) - 5, nullptr);
    SelectObject(meta, GetStockObject(NULL_BRUSH));
    SetBkMode(meta, TRANSPARENT);
    gDrawToMetafile = 1;
    if (s->renderStyle != 1) PaintFaces(meta, first, s);
    else DrawLayers(meta, first, &clip, DrawAll, nullptr);
    gDrawToMetafile = 0;
    // Stock objects replace whatever pen and brush the drawing left selected.
    SelectObject(meta, GetStockObject(BLACK_PEN));
    SelectObject(meta, GetStockObject(BLACK_BRUSH));
    HMETAFILE metafile = CloseMetaFile(meta);
    picture->mappingMode = 1;
    // The size counts both edges: left 10 and right 110 give a width of 101.
    picture->width = Round(box[3] - box[1]) + 1;
    picture->height = Round(box[2] - box[0]) + 1;
    picture->metafile = 0;
    return metafile;
}

// Writes the start of the EPS file: the optional preview first, then the header resource and the
// comment lines.
void WriteEpsHeader(HANDLE file, const char* path) {
    gStreamFile = file;
    float box[4];
    LayerBounds(gActiveDocument ? gActiveDocument->firstLayer : nullptr, 0, box);
    // Rounded once and used twice, so the preview's frame and the BoundingBox line agree, apart
    // from the preview's margin of 5.
    const int32_t top = Round(box[0]), left = Round(box[1]), bottom = Round(box[2]), right = Round(box[3]);
    if (MessageBox(gFrameWnd, "Would you like a preview image included in the EPS file?", "Export EPS",
                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
        PreviewPicture picture{};
        HMETAFILE preview = BuildPreviewMetafile(&picture);
        if (preview) {
            // Set again because building the preview runs code that shares this global; the
            // following bytes must reach this file.
            gStreamFile = file;
            WritePlaceableMetafile(preview, MakeHeader(left - 5, top - 5, right + 5, bottom + 5, kPixelUnitsPerInch));
            DeleteMetaFile(preview);
        } else {
            // A preview that cannot be built costs a beep, and the EPS file goes on without it.
            MessageBeep(0);
        }
    }
    WriteNamedResource("hdrs", "EPSHeader", 53, file);
    gStreamFile = file;
    // A null path still writes its line, left empty.
    WriteLine(path ? path : "");
    WriteLine("%%BoundingBox: " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
              " " + std::to_string(bottom));
    for (const char* line : {"%%SuppressDotGainCompensation", "%%EndComments", "%%BeginProlog", "%%EndProlog",
                             "%%BeginSetup", "userdict/Tidelark get begin", "%%EndSetup"})
        WriteLine(line);
}

void WriteEpsSegment(float x1, float y1, float x2, float y2, HANDLE file) {
    std::string out = "newpath\n";
    const float ends[2][2] = {{x1, y1}, {x2, y2}};
    const char* const verbs[2] = {" moveto\n", " lineto\n"};
    // The first end gets moveto and the second lineto. The text is gathered whole and written in
    // one call.
    for (int i = 0; i < 2; ++i) {
        AppendFixed(&out, ends[i][0], 2);
        out += ' ';
        AppendFixed(&out, ends[i][1], 2);
        out += verbs[i];
    }
    // The gsave and grestore pair keeps the pen settings from leaking into what follows. It also
    // brings the path back, so the newpath opening the next segment is what clears it.
    out += "gsave\n0.01 setlinewidth 0 setlinecap 0 setlinejoin 3.86 setmiterlimit 0 0 0 setrgbcolor stroke\n"
           "grestore\n";
    gStreamFile = file;
    WriteStreamBytes(out.data(), static_cast<uint32_t>(out.size()));
}

void WriteEpsTrailer(HANDLE file) { WriteNamedResource("tlrs", "EPSTrailer", 26, file); }

void WriteSelectionMetafile(HANDLE file) {
    gStreamFile = file;
    float box[4];
    // Measured here as well because BuildPreviewMetafile hands back a width and height but no
    // corner. A selection at left 100, top 50 gives 95, 45 as both header corner and window
    // origin.
    LayerBounds(gActiveDocument ? gActiveDocument->firstLayer : nullptr, 1, box);
    PreviewPicture picture{};
    HMETAFILE preview = BuildPreviewMetafile(&picture);
    // Nothing has been written at this point, so a failure leaves the caller's file as it was.
    if (!preview) {
        MessageBeep(0);
        return;
    }
    gStreamFile = file;
    WritePlaceableMetafile(preview, MakeHeader(Round(box[1]) - 5, Round(box[0]) - 5, Round(box[3]) + 5,
                                               Round(box[2]) + 5, kPixelUnitsPerInch));
    DeleteMetaFile(preview);
}
