/*
 * Places doors and windows on their wall segments and builds their parts: frame, panes, sill and
 * door leaf. RepositionOpening tests the fit, writes the two jamb points and calls
 * BuildOpeningGeometry, whose builders work out corners from those jambs and hang the parts on the
 * record's chain. The frame comes first, since storing it frees the older parts. RefitWallOpenings
 * renews the segment end points that placement relies on. Heights grow towards smaller y.
 */
#include "model/openings.h"

#include <cmath>
#include <cstdlib>

#include "model/bounds.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/layers.h"
#include "model/object_copy.h"
#include "model/units.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// No opening comes closer than this to either end of its segment.
constexpr float kJambMargin = 12.0f;

struct Xyz {
    double x, y, z;
};

Xyz PositionOf(const PointRecord* p) { return {p->position[0], p->position[1], p->position[2]}; }

// Angle of (x, z) from a to b, as AngleOfVector measures it; length to *length.
double AngleXZ(const Xyz& a, const Xyz& b, double* length = nullptr) {
    float l = 0.0f;
    float angle = AngleOfVector(static_cast<float>(a.x), static_cast<float>(a.z),
                                static_cast<float>(b.x), static_cast<float>(b.z), &l);
    if (length) *length = l;
    return angle;
}

// a + r dir(theta) in x-z; dir(theta) = (cos theta, -sin theta).
Xyz Along(const Xyz& a, double theta, double r, double y) {
    return {static_cast<float>(a.x + r * std::cos(theta)), y,
            static_cast<float>(a.z - r * std::sin(theta))};
}

// The same with the offset rounded (round) or truncated to whole units.
Xyz AlongWhole(const Xyz& a, double theta, double r, bool round) {
    // The offset is made whole, not the resulting position: at angle 0, a start at x 0.5 moved by
    // 3.7 lands on 4.5 when rounded and on 3.5 when truncated.
    double dx = r * std::cos(theta);
    double dz = -r * std::sin(theta);
    if (round) {
        dx = RoundHalfUpToInt(dx);
        dz = RoundHalfUpToInt(dz);
    } else {
        dx = std::trunc(dx);
        dz = std::trunc(dz);
    }
    return {static_cast<float>(a.x + dx), a.y, static_cast<float>(a.z + dz)};
}

// A part of the opening: closed, style of the opening, no type data.
ObjectRecord* NewPart(ObjectRecord* opening, uint16_t type, uint16_t outlines) {
    // The empty box is only a start; AddPartPoints computes the real one once the points are in.
    const float box[4] = {0, 0, 0, 0};
    ObjectRecord* part = CreateObject(type, 1, 1, opening->colourA, opening->colourC, 1.0f, 6, 0,
                                      box, nullptr, nullptr, opening, opening->layer, nullptr);
    if (part) part->outlineCount = outlines;
    return part;
}

// Appends the points to the part; false (the part freed) when one cannot be
// made.
bool AddPartPoints(ObjectRecord* part, const Xyz* points, int count) {
    // After a failure the part no longer exists, so callers return or skip AppendPart instead of
    // using it.
    for (int i = 0; i < count; ++i) {
        const float position[3] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                                   static_cast<float>(points[i].z)};
        PointRecord* p = CreatePoint(PointOrdinary, 1, 0, nullptr, position, nullptr, nullptr, part);
        if (!p) {
            FreeObject(part);
            return false;
        }
        AppendObjectPoint(p, part);
    }
    ComputeObjectBounds(part);
    return true;
}

// Walks to the end so that the parts stay in the order they were built, with the frame at the
// head. The part's old links are overwritten.
void AppendPart(OpeningRecord* record, ObjectRecord* part) {
    part->next = nullptr;
    if (!record->parts) {
        part->prev = nullptr;
        record->parts = part;
        return;
    }
    ObjectRecord* last = record->parts;
    while (last->next) last = last->next;
    last->next = part;
    part->prev = last;
}

// Replaces the chain with the new frame.
void SetFrame(OpeningRecord* record, ObjectRecord* frame) {
    // The old chain is freed only now that the new frame is complete, so a frame that could not be
    // made leaves the earlier parts standing.
    FreeOpeningParts(record);
    frame->prev = frame->next = nullptr;
    record->parts = frame;
}

