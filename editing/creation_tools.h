// What the shape-creation tools share: the in-plane axes of the drawing
// planes, the view DC they draw their XOR figures on, the six outline arrays
// handed to the factories, the final factory call with the optional depth
// phase, and the steps that end every creation drag.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Indices into a model xyz triple of a plane's u, v and depth axes.
struct PlaneAxes {
    int first, second, depth;
};
PlaneAxes AxesOf(int16_t plane);
// The model point of plane coordinates (u, v, depth).
void PlanePoint(const PlaneAxes& axes, float u, float v, float depth, float out[3]);

int RoundPixel(float v);
// Equal when each coordinate rounds (add 0.5, truncate) to the same unit.
bool SameWholeUnits(const float* a, const float* b);
// The drag's anchor as a model point.
void AnchorPoint(float out[3]);

// The active design view's DC while the scope lasts.
class ViewDC {
public:
    ViewDC();
    ~ViewDC();
    ViewDC(const ViewDC&) = delete;
    ViewDC& operator=(const ViewDC&) = delete;
    HDC dc() const { return dc_; }
    HWND view() const { return view_; }

private:
    HWND view_;
    HDC dc_;
};

// The model segment a -> b projected through the camera, rounded and drawn
// with the DC's pen and raster mode.
void DrawModelSegment(HDC dc, const float* a, const float* b);
// The segment a -> b painted out in white (restoring the DC's pen and raster
// mode), as a closing double-click leaves it; with a view its pixels are
// invalidated too.
void PaintOutSegment(HWND view, HDC dc, const float* a, const float* b);
// Draws object clipped to the view's client area; nothing without a DC.
void DrawOverClient(HWND view, HDC dc, ObjectRecord* object);
// Lets the view scroll when the cursor is at its edge (in copy mode, so the
// scroll repaints plainly) and posts a move to where the cursor is then.
void AutoScrollTo(HWND view, HDC dc, const POINT& cursor);

// A 1-pixel black dotted pen selected into the DC while the scope lasts;
// nothing when off or without a DC.
class DottedPen {
public:
    explicit DottedPen(HDC dc, bool on = true);
    ~DottedPen();
    DottedPen(const DottedPen&) = delete;
    DottedPen& operator=(const DottedPen&) = delete;

private:
    HDC dc_;
    HPEN pen_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The model point under the cursor for a rubber segment from `from`: Shift
// synced, snapped, kept in the view limits against `reference` and, while
// Shift is held, on the line along one plane axis through from (the axis
// that moved less stays).
void RubberPoint(const PlaneAxes& axes, const POINT& cursor, const float* reference, const float from[3], float p[3]);

// Takes input until a message comes (true, msg set) or until the cursor
// stands off last or moved is set (false, cursor set). A still cursor
// counts as moved while the constrain key is active when constrainMoves;
// doubleClicks chooses the poll that reports double-clicks.
bool AwaitInputOrMove(const POINT& last, bool moved, POINT* cursor, MSG* msg, bool doubleClicks = true,
                      bool constrainMoves = true);
// The same, other messages than a left-button press (true) passed over.
bool AwaitPressOrMove(const POINT& last, POINT* cursor, bool doubleClicks = true, bool constrainMoves = true);
// The rest of a double-click is taken from the queue for the double-click
// time; other messages stay.
void SwallowDoubleClick();

// AutoScrollTo on the active view's DC; nothing without a view.
void AutoScrollView(HWND view, const POINT& cursor);

// The six outline arrays (front positions, back positions, front in and out
// tangents, back in and out tangents) for a number of points, zero-filled,
// freed with the scope.
class OutlineArrays {
public:
    explicit OutlineArrays(uint32_t points);
    ~OutlineArrays();
    OutlineArrays(const OutlineArrays&) = delete;
    OutlineArrays& operator=(const OutlineArrays&) = delete;
    bool ok() const;
    uint32_t room() const { return room_; }
    float* positions() { return array_[0]; }
    float* second() { return array_[1]; }
    float* in() { return array_[2]; }
    float* out() { return array_[3]; }
    float* secondIn() { return array_[4]; }
    float* secondOut() { return array_[5]; }
    // The back outline starts as a copy of the front.
    void CopyFrontToBack(uint32_t count);
    // The outline's points (positions and tangents) into the front arrays, as
    // many as there is room for.
    void CopyFrontFrom(const ObjectRecord* outline);

private:
    float* array_[6] = {};
    uint32_t room_;
};

// The final shape in the current layer from count points of the arrays: a
// closed polygon (type 8) or an open curve (type 9); while the 3D design
// tools are shown the depth phase sets the back outline first and both
// outlines are used, else only the front one. Null without a current layer
// or when the factory fails.
ObjectRecord* CreateToolShape(OutlineArrays& arrays, uint32_t count, bool closed);
// A new shape becomes what Undo removes and its box plus 3 pixels (its
// handles included) is invalidated.
void CompleteNewShape(ObjectRecord* object);
// Ends the tool's hold of the mouse, also when nothing was made.
void EndToolCapture();
// Nothing moved and nothing was taken: waits for input when the queue is
// empty, else gives the processor away for a moment.
void IdleWait();
