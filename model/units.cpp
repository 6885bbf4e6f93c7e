/*
 * Converts lengths between units by way of inches, converts between model and display lengths
 * through the drawing scale, and scales screen values by the active document's zoom. A display
 * length becomes inches by the settings' world unit, is divided by the drawing scale and
 * multiplied by 72; the other direction undoes these steps in reverse. Rescaling a design uses the
 * point edits of the vertex transforms, which read the drawing plane from the shared settings, so
 * that plane is switched for a while and then put back. Integer zoom results share one rounding
 * step.
 */
#include "model/units.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "model/document.h"
#include "model/selection.h"
#include "model/vertex_transforms.h"

float FeetToInches(float v) { return v * 12.0f; }
float InchesToFeet(float v) { return v / 12.0f; }
float YardsToInches(float v) { return v * 36.0f; }
float InchesToYards(float v) { return v / 36.0f; }
float MilesToInches(float v) { return v * 63360.0f; }
float InchesToMiles(float v) { return v / 63360.0f; }
// The metric factors derive from 39.37 inches to the metre, and each pair multiplies and divides
// by the same number, so a length comes back unchanged apart from float rounding.
float MillimetresToInches(float v) { return v * 0.03937f; }
float InchesToMillimetres(float v) { return v / 0.03937f; }
float CentimetresToInches(float v) { return v * 0.3937f; }
float InchesToCentimetres(float v) { return v / 0.3937f; }
float DecimetresToInches(float v) { return v * 3.937f; }
float InchesToDecimetres(float v) { return v / 3.937f; }
float MetresToInches(float v) { return v * 39.37f; }
float InchesToMetres(float v) { return v / 39.37f; }
float InchesToModel(float v) { return v * 72.0f; }

static float ToInchesByCode(float v, int16_t code) {
    switch (code) {
    case UnitInches: return v;
    case UnitFeet: return FeetToInches(v);
    case UnitYards: return YardsToInches(v);
    case UnitMiles: return MilesToInches(v);
    case UnitMillimetres: return MillimetresToInches(v);
    case UnitCentimetres: return CentimetresToInches(v);
    case UnitDecimetres: return DecimetresToInches(v);
    case UnitMetres: return MetresToInches(v);
    default: return v;
    }
}

// Has to know the same codes as ToInchesByCode, or a length would be converted in one direction
// and passed through in the other.
static float FromInchesByCode(float v, int16_t code) {
    switch (code) {
    case UnitInches: return v;
    case UnitFeet: return InchesToFeet(v);
    case UnitYards: return InchesToYards(v);
    case UnitMiles: return InchesToMiles(v);
    case UnitMillimetres: return InchesToMillimetres(v);
    case UnitCentimetres: return InchesToCentimetres(v);
    case UnitDecimetres: return InchesToDecimetres(v);
    case UnitMetres: return InchesToMetres(v);
    default: return v;
    }
}

float UnitsToInches(float v, const DesignSettings* settings) {
    return settings ? ToInchesByCode(v, settings->worldUnit) : v;
}

float InchesToUnits(float v, const DesignSettings* settings) {
    return settings ? FromInchesByCode(v, settings->worldUnit) : v;
}

float UnitsToInchesAlt(float v, const DesignSettings* settings) {
    return settings ? ToInchesByCode(v, settings->screenUnit) : v;
}

float ModelToDisplay(float v, const DesignSettings* settings, uint8_t zoomed) {
    if (!settings) return v;
    // At drawing scale 48, a model length of 144 is 144 / 72 * 48 = 96 inches, which InchesToUnits
    // turns into 8 when the world unit is feet.
    float inches = static_cast<float>(static_cast<double>(v) / 72.0 * settings->drawingScale);
    float result = InchesToUnits(inches, settings);
    return zoomed ? ScaleByZoom(result) : result;
}

float DisplayToModel(float v, const DesignSettings* settings, uint8_t zoomed) {
    if (!settings) return v;
    float inches = UnitsToInches(v, settings);
    // The same numbers backwards: 8 feet are 96 inches, and 96 / 48 * 72 = 144. The scale is a
    // divisor here, so it has to be nonzero.
    float result = static_cast<float>(static_cast<double>(inches) / settings->drawingScale * 72.0);
    return zoomed ? ScaleByZoom(result) : result;
}

void UpdateDrawingScale(DesignSettings* settings) {
    if (!settings) return;
    float screen = UnitsToInchesAlt(settings->screenLength, settings);
    float world = UnitsToInches(settings->worldLength, settings);
    if (screen == 0.0f) return;
    // Both lengths are in inches by now, so the ratio has no unit: a quarter inch on screen for 1
    // foot of world gives 12 / 0.25 = 48. The absolute value keeps the scale positive when one
    // length is negative.
    settings->drawingScale = static_cast<float>(std::fabs(static_cast<double>(world) / screen));
}

void RescaleObjectTree(ObjectRecord* object, float factor) {
    if (!object || !gActiveDocument || !gActiveDocument->settings) return;
    DesignSettings* settings = gActiveDocument->settings;
    const int16_t plane = settings->drawingPlane;
    TransformRecord record = {};  // anchored at the model origin
    // A resize changes just the two axes of the active plane, so three axes take two passes: x and
    // z on the floor plane, then y on the front plane.
    settings->drawingPlane = PlaneFloor;
    record.scaleX = factor;
    record.scaleY = 1.0f;
    record.scaleZ = factor;
    ResizeSelectedVertices(object, &record);
    settings->drawingPlane = PlaneFront;
    // x already got its factor in the floor pass; a second one here would scale it by factor
    // squared.
    record.scaleX = 1.0f;
    record.scaleY = factor;
    record.scaleZ = 1.0f;
    ResizeSelectedVertices(object, &record);
    settings->drawingPlane = plane;
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        RescaleObjectTree(child, factor);
    }
}

