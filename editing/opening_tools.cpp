/*
 * Turns a press on a wall into a door or window that belongs to that wall. The Track tools work
 * out a size from the design settings and the current layer; the Place functions then share
 * PlaceOpening, which checks the hit, lets the outline be dragged, builds the object and attaches
 * its OpeningRecord. A swing door goes on to TrackDoorSwing, a modal loop that rewrites the same
 * record, after which the wall's openings are updated again. During that loop the swing direction
 * lives in the shift bit of gKeyFlags, so drawing and erasing the arc depend on that global as
 * well as on their arguments.
 */
#include "editing/opening_tools.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "editing/creation_tools.h"
#include "editing/drag_protocol.h"
#include "editing/drawing_tools.h"
#include "editing/pointer.h"
#include "editing/unwired_tools.h"
#include "editing/wall_drag.h"
#include "editing/wire_frame.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/globals.h"
#include "model/layers.h"
#include "model/object_copy.h"
#include "model/openings.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "shell/view_state.h"

// A replacement should return zeroed memory as calloc does: NewRecord sets neither hingeSide,
// swingFlags nor swingAngle, so they start as the allocator leaves them.
void* (*gOpeningRecordAlloc)(size_t count, size_t size) = std::calloc;

namespace {

// Openings keep this far below the top of their layer.
constexpr float kHeadroom = 6.0f;

// The messages for one kind of opening: top for a bad press in the top view, other for the
// remaining views, narrow when the wall section is shorter than the opening.
struct OpeningTexts {
    const char* top;
    const char* other;
    const char* narrow;
};
const OpeningTexts kDoorTexts = {
    "Please click-and-drag on a wall to place this door.",
    "Please click-and-drag on the bottom base of a wall to place this door.",
    "This section of the wall is too narrow for this door.  Please click-and-drag on a wider section of the wall "
    "to place this door.",
};
const OpeningTexts kWindowTexts = {
    "Please click-and-drag on a wall to place this window.",
    "Please click-and-drag on the bottom base of a wall to place this window.",
    "This section of the wall is too narrow for this window.  Please click-and-drag on a wider section of the "
    "wall to place this window.",
};

void Tell(const char* text) {
    if (gUnwiredToolMessage) gUnwiredToolMessage(text, gAppTitle, MB_TASKMODAL | MB_ICONINFORMATION);
}

void TellWhereToPress(const OpeningTexts& texts) {
    Tell(GetCurrentViewCommand() == CmdViewTop ? texts.top : texts.other);
}

float Model(float v, const DesignSettings* settings) { return DisplayToModel(v, settings, 0); }

// Distance seen from above: x and z count, the height y is ignored.
float Plan(const PointRecord* a, float x, float z) { return Distance2D(a->position[0], a->position[2], x, z); }

// Links member at the end of the wall's child list, so earlier members keep their order. In an
// empty list prev stays null and member becomes firstChild. Old neighbours are not unlinked, so
// member must not be in another list.
void AppendMember(ObjectRecord* wall, ObjectRecord* member) {
    member->parent = wall;
    member->next = nullptr;
    ObjectRecord* last = wall->firstChild;
    while (last && last->next) last = last->next;
    member->prev = last;
    if (last) last->next = member;
    else wall->firstChild = member;
}

// The record of a new opening, null when it cannot be allocated.
OpeningRecord* NewRecord(const DesignSettings* settings, uint16_t type, const PointRecord* start,
                         const PointRecord* end, const float first[2], const OpeningSize& size) {
    auto* r = static_cast<OpeningRecord*>(gOpeningRecordAlloc(1, sizeof(OpeningRecord)));
    if (!r) return nullptr;
    const bool door = type == ObjDoor;
    r->openingType = type;
    r->style = door ? settings->doorStyle : settings->windowStyle;
    // The record points at the wall's own points and does not copy them, so it depends on those
    // points staying alive.
    r->startWallPoint = const_cast<PointRecord*>(start);
    r->endWallPoint = const_cast<PointRecord*>(end);
    // Both distances run to the middle of the opening, taking first as the jamb nearer start. On a
    // segment 200 long, with first 50 from start and a width of 40, startDistance is 70 and
    // endDistance 130.
    r->startDistance = Plan(start, first[0], first[1]) + size.width / 2.0f;
    r->endDistance = Plan(start, end->position[0], end->position[2]) - r->startDistance;
    r->width = size.width;
    r->height = size.height;
    // A door's sill is 0 whatever size holds, and its bars are fixed at one vertical and no
    // horizontal.
    r->sillHeight = door ? 0.0f : size.sill;
    r->verticalBars = door ? 1u : uint32_t(settings->windowVerticalBars);
    r->horizontalBars = door ? 0u : uint32_t(settings->windowHorizontalBars);
    r->frameWidth = door ? settings->doorFrameWidth : settings->windowFrameWidth;
    return r;
}

// The placement of a door (type 16) or window (17); the new opening, or
// null when none was made.
ObjectRecord* PlaceOpening(int16_t event, const HitRecord& hit, const OpeningSize* size, uint16_t type) {
    // The steps run from checks without side effects, through the modal drag, to building the
    // object, so a refused press leaves the document unchanged.
    if (event != EventDown || !size || !gActiveDocument) return nullptr;
    const bool door = type == ObjDoor;
    const OpeningTexts& texts = door ? kDoorTexts : kWindowTexts;
    // Both ends of the pressed wall segment are needed, since the limits, the drag and the record
    // are all measured between them.
    if (!hit.hit || !hit.object || !hit.edgeHit || !hit.point || !hit.secondPoint) {
        TellWhereToPress(texts);
        return nullptr;
    }
    ObjectRecord* wall = hit.object;
    const DesignSettings* settings = gActiveDocument->settings;
    // A door press on some other object is answered with the hint; a window press there ends
    // silently.
    if (wall->type != ObjWall || !settings) {
        if (door) TellWhereToPress(texts);
        return nullptr;
    }
    // The jambs are worked out as x and z positions, which fits the floor plane alone.
    if (settings->drawingPlane != PlaneFloor) return nullptr;
    PointRecord* start = hit.point;
    PointRecord* end = hit.secondPoint;
    float startLimit = 0.0f, endLimit = 0.0f;
    // startLimit and endLimit bound the later drag. A section exactly as long as the opening is
    // accepted; the message appears when it is shorter.
    const float usable = GetWallUsableLength(hit.pixelX, hit.pixelY, start, end, &startLimit, &endLimit);
    if (usable < size->width) {
        Tell(texts.narrow);
        return nullptr;
    }
    float width = size->width;
    float first[2] = {0.0f, 0.0f}, second[2] = {0.0f, 0.0f};
    // Fills first and second with the jamb positions as (x, z) pairs. It gets a local copy of the
    // width, so the caller's size, from which the record is made below, cannot change here.
    TrackOpeningOnWall(wall, start, end, &width, 0.0f, startLimit, endLimit, hit.pixelX, hit.pixelY, first, second, 0,
                       0, int16_t(type), nullptr, nullptr);
    const uint16_t* colour = door ? settings->doorColour : settings->windowColour;
    const float box[4] = {0.0f, 0.0f, 100.0f, 100.0f};
    uint16_t colourC[3];
    std::memcpy(colourC, settings->colourC, sizeof colourC);
    uint16_t colourA[3];
    std::memcpy(colourA, colour, sizeof colourA);
    ObjectRecord* opening = CreateObject(type, 0, 1, colourA, colourC, 1.0f, 6, 0, box, nullptr, nullptr, nullptr,
                                         gActiveDocument->currentLayer, nullptr);
    if (!opening) return nullptr;
    opening->outlineCount = 1;
    AppendMember(wall, opening);
    // y grows downward, so the elevation is negated: a layer 96 model units up puts both jamb
    // points at y = -96. A wall without a layer counts as elevation 0.
    const float e = wall->layer ? Model(GetLayerElevation(wall->layer), settings) : 0.0f;
    // The order matters: the object's first point is the first jamb, and TrackDoorSwing stores
    // hingeSide 1 for exactly that point.
    for (const float* jamb : {first, second}) {
        const float p[3] = {jamb[0], -e, jamb[1]};
        if (PointRecord* point = CreatePoint(PointOrdinary, 1, 0, nullptr, p, nullptr, nullptr, opening))
            AppendObjectPoint(point, opening);
    }
    opening->pointCount = 2;
    // The box passed to CreateObject was a fixed one, so the bounds are worked out now that the
    // points are in the list.
    ComputeObjectBounds(opening);
    // Everything is deselected first, so that the new opening ends up as the sole selection.
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
    SetObjectSelection(opening, SelSelect, 0);
    InvalidateDesignView();
    OpeningRecord* record = NewRecord(settings, type, start, end, first, *size);
    if (!record) {
        // Every later wall update relies on each member's record.
        FreeObject(opening);
        return nullptr;
    }
    // The record has to be attached before the geometry is built, because height, sill, bars and
    // frame width are held there and not in the two points.
    opening->typeData = record;
    BuildOpeningGeometry(opening);
    return opening;
}

// The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns, and
// a handler of that message then already sees the capture as ended.
void EndPlacement() {
    gViewCaptured = 0;
    ReleaseCapture();
}

// The hinge of a door and its leaf for a pointer at (x, z).
struct Swing {
    float hinge[2];
    float free[2];
    uint8_t hingeSide;  // 1: the first jamb
    float angle, radius;
};

// Makes the jamb nearer the pointer the hinge and the other one the free end of the closed leaf;
// at equal distances the second jamb wins. Coordinates are rounded to whole units, halves upward
// (10.5 gives 11, -2.5 gives -2). angle is the direction of the closed leaf from the hinge,
// against which the swing is measured.
Swing ChooseHinge(const PointRecord* j1, const PointRecord* j2, float x, float z) {
    const bool first = Plan(j1, x, z) < Plan(j2, x, z);
    const PointRecord* hinge = first ? j1 : j2;
    const PointRecord* other = first ? j2 : j1;
    Swing s;
    s.hinge[0] = std::floor(hinge->position[0] + 0.5f), s.hinge[1] = std::floor(hinge->position[2] + 0.5f);
    s.free[0] = std::floor(other->position[0] + 0.5f), s.free[1] = std::floor(other->position[2] + 0.5f);
    s.hingeSide = first ? 1 : 0;
    s.radius = 0.0f;
    s.angle = AngleOfVector(s.hinge[0], s.hinge[1], s.free[0], s.free[1], &s.radius);
    return s;
}

// Maps a sweep in degrees to the MK_SHIFT bit (4) or 0, treating turns that end in the same place
// alike: 90 and -270 give 4, -90 and 270 give 0. Of the limits, 0 and 180 give 4, while -180 gives
// 0.
uint16_t DirectionOf(float a) { return ((a > -360.0f && a < -180.0f) || (a >= 0.0f && a <= 180.0f)) ? 4 : 0; }

// Draws the preview for the pointer, taking the direction that its sweep
// asks for (redrawn when that changes); returns the sweep.
float DrawSwing(const Swing& s, const float pointer[2]) {
    float a = DrawArcPreview(s.hinge[0], s.hinge[1], s.free[0], s.free[1], pointer[0], pointer[1], s.angle, s.radius,
                             0);
    const uint16_t direction = DirectionOf(a);
    if (direction != (gKeyFlags & MK_SHIFT)) {
        // Drawing the same arc a second time removes it. This has to happen before gKeyFlags
        // changes, so that both draws are made under the same direction; the arc is then drawn
        // afresh and its sweep replaces the first.
        DrawArcPreview(s.hinge[0], s.hinge[1], s.free[0], s.free[1], pointer[0], pointer[1], s.angle, s.radius, 0);
        gKeyFlags = uint16_t((gKeyFlags & ~MK_SHIFT) | direction);
        a = DrawArcPreview(s.hinge[0], s.hinge[1], s.free[0], s.free[1], pointer[0], pointer[1], s.angle, s.radius,
                           0);
    }
    return a;
}

// Works by repeating the last draw, so s, pointer and the shift bit must still be those DrawSwing
// left behind.
void EraseSwing(const Swing& s, const float pointer[2]) {
    DrawArcPreview(s.hinge[0], s.hinge[1], s.free[0], s.free[1], pointer[0], pointer[1], s.angle, s.radius, 0);
}

// Takes the cursor to the drawing plane with the zoom undone and without snapping, so the leaf
// follows the pointer freely.
void CursorOnFloor(const POINT& cursor, float out[2]) {
    float w[3];
    ScreenToWorldPoint(cursor.x, cursor.y, &w[0], &w[1], &w[2], 0, nullptr, 1);
    out[0] = w[0];
    out[1] = w[2];
}

}  // namespace

