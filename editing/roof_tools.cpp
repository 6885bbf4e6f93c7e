/*
 * Builds a gable roof from one dragged rectangle, and a floor polygon from a series of clicks. The
 * roof tool draws its footprint at each drag event and creates the shape at release from the
 * anchor and gDragEndPoint. The polygon tool starts at release and runs its own modal loop in
 * ClickCorners, which grows a temporary outline; MakeFloorPolygon then replaces that outline with
 * the real shape. Both tools need an active document with settings and a current layer.
 */
#include "editing/roof_tools.h"

#include <cmath>
#include <cstring>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/drag_rects.h"
#include "editing/pointer.h"
#include "editing/segments.h"
#include "editing/shape_tools.h"
#include "editing/unwired_tools.h"
#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/shapes.h"
#include "model/units.h"
#include "model/window_wrappers.h"

namespace {

// A floor polygon lies this far below the clicked height (y grows down).
constexpr float kFloorDrop = 2.0f;
// A click this near (pixels) the start closes the polygon.
constexpr float kClosingPixels = 10.0f;
constexpr uint16_t kFloorGrey = 0xC0C0;

DesignSettings* Settings() { return gActiveDocument ? gActiveDocument->settings : nullptr; }
LayerRecord* CurrentLayer() { return gActiveDocument ? gActiveDocument->currentLayer : nullptr; }

void Segment(HDC dc, float x1, float y1, float z1, float x2, float y2, float z2) {
    const float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
    DrawModelSegment(dc, a, b);
}

void RoofPreview(const float a[3], float x, float z) {
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    const float y = a[1];
    Segment(dc, a[0], y, a[2], a[0], y, z);
    Segment(dc, a[0], y, z, x, y, z);
    Segment(dc, x, y, z, x, y, a[2]);
    Segment(dc, x, y, a[2], a[0], y, a[2]);
    // The ridge line follows the same test as CreateRoof: dragging left, or straight along z, puts
    // it along x at the middle of z, and dragging right puts it along z at the middle of x.
    const float midX = (a[0] + x) / 2.0f, midZ = (a[2] + z) / 2.0f;
    if (x <= a[0]) Segment(dc, a[0], y, midZ, x, y, midZ);
    else Segment(dc, midX, y, a[2], midX, y, z);
}

void CreateRoof(const DesignSettings* settings, LayerRecord* layer, const float a[3]) {
    const float h = DisplayToModel(layer->height, settings, 0);
    // floorThickness serves here as the rise in twelfths, so 6 gives a slope of 0.5. With the
    // anchor at y 0, a layer height of 96 and a span of 100, the ridge is at -146 and the eaves at
    // -97, y growing downward.
    const float slope = settings->floorThickness / 12.0f;
    const float lx = gDragEndPoint[0], lz = gDragEndPoint[2];
    const float eaves = a[1] - h - 1.0f;
    const float midX = (a[0] + lx) / 2.0f, midZ = (a[2] + lz) / 2.0f;
    // The roof is a triangle (ridge and two eaves) given twice, once for each gable end;
    // CreateCurveShape receives both outlines.
    OutlineArrays arrays(3);
    if (!arrays.ok()) return;
    float* p = arrays.positions();
    float* q = arrays.second();
    // Ridge along x: the gable triangle stands at the pointer's x, and its copy is moved to the
    // anchor's x. The rise is taken from the extent in z.
    if (lx <= a[0]) {
        const float ridge = a[1] - h - std::fabs(lz - a[2]) * slope;
        const float profile[9] = {lx, ridge, midZ, lx, eaves, a[2], lx, eaves, lz};
        std::memcpy(p, profile, sizeof profile);
        std::memcpy(q, profile, sizeof profile);
        for (int i = 0; i < 3; ++i) q[3 * i] = a[0];
    } else {
        // Ridge along z: the triangle stands at the pointer's z, its copy at the anchor's z, and
        // the rise is taken from the extent in x.
        const float ridge = a[1] - h - std::fabs(lx - a[0]) * slope;
        const float profile[9] = {midX, ridge, lz, a[0], eaves, lz, lx, eaves, lz};
        std::memcpy(p, profile, sizeof profile);
        std::memcpy(q, profile, sizeof profile);
        for (int i = 0; i < 3; ++i) q[3 * i + 2] = a[2];
    }
    ObjectRecord* roof =
        CreateCurveShape(p, q, arrays.in(), arrays.out(), arrays.secondIn(), arrays.secondOut(), 3, layer, 1);
    if (!roof) return;
    // The shape is made as a curve and turned into a closed floor object before it is registered.
    roof->type = ObjFloor;
    roof->closed = 1;
    std::memcpy(roof->colourA, settings->carried314, sizeof roof->colourA);
    RegisterNewToolObject(roof);
}

// The corners clicked so far and the rubber segment to the pointer.
struct PolygonRun {
    ObjectRecord* outline;
    float last[3];    // the last corner
    float before[3];  // the corner before it
    float rubber[3];  // where the rubber segment ends
    DWORD lastAdded;  // time of the press that added the last corner
};

void Rubber(HDC dc, const float* a, const float* b) { Draw3DLine(dc, a[0], a[1], a[2], b[0], b[1], b[2], 0); }

// Runs the clicks; the finished (closed) outline, or null when stage 1 failed.
ObjectRecord* ClickCorners(DesignSettings* settings, LayerRecord* layer, int32_t startX, int32_t startY) {
    // The first corner is where the drag ended. BuildPolylineIncrementally is called with stage 1
    // to start the outline, 2 for each further corner and 3 to finish it. Between presses, rubber
    // equals last exactly when the pointer has not led the segment away from the last corner.
    const PlaneAxes axes = AxesOf(settings->drawingPlane);
    PolygonRun run{};
    std::memcpy(run.last, gDragEndPoint, sizeof run.last);
    std::memcpy(run.before, run.last, sizeof run.before);
    std::memcpy(run.rubber, run.last, sizeof run.rubber);
    run.lastAdded = GetTickCount();
    run.outline = BuildPolylineIncrementally(nullptr, run.last[0], run.last[1], run.last[2], layer, 1, 1);
    if (!run.outline) return nullptr;
    const uint32_t doubleClick = ReadDoubleClickSpeed();
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    HWND view = viewDC.view();
    POINT seen = {startX, startY};
    bool fresh = true;
    for (;;) {
        MSG msg;
        POINT cursor;
        if (!AwaitInputOrMove(seen, fresh, &cursor, &msg)) {
            float p[3];
            // The old segment is removed before the view scrolls and the new one is drawn
            // afterwards, so both draws of a segment fall on the same pixels.
            RubberPoint(axes, cursor, run.last, run.last, p);
            Rubber(dc, run.last, run.rubber);
            UpdateDragReadouts(run.last[0], p[0], run.last[1], p[1], 128);
            if (view && dc) AutoScrollTo(view, dc, cursor);
            Rubber(dc, run.last, p);
            std::memcpy(run.rubber, p, sizeof run.rubber);
            seen = cursor;
            fresh = false;
            continue;
        }
        // Other input is dropped and the loop goes on, so a left press is what adds a corner or
        // ends the outline.
        if (msg.message != WM_LBUTTONDOWN && msg.message != WM_LBUTTONDBLCLK) continue;
        // Unsigned subtraction keeps the interval right when the tick count wraps: from 0xFFFFFFF0
        // to 0x10 is 32 milliseconds. Time alone decides; the distance between the two presses is
        // not looked at.
        const bool quick = msg.time - run.lastAdded <= doubleClick;
        GetViewCursorPos(&cursor);
        const bool closes = Distance2D(float(startX), float(startY), float(cursor.x), float(cursor.y)) < kClosingPixels;
        const bool moved = std::memcmp(run.rubber, run.last, sizeof run.last) != 0;
        // Two ways to finish: a press within kClosingPixels of the start, or one that follows the
        // last added corner within the double-click time. Both go through stage 3 with the end of
        // the rubber segment.
        if (closes || quick) {
            ObjectRecord* o = run.outline;
            if (closes) {
                // The click near the start is the first corner again.
                if (moved) PaintOutSegment(view, dc, run.last, run.rubber);
            } else if (moved) {
                Rubber(dc, run.last, run.rubber);
            }
            o->type = ObjPolygon;
            o->closed = 1;
            BuildPolylineIncrementally(o, run.rubber[0], run.rubber[1], run.rubber[2], layer, 3, 1);
            return o;
        }
        // Without movement the new corner would duplicate the last one, so the press is ignored.
        // It does not renew lastAdded either.
        if (!moved) continue;
        std::memcpy(run.before, run.last, sizeof run.before);
        // Making last equal to rubber also marks that no segment is being stretched, which the
        // moved test relies on at the next press.
        std::memcpy(run.last, run.rubber, sizeof run.last);
        run.lastAdded = msg.time;
        BuildPolylineIncrementally(run.outline, run.last[0], run.last[1], run.last[2], layer, 2, 1);
        fresh = true;
        if (dc && view) DrawOverClient(view, dc, run.outline);
    }
}

// The floor polygon from the clicked outline, which goes when it is made or
// has too few corners.
void MakeFloorPolygon(ObjectRecord* outline, LayerRecord* layer) {
    uint32_t n = 0;
    for (const PointRecord* p = outline->firstPoint; p; p = p->next) ++n;
    // Fewer than three corners enclose no area. The box is invalidated before the object is freed,
    // because it is read from the object.
    if (n < 3) {
        InvalidateObjectBox(outline, 3);
        FreeObject(outline);
        return;
    }
    OutlineArrays arrays(n);
    if (!arrays.ok()) return;
    arrays.CopyFrontFrom(outline);
    // Index 3i + 1 is y, and adding lowers the point: a corner clicked at -96 ends up at -94.
    for (uint32_t i = 0; i < n; ++i) arrays.positions()[3 * i + 1] += kFloorDrop;
    // No second outline is passed, so unlike the roof this shape is a single flat face.
    ObjectRecord* polygon =
        CreatePolygonShape(arrays.positions(), nullptr, arrays.in(), arrays.out(), nullptr, nullptr, int32_t(n), layer, 1);
    if (!polygon) return;
    // The same value goes into each component of colourA, which makes the colour a neutral grey.
    for (uint16_t& c : polygon->colourA) c = kFloorGrey;
    InvalidateObjectBox(outline, 3);
    FreeObject(outline);
    RegisterNewToolObject(polygon);
}

}  // namespace

