/*
 * Defines the process-wide variables and their starting values, from window handles and the active
 * document to undo, drag and camera state. The document pointer starts null, so its readers must
 * test it first, as GetCurveSteps does.
 */
#include "model/globals.h"

#include "model/document.h"
#include "model/records.h"

uint8_t gMetricMode = 0;
char gAppTitle[64] = "Carvette";
uint16_t gCurrentTool = 0xFFFF;
HMENU gMainMenu = nullptr;
HWND gFrameWnd = nullptr;
HPALETTE gAppPalette = nullptr;
LOGFONT gTextLogFont = {};
// The same number as OpAlignLeft in model/dispatch.h.
uint16_t gNewTextAlignment = 41;

int32_t gFinalQualityPasses = 8;
uint16_t gFillAlpha = 150;
uint8_t gSeeThrough = 0;
uint32_t gRenderOptions = 0;

DocumentContext* gActiveDocument = nullptr;
HWND gActiveDesignView = nullptr;

uint16_t gNewObjectPattern = 2;
HitRecord gHitRecord = {};
uint32_t gUndoPending = 0;
ObjectRecord* gUndoObject = nullptr;
float gLastRotation = 0.0f;
float gLastSkewFrom[3] = {};
float gLastSkewTo[3] = {};
float gLastTransformAnchor[3] = {};
float gLastResizeScale[3] = {};
float gSelectionBox[6] = {};
float gReadoutValues[3] = {};
DragAnchorRecord gDragAnchor = {};
float gDragValues[kDragStateWords] = {};
uint16_t gKeyFlags = 0;
CameraPlacementRecord gCameraPlacement = {};