// The frame counts twice in the width (both jambs) and once in the height (the head). With a frame
// of 2, a door of 30 by 80 becomes 34 by 82, before the height is held under the layer's top less
// kHeadroom.
bool ComputeDoorSize(OpeningSize* size) {
    const DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    LayerRecord* layer = gActiveDocument ? gActiveDocument->currentLayer : nullptr;
    if (!size || !settings || !layer) return false;
    const float f = Model(settings->doorFrameWidth, settings);
    size->width = 2.0f * f + Model(settings->doorWidth, settings);
    size->height = Model(settings->doorHeight, settings) + f;
    const float top = Model(layer->height, settings) + Model(GetLayerElevation(layer), settings) - kHeadroom;
    if (size->height > top) size->height = top;
    size->sill = 0.0f;
    return true;
}

bool ComputeWindowSize(OpeningSize* size) {
    const DesignSettings* settings = gActiveDocument ? gActiveDocument->settings : nullptr;
    LayerRecord* layer = gActiveDocument ? gActiveDocument->currentLayer : nullptr;
    if (!size || !settings || !layer) return false;
    const float f = Model(settings->windowFrameWidth, settings);
    const float two = Model(2.0f, settings);
    const float top = Model(layer->height, settings) - kHeadroom;
    size->width = 2.0f * f + Model(settings->windowWidth, settings);
    // The extra 2 display units in the height are taken off the sill below, so the bottom edge
    // drops while the top stays where sill, window height and frame put it.
    size->height = Model(settings->windowHeight, settings) + f + two;
    if (size->height > top) size->height = top;
    size->sill = Model(settings->windowSillHeight, settings) - two;
    if (size->sill < 0.0f) size->sill = 0.0f;
    // Slides the window down when it would pass the top: with top 90, height 50 and sill 45 the
    // sill becomes 40. The height is already at most top, so this cannot make the sill negative.
    if (size->sill + size->height > top) size->sill = top - size->height;
    return true;
}