void TrackGableRoofTool(int32_t, int32_t, float wx, float, float wz, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackGableRoofTool");
    const DesignSettings* settings = Settings();
    LayerRecord* layer = CurrentLayer();
    if (!settings || !layer) return;
    float a[3];
    AnchorPoint(a);
    // Drawn before the event is looked at, so the release draws the footprint once more before the
    // roof is created.
    RoofPreview(a, wx, wz);
    if (event != EventUp) return;
    // A press and release on the same whole units spans no footprint, so no roof is made, but the
    // capture still ends.
    if (!SameWholeUnits(a, gDragEndPoint)) CreateRoof(settings, layer, a);
    EndToolCapture();
}

void TrackClosedPolygonTool(int32_t x, int32_t y, float, float, float, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackClosedPolygonTool");
    // The press and the drag do nothing; the release point becomes the first corner, and its pixel
    // is the one that a closing click must come near.
    if (event != EventUp) return;
    DesignSettings* settings = Settings();
    LayerRecord* layer = CurrentLayer();
    if (!settings || !layer) return;
    if (ObjectRecord* outline = ClickCorners(settings, layer, x, y)) MakeFloorPolygon(outline, layer);
    // A quick second press may have ended the outline, so what remains of the double click is
    // taken away before the view gets its input back.
    SwallowDoubleClick();
    EndToolCapture();
}
