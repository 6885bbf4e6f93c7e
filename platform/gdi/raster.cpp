// Lines, shapes, fills and pixels with GDI's pixel rules and the 16 ROP2 modes.
#include "platform/gdi/gdi_private.h"
#include "platform/user.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Renders GDI drawing calls in software, into a surface that keeps 24-bit colours in 32-bit words.
// A typical call resolves its DC, then either appends a metafile record or gets a target from
// GdiBeginDraw, maps logical points to device points, paints, and finishes with GdiEndDraw.
// One-pixel lines run directly over surface memory and rectangles go out as spans. Polygons,
// ellipses, arcs and wide strokes are first collected in a Mask, so a pixel is combined once even
// where parts overlap. Adding the target's origin to device coordinates gives surface coordinates,
// in which the clip rectangles and bounds are expressed.
uint32_t GdiRop2(int rop2, uint32_t d, uint32_t p) {
    uint32_t r;
    switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(d | p); break;
    case R2_MASKNOTPEN: r = d & ~p; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = d ^ p; break;
    case R2_NOTMASKPEN: r = ~(d & p); break;
    case R2_MASKPEN: r = d & p; break;
    case R2_NOTXORPEN: r = ~(d ^ p); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = d | ~p; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = d | p; break;
    case R2_WHITE: r = 0xFFFFFFu; break;
    default: r = p; break;  // R2_COPYPEN
    }
    return r & 0x00FFFFFFu;
}

// Bit i of the operation index is the result for pattern bit (i & 4), source bit (i & 2), destination bit (i & 1).
uint32_t GdiRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
    // The operation index is the third byte of the code. In 0xCC bits 2, 3, 6 and 7 are set,
    // exactly the ones whose number has the source bit, so the result is the source; the cases
    // below are shortcuts of this kind for common codes.
    unsigned index = (rop >> 16) & 0xFF;
    switch (index) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFu;
    case 0xCC: return s & 0xFFFFFFu;
    case 0xF0: return p & 0xFFFFFFu;
    case 0x55: return ~d & 0xFFFFFFu;
    case 0x5A: return (p ^ d) & 0xFFFFFFu;
    case 0x66: return (s ^ d) & 0xFFFFFFu;
    case 0x88: return s & d;
    case 0xEE: return (s | d) & 0xFFFFFFu;
    case 0xAA: return d & 0xFFFFFFu;
    default: break;
    }
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(index & (1u << i))) continue;
        // A set bit i adds the pixel bits where p, s and d match the three bits of i. The eight
        // combinations exclude one another, so OR joins them without interference. For 0x5A the
        // terms 1, 3, 4 and 6 add up to p ^ d.
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & 0xFFFFFFu;
}

// Takes device coordinates, not surface ones, so a pattern stays fixed to the DC's own origin
// wherever that lies in the surface.
uint32_t GdiPaint::ColourAt(int dx, int dy) const {
    if (!pattern) return colour;
    int w = pattern->patternWidth, h = pattern->patternHeight;
    // The remainder of a negative number is negative in C++, so the width is added and the
    // remainder taken again: with w = 8, dx = -1 gives -1, then 7, the last column of the tile.
    int px = ((dx % w) + w) % w, py = ((dy % h) + h) % h;
    uint32_t v = pattern->pattern[size_t(py) * size_t(w) + size_t(px)];
    // A mono pattern holds only a choice between two colours: nonzero takes the background colour
    // and zero the text colour, both already converted for the target by GdiBrushPaint.
    if (pattern->patternMono) return v ? patternBack : patternText;
    return v;
}

