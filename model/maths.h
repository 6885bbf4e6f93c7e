// Single-precision wrappers of the C maths functions: the value is widened
// to double, the result narrowed to f32. Angles are radians.
#pragma once

float AbsF(float v);
float SqrtF(float v);
float AcosF(float v);
float SinF(float v);
float CosF(float v);
float FloorF(float v);
float PowF(float x, float y);
float Atan2F(float y, float x);
// Returns the fractional part and stores the integer part.
float ModfF(float x, float* integerPart);
