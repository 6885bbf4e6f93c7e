// One-pixel lines on random segments, pens, ROP2 modes, origins and clip
// regions, on bitmaps and on a window, checked pixel by pixel against a plain
// model of the line rules: the error-term walk from the first point with the
// end point left out, the dash count running on along a polyline, each pixel
// tested against what can be seen.
#include "gdi_test_util.h"
#include "platform/internal/gdi.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

namespace {

// Bit i of the mode index minus one is the result for pen bit (i & 2), destination bit (i & 1).
COLORREF Rop2Model(int mode, COLORREF d, COLORREF p) {
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i)
        if (((mode - 1) >> i) & 1) r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
    return r & 0xFFFFFFu;
}

bool DashOnModel(int style, int index) {
    std::vector<int> runs;
    switch (style) {
    case PS_DASH: runs = {18, 6}; break;
    case PS_DOT: runs = {3, 3}; break;
    case PS_DASHDOT: runs = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: runs = {9, 3, 3, 3, 3, 3}; break;
    default: return true;
    }
    int period = 0;
    for (int r : runs) period += r;
    int at = index % period;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (at < runs[i]) return i % 2 == 0;
        at -= runs[i];
    }
    return true;
}

struct LineSetup {
    int width = 0, height = 0;
    bool mono = false;
    POINT windowOrg{0, 0};
    std::function<bool(int, int)> visible;  // device coordinates
    const PlatformSurface* surface = nullptr;  // read straight from here when set, device (0, 0) at origin
    POINT origin{0, 0};
    const char* target = "";
    int style = PS_SOLID, penWidth = 1, rop2 = R2_COPYPEN, bkMode = TRANSPARENT;
    COLORREF pen = 0, bk = 0;
};

// The model's picture: what GetPixel reads, row by row, with 0 where nothing can be seen.
struct Model {
    const LineSetup& s;
    std::vector<COLORREF> px;
    COLORREF on, off;

    void Plot(long long x, long long y, COLORREF c) {
        if (x < 0 || y < 0 || x >= s.width || y >= s.height || !s.visible(int(x), int(y))) return;
        COLORREF& d = px[size_t(y) * size_t(s.width) + size_t(x)];
        d = Rop2Model(s.rop2, d, c);
    }
    // Logical points to device ones; *index counts the pixels walked.
    void Segment(POINT a, POINT b, int* index) {
        long long x0 = a.x - s.windowOrg.x, y0 = a.y - s.windowOrg.y;
        long long x1 = b.x - s.windowOrg.x, y1 = b.y - s.windowOrg.y;
        long long dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        long long err = dx + dy, x = x0, y = y0;
        while (x != x1 || y != y1) {
            if (DashOnModel(s.style, (*index)++)) Plot(x, y, on);
            else if (s.bkMode == OPAQUE) Plot(x, y, off);
            long long e2 = 2 * err;
            if (e2 >= dy) err += dy, x += sx;
            if (e2 <= dx) err += dx, y += sy;
        }
    }
};

std::string Describe(const LineSetup& s, const std::string& op) {
    std::ostringstream out;
    out << op << " on " << s.target << " " << s.width << "x" << s.height << (s.mono ? " mono" : "") << ", origin "
        << s.windowOrg.x << "," << s.windowOrg.y << ", style " << s.style << " width " << s.penWidth << ", rop "
        << s.rop2 << ", bk mode " << s.bkMode;
    return out.str();
}

using Pick = std::function<int(int, int)>;

// A random pen, drawing mode and window origin.
void RandomPen(LineSetup* s, const Pick& pick) {
    const int styles[] = {PS_SOLID, PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
    s->windowOrg = POINT{pick(-20, 20), pick(-20, 20)};
    s->style = styles[pick(0, 6)];
    s->penWidth = pick(0, 1);
    s->rop2 = pick(R2_BLACK, R2_WHITE);
    s->bkMode = pick(0, 1) ? OPAQUE : TRANSPARENT;
    s->pen = COLORREF(pick(0, 0xFFFFFF));
    s->bk = COLORREF(pick(0, 0xFFFFFF));
}

void Noise(HDC dc, const LineSetup& s, unsigned seed) {
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) SetPixel(dc, x, y, COLORREF((seed = seed * 1103515245u + 12345u) >> 8) & 0xFFFFFF);
}

