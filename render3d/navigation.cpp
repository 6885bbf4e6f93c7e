/*
 * Runs the mouse drags that move the 3D camera, each inside one call that lasts until the buttons
 * are released and turns cursor movement into new values of the global tilt, turn, centre or zoom.
 * BeginNavigation fills a NavigationDrag and raises gNavigating, DrawNavigationFrame redraws after
 * a change, EndNavigationLoop gives the buffer back, and FinishNavigation or the tail of
 * ZoomWithMouse lowers the flag. A drag that started but cannot run must still be finished, while
 * one that never started must touch nothing, hence two results from BeginNavigation. Controlled
 * drags use the movement since the last poll; Continuous ones use the offset from the press point,
 * so a held cursor keeps the camera moving.
 */
#include "render3d/navigation.h"

#include "editing/grids.h"
#include "editing/screen_effects.h"
#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/units.h"
#include "model/window_wrappers.h"
#include "render3d/view_colors.h"
#include "shell/design_view_paint.h"
#include "shell/document_window.h"
#include "shell/shell_state.h"
#include "shell/toolboxes.h"
#include "shell/view_state.h"

void (*gNavigationFrameHook)(HDC viewDC) = nullptr;

namespace {

constexpr COLORREF kNavigationLineColor = RGB(192, 192, 192);
constexpr DWORD kChopperFrameMs = 150;
constexpr DWORD kFootFrameMs = 1000;
constexpr DWORD kBlinkMs = 125;

enum EyeState { EyeCentre = 0, EyeLeft = 1, EyeRight = 2 };

// One drag: the view, its back buffer and the grid arguments.
struct NavigationDrag {
    HWND view = nullptr;
    DesignSettings* settings = nullptr;
    LayerRecord* first = nullptr;
    // Valid from a successful BeginNavigation to EndNavigationLoop; gBackBufferDC holds the same
    // handle meanwhile.
    HDC back = nullptr;
    HBITMAP previousBitmap = nullptr;
    COLORREF previousText = 0;
    RECT client{};
    // Row 0 stays unused so that the plane number indexes directly; column 0 is the H spacing,
    // column 1 the V spacing.
    float steps[4][2]{};    // by plane 1..3
    float offsets[4][2]{};
    // In the order top, left, bottom, right.
    float extents[4]{};
    float origin[3]{};
};

// SetCursor with null would take the cursor off the screen, so a cursor that is not loaded leaves
// the current one showing.
void SetLoadedCursor(HCURSOR cursor) {
    if (cursor) SetCursor(cursor);
}

// A start value of 0 counts as long ago.
bool LongAgo(DWORD now, DWORD since, DWORD span) { return since == 0 || now - since > span; }

// The spacing pair of every plane: snap spacing on the active plane when
// snapOnActive, grid-line spacing elsewhere.
void ComputeGridArguments(NavigationDrag* drag, bool snapOnActive) {
    const DesignSettings* s = drag->settings;
    const float g1 = DisplayToModel(s->gridSpacingH, s, 0), g2 = DisplayToModel(s->gridSpacingV, s, 0);
    const float s1 = DisplayToModel(s->snapSpacingH, s, 0), s2 = DisplayToModel(s->snapSpacingV, s, 0);
    for (int16_t plane = 1; plane <= 3; ++plane) {
        // With drawing plane 2 and snapOnActive, plane 2 gets s1 and s2 while planes 1 and 3 get
        // g1 and g2. The offsets are computed from the steps, so they come after this choice.
        const bool snap = snapOnActive && plane == s->drawingPlane;
        drag->steps[plane][0] = snap ? s1 : g1;
        drag->steps[plane][1] = snap ? s2 : g2;
        GridOffsets(s, drag->steps[plane][0], drag->steps[plane][1], &drag->offsets[plane][0],
                    &drag->offsets[plane][1]);
    }
    drag->extents[0] = s->extentTop, drag->extents[1] = s->extentLeft;
    drag->extents[2] = s->extentBottom, drag->extents[3] = s->extentRight;
    drag->origin[0] = s->gridOriginX, drag->origin[1] = s->gridOriginY, drag->origin[2] = s->gridOriginZ;
}

// Sets gNavigating and prepares the back buffer; false when there is no
// view (nothing is done at all, *started stays false) or when the loop
// cannot run (no layer, no buffer).
bool BeginNavigation(NavigationDrag* drag, bool snapOnActive, bool* started) {
    *started = false;
    drag->view = gActiveDesignView;
    if (!drag->view || !gActiveDocument || !gActiveDocument->settings) return false;
    *started = true;
    drag->settings = gActiveDocument->settings;
    // From here on the caller has to clear gNavigating, even when the result is false.
    gNavigating = 1;
    ComputeGridArguments(drag, snapOnActive);
    drag->first = gActiveDocument->firstLayer;
    if (!drag->first) return false;
    drag->back = CreateViewBackBuffer(drag->view, &drag->previousBitmap, 0);
    if (!drag->back) return false;
    gBackBufferDC = drag->back;
    HDC dc = GetDC(drag->view);
    if (dc) {
        // A copy from a monochrome bitmap paints its black pixels in the text colour of the target
        // DC, so this sets the colour seen on the view. It is set once here and used by the later
        // GetDC calls of every frame, which relies on the view's DC keeping its attributes between
        // them.
        drag->previousText = SetTextColor(dc, kNavigationLineColor);
        GetClientRect(drag->view, &drag->client);
        // The client rectangle comes in pixels, but the fill and BitBlt take logical coordinates;
        // the conversion makes it follow a moved window origin. A RECT is read here as its two
        // corner points.
        DPtoLP(dc, reinterpret_cast<POINT*>(&drag->client), 2);
        ReleaseDC(drag->view, dc);
    }
    // The first frame needs a clean buffer too, since DrawNavigationFrame clears only after its
    // copy.
    FillViewBackground(drag->back, drag->back, &drag->client);
    return true;
}

// Grid and wire frame into the back buffer, copied to the view, then the
// buffer cleared for the next change.
void DrawNavigationFrame(NavigationDrag* drag) {
    HDC back = drag->back;
    if (drag->settings->gridVisible) {
        static const int16_t kPlanes[3] = {2, 1, 3};
        for (int16_t plane : kPlanes)
            DrawGridPlane(back, drag->steps[plane][0], drag->steps[plane][1],
                          drag->offsets[plane][0], drag->offsets[plane][1], drag->extents, 0, plane,
                          drag->origin);
    }
    static const RECT kLayerClip = {0, 0, 100, 100};
    DrawLayers(back, drag->first, &kLayerClip, 1, nullptr);
    if (HDC dc = GetDC(drag->view)) {
        const RECT& r = drag->client;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, back, r.left, r.top, SRCCOPY);
        // Called after the copy and while the DC is still held, so the hook sees the finished
        // frame.
        if (gNavigationFrameHook) gNavigationFrameHook(dc);
        ReleaseDC(drag->view, dc);
    }
    FillViewBackground(back, back, &drag->client);
}