// What every frame needs: settings, a current layer, the record, the wall
// and two points.
struct FrameInput {
    const DesignSettings* settings;
    OpeningRecord* record;
    Xyz p, q;
    double a1, a2, length;
    double t;  // frame width, whole model units
    double h;  // half the wall thickness
    double s, H;
};

// Wall and record are parameters so that BuildOpeningSill can supply its own. When this returns
// false, the structure may be partly filled and must not be used.
bool GetFrameInput(ObjectRecord* opening, const ObjectRecord* wall, OpeningRecord* record,
                   FrameInput* in) {
    if (!opening || !gActiveDocument || !gActiveDocument->settings ||
        !gActiveDocument->currentLayer) {
        return false;
    }
    in->settings = gActiveDocument->settings;
    in->record = record;
    if (!record || !wall || !opening->firstPoint || !opening->firstPoint->next) return false;
    in->p = PositionOf(opening->firstPoint);
    in->q = PositionOf(opening->firstPoint->next);
    in->a1 = AngleXZ(in->p, in->q, &in->length);
    in->a2 = AngleXZ(in->q, in->p);
    // The converted frame width is cut to whole units, 2.7 to 2, while half the wall thickness
    // keeps its fraction. Sill height and height are taken from the record without conversion.
    in->t = std::trunc(DisplayToModel(record->frameWidth, in->settings, 0));
    in->h = DisplayToModel(wall->lineWidth, in->settings, 0) / 2.0;
    in->s = in->record->sillHeight;
    in->H = in->record->height;
    return true;
}

// The opening's own record and its parent wall.
bool GetFrameInput(ObjectRecord* opening, FrameInput* in) {
    return opening && GetFrameInput(opening, opening->parent,
                                    static_cast<OpeningRecord*>(opening->typeData), in);
}

// The 8 points of one face of a door frame; normal +1 the front (a1 + pi/2
// side of the wall), -1 the back.
void DoorFace(const FrameInput& in, double normal, Xyz out[8]) {
    const Xyz& p = in.p;
    const Xyz& q = in.q;
    // a2 is a1 turned by half a circle, so a2 - pi/2 and a1 + pi/2 point to the same side of the
    // wall. That keeps both jambs on one face.
    out[0] = Along(q, in.a2 - normal * kHalfPi, in.h, q.y - in.s);
    out[1] = {out[0].x, q.y - in.s - in.H, out[0].z};
    out[2] = Along(p, in.a1 + normal * kHalfPi, in.h, p.y - in.s - in.H);
    out[3] = {out[2].x, p.y - in.s, out[2].z};
    // The outline is an upside-down U: up at q, across the top, down at p and back along the inner
    // edge. With p at x 0, q at x 36, both at y 0, height 80, t 2 and no sill height, the inner
    // edge runs (2, 0), (2, -78), (34, -78), (34, 0) in x and y.
    out[4] = Along(out[3], in.a1, in.t, p.y - in.s);
    out[5] = {out[4].x, p.y - in.s - in.H + in.t, out[4].z};
    out[6] = Along(out[0], in.a2, in.t, q.y - in.s - in.H + in.t);
    out[7] = {out[6].x, q.y - in.s, out[6].z};
}

// The 12 points of one face of a window frame.
void WindowFace(const FrameInput& in, double normal, Xyz out[12]) {
    const Xyz& p = in.p;
    const Xyz& q = in.q;
    // A window frame is closed at the bottom too, so one loop has to hold the outer and the inner
    // edge. It steps 0.5 up at the middle of the bottom, runs round the inside and returns to the
    // same place.
    double half = in.length / 2.0;
    out[0] = Along(q, in.a2 - normal * kHalfPi, in.h, q.y - in.s);
    out[1] = {out[0].x, q.y - in.s - in.H, out[0].z};
    out[2] = Along(p, in.a1 + normal * kHalfPi, in.h, p.y - in.s - in.H);
    out[3] = {out[2].x, p.y - in.s, out[2].z};
    out[4] = Along(out[3], in.a1, half, p.y - in.s);
    out[5] = {out[4].x, p.y - in.s - 0.5, out[4].z};
    // With a length of 48 and t 2, half - t is 22: from the middle at 24 this reaches 2, the inner
    // edge near p. out[10] likewise comes from 46 back to 24.
    out[6] = Along(out[5], in.a2, half - in.t, q.y - in.s - 0.5);
    out[7] = {out[6].x, p.y - in.s - in.H + in.t, out[6].z};
    out[8] = Along(out[0], in.a2, in.t, q.y - in.s - in.H + in.t);
    out[9] = {out[8].x, q.y - in.s - 0.5, out[8].z};
    out[10] = Along(out[9], in.a2, half - in.t, q.y - in.s - 0.5);
    out[11] = {out[10].x, q.y - in.s, out[10].z};
}

