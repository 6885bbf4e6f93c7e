// The small dialogs that change the active design's settings. Each opener
// returns nonzero when its dialog ended with OK, 0 on Cancel or without
// settings. OK first checks every numeric field; a refused value is
// explained in a box and the dialog stays open with nothing stored.
#pragma once

#include "model/records.h"
#include "platform/win32.h"

int ShowDuplicatePropertiesDialog(DesignSettings* settings);
int ShowNudgeDistanceDialog(DesignSettings* settings);
int ShowCurveTensionDialog(DesignSettings* settings);
int ShowCustomOptionsDialog(DesignSettings* settings);
int ShowGridSpacingDialog(DesignSettings* settings);
int ShowGridSizeDialog(DesignSettings* settings);
int ShowSetZoomDialog(DesignSettings* settings);
int ShowLightingDialog(DesignSettings* settings);

INT_PTR CALLBACK DuplicatePropertiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK NudgeDistanceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CurveTensionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CustomOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GridSpacingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GridSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SetZoomDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LightingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