namespace {

// Drops the top byte of the COLORREF before converting, then reduces the colour further when the
// target is mono, so that what is stored suits the surface.
uint32_t ForTarget(const GdiTarget& t, COLORREF c) {
    uint32_t p = GdiPixelOf(c & 0x00FFFFFF);
    return t.mono ? GdiMonoOf(p) : p;
}

// The clip test has to come before At, since the position may lie off the surface. The paint's
// none flag is not looked at here; callers test it first.
inline void Plot(GdiTarget& t, int dx, int dy, const GdiPaint& paint) {
    int sx = dx + t.origin.x, sy = dy + t.origin.y;
    if (!t.Inside(sx, sy)) return;
    uint32_t& d = t.At(sx, sy);
    d = GdiRop2(paint.rop2, d, paint.ColourAt(dx, dy));
    t.Touch(sx, sy);
}

// Walks the pixels from (x0, y0) towards (x1, y1), leaving out the end point.
template <typename F>
void Walk(int x0, int y0, int x1, int y1, F plot) {
    // dy is kept negative so that err can hold the balance of both axes in one number. A step in x
    // adds dy and a step in y adds dx.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    // Equal end points plot nothing. From (0, 0) to (4, 2) the plotted pixels are (0, 0), (1, 1),
    // (2, 1) and (3, 2); the next segment of a path then starts on (4, 2) itself.
    while (x != x1 || y != y1) {
        plot(x, y);
        // Both tests below use this one value, taken before either changes err; that is what lets
        // a single pass step diagonally.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A pixel mask over a device rectangle: 1 brush, 2 pen.
struct Mask {
    // The rectangle is in device coordinates with right and bottom excluded, and m holds its rows
    // one after another, w bytes each.
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> m;
    Mask(int left, int top, int right, int bottom) {
        x0 = left;
        y0 = top;
        // An inverted rectangle becomes an empty mask, on which Set does nothing and Get returns
        // 0.
        w = std::max(0, right - left);
        h = std::max(0, bottom - top);
        m.assign(size_t(w) * size_t(h), 0);
    }
    // Keeps the larger of the old and new value, so pen pixels win over brush pixels whichever are
    // set first. Positions outside the rectangle are ignored, which lets callers scan beyond it.
    void Set(int x, int y, uint8_t v) {
        if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return;
        uint8_t& c = m[size_t(y - y0) * size_t(w) + size_t(x - x0)];
        if (v > c) c = v;
    }
    uint8_t Get(int x, int y) const {
        if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return 0;
        return m[size_t(y - y0) * size_t(w) + size_t(x - x0)];
    }
};

// Visits a pixel once, however many parts of the shape marked it; with a mode such as R2_XORPEN a
// second visit would undo the first. A 2 is left unpainted when there is no pen rather than passed
// to the brush, so a shape without a pen must mark its whole area with 1.
void ApplyMask(GdiTarget& t, const Mask& mask, const GdiPaint& brush, const GdiPaint& pen) {
    // Only the part of the mask that can reach the clip is visited.
    int left = std::max(mask.x0, int(t.bounds.left - t.origin.x));
    // The bounds are surface coordinates and the mask device ones, hence the subtraction of the
    // origin.
    int right = std::min(mask.x0 + mask.w, int(t.bounds.right - t.origin.x));
    int top = std::max(mask.y0, int(t.bounds.top - t.origin.y));
    int bottom = std::min(mask.y0 + mask.h, int(t.bounds.bottom - t.origin.y));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            uint8_t v = mask.Get(x, y);
            if (v == 1 && !brush.none) Plot(t, x, y, brush);
            else if (v == 2 && !pen.none) Plot(t, x, y, pen);
        }
}

// A wide pen: pixels whose centre lies within half the width of the path.
void StrokeWide(Mask& mask, const POINT* pts, int n, bool closed, int width) {
    // Pixels sit at whole coordinates here, so an even width needs its centre line moved by half a
    // pixel to cover the right number. A vertical line at x = 10 of width 2 has its centre at 10.5
    // and covers 10 and 11; width 3 stays at 10 and covers 9 to 11.
    double c = (width % 2 == 0) ? 0.5 : 0.0;
    double r = width / 2.0;
    // A closed path has one segment more, which the modulo below leads from the last point back to
    // the first.
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        POINT a = pts[i], b = pts[(i + 1) % n];
        double ax = a.x + c, ay = a.y + c, bx = b.x + c, by = b.y + c;
        // The scanned box is the segment's extent grown by the radius and one spare pixel; the
        // distance test decides the rest.
        int l = int(std::floor(std::min(ax, bx) - r)) - 1, rr = int(std::ceil(std::max(ax, bx) + r)) + 1;
        int tp = int(std::floor(std::min(ay, by) - r)) - 1, bt = int(std::ceil(std::max(ay, by) + r)) + 1;
        double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
        for (int y = tp; y <= bt; ++y)
            for (int x = l; x <= rr; ++x) {
                // u is how far along the segment the nearest point lies, from 0 at a to 1 at b. A
                // segment of no length uses 0, which avoids the division and draws a round dot.
                double u = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
                // Clamping measures pixels beyond an end against that end point, which gives round
                // caps and round joins.
                u = std::max(0.0, std::min(1.0, u));
                double ex = ax + u * vx - x, ey = ay + u * vy - y;
                if (ex * ex + ey * ey < r * r) mask.Set(x, y, 2);
            }
    }
}

// A one-pixel pen's dashes as bits over one period, bit i set where pixel i is drawn.
struct Dashes {
    // The defaults describe a solid line: one drawn pixel, repeated with a period of one.
    uint32_t bits = 1;
    int period = 1;
};

// Dash: 18 on, 6 off. Dot: 3 on, 3 off. Dash-dot: 9 on, 6 off, 3 on, 6 off.
// Dash-dot-dot: 9 on, then 3 off and 3 on twice, then 3 off.
Dashes DashesOf(int style) {
    // In the dash-dot case bits 0 to 8 are the dash and bits 15 to 17 the dot, leaving 9 to 14 and
    // 18 to 23 as gaps. A period must stay within the 32 bits of the mask.
    switch (style) {
    case PS_DASH: return Dashes{0x3FFFFu, 24};
    case PS_DOT: return Dashes{0x7u, 6};
    case PS_DASHDOT: return Dashes{0x1FFu | 0x7u << 15, 24};
    case PS_DASHDOTDOT: return Dashes{0x1FFu | 0x7u << 12 | 0x7u << 18, 24};
    default: return Dashes{};
    }
}

struct PenInfo {
    bool none = false;
    bool wide = false;
    int width = 1;
    int style = PS_SOLID;
};

// Reduces the DC's pen to what the stroking code needs. A missing pen and PS_NULL both count as
// none, and a width below 1 is raised to 1, so width 0 draws a one-pixel line.
PenInfo PenOf(HDC dc) {
    PenInfo p;
    GdiObject* pen = dc->state.pen;
    if (!pen || pen->style == PS_NULL) {
        p.none = true;
        return p;
    }
    p.width = std::max(1, pen->width);
    p.wide = p.width > 1;
    // Styled pens wider than one pixel draw solid.
    p.style = p.wide ? PS_SOLID : pen->style;
    return p;
}

// A ROP2 mode with a fixed pen colour turns each destination pixel d into (d & keep) ^ flip.
struct PixelOp {
    // For R2_COPYPEN keep is 0 and flip is the colour; for R2_XORPEN keep is all ones and flip is
    // the colour. One AND and one XOR thus replace the switch of GdiRop2 in the line loops.
    uint32_t keep = 0, flip = 0;
};

// Bit (2p + d) of the mode index minus one is the result for pen bit p, destination bit d.
PixelOp PixelOpOf(int rop2, uint32_t colour) {
    // An unknown mode acts as a copy, in agreement with the default case of GdiRop2.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) rop2 = R2_COPYPEN;
    const uint32_t code = uint32_t(rop2 - 1);
    const uint32_t p = colour & 0xFFFFFFu, notP = ~colour & 0xFFFFFFu;
    // R2_XORPEN has index 7, so code is 6, binary 0110: bit 2 makes d0 the colour, and bit 1 makes
    // d1 its complement.
    const uint32_t d0 = ((code & 4) ? p : 0) | ((code & 1) ? notP : 0);  // the results where d is 0
    const uint32_t d1 = ((code & 8) ? p : 0) | ((code & 2) ? notP : 0);  // and where d is 1
    // Where d is 0 the formula leaves flip, which is d0; where d is 1 it gives (d0 ^ d1) ^ d0,
    // which is d1.
    return PixelOp{d0 ^ d1, d0};
}

// How a one-pixel pen paints: its dashes, and the gaps when the background is opaque.
struct LinePaint {
    // on paints the dashes and gap the spaces between them. gap is used only when opaque is set,
    // and dashes only when styled is set.
    PixelOp on, gap;
    Dashes dashes;
    bool styled = false;
    bool opaque = false;
};

// What a line paint is made from.
struct LinePaintKey {
    // Holds what NewLinePaint reads to build a paint. A new input must be added both here and to
    // the comparison in LinePaintOf, or a stale paint would be returned after that input changes.
    int rop2 = 0, style = 0, bkMode = 0;
    COLORREF colour = 0, bkColour = 0;
    bool mono = false;
};

struct LastLinePaint {
    bool valid = false;
    LinePaintKey key;
    LinePaint paint;
};
// The one remembered paint. LinePaintOf returns a reference into it, so a later call with another
// key changes the paint behind a reference still held.
LastLinePaint gLastLinePaint;

// The slow half of LinePaintOf, kept out of line so that the comparison alone is inlined at the
// call sites.
__attribute__((noinline)) const LinePaint& NewLinePaint(const LinePaintKey& k, const GdiTarget& t) {
    gLastLinePaint.valid = true;
    gLastLinePaint.key = k;
    LinePaint& p = gLastLinePaint.paint;
    // Resetting first matters because a solid pen returns early and would otherwise keep the
    // dashes and flags of the pen before it.
    p = LinePaint{};
    p.on = PixelOpOf(k.rop2, ForTarget(t, k.colour));
    if (k.style == PS_SOLID) return p;
    p.styled = true;
    p.dashes = DashesOf(k.style);
    p.opaque = k.bkMode == OPAQUE;
    p.gap = PixelOpOf(k.rop2, ForTarget(t, k.bkColour));
    return p;
}

// The DC's pen, which is there and one pixel wide, in the given style. The
// last answer is kept, as lines come in runs with one pen.
inline const LinePaint& LinePaintOf(HDC dc, const GdiTarget& t, int style) {
    const GdiState& s = dc->state;
    const LinePaintKey& k = gLastLinePaint.key;
    if (gLastLinePaint.valid && k.rop2 == s.rop2 && k.style == style && k.colour == s.pen->colour && k.mono == t.mono &&
        k.bkMode == s.bkMode && k.bkColour == s.bkColour)
        return gLastLinePaint.paint;
    return NewLinePaint(LinePaintKey{s.rop2, style, s.bkMode, s.pen->colour, s.bkColour, t.mono}, t);
}

// C++ division rounds toward zero, so only a positive inexact quotient needs raising: 7 / 2 gives
// 3 and becomes 4, while -7 / 2 gives -3, which is already the ceiling.
int64_t CeilDiv(__int128 a, int64_t b) {  // b > 0; the result is clamped to the int64 range
    __int128 q = a / b;
    if (a % b != 0 && a > 0) ++q;
    if (q > INT64_MAX) return INT64_MAX;
    if (q < INT64_MIN) return INT64_MIN;
    return int64_t(q);
}

// How a walk moves through the surface: the offsets of a major and a minor
// step, and the error term's increment and wrap.
struct Step {
    // Both offsets count pixels in memory. For an x-major line going right and down in a surface
    // 640 wide, major is 1 and minor is 640. add must not exceed wrap, so that one minor step at
    // most is due per pixel.
    ptrdiff_t major, minor;
    int64_t add, wrap;
};

// Paints n > 0 pixels from p on, the error term starting at rem < wrap.
template <typename F>
inline void Run(uint32_t* p, int64_t n, int64_t rem, const Step s, F pixel) {
    int64_t room = s.wrap - 1 - rem;  // how far the error term may rise before a minor step
    for (;;) {
        pixel(*p);
        // The count is tested before moving on, so p never steps past the last pixel. An n of 0
        // would not stop here, which is why callers rule out empty runs.
        if (--n == 0) break;
        room -= s.add;
        // Used as a mask, this adds the wrap and the minor offset without a branch in the inner
        // loop.
        const int64_t wrap = room >> 63;  // all ones when the error term wraps
        room += s.wrap & wrap;
        p += s.major + (s.minor & wrap);
    }
}

// A run with the pen's pixel operation; dash is the dash count at its first
// pixel. Kept out of line, so the loop has the registers to itself.
__attribute__((noinline)) void PaintRun(uint32_t* p, int64_t n, int64_t rem, const Step& step, const LinePaint& paint, int dash) {
    const Step s = step;
    if (!paint.styled) {
        // Local copies let the values stay in registers: a store through a uint32_t pointer could
        // otherwise alter the fields of paint as far as the compiler can tell.
        const uint32_t keep = paint.on.keep, flip = paint.on.flip;
        // With keep at 0 the old pixel does not matter, so the loop only writes.
        if (keep == 0) Run(p, n, rem, s, [flip](uint32_t& d) { d = flip; });
        else Run(p, n, rem, s, [keep, flip](uint32_t& d) { d = (d & keep) ^ flip; });
        return;
    }
    const Dashes dashes = paint.dashes;
    const PixelOp on = paint.on, gap = paint.gap;
    const bool opaque = paint.opaque;
    // The lambda is mutable because it carries the dash position from pixel to pixel. Gap pixels
    // are left alone unless the background is opaque, but they still advance the count.
    Run(p, n, rem, s, [dashes, on, gap, opaque, dash](uint32_t& d) mutable {
        if ((dashes.bits >> dash) & 1) d = (d & on.keep) ^ on.flip;
        else if (opaque) d = (d & gap.keep) ^ gap.flip;
        if (++dash == dashes.period) dash = 0;
    });
}

// One segment from a to b in surface coordinates, end point left out. Pixel i
// of the n = major steps lies i steps along the major axis and
// floor((2 minor i + major) / (2 major)) along the minor one, which is where
// the error-term walk puts it.
struct Segment {
    // major and minor are absolute lengths and sx and sy carry the directions. major must be above
    // 0, as MinorAt divides by it.
    int64_t ax, ay, bx, by;
    int64_t major, minor;
    bool xMajor;
    int sx, sy;
    // The product is formed in 128 bits so that long segments do not overflow. For 4 by 2, pixel 3
    // gives (4 * 3 + 4) / 8 = 2.
    int64_t MinorAt(int64_t i) const { return int64_t((__int128(2 * minor) * i + major) / (2 * major)); }
    // Pixel i's surface position.
    int64_t X(int64_t i) const { return ax + sx * (xMajor ? i : MinorAt(i)); }
    int64_t Y(int64_t i) const { return ay + sy * (xMajor ? MinorAt(i) : i); }
};

// Only window targets report what changed; a run's first and last pixels bound it.
void TouchRun(GdiTarget& t, const Segment& g, int64_t first, int64_t last) {
    // Neither coordinate turns back along a run, so its two end pixels span everything painted
    // between them.
    if (!t.window) return;
    t.Touch(int(g.X(first)), int(g.Y(first)));
    t.Touch(int(g.X(last)), int(g.Y(last)));
}

// Each clip rectangle takes the run of steps inside it.
__attribute__((noinline)) void ClippedLine(GdiTarget& t, const Segment& g, const LinePaint& paint, int start) {
    // Works out which steps of the whole line fall inside a clip rectangle and starts the walk
    // there, rather than shortening the line. The pixels are therefore the ones the unclipped line
    // would have, with no kink at the clip's edge.
    const bool xMajor = g.xMajor;
    const int64_t major = g.major, minor = g.minor, twoMajor = 2 * major, twoMinor = 2 * minor;
    const int64_t pa = xMajor ? g.ax : g.ay, qa = xMajor ? g.ay : g.ax;  // major and minor start
    const int ps = xMajor ? g.sx : g.sy, qs = xMajor ? g.sy : g.sx;
    const ptrdiff_t width = t.surface->width;
    const Step step{xMajor ? g.sx : g.sy * width, xMajor ? g.sy * width : g.sx, twoMinor, twoMajor};
    // The runs are painted independently, so the rectangles must not overlap: a shared pixel would
    // be combined twice, and R2_XORPEN would cancel itself there.
    for (const RECT& c : t.clip) {
        int64_t lo = 0, hi = major;
        const int64_t lo0 = xMajor ? c.left : c.top, hi0 = xMajor ? c.right : c.bottom;   // major range
        const int64_t qlo0 = xMajor ? c.top : c.left, qhi0 = xMajor ? c.bottom : c.right;  // minor range
        // Turns the excluded right or bottom edge into a half-open range of steps. Going left from
        // 10 in a clip of 2 to 8, lo is 10 - 8 + 1 = 3 and hi is 10 - 2 + 1 = 9, which are the
        // pixels 7 down to 2.
        if (ps > 0) lo = std::max(lo, lo0 - pa), hi = std::min(hi, hi0 - pa);
        else lo = std::max(lo, pa - hi0 + 1), hi = std::min(hi, pa - lo0 + 1);
        if (lo >= hi) continue;
        // Minor offsets k in [kLo, kHi] lie inside; k(i) never decreases.
        int64_t kLo = qs > 0 ? qlo0 - qa : qa - qhi0 + 1, kHi = qs > 0 ? qhi0 - 1 - qa : qa - qlo0;
        kLo = std::max<int64_t>(kLo, 0);
        kHi = std::min(kHi, minor);
        if (kLo > kHi) continue;
        // A line without minor movement has passed the test above already, and dividing by
        // twoMinor would be a division by zero.
        if (minor > 0) {
            // Inverts the floor formula of MinorAt to find the first step with offset kLo, and
            // below it the first step past kHi. For 4 by 2 with both at 1, lo is ceil(4 / 4) = 1
            // and hi is ceil(12 / 4) = 3, so steps 1 and 2 are drawn.
            lo = std::max(lo, CeilDiv(__int128(twoMajor) * kLo - major, twoMinor));
            hi = std::min(hi, CeilDiv(__int128(twoMajor) * kHi + major, twoMinor));
            if (lo >= hi) continue;
        }
        // The error term the full walk would have reached at step lo. In the same 4 by 2 line,
        // starting at step 1 gives (4 + 4) % 8 = 0.
        const int64_t rem = int64_t((__int128(twoMinor) * lo + major) % twoMajor);
        // Skipped pixels count towards the dash position, so the dashes do not shift when the clip
        // changes.
        const int dash = paint.styled ? int((start + lo) % paint.dashes.period) : 0;
        PaintRun(t.surface->pixels + (ptrdiff_t(g.Y(lo)) * width + ptrdiff_t(g.X(lo))), hi - lo, rem, step, paint, dash);
        TouchRun(t, g, lo, hi - 1);
    }
}

// The dash count runs on from *phase.
void CosmeticLine(GdiTarget& t, int64_t ax, int64_t ay, int64_t bx, int64_t by, const LinePaint& paint, int* phase) {
    const int64_t adx = bx > ax ? bx - ax : ax - bx, ady = by > ay ? by - ay : ay - by;
    // An exact diagonal counts as x-major.
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    // A segment of no length paints nothing and leaves the phase as it is. The divisions by major
    // further on rely on this return.
    if (major == 0) return;
    const int start = *phase;
    // The phase moves on by the full length before any clipping, so hidden parts of a path still
    // use up their dashes.
    if (paint.styled) *phase = int((start + major) % paint.dashes.period);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    const RECT& c = t.clip[0];
    // Both ends inside a rectangle put the whole line inside it, so no step range has to be
    // computed. The end point b is tested too, though it is not painted.
    if (t.clip.size() == 1 && ax >= c.left && bx >= c.left && ax < c.right && bx < c.right && ay >= c.top && by >= c.top &&
        ay < c.bottom && by < c.bottom) {
        // All of it inside the one rectangle.
        const ptrdiff_t width = t.surface->width;
        const Step step{xMajor ? sx : sy * width, xMajor ? sy * width : sx, 2 * minor, 2 * major};
        // The error term starts at major, half of the wrap, which rounds the minor position to the
        // nearest pixel; it is the value ClippedLine's formula gives for step 0.
        PaintRun(t.surface->pixels + (ptrdiff_t(ay) * width + ptrdiff_t(ax)), major, major, step, paint, start);
        if (t.window) {
            // The last pixel is minor steps on, or one fewer when the slope is over a half.
            const int64_t last = major - 1, k = major >= 2 * minor ? minor : minor - 1;
            t.Touch(int(ax), int(ay));
            t.Touch(int(ax + sx * (xMajor ? last : k)), int(ay + sy * (xMajor ? k : last)));
        }
        return;
    }
    ClippedLine(t, Segment{ax, ay, bx, by, major, minor, xMajor, sx, sy}, paint, start);
}

// Marks the one-pixel outline as pen pixels instead of painting it, so that fill and outline can
// be applied in one pass. A closed path wraps from the last point to the first.
void CosmeticMask(Mask& mask, const POINT* pts, int n, bool closed) {
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        POINT a = pts[i], b = pts[(i + 1) % n];
        Walk(a.x, a.y, b.x, b.y, [&](int x, int y) { mask.Set(x, y, 2); });
        if (!closed && i == segments - 1) continue;
    }
}