// The 4 points of one face of a sill slab: 0.5 high at the bottom of the
// opening, its ends t + 1 inside the opening's ends.
void SillFace(const FrameInput& in, double normal, Xyz out[4]) {
    const Xyz& p = in.p;
    const Xyz& q = in.q;
    // The frame's uprights are t wide, so the slab stays 1 clear of them at each end.
    const double inset = in.t + 1.0;
    // The inner call steps from the jamb out to the wall face; its height of 0.0 is a filler that
    // the outer call replaces.
    out[0] = Along(Along(q, in.a2 - normal * kHalfPi, in.h, 0.0), in.a2, inset, q.y - in.s);
    out[1] = {out[0].x, q.y - in.s - 0.5, out[0].z};
    out[3] = Along(Along(p, in.a1 + normal * kHalfPi, in.h, 0.0), in.a1, inset, p.y - in.s);
    out[2] = {out[3].x, p.y - in.s - 0.5, out[3].z};
}

void ToFloats(const Xyz& v, float out[3]) {
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
}

// A four-point bar of the glazing, appended to the chain.
void AppendBar(ObjectRecord* opening, OpeningRecord* record, const Xyz corners[4]) {
    // A bar that cannot be made is left out and the others still go in; AddPartPoints has then
    // already freed it.
    ObjectRecord* bar = NewPart(opening, ObjWindowPane, 1);
    if (bar && AddPartPoints(bar, corners, 4)) AppendPart(record, bar);
}

// Measured in x and z only; height plays no part in distances along a wall.
float PlanDistance(const PointRecord* a, const PointRecord* b) {
    return Distance2D(a->position[0], a->position[2], b->position[0], b->position[2]);
}

// Compares addresses and does not read through point, so callers can test a stored wall point
// before they follow it.
bool IsPointOf(const ObjectRecord* object, const PointRecord* point) {
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        if (p == point) return true;
    }
    return false;
}

}  // namespace

OpeningRecord* GetOpeningRecord(const ObjectRecord* object) {
    // typeData holds something else for other types, such as a window handle or a wall's body, so
    // the type is tested before the cast.
    if (!object || (object->type != ObjDoor && object->type != ObjWindow)) return nullptr;
    return static_cast<OpeningRecord*>(object->typeData);
}

bool IsOpeningPlaced(const OpeningRecord* record) {
    // Says only that both wall points are set; whether they still belong to the wall is for
    // IsPointOf to tell.
    return record && record->startWallPoint && record->endWallPoint;
}

void FreeOpeningParts(OpeningRecord* record) {
    if (!record) return;
    ObjectRecord* part = record->parts;
    // Cleared before the loop so that the record does not point at parts already freed.
    record->parts = nullptr;
    while (part) {
        ObjectRecord* next = part->next;
        // The chain is no list of the layer or of the opening: free the part
        // without unlinking it from either.
        part->prev = part->next = nullptr;
        part->parent = nullptr;
        part->layer = nullptr;
        FreeObject(part);
        part = next;
    }
}

void FreeOpeningPartsInTree(ObjectRecord* object) {
    if (!object) return;
    // Objects other than openings give a null record, which FreeOpeningParts ignores.
    FreeOpeningParts(GetOpeningRecord(object));
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        FreeOpeningPartsInTree(child);
    }
}

void FreeOpening(ObjectRecord* opening) {
    if (!opening) return;
    // The parts hang on the record, so they go first, while the opening still holds it.
    FreeOpeningPartsInTree(opening);
    FreeObject(opening);
}

