#include "editing/creation_tools.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "editing/drag_protocol.h"
#include "editing/pointer.h"
#include "editing/segments.h"
#include "editing/shape_tools.h"
#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/shapes.h"
#include "model/window_wrappers.h"

PlaneAxes AxesOf(int16_t plane) {
    switch (plane) {
        case PlaneFloor: return {0, 2, 1};
        case PlaneSide: return {2, 1, 0};
        default: return {0, 1, 2};
    }
}

void PlanePoint(const PlaneAxes& axes, float u, float v, float depth, float out[3]) {
    out[axes.first] = u;
    out[axes.second] = v;
    out[axes.depth] = depth;
}

int RoundPixel(float v) { return int(v + 0.5f); }

bool SameWholeUnits(const float* a, const float* b) {
    for (int i = 0; i < 3; ++i)
        if (TruncateTo16(a[i] + 0.5f) != TruncateTo16(b[i] + 0.5f)) return false;
    return true;
}

void AnchorPoint(float out[3]) {
    out[0] = gDragAnchor.anchorX, out[1] = gDragAnchor.anchorY, out[2] = gDragAnchor.anchorZ;
}

ViewDC::ViewDC() : view_(gActiveDesignView), dc_(view_ ? GetDC(view_) : nullptr) {}

ViewDC::~ViewDC() {
    if (dc_) ReleaseDC(view_, dc_);
}

void DrawModelSegment(HDC dc, const float* a, const float* b) {
    if (!dc) return;
    float x1 = a[0], y1 = a[1], z1 = a[2], x2 = b[0], y2 = b[1], z2 = b[2];
    ProjectSegment(&x1, &y1, &z1, &x2, &y2, &z2, gPerspectiveOn);
    MoveToEx(dc, RoundPixel(x1), RoundPixel(y1), nullptr);
    LineTo(dc, RoundPixel(x2), RoundPixel(y2));
}

void PaintOutSegment(HWND view, HDC dc, const float* a, const float* b) {
    if (!dc) return;
    const int mode = SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Draw3DLine(dc, a[0], a[1], a[2], b[0], b[1], b[2], 0);
    SetROP2(dc, mode);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    if (!view) return;
    float x1 = a[0], y1 = a[1], z1 = a[2], x2 = b[0], y2 = b[1], z2 = b[2];
    ProjectSegment(&x1, &y1, &z1, &x2, &y2, &z2, gPerspectiveOn);
    POINT ends[2] = {{RoundPixel(x1), RoundPixel(y1)}, {RoundPixel(x2), RoundPixel(y2)}};
    LPtoDP(dc, ends, 2);
    RECT r;
    MakeRectFromPoints(ends[0].x, ends[0].y, ends[1].x, ends[1].y, &r);
    InflateRect(&r, 2, 2);
    InvalidateRect(view, &r, TRUE);
}

void DrawOverClient(HWND view, HDC dc, ObjectRecord* object) {
    if (!dc) return;
    RECT client;
    GetClientRect(view, &client);
    DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
    DrawObject(dc, object, &client, DrawAll, nullptr);
}

void AutoScrollTo(HWND view, HDC dc, const POINT& cursor) {
    const int mode = SetROP2(dc, R2_COPYPEN);
    if (gAutoScrollAtEdge && gAutoScrollAtEdge(view, cursor.x, cursor.y)) {
        POINT client;
        GetCursorPos(&client);
        ScreenToClient(view, &client);
        PostMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    }
    SetROP2(dc, mode);
}

DottedPen::DottedPen(HDC dc, bool on) : dc_(on ? dc : nullptr) {
    if (!dc_) return;
    pen_ = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    if (pen_) old_ = SelectObject(dc_, pen_);
}

DottedPen::~DottedPen() {
    if (!pen_) return;
    SelectObject(dc_, old_);
    DeleteObject(pen_);
}

void RubberPoint(const PlaneAxes& axes, const POINT& cursor, const float* reference, const float from[3], float p[3]) {
    SyncShiftFlag();
    ScreenToWorldPoint(cursor.x, cursor.y, &p[0], &p[1], &p[2], 1, nullptr, 1);
    ClampToViewLimits(reference, p);
    if (!(gKeyFlags & MK_SHIFT)) return;
    const float du = std::fabs(p[axes.first] - from[axes.first]);
    const float dv = std::fabs(p[axes.second] - from[axes.second]);
    if (du <= dv) p[axes.first] = from[axes.first];
    else p[axes.second] = from[axes.second];
}

