/*
 * Slides a door or window along its wall segment, or moves one of its jambs, in a modal loop that
 * lasts while the mouse button is down. The press held in gHitRecord becomes jamb positions,
 * limits and drag flags; the loop turns each cursor position into a world point, places the jambs
 * by their distance from the segment's start, and shows them with an inverting outline. The
 * opening's record, its points, its bounds and its geometry change only after the release, in that
 * order, because each step uses the result of the one before.
 */
#include "editing/wall_drag.h"

#include <cmath>

#include "editing/creation_tools.h"
#include "editing/hit_testing.h"
#include "editing/pointer.h"
#include "editing/segments.h"
#include "editing/wire_frame.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/object_copy.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "shell/toolboxes.h"
#include "shell/view_state.h"

namespace {

// Beyond the jamb margins a moved opening keeps this much more room.
constexpr float kClearance = 5.0f;
// A dragged jamb stays this far from the other one.
constexpr float kMinimumWidth = 18.0f;
// Half the guide line along the screen's horizontal in the side views.
constexpr float kGuideReach = 100.0f;
constexpr COLORREF kRed = RGB(255, 0, 0);

// Add 0.5, truncate, keep 16 bits.
int16_t Round16(float v) { return TruncateTo16(v + 0.5f); }

float PlanDistance(const PointRecord* a, float x, float z) { return Distance2D(a->position[0], a->position[2], x, z); }

// The inverting outline: the band between the jambs (hollow for a window)
// and a dotted line up each jamb to the layer's height.
struct Outline {
    HDC dc;
    int16_t type;
    // Up is towards negative y: with y0 at 0 and a height of 96 the jamb lines end at y -96.
    float y0, height;
    HPEN band = CreatePen(PS_SOLID, 3, kRed);
    HPEN thin = CreatePen(PS_SOLID, 1, kRed);
    // GDI honours a dotted style only at width 1; a wider pen would draw solid.
    HPEN dotted = CreatePen(PS_DOT, 1, kRed);

    Outline(HDC d, int16_t t, float y, float h) : dc(d), type(t), y0(y), height(h) {}
    // None of the pens may still be selected in dc here, since GDI does not delete a selected pen
    // properly.
    ~Outline() {
        DeleteObject(band);
        DeleteObject(thin);
        DeleteObject(dotted);
    }
    // A copy would delete the same three pens a second time.
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    // Drawn with the band pen selected; leaves it selected.
    void Draw(const float first[2], const float second[2]) const {
        // In the inverting mode a second call with the same jambs restores the pixels, so every
        // showing needs a matching call before the jambs change.
        Draw3DLine(dc, first[0], y0, first[1], second[0], y0, second[1], 1);
        if (type == ObjWindow) {
            // The 1 pixel line inverts the middle of the 3 pixel band back, leaving its two
            // borders.
            SelectObject(dc, thin);
            Draw3DLine(dc, first[0], y0, first[1], second[0], y0, second[1], 1);
        }
        SelectObject(dc, dotted);
        Draw3DLine(dc, first[0], y0, first[1], first[0], y0 - height, first[1], 1);
        Draw3DLine(dc, second[0], y0, second[1], second[0], y0 - height, second[1], 1);
        SelectObject(dc, band);
    }
};

bool IsSideView(uint16_t view) {
    return view == CmdViewLeft || view == CmdViewRight || view == CmdViewFront || view == CmdViewBack;
}

// The pixel as a snapped world point, rounded to whole units in x and z.
// Along the wall: in a side view the world point lies on the drawing plane,
// so the wall's crossing with the screen's horizontal through it is taken.
void PointerXZ(int32_t x, int32_t y, bool alongWall, uint16_t view, const PointRecord* start,
               const PointRecord* end, int32_t* wx, int32_t* wz) {
    float p[3];
    ScreenToWorldPoint(x, y, &p[0], &p[1], &p[2], 1, nullptr, 1);
    *wx = Round16(p[0]);
    *wz = Round16(p[2]);
    if (!alongWall || !IsSideView(view)) return;
    const bool acrossZ = view == CmdViewLeft || view == CmdViewRight;
    const float gx = float(*wx), gz = float(*wz);
    float ix = 0.0f, iz = 0.0f;
    // The guide runs along x at a fixed z in the Left and Right views, along z at a fixed x in
    // Front and Back. From the point (40, 250) in the Left view it goes from (-60, 250) to (140,
    // 250), and a wall on x = 0 is met at (0, 250).
    IntersectLines(start->position[0], start->position[2], end->position[0], end->position[2],
                   acrossZ ? gx - kGuideReach : gx, acrossZ ? gz : gz - kGuideReach,
                   acrossZ ? gx + kGuideReach : gx, acrossZ ? gz : gz + kGuideReach, &ix, &iz);
    *wx = Round16(ix);
    *wz = Round16(iz);
}

}  // namespace

