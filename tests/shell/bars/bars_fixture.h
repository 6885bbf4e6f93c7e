// The frame with a new design, and the pixels of its toolbar, view strip,
// status bar and readout pane compared with the pictures as loaded.
#pragma once

#include <png.h>

#include <string>
#include <vector>

#include "model/window_wrappers.h"
#include "shell/readouts.h"
#include "shell/toolboxes/fixture.h"
#include "shell/view_strip.h"

namespace {

using Pixels = std::vector<COLORREF>;

// A picture as the bars load it: mapped to the 3D colours.
struct Loaded {
    int width = 0, height = 0;
    Pixels pixels;
};

inline Loaded LoadMapped(int id) {
    Loaded out;
    HBITMAP image =
        static_cast<HBITMAP>(LoadImage(gInstance, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (!image) return out;
    BITMAP info = {};
    GetObject(image, sizeof info, &info);
    out.width = info.bmWidth, out.height = info.bmHeight;
    Canvas canvas(out.width, out.height);
    DrawBitmapAt(canvas.dc(), image, 0, 0);
    DeleteObject(image);
    out.pixels = canvas.Pixels();
    return out;
}

// Pixels of a window's client area, row by row.
inline Pixels Grab(HWND window, int left, int top, int width, int height) {
    Pixels out;
    HDC dc = GetDC(window);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) out.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
    ReleaseDC(window, dc);
    return out;
}

inline COLORREF PixelAt(HWND window, int x, int y) { return Grab(window, x, y, 1, 1)[0]; }

inline void WritePng(const std::string& path, const Pixels& pixels, int width, int height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width), image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb;
    for (COLORREF c : pixels) rgb.insert(rgb.end(), {png_byte(c), png_byte(c >> 8), png_byte(c >> 16)});
    png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

// The columns [0, width) and rows [top, height) of picture id as the window
// shows them at (x, y); on a difference the window's pixels, the picture
// and a diff (red where they differ) go to the test output folder.
inline void ExpectPictureAt(HWND window, int id, int x, int y, int width = 0, int height = 0, int top = 0) {
    const Loaded picture = LoadMapped(id);
    ASSERT_GT(picture.width, 0) << "no picture " << id;
    if (!width) width = picture.width;
    if (!height) height = picture.height;
    const Pixels actual = Grab(window, x, y, width, height);
    Pixels expected, diff;
    int differing = 0;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const COLORREF e = picture.pixels[size_t(row * picture.width + col)], a = actual[size_t(row * width + col)];
            if (row < top) continue;
            expected.push_back(e);
            differing += e != a;
            diff.push_back(e == a ? (a >> 2 & 0x3F3F3F) + 0xA0A0A0 : 0x0000FF);
        }
    EXPECT_EQ(differing, 0) << "picture " << id << " at " << x << ", " << y;
    if (differing) {
        const std::string base = std::string(CARVETTE_TEST_OUTPUT_DIR) + "/bars-" + std::to_string(id) + "-" +
                                 std::to_string(x) + "-" + std::to_string(y);
        std::system(("mkdir -p '" + std::string(CARVETTE_TEST_OUTPUT_DIR) + "'").c_str());
        WritePng(base + ".png", expected, width, height);
        WritePng(base + ".actual.png", actual, width, height);
        WritePng(base + ".diff.png", diff, width, height);
    }
}

class Bars : public Desk {
protected:
    void SetUp() override {
        Desk::SetUp();
        if (HasFatalFailure()) return;
        strip = gActiveDocument->viewStripWnd;
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(gReadoutWnd, nullptr);
        ASSERT_NE(gStatusBarWnd, nullptr);
        gViewMenuOpen = 0;
        gMetricMode = 0;
        Pump();
    }

    static void Repaint(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

    // The toolbar's first row lies above the frame's client area.
    static void ExpectOnToolbar(int id, int x, int width = 0, int height = 0) {
        ExpectPictureAt(gToolbarWnd, id, x, 0, width, height, 1);
    }

    static COLORREF Sys(int index) { return GetSysColor(index) & 0xFFFFFF; }

    // The screen point of a toolbar client point.
    static POINT OnToolbar(int x, int y) {
        POINT p = {x, y};
        ClientToScreen(gToolbarWnd, &p);
        return p;
    }

    // A click on a toolbar point. Its press is tracked by polls that read
    // the input ahead: pads after the release keep them from the answer.
    static void ClickToolbar(int x, int y, std::initializer_list<WORD> answer = {}) {
        const POINT at = OnToolbar(x, y);
        Sleep(1000);  // never a double-click with the press before
        SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at.x, at.y);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        for (int i = 0; i < 8; ++i) SendMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        for (int i = 0; i < 4; ++i) SendMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        Answer(answer);
        Pump();
    }

    // Closes the design without asking.
    void CloseDesign() {
        gFrameClosing = 1;
        Command(9000);
        gFrameClosing = 0;
        ASSERT_EQ(gActiveDocument, nullptr);
    }

    HWND strip = nullptr;
};

}  // namespace
