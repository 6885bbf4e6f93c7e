// The hit test of a press on empty space (the selected-only pass, then the
// full one, as the design view runs them) over the 10,000-object design of
// the view benchmarks, beside the full repaint of that design on a
// 1024 x 768 DC, so the ratio can be read: the press should cost at most a
// tenth of the repaint.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "editing/hit_testing.h"
#include "editing/wire_frame.h"
#include "model/document.h"
#include "platform/win32.h"
#include "render3d/view_colors.h"
#include "views_design.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct PressScene {
    DocumentContext document{};
    LayerRecord* layer = nullptr;

    PressScene() {
        layer = views_design::StartDocument(&document);
        views_design::Build(layer);
        gWireColor[0] = 0x0000, gWireColor[1] = 0x4040, gWireColor[2] = 0x8888;
    }
};

PressScene& TheScene() {
    static PressScene scene;
    return scene;
}

bool PressEmptySpace(LayerRecord* layer, HitRecord* hit) {
    *hit = HitRecord{};
    hit->pixelX = kWidth / 2 - 6;  // a corner of the view, logical pixels
    hit->pixelY = kHeight / 2 - 6;
    return HitTestObjects(layer, hit, 1, nullptr, 0) || HitTestObjects(layer, hit, 0, nullptr, 0);
}

void BM_HitTestEmptySpace(benchmark::State& state) {
    PressScene& scene = TheScene();
    HitRecord hit;
    if (PressEmptySpace(scene.layer, &hit)) {
        state.SkipWithError("the press point is not empty");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(PressEmptySpace(scene.layer, &hit));
    state.SetItemsProcessed(int64_t(state.iterations()) * views_design::kObjects);
}

void BM_FullRepaintBeside(benchmark::State& state) {
    PressScene& scene = TheScene();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetWindowOrgEx(dc, -kWidth / 2, -kHeight / 2, nullptr);
    for (auto _ : state) {
        PatBlt(dc, -kWidth / 2, -kHeight / 2, kWidth, kHeight, WHITENESS);
        DrawLayers(dc, scene.layer, nullptr, DrawAll, nullptr);
        benchmark::DoNotOptimize(GetPixel(dc, 0, 0));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

BENCHMARK(BM_HitTestEmptySpace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintBeside)->Unit(benchmark::kMillisecond);
