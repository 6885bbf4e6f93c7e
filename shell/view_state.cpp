/*
 * Translates the current projection globals into a view command and recomputes the view centre of
 * the active design view. The two centring functions share gViewCentre: one clears components 0
 * and 2, the other sets component 1, so a full recentring needs both.
 */
#include "shell/view_state.h"

#include "model/camera.h"
#include "model/document.h"
#include "model/units.h"
#include "shell/document_window.h"

namespace {

const DesignSettings* ActiveSettings() {
    return gActiveDocument ? gActiveDocument->settings : nullptr;
}

// Adds a half and cuts off the fraction, so 89.6 becomes 90.
int16_t RoundAngle(float degrees) { return int16_t(int32_t(degrees + 0.5f)); }

}  // namespace

uint16_t GetDocumentViewCommand(uint8_t* outByte) {
    if (outByte) *outByte = 0;
    return ActiveSettings() ? CmdView3D : 0;
}

uint16_t GetCurrentViewCommand() {
    if (!ActiveSettings()) return 0;
    const int16_t tilt = RoundAngle(gViewTilt);
    const int16_t turn = RoundAngle(gViewTurn);
    // Flat views are recognised by whole degrees, so a tilt of 89.8 with turn 0 still counts as
    // the top view. Any other pair is orthographic.
    if (!gPerspectiveOn) {
        struct Angles {
            int16_t tilt, turn;
            uint16_t command;
        };
        static const Angles kViews[] = {
            {90, 0, CmdViewTop},    {270, 0, CmdViewBottom}, {0, 270, CmdViewLeft},
            {0, 90, CmdViewRight},  {0, 0, CmdViewFront},    {0, 180, CmdViewBack},
        };
        for (const Angles& view : kViews)
            if (view.tilt == tilt && view.turn == turn) return view.command;
        return CmdViewOrthographic;
    }
    // Exact comparison works because the scale is assigned as a constant, not calculated, by the
    // view commands. Scales other than 1 and 6 have no command.
    if (gPerspectiveScale == 1.0f) return CmdView3D;
    if (gPerspectiveScale == 6.0f) return CmdViewPerspective;
    return 0;
}

void CenterDesignInView() {
    const DesignSettings* settings = ActiveSettings();
    if (!settings || !gActiveDesignView) return;
    gViewCentre[0] = 0.0f;
    gViewCentre[2] = 0.0f;
    RECT client;
    GetClientRect(gActiveDesignView, &client);
    HDC dc = GetDC(gActiveDesignView);
    SetViewOriginCentred(dc, settings, client.right - client.left, client.bottom - client.top);
    ReleaseDC(gActiveDesignView, dc);
    if (gActiveDocument->hScrollBar && gActiveDocument->vScrollBar)
        UpdateScrollBars(gActiveDocument->hScrollBar, gActiveDocument->vScrollBar);
    InvalidateRect(gActiveDesignView, nullptr, TRUE);
}

void SetViewCentreY() {
    const DesignSettings* settings = ActiveSettings();
    if (!settings || !gActiveDesignView || !gActiveDocument->currentLayer) return;
    RECT client;
    GetClientRect(gActiveDesignView, &client);
    const float originY = settings->gridOriginY;
    // Places the grid origin relative to 45 percent of the client height: a scaled origin of 500
    // in a view 400 pixels high gives 500 - 180 = 320.
    gViewCentre[1] = float(double(ScaleByZoom(originY)) - 0.45 * (client.bottom - client.top));
}
