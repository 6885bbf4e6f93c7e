#include "editing/creation_tools.h"

#include <cstdlib>
#include <cstring>

#include "editing/drag_protocol.h"
#include "editing/pointer.h"
#include "editing/shape_tools.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/shapes.h"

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