void BuildOpeningGeometry(ObjectRecord* opening) {
    if (!opening) return;
    if (opening->type == ObjDoor) BuildDoorGeometry(opening);
    else if (opening->type == ObjWindow) BuildWindowGeometry(opening);
}

void BuildDoorGeometry(ObjectRecord* door) {
    FrameInput in;
    if (!GetFrameInput(door, &in)) return;
    // A glazed door takes the window's closed frame and panes in place of the U-shaped frame.
    if (in.record->style == StyleGlazed) {
        BuildWindowGeometry(door);
        return;
    }
    Xyz points[16];
    DoorFace(in, 1.0, points);
    DoorFace(in, -1.0, points + 8);
    ObjectRecord* frame = NewPart(door, ObjOpeningPart, 2);
    if (!frame || !AddPartPoints(frame, points, 16)) return;
    SetFrame(in.record, frame);
    // Has to follow SetFrame, which empties the chain; a leaf added earlier would be freed with
    // the old parts.
    if (in.record->style == StyleDoorSwing) BuildDoorSwing(door, in.record);
    ComputeObjectBounds(frame);
}

void BuildWindowGeometry(ObjectRecord* opening) {
    FrameInput in;
    if (!GetFrameInput(opening, &in)) return;
    // Two faces of 12 points each, which become the two outlines of the frame.
    Xyz points[24];
    WindowFace(in, 1.0, points);
    WindowFace(in, -1.0, points + 12);
    ObjectRecord* frame = NewPart(opening, ObjOpeningPart, 2);
    if (!frame || !AddPartPoints(frame, points, 24)) return;
    SetFrame(in.record, frame);
    if (in.record->style == StyleGlazed || in.record->style == StyleWindowRail) {
        float p1[3], p2[3], p3[3], p4[3];
        // Points 6 to 9 of a face are the corners of the glass area: bottom and top near p, then
        // top and bottom near q.
        ToFloats(points[6], p1);
        ToFloats(points[7], p2);
        ToFloats(points[8], p3);
        ToFloats(points[9], p4);
        BuildWindowPanes(opening, in.record, p1, p2, p3, p4);
        // All four corners are loaded again because BuildWindowPanes may have raised p1 and p4.
        // The back face is passed from q to p, so its bars wind the other way round.
        ToFloats(points[12 + 9], p1);
        ToFloats(points[12 + 8], p2);
        ToFloats(points[12 + 7], p3);
        ToFloats(points[12 + 6], p4);
        BuildWindowPanes(opening, in.record, p1, p2, p3, p4);
    }
    ComputeObjectBounds(frame);
}

void BuildOpeningSill(ObjectRecord* opening, ObjectRecord* wall, OpeningRecord* record) {
    FrameInput in;
    if (!GetFrameInput(opening, wall, record, &in)) return;
    Xyz points[8];
    SillFace(in, 1.0, points);
    SillFace(in, -1.0, points + 4);
    ObjectRecord* sill = NewPart(opening, ObjPolygon, 2);
    // Added to the chain as it stands, so it has to come after the frame, and a second call adds a
    // second slab.
    if (sill && AddPartPoints(sill, points, 8)) AppendPart(record, sill);
}

