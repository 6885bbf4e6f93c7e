// What every settings dialog shares: running it from a template, centring it
// on the screen, the box that refuses a value, the checks that lead to that
// box and the spin buttons.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// The active document's settings, or null.
DesignSettings* ActiveDialogSettings();

// Runs the modal dialog of a template, owned by the frame; true when it
// ended with a nonzero result. Nothing is shown without settings.
bool RunSettingsDialog(int templateId, DLGPROC proc, const DesignSettings* settings);

// Moves the dialog to the middle of the screen without activating it.
void CenterDialog(HWND dialog);

// The task-modal information box titled with the program title.
void ShowInvalidValue(const char* text);

// Each shows its message and answers false when the check fails:
// "Please enter a number for <label>." when the field holds no digit, or for
// an integer field when the text does not begin with a number;
bool RequireNumber(HWND dialog, int id, const char* label);
bool RequireInteger(HWND dialog, int id, const char* label);
// "Please re-enter the value for <label> (value must be no less than <min>,
// and may not exceed <max>)." unless min <= value <= max.
bool RequireRange(double value, double min, double max, const char* label);

// A spin button over an integer field: line-up adds 1 and line-down takes 1;
// past either end, or from outside [low, high], the value wraps. The field is
// rewritten with focus. Other scroll codes do nothing.
void SpinIntField(HWND dialog, int id, int scrollCode, int32_t low, int32_t high);

// A scroll bar control moved by a scroll message: line and page steps move
// *pos by 1, the thumb sets it; the bar keeps it in its range and *pos takes
// the bar's position. False, with nothing changed, for other codes.
bool MoveScrollBar(HWND bar, WPARAM wParam, int* pos);
