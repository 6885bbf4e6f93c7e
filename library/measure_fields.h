// Field routines of the dialogs: lengths in the design's readout format,
// plain numbers, whole numbers, radio groups and check boxes. Numbers are
// written and read in the C locale.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// Text buffers given to FormatMeasurement hold at least this many bytes.
constexpr size_t kMeasurementTextSize = 256;
// A field counts its first 254 characters.
constexpr int kFieldTextLimit = 254;

// The value in the settings' readout format (5058..5064); without
// allowInchFormats, 5063 and 5064 are written as 5060. Without settings,
// "%0.2f".
void FormatMeasurement(float value, char* text, const DesignSettings* settings,
                       uint8_t allowInchFormats);
// The value with the decimals of the readout format and no mark or unit
// conversion ("%0.2f" for 5060, 5063 and 5064): percentages and angles.
void FormatPlainNumber(float value, char* text, const DesignSettings* settings);

// The number a length text holds: marks and letters skipped, a dash after
// the first character separating feet from inches ("5-6" is 66).
float ParseMeasurementText(const char* text);
// True when the text holds a digit, so that it reads as a number.
bool TextHasNumber(const char* text);
// True when the text begins (after blanks and a sign) with a digit, as an
// integer field needs.
bool TextBeginsWithNumber(const char* text);

// A length read back in world units as FormatMeasurement wrote it with the
// same allowInchFormats: " cm" values and inches converted back. 0 without a
// dialog or without the active document's settings.
float ReadMeasurementField(HWND dialog, int id, uint8_t allowInchFormats = 0);
// The field's number as typed, no conversion; 0 without a dialog.
float ReadNumberField(HWND dialog, int id);
// Sets the text to FormatMeasurement of the value; with focus set, focuses
// the control and selects its whole text. Nothing without dialog or settings.
void WriteMeasurementField(HWND dialog, int id, float value, const DesignSettings* settings,
                           uint8_t focus, uint8_t allowInchFormats);
// The same with FormatPlainNumber.
void WriteNumberField(HWND dialog, int id, float value, const DesignSettings* settings,
                      uint8_t focus);

// The control's text (its first 254 characters) as a number, as atol reads
// it; 0 without a dialog.
int32_t ReadIntField(HWND dialog, int id);
// Writes the value as "%ld"; with focus set, focuses the control and
// selects its text.
void WriteIntField(HWND dialog, int id, int32_t value, uint8_t focus);

// The field's first 254 characters into a buffer of kFieldTextLimit + 1.
void GetFieldText(HWND dialog, int id, char* text);
// Focuses the control and selects its whole text.
void FocusField(HWND dialog, int id);

// Checks one radio button of the id range and clears the others.
void CheckRadioGroup(HWND dialog, int checkedId, int firstId, int lastId);
void SetCheckBox(HWND dialog, int id, uint8_t on);
// Disables the control when disable is set, else enables it.
void EnableField(HWND dialog, int id, uint8_t disable);
