/*
 * Passes each value through the double version of the standard function and narrows the result
 * once; nothing is shared or range-checked, so SqrtF of a negative number gives NaN.
 */
#include "model/maths.h"

#include <cmath>

float AbsF(float v) { return static_cast<float>(std::fabs(static_cast<double>(v))); }
float SqrtF(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
float AcosF(float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }
float SinF(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }
float CosF(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
float FloorF(float v) { return static_cast<float>(std::floor(static_cast<double>(v))); }

float PowF(float x, float y) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}

float Atan2F(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// Both parts carry the sign of x: -2.75 returns -0.75 and stores -2, where FloorF gives -3.
// integerPart may be null.
float ModfF(float x, float* integerPart) {
    double whole = 0.0;
    double fraction = std::modf(static_cast<double>(x), &whole);
    if (integerPart) *integerPart = static_cast<float>(whole);
    return static_cast<float>(fraction);
}