// Needs at least one point. Right and bottom are excluded, hence the + 1: a single point at (5, 5)
// with grow 0 gives 5, 5, 6, 6. grow makes room for the pen's width.
RECT BoundsOf(const POINT* pts, int n, int grow) {
    RECT r{pts[0].x, pts[0].y, pts[0].x + 1, pts[0].y + 1};
    for (int i = 1; i < n; ++i) {
        r.left = std::min(r.left, pts[i].x);
        r.top = std::min(r.top, pts[i].y);
        r.right = std::max(r.right, pts[i].x + 1);
        r.bottom = std::max(r.bottom, pts[i].y + 1);
    }
    return RECT{r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
}

// A negative count gives an empty result rather than a huge allocation.
std::vector<POINT> ToDevice(HDC dc, const POINT* pts, int n) {
    std::vector<POINT> out(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i) out[size_t(i)] = GdiToDevice(dc, pts[i].x, pts[i].y);
    return out;
}

// The count comes first, then x before y for the points in order, unlike the reversed parameters
// of the other records here. Values are narrowed to 16 bits.
std::vector<int16_t> PointParams(const POINT* pts, int n) {
    std::vector<int16_t> p{int16_t(n)};
    for (int i = 0; i < n; ++i) {
        p.push_back(int16_t(pts[i].x));
        p.push_back(int16_t(pts[i].y));
    }
    return p;
}

// Strokes an open or closed path (device points) with the DC's pen.
void StrokePath(GdiTarget& t, HDC dc, const POINT* pts, int n, bool closed) {
    PenInfo info = PenOf(dc);
    if (info.none || n < 2) return;
    if (!info.wide) {
        // This refers to the shared last paint, so nothing in the loop below may ask for another
        // one.
        const LinePaint& paint = LinePaintOf(dc, t, info.style);
        const int64_t ox = t.origin.x, oy = t.origin.y;
        // One phase serves all segments, so the dashes run on around the corners instead of
        // restarting.
        int phase = 0;
        int segments = closed ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            const POINT a = pts[i], b = pts[i + 1 < n ? i + 1 : 0];
            CosmeticLine(t, a.x + ox, a.y + oy, b.x + ox, b.y + oy, paint, &phase);
        }
        return;
    }
    GdiPaint pen = GdiPenPaint(dc, t);
    // Growing by the full width and one pixel leaves ample room for the half width that is really
    // needed on either side.
    RECT b = BoundsOf(pts, n, info.width + 1);
    Mask mask(b.left, b.top, b.right, b.bottom);
    StrokeWide(mask, pts, n, closed, info.width);
    // The mask holds only pen pixels, so the brush is switched off.
    GdiPaint none;
    none.none = true;
    ApplyMask(t, mask, none, pen);
}

