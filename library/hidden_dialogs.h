// Dialogs opened only by commands that no menu item sends, or by openers
// that nothing calls. Each opener returns nonzero when its dialog ended with
// OK, 0 on Cancel or without settings.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

int ShowCountSettingDialog(DesignSettings* settings);  // scroll step
int ShowPageSizeDialog(DesignSettings* settings);
int ShowScaleUnitsDialog(DesignSettings* settings);
int ShowText3DDialog(DesignSettings* settings);
int ShowTextDepthDialog(DesignSettings* settings);
int ShowPageOrientationDialog(DesignSettings* settings);

// The swatch dialog owned by owner: 1 with the chosen swatch's colour in
// colour (16-bit channels), 2 when another colour was asked for, 0 on Cancel.
int ShowColorSwatchDialog(DesignSettings* settings, uint16_t colour[3], HWND owner);
// A swatch, or the system colour chooser when another colour is asked for;
// true when a colour was stored into colour.
bool ChooseSwatchColor(HWND owner, DesignSettings* settings, uint16_t colour[3]);

// Fills a swatch control with its colour through the application palette,
// and frames the selected one with a 3-pixel black line inside its client
// rectangle shrunk by 1 pixel.
void PaintColorSwatch(HWND dialog, int id);
void FrameSelectedSwatch(HWND dialog, int id);

INT_PTR CALLBACK CountSettingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PageSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ScaleUnitsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ColorSwatchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Text3DDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK TextDepthDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PageOrientationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The text of the 3D text dialog, kept between openings ("3D" at start).
extern char gText3DBuffer[256];
