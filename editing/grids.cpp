/*
 * Draws plane grids, axes and ruler ticks by producing model segments that GridPen projects and
 * sends to GDI or OpenGL. RunLines supplies the line positions, and each drawing function maps
 * them to x, y and z for its plane. The preview page frame and the flat preview grid work instead
 * in zoomed pixels, without that projection. The functions read the active document and the view
 * globals, and put the previous pens and brushes back when done.
 */
#include "editing/grids.h"

#include <cmath>

#include "editing/segments.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "render3d/view_colors.h"

float gOriginMarkerY = 0.0f;

namespace {

// A run draws at most this many lines; a longer one is not drawn at all.
constexpr int kMaxRunLines = 4096;

enum { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };

bool HasSettings() { return gActiveDocument && gActiveDocument->settings; }

bool AllFinite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Calls line(v) for v = from, from + step, ... while v <= to (v kept in f32);
// toward smaller values with descending. Nothing for a step that is not a
// positive finite number or a run of more than kMaxRunLines lines.
template <typename Line>
void RunLines(float from, float to, float step, bool descending, Line line) {
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step) || !(step > 0.0f))
        return;
    const double span = descending ? static_cast<double>(from) - to : static_cast<double>(to) - from;
    // Inclusive count: 0 to 100 by 10 is 10 + 1 = 11 lines. The check comes before the first line,
    // so a grid that is too dense leaves nothing half drawn.
    if (span / step + 1.0 > kMaxRunLines) return;
    float v = from;
    // The bound on n is needed as well, since rounding of v in f32 can make the run longer than
    // the estimate.
    for (int n = 0; n < kMaxRunLines && (descending ? v >= to : v <= to); ++n) {
        line(v);
        const float next = descending ? v - step : v + step;
        // At 16777216 adding a step of 1 gives the same float again, and without this test the
        // same line would be drawn up to the bound.
        if (next == v) break;  // the step is lost against v in f32
        v = next;
    }
}

// One pen for the lines of a call, and the colour handed to the GL path.
class GridPen {
public:
    GridPen(HDC dc, COLORREF color, uint16_t glLevel) : dc_(dc), pen_(CreatePen(PS_SOLID, 1, color)) {
        glColor_[0] = glColor_[1] = glColor_[2] = glLevel;
        if (pen_) old_ = SelectObject(dc_, pen_);
    }
    // The typed zero picks the constructor above; a plain 0 would fit both, as a level and as a
    // null pointer.
    GridPen(HDC dc, COLORREF color, const uint16_t glColor[3]) : GridPen(dc, color, uint16_t{0}) {
        for (int i = 0; i < 3; ++i) glColor_[i] = glColor[i];
    }
    ~GridPen() {
        if (!pen_) return;
        // The pen has to leave the DC before it is deleted, as a GDI object must not be deleted
        // while selected.
        SelectObject(dc_, old_);
        DeleteObject(pen_);
    }
    bool ok() const { return pen_ != nullptr; }

    // Model segment p -> q, projected; to OpenGL while gDrawingToGL is set.
    void Line(float px, float py, float pz, float qx, float qy, float qz) const {
        float p[3] = {px, py, pz}, q[3] = {qx, qy, qz};
        ProjectSegment(&p[0], &p[1], &p[2], &q[0], &q[1], &q[2], gPerspectiveOn);
        if (gDrawingToGL) {
            DrawGLGridLine(dc_, p, q, glColor_);
            return;
        }
        MoveToPoint(dc_, ToPixel16(p[0]), ToPixel16(p[1]));
        LineTo(dc_, ToPixel16(q[0]), ToPixel16(q[1]));
    }

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_ = nullptr;
    uint16_t glColor_[3];
};

// An offset within half a unit puts the first line practically on the starting edge. With a larger
// one, say 12, the run starts off it, so callers draw both edge lines themselves.
bool Border(float offset) { return offset > 0.5f || offset < -0.5f; }

}  // namespace