// One segment (device points) with the DC's pen, end point left out.
void StrokeLine(GdiTarget& t, HDC dc, POINT a, POINT b) {
    const GdiObject* pen = dc->state.pen;
    // The common case skips PenOf and the point array. Missing, null and wide pens fall through to
    // StrokePath, which handles them.
    if (pen && pen->style != PS_NULL && pen->width <= 1) {
        const int64_t ox = t.origin.x, oy = t.origin.y;
        int phase = 0;
        CosmeticLine(t, a.x + ox, a.y + oy, b.x + ox, b.y + oy, LinePaintOf(dc, t, pen->style), &phase);
        return;
    }
    const POINT ends[2] = {a, b};
    StrokePath(t, dc, ends, 2, false);
}

// Brush over the mask's 1s, pen over its 2s.
void FillAndStroke(GdiTarget& t, HDC dc, Mask& mask) {
    // Both paints use the DC's current ROP2 mode, unlike FillRect and FrameRect, which always
    // copy.
    GdiPaint brush = GdiBrushPaint(dc, t, dc->state.brush, dc->state.rop2);
    GdiPaint pen = GdiPenPaint(dc, t);
    ApplyMask(t, mask, brush, pen);
}

// The pixels of an ellipse's bounding box whose centres fall inside it.
bool InEllipse(double cx, double cy, double rx, double ry, int x, int y) {
    // An ellipse without extent contains nothing. EllipseMask depends on this when a wide pen
    // leaves no interior.
    if (rx <= 0 || ry <= 0) return false;
    double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
}