bool AwaitInputOrMove(const POINT& last, bool moved, POINT* cursor, MSG* msg, bool doubleClicks,
                      bool constrainMoves) {
    for (;;) {
        if (doubleClicks ? PollUserInterrupt(msg) : PollUserInterruptNoDoubleClick(msg)) return true;
        GetViewCursorPos(cursor);
        if (!moved && cursor->x == last.x && cursor->y == last.y && !(constrainMoves && IsConstrainActive())) {
            IdleWait();
            continue;
        }
        return false;
    }
}

bool AwaitPressOrMove(const POINT& last, POINT* cursor, bool doubleClicks, bool constrainMoves) {
    MSG msg;
    while (AwaitInputOrMove(last, false, cursor, &msg, doubleClicks, constrainMoves))
        if (msg.message == WM_LBUTTONDOWN) return true;
    return false;
}

void SwallowDoubleClick() {
    const uint32_t time = ReadDoubleClickSpeed();
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start <= time) {
        PollUserInterrupt(&msg);
        Sleep(1);
    }
}

void AutoScrollView(HWND view, const POINT& cursor) {
    if (!view) return;
    ViewDC viewDC;
    if (viewDC.dc()) AutoScrollTo(view, viewDC.dc(), cursor);
}

OutlineArrays::OutlineArrays(uint32_t points) : room_(points) {
    if (points == 0) return;
    for (float*& a : array_) a = static_cast<float*>(std::calloc(size_t(points) * 3, sizeof(float)));
}

OutlineArrays::~OutlineArrays() {
    for (float* a : array_) std::free(a);
}

bool OutlineArrays::ok() const {
    for (float* a : array_)
        if (!a) return false;
    return true;
}

void OutlineArrays::CopyFrontToBack(uint32_t count) {
    if (!ok() || count > room_) return;
    std::memcpy(second(), positions(), 3 * count * sizeof(float));
    std::memcpy(secondIn(), in(), 3 * count * sizeof(float));
    std::memcpy(secondOut(), out(), 3 * count * sizeof(float));
}

void OutlineArrays::CopyFrontFrom(const ObjectRecord* outline) {
    if (!ok() || !outline) return;
    uint32_t i = 0;
    for (const PointRecord* p = outline->firstPoint; p && i < room_; p = p->next, ++i) {
        std::memcpy(positions() + 3 * i, p->position, 3 * sizeof(float));
        std::memcpy(in() + 3 * i, p->inTangent, 3 * sizeof(float));
        std::memcpy(out() + 3 * i, p->outTangent, 3 * sizeof(float));
    }
}

ObjectRecord* CreateToolShape(OutlineArrays& a, uint32_t count, bool closed) {
    LayerRecord* layer = gActiveDocument ? gActiveDocument->currentLayer : nullptr;
    if (!layer || !a.ok() || count == 0 || count > a.room()) return nullptr;
    auto* factory = closed ? CreatePolygonShape : CreateCurveShape;
    if (gShow3DDesignTools) {
        TrackNewShapeDepth(a.positions(), a.second(), a.in(), a.out(), a.secondIn(), a.secondOut(), count);
        return factory(a.positions(), a.second(), a.in(), a.out(), a.secondIn(), a.secondOut(), int32_t(count),
                       layer, 1);
    }
    return factory(a.positions(), nullptr, a.in(), a.out(), nullptr, nullptr, int32_t(count), layer, 1);
}

void CompleteNewShape(ObjectRecord* object) {
    if (!object) return;
    gUndoObject = object;
    gUndoPending = 1;
    // Its selection handles reach 3 pixels past the box, inclusive: the
    // rectangle's exclusive right and bottom edges need one more.
    InvalidateObjectBox(object, 4);
}

void EndToolCapture() {
    gViewCaptured = 0;
    ReleaseCapture();
}

void IdleWait() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
    else Sleep(1);
}
