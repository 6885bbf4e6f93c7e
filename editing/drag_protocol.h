// The drag protocol of the mouse tools: the three entries the design view's
// drag loop calls, the tool dispatcher, the Shift state of a drag and the
// shell routines the tools reach through hooks.
#pragma once

#include <cstdint>

#include "editing/pointer.h"
#include "model/records.h"
#include "platform/win32.h"

// Width and height of the selection's projected box after the last drag,
// display units times the zoom.
extern float gSelectionSize2D[2];
// Running scale factors of resize and skew drags; 1, 1, 1 at every press.
extern float gDragScale[3];
// The drag is a Pointer press on a box handle (pseudo-tool 264).
extern uint8_t gResizeHandleDrag;

// Shell routines the tools call, installed by the shell; null does nothing.
extern int (*gAutoScrollAtEdge)(HWND view, int x, int y);
extern void (*gShowPositionReadout)(float x, float y, float z);
extern void (*gResetToPointerTool)(uint8_t force);
extern void (*gSetViewCentreY)();

// A handler of a drawing tool: logical pixel, world point and ToolEvent.
typedef void (*ToolHandler)(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);
// The handlers of the drawing tools 300 to 309 by tool id - 300; the arc
// tools (304 to 307) take their id as well and go to TrackArcTool.
extern ToolHandler gDrawingToolHandlers[10];

// Once, at the press (logical pixels of the active design view).
void BeginViewDrag(int32_t x, int32_t y);
// Every poll while a button is down: the position now and at the last poll.
void ContinueViewDrag(int32_t x, int32_t y, int32_t prevX, int32_t prevY);
// Once after the release: the position now and the last one polled.
void EndViewDrag(int32_t x, int32_t y, int32_t prevX, int32_t prevY);
// Calls the current tool's handler with the event.
void DispatchToolEvent(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event);

// The x, y and z extents of the current layer's selected objects into
// gReadoutValues (display units; zeros with nothing selected), shown.
void ShowSelectionExtents();

// True when the live Shift key differs from the Shift bit of gKeyFlags.
bool IsConstrainActive();
// The Shift bit of gKeyFlags from the live Shift key.
void SyncShiftFlag();
// The normalised rectangle of two corners.
void SetRectFromPoints(RECT* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Hit-tests the record's press over every layer into its hit byte.
void HitTestPressRecord(HitRecord* record);
// Empty hook of the point-editing handler.
void EditPointNop(int32_t x, int32_t y, float wx, float wy, float wz, int16_t event,
                  HitRecord* record, ObjectRecord* object, PointRecord* point, uint8_t flags);
