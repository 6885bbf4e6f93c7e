// A memory DC over a colour bitmap, and pixel helpers for the rasteriser tests.
#pragma once

#include "platform/gdi.h"

#include <string>
#include <vector>

struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0, height = 0;
    Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255));
    ~Canvas();
    // Every pixel, row by row, as GetPixel reads it.
    std::vector<COLORREF> Pixels() const;
    // A background of many different colours, so bitwise modes show.
    void Noise();
    int CountNot(COLORREF c) const;
};

// Describes the first pixels where two images differ ("" when equal).
std::string DiffText(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int width);

// The standard output of a shell command.
std::string Capture(const std::string& command);