void TrackDoorTool(int32_t a, int32_t b, int32_t c, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackDoorTool");
    OpeningSize size;
    if (ComputeDoorSize(&size)) PlaceDoorInWall(a, b, c, event, gHitRecord, int16_t(gKeyFlags), &size);
    EndPlacement();
}

void TrackWindowTool(int32_t a, int32_t b, int32_t c, int16_t event) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackWindowTool");
    OpeningSize size;
    if (ComputeWindowSize(&size)) PlaceWindowOnWall(a, b, c, event, gHitRecord, int16_t(gKeyFlags), &size);
    EndPlacement();
}

void PlaceDoorInWall(int32_t, int32_t, int32_t, int16_t event, HitRecord hit, int16_t, const OpeningSize* size) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("PlaceDoorInWall");
    ObjectRecord* door = PlaceOpening(event, hit, size, ObjDoor);
    OpeningRecord* record = GetOpeningRecord(door);
    // Door styles other than the swing door are complete after placement and skip the swing loop.
    if (!record || record->style != StyleDoorSwing) return;
    TrackDoorSwing(door);
    // The swing was chosen after PlaceOpening had built the geometry, so the wall's openings are
    // brought up to date with the changed record.
    UpdateWallOpenings(door->parent);
}

void PlaceWindowOnWall(int32_t, int32_t, int32_t, int16_t event, HitRecord hit, int16_t, const OpeningSize* size) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("PlaceWindowOnWall");
    PlaceOpening(event, hit, size, ObjWindow);
}