void BuildWindowPanes(ObjectRecord* opening, OpeningRecord* record, float p1[3], float p2[3],
                      float p3[3], float p4[3]) {
    if (!opening || !record || !p1 || !p2 || !p3 || !p4) return;
    uint16_t vertical = static_cast<uint16_t>(record->verticalBars);
    uint16_t horizontal = static_cast<uint16_t>(record->horizontalBars);
    // Half the width of a bar: glazed bars are 6 wide, a single bar 4, and bars in other numbers
    // or mixes 2.
    double w = 1.0;
    if (record->style == StyleGlazed) {
        w = 3.0;
    } else if ((vertical == 1 && horizontal == 0) || (vertical == 0 && horizontal == 1)) {
        w = 2.0;
    }
    // Other styles get a rail 6 high along the bottom. p1 and p4, which are the caller's own
    // arrays, then move up by 6 so that the bars start above it.
    if (record->style != StyleGlazed) {
        const Xyz rail[4] = {{p1[0], p1[1], p1[2]},
                             {p1[0], p1[1] - 6.0, p1[2]},
                             {p4[0], p1[1] - 6.0, p4[2]},
                             {p4[0], p1[1], p4[2]}};
        AppendBar(opening, record, rail);
        p1[1] = static_cast<float>(p1[1] - 6.0);
        p4[1] = static_cast<float>(p4[1] - 6.0);
    }
    if (horizontal > 0) {
        double d = std::fabs(static_cast<double>(p1[1]) - p2[1]);
        for (int i = 1; i <= horizontal; ++i) {
            // The bars divide the height evenly: with d 60 and 2 bars, c is 20 and 40, and a w of
            // 1 makes the first bar run from 19 to 21 above the bottom.
            double c = i * d / (horizontal + 1);
            const Xyz bar[4] = {{p1[0], p1[1] - (c - w), p1[2]},
                                {p1[0], p1[1] - (c + w), p1[2]},
                                {p4[0], p1[1] - (c + w), p4[2]},
                                {p4[0], p1[1] - (c - w), p4[2]}};
            AppendBar(opening, record, bar);
        }
    }
    if (vertical > 0) {
        const Xyz start = {p1[0], p1[1], p1[2]};
        const Xyz end = {p4[0], p4[1], p4[2]};
        double width = 0.0;
        double b = AngleXZ(start, end, &width);
        for (int i = 1; i <= vertical; ++i) {
            // The same division along the bottom edge in plan: a width of 44 with one bar gives c
            // 22, and with w 2 the bar covers 20 to 24 from p1's side.
            double c = i * width / (vertical + 1);
            Xyz minus = Along(start, b, c - w, 0.0);
            Xyz plus = Along(start, b, c + w, 0.0);
            const Xyz bar[4] = {{minus.x, p1[1], minus.z},
                                {minus.x, p2[1], minus.z},
                                {plus.x, p3[1], plus.z},
                                {plus.x, p4[1], plus.z}};
            AppendBar(opening, record, bar);
        }
    }
}

void BuildDoorSwing(ObjectRecord* door, OpeningRecord* record) {
    if (!door || !record || !gActiveDocument || !gActiveDocument->settings || !door->firstPoint ||
        !door->firstPoint->next) {
        return;
    }
    const DesignSettings* settings = gActiveDocument->settings;
    Xyz p = PositionOf(door->firstPoint);
    Xyz q = PositionOf(door->firstPoint->next);
    double t = DisplayToModel(record->frameWidth, settings, 0);
    // The leaf starts 2 above the jamb point and ends 2 below the frame's top piece when there is
    // no sill height: a height of 80 and t 2 give a leaf of 74, from y -2 to -76.
    double leafHeight = record->height - t - 4.0;
    // A non-zero hingeSide hangs the leaf at the first jamb, zero at the second.
    Xyz hinge = record->hingeSide ? p : q;
    Xyz free = record->hingeSide ? q : p;
    double bottom = p.y - 2.0;
    double d = 0.0;
    double k = AngleXZ(hinge, free, &d);
    Xyz k1 = AlongWhole(hinge, k, t, true);
    double l = d - 2.0 * t + 2.0;
    // Cutting the offset to whole units shifts the direction a little, so the angle is measured
    // again as g and the final tip set at length l along it. For an opening 36 wide and t 2, l is
    // 34.
    Xyz tip = AlongWhole(k1, k + record->swingAngle, l, false);
    double g = AngleXZ(k1, tip);
    Xyz tip1 = AlongWhole(k1, g, l, true);
    double back = 0.0;
    double toHinge = AngleXZ(tip1, k1, &back);
    // The leaf does not begin at the pivot but t + 2 away from it: with back 34 and t 2 it is 30
    // long, from 4 to 34.
    Xyz inner = AlongWhole(tip1, toHinge, back - (t + 2.0), true);

    // Angles above pi are brought below it by a full turn, so that the difference is taken between
    // values measured alike.
    double gn = g > kPi ? g - 2.0 * kPi : g;
    double kn = k > kPi ? k - 2.0 * kPi : k;
    double sweep = (gn - kn) * 57.29578;
    if (sweep < 0.0) sweep += 360.0;
    // Bit 4 picks the turning sense. A turn of 90 stays 90 with the bit and becomes -270 without
    // it; a turn of 270 becomes -90 without it.
    if (!(record->swingFlags & 4)) sweep -= 360.0;
    int32_t r = RoundHalfUpToInt(sweep);
    // A leaf is thus built for 3 to 180 degrees with the bit and for -179 to -3 without it. A
    // nearly closed door shows none.
    if (r <= -180 || r > 180 || (r >= -2 && r <= 2)) return;

    double e = AngleXZ(inner, tip1);
    double f = AngleXZ(tip1, inner);
    Xyz points[8];
    // The corners lie one unit to each side of the line from inner to tip1, so the leaf is 2
    // thick. f is the reverse of e, so e + pi/2 and f - pi/2 fall on the same side and the corners
    // go round in order.
    points[0] = Along(inner, e + kHalfPi, 1.0, bottom);
    points[1] = Along(tip1, f - kHalfPi, 1.0, bottom);
    points[2] = Along(tip1, f + kHalfPi, 1.0, bottom);
    points[3] = Along(inner, e - kHalfPi, 1.0, bottom);
    for (int i = 0; i < 4; ++i) points[4 + i] = {points[i].x, bottom - leafHeight, points[i].z};
    ObjectRecord* leaf = NewPart(door, ObjDoorSwing, 2);
    if (!leaf || !AddPartPoints(leaf, points, 8)) return;
    // Passing 1 lets a negative outcome be stored too, so a new leaf gets its facing either way.
    ComputeSurfaceWinding(leaf, 1);
    ComputeObjectBounds(leaf);
    AppendPart(record, leaf);
}

