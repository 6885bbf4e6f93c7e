// Tool handlers that no tool id, button or command reaches: the revolve
// tool with its sweep preview, three point-edit handlers and the text tool;
// and what the unwired tools (walls, openings, roofs, floor polygons) share.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Alignment given to new text frames by the text tool.
extern uint16_t& gTextAlignment;

// Called with the handler's name on entry of every unwired handler; null
// does nothing (a spy for tests).
extern void (*gUnwiredToolEntered)(const char* handler);
// Shows the message boxes of the unwired tools (no owner); replaceable for tests.
extern int (*gUnwiredToolMessage)(const char* text, const char* caption, UINT style);

// A new object of a tool becomes what Undo removes; its projected box plus
// 3 pixels is invalidated, erasing.
void RegisterNewToolObject(ObjectRecord* object);

void TrackRevolveTool(float wx, float wy, float wz, int16_t event);
// One frame of the revolve sweep: arcs of radius inner and inner + outer
// about the pivot from the start angle (radians) through the sweep that
// the pointer (plane coordinates, model units) gives, with the radius
// lines; the near corner and the end point are not used. Returns the sweep
// in degrees (0 without an active design).
float DrawRevolveArcPreview(const float pivot[2], const float nearCorner[2], const float pointer[2],
                            float startAngle, float outer, const float endPoint[2], float inner);
void TrackPointEditStub(int32_t x, int32_t y, int16_t event);
void TrackCornerRoundTool(int32_t x, int32_t y, int16_t event);
void TrackEditHandleTool(int32_t x, int32_t y, int16_t event);
void TrackTextTool(float wx, float wy, float wz, int16_t event);