// Undoes the text colour and the back buffer, in that order of independence from the flag:
// gNavigating stays set for the caller. Runs only after BeginNavigation returned true.
void EndNavigationLoop(NavigationDrag* drag) {
    if (HDC dc = GetDC(drag->view)) {
        SetTextColor(dc, drag->previousText);
        ReleaseDC(drag->view, dc);
    }
    ReleaseViewBackBuffer(drag->back, drag->previousBitmap);
    drag->back = nullptr;
    gBackBufferDC = nullptr;
}

// The final cursor, gNavigating cleared and the view repainted.
void FinishNavigation(HCURSOR finalCursor) {
    SetLoadedCursor(finalCursor);
    // Lowered before the repaint, so paint code that reads the flag finds the drag over.
    gNavigating = 0;
    RedrawDesignView(nullptr, 1);
}

// The stored sines and cosines do not follow the angles by themselves; a frame drawn after an
// angle change without this call would still show the old view.
void RefreshViewTrig() {
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
}

POINT ReadCursor(HWND view) {
    POINT p{0, 0};
    GetWindowCursorPos(view, &p);
    return p;
}

// Two-frame cursor alternation: the second frame first, then the two in turn.
struct CursorAnimation {
    HCURSOR firstFrame, secondFrame;
    DWORD span;
    bool timed;  // false: the first step shows a frame at once
    DWORD last = 0;
    // 0 before any frame, 1 while the second frame shows, 2 while the first does.
    int state = 0;