void PointAlongSegment(const PointRecord* a, const PointRecord* b, float d, float out[2]) {
    const double length = PlanDistance(a, b);
    // A segment without length gives f 0 and so a's own position instead of a division by zero. A
    // d of 50 on a length of 200 gives f 0.25.
    const double f = length > 0.0 ? d / length : 0.0;
    out[0] = static_cast<float>(a->position[0] + f * (static_cast<double>(b->position[0]) - a->position[0]));
    out[1] = static_cast<float>(a->position[2] + f * (static_cast<double>(b->position[2]) - a->position[2]));
}

float GetWallUsableLength(int32_t, int32_t, const PointRecord* start, const PointRecord* end,
                          float* startLimit, float* endLimit) {
    if (!start || !end || !startLimit || !endLimit) return 0.0f;
    // A segment of 200 gives limits of 12 and 188 and returns 176. One shorter than 24 returns a
    // negative length, which RepositionOpening treats as no fit.
    const float length = PlanDistance(start, end);
    *startLimit = kJambMargin;
    *endLimit = length - kJambMargin;
    return length - 2.0f * kJambMargin;
}

void RepositionOpening(ObjectRecord* opening) {
    OpeningRecord* record = GetOpeningRecord(opening);
    if (!IsOpeningPlaced(record) || !gActiveDocument || !gActiveDocument->settings || !opening->parent ||
        !opening->parent->layer) {
        return;
    }
    ObjectRecord* wall = opening->parent;
    PointRecord* a = record->startWallPoint;
    PointRecord* b = record->endWallPoint;
    PointRecord* first = opening->firstPoint;
    // The stored wall points are looked up in the wall's list before they are followed. If one is
    // no longer there, the opening is left as it is.
    if (!IsPointOf(wall, a) || !IsPointOf(wall, b) || !first || !first->next) return;
    const float e = DisplayToModel(GetLayerElevation(wall->layer), gActiveDocument->settings, 0);
    float startLimit = 0.0f, endLimit = 0.0f;
    const float u = GetWallUsableLength(0, 0, a, b, &startLimit, &endLimit);
    const float w = record->width;
    const float length = PlanDistance(a, b);
    // A sum of 0 or less (or not finite) names no place: such an opening does
    // not fit.
    const double sum = static_cast<double>(record->startDistance) + record->endDistance;
    // Keeps the opening's share of the segment when the wall changes length: distances of 50 and
    // 150 on a segment now 300 long give p 75, and endDistance becomes 225.
    const float p = static_cast<float>(length * (record->startDistance / sum));
    // The comparisons are negated so that a NaN also counts as no fit. p is the opening's centre:
    // with a width of 40 on a length of 200 it has to lie between 32 and 168.
    if (!(sum > 0.0) || !std::isfinite(sum) || !(p >= w / 2.0f + kJambMargin) ||
        !(p + w / 2.0f - kJambMargin <= u)) {
        // The opening is gone after this, so a loop over the wall's members must have fetched next
        // beforehand.
        FreeObject(opening);
        return;
    }
    record->startDistance = p;
    record->endDistance = length - p;
    float jambs[2][2];
    PointAlongSegment(a, b, p - w / 2.0f, jambs[0]);
    PointAlongSegment(a, b, p + w / 2.0f, jambs[1]);
    PointRecord* points[2] = {first, first->next};
    for (int i = 0; i < 2; ++i) {
        points[i]->position[0] = jambs[i][0];
        // Smaller y is higher, so an elevation of 100 is stored as -100.
        points[i]->position[1] = -e;
        points[i]->position[2] = jambs[i][1];
    }
    // An opening has its two jambs only.
    while (PointRecord* extra = points[1]->next) {
        points[1]->next = extra->next;
        std::free(extra);
    }
    opening->pointCount = 2;
    ComputeObjectBounds(opening);
    // Comes last because the builders read the two jamb points written above.
    BuildOpeningGeometry(opening);
}