// Eight random lines and polylines with s's pen on dc, each checked against the model.
void DrawAndCheck(HDC dc, const LineSetup& s, const Pick& pick) {
    SetWindowOrgEx(dc, s.windowOrg.x, s.windowOrg.y, nullptr);
    HPEN pen = CreatePen(s.style, s.penWidth, s.pen);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetROP2(dc, s.rop2);
    SetBkMode(dc, s.bkMode);
    SetBkColor(dc, s.bk);
    auto read = [&] {
        std::vector<COLORREF> px;
        SetWindowOrgEx(dc, 0, 0, nullptr);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                if (!s.visible(x, y)) px.push_back(0);
                else if (!s.surface) px.push_back(GetPixel(dc, x, y));
                else {
                    const uint32_t p = s.surface->pixels[size_t(y + s.origin.y) * size_t(s.surface->width) + size_t(x + s.origin.x)];
                    px.push_back(RGB(p >> 16, p >> 8, p));
                }
            }
        SetWindowOrgEx(dc, s.windowOrg.x, s.windowOrg.y, nullptr);
        return px;
    };
    Model model{s, read(), GetNearestColor(dc, s.pen), GetNearestColor(dc, s.bk)};
    // Mostly on and around the bitmap, now and then far outside it.
    auto coord = [&](int size) { return pick(0, 9) == 0 ? pick(-32000, 32000) : pick(-30, size + 30); };
    for (int op = 0; op < 8; ++op) {
        std::ostringstream what;
        if (s.style == PS_NULL) {
            // A null pen draws nothing at all.
            MoveToEx(dc, coord(s.width), coord(s.height), nullptr);
            LineTo(dc, coord(s.width), coord(s.height));
            what << "null-pen line";
        } else if (pick(0, 2)) {
            POINT a{coord(s.width), coord(s.height)}, b{coord(s.width), coord(s.height)};
            MoveToEx(dc, a.x, a.y, nullptr);
            LineTo(dc, b.x, b.y);
            int index = 0;
            model.Segment(a, b, &index);
            what << "line " << a.x << "," << a.y << " to " << b.x << "," << b.y;
        } else {
            std::vector<POINT> pts(size_t(pick(2, 6)));
            what << "polyline";
            for (POINT& p : pts) {
                p = POINT{coord(s.width), coord(s.height)};
                what << " " << p.x << "," << p.y;
            }
            Polyline(dc, pts.data(), int(pts.size()));
            int index = 0;
            for (size_t i = 0; i + 1 < pts.size(); ++i) model.Segment(pts[i], pts[i + 1], &index);
        }
        ASSERT_EQ(DiffText(model.px, read(), s.width), "") << Describe(s, what.str());
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SetWindowOrgEx(dc, 0, 0, nullptr);
}

TEST(RandomLines, OnBitmapsWithAndWithoutClipRegions) {
    std::mt19937 rng(4711);
    const Pick pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 240; ++trial) {
        LineSetup s;
        s.target = "bitmap";
        s.width = pick(1, 70);
        s.height = pick(1, 50);
        s.mono = trial % 5 == 4;
        RandomPen(&s, pick);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(s.width, s.height, 1, s.mono ? 1 : 32, nullptr);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        Noise(dc, s, unsigned(rng()));
        HRGN clip = nullptr;
        if (trial % 3 == 1) {
            // Two overlapping boxes with a hole: several clip rectangles per band.
            clip = CreateRectRgn(pick(-5, 20), pick(-5, 15), pick(10, 75), pick(8, 55));
            HRGN other = CreateRectRgn(pick(-5, 40), pick(-5, 30), pick(20, 75), pick(20, 55));
            HRGN hole = CreateRectRgn(pick(0, 30), pick(0, 20), pick(10, 60), pick(10, 45));
            CombineRgn(clip, clip, other, RGN_OR);
            CombineRgn(clip, clip, hole, RGN_DIFF);
            SelectClipRgn(dc, clip);
            DeleteObject(other);
            DeleteObject(hole);
            s.target = "clipped bitmap";
        }
        s.visible = [clip](int x, int y) { return !clip || PtInRegion(clip, x, y); };
        DrawAndCheck(dc, s, pick);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        if (clip) DeleteObject(clip);
        DeleteDC(dc);
        if (HasFatalFailure()) return;
    }
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A frame's DC, clipped around two overlapping children: its visible area is
// several rectangles on the window surface, which reports what changed.
TEST(RandomLines, OnAWindowAroundItsChildren) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "RandomLinesFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND frame = CreateWindowEx(0, "RandomLinesFrame", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 70, 50,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    CreateWindowEx(0, "RandomLinesFrame", "", WS_CHILD | WS_VISIBLE, 10, 8, 30, 20, frame, nullptr, nullptr, nullptr);
    CreateWindowEx(0, "RandomLinesFrame", "", WS_CHILD | WS_VISIBLE, 25, 20, 30, 25, frame, nullptr, nullptr, nullptr);
    HDC dc = GetDC(frame);
    PlatformSurface* surface = nullptr;
    POINT origin{};
    std::vector<RECT> clip;
    ASSERT_TRUE(PlatformDCTarget(dc, &surface, &origin, &clip));
    EXPECT_GT(clip.size(), 2u);
    std::mt19937 rng(815);
    const Pick pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 60 && !HasFatalFailure(); ++trial) {
        LineSetup s;
        s.target = "window";
        s.width = 70;
        s.height = 50;
        s.surface = surface;
        s.origin = origin;
        s.visible = [&](int x, int y) {
            for (const RECT& r : clip)
                if (x + origin.x >= r.left && x + origin.x < r.right && y + origin.y >= r.top && y + origin.y < r.bottom)
                    return true;
            return false;
        };
        RandomPen(&s, pick);
        Noise(dc, s, unsigned(rng()));
        DrawAndCheck(dc, s, pick);
    }
    ReleaseDC(frame, dc);
    DestroyWindow(frame);
}

}  // namespace
