// The position readouts of the readout bar: three value fields and the
// drawing scale on the "ReadoutPaneClass" pane.
#pragma once

#include "platform/win32.h"

// The pane, set when it is created.
extern HWND gReadoutWnd;

LRESULT CALLBACK ReadoutPaneWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Writes the three fields with the absolute values in the design's readout
// format; a 0 only erases its field. Callers pass display units.
void ShowPositionReadout(float x, float y, float z);
// Writes the scale field: "1.00 = 1.00 dm" in metric mode, else 1.00" = 1.00'.
void DrawScaleReadout();

// Hooks of the drag readouts and the oval tool, and of the pane's repaint;
// they show nothing.
void ShowDragPositionReadout(float x, float y);
void ShowDragSizeReadout(float width, float height);
void ShowDragAngleReadout(float degrees);
void ShowFirstRadiusReadout(float radius);
void ShowSecondRadiusReadout(float radius);
void AfterReadoutRepaint();