void DrawGridPlane(HDC dc, float stepA, float stepB, float offsetA, float offsetB,
                   const float* extents, uint8_t coloured, int16_t plane, const float* origin) {
    if (!dc || !extents || !origin || !HasSettings()) return;
    if (!AllFinite(extents, 4) || !AllFinite(origin, 3)) return;
    const float t = extents[kTop], l = extents[kLeft], b = extents[kBottom], r = extents[kRight];
    const float x0 = origin[0], y0 = origin[1], z0 = origin[2];
    // Per plane: the model point of (a, b) on the first and second axis, the
    // span of the lines along each axis, and where the run of a lines ends.
    // The side wall's a lines start from the left extent, in the phase of
    // the floor's x lines, and only those from the top on are drawn.
    struct Layout {
        float aLo, aHi, bHi, aRunTo;
        bool skipBeforeTop;
    } layout;
    switch (plane) {
        case 2: layout = {l, r, b, r, false}; break;
        // On the front and side walls the lines end at the floor height y0 and not at the bottom
        // extent.
        case 1: layout = {l, r, y0, r, false}; break;
        // The side wall has z along its first axis, and takes its span from the top and bottom
        // extents.
        case 3: layout = {t, b, y0, b, true}; break;
        default: return;
    }
    // The coordinate the plane holds fixed comes from the origin: y0 on the floor, z0 on the
    // front, x0 on the side.
    const auto at = [&](float a, float bv, float* p) {
        if (plane == 2) p[0] = a, p[1] = y0, p[2] = bv;
        else if (plane == 1) p[0] = a, p[1] = bv, p[2] = z0;
        else p[0] = x0, p[1] = bv, p[2] = a;
    };
    // coloured changes only the GDI pen; the level handed to OpenGL is the same either way.
    GridPen pen(dc, coloured == 1 ? kGridColor : RGB(0, 0, 0), 0xC0C0);
    if (!pen.ok()) return;
    const auto line = [&](float a1, float b1, float a2, float b2) {
        float p[3], q[3];
        at(a1, b1, p);
        at(a2, b2, q);
        pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
    };
    const auto bLine = [&](float bv) { line(layout.aLo, bv, layout.aHi, bv); };
    const auto aLine = [&](float a) { line(a, t, a, layout.bHi); };
    RunLines(t + offsetB, layout.bHi, stepB, false, bLine);
    if (Border(offsetB)) {
        bLine(t);
        bLine(layout.bHi);
    }
    RunLines(l + offsetA, layout.aRunTo, stepA, false, [&](float a) {
        // With left -100, top 0, step 30 and no offset the run passes -100, -70, -40 and -10
        // undrawn and draws first at 20. The undrawn positions count towards the line limit too.
        if (!layout.skipBeforeTop || a >= t) aLine(a);
    });
    if (Border(offsetA)) {
        aLine(layout.aLo);
        aLine(layout.aHi);
    }
}

void DrawOriginAxes(HDC dc, const float* origin, const float* extents, uint8_t grey,
                    int16_t plane) {
    if (!dc || !origin || !extents) return;
    {
        // The inner block ends the pen's life before DrawOriginMarkers selects its own.
        GridPen pen(dc, grey == 1 ? RGB(128, 128, 128) : RGB(0, 0, 0), 0x8080);
        if (!pen.ok()) return;
        const float t = extents[kTop], l = extents[kLeft], b = extents[kBottom], r = extents[kRight];
        const float x0 = origin[0], y0 = origin[1], z0 = origin[2];
        switch (plane) {
            case 2:
                pen.Line(l, y0, 0, r, y0, 0);
                pen.Line(0, y0, t, 0, y0, b);
                // An arrow at the origin pointing towards smaller y: a 30 unit shaft, then a
                // triangle 6 wide with its tip at y0 - 40.
                pen.Line(0, y0, 0, 0, y0 - 30, 0);
                pen.Line(0, y0 - 30, 0, 3, y0 - 30, 0);
                pen.Line(3, y0 - 30, 0, 0, y0 - 40, 0);
                pen.Line(0, y0 - 40, 0, -3, y0 - 30, 0);
                pen.Line(-3, y0 - 30, 0, 0, y0 - 30, 0);
                break;
            case 1:
                pen.Line(0, t, z0, 0, y0, z0);
                break;
            case 3:
                pen.Line(x0, t, 0, x0, y0, 0);
                break;
            default:
                break;
        }
    }
    // The markers are GDI ellipses, so they are left out while drawing goes to OpenGL.
    if (grey == 1 && !gDrawingToGL) DrawOriginMarkers(dc);
}

