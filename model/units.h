// Length units (model units are 1/72 inch of drawing at the drawing scale),
// conversions between model and display lengths, and the zoom scaling of
// screen values by the active document's zoom factor.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/win32.h"

// UnitCode values (i16, settings bytes 148 and 150).
enum : int16_t {
    UnitInches = 1,
    UnitFeet = 2,
    UnitYards = 3,
    UnitMiles = 4,
    UnitMillimetres = 5,
    UnitCentimetres = 6,
    UnitDecimetres = 7,
    UnitMetres = 8,
};

float FeetToInches(float v);
float InchesToFeet(float v);
float YardsToInches(float v);
float InchesToYards(float v);
float MilesToInches(float v);
float InchesToMiles(float v);
float MillimetresToInches(float v);
float InchesToMillimetres(float v);
float CentimetresToInches(float v);
float InchesToCentimetres(float v);
float DecimetresToInches(float v);
float InchesToDecimetres(float v);
float MetresToInches(float v);
float InchesToMetres(float v);
float InchesToModel(float v);

// By the world unit at byte 150 (the Alt form by the screen unit at 148);
// the value is unchanged without settings or for an unknown code.
float UnitsToInches(float v, const DesignSettings* settings);
float InchesToUnits(float v, const DesignSettings* settings);
float UnitsToInchesAlt(float v, const DesignSettings* settings);

// Model length to display length and back; with zoomed set the result is
// also multiplied by the zoom (both directions).
float ModelToDisplay(float v, const DesignSettings* settings, uint8_t zoomed);
float DisplayToModel(float v, const DesignSettings* settings, uint8_t zoomed);

// The drawing scale at 144 from the screen and world lengths; unchanged when
// the screen length converts to 0.
void UpdateDrawingScale(DesignSettings* settings);

// Scales the active design by newScale / oldScale about the model origin:
// selects every object of the visible, selectable layers, resizes the
// selected, unlocked points of every object, and selects again.
void RescaleAllObjects(float newScale, float oldScale);
// Scales the selected, unlocked points of the object and its children by
// factor in x, y and z about the model origin.
void RescaleObjectTree(ObjectRecord* object, float factor);

// "Add 0.5 and truncate toward zero", saturating at the i32 range (NaN 0).
int32_t RoundHalfUpToInt(double v);

// Zoom scaling by the active document's zoom; each leaves its input when
// there is no active document or settings or the zoom is exactly 1.0.
int32_t ScaleIntByZoom(int32_t v);
int32_t UnscaleInt(int32_t v);
float ScaleByZoom(float v);
float UnscaleByZoom(float v);
void ScaleRect16ByZoom(RECT* rect);
void ScaleRectByZoom(RECT* rect);
void ScaleRectFloat(float rect[4]);
void UnscaleRectFloat(float rect[4]);
void ScalePointXYByZoom(PointRecord* point);

// In place between a NUL-terminated string (cut at 255 characters) and a
// length-prefixed one; the buffer holds at least 256 bytes.
void CStrToPString(char* buffer);
void PStringToCStr(char* buffer);
