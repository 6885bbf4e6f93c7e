/*
 * Writes the drawing as a vector file by redrawing it: ExportDrawingToFile points the shared
 * stream globals at a temporary file, writes the header, has DrawLayers run with gExportFormat and
 * gExportFile set, adds the trailer and restores the stream before the file takes its final name.
 * A second route, starting at ExportAllLayersCurves, walks the model itself and turns each pair of
 * neighbouring anchors into lines, leaving the stream set-up to its caller.
 */
#include "exchange/vector_export.h"

#include "editing/wire_frame.h"
#include "exchange/metafile_export.h"
#include "exchange/safe_output.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/output_redirection.h"
#include "model/stream.h"

namespace {

// Header and trailer resources of the formats that nothing selects; none of
// them is among the program's resources.
struct NamedTemplate {
    const char* type;
    const char* name;
    uint32_t size;
};
constexpr NamedTemplate kHpglHeader = {"hdrs", "HPGLHeader", 40};
constexpr NamedTemplate kHpglTrailer = {"tlrs", "HPGLTrailer", 16};
constexpr NamedTemplate kIgesHeader = {"hdrs", "IGESHeader", 328};
constexpr NamedTemplate kIgesTrailer = {"tlrs", "IGESTrailer", 82};

void WriteTemplate(const NamedTemplate& t, HANDLE file) { WriteNamedResource(t.type, t.name, t.size, file); }

// The whole resource.
void WriteWholeResource(const char* type, const char* name, HANDLE file) {
    // The largest 32-bit size lets the clamp in WriteNamedResource settle on the resource's own
    // length.
    WriteNamedResource(type, name, 0xFFFFFFFFu, file);
}

void DrawForExport(uint16_t format, HANDLE file) {
    if (!gActiveDesignView) return;
    HDC dc = GetDC(gActiveDesignView);
    if (!dc) return;
    // The redirection covers just the DrawLayers call. The early returns come before it and the
    // reset right after it, so a later repaint does not find a finished export's handle in
    // gExportFile.
    gExportFormat = format;
    gExportFile = file;
    const RECT clip = {0, 0, 100, 100};
    DrawLayers(dc, gActiveDocument->firstLayer, &clip, DrawAll, nullptr);
    gExportFormat = 0;
    gExportFile = nullptr;
    ReleaseDC(gActiveDesignView, dc);
}

// Points of these two kinds are passed over by the walker, which takes a curve's shape from the
// tangents stored on its anchors.
bool IsControlPoint(const PointRecord* p) { return p->kind == 2 || p->kind == 4; }

}  // namespace

void ExportDrawingToFile(uint16_t format, const char* path) {
    if (!gActiveDocument || !path || !*path) return;
    SafeOutput out;
    if (!BeginSafeOutput(&out, path)) {
        MessageBeep(0);
        return;
    }
    // The export owns the stream for its duration: file mode, buffered.
    HANDLE savedFile = gStreamFile;
    const uint8_t savedMode = gStreamMemoryMode, savedError = gStreamError;
    gStreamMemoryMode = 0;
    gStreamError = 0;
    gStreamFile = out.file;
    BeginStreamFileBuffering();
    WriteVectorExportHeader(format, out.file, path);
    if (gActiveDocument->firstLayer) DrawForExport(format, out.file);
    WriteVectorExportTrailer(format, out.file);
    // The calls in between share this global, so it is set again to make sure that ending the
    // buffering works on the export's own file.
    gStreamFile = out.file;
    // The stream does not go through WriteSafeOutput, so its errors have to be carried into
    // out.failed by hand; FinishSafeOutput then deletes the temporary file instead of replacing
    // the target. This must come before gStreamError is restored.
    if (!EndStreamFileBuffering() || gStreamError) out.failed = true;
    gStreamFile = savedFile;
    gStreamMemoryMode = savedMode;
    gStreamError = savedError;
    if (!FinishSafeOutput(&out)) {
        // Views painted while the box is up draw their lines again instead of
        // handing them to the finished export.
        const uint8_t flat = gExportDxf2D, deep = gExportDxf3D;
        gExportDxf2D = gExportDxf3D = 0;
        ReportFailedExport();
        gExportDxf2D = flat;
        gExportDxf3D = deep;
    }
}

void WriteVectorExportHeader(uint16_t format, HANDLE file, const char* path) {
    switch (format) {
    case kExportDxf: WriteDxfHeader(file); break;
    case kExportHpgl: WriteTemplate(kHpglHeader, file); break;
    case kExportEps: WriteEpsHeader(file, path); break;
    case kExportIges: WriteTemplate(kIgesHeader, file); break;
    default: break;
    }
}

void WriteVectorExportTrailer(uint16_t format, HANDLE file) {
    switch (format) {
    case kExportDxf: WriteDxfTrailer(file); break;
    case kExportHpgl: WriteTemplate(kHpglTrailer, file); break;
    case kExportEps: WriteEpsTrailer(file); break;
    case kExportIges: WriteTemplate(kIgesTrailer, file); break;
    default: break;
    }
}