void LocateOpeningOnWall(const PointRecord* start, const PointRecord* end, float* width, float,
                         float startLimit, float endLimit, int32_t x, int32_t z, float first[2],
                         float second[2], uint8_t secondDragged, uint8_t firstDragged) {
    if (!start || !end || !width || !first || !second) return;
    const float w = *width;
    // This is the straight distance from start, not a projection, so a pointer beside the wall
    // counts by its full distance.
    const float d = PlanDistance(start, float(x), float(z));
    float s = d - w / 2.0f;
    float e = d + w / 2.0f;
    // With a width of 40 and limits 10 and 300, a pointer at 20 gives 15 to 55 and one at 290
    // gives 255 to 295. The start is tested first, so where the room is too short for both margins
    // the start margin wins.
    if (s <= startLimit + kClearance) {
        s = startLimit + kClearance;
        e = s + w;
    } else if (e >= endLimit - kClearance) {
        e = endLimit - kClearance;
        s = e - w;
    }
    if (!secondDragged) {
        float t = s;
        if (firstDragged) {
            // The middle of the held span is where the pointer is, so the dragged jamb goes there
            // and the other jamb is read, not written. With the fixed jamb at 100 the dragged one
            // stops at 82.
            t = s + w / 2.0f;
            const float fixed = PlanDistance(start, second[0], second[1]);
            if (fixed - t < kMinimumWidth) t = fixed - kMinimumWidth;
        }
        PointAlongSegment(start, end, t, first);
    }
    if (!firstDragged) {
        float t = e;
        if (secondDragged) {
            // The mirror case: with the first jamb fixed at 100, the second cannot come nearer
            // than 118.
            t = e - w / 2.0f;
            const float fixed = PlanDistance(start, first[0], first[1]);
            if (t - fixed < kMinimumWidth) t = fixed + kMinimumWidth;
        }
        PointAlongSegment(start, end, t, second);
    }
}

void TrackOpeningOnWall(ObjectRecord* opening, PointRecord* start, PointRecord* end, float* width,
                        float unused, float startLimit, float endLimit, int32_t pressX, int32_t pressY,
                        float first[2], float second[2], uint8_t secondDragged, uint8_t firstDragged,
                        int16_t type, const void* grab, const OpeningRecord* record) {
    HWND view = gActiveDesignView;
    if (!opening || !start || !end || !width || !gActiveDocument || !view || !first || !second ||
        !gActiveDocument->settings || !gActiveDocument->currentLayer) {
        return;
    }
    const float y0 = start->position[1];
    const float height = DisplayToModel(gActiveDocument->currentLayer->height, gActiveDocument->settings, 0);
    // The view's DC is its own: pen and mode stay while the loop runs.
    ViewDC viewDC;
    HDC dc = viewDC.dc();
    if (!dc) return;
    // Declared after viewDC, so the pens are deleted before the device context is given up.
    Outline outline(dc, type, y0, height);
    HGDIOBJ formerPen = SelectObject(dc, outline.band);
    // Inverting lets the outline be removed by drawing it again, without repainting the view.
    const int formerMode = SetROP2(dc, R2_NOTXORPEN);

    // The offset from the press to the reference point of what is dragged.
    const bool grabbed = grab && record;
    int32_t offsetX = 0, offsetY = 0;
    if (grabbed) {
        // startDistance runs to the middle of the opening, so a jamb lies half a width to either
        // side of it.
        float d = record->startDistance;
        if (secondDragged) d += *width / 2.0f;
        else if (firstDragged) d -= *width / 2.0f;
        float at[2];
        PointAlongSegment(start, end, d, at);
        float p[3] = {at[0], y0, at[1]};
        ProjectModelPoint(&p[0], &p[1], &p[2]);
        // The offset is in pixels: a reference point projected to 210 and pressed at 204 gives 6,
        // and a cursor at 230 then counts as 236. Without it the opening would jump to the pointer
        // at the first move.
        offsetX = Round16(p[0]) - pressX;
        offsetY = Round16(p[1]) - pressY;
    }
    // Side views hold y and follow the wall (from the first position on, so
    // that a click leaves the opening where it was).
    const uint16_t viewCommand = GetCurrentViewCommand();
    const bool heldY = grabbed && IsSideView(viewCommand);
    const int32_t y = pressY + offsetY;
    int32_t x = 0, z = 0;
    PointerXZ(pressX + offsetX, y, grabbed, viewCommand, start, end, &x, &z);
    // Starts from the caller's jambs because LocateOpeningOnWall leaves the fixed jamb unwritten
    // and measures the minimum width from it.
    float shown[2][2] = {{first[0], first[1]}, {second[0], second[1]}};
    LocateOpeningOnWall(start, end, width, unused, startLimit, endLimit, x, z, shown[0], shown[1], secondDragged,
                        firstDragged);
    outline.Draw(shown[0], shown[1]);

    int32_t lastX = x, lastZ = z;
    while (IsMouseButtonDown()) {
        POINT cursor;
        GetWindowCursorPos(view, &cursor);
        PointerXZ(cursor.x + offsetX, heldY ? y : cursor.y + offsetY, grabbed, viewCommand, start, end, &x, &z);
        // Positions are whole units, so pointer motion that rounds to the same point causes no
        // flicker. The old outline must be erased before the new jambs overwrite shown.
        if (x != lastX || z != lastZ) {
            outline.Draw(shown[0], shown[1]);
            LocateOpeningOnWall(start, end, width, unused, startLimit, endLimit, x, z, shown[0], shown[1],
                                secondDragged, firstDragged);
            outline.Draw(shown[0], shown[1]);
            lastX = x;
            lastZ = z;
        }
        YieldPoll();
    }
    // Takes the last outline off the screen; pen and mode must still be the loop's own at this
    // point.
    outline.Draw(shown[0], shown[1]);
    first[0] = shown[0][0], first[1] = shown[0][1];
    second[0] = shown[1][0], second[1] = shown[1][1];
    SelectObject(dc, formerPen);
    SetROP2(dc, formerMode);
}

