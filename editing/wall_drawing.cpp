/*
 * Draws wall bodies, doors and windows as plan symbols, building each line from points offset at
 * right angles to an edge and projecting it through the camera at height 0. Results depend on
 * drawing order: a wall's end caps are decided by pixels already in the view, and a door first
 * paints a white gap over its wall, then adds jambs, threshold and swing on top. Doors and windows
 * take their thickness from the parent wall and fall back to their generated parts when the view
 * is not a plain plan. The helpers that select pens and brushes put the former ones back, so
 * callers keep their drawing state.
 */
#include "editing/wall_drawing.h"

#include <cmath>

#include "editing/ellipse_points.h"
#include "editing/segments.h"
#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/openings.h"
#include "model/output_redirection.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "render3d/view_colors.h"
#include "shell/view_state.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr COLORREF kDoorColour = RGB(0, 0, 128);
constexpr COLORREF kWindowColour = RGB(0, 128, 0);
// Channels of 16 bits, where 257 steps make one step of 8 bits: 0x8080 / 257 is 128, the same blue
// as kDoorColour.
const uint16_t kDoorChannels[3] = {0, 0, 0x8080};

struct PlanPoint {
    float x, z;
};

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

float PlanAngle(PlanPoint from, PlanPoint to, float* length = nullptr) {
    float unused;
    return AngleOfVector(from.x, from.z, to.x, to.z, length ? length : &unused);
}

// p + offset(angle, r).
PlanPoint Offset(PlanPoint p, float angle, float r) {
    float dx, dz;
    PolarToCartesian(angle, r, &dx, &dz);
    return PlanPoint{static_cast<float>(double(p.x) + dx), static_cast<float>(double(p.z) + dz)};
}

// The ends of a plan segment at height 0 through the camera, as pixels of the
// device context the symbols are drawn on (output units while redirected).
void ProjectPlanSegment(PlanPoint a, PlanPoint b, POINT* pa, POINT* pb) {
    float x1 = a.x, y1 = 0.0f, z1 = a.z, x2 = b.x, y2 = 0.0f, z2 = b.z;
    ProjectSegment(&x1, &y1, &z1, &x2, &y2, &z2, gPerspectiveOn);
    // The scaling must come before the conversion to pixels, or the rounding error would be scaled
    // up with it.
    if (gDrawToOutputDC) {
        x1 = static_cast<float>(double(x1) * gOutputScaleX);
        x2 = static_cast<float>(double(x2) * gOutputScaleX);
        y1 = static_cast<float>(double(y1) * gOutputScaleY);
        y2 = static_cast<float>(double(y2) * gOutputScaleY);
    }
    pa->x = ToPixel16(x1);
    pa->y = ToPixel16(y1);
    pb->x = ToPixel16(x2);
    pb->y = ToPixel16(y2);
}

void DrawPlanSegment(HDC dc, PlanPoint a, PlanPoint b) {
    POINT pa, pb;
    ProjectPlanSegment(a, b, &pa, &pb);
    MoveToPoint(dc, static_cast<int16_t>(pa.x), static_cast<int16_t>(pa.y));
    LineTo(dc, pb.x, pb.y);
}

// The quad a + r across, b - r across, b + r across, a - r across of the edge
// a -> b, as pixels: two projected segments.
void ProjectAcrossQuad(PlanPoint a, PlanPoint b, float r, POINT quad[4]) {
    // The direction from b is opposite to that from a, so plus a quarter turn at a and minus a
    // quarter turn at b lie on the same side. The corners therefore run round the quad in order,
    // and Polygon gets no crossed edges.
    const float ab = PlanAngle(a, b), ba = PlanAngle(b, a);
    ProjectPlanSegment(Offset(a, ab + kHalfPi, r), Offset(b, ba - kHalfPi, r), &quad[0], &quad[1]);
    ProjectPlanSegment(Offset(b, ba + kHalfPi, r), Offset(a, ab - kHalfPi, r), &quad[2], &quad[3]);
}