void WriteDxfHeader(HANDLE file) { WriteWholeResource("hdrs", MAKEINTRESOURCE(1), file); }

void WriteDxfTrailer(HANDLE file) { WriteWholeResource("tlrs", MAKEINTRESOURCE(1), file); }

void WriteNamedResource(const char* type, const char* name, uint32_t size, HANDLE file) {
    gStreamFile = file;
    HRSRC info = FindResource(nullptr, name, type);
    if (!info) return;
    const uint32_t held = SizeofResource(nullptr, info);
    HGLOBAL handle = nullptr;
    const void* bytes = LockNamedResource(type, name, &handle);
    // A size above what the resource holds is cut down, so the copy cannot run past the locked
    // bytes: 328 asked of a 300-byte resource writes 300.
    if (bytes) WriteStreamBytes(bytes, size < held ? size : held);
    FreeNamedResource(handle);
}

const void* LockNamedResource(const char* type, const char* name, HGLOBAL* handle) {
    // Cleared first, so that the caller can pass the handle to FreeNamedResource after any
    // failure.
    if (handle) *handle = nullptr;
    HRSRC info = FindResource(nullptr, name, type);
    if (!info) return nullptr;
    HGLOBAL loaded = LoadResource(nullptr, info);
    if (!loaded) return nullptr;
    if (handle) *handle = loaded;
    return LockResource(loaded);
}

void FreeNamedResource(HGLOBAL handle) {
    if (handle) FreeResource(handle);
}

void ExportAllLayersCurves(LayerRecord* firstLayer, int16_t format, HANDLE file) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) ExportLayerCurves(layer, format, file);
}

void ExportLayerCurves(LayerRecord* layer, int16_t format, HANDLE file) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* object = layer->firstObject; object; object = object->next)
        ExportShapeCurves(object, format, file);
}

void ExportShapeCurves(ObjectRecord* object, int16_t format, HANDLE file) {
    if (!object) return;
    const bool dimension = object->type >= ObjDimensionFirst && object->type <= ObjDimensionLast;
    if (!dimension) {
        PointRecord* first = nullptr;
        PointRecord* previous = nullptr;
        for (PointRecord* p = object->firstPoint; p; p = p->next) {
            // Skipping leaves previous alone, so the segment joins the anchors on both sides of
            // the control points.
            if (IsControlPoint(p)) continue;
            if (previous) ExportHermiteSegment(object, previous, p, format, file);
            else first = p;
            previous = p;
        }
        // With a single anchor previous equals first, and with none both are null; neither case
        // gets a closing segment.
        if (object->closed && first && previous && previous != first)
            ExportHermiteSegment(object, previous, first, format, file);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        ExportShapeCurves(child, format, file);
}

void ExportHermiteSegment(ObjectRecord*, PointRecord* a, PointRecord* b, int16_t format, HANDLE file) {
    // All four tangent components must be exactly zero. One nonzero component at either end sends
    // the segment to the sampled curve.
    if (a->outTangent[0] == 0.0f && a->outTangent[1] == 0.0f && b->inTangent[0] == 0.0f &&
        b->inTangent[1] == 0.0f) {
        ExportMoveTo(a->position[0], a->position[1], format, file);
        ExportLine2D(a->position[0], a->position[1], b->position[0], b->position[1], format, file);
        return;
    }
    int steps = 10;
    if (gActiveDocument && gActiveDocument->settings) steps = gActiveDocument->settings->curveSteps;
    if (steps < 1) steps = 1;  // a stored count below one would never end the walk
    float c[2][4];
    // x and y are separate cubics in the same parameter, each built from its own end positions and
    // tangents.
    for (int axis = 0; axis < 2; ++axis)
        ComputeHermiteCoefficients(a->position[axis], a->outTangent[axis], b->position[axis], b->inTangent[axis],
                                   &c[axis][0], &c[axis][1], &c[axis][2], &c[axis][3]);
    // The limit lies one step past 1 so that the end point is included. With 4 steps it is 1.25: t
    // takes 0, 0.25, 0.5, 0.75 and 1, then 1.25 stops the loop, giving four lines.
    const float n = static_cast<float>(steps), end = 1.0f + 1.0f / n;
    float lastX = 0.0f, lastY = 0.0f;
    for (int i = 0;; ++i) {
        const float t = static_cast<float>(i) / n;
        if (!(t < end)) break;
        const float t2 = t * t, t3 = t2 * t;
        const float x = EvaluateCubic(c[0][0], c[0][1], c[0][2], c[0][3], t, t2, t3);
        const float y = EvaluateCubic(c[1][0], c[1][1], c[1][2], c[1][3], t, t2, t3);
        // The first sample has no predecessor, so it only moves the pen; lastX and lastY hold real
        // values from then on.
        if (i == 0) ExportMoveTo(x, y, format, file);
        else ExportLine2D(lastX, lastY, x, y, format, file);
        lastX = x, lastY = y;
    }
}

void ExportMoveTo(float x, float y, int16_t format, HANDLE file) {
    if (format == kExportHpgl) WriteHpglPenUp(x, y, file);
}
