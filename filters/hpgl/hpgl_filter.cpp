// HPGL.FLT: the pen moves of an HP-GL plot (IN, SP, PU, PD, PA, PR) as
// metafile lines at 1016 plotter units per inch, y turned downward. Other
// instructions are passed over; LB labels up to their terminator.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filters/common/filter_support.h"

namespace {

constexpr uint16_t kPlotterUnitsPerInch = 1016;

// Pen state and position between instructions. x and y stay in plotter space with y upward; the
// sign is turned as lines and bounds are written.
struct Plotter {
    HDC dc = nullptr;
    bool penDown = false;
    bool relative = false;
    int pen = 1;
    int32_t x = 0, y = 0;
    bool drew = false;
    int32_t box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

    // Takes a plotter point and stores metafile values: py 400 counts as -400.
    void Extend(int32_t px, int32_t py) {
        box[0] = std::min(box[0], px);
        box[1] = std::min(box[1], -py);
        box[2] = std::max(box[2], px);
        box[3] = std::max(box[3], -py);
    }

    void Go(int32_t px, int32_t py) {
        // Pen 0 means that no pen is held, so the move changes the position without drawing, as
        // with the pen up.
        if (penDown && pen != 0) {
            if (!drew) Extend(x, y);
            MoveToEx(dc, x, -y, nullptr);
            LineTo(dc, px, -py);
            Extend(px, py);
            drew = true;
        }
        x = px;
        y = py;
    }
};

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The numbers of one instruction, up to ';' or the next instruction.
bool ReadNumbers(const std::vector<uint8_t>& text, size_t* at, std::vector<double>* numbers) {
    while (*at < text.size()) {
        const char c = char(text[*at]);
        if (c == ';') {
            ++*at;
            return true;
        }
        if (IsSeparator(c)) {
            ++*at;
            continue;
        }
        // The letter is left unread, because it starts the next instruction; a missing semicolon
        // is therefore allowed.
        if (std::isalpha(static_cast<unsigned char>(c))) return true;
        char buffer[32];
        size_t n = 0;
        while (*at < text.size() && n + 1 < sizeof buffer &&
               (std::isdigit(text[*at]) || text[*at] == '-' || text[*at] == '+' || text[*at] == '.'))
            buffer[n++] = char(text[(*at)++]);
        buffer[n] = '\0';
        char* end = nullptr;
        const double v = std::strtod(buffer, &end);
        // n is 0 when the character cannot belong to a number, and *end is set for text such as
        // 10-20, which strtod reads in part. Both make the plot invalid.
        if (n == 0 || *end || !std::isfinite(v)) return false;
        numbers->push_back(v);
    }
    return true;
}

}  // namespace

extern "C" int ImportGr(HDC, FilterFileSpec* file, FilterPictureInfo* picture, HGLOBAL) {
    if (!picture) return FilterInvalidData;
    std::memset(picture, 0, sizeof *picture);
    std::vector<uint8_t> text;
    if (uint16_t code = ReadFilterFile(file, &text)) return code;
    Plotter plot;
    plot.dc = CreateMetaFile(nullptr);
    if (!plot.dc) return FilterNoMemory;
    uint16_t result = 0;
    size_t at = 0;
    while (at < text.size() && !result) {
        const char c0 = char(std::toupper(text[at]));
        if (!std::isalpha(static_cast<unsigned char>(c0))) {
            ++at;
            continue;
        }
        // A single letter at the end of the text is no instruction and ends the plot without an
        // error.
        if (at + 1 >= text.size()) break;
        const char c1 = char(std::toupper(text[at + 1]));
        at += 2;
        if (c0 == 'L' && c1 == 'B') {
            while (at < text.size() && text[at] != 3) ++at;
            // Steps over the terminator. Without one, at ends up past the size, which the loop
            // condition takes as the end.
            ++at;
            continue;
        }
        std::vector<double> n;
        if (!ReadNumbers(text, &at, &n)) {
            result = FilterInvalidData;
            break;
        }
        // Applies to instructions that are passed over as well. It keeps the later conversions to
        // integers in range.
        for (double v : n)
            if (std::fabs(v) > kFilterMaxSide) result = FilterInvalidData;
        if (result) break;
        if (c0 == 'I' && c1 == 'N') {
            plot.penDown = plot.relative = false;
            plot.x = plot.y = 0;
            plot.pen = 1;
        } else if (c0 == 'S' && c1 == 'P') {
            // SP without a number puts the pen away. Apart from 0 the pen number makes no
            // difference to the lines.
            plot.pen = n.empty() ? 0 : int(n[0]);
        } else if (c0 == 'P' && (c1 == 'U' || c1 == 'D' || c1 == 'A' || c1 == 'R')) {
            if (c1 == 'U') plot.penDown = false;
            if (c1 == 'D') plot.penDown = true;
            if (c1 == 'A') plot.relative = false;
            if (c1 == 'R') plot.relative = true;
            // Coordinates go in pairs and a last odd number is ignored. PU and PD without numbers
            // change the pen alone.
            for (size_t i = 0; i + 1 < n.size(); i += 2) {
                // PR counts from the point before, also within one instruction: from (100, 100),
                // PR10,0,10,0 goes to 110 and then 120. PU and PD follow the mode set last.
                const int32_t px = plot.relative ? plot.x + int32_t(std::lround(n[i])) : int32_t(std::lround(n[i]));
                const int32_t py =
                    plot.relative ? plot.y + int32_t(std::lround(n[i + 1])) : int32_t(std::lround(n[i + 1]));
                // Relative steps can add up beyond 16 bits although each number is in range.
                // Stopping here also keeps the sums far from 32-bit overflow.
                if (std::abs(px) > kFilterMaxSide || std::abs(py) > kFilterMaxSide) {
                    result = FilterInvalidData;
                    break;
                }
                plot.Go(px, py);
            }
        }
    }
    // Closed on failure too, since this ends the metafile DC; the resulting handle is then deleted
    // below unless the picture takes it.
    HMETAFILE metafile = CloseMetaFile(plot.dc);
    if (!result && !plot.drew) result = FilterIncomplete;
    if (result || !metafile) {
        if (metafile) DeleteMetaFile(metafile);
        return result ? result : uint16_t(FilterNoMemory);
    }
    picture->metafile = metafile;
    std::memcpy(picture->bounds, plot.box, sizeof plot.box);
    picture->unitsPerInch = kPlotterUnitsPerInch;
    return 0;
}