    void Step() {
        const DWORD now = GetTickCount();
        // Unsigned subtraction stays right when the tick count wraps: last 0xFFFFFFF0 and now 0x10
        // give 32 ms.
        if (timed && now - last <= span) return;
        timed = true;
        // State 0 falls through to the second frame. Without a first frame the second is simply
        // set again; without a second one the state never leaves 0 and the cursor stays as it was.
        if (state == 1 && firstFrame) {
            SetCursor(firstFrame);
            state = 2;
        } else if (secondFrame) {
            SetCursor(secondFrame);
            state = 1;
        }
        last = now;
    }
};

// Cursor of the look-around: the eye looks the way the view turns and
// blinks when it turns back.
struct EyeAnimation {
    int state = EyeCentre;
    DWORD lastBlink = 0;

    void Moved(bool turnGrows) {
        const int toward = turnGrows ? EyeLeft : EyeRight;
        const int away = turnGrows ? EyeRight : EyeLeft;
        // Reversal passes through the centre: after growing turns the state is EyeLeft, the first
        // shrinking move shows the blink and centres the eye, and a shrinking move more than 125
        // ms later shows the right eye. Further moves the same way change nothing.
        if (state == away) {
            SetLoadedCursor(gEyeBlinkCursor);
            state = EyeCentre;
            lastBlink = GetTickCount();
        } else if (state == EyeCentre && LongAgo(GetTickCount(), lastBlink, kBlinkMs)) {
            SetLoadedCursor(turnGrows ? gEyeLeftCursor : gEyeRightCursor);
            state = toward;
        }
    }
    void Still() {
        // An eye that has turned stays turned while the cursor rests; the centred one waits until
        // the blink has been seen.
        if (state == EyeCentre && LongAgo(GetTickCount(), lastBlink, kBlinkMs))
            SetLoadedCursor(gEyeCenterCursor);
    }
    // Blink on release, held for the blink time.
    void Release() {
        SetLoadedCursor(gEyeBlinkCursor);
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < kBlinkMs) Sleep(1);
        SetLoadedCursor(gEyeCenterCursor);
    }
};

// Effective offset of the Continuous loops: (p - p0) / divisor, truncated.
POINT ContinuousOffset(POINT p, POINT p0, int32_t divisor) {
    // Integer division leaves a dead zone round the press point: with divisor 8, offsets from -7
    // to 7 give 0, 17 gives 2 and -17 gives -2.
    return POINT{(p.x - p0.x) / divisor, (p.y - p0.y) / divisor};
}

// Walk row by turn0: 0 the first row (below 45 or 315 and above), 1, 2, 3.
int WalkRow(float turn0) {
    if (turn0 < 45.0f || turn0 >= 315.0f) return 0;
    if (turn0 < 135.0f) return 1;
    if (turn0 < 225.0f) return 2;
    return 3;
}

void WalkLoop(bool continuous) {
    NavigationDrag drag;
    bool started = false;
    const bool runs = BeginNavigation(&drag, !continuous, &started);
    if (!started) return;
    if (runs) {
        const int32_t divisor = NavigationSpeedDivisor(drag.settings->navigationSpeed);
        const POINT p0 = ReadCursor(drag.view);
        // The walking direction is fixed at the press, as the drag moves only the centre.
        const float tilt0 = gViewTilt, turn0 = gViewTurn;
        // Untimed, so the left foot appears on the first pass, before the mouse has moved.
        CursorAnimation feet{gFootRightCursor, gFootLeftCursor, kFootFrameMs, false};
        POINT previous = p0;
        while (IsMouseButtonDown()) {
            const POINT p = ReadCursor(drag.view);
            feet.Step();
            int32_t dx, dy;
            if (continuous) {
                // The press point is never moved up, so a cursor held 40 pixels to the right at
                // normal speed gives dx 5 on every pass.
                const POINT o = ContinuousOffset(p, p0, divisor);
                dx = o.x, dy = o.y;
            } else {
                dx = p.x - previous.x, dy = p.y - previous.y;
                previous = p;
            }
            if (dx == 0 && dy == 0) {
                YieldPoll();
                continue;
            }
            ApplyWalkStep(gViewCentre, turn0, tilt0, dx, dy, continuous);
            DrawNavigationFrame(&drag);
        }
        EndNavigationLoop(&drag);
    }
    // Also reached when the loop could not run, because gNavigating is already set by then.
    FinishNavigation(gFootCursor);
}

