// Which view the active design view shows, and centring the design in it.
#pragma once

#include <cstdint>

// View commands that name a projection.
enum : uint16_t {
    CmdViewTop = 5149,
    CmdViewBottom = 5150,
    CmdViewLeft = 5151,
    CmdViewRight = 5152,
    CmdViewFront = 5153,
    CmdViewBack = 5154,
    CmdViewPerspective = 5155,
    CmdViewOrthographic = 5162,
    CmdView3D = 5179,
};

// 5179 with *outByte cleared when a document with settings is active, else 0.
uint16_t GetDocumentViewCommand(uint8_t* outByte);
// The view command of the current projection; 0 without a document with settings.
uint16_t GetCurrentViewCommand();
// Puts the middle of the drawing extents in the middle of the active design view.
void CenterDesignInView();
// The vertical pan offset from the grid origin's height.
void SetViewCentreY();