// Marks the inside with 1 and the pen's edge with 2. A thin edge is an inside pixel with at least
// one of its four neighbours outside; a wide edge is what lies outside an ellipse smaller by the
// pen's width, so the pen stays within the box. Radius 5 with width 6 gives an inner radius of -1,
// and everything becomes edge.
void EllipseMask(Mask& mask, int l, int t, int r, int b, int penWidth, bool pen) {
    double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            if (!InEllipse(cx, cy, rx, ry, x, y)) continue;
            bool edge;
            if (!pen) edge = false;
            else if (penWidth <= 1)
                edge = !InEllipse(cx, cy, rx, ry, x - 1, y) || !InEllipse(cx, cy, rx, ry, x + 1, y) ||
                       !InEllipse(cx, cy, rx, ry, x, y - 1) || !InEllipse(cx, cy, rx, ry, x, y + 1);
            else
                edge = !InEllipse(cx, cy, rx - penWidth, ry - penWidth, x, y);
            mask.Set(x, y, edge ? 2 : 1);
        }
}

// A box given by two logical corners, in device coordinates with left <= right and top <= bottom.
RECT DeviceBox(HDC dc, int x1, int y1, int x2, int y2) {
    // The corners are sorted after mapping, as they may be passed in either order and the mapping
    // may swap them.
    POINT a = GdiToDevice(dc, x1, y1), b = GdiToDevice(dc, x2, y2);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Box records store bottom, right, top, left.
std::vector<int16_t> BoxParams(int left, int top, int right, int bottom) {
    return {int16_t(bottom), int16_t(right), int16_t(top), int16_t(left)};
}

}  // namespace

// Carries colour and mode only; width and style come from PenOf. With no pen the colour is merely
// a filler, so callers must check none before painting.
GdiPaint GdiPenPaint(HDC dc, const GdiTarget& t) {
    GdiPaint p;
    p.rop2 = dc->state.rop2;
    GdiObject* pen = dc->state.pen;
    p.none = !pen || pen->style == PS_NULL;
    p.colour = ForTarget(t, pen ? pen->colour : 0);
    return p;
}

// The mode is a parameter because shapes pass the DC's mode while rectangle fills pass R2_COPYPEN.
// The paint only points to the pattern, so the brush must outlive it.
GdiPaint GdiBrushPaint(HDC dc, const GdiTarget& t, const GdiObject* brush, int rop2) {
    GdiPaint p;
    p.rop2 = rop2;
    p.none = !brush || brush->style == BS_NULL;
    if (p.none) return p;
    p.colour = ForTarget(t, brush->colour);
    // A pattern brush without pattern data falls back to its plain colour, which also keeps
    // ColourAt from dividing by an empty tile's size.
    if (brush->style == BS_PATTERN && !brush->pattern.empty()) {
        p.pattern = brush;
        // The text and background colours are read when the paint is built, so a mono pattern
        // shows the DC's colours as of this drawing call.
        p.patternText = ForTarget(t, dc->state.textColour);
        p.patternBack = ForTarget(t, dc->state.bkColour);
    }
    return p;
}

// Paints the pixels dx0 up to but not including dx1 of device row dy, one piece per clip
// rectangle. Empty and reversed spans are accepted and do nothing, which spares callers the check.
void GdiSpan(GdiTarget& t, int dy, int dx0, int dx1, const GdiPaint& paint) {
    if (paint.none || dx1 <= dx0) return;
    int sy = dy + t.origin.y;
    if (sy < t.bounds.top || sy >= t.bounds.bottom) return;
    for (const RECT& r : t.clip) {
        if (sy < r.top || sy >= r.bottom) continue;
        int a = std::max(int(r.left), dx0 + t.origin.x), b = std::min(int(r.right), dx1 + t.origin.x);
        if (a >= b) continue;
        uint32_t* row = &t.At(0, sy);
        // A plain copy needs neither the old pixels nor a pattern lookup, so the row is simply
        // filled.
        if (!paint.pattern && paint.rop2 == R2_COPYPEN) {
            std::fill(row + a, row + b, paint.colour);
        } else {
            for (int sx = a; sx < b; ++sx) row[sx] = GdiRop2(paint.rop2, row[sx], paint.ColourAt(sx - t.origin.x, dy));
        }
        t.Touch(a, sy);
        t.Touch(b - 1, sy);
    }
}

