/*
 * Gives the drawing tests a 32-bit bitmap selected into a memory DC, filled with one colour, and
 * reads it back pixel by pixel for comparison. Capture runs a shell command and returns its
 * output, empty if it cannot start.
 */
#include "gdi_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

Canvas::Canvas(int w, int h, COLORREF fill) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
}

Canvas::~Canvas() {
    // A bitmap must leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

std::vector<COLORREF> Canvas::Pixels() const {
    std::vector<COLORREF> p;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.push_back(GetPixel(dc, x, y));
    return p;
}

void Canvas::Noise() {
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A fixed seed and unsigned wraparound repeat the same picture on each run. The shift
            // drops the low bits, which vary least in such a generator.
            seed = seed * 1103515245u + 12345u;
            SetPixel(dc, x, y, COLORREF((seed >> 8) & 0xFFFFFF));
        }
}

int Canvas::CountNot(COLORREF c) const {
    int n = 0;
    for (COLORREF p : Pixels()) n += p != c;
    return n;
}

std::string DiffText(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int width) {
    std::ostringstream out;
    int shown = 0, total = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++total;
        // Lists five pixels at most but counts all. At width 90, index 93 is (3,1).
        if (shown++ < 5) out << "(" << i % size_t(width) << "," << i / size_t(width) << ") " << std::hex << a[i] << " vs " << b[i] << std::dec << "; ";
    }
    if (a.size() != b.size()) out << "sizes differ; ";
    if (total) out << total << " pixels differ";
    return out.str();
}

std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}
