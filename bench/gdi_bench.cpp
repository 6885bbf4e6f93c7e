// Stroking 50,000 one-pixel segments of random direction into a 1024x768
// surface: the rasteriser with R2_COPYPEN and R2_NOTXORPEN, beside cairo
// stroking the same segments without antialiasing, so the ratio can be read.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/gdi.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSegments = 50000;

struct Segment {
    int x0, y0, x1, y1;
};

// Built on the first call and shared afterwards, so the rasteriser and cairo stroke identical
// segments. The seed is fixed, but the standard leaves the distributions' algorithms open, so
// another standard library may yield other segments.
const std::vector<Segment>& Segments() {
    static std::vector<Segment> segments = [] {
        std::mt19937 rng(20261219);
        std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), len(5, 200);
        std::uniform_real_distribution<double> angle(0, 2 * M_PI);
        std::vector<Segment> s;
        for (int i = 0; i < kSegments; ++i) {
            int x0 = x(rng), y0 = y(rng), l = len(rng);
            double a = angle(rng);
            // The start lies on the surface but the end need not: from x0 = 1000 with length 200
            // and angle 0 the end is x = 1200, past the last column 1023. Clipping is thus part of
            // the measured work.
            s.push_back(Segment{x0, y0, x0 + int(std::lround(l * std::cos(a))), y0 + int(std::lround(l * std::sin(a)))});
        }
        return s;
    }();
    return segments;
}

void Rasteriser(benchmark::State& state, int rop2) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(30, 60, 200));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // With R2_NOTXORPEN a second stroke of the same pixels undoes the first: a screen bit 1 under
    // a pen bit 0 becomes 0, then 1 again. Successive iterations therefore alternate between
    // drawing and erasing.
    SetROP2(dc, rop2);
    const std::vector<Segment>& segments = Segments();
    for (auto _ : state) {
        for (const Segment& s : segments) {
            MoveToEx(dc, s.x0, s.y0, nullptr);
            LineTo(dc, s.x1, s.y1);
        }
        benchmark::DoNotOptimize(GetPixel(dc, 0, 0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
    // The original pen and bitmap go back first, because GDI objects should not be deleted while
    // selected into a DC.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteObject(pen);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void BM_RasteriserCopyPen(benchmark::State& state) {
    Rasteriser(state, R2_COPYPEN);
}
void BM_RasteriserNotXorPen(benchmark::State& state) {
    Rasteriser(state, R2_NOTXORPEN);
}

void BM_CairoNoAntialias(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    // The same colour as the rasteriser's pen, scaled to cairo's range of 0 to 1.
    cairo_set_source_rgb(cr, 30 / 255.0, 60 / 255.0, 200 / 255.0);
    const std::vector<Segment>& segments = Segments();
    for (auto _ : state) {
        for (const Segment& s : segments) {
            // Pixel centres, as the rasteriser places one-pixel lines.
            cairo_move_to(cr, s.x0 + 0.5, s.y0 + 0.5);
            cairo_line_to(cr, s.x1 + 0.5, s.y1 + 0.5);
            // Stroking clears the current path, so each segment is stroked by itself, as LineTo
            // does.
            cairo_stroke(cr);
        }
        // Cairo requires a flush before the pixels of an image surface are read directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

BENCHMARK(BM_RasteriserCopyPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasteriserNotXorPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoNoAntialias)->Unit(benchmark::kMillisecond);