void FlyLoop(bool continuous) {
    NavigationDrag drag;
    bool started = false;
    const bool runs = BeginNavigation(&drag, !continuous, &started);
    if (!started) return;
    if (runs) {
        const int32_t divisor = NavigationSpeedDivisor(drag.settings->navigationSpeed);
        const POINT p0 = ReadCursor(drag.view);
        const float tilt0 = gViewTilt;
        CursorAnimation chopper{gChopper1Cursor, gChopper2Cursor, kChopperFrameMs, true, GetTickCount()};
        EyeAnimation eye;
        POINT previous = p0;
        while (IsMouseButtonDown()) {
            const POINT p = ReadCursor(drag.view);
            const bool look = gCurrentTool == ToolLookAround;
            bool changed = false;
            if (look) {
                const int16_t dx = continuous ? int16_t(ContinuousOffset(p, p0, divisor).x)
                                              : int16_t(p.x - previous.x);
                if (dx != 0) {
                    // A third of a degree per unit, with opposite signs: 30 pixels to the right
                    // add 10 degrees in a Controlled drag, while in a Continuous one at divisor 8
                    // they give dx 3 and take 1 degree off on each pass.
                    gViewTurn = WrapNavigationAngle(
                        float(continuous ? gViewTurn - dx / 3.0 : gViewTurn + dx / 3.0));
                    // The eye follows the sign of the change in gViewTurn, not of dx, so the test
                    // flips with the mode.
                    eye.Moved(continuous ? dx < 0 : dx > 0);
                    if (!continuous) previous = p;
                    changed = true;
                } else {
                    eye.Still();
                }
            } else {
                // Stepped before the test for movement, so the cursor keeps alternating while the
                // mouse is still.
                chopper.Step();
                if (continuous) {
                    const POINT o = ContinuousOffset(p, p0, divisor);
                    if (o.x != 0 || o.y != 0) {
                        gViewTilt = float(gViewTilt - o.y / 3.0);
                        const bool below = p0.y > gOriginMarkerY;
                        // The sense of the turn depends on the press point and the starting tilt.
                        // With tilt0 30 and a press at a greater y than the marker, o.x 6 adds 2
                        // degrees; a press above it takes 2 off, and a tilt0 of 180 or more swaps
                        // the two.
                        const bool forward = (tilt0 < 180.0f) == below;
                        gViewTurn = float(forward ? gViewTurn + o.x / 3.0 : gViewTurn - o.x / 3.0);
                        gViewTilt = WrapNavigationAngle(gViewTilt);
                        gViewTurn = WrapNavigationAngle(gViewTurn);
                        changed = true;
                    }
                } else if (p.x != previous.x || p.y != previous.y) {
                    // Half a degree per pixel, so 20 pixels down add 10 degrees of tilt.
                    gViewTilt = WrapNavigationAngle(float(gViewTilt + (p.y - previous.y) / 2.0));
                    gViewTurn = WrapNavigationAngle(float(gViewTurn - (p.x - previous.x) / 2.0));
                    previous = p;
                    changed = true;
                }
            }
            if (!changed) {
                YieldPoll();
                continue;
            }
            RefreshViewTrig();
            DrawNavigationFrame(&drag);
        }
        EndNavigationLoop(&drag);
        // Blinks before the final repaint and holds it up for the length of the blink.
        if (gCurrentTool == ToolLookAround) eye.Release();
    }
    // The null cursor leaves the last one showing, a chopper frame or the centred eye.
    FinishNavigation(nullptr);
}

}  // namespace

int32_t NavigationSpeedDivisor(uint16_t speed) {
    switch (speed) {
        case NavSpeedSlow: return 16;
        case NavSpeedFast: return 4;
        default: return 8;
    }
}

// Corrects by one turn at most, so the angle must not be further out than that: -10 gives 350 and
// 370 gives 10, but -730 would give -370.
float WrapNavigationAngle(float angle) {
    if (angle < 0.0f) return angle + 360.0f;
    if (angle > 359.0f) return angle - 360.0f;
    return angle;
}

