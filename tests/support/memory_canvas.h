// A white 32-bit memory DC and readers of its pixels.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/win32.h"

// Gives drawing code an off-screen surface whose result can be checked pixel by pixel. The
// constructor selects a 32-bit bitmap into a memory DC and whitens it, callers draw through dc(),
// and Count works on the row-by-row copy that Pixels builds from At.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
        old_ = SelectObject(dc_, bitmap_);
        PatBlt(dc_, 0, 0, width, height, WHITENESS);
    }
    ~Canvas() {
        // The DC's first bitmap goes back in because GDI does not delete one that is still
        // selected.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0x00FFFFFF; }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) out.push_back(At(x, y));
        return out;
    }
    int Count(COLORREF colour) const {
        const std::vector<COLORREF> all = Pixels();
        return int(std::count(all.begin(), all.end(), colour));
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};