void UpdateWallOpenings(ObjectRecord* wall) {
    if (!wall || wall->type != ObjWall) return;
    for (ObjectRecord* child = wall->firstChild; child;) {
        ObjectRecord* next = child->next;
        // Members that are not placed openings come back unchanged.
        RepositionOpening(child);
        child = next;
    }
}

void UpdateLayerWallOpenings(LayerRecord* layer) {
    // Openings on hidden layers keep their places and parts.
    if (!layer || !layer->visible) return;
    for (ObjectRecord* object = layer->firstObject; object;) {
        ObjectRecord* next = object->next;
        UpdateWallOpenings(object);
        object = next;
    }
}

void UpdateAllWallOpenings(LayerRecord* firstLayer) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) UpdateLayerWallOpenings(layer);
}

void DropUnplacedOpenings(ObjectRecord* wall) {
    if (!wall || wall->type != ObjWall) return;
    for (ObjectRecord* child = wall->firstChild; child;) {
        ObjectRecord* next = child->next;
        OpeningRecord* record = GetOpeningRecord(child);
        // Members without an opening record are left alone.
        if (record && !IsOpeningPlaced(record)) FreeOpening(child);
        child = next;
    }
}

void FreeOpeningsStartingIn(ObjectRecord* wall, PointRecord* from, PointRecord* to) {
    if (!wall || !from) return;
    for (ObjectRecord* child = wall->firstChild; child;) {
        ObjectRecord* next = child->next;
        OpeningRecord* record = GetOpeningRecord(child);
        if (IsOpeningPlaced(record)) {
            // The range leaves out to itself, and a null to means up to the end of the list. The
            // points must still be linked, as the walk reads their next.
            for (PointRecord* p = from; p && p != to; p = p->next) {
                if (p == record->startWallPoint) {
                    FreeOpening(child);
                    // The opening has been freed, so the walk must stop before it looks at record
                    // again.
                    break;
                }
            }
        }
        child = next;
    }
}

void RefitWallOpenings(ObjectRecord* wall) {
    if (!wall || wall->type != ObjWall) return;
    for (ObjectRecord* child = wall->firstChild; child;) {
        ObjectRecord* next = child->next;
        OpeningRecord* record = GetOpeningRecord(child);
        if (IsOpeningPlaced(record)) {
            PointRecord* start = record->startWallPoint;
            // Tested first because start->next is read below, which needs a point that is still in
            // the wall.
            if (!IsPointOf(wall, start)) {
                FreeOpening(child);
            } else if (start->next) {
                // If a point N was put between A and B, an opening starting at A now ends at N.
                // The jambs and distances are not changed here.
                record->endWallPoint = start->next;
            } else if (wall->closed && wall->firstPoint != start) {
                // The last point of a closed wall runs back to the first: with points A, B, C, an
                // opening starting at C ends at A.
                record->endWallPoint = wall->firstPoint;
            } else {
                // The last point of an open wall, or the only point of a closed one, starts no
                // segment, so the opening has nowhere to sit.
                FreeOpening(child);
            }
        }
        child = next;
    }
}