void TrackDoorSwing(ObjectRecord* door) {
    if (gUnwiredToolEntered) gUnwiredToolEntered("TrackDoorSwing");
    OpeningRecord* record = GetOpeningRecord(door);
    if (!record || !gActiveDocument || !gActiveDocument->settings || !door->firstPoint || !door->firstPoint->next)
        return;
    const PointRecord* j1 = door->firstPoint;
    const PointRecord* j2 = j1->next;
    HWND view = gActiveDesignView;
    POINT last;
    GetViewCursorPos(&last);
    float pointer[2];
    CursorOnFloor(last, pointer);
    Swing s = ChooseHinge(j1, j2, pointer[0], pointer[1]);
    float sweep = DrawSwing(s, pointer);
    for (;;) {
        POINT cursor;
        if (AwaitPressOrMove(last, &cursor, true, false)) break;
        // The old arc goes before s and pointer change and before the view scrolls, since it can
        // be removed only by an identical draw in the same place.
        EraseSwing(s, pointer);
        CursorOnFloor(cursor, pointer);
        s = ChooseHinge(j1, j2, pointer[0], pointer[1]);
        AutoScrollView(view, cursor);
        sweep = DrawSwing(s, pointer);
        last = cursor;
    }
    EraseSwing(s, pointer);
    // The sweep is rounded before the test, so 2.4 becomes 2 and is refused while 2.5 becomes 3
    // and counts. A refused or NaN sweep returns with the record untouched.
    const float a = std::floor(sweep + 0.5f);
    if (!(a > -180.0f && a <= 180.0f) || (a >= -2.0f && a <= 2.0f)) return;
    float length = 0.0f;
    // The stored angle comes from the last drawn pointer position, not from the press itself. It
    // is the plain difference of two directions: a pointer at 100 degrees with the closed leaf at
    // 30 gives 70.
    const float toPointer = AngleOfVector(s.hinge[0], s.hinge[1], pointer[0], pointer[1], &length);
    record->style = StyleDoorSwing;
    record->hingeSide = s.hingeSide;
    record->swingFlags = uint16_t(gKeyFlags & MK_SHIFT);
    record->swingAngle = toPointer - s.angle;
}
