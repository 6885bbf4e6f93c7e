// The wire-frame walk over 10,000 objects (rectangles, extruded boxes and
// ovals) through the 3D camera onto a 1024x768 DC, beside cairo stroking the
// same pixel segments (taken once from the walk redirected into a metafile;
// one path and stroke per object, no antialiasing), so the ratio can be read.
// A drag step on the view's own DC (the selected object erased and drawn
// again moved) is read as a ratio of the repaint on that DC.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/output_redirection.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/shapes.h"
#include "platform/win32.h"
#include "render3d/view_colors.h"
#include "views_design.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Segment {
    int x0, y0, x1, y1;
};

// Segments of one object (one pen selection in the metafile each).
using ObjectSegments = std::vector<Segment>;

struct Scene {
    DesignSettings* settings = nullptr;
    DocumentContext document{};
    LayerRecord* layer = nullptr;
    ObjectRecord* selected = nullptr;
    std::vector<ObjectSegments> segments;

    Scene() {
        layer = views_design::StartDocument(&document);
        settings = document.settings;
        selected = views_design::Build(layer);
        gWireColor[0] = 0x0000, gWireColor[1] = 0x4040, gWireColor[2] = 0x8888;
        ReadSegments();
    }

    // The walk redirected into a memory metafile, split at each object's pen.
    void ReadSegments() {
        HDC meta = CreateMetaFile(nullptr);
        gOutputDC = meta;
        gDrawToOutputDC = 1;
        DrawLayers(meta, layer, nullptr, DrawAll, nullptr);
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        HMETAFILE metafile = CloseMetaFile(meta);
        struct State {
            int x = 0, y = 0;
            std::vector<ObjectSegments>* out;
        } state{0, 0, &segments};
        HDC screen = CreateCompatibleDC(nullptr);
        EnumMetaFile(
            screen, metafile,
            [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM param) -> int {
                auto* s = reinterpret_cast<State*>(param);
                const int y = int16_t(r->rdParm[0]), x = int16_t((&r->rdParm[0])[1]);
                if (r->rdFunction == META_CREATEPENINDIRECT) {
                    s->out->emplace_back();
                } else if (r->rdFunction == META_MOVETO) {
                    s->x = x, s->y = y;
                } else if (r->rdFunction == META_LINETO && !s->out->empty()) {
                    s->out->back().push_back(Segment{s->x, s->y, x, y});
                    s->x = x, s->y = y;
                }
                return 1;
            },
            LPARAM(&state));
        DeleteDC(screen);
        DeleteMetaFile(metafile);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

size_t SegmentCount() {
    size_t n = 0;
    for (const ObjectSegments& o : TheScene().segments) n += o.size();
    return n;
}

// A DC on a 1024x768 bitmap, the scene centred.
struct MemoryCanvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    MemoryCanvas() {
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        SetWindowOrgEx(dc, -kWidth / 2, -kHeight / 2, nullptr);
    }
    ~MemoryCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// A visible view window with its own DC, as the design view class keeps one.
struct ViewWindow {
    HWND window = nullptr;
    HDC dc = nullptr;
    ViewWindow() {
        WNDCLASS wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "WireFrameBenchView";
        RegisterClass(&wc);
        window = CreateWindow("WireFrameBenchView", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                              nullptr, nullptr, nullptr, nullptr);
        dc = GetDC(window);
        SetWindowOrgEx(dc, -kWidth / 2, -kHeight / 2, nullptr);
    }
    ~ViewWindow() {
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
};

void BM_DrawLayers(benchmark::State& state) {
    Scene& scene = TheScene();
    MemoryCanvas canvas;
    for (auto _ : state) {
        DrawLayers(canvas.dc, scene.layer, nullptr, DrawAll, nullptr);
        benchmark::DoNotOptimize(GetPixel(canvas.dc, 0, 0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(SegmentCount()));
}

void BM_CairoSameSegments(benchmark::State& state) {
    Scene& scene = TheScene();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, 0, 64 / 255.0, 136 / 255.0);
    cairo_translate(cr, kWidth / 2, kHeight / 2);
    for (auto _ : state) {
        for (const ObjectSegments& object : scene.segments) {
            for (const Segment& s : object) {
                // Pixel centres, as the rasteriser places one-pixel lines.
                cairo_move_to(cr, s.x0 + 0.5, s.y0 + 0.5);
                cairo_line_to(cr, s.x1 + 0.5, s.y1 + 0.5);
            }
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(SegmentCount()));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_RepaintOnView(benchmark::State& state) {
    Scene& scene = TheScene();
    ViewWindow view;
    for (auto _ : state) {
        DrawLayers(view.dc, scene.layer, nullptr, DrawAll, nullptr);
        benchmark::DoNotOptimize(GetPixel(view.dc, 0, 0));
    }
}

// One step of a move drag: the preview at the old offset erased, at the new
// one drawn, inverted.
void BM_DragStepOnView(benchmark::State& state) {
    Scene& scene = TheScene();
    ViewWindow view;
    DrawLayers(view.dc, scene.layer, nullptr, DrawAll, nullptr);
    DragRecord drag{};
    const uint32_t flags = DrawSelectedOnly | DrawInverted | PreviewMove;
    DrawLayers(view.dc, scene.layer, nullptr, flags, &drag);
    float step = 0;
    for (auto _ : state) {
        DrawLayers(view.dc, scene.layer, nullptr, flags, &drag);
        step = step > 40 ? 0 : step + 1;
        drag.currentX = step;
        drag.currentY = step / 2;
        DrawLayers(view.dc, scene.layer, nullptr, flags, &drag);
        benchmark::DoNotOptimize(GetPixel(view.dc, 0, 0));
    }
}

}  // namespace

BENCHMARK(BM_DrawLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoSameSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOnView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepOnView)->Unit(benchmark::kMillisecond);
