/*
 * Draws a design view from back to front: the background, the grid planes, then the design, either
 * layer by layer or through a face list. The drawing routines find window, document and camera in
 * globals, so PaintDesignViewMessage makes the view being painted the active one for the length of
 * the paint and puts the globals back afterwards. RedrawDesignView adds what lies on top, the
 * render window and the selection marks.
 */
#include "shell/design_view_paint.h"

#include <cmath>
#include <cstring>

#include "editing/grids.h"
#include "editing/screen_effects.h"
#include "editing/selection_handles.h"
#include "editing/wire_frame.h"
#include "model/camera.h"
#include "model/document.h"
#include "model/output_redirection.h"
#include "model/units.h"
#include "render3d/face_builder.h"
#include "render3d/face_lists.h"
#include "render3d/render_window.h"
#include "render3d/shading.h"
#include "shell/shell_state.h"

uint8_t gPaintingView = 0;
HDC gBackBufferDC = nullptr;

// Keeps the part of half an extent that is left over after whole cells. With extents 0 to 100 and
// a spacing of 30, half is 1.667 cells, so the offset is 0.667 * 30 = 20; steps of 30 from there
// reach 50, the middle.
void GridOffsets(const DesignSettings* s, float p1, float p2, float* o1, float* o2) {
    float whole = 0.0f;
    *o1 = std::modf((s->extentRight - s->extentLeft) / p1 / 2.0f, &whole) * p1;
    *o2 = std::modf((s->extentBottom - s->extentTop) / p2 / 2.0f, &whole) * p2;
}

namespace {

// The client rectangle of a view in its logical units.
void LogicalClientRect(HWND view, HDC dc, RECT* rect) {
    GetClientRect(view, rect);
    // A RECT has the layout of two POINTs, so one call converts both corners.
    DPtoLP(dc, reinterpret_cast<POINT*>(rect), 2);
}

}  // namespace

void PaintDesignView(HDC dc, const RECT* rect, uint32_t flags) {
    if (!dc || !rect || !gActiveDocument) return;
    // The sines and cosines are set up anew from the angles at each paint, so a caller that
    // changes the view only has to change the angles.
    SetupViewTransform(gViewTilt, gViewTurn, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
    // The whole value is compared, not one bit: only exactly kPaintKeepBackground skips the fill.
    if (flags != kPaintKeepBackground) FillViewBackground(dc, dc, rect);
    const DesignSettings* s = gActiveDocument->settings;
    if (!s) return;
    const float g1 = DisplayToModel(s->gridSpacingH, s, 0), g2 = DisplayToModel(s->gridSpacingV, s, 0);
    const float s1 = DisplayToModel(s->snapSpacingH, s, 0), s2 = DisplayToModel(s->snapSpacingV, s, 0);
    float go1, go2, so1, so2;
    GridOffsets(s, g1, g2, &go1, &go2);
    GridOffsets(s, s1, s2, &so1, &so2);
    const float extents[4] = {s->extentTop, s->extentLeft, s->extentBottom, s->extentRight};
    const float origin[3] = {s->gridOriginX, s->gridOriginY, s->gridOriginZ};
    UpdateLightDirection();
    // While the render window is enabled, view modes other than 1 get just the grid of plane 2
    // here; the design itself is not drawn into dc.
    if (s->viewMode != 1 && gRenderWindowEnabled) {
        DrawGridPlane(dc, g1, g2, go1, go2, extents, 1, 2, origin);
        return;
    }
    if (s->gridVisible && !gDrawToOutputDC) {
        static const int16_t kPlanes[3] = {2, 1, 3};
        for (int16_t plane : kPlanes) {
            // The plane being drawn on shows the snap spacing, the other two the grid spacing.
            if (plane == s->drawingPlane)
                DrawGridPlane(dc, s1, s2, so1, so2, extents, 1, plane, origin);
            else
                DrawGridPlane(dc, g1, g2, go1, go2, extents, 1, plane, origin);
        }
    }
    if (s->renderStyle == 1) {
        DrawLayers(dc, gActiveDocument->firstLayer, rect, flags, nullptr);
        return;
    }
    FreeFaceLists();
    BuildAndDrawFaceList(dc, gActiveDocument->firstLayer, g1, g2, go1, go2, extents, 2, origin, 1, 1);
}

void RedrawDesignView(const RECT* rect, uint32_t flags) {
    HWND view = gActiveDesignView;
    if (!view || !gActiveDocument || !gActiveDocument->settings) return;
    HDC dc = GetDC(view);
    if (!dc) return;
    RECT area;
    if (rect) area = *rect;
    else LogicalClientRect(view, dc, &area);
    PaintDesignView(dc, &area, flags);
    ReleaseDC(view, dc);
    if (gRenderWnd && gRenderWindowEnabled) {
        // Hidden first in every mode, so leaving view mode 2 also takes the render window off the
        // view.
        ShowWindow(gRenderWnd, SW_HIDE);
        if (gActiveDocument && gActiveDocument->settings && gActiveDocument->settings->viewMode == 2) {
            FitRenderWindow(gRenderWnd);
            ShowWindow(gRenderWnd, SW_SHOW);
            RedrawWindow(gRenderWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
    }
    gBackBufferDC = nullptr;
    // The marks are drawn by inversion, so they come last, over a view that has just been
    // repainted; over marks still on the screen they would erase them.
    if (gActiveDocument && gActiveDocument->firstLayer)
        DrawSelectionHandles(gActiveDocument->firstLayer, &area);
}

void PaintDesignViewMessage(HWND view) {
    gPaintingView = 1;
    HWND previousView = gActiveDesignView;
    DocumentContext* previousDocument = gActiveDocument;
    const bool switched = previousView != view;
    // A view that is not the active one is painted unrotated; the camera of
    // the active view, trigonometry included, is put back afterwards.
    float tilt = 0, turn = 0, trig[4], plane[4];
    uint8_t perspective = 0;
    if (switched) {
        tilt = gViewTilt, turn = gViewTurn, perspective = gPerspectiveOn;
        std::memcpy(trig, gViewTrig, sizeof trig);
        std::memcpy(plane, gDrawingPlaneInView, sizeof plane);
        gViewTilt = gViewTurn = 0.0f;
        gPerspectiveOn = 0;
    }
    gActiveDesignView = view;
    gActiveDocument = reinterpret_cast<DocumentContext*>(GetWindowLong(view, 0));
    if (GetUpdateRect(view, nullptr, FALSE)) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(view, &ps);
        if (dc) {
            RECT client;
            LogicalClientRect(view, dc, &client);
            // The area passed on is the whole client area, not the update rectangle; dc served
            // only to convert it to logical units.
            RedrawDesignView(&client, 1);
        }
        EndPaint(view, &ps);
    }
    if (switched) {
        gViewTilt = tilt, gViewTurn = turn, gPerspectiveOn = perspective;
        std::memcpy(gViewTrig, trig, sizeof trig);
        std::memcpy(gDrawingPlaneInView, plane, sizeof plane);
    }
    gActiveDesignView = previousView;
    gActiveDocument = previousDocument;
    gPaintingView = 0;
}