// Moves x and z only, the height stays. With turn0 0, tilt0 30, dx 10 and dy 4, a Controlled step
// changes x by -10 and z by -4; at turn0 90 it changes z by 10 and x by -4. A null centre is
// ignored.
void ApplyWalkStep(float* centre, float turn0, float tilt0, int32_t dx, int32_t dy,
                   bool continuous) {
    if (!centre) return;
    const float sign = continuous ? -1.0f : 1.0f;
    const float fx = sign * float(dx), fy = sign * float(dy);
    const float up = tilt0 < 180.0f ? 1.0f : -1.0f;  // the dy sign of the second axis
    float& x = centre[0];
    float& z = centre[2];
    switch (WalkRow(turn0)) {
        case 0: x -= fx, z -= up * fy; break;
        case 1: z += fx, x -= up * fy; break;
        case 2: x += fx, z += up * fy; break;
        default: z -= fx, x += up * fy; break;
    }
}

void FlyAroundControlled() { FlyLoop(false); }
void FlyAroundContinuous() { FlyLoop(true); }
void WalkControlled() { WalkLoop(false); }
void WalkContinuous() { WalkLoop(true); }

void ZoomWithMouse() {
    NavigationDrag drag;
    bool started = false;
    const bool runs = BeginNavigation(&drag, true, &started);
    if (!started) return;
    DesignSettings* s = drag.settings;
    // Read before the drag and used after it to decide whether the zoom is remembered.
    const uint16_t viewCommand = GetCurrentViewCommand();
    // The centre with the starting zoom taken out. Each step multiplies this fixed base by the new
    // zoom, so rounding does not build up over a long drag.
    const float cx = UnscaleByZoom(gViewCentre[0]), cy = UnscaleByZoom(gViewCentre[1]),
                cz = UnscaleByZoom(gViewCentre[2]);
    if (runs) {
        const float turn0 = gViewTurn;
        POINT previous = ReadCursor(drag.view);
        HCURSOR shown = nullptr;
        while (IsMouseButtonDown()) {
            const POINT p = ReadCursor(drag.view);
            if (p.y == previous.y) {
                YieldPoll();
                continue;
            }
            HCURSOR wanted = p.y > previous.y ? gZoomOutCursor : gZoomInCursor;
            if (wanted != shown) {
                SetLoadedCursor(wanted);
                shown = wanted;
            }
            bool changed = true;
            if (!gPerspectiveOn || gPerspectiveScale == 1.0f) {
                // 100 pixels make a zoom change of 1: from 1.0, 25 pixels up give 1.25. A value
                // outside the limits is dropped as a whole, not clamped.
                const float z = float(s->zoom + (previous.y - p.y) / 100.0);
                if (z > 0.024 && z < 3.01) {
                    s->zoom = z;
                    gViewCentre[0] = cx * z, gViewCentre[1] = cy * z, gViewCentre[2] = cz * z;
                    // Comes after the scaling, which has just written the centre's y as well.
                    if (gPerspectiveScale == 1.0f) SetViewCentreY();
                } else {
                    changed = false;
                }
            } else {
                const float dy = float(p.y - previous.y);
                // The zoom value stays as it is here; the centre moves one unit per pixel along
                // the axis that the starting turn picks.
                switch (WalkRow(turn0)) {
                    case 0: gViewCentre[2] += dy; break;
                    case 1: gViewCentre[0] += dy; break;
                    case 2: gViewCentre[2] -= dy; break;
                    default: gViewCentre[0] -= dy; break;
                }
            }
            // Moves on even when the zoom was refused, so the drag answers at once when the mouse
            // turns back from a limit.
            previous.y = p.y;
            if (changed) DrawNavigationFrame(&drag);
        }
        EndNavigationLoop(&drag);
    }
    SetLoadedCursor(gZoomCursor);
    // Ends like FinishNavigation, but brings the scroll bars up to date between lowering the flag
    // and repainting.
    gNavigating = 0;
    if (gActiveDocument && gActiveDocument->hScrollBar && gActiveDocument->vScrollBar)
        UpdateScrollBars(gActiveDocument->hScrollBar, gActiveDocument->vScrollBar);
    RedrawDesignView(nullptr, 1);
    if (viewCommand == CmdViewPerspective || viewCommand == CmdViewOrthographic ||
        viewCommand == CmdView3D || viewCommand == 0)
        gView3DZoom = s->zoom;
    if (gReadoutBar) RedrawWindow(gReadoutBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
