// The colour maths every face painter shares: the light direction, the
// shading of a face colour by its normal, RGB16 <-> HSV16 and the grey
// level. RGB16 channels hold an 8-bit v as v * 257; an HSV16 hue runs
// 0..65535 for 0..360 degrees, 65535 also marking an undefined hue (grey).
#pragma once

#include <cstdint>

// Cosines of the design's three light angles, and the angles (degrees).
extern float gLightCosines[3];
extern float gLightAngles[3];

// Refreshes the light cosines from the active design's settings.
void UpdateLightDirection();
// Darkens value (0..65535, never above its input) by the angle between the
// normal and the light, with the design's brightness; mode 1 plain colours,
// 2 textured faces, 0 the software renderers. With adjustSaturation set,
// faces turned at least `threshold` towards the light lose saturation.
// Nothing without an active design's settings or without both pointers.
void ComputeFaceShade(float threshold, float nx, float ny, float nz, int32_t* saturation,
                      int32_t* value, uint8_t adjustSaturation, int16_t mode);
// Null pointers make these do nothing.
void RgbToHsv(const uint16_t rgb[3], uint16_t hsv[3]);
void HsvToRgb(const uint16_t hsv[3], uint16_t rgb[3]);
// All three channels become 0.3 r + 0.59 g + 0.11 b; in and out may be the same.
void RgbToGray(const uint16_t rgb[3], uint16_t out[3]);
uint16_t MinOfRgb(const uint16_t rgb[3]);
uint16_t MaxOfRgb(const uint16_t rgb[3]);
