// Switching the symbol bar to "Fabric": 135 entries made and painted, each
// reading its preview file, against 135 plain child windows made and
// painted by copying the same pictures from memory DCs loaded beforehand;
// "ratio" is the bar over the plain windows. Run with CARVETTE_BACKEND=headless.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "library/symbol_bar.h"
#include "model/document.h"
#include "model/texture_names.h"
#include "shell/shell_state.h"
#include "platform/win32.h"
#include "views_design.h"

namespace {

constexpr int kFirst = 1700;
constexpr int kCount = 135;
constexpr int kSide = 53;

using Clock = std::chrono::steady_clock;

// Entry i belongs to the window whose control id is i + 1.
std::vector<HDC> gPictures;  // one memory DC per entry of the plain windows

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // The ids run from 1 to 135. An id of 0 would give -1, which becomes a huge size_t and fails
    // the bounds test. BeginPaint and EndPaint run even then, since WM_PAINT keeps coming until
    // the window is validated.
    const size_t i = size_t(GetDlgCtrlID(hwnd) - 1);
    if (i < gPictures.size()) BitBlt(dc, 0, 0, kSide, kSide, gPictures[i], 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
    return 0;
}

void WriteBmp(const std::string& path, int seed) {
    // BMP rows are padded to a multiple of four bytes: 53 * 3 = 159 rounds up to 160, so the
    // pixels take 8,480 bytes and the file 8,534.
    const uint32_t stride = (kSide * 3 + 3) & ~3u, size = stride * kSide;
    std::vector<unsigned char> file(54 + size, 0);
    // Stores the low n bytes of v with the lowest first, as BMP expects: 8,534 is 0x2156 and is
    // written as 56 21 00 00.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    // File size, pixel offset, header size, width and height, then one plane, 24 bits per pixel
    // and the image size. The fields not set stay zero, which for the compression field means
    // uncompressed.
    put(2, uint32_t(file.size()), 4), put(10, 54, 4), put(14, 40, 4), put(18, kSide, 4), put(22, kSide, 4);
    put(26, 1, 2), put(28, 24, 2), put(34, size, 4);
    // The seed shifts the byte pattern; since 13 is odd and the 135 seeds are consecutive, no two
    // files hold the same pixels.
    for (uint32_t i = 54; i < file.size(); ++i) file[i] = uint8_t(i * 7 + uint32_t(seed) * 13);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// gWorkingDir points into `dir` and the active document is a member, so the scene has to outlive
// all use of the bar; Scene() keeps it in a static for that.
struct BarScene {
    std::string dir;
    DocumentContext document{};
    HWND holder = nullptr;  // the bar's and the plain column's parent

    BarScene() {
        char tmpl[] = "/tmp/carvette-symbar-bench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        gWorkingDir = const_cast<char*>(dir.c_str());
        views_design::StartDocument(&document);
        for (int n = kFirst; n < kFirst + kCount; ++n) {
            char path[4096] = "";
            GetTexturePreviewPath(n, path, sizeof path);
            std::string file = path;
            for (char& c : file)
                if (c == '\\') c = '/';
            // The path arrives with backslashes, which are ordinary characters in a file name
            // here, so they are turned round before the parent folder is cut off and created.
            std::system(("mkdir -p '" + file.substr(0, file.rfind('/')) + "'").c_str());
            WriteBmp(file, n);
        }
        const struct {
            WNDPROC proc;
            const char* name;
        } classes[] = {{SymBarWndProc, "SymBarClass"},
                       {SymEntryWndProc, "SymEntryClass"},
                       {PlainProc, "PlainPictureClass"},
                       {DefWindowProc, "BarBenchHolder"}};
        for (const auto& c : classes) {
            WNDCLASS wc = {};
            wc.style = CS_OWNDC;
            wc.cbWndExtra = sizeof(LONG_PTR);
            // A system colour index plus one, cast to a brush, is the form in which a window class
            // accepts a system colour as its background.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpfnWndProc = c.proc;
            wc.lpszClassName = c.name;
            RegisterClass(&wc);
        }
        // Tall enough that every entry is visible and painted.
        holder = CreateWindow("BarBenchHolder", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 2 * kSide,
                              kCount * 52 + 8, nullptr, nullptr, nullptr, nullptr);
        gSymBarWnd = CreateWindow("SymBarClass", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, 0, 0, kSide,
                                  kCount * 52 + 4, holder, nullptr, nullptr, nullptr);
        // Points the bar at textures 1700 to 1834, the numbers whose preview files were written
        // above.
        gCatalogueKind = CatTextures;
        gTextureCategoryFirst = kFirst;
        gTextureCategoryCount = kCount;
        HDC screen = GetDC(nullptr);
        for (int i = 0; i < kCount; ++i) {
            HDC dc = CreateCompatibleDC(screen);
            // The bitmap stays selected in its DC, from which the plain windows later copy it.
            SelectObject(dc, CreateCompatibleBitmap(screen, kSide, kSide));
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) SetPixel(dc, x, y, RGB(x * 4, y * 4, i));
            gPictures.push_back(dc);
        }
        ReleaseDC(nullptr, screen);
    }
    ~BarScene() { std::system(("rm -rf '" + dir + "'").c_str()); }
};

BarScene& Scene() {
    static BarScene scene;
    return scene;
}

double FabricSeconds() {
    const auto start = Clock::now();
    FillSymbolBarSwatches();
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the entries;
    // without them the painting could wait in the queue and escape the timing.
    RedrawWindow(gSymBarWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double PlainSeconds(HWND holder) {
    const auto start = Clock::now();
    std::vector<HWND> windows;
    // The windows are 53 pixels high but 52 apart, so neighbours share one row: the first covers
    // rows -1 to 51 and the second begins at 51. They stand at x = 53, next to the bar, so neither
    // column covers the other.
    for (int i = 1; i <= kCount; ++i)
        windows.push_back(CreateWindow("PlainPictureClass", "", WS_CHILD | WS_VISIBLE | WS_BORDER, kSide, -1 + 52 * (i - 1),
                                       kSide, kSide, holder, reinterpret_cast<HMENU>(intptr_t(i)), nullptr, nullptr));
    for (HWND w : windows) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Taken before the windows are destroyed, so that the figure covers creation and painting
    // alone.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (HWND w : windows) DestroyWindow(w);
    return seconds;
}

void BM_FabricColumnAgainstPlainPictureWindows(benchmark::State& state) {
    BarScene& scene = Scene();
    double bar = 0, plain = 0;
    for (auto _ : state) {
        const double seconds = FabricSeconds();
        // Just the bar's time is reported as the iteration time; the plain windows enter through
        // the ratio alone.
        state.SetIterationTime(seconds);
        bar += seconds;
        plain += PlainSeconds(scene.holder);
    }
    // A column with another number of entries would make the comparison with 135 plain windows
    // meaningless, so the run is then marked as failed.
    if (gSymEntryCount != kCount) state.SkipWithError("the column does not hold 135 entries");
    if (plain > 0) state.counters["ratio"] = bar / plain;
}
BENCHMARK(BM_FabricColumnAgainstPlainPictureWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