void DrawOriginMarkers(HDC dc) {
    if (!dc || !HasSettings()) return;
    const DesignSettings* s = gActiveDocument->settings;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const float x0 = s->gridOriginX, y0 = s->gridOriginY, z0 = s->gridOriginZ;
    // The y marker must stay first, because the loop stores the projected y of entry 0 in
    // gOriginMarkerY.
    const struct {
        float x, y, z;
        uint8_t flag;
    } markers[3] = {{0, y0, 0, s->originMarkerY}, {x0, y0, 0, s->originMarkerX},
                    {0, y0, z0, s->originMarkerZ}};
    for (int i = 0; i < 3; ++i) {
        float p[3] = {markers[i].x, markers[i].y, markers[i].z}, q[3] = {0, 0, 0};
        // Cleared first so that a cut seen afterwards belongs to this marker. A cut marker is
        // skipped, and for the first one gOriginMarkerY then keeps its earlier value.
        gClipStartCut = gClipEndCut = 0;
        ProjectSegment(&p[0], &p[1], &p[2], &q[0], &q[1], &q[2], gPerspectiveOn);
        if (gClipStartCut) continue;
        if (i == 0) gOriginMarkerY = p[1];
        const int x = ToPixel16(p[0]), y = ToPixel16(p[1]);
        HBRUSH brush = CreateSolidBrush(markers[i].flag ? RGB(128, 128, 128) : RGB(255, 255, 255));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        // GDI leaves out the right and bottom edges, so -3 and +4 give a circle 7 pixels across,
        // centred on the point.
        Ellipse(dc, x - 3, y - 3, x + 4, y + 4);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void FillExtentsRectInMetafile(HDC, float, float, float, float, const float*, uint8_t, int16_t,
                               const float*) {
    if (!HasSettings() || gDrawToOutputDC != 1 || !gOutputDC) return;
    const DesignSettings* s = gActiveDocument->settings;
    if (s->viewMode != 1) return;
    const uint16_t* c = s->backgroundColour;
    // Dividing by 257 maps the 16-bit range exactly onto 8 bits: 65535 becomes 255.
    HBRUSH brush = CreateSolidBrush(RGB(c[0] / 257, c[1] / 257, c[2] / 257));
    HGDIOBJ oldBrush = SelectObject(gOutputDC, brush);
    HGDIOBJ oldPen = SelectObject(gOutputDC, GetStockObject(NULL_PEN));
    const double sx = gOutputScaleX, sy = gOutputScaleY;
    Rectangle(gOutputDC, ToPixel16(static_cast<float>(s->extentLeft * sx)),
              ToPixel16(static_cast<float>(s->extentTop * sy)),
              ToPixel16(static_cast<float>(s->extentRight * sx)),
              ToPixel16(static_cast<float>(s->extentBottom * sy)));
    SelectObject(gOutputDC, oldBrush);
    SelectObject(gOutputDC, oldPen);
    DeleteObject(brush);
}

namespace {

COLORREF PreviewPenColor(uint8_t coloured) {
    return coloured == 1 || !gActiveDocument->settings ? RGB(192, 192, 192) : RGB(0, 0, 0);
}

// The extents scaled by the zoom, in pixels: top, left, bottom, right.
void ZoomedExtents(const float* extents, int out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = ToPixel16(ScaleByZoom(extents[i]));
}

// The page outline with the black pen and the hollow brush.
void OutlineExtents(HDC dc, const int e[4]) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, e[kLeft], e[kTop], e[kRight], e[kBottom]);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

}  // namespace

void DrawPreviewGridPlane(HDC dc, float stepA, float stepB, float offsetA, float offsetB,
                          const float* extents, uint8_t coloured, int16_t, const float* origin) {
    if (!dc || !extents || !origin || !gActiveDocument) return;
    if (!AllFinite(extents, 4) || !AllFinite(origin, 3)) return;
    const float t = extents[kTop], l = extents[kLeft], b = extents[kBottom], r = extents[kRight];
    const float z0 = origin[2];
    {
        // The plane argument is ignored: the grid stands at z0 and spans the extents in x and y.
        GridPen pen(dc, PreviewPenColor(coloured), 0xC0C0);
        RunLines(t + offsetB, b, stepB, false, [&](float y) { pen.Line(l, y, z0, r, y, z0); });
        if (Border(offsetB)) {
            pen.Line(l, t, z0, r, t, z0);
            pen.Line(l, b, z0, r, b, z0);
        }
        RunLines(l + offsetA, r, stepA, false, [&](float x) { pen.Line(x, t, z0, x, b, z0); });
        if (Border(offsetA)) {
            pen.Line(l, t, z0, l, b, z0);
            pen.Line(r, t, z0, r, b, z0);
        }
    }
    int e[4];
    ZoomedExtents(extents, e);
    // The page frame goes straight to the DC in zoomed pixels, after the block above has released
    // the grid pen.
    OutlineExtents(dc, e);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // The shadow is two strips 5 pixels thick. For a page from 0,0 to 200,100 they cover x 200 to
    // 205 with y 5 to 105, and x 5 to 205 with y 100 to 105.
    Rectangle(dc, e[kRight], e[kTop] + 5, e[kRight] + 5, e[kBottom] + 5);
    Rectangle(dc, e[kLeft] + 5, e[kBottom], e[kRight] + 5, e[kBottom] + 5);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawPreviewGridFrame(HDC dc, float stepA, float stepB, float, float, const float* extents,
                          uint8_t coloured, int16_t, const float*) {
    if (!dc || !extents || !gActiveDocument) return;
    const float a = ScaleByZoom(stepA), b = ScaleByZoom(stepB);
    int e[4];
    ZoomedExtents(extents, e);
    {
        // Here the pen only serves by being selected. Line is not called, so the segments are
        // neither projected nor sent to OpenGL.
        GridPen pen(dc, PreviewPenColor(coloured), 0xC0C0);
        // Positions are truncated after each step; a run stops when one no
        // longer advances.
        auto run = [](int from, int to, float step, auto line) {
            if (!std::isfinite(step)) return;
            int v = from;
            for (int n = 0; n < kMaxRunLines && v <= to; ++n) {
                line(v);
                // From 0 a step of 10.6 gives 10, 20 and 30, since the fraction is lost each time.
                // A step of 0.4 gives 0 again and ends the run after one line.
                const double next = std::trunc(static_cast<double>(v) + step);
                if (!(next > v) || next > INT16_MAX) break;
                v = static_cast<int>(next);
            }
        };
        run(e[kTop], e[kBottom], b, [&](int y) {
            MoveToPoint(dc, static_cast<int16_t>(e[kLeft]), static_cast<int16_t>(y));
            LineTo(dc, e[kRight], y);
        });
        run(e[kLeft], e[kRight], a, [&](int x) {
            MoveToPoint(dc, static_cast<int16_t>(x), static_cast<int16_t>(e[kTop]));
            LineTo(dc, x, e[kBottom]);
        });
    }
    OutlineExtents(dc, e);
}

void DrawRulerTicks(HDC dc, int16_t plane, const float* extents, float stepA, float stepB,
                    const float* origin) {
    if (!dc || !extents || !origin || !HasSettings()) return;
    const DesignSettings* s = gActiveDocument->settings;
    if (!s->rulerTicks) return;
    if (!AllFinite(extents, 4) || !AllFinite(origin, 3)) return;
    const bool active = plane == s->drawingPlane;
    const uint16_t red[3] = {0xFFFF, 0, 0}, black[3] = {0, 0, 0};
    GridPen pen(dc, active ? RGB(255, 0, 0) : RGB(0, 0, 0), active ? red : black);
    if (!pen.ok()) return;
    const float t = extents[kTop], l = extents[kLeft], b = extents[kBottom], r = extents[kRight];
    const float x0 = origin[0], y0 = origin[1], z0 = origin[2];
    switch (plane) {
        case 1: {
            RunLines(y0, t, stepB, true, [&](float y) { pen.Line(-5, y, z0, 5, y, z0); });
            auto tick = [&](float x) { pen.Line(x, y0, z0, x, y0 - 5, z0); };
            // Two runs start at 0 so that ticks stay on multiples of the step: with step 10 and
            // extents -25 to 30, they go from 0 to 30 and then from 0 to -20. The tick at 0 is
            // drawn twice.
            RunLines(0, r, stepA, false, tick);
            RunLines(0, l, stepA, true, tick);
            break;
        }
        case 2: {
            auto zTick = [&](float z) { pen.Line(-5, y0, z, 5, y0, z); };
            RunLines(0, b, stepB, false, zTick);
            RunLines(0, t, stepB, true, zTick);
            auto xTick = [&](float x) { pen.Line(x, y0, -5, x, y0, 5); };
            RunLines(0, r, stepA, false, xTick);
            RunLines(0, l, stepA, true, xTick);
            break;
        }
        case 3: {
            RunLines(y0, t, stepB, true, [&](float y) { pen.Line(x0, y, -5, x0, y, 5); });
            auto tick = [&](float z) { pen.Line(x0, y0, z, x0, y0 - 5, z); };
            // On the side wall z is the first axis, so it takes stepA, while the floor's z ticks
            // take stepB.
            RunLines(0, b, stepA, false, tick);
            RunLines(0, t, stepA, true, tick);
            break;
        }
        default:
            break;
    }
}