void DragOpeningAlongWall(int32_t, int32_t, int16_t) {
    HWND view = gActiveDesignView;
    if (!gActiveDocument || !view || !gHitRecord.object) return;
    const HitRecord hit = gHitRecord;
    POINT cursor;
    // The press position is read from the cursor here, in the same window coordinates the loop
    // uses.
    GetWindowCursorPos(view, &cursor);
    ObjectRecord* opening = hit.object;
    OpeningRecord* record = GetOpeningRecord(opening);
    if (!gActiveDocument->settings || !IsOpeningPlaced(record) || !opening->firstPoint ||
        !opening->firstPoint->next) {
        return;
    }
    PointRecord* start = record->startWallPoint;
    PointRecord* end = record->endWallPoint;
    PointRecord* jambs[2] = {opening->firstPoint, opening->firstPoint->next};
    float first[2] = {jambs[0]->position[0], jambs[0]->position[2]};
    float second[2] = {jambs[1]->position[0], jambs[1]->position[2]};
    const bool jambDrag = hit.vertexHit && hit.point;
    const bool firstDragged = jambDrag && hit.point == jambs[0];
    // A vertex hit on a point other than the first jamb counts as the second jamb.
    const bool secondDragged = jambDrag && !firstDragged;
    float startLimit = 0.0f, endLimit = 0.0f;
    GetWallUsableLength(0, 0, start, end, &startLimit, &endLimit);
    const float length = PlanDistance(start, end->position[0], end->position[2]);
    // A segment of no length gives no direction to slide along.
    if (((hit.edgeHit && hit.point && hit.secondPoint) || jambDrag) && length > 0.0f) {
        float w = record->width;
        if (jambDrag) {
            // The placement holds a whole span inside the limits, but here only its middle
            // matters. Widening by half a width lets the jamb reach the true margin: with a start
            // limit of 10 and a width of 40 the span may begin at -5, which puts the jamb at 15.
            startLimit -= w / 2.0f;
            endLimit += w / 2.0f;
        }
        // Only the address is tested; a non-null one turns on the pointer offset.
        const uint8_t grab = 1;
        TrackOpeningOnWall(opening, start, end, &w, 0.0f, startLimit, endLimit, cursor.x, cursor.y, first,
                           second, secondDragged, firstDragged, static_cast<int16_t>(opening->type), &grab,
                           record);
        // A slide keeps the stored width, so rounding cannot make it drift. The new width must be
        // set before the distances, which use it.
        if (jambDrag) record->width = Distance2D(first[0], first[1], second[0], second[1]);
        // With a length of 400, the first jamb at 120 and a width of 60, the middle is at 150 and
        // endDistance becomes 250.
        record->startDistance = PlanDistance(start, first[0], first[1]) + record->width / 2.0f;
        record->endDistance = length - record->startDistance;
        const float* placed[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            // Only the plan coordinates change; y stays as it was.
            jambs[i]->position[0] = placed[i][0];
            jambs[i]->position[2] = placed[i][1];
        }
        ComputeObjectBounds(opening);
        BuildOpeningGeometry(opening);
    }
    // Reached also when the hit allowed no drag, so such a press still selects the opening.
    InvalidateDesignView();
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 1);
    SetObjectSelection(opening, SelSelect, 1);
}
