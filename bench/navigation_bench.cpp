// One frame of a fly-around drag over the 10,000-object design (grids and
// wire frame into the monochrome back buffer, then the copy to the view),
// timed between the copies of a queued drag, against DrawLayers of the same
// design into a colour memory DC of the view's size; "ratio" is the frame
// over DrawLayers. Run with CARVETTE_BACKEND=headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "platform/win32.h"
#include "render3d/navigation.h"
#include "render3d/view_colors.h"
#include "views_design.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMoves = 6;

using Clock = std::chrono::steady_clock;
// The times of the copies to the view in the current drag, emptied before each drag; the frame
// time is worked out from the gaps between them.
std::vector<Clock::time_point> gCopies;

void NoteCopy(HDC) { gCopies.push_back(Clock::now()); }

struct NavigationScene {
    DocumentContext document{};
    LayerRecord* layer = nullptr;
    HWND view = nullptr;

    NavigationScene() {
        layer = views_design::StartDocument(&document);
        views_design::Build(layer);
        document.settings->gridVisible = 1;
        document.settings->renderStyle = 1;
        document.settings->viewMode = 1;
        WNDCLASS wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "NavigationBenchView";
        RegisterClass(&wc);
        view = CreateWindow("NavigationBenchView", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                            nullptr, nullptr, nullptr, nullptr);
        gActiveDesignView = view;
        gCurrentTool = ToolFlyAround;
        gNavigationFrameHook = NoteCopy;
    }

    // Button events carry no move flag, so their zero coordinates do not shift the pointer.
    static void Mouse(DWORD flags, int x, int y) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = x, in.mi.dy = y;
        in.mi.dwFlags = flags;
        SendInput(1, &in, sizeof in);
    }
    // A drag of kMoves steps, each held for one loop iteration's polls.
    static void QueueDrag() {
        // The whole drag is queued before the fly-around starts, so press, moves and release are
        // already waiting when it polls. Each of the six steps is sent three times, 18 moves in
        // all, ending at (512, 406).
        const DWORD move = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        Mouse(move, 500, 400);
        Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0);
        for (int i = 1; i <= kMoves; ++i)
            for (int k = 0; k < 3; ++k) Mouse(move, 500 + 2 * i, 400 + i);
        Mouse(MOUSEEVENTF_LEFTUP, 0, 0);
        // The final position is repeated after the release, so that polls still find input there.
        for (int k = 0; k < 3; ++k) Mouse(move, 500 + 2 * kMoves, 400 + kMoves);
    }
};

// Built once, because the library may call the benchmark function several times while choosing an
// iteration count, and the window class and the design are needed just once.
NavigationScene& Scene() {
    static NavigationScene scene;
    return scene;
}

double DrawLayersSeconds(LayerRecord* layer) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ReleaseDC(nullptr, screen);
    // Puts logical (0, 0) on pixel (512, 384), the middle of the bitmap; the clip below covers the
    // same area in logical units.
    SetWindowOrgEx(dc, -kWidth / 2, -kHeight / 2, nullptr);
    const RECT clip = {-kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2};
    const auto start = Clock::now();
    DrawLayers(dc, layer, &clip, 1, nullptr);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return seconds;
}

void BM_NavigationFrameAgainstDrawLayers(benchmark::State& state) {
    NavigationScene& scene = Scene();
    double frames = 0, layers = 0;
    for (auto _ : state) {
        // The drag turns the camera, so each iteration starts again from the same angles to draw
        // comparable frames.
        gViewTilt = 20.0f, gViewTurn = 330.0f;
        gCopies.clear();
        NavigationScene::QueueDrag();
        FlyAroundControlled();
        // One interval needs two copies; with fewer, the average below would divide by zero or
        // read an empty list.
        if (gCopies.size() < 2) {
            state.SkipWithError("the drag drew fewer than two frames");
            break;
        }
        // The mean gap between copies: seven copies enclose six frames. What happens before the
        // first copy and after the last is left out.
        const double frame =
            std::chrono::duration<double>(gCopies.back() - gCopies.front()).count() / (gCopies.size() - 1);
        state.SetIterationTime(frame);
        frames += frame;
        layers += DrawLayersSeconds(scene.layer);
    }
    // Both sums cover the same iterations, so their quotient is the ratio of the means. The test
    // keeps a skipped run from dividing by zero.
    if (layers > 0) state.counters["ratio"] = frames / layers;
}
BENCHMARK(BM_NavigationFrameAgainstDrawLayers)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