// ---- Lines --------------------------------------------------------------------

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    // Coordinates wrap to 16 bits before they are stored: 70000 becomes 4464.
    x = SHORT(x);
    y = SHORT(y);
    // The old position has to be handed out before the next line replaces it.
    if (old) *old = dc->state.position;
    dc->state.position = POINT{x, y};
    // The position is updated for a metafile DC as well. The record takes its parameters in the
    // reverse of the call's order, so y precedes x.
    if (dc->kind == GdiDcKind::Metafile) GdiMetaRecord(dc, META_MOVETO, {int16_t(y), int16_t(x)});
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT p) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !p) return FALSE;
    *p = dc->state.position;
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    x = SHORT(x);
    y = SHORT(y);
    POINT from = dc->state.position;
    // The position moves even if nothing can be drawn, so a chain of calls stays in step.
    dc->state.position = POINT{x, y};
    if (dc->kind == GdiDcKind::Metafile) return GdiMetaRecord(dc, META_LINETO, {int16_t(y), int16_t(x)});
    // LineTo and Polyline reuse a target kept in the DC, where the other shapes build their own.
    // Its contents hold only until the next of these calls.
    GdiTarget& t = dc->lineTarget;
    // Having nothing to draw on counts as success, and GdiEndDraw is then not called.
    if (!GdiBeginDraw(dc, &t)) return TRUE;
    // The position is kept in logical units and mapped only now, so a change of mapping since the
    // last call applies to both ends.
    StrokeLine(t, dc, GdiToDevice(dc, from.x, from.y), GdiToDevice(dc, x, y));
    GdiEndDraw(dc, &t);
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* pts, int n) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !pts || n < 2) return FALSE;
    if (dc->kind == GdiDcKind::Metafile) return GdiMetaRecord(dc, META_POLYLINE, PointParams(pts, n));
    GdiTarget& t = dc->lineTarget;
    if (!GdiBeginDraw(dc, &t)) return TRUE;
    // Up to 64 points are mapped on the stack; only longer lines allocate. The DC's current
    // position is neither used nor moved.
    POINT local[64];
    std::vector<POINT> heap;
    POINT* dev = local;
    if (n > 64) {
        heap.resize(size_t(n));
        dev = heap.data();
    }
    for (int i = 0; i < n; ++i) dev[i] = GdiToDevice(dc, pts[i].x, pts[i].y);
    StrokePath(t, dc, dev, n, false);
    GdiEndDraw(dc, &t);
    return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* pts, int n) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !pts || n < 2) return FALSE;
    if (dc->kind == GdiDcKind::Metafile) return GdiMetaRecord(dc, META_POLYGON, PointParams(pts, n));
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return TRUE;
    std::vector<POINT> dev = ToDevice(dc, pts, n);
    PenInfo info = PenOf(dc);
    // The bounds include the pen, as a wide outline reaches beyond the points themselves.
    RECT b = BoundsOf(dev.data(), n, info.width + 1);
    // Only the part that can be seen is scanned.
    RECT vis{t.bounds.left - t.origin.x, t.bounds.top - t.origin.y, t.bounds.right - t.origin.x, t.bounds.bottom - t.origin.y};
    RECT box{std::max(b.left, vis.left), std::max(b.top, vis.top), std::min(b.right, vis.right), std::min(b.bottom, vis.bottom)};
    if (box.left < box.right && box.top < box.bottom) {
        Mask mask(box.left, box.top, box.right, box.bottom);
        std::vector<RECT> spans;
        // Each span is taken as the single row s.top, from left up to but not including right; its
        // bottom is not read.
        GdiPolygonSpans(dev.data(), n, dc->state.polyFillMode, &spans);
        for (const RECT& s : spans) {
            if (s.top < box.top || s.top >= box.bottom) continue;
            for (int x = std::max(s.left, box.left); x < std::min(s.right, box.right); ++x) mask.Set(x, s.top, 1);
        }
        if (!info.none) {
            // The outline closes back to the first point. Since Mask keeps the higher value, it
            // replaces the fill beneath it, and neither colour is combined with the other.
            if (info.wide) StrokeWide(mask, dev.data(), n, true, info.width);
            else CosmeticMask(mask, dev.data(), n, true);
        }
        FillAndStroke(t, dc, mask);
    }
    GdiEndDraw(dc, &t);
    return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    if (dc->kind == GdiDcKind::Metafile)
        return GdiMetaRecord(dc, META_RECTANGLE, BoxParams(left, top, right, bottom));
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return TRUE;
    RECT box = DeviceBox(dc, left, top, right, bottom);
    int l = box.left, tp = box.top, r = box.right, bt = box.bottom;
    PenInfo info = PenOf(dc);
    GdiPaint brush = GdiBrushPaint(dc, t, dc->state.brush, dc->state.rop2);
    if (info.none) {
        // Without a pen the filled area is one pixel smaller each way.
        for (int y = tp; y < bt - 1; ++y) GdiSpan(t, y, l, r - 1, brush);
    } else {
        GdiPaint pen = GdiPenPaint(dc, t);
        // The border is capped at half the shorter side but is at least 1. A box of 10 by 6 with a
        // pen of 8 gets a border of 3, which leaves no rows for the brush.
        int w = std::min(info.width, std::max(1, std::min(r - l, bt - tp) / 2));
        for (int y = tp; y < bt; ++y) {
            if (y < tp + w || y >= bt - w) {
                GdiSpan(t, y, l, r, pen);
            } else {
                // The three spans never share a pixel, which matters for modes that read the
                // destination. In a box one pixel wide the first span covers it, and the other two
                // are empty.
                GdiSpan(t, y, l, std::min(r, l + w), pen);
                GdiSpan(t, y, l + w, r - w, brush);
                GdiSpan(t, y, std::max(l + w, r - w), r, pen);
            }
        }
    }
    GdiEndDraw(dc, &t);
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    if (dc->kind == GdiDcKind::Metafile)
        return GdiMetaRecord(dc, META_ELLIPSE, BoxParams(left, top, right, bottom));
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return TRUE;
    RECT box = DeviceBox(dc, left, top, right, bottom);
    int l = box.left, tp = box.top, r = box.right, bt = box.bottom;
    PenInfo info = PenOf(dc);
    // As in Rectangle, going without a pen costs one pixel at the right and bottom. The box
    // shrinks before the mask is built, so the ellipse itself gets smaller.
    if (info.none) {
        r -= 1;
        bt -= 1;
    }
    Mask mask(l, tp, r, bt);
    EllipseMask(mask, l, tp, r, bt, info.width, !info.none);
    FillAndStroke(t, dc, mask);
    GdiEndDraw(dc, &t);
    return TRUE;
}

BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    if (dc->kind == GdiDcKind::Metafile)
        return GdiMetaRecord(dc, META_ARC,
                             {int16_t(y4), int16_t(x4), int16_t(y3), int16_t(x3), int16_t(y2), int16_t(x2), int16_t(y1), int16_t(x1)});
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return TRUE;
    RECT box = DeviceBox(dc, x1, y1, x2, y2);
    POINT s = GdiToDevice(dc, x3, y3), e = GdiToDevice(dc, x4, y4);
    int l = box.left, tp = box.top, r = box.right, bt = box.bottom;
    PenInfo info = PenOf(dc);
    if (!info.none) {
        // The full outline is built first and then cut to the wanted angles, so an arc lies on the
        // same pixels as the matching Ellipse. The ring also holds inside pixels marked 1, which
        // the loop below skips.
        Mask ring(l, tp, r, bt);
        EllipseMask(ring, l, tp, r, bt, info.width, true);
        double cx = (l + r) / 2.0, cy = (tp + bt) / 2.0;
        // Counter-clockwise as seen on the screen, from the start radial to the end radial.
        double a0 = std::atan2(-(s.y - cy), s.x - cx), a1 = std::atan2(-(e.y - cy), e.x - cx);
        // The loop below brings this above 0 and at most a full turn. A start at 90 degrees and an
        // end at 0 give -90 and then 270, and equal directions give the whole ellipse.
        double sweep = a1 - a0;
        while (sweep <= 0) sweep += 2 * M_PI;
        Mask arc(l, tp, r, bt);
        for (int y = tp; y < bt; ++y)
            for (int x = l; x < r; ++x) {
                if (ring.Get(x, y) != 2) continue;
                // Measured from the start direction and brought to 0 or above, so one comparison
                // with sweep decides. The y difference is negated because device y grows downwards
                // while angles grow counter-clockwise.
                double an = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx) - a0;
                while (an < 0) an += 2 * M_PI;
                if (an <= sweep) arc.Set(x, y, 2);
            }
        GdiPaint none;
        none.none = true;
        ApplyMask(t, arc, none, GdiPenPaint(dc, t));
    }
    GdiEndDraw(dc, &t);
    return TRUE;
}

// ---- Rectangle fills ------------------------------------------------------------

namespace {

GdiObject* BrushArgument(HBRUSH hbr) {
    // Such small numbers cannot be real handles, so they are told apart by value: COLOR_WINDOW,
    // which is 5, arrives as 6 and is looked up as 5.
    uintptr_t v = reinterpret_cast<uintptr_t>(hbr);
    // (HBRUSH)(COLOR_x + 1) names a system colour.
    if (v >= 1 && v <= 64) hbr = GetSysColorBrush(int(v - 1));
    return GdiObjectOf(hbr, OBJ_BRUSH);
}

// Fills device rectangle [l, r) x [t, b) with an operation on the destination.
template <typename F>
void FillOp(GdiTarget& t, int l, int tp, int r, int b, F op) {
    // op receives the old pixel and its device coordinates. Its result is cut to 24 bits, so it
    // may return a plain complement. As with lines, overlapping clip rectangles would apply it
    // twice.
    for (const RECT& c : t.clip) {
        int x0 = std::max(int(c.left), l + t.origin.x), x1 = std::min(int(c.right), r + t.origin.x);
        int y0 = std::max(int(c.top), tp + t.origin.y), y1 = std::min(int(c.bottom), b + t.origin.y);
        if (x0 >= x1 || y0 >= y1) continue;
        for (int sy = y0; sy < y1; ++sy)
            for (int sx = x0; sx < x1; ++sx) {
                uint32_t& d = t.At(sx, sy);
                d = op(d, sx - t.origin.x, sy - t.origin.y) & 0xFFFFFFu;
            }
        // Two opposite corners are enough to report the whole rectangle as changed.
        t.Touch(x0, y0);
        t.Touch(x1 - 1, y1 - 1);
    }
}

// Unlike DeviceBox this does not sort the corners: an empty or reversed rectangle returns false,
// and the callers then report success without drawing.
bool DeviceRect(HDC dc, const RECT* rc, int* l, int* t, int* r, int* b) {
    POINT a = GdiToDevice(dc, rc->left, rc->top), c = GdiToDevice(dc, rc->right, rc->bottom);
    *l = a.x;
    *t = a.y;
    *r = c.x;
    *b = c.y;
    return *l < *r && *t < *b;
}

}  // namespace

