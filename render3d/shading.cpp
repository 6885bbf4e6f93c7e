/*
 * Works out face shading and converts 16-bit colours. UpdateLightDirection turns the design's
 * light angles into the cosines that ComputeFaceShade reads, so it must run again after the angles
 * change. ComputeFaceShade scales a colour's saturation and value, which RgbToHsv and HsvToRgb
 * convert from and to RGB; in all of them a channel runs from 0 to 65535.
 */
#include "render3d/shading.h"

#include <cmath>

#include "model/camera.h"
#include "model/document.h"
#include "model/records.h"

// The cosines of the angles below: until a design is read, the light runs along z.
float gLightCosines[3] = {0.0f, 0.0f, 1.0f};
float gLightAngles[3] = {90.0f, 90.0f, 0.0f};

namespace {

constexpr double kDegreesToRadiansD = 0.017453292519943295;

// Rounds to nearest and expects 0 to 1: 0.5 gives 32768, and 1.0 gives 65535.5, cut to 65535, so
// the top end does not overflow.
uint16_t ToChannel(double unit) { return static_cast<uint16_t>(std::trunc(unit * 65535.0 + 0.5)); }

// trunc(x) held to 0..limit; NaN gives 0.
int32_t TruncInRange(double x, int32_t limit) {
    if (!(x > 0.0)) return 0;
    if (x >= static_cast<double>(limit)) return limit;
    return static_cast<int32_t>(x);
}

}  // namespace

void UpdateLightDirection() {
    // Without a design the previous direction stays in force.
    if (!gActiveDocument || !gActiveDocument->settings) return;
    const DesignSettings* settings = gActiveDocument->settings;
    for (int i = 0; i < 3; ++i) {
        const float angle = settings->lightAngles[i];
        gLightAngles[i] = angle;
        gLightCosines[i] = static_cast<float>(std::cos(angle * kDegreesToRadiansD));
    }
}

void ComputeFaceShade(float threshold, float nx, float ny, float nz, int32_t* saturation,
                      int32_t* value, uint8_t adjustSaturation, int16_t mode) {
    if (!gActiveDocument || !gActiveDocument->settings || !saturation || !value) return;
    const DesignSettings* settings = gActiveDocument->settings;
    double brightness = settings->brightness;
    // The two reductions exclude each other; at this scale mode is not looked at.
    if (gPerspectiveScale == 6.0f) {
        brightness *= 0.65;
    } else if (mode == 1) {
        brightness *= 0.85;
    }
    const double length =
        std::sqrt(static_cast<double>(nx) * nx + static_cast<double>(ny) * ny + static_cast<double>(nz) * nz);
    double d = 0.0;
    // Dividing by the length lets callers pass normals of any size. The absolute value lights a
    // face alike from both sides, and a zero normal keeps d at 0, which makes the face black.
    if (length != 0.0) {
        d = std::fabs(nx * static_cast<double>(gLightCosines[0]) + ny * static_cast<double>(gLightCosines[1]) +
                      nz * static_cast<double>(gLightCosines[2])) /
            length;
    }
    // Kept from before the stretch below, because the saturation step compares the true cosine
    // with the threshold.
    const double d0 = d;
    if (settings->viewMode == 1) {
        // Stretches the range so that full light is reached at the threshold: with 0.8, a cosine
        // of 0.6 becomes 0.75.
        d /= threshold;
        if (d > 1.0) d = 1.0;
    }
    // The old value is the limit, so shading can darken a face but not brighten it, even with
    // brightness above 1.
    const int32_t shaded = TruncInRange(*value * d * brightness + 0.5, *value);
    if (shaded < *value) *value = shaded;
    // Above the threshold saturation fades towards white, reaching 0 when the light is square on:
    // threshold 0.8 and cosine 0.9 halve it.
    if (adjustSaturation && d0 >= threshold) {
        *saturation = TruncInRange((1.0 - d0) / (1.0 - threshold) * *saturation + 0.5, *saturation);
    }
}

void RgbToHsv(const uint16_t rgb[3], uint16_t hsv[3]) {
    if (!rgb || !hsv) return;
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double max = std::fmax(r, std::fmax(g, b)), min = std::fmin(r, std::fmin(g, b));
    const double delta = max - min;
    const uint16_t saturation = max != 0.0 ? ToChannel(delta / max) : 0;
    // Greys have no hue and keep this value; HsvToRgb ignores it when saturation is 0.
    uint16_t hue = 65535;
    if (saturation != 0) {
        const double rc = (max - r) / delta, gc = (max - g) / delta, bc = (max - b) / delta;
        // The largest channel picks the third of the circle. Pure green gives 2 + 1 - 1 = 2, so
        // 120 degrees, stored as 21845. Red with some blue comes out negative and is turned by
        // 360.
        double h = r == max ? bc - gc : g == max ? 2.0 + rc - bc : 4.0 + gc - rc;
        h *= 60.0;
        if (h < 0.0) h += 360.0;
        hue = static_cast<uint16_t>(std::trunc(h * 182.04166666666666 + 0.5));
    }
    hsv[0] = hue;
    hsv[1] = saturation;
    hsv[2] = static_cast<uint16_t>(max);
}

void HsvToRgb(const uint16_t hsv[3], uint16_t rgb[3]) {
    if (!hsv || !rgb) return;
    const uint16_t value = hsv[2];
    if (hsv[1] == 0) {
        rgb[0] = rgb[1] = rgb[2] = value;
        return;
    }
    int degrees = static_cast<int>(std::trunc(hsv[0] * 0.005493247882810712 + 0.5));
    // The top hue 65535 rounds to 360 degrees, which would index a seventh row of the table.
    if (degrees == 360) degrees = 0;
    const double h6 = degrees / 60.0;
    const int i = static_cast<int>(h6);
    const double f = h6 - i;
    const double s = hsv[1] / 65535.0, v = value / 65535.0;
    const uint16_t p = ToChannel(v * (1.0 - s));
    const uint16_t q = ToChannel(v * (1.0 - s * f));
    const uint16_t t = ToChannel(v * (1.0 - s * (1.0 - f)));
    // One row for each 60-degree sector. Hue 21845 at full saturation and value gives sector 2
    // with f = 0, so p and t are 0 and the result is pure green.
    const uint16_t table[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                                  {p, q, value}, {t, p, value}, {value, p, q}};
    for (int k = 0; k < 3; ++k) rgb[k] = table[i][k];
}

void RgbToGray(const uint16_t rgb[3], uint16_t out[3]) {
    if (!rgb || !out) return;
    // The fraction is dropped: pure red gives 19660. The input is read in full before the output
    // is written, so both may be the same array.
    const uint16_t g = static_cast<uint16_t>(0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]);
    out[0] = out[1] = out[2] = g;
}

// Reads rgb without a null test, unlike the conversions above; MaxOfRgb does the same.
uint16_t MinOfRgb(const uint16_t rgb[3]) {
    uint16_t m = rgb[0];
    if (rgb[1] < m) m = rgb[1];
    if (rgb[2] < m) m = rgb[2];
    return m;
}

uint16_t MaxOfRgb(const uint16_t rgb[3]) {
    uint16_t m = rgb[0];
    if (rgb[1] > m) m = rgb[1];
    if (rgb[2] > m) m = rgb[2];
    return m;
}