// The segment from p - r across to p + r across of an edge at angle.
void DrawAcross(HDC dc, PlanPoint p, float angle, float r) {
    DrawPlanSegment(dc, Offset(p, angle - kHalfPi, r), Offset(p, angle + kHalfPi, r));
}

// Fills the quad with the white brush and the given stock pen.
void FillQuadWhite(HDC dc, const POINT quad[4], int stockPen) {
    // Stock objects are not deleted; only the former ones have to be put back.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(stockPen));
    Polygon(dc, quad, 4);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

PlanPoint PlanOf(const PointRecord* p) { return PlanPoint{p->position[0], p->position[2]}; }

// Empty view: white, light grey or the view background.
bool IsBackgroundPixel(COLORREF c) {
    // GetPixel answers 0xFFFFFFFF for a point outside the clipping region. Masking off the top
    // byte turns that into white, so a cap out of sight counts as uncovered.
    const COLORREF rgb = c & 0x00FFFFFF;
    // The division brings 16 bit channels to 8 bits: 65535 / 257 is 255.
    const COLORREF fill = RGB(gFillColor[0] / 257, gFillColor[1] / 257, gFillColor[2] / 257);
    return rgb == RGB(255, 255, 255) || rgb == RGB(192, 192, 192) || rgb == fill;
}

// Whether the view already shows lines under the middle of the edge.
bool IsCapCovered(HDC probe, const PointRecord* a, const PointRecord* b) {
    const double mx = double(a->position[0]) + (double(b->position[0]) - a->position[0]) / 2.0;
    const double mz = double(a->position[2]) + (double(b->position[2]) - a->position[2]) / 2.0;
    const int px = ToPixel16(ScaleByZoom(static_cast<float>(mx)));
    const int pz = ToPixel16(ScaleByZoom(static_cast<float>(mz)));
    // The diagonal neighbours also catch a horizontal or vertical line that lies one pixel off the
    // middle through rounding.
    static const int kProbes[3][2] = {{0, 0}, {1, 1}, {-1, -1}};
    for (const auto& d : kProbes) {
        if (!IsBackgroundPixel(GetPixel(probe, px + d[0], pz + d[1]))) return true;
    }
    return false;
}

// An end cap of an open wall run: a line where nothing passes, else the
// lines already there are cleared along it.
void DrawCap(HDC dc, HDC probe, ObjectRecord* body, const PointRecord* a, const PointRecord* b) {
    // The order matters: the pixels are read only when drawing goes to the view and there is a
    // probe.
    if (gDrawToOutputDC || !probe || !IsCapCovered(probe, a, b)) {
        DrawVertexEdge(dc, body, a, b, 0, nullptr);
        return;
    }
    POINT quad[4];
    // The strip is 2 model units wide, one to each side of the cap, and the inset then trims an
    // upright one by a pixel. Without a pen only the inside is painted, so the clearing does not
    // spread into the neighbouring lines.
    ProjectAcrossQuad(PlanOf(a), PlanOf(b), 1.0f, quad);
    InsetQuadByPixel(&quad[0], &quad[1], &quad[2], &quad[3]);
    FillQuadWhite(dc, quad, NULL_PEN);
}

// Doors and windows outside the plan: their generated parts.
bool DrawsPartsInstead() {
    // The plan symbols are flat and make sense only when looking straight down without
    // perspective.
    return gNavigating || gPerspectiveOn || GetCurrentViewCommand() != CmdViewTop;
}

void DrawParts(HDC dc, const OpeningRecord* record, const RECT* clip, uint32_t flags,
               const DragRecord* block) {
    for (ObjectRecord* part = record->parts; part; part = part->next)
        DrawObject(dc, part, clip, flags, block);
}

// Half the thickness of the opening's wall in model units.
float HalfWallThickness(const ObjectRecord* wall, const DesignSettings* settings) {
    // A wall keeps its thickness in lineWidth, in display units.
    return DisplayToModel(wall->lineWidth, settings, 0) / 2.0f;
}

HPEN SelectNewPen(HDC dc, int style, int width, COLORREF colour, HGDIOBJ* old) {
    HPEN pen = CreatePen(style, width, colour);
    *old = SelectObject(dc, pen);
    // The caller owns the pen and must hand it back to RestorePen together with the former object.
    return pen;
}

void RestorePen(HDC dc, HPEN pen, HGDIOBJ old) {
    // The former pen goes back first, because GDI does not delete a pen that is still selected.
    SelectObject(dc, old);
    DeleteObject(pen);
}

int32_t WholeUnits(float v) { return RoundHalfUpToInt(v); }

// Truncated toward zero, held to the i32 range (NaN 0): lengths and angles
// come from files.
int32_t Truncated(double v) {
    // Converting a NaN or an out of range double to an integer is undefined in C++, so these cases
    // are settled before the cast.
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= double(INT32_MAX)) return INT32_MAX;
    if (v <= double(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// p + offset(angle, r), each offset component truncated, in whole units.
void OffsetWhole(int32_t px, int32_t pz, float angle, float r, int32_t* x, int32_t* z) {
    // Truncating the offset by itself differs from truncating the sum: from 100 with an offset of
    // -7.9 the result is 93, not 92.
    float dx, dz;
    PolarToCartesian(angle, r, &dx, &dz);
    *x = Truncated(double(px) + Truncated(dx));
    *z = Truncated(double(pz) + Truncated(dz));
}

}  // namespace

void InsetQuadByPixel(POINT* p0, POINT* p1, POINT* p2, POINT* p3) {
    if (!p0 || !p1 || !p2 || !p3) return;
    // Corners p0 and p3 share an x, so the upright edges are p3-p0 and p1-p2, and p2 is taken to
    // share the x of p1. For (10, 20), (40, 20), (40, 24), (10, 24) the left edge moves to 11 here
    // and the top edge to 21 below. A slanted quad matches no test and stays as it is.
    if (p0->x == p3->x) {
        if (p0->x < p1->x) ++p0->x, ++p3->x;
        else ++p1->x, ++p2->x;
    } else if (p0->x == p1->x) {
        if (p0->x < p3->x) ++p0->x, ++p1->x;
        else ++p2->x, ++p3->x;
    }
    if (p0->y == p1->y) {
        if (p0->y < p3->y) ++p0->y, ++p1->y;
        else ++p2->y, ++p3->y;
    } else if (p0->y == p3->y) {
        if (p0->y < p1->y) ++p0->y, ++p3->y;
        else ++p1->y, ++p2->y;
    }
}

void DrawWallBodyTopView(HDC dc, ObjectRecord* body, ObjectRecord* wall) {
    if (!dc || !body || !wall) return;
    // A printed or exported cap is always a line; nothing to probe.
    HDC probe = gDrawToOutputDC ? nullptr : dc;
    // The points are divided evenly among the rings, and a ring runs along one side of the wall
    // and back along the other. With 8 points in 2 rings n is 4 and h is 2: edges 0 and 2 are
    // sides, edge 1 is the cap at the far end, and the edge back to the first point is the other
    // cap.
    const int32_t n = body->outlineCount > 0 ? int32_t(body->pointCount / body->outlineCount) : 0;
    const int32_t h = n / 2;
    const PointRecord* a = body->firstPoint;
    const PointRecord* b = a ? a->next : nullptr;
    if (!a || !b) return;
    for (int32_t i = 0; i < n - 1 && b; ++i, a = b, b = b->next) {
        // A closed wall has no free ends, so both its cap edges are left out altogether.
        if (i != h - 1) {
            DrawVertexEdge(dc, body, a, b, 0, nullptr);
        } else if (!wall->closed) {
            DrawCap(dc, probe, body, a, b);
        }
    }
    // a is the ring's last point; its successor lies over the first point.
    if (body->closed && !wall->closed && a) {
        const PointRecord* end = a->next ? a->next : body->firstPoint;
        DrawCap(dc, probe, body, a, end);
    }
}

void DrawDoorSymbol(HDC dc, ObjectRecord* door, const RECT* clip, uint32_t flags,
                    const DragRecord* block) {
    const OpeningRecord* record = GetOpeningRecord(door);
    if (!dc || !door || !gActiveDocument || !record) return;
    if (DrawsPartsInstead()) {
        DrawParts(dc, record, clip, flags, block);
        return;
    }
    const DesignSettings* settings = ActiveSettings();
    const ObjectRecord* wall = door->parent;
    const PointRecord* first = door->firstPoint;
    if (!wall || !settings || !first || !first->next) return;
    // A nonzero hingeSide hangs the door on its first point, zero on its second; all angles below
    // are measured from the hinge.
    const PointRecord* hinge = record->hingeSide ? first : first->next;
    const PointRecord* other = record->hingeSide ? first->next : first;
    const PlanPoint a = PlanOf(hinge), b = PlanOf(other);
    const int32_t ax = WholeUnits(a.x), az = WholeUnits(a.z);
    const int32_t bx = WholeUnits(b.x), bz = WholeUnits(b.z);
    float length = 0.0f;
    const float ab = PlanAngle(a, b);
    // The opening's width also serves as the length of the leaf.
    const float ba = PlanAngle(b, a, &length);
    int32_t ex = 0, ez = 0;
    if (record->style == StyleDoorSwing) {
        // A swing angle of 0 puts the leaf's end on the other jamb, up to rounding, and
        // DrawDoorSwing then draws nothing.
        OffsetWhole(ax, az, ab + record->swingAngle, length, &ex, &ez);
    }
    const float t = HalfWallThickness(wall, settings);

    POINT gap[4];
    // The 3 units beyond each face make the gap cover the wall's own outlines. It has to be filled
    // before the jambs, which it would otherwise wipe out.
    ProjectAcrossQuad(a, b, t + 3.0f, gap);
    FillQuadWhite(dc, gap, WHITE_PEN);

    HGDIOBJ old;
    HPEN jambs = SelectNewPen(dc, PS_SOLID, 1, kDoorColour, &old);
    DrawAcross(dc, a, ab, t);
    DrawAcross(dc, b, ba, t);
    RestorePen(dc, jambs, old);

    // Runs along the middle of the wall; the dotted style needs width 1.
    HPEN threshold = SelectNewPen(dc, PS_DOT, 1, kDoorColour, &old);
    DrawPlanSegment(dc, a, b);
    RestorePen(dc, threshold, old);

    if (record->style == StyleDoorSwing)
        DrawDoorSwing(dc, ax, az, bx, bz, ex, ez, ab, length, record->swingFlags, kDoorChannels);
}

void DrawDoorSwing(HDC dc, int32_t hingeX, int32_t hingeZ, int32_t otherX, int32_t otherZ,
                   int32_t leafX, int32_t leafZ, float wallAngle, float leafLength,
                   uint16_t swingFlags, const uint16_t colour[3]) {
    (void)otherX, (void)otherZ;
    if (!ActiveSettings() || !dc || !colour) return;
    const double l = leafLength;
    // A square about the hinge, pulled in by 3 on each side: a leaf of 30 at x 100 gives 70 to
    // 130, then 73 to 127, so the arc has a radius of 27 and stays just inside the leaf's end.
    RECT box = {Truncated(hingeX - l), Truncated(hingeZ - l), Truncated(hingeX + l),
                Truncated(hingeZ + l)};
    InflateRect(&box, -3, -3);
    const PlanPoint hinge{float(hingeX), float(hingeZ)}, leaf{float(leafX), float(leafZ)};
    float leafAngle = PlanAngle(hinge, leaf);
    float start = static_cast<float>(wallAngle * kDegreesPerRadian);
    if (start < 0.0f) start += 360.0f;
    float wall = wallAngle;
    // Both angles are brought to at most half a turn before subtracting, so a swing across the
    // zero direction is measured properly. A wall at 350 degrees becomes -10, and a leaf at 80
    // gives a sweep of 90.
    if (leafAngle > kPi) leafAngle = static_cast<float>(leafAngle - 2.0 * kPi);
    if (wall > kPi) wall = static_cast<float>(wall - 2.0 * kPi);
    float sweep = static_cast<float>((double(leafAngle) - wall) * kDegreesPerRadian);
    if (sweep < 0.0f) sweep += 360.0f;
    // The flag chooses the direction, and the next test drops the long way round. A sweep of 90
    // stays 90 with the bit set but becomes -270 without it, and is not drawn; a sweep of 270
    // becomes -90 without the bit and is drawn.
    if (!(swingFlags & 4)) sweep -= 360.0f;
    const int32_t r = RoundHalfUpToInt(sweep);
    // What remains is -179 to -3 and 3 to 180 whole degrees. Outside that the leaf is left out
    // along with the arc, so a closed door shows neither.
    if ((r >= -362 && r < -357) || (r >= 358 && r < 363) || (r >= -2 && r < 3) ||
        !(r > -180 && r < 181))
        return;
    // The order here is top, left, bottom, right, unlike the fields of a RECT.
    const float arcBox[4] = {float(box.top), float(box.left), float(box.bottom), float(box.right)};
    uint32_t count = 0;
    BuildEllipsePoints(dc, arcBox, start, sweep, PlaneFloor, 0.0f, nullptr, nullptr, nullptr, 1,
                       &count, 0);

    float toHinge = 0.0f;
    const float back = PlanAngle(leaf, hinge, &toHinge);
    int32_t fromX, fromZ;
    // The leaf starts 5 units short of the hinge: with a length of 30 the start lies 25 back from
    // the leaf's end.
    OffsetWhole(leafX, leafZ, back, toHinge - 5.0f, &fromX, &fromZ);
    const PlanPoint from{float(fromX), float(fromZ)};
    HGDIOBJ old;
    HPEN pen = SelectNewPen(dc, PS_SOLID, 2, RGB(colour[0] / 257, colour[1] / 257, colour[2] / 257),
                            &old);
    DrawPlanSegment(dc, from, leaf);
    RestorePen(dc, pen, old);
}

void DrawWindowSymbol(HDC dc, ObjectRecord* window, const RECT* clip, uint32_t flags,
                      const DragRecord* block) {
    const OpeningRecord* record = GetOpeningRecord(window);
    if (!dc || !window || !gActiveDocument || !record) return;
    if (DrawsPartsInstead()) {
        DrawParts(dc, record, clip, flags, block);
        return;
    }
    const DesignSettings* settings = ActiveSettings();
    const ObjectRecord* wall = window->parent;
    const PointRecord* first = window->firstPoint;
    // Both jamb points are needed, and the wall for its thickness.
    if (!wall || !settings || !first || !first->next) return;
    const PlanPoint a = PlanOf(first), b = PlanOf(first->next);
    const float ab = PlanAngle(a, b), ba = PlanAngle(b, a);
    const float t = HalfWallThickness(wall, settings);
    HGDIOBJ old;
    HPEN pen = SelectNewPen(dc, PS_SOLID, 1, kWindowColour, &old);
    DrawAcross(dc, a, ab, t);
    // The pane lines run one unit to either side of the wall's middle. The quarter turn changes
    // sign at b because its angle points back towards a; equal signs would make the two lines
    // cross.
    DrawPlanSegment(dc, Offset(a, ab + kHalfPi, 1.0f), Offset(b, ba - kHalfPi, 1.0f));
    DrawPlanSegment(dc, Offset(a, ab - kHalfPi, 1.0f), Offset(b, ba + kHalfPi, 1.0f));
    DrawAcross(dc, b, ba, t);
    RestorePen(dc, pen, old);
}
