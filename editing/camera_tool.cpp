/*
 * Turns a drag across the floor plan, in x and z, into a camera position and heading. Each tracked
 * event measures the pointer against gDragAnchor and inverts a wedge on the view; button-up then
 * either fills gCameraPlacement or, after too short a drag, goes back to gPreviousTool. Since the
 * wedge vanishes only when drawn again at the same point, a moving preview needs a call at the old
 * point before one at the new.
 */
#include "editing/camera_tool.h"

#include <cmath>

#include "editing/creation_tools.h"
#include "editing/segments.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/units.h"
#include "model/window_wrappers.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kShortestDrag = 5.0f;  // world units
constexpr float kCameraDistance = 75.0f;
// Half the wedge's base per unit of drag: an unconstrained drag of 100 gives 60 on either side.
constexpr float kWedgeSpread = 0.6f;

struct FloorPoint {
    float x, z;
};

FloorPoint Polar(FloorPoint p, double angle, float r) {
    float dx, dz;
    PolarToCartesian(static_cast<float>(angle), r, &dx, &dz);
    return {static_cast<float>(double(p.x) + dx), static_cast<float>(double(p.z) + dz)};
}

// A floor point at its own pixel of the floor plan.
POINT PlanPixel(FloorPoint p) { return {ToPixel16(ScaleByZoom(p.x)), ToPixel16(ScaleByZoom(p.z))}; }

// The field-of-view wedge from the eye at a to l and r, inverting, so that
// a second identical call takes it away.
void DrawWedge(FloorPoint a, float height, FloorPoint l, FloorPoint r) {
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    const int mode = SetROP2(dc, R2_NOTXORPEN);
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = yellow ? SelectObject(dc, yellow) : nullptr;
    const POINT apex = PlanPixel(a), left = PlanPixel(l), right = PlanPixel(r);
    const POINT wedge[3] = {left, right, apex};
    if (yellow) Polygon(dc, wedge, 3);
    HPEN red = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    if (red) SelectObject(dc, red);
    // Both ends of the segment are the eye, so ProjectSegment serves to project a single point at
    // its height; the far corners stay at their floor-plan pixels.
    float x1 = a.x, y1 = height, z1 = a.z, x2 = a.x, y2 = height, z2 = a.z;
    ProjectSegment(&x1, &y1, &z1, &x2, &y2, &z2, gPerspectiveOn);
    const int16_t eyeX = ToPixel16(x1), eyeY = ToPixel16(y1);
    MoveToPoint(dc, eyeX, eyeY);
    LineTo(dc, left.x, left.y);
    MoveToPoint(dc, eyeX, eyeY);
    LineTo(dc, right.x, right.y);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, apex.x - 4, apex.y - 4, apex.x + 4, apex.y + 4);
    // The original pen and brush go back first, because GDI objects must not be deleted while
    // selected into a DC.
    SelectObject(dc, oldPen);
    if (oldBrush) SelectObject(dc, oldBrush);
    if (red) DeleteObject(red);
    if (yellow) DeleteObject(yellow);
    SetROP2(dc, mode);
}

void EndCameraCapture() {
    // Cleared first, so that a handler run by ReleaseCapture already finds the flag at 0.
    gViewCaptured = 0;
    ReleaseCapture();
}

}  // namespace

bool TrackCameraTool(int32_t, int32_t, float wx, float, float wz, int16_t event) {
    const DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    if (!settings) return false;
    const FloorPoint a = {gDragAnchor.anchorX, gDragAnchor.anchorZ};
    FloorPoint p = {wx, wz};
    const float d = Distance2D(p.x, p.z, a.x, a.z);
    const float shown = ModelToDisplay(d, settings, 0);
    // Shift keeps the larger offset and drops the other: (8, 3) from the anchor becomes (8, 0).
    // Equal offsets keep z.
    if (gKeyFlags & MK_SHIFT) {
        if (std::fabs(p.x - a.x) > std::fabs(p.z - a.z)) p.z = a.z;
        else p.x = a.x;
    }
    float length;
    const double theta = AngleOfVector(p.x, p.z, a.x, a.z, &length);
    const float spread = kWedgeSpread * d;
    DrawWedge(a, gDragAnchor.anchorY, Polar(p, theta + kPi / 2, spread), Polar(p, theta - kPi / 2, spread));
    if (event != EventUp) return false;
    EndCameraCapture();
    if (shown >= kShortestDrag) {
        // The camera stands a fixed 75 units from the anchor, however long the drag was. The
        // heading is theta in degrees plus a quarter turn, stored without wrapping.
        const FloorPoint camera = Polar(a, theta + kPi, kCameraDistance);
        gCameraPlacement.x = camera.x;
        gCameraPlacement.z = camera.z;
        gCameraPlacement.heading = static_cast<float>(theta * kDegreesPerRadian + 90.0);
        return true;
    }
    gCurrentTool = gPreviousTool;
    // This changes the cursor of the window class, so it holds for every window of that class.
    if (gActiveDesignView)
        SetClassLong(gActiveDesignView, GCL_HCURSOR, LONG_PTR(LoadCursor(nullptr, IDC_ARROW)));
    if (gActiveDocument->toolbarWnd)
        RedrawWindow(gActiveDocument->toolbarWnd, nullptr, nullptr, RDW_INVALIDATE);
    return false;
}