int WINAPI FillRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
    HDC dc = GdiDcOf(hdc);
    GdiObject* brush = BrushArgument(hbr);
    if (!dc || !rc || !brush) return 0;
    if (dc->kind == GdiDcKind::Metafile) {
        // A fill is recorded as a PatBlt with the brush selected for its duration; the earlier
        // brush is put back afterwards so the caller's DC state is kept.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        PatBlt(dc, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, PATCOPY);
        if (old) SelectObject(dc, old);
        return 1;
    }
    GdiTarget t;
    int l, tp, r, b;
    // The rectangle is tested first, so GdiBeginDraw is not entered for an empty one and no
    // GdiEndDraw is owed.
    if (!DeviceRect(dc, rc, &l, &tp, &r, &b) || !GdiBeginDraw(dc, &t)) return 1;
    GdiPaint paint = GdiBrushPaint(dc, t, brush, R2_COPYPEN);
    for (int y = tp; y < b; ++y) GdiSpan(t, y, l, r, paint);
    GdiEndDraw(dc, &t);
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
    HDC dc = GdiDcOf(hdc);
    GdiObject* brush = BrushArgument(hbr);
    if (!dc || !rc || !brush) return 0;
    if (dc->kind == GdiDcKind::Metafile) {
        // Four one-pixel strips with the brush selected.
        const RECT& q = *rc;
        if (q.right <= q.left || q.bottom <= q.top) return 1;
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        int w = q.right - q.left, h = q.bottom - q.top;
        PatBlt(dc, q.left, q.top, w, 1, PATCOPY);
        // The size checks keep the strips from overlapping in thin frames. A 10 by 5 rectangle
        // gives two strips of 10 by 1 and two of 1 by 3, while a height of 1 gives the top strip
        // only.
        if (h > 1) PatBlt(dc, q.left, q.bottom - 1, w, 1, PATCOPY);
        if (h > 2) {
            PatBlt(dc, q.left, q.top + 1, 1, h - 2, PATCOPY);
            if (w > 1) PatBlt(dc, q.right - 1, q.top + 1, 1, h - 2, PATCOPY);
        }
        if (old) SelectObject(dc, old);
        return 1;
    }
    GdiTarget t;
    int l, tp, r, b;
    if (!DeviceRect(dc, rc, &l, &tp, &r, &b) || !GdiBeginDraw(dc, &t)) return 1;
    GdiPaint paint = GdiBrushPaint(dc, t, brush, R2_COPYPEN);
    for (int y = tp; y < b; ++y) {
        if (y == tp || y == b - 1) {
            GdiSpan(t, y, l, r, paint);
        } else {
            GdiSpan(t, y, l, l + 1, paint);
            // In a frame one pixel wide the left side is also the right side, so it is painted
            // once.
            if (r - 1 > l) GdiSpan(t, y, r - 1, r, paint);
        }
    }
    GdiEndDraw(dc, &t);
    return 1;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rc) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !rc) return FALSE;
    if (dc->kind == GdiDcKind::Metafile) return PatBlt(dc, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, DSTINVERT);
    GdiTarget t;
    int l, tp, r, b;
    if (!DeviceRect(dc, rc, &l, &tp, &r, &b) || !GdiBeginDraw(dc, &t)) return TRUE;
    // The complement is its own inverse, so a second call on the same rectangle restores the
    // pixels.
    FillOp(t, l, tp, r, b, [](uint32_t d, int, int) { return ~d; });
    GdiEndDraw(dc, &t);
    return TRUE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return FALSE;
    if (dc->kind == GdiDcKind::Metafile)
        return GdiMetaRecord(dc, META_PATBLT,
                             {int16_t(rop & 0xFFFF), int16_t(rop >> 16), int16_t(h), int16_t(w), int16_t(y), int16_t(x)});
    // A negative size extends to the left or upwards: x = 10 with w = -4 becomes x = 6 with w = 4.
    // This comes after the metafile branch, so a record keeps the sizes as they were passed.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return TRUE;
    POINT a = GdiToDevice(dc, x, y);
    GdiPaint paint = GdiBrushPaint(dc, t, dc->state.brush, R2_COPYPEN);
    if (paint.none) paint.colour = 0;
    // The raster code alone decides the result; the DC's ROP2 mode plays no part. A null brush
    // supplies 0 as the pattern, and the source is always 0 since this call has none. For
    // PATINVERT, index 0x5A, a pixel becomes p ^ d.
    FillOp(t, a.x, a.y, a.x + w, a.y + h,
           [&](uint32_t d, int dx, int dy) { return GdiRop3(rop, paint.none ? 0 : paint.ColourAt(dx, dy), 0, d); });
    GdiEndDraw(dc, &t);
    return TRUE;
}

// ---- Pixels ---------------------------------------------------------------------

// Outside the clip the answer is white.
COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return CLR_INVALID;
    // A metafile DC collects records, not pixels, so there is no colour to read.
    if (dc->kind == GdiDcKind::Metafile) return CLR_INVALID;
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return RGB(255, 255, 255);
    POINT p = GdiToDevice(dc, x, y);
    int sx = p.x + t.origin.x, sy = p.y + t.origin.y;
    if (!t.Inside(sx, sy)) return RGB(255, 255, 255);
    // Converts the stored pixel back to a COLORREF, the reverse of what ForTarget does when
    // painting.
    return GdiColourOf(t.At(sx, sy));
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    HDC dc = GdiDcOf(hdc);
    if (!dc) return CLR_INVALID;
    // Only the three colour bytes count; anything in the top byte is dropped before the colour is
    // recorded or painted.
    colour &= 0x00FFFFFF;
    if (dc->kind == GdiDcKind::Metafile) {
        GdiMetaRecord(dc, META_SETPIXEL, {int16_t(colour & 0xFFFF), int16_t(colour >> 16), int16_t(y), int16_t(x)});
        return colour;
    }
    GdiTarget t;
    if (!GdiBeginDraw(dc, &t)) return CLR_INVALID;
    POINT p = GdiToDevice(dc, x, y);
    GdiPaint paint;
    paint.colour = ForTarget(t, colour);
    int sx = p.x + t.origin.x, sy = p.y + t.origin.y;
    if (!t.Inside(sx, sy)) return CLR_INVALID;
    Plot(t, p.x, p.y, paint);
    GdiEndDraw(dc, &t);
    // Returns the colour after conversion for the target, which on a mono surface can differ from
    // the one asked for.
    return GdiColourOf(paint.colour);
}

// ---- Edges ----------------------------------------------------------------------

BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT flags) {
    HDC dc = GdiDcOf(hdc);
    if (!dc || !qrc) return FALSE;
    // Works on a copy that shrinks ring by ring; the caller's rectangle changes only at the end,
    // and only with BF_ADJUST.
    RECT r = *qrc;
    auto fill = [&](int l, int t, int rr, int b, int colour) {
        // In a very small rectangle the earlier rings may have used up all the space, so empty and
        // reversed parts are skipped here.
        if (rr <= l || b <= t) return;
        RECT part{l, t, rr, b};
        FillRect(dc, &part, GetSysColorBrush(colour));
    };
    // Bottom and right are painted after top and left, so the top-right and bottom-left corners
    // take the bottomRight colour.
    auto ring = [&](int topLeft, int bottomRight) {
        if (flags & BF_TOP) fill(r.left, r.top, r.right, r.top + 1, topLeft);
        if (flags & BF_LEFT) fill(r.left, r.top, r.left + 1, r.bottom, topLeft);
        if (flags & BF_BOTTOM) fill(r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
        if (flags & BF_RIGHT) fill(r.right - 1, r.top, r.right, r.bottom, bottomRight);
        // The inset waits until all four sides are painted, as they share r. Only sides that were
        // asked for move in, so an open side lets the next ring run to the edge.
        if (flags & BF_LEFT) r.left++;
        if (flags & BF_TOP) r.top++;
        if (flags & BF_RIGHT) r.right--;
        if (flags & BF_BOTTOM) r.bottom--;
    };
    // The outer ring must come first, since the inner one is drawn in what it leaves. If raised
    // and sunken are both given, raised wins.
    if (edge & BDR_RAISEDOUTER) ring(COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER) ring(COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER) ring(COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER) ring(COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    // Fills what the rings left over. With both rings and all four sides, a rectangle of 0, 0, 20,
    // 10 leaves 2, 2, 18, 8, which is also what BF_ADJUST hands back.
    if (flags & BF_MIDDLE) fill(r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
    if (flags & BF_ADJUST) *qrc = r;
    return TRUE;
}