void RescaleAllObjects(float newScale, float oldScale) {
    if (!gActiveDocument || !gActiveDocument->settings) return;
    const double factor = static_cast<double>(newScale) / oldScale;
    // A zero or broken scale would collapse or destroy every coordinate.
    if (!std::isfinite(factor) || factor == 0.0) return;
    LayerRecord* first = gActiveDocument->firstLayer;
    // The resize skips unselected points, so the selection has to be made before the loop.
    SetSelectionAll(first, SelSelect, 1);
    for (LayerRecord* layer = first; layer; layer = layer->next) {
        for (ObjectRecord* object = layer->firstObject; object; object = object->next) {
            RescaleObjectTree(object, static_cast<float>(factor));
        }
    }
    SetSelectionAll(first, SelSelect, 0);
}

int32_t RoundHalfUpToInt(double v) {
    if (std::isnan(v)) return 0;
    // 2.5 becomes 3.0 and then 3, while -2.7 becomes -2.2 and then -2, because the cut goes toward
    // zero.
    double r = std::trunc(v + 0.5);
    // Casting a double outside the int32_t range is undefined, so the limits are applied before
    // the cast.
    if (r >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (r <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(r);
}

// The zoom of the active document, or 1.0 when there is none to apply.
static float ActiveZoom() {
    if (!gActiveDocument || !gActiveDocument->settings) return 1.0f;
    return gActiveDocument->settings->zoom;
}

int32_t ScaleIntByZoom(int32_t v) {
    float z = ActiveZoom();
    if (z == 1.0f) return v;
    // Rounding loses detail, so UnscaleInt need not return the start value: at zoom 0.5, 3 becomes
    // 2, and 2 goes back to 4.
    return RoundHalfUpToInt(static_cast<double>(v) * z);
}

int32_t UnscaleInt(int32_t v) {
    float z = ActiveZoom();
    if (z == 1.0f) return v;
    return RoundHalfUpToInt(static_cast<double>(v) / z);
}

float ScaleByZoom(float v) {
    float z = ActiveZoom();
    if (z == 1.0f) return v;
    return static_cast<float>(static_cast<double>(v) * z);
}

float UnscaleByZoom(float v) {
    float z = ActiveZoom();
    if (z == 1.0f) return v;
    return static_cast<float>(static_cast<double>(v) / z);
}

static int32_t Low16SignExtended(int32_t v) {
    // Keeps the low 16 bits and reads them as signed, so 40000 becomes 40000 - 65536 = -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu));
}

void ScaleRect16ByZoom(RECT* rect) {
    // The early return also skips the 16-bit wrap, so at zoom 1.0 larger coordinates stay as they
    // are.
    if (!rect || ActiveZoom() == 1.0f) return;
    rect->left = Low16SignExtended(ScaleIntByZoom(rect->left));
    rect->top = Low16SignExtended(ScaleIntByZoom(rect->top));
    rect->right = Low16SignExtended(ScaleIntByZoom(rect->right));
    rect->bottom = Low16SignExtended(ScaleIntByZoom(rect->bottom));
}

void ScaleRectByZoom(RECT* rect) {
    if (!rect) return;
    rect->left = ScaleIntByZoom(rect->left);
    rect->top = ScaleIntByZoom(rect->top);
    rect->right = ScaleIntByZoom(rect->right);
    rect->bottom = ScaleIntByZoom(rect->bottom);
}

void ScaleRectFloat(float rect[4]) {
    if (!rect) return;
    for (int i = 0; i < 4; ++i) rect[i] = ScaleByZoom(rect[i]);
}

void UnscaleRectFloat(float rect[4]) {
    if (!rect) return;
    for (int i = 0; i < 4; ++i) rect[i] = UnscaleByZoom(rect[i]);
}

void ScalePointXYByZoom(PointRecord* point) {
    if (!point) return;
    // The tangents are offsets from the position, so the plain factor suits them as well; z is
    // left alone throughout.
    float* triples[3] = {point->inTangent, point->position, point->outTangent};
    for (float* t : triples) {
        t[0] = ScaleByZoom(t[0]);
        t[1] = ScaleByZoom(t[1]);
    }
}

void CStrToPString(char* buffer) {
    if (!buffer) return;
    size_t n = strnlen(buffer, 255);
    // Source and target overlap by all but one byte, which memmove allows and memcpy does not.
    // "abc" becomes 3, 'a', 'b', 'c', with no terminator written.
    std::memmove(buffer + 1, buffer, n);
    buffer[0] = static_cast<char>(static_cast<unsigned char>(n));
}

void PStringToCStr(char* buffer) {
    if (!buffer) return;
    // Read as unsigned, since a length above 127 could otherwise turn negative and become a huge
    // size.
    size_t n = static_cast<unsigned char>(buffer[0]);
    std::memmove(buffer, buffer + 1, n);
    buffer[n] = '\0';
}
