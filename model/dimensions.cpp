/*
 * Builds linear dimensions with their labels, edits their style bits and turns lengths into text.
 * CreateLinearDimension works out four points in flat plane coordinates, swaps them into the
 * drawing plane and hands the object to AttachDimensionLabel, which allocates the record kept in
 * typeData, builds the label and groups the two by way of the selection. The style setters reach
 * that record through StyleRecord and change only their own bits of its flag word. Defaults come
 * from the active document's settings, and the text functions write into buffers owned by the
 * caller.
 */
#include "model/dimensions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/arrange.h"
#include "model/bounds.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/object_copy.h"
#include "model/selection.h"
#include "model/shapes.h"
#include "model/globals.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Shapes are first laid out in x and y with z at 0, and this turns them into the floor or side
// plane by exchanging axes. Any other plane value leaves the points as they are.
void SwapIntoPlane(ObjectRecord* object, int16_t plane) {
    if (plane == PlaneFloor) {
        SwapPointsYZ(object);
    } else if (plane == PlaneSide) {
        SwapPointsXZ(object);
    }
}

// Has to follow SwapIntoPlane, since the boxes are taken from the points as they stand. Both boxes
// are seeded again first, so that the earlier extent does not enter the result.
void RecomputeBounds(ObjectRecord* object) {
    SeedBox2D(object->bounds2D);
    ComputeObject2DBounds(object, 0, object->bounds2D, 0, 0);
    SeedBox3D(object->bounds3D);
    ComputeObject3DBounds(object, 0, object->bounds3D, 0);
}

void AppendPlanePoint(ObjectRecord* object, double u, double v) {
    const float position[3] = {static_cast<float>(u), static_cast<float>(v), 0.0f};
    PointRecord* point = CreatePoint(PointOrdinary, 1, 0, nullptr, position, nullptr, nullptr, object);
    if (point) AppendObjectPoint(point, object);
}

}  // namespace

ObjectRecord* CreateLinearDimension(float x0, float y0, float x1, float y1, float px, float py,
                                    LayerRecord* layer) {
    if (!layer || (x0 == x1 && y0 == y1) || !gActiveDocument || !gActiveDocument->settings) {
        return nullptr;
    }
    const DesignSettings& settings = *gActiveDocument->settings;
    uint16_t colourA[3], colourC[3];
    std::memcpy(colourA, settings.colourA, sizeof colourA);
    std::memcpy(colourC, settings.dimensionColourC, sizeof colourC);
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* dimension = CreateObject(ObjLinearDimension, 0, 1, colourA, colourC, 1.0f, 6, 0,
                                           zero, nullptr, nullptr, nullptr, layer, nullptr);
    if (!dimension) return nullptr;
    float length = 0;
    const double a = AngleOfVector(x0, y0, x1, y1, &length);
    float plusX, plusY, minusX, minusY;
    // Two trial points, 100 units from the first end along either normal, decide the side of the
    // dimension line: the one nearer to (px, py) wins. For (0,0)-(100,0) and the point (50,30),
    // the trials (0,100) and (0,-100) lie about 86 and 139 away, so the side of (0,100) is taken.
    // A tie means the point lies on the segment's own line, where the offset is 0 and the side
    // does not matter.
    PolarToCartesian(static_cast<float>(a + kHalfPi), 100.0f, &plusX, &plusY);
    PolarToCartesian(static_cast<float>(a - kHalfPi), 100.0f, &minusX, &minusY);
    const float dPlus = Distance2D(px, py, x0 + plusX, y0 + plusY);
    const float dMinus = Distance2D(px, py, x0 + minusX, y0 + minusY);
    const double normal = dPlus >= dMinus ? a - kHalfPi : a + kHalfPi;
    float fx = 0, fy = 0;
    FootOfPerpendicular(x0, y0, x1, y1, px, py, &fx, &fy);
    // The offset is the distance from (px, py) to the segment's line, so sliding the point along
    // the line changes nothing. In the example the foot is (50,0) and the offset (0,30).
    const float d = Distance2D(px, py, fx, fy);
    float ox, oy;
    PolarToCartesian(static_cast<float>(normal), d, &ox, &oy);
    // The order matters: MeasureDimensionLength takes the second and third points as the dimension
    // line. The example gives (100,0), (100,30), (0,30), (0,0).
    AppendPlanePoint(dimension, x1, y1);
    AppendPlanePoint(dimension, double(x1) + ox, double(y1) + oy);
    AppendPlanePoint(dimension, double(x0) + ox, double(y0) + oy);
    AppendPlanePoint(dimension, x0, y0);
    // The middle of the dimension line, (50,30) in the example. It stays in flat coordinates
    // because the label is also built flat and swapped into the plane by itself.
    const double mx = (double(x1) - x0) / 2.0 + x0 + ox;
    const double my = (double(y1) - y0) / 2.0 + y0 + oy;
    AddObjectToLayer(dimension, layer);
    SwapIntoPlane(dimension, settings.drawingPlane);
    RecomputeBounds(dimension);
    // Rounded to the nearest unit on both sides of zero, so that a label above
    // the segment (negative v) is centred on the line rather than one unit off.
    AttachDimensionLabel(dimension, static_cast<int16_t>(std::floor(mx + 0.5)),
                         static_cast<int16_t>(std::floor(my + 0.5)), 1);
    return dimension;
}

void AttachDimensionLabel(ObjectRecord* dimension, int16_t labelX, int16_t labelY,
                          uint8_t withLabel) {
    if (!dimension) return;
    if (!gActiveDocument) {
        dimension->typeData = nullptr;
        return;
    }
    // Zeroed memory leaves the label pointer null when no label is wanted or its creation fails.
    // Without settings the zeroed record is still attached, but nothing is selected or grouped.
    auto* record = static_cast<DimensionRecord*>(std::calloc(1, sizeof(DimensionRecord)));
    if (!record || !gActiveDocument->settings) {
        dimension->typeData = record;
        return;
    }
    DesignSettings& settings = *gActiveDocument->settings;
    record->styleFlags = settings.dimensionStyleFlags;
    if (withLabel) {
        // A box of 40 by 20 units around the centre: (50,30) gives (30,20)-(70,40).
        ObjectRecord* label = CreateRectangleShape(labelX - 20.0f, labelY - 10.0f, labelX + 20.0f,
                                                   labelY + 10.0f, dimension->layer, 0);
        if (label) {
            std::memcpy(label->colourC, dimension->colourC, sizeof label->colourC);
            SwapIntoPlane(label, settings.drawingPlane);
            // The label's boxes are computed while it is still a plain rectangle; its type changes
            // only further down.
            RecomputeBounds(label);
            std::memcpy(label->colourA, settings.colourA, sizeof label->colourA);
            auto* labelRecord =
                static_cast<DimensionLabelRecord*>(std::calloc(1, sizeof(DimensionLabelRecord)));
            if (labelRecord) {
                labelRecord->styleLow = kLabelStyleLow;
                labelRecord->styleHigh = kLabelStyleHigh;
                labelRecord->option = kLabelOption;
                labelRecord->font = gTextLogFont;
                // Label and dimension point at each other: owner leads back, and record->label
                // leads forward.
                labelRecord->owner = dimension;
            }
            label->type = ObjDimensionLabel;
            label->lineWidth = 0.0f;
            label->typeData = labelRecord;
            record->label = label;
        }
    }
    // Grouping works on the selection, so it is first reduced to exactly the dimension and its
    // label. Whatever the user had selected before is deselected.
    SetSelectionAll(gActiveDocument->firstLayer, SelDeselect, 0);
    SetObjectSelection(dimension, SelSelect, 0);
    if (record->label) SetObjectSelection(record->label, SelSelect, 0);
    record->plusValue = settings.dimensionPlus;
    record->minusValue = settings.dimensionMinus;
    dimension->typeData = record;
    GroupSelectedObjects(gActiveDocument->firstLayer);
}

float MeasureDimensionLength(const ObjectRecord* dimension) {
    if (!dimension || dimension->pointCount < 4 || !dimension->firstPoint) return 0.0f;
    // The stored count is not relied on alone: the list is walked as well, so a short list gives
    // 0. The distance is taken in 3D and therefore holds in whichever plane the dimension lies.
    const PointRecord* p2 = dimension->firstPoint->next;
    const PointRecord* p3 = p2 ? p2->next : nullptr;
    if (!p3) return 0.0f;
    return Distance3D(p3->position[0], p3->position[1], p3->position[2], p2->position[0],
                      p2->position[1], p2->position[2]);
}

void FormatDimensionLength(float length, const DesignSettings* settings, char* buffer,
                           size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    if (!settings) return;
    const float scale = settings->drawingScale;
    const int16_t system = settings->readoutUnitSystem;
    // 72 model units make one inch on paper, and the scale turns that into real inches: length 72
    // at scale 30 gives 30 inches, written as 2'-6".
    const double inches = double(length) / 72.0 * scale;
    if (system == 3) {
        const double feet = inches / 12.0;
        long wholeFeet = static_cast<long>(feet);
        // Rounding can fill up a foot: 23.8 inches split into 1 foot and 11.8, which rounds to 12,
        // and the carry makes it 2'-0". The test for a foot part comes after the carry, so 11.7
        // inches read 1'-0" and not 12".
        long restInches = static_cast<long>((feet - wholeFeet) * 12.0 + 0.5);
        if (restInches >= 12) {
            wholeFeet += restInches / 12;
            restInches %= 12;
        }
        if (wholeFeet != 0) {
            std::snprintf(buffer, size, "%ld'-%ld\"", wholeFeet, restInches);
        } else {
            std::snprintf(buffer, size, "%ld\"", restInches);
        }
    } else {
        // 39.37 inches make a metre, so 78.74 inches read "2.00 m.".
        std::snprintf(buffer, size, "%0.2f m.", inches / 39.37);
    }
}

namespace {

// The type is checked before the cast, because typeData holds other things for other types. The
// setters treat a null result as nothing to do.
DimensionRecord* StyleRecord(ObjectRecord* dimension) {
    if (!dimension || !IsDimensionType(dimension->type)) return nullptr;
    return static_cast<DimensionRecord*>(dimension->typeData);
}

// Clears the group of bits at first (count wide) and sets bit first + (id -
// low) when id lies in the group's range.
void SetStyleGroup(ObjectRecord* dimension, int32_t id, int32_t low, int first, int count) {
    DimensionRecord* record = StyleRecord(dimension);
    if (!record) return;
    // For first 9 and count 3 the mask is 7 shifted to 0xE00. With low 5054, id 5055 then sets bit
    // 10 alone. An id outside the range still clears the group and leaves it with no bit set.
    const uint32_t mask = ((1u << count) - 1u) << first;
    record->styleFlags &= ~mask;
    if (id >= low && id < low + count) record->styleFlags |= 1u << (first + (id - low));
}

// Bits 7 and 8 lie between the groups at 0-6 and 9-11, so setting a group never disturbs them.
constexpr uint32_t kLineHiddenBit = 1u << 7;
constexpr uint32_t kFrameBit = 1u << 8;

}  // namespace

void SetDimensionTerminator(ObjectRecord* dimension, int32_t id) {
    SetStyleGroup(dimension, id, 5086, 0, 7);
}

void SetDimensionFlagsB(ObjectRecord* dimension, int32_t id) {
    SetStyleGroup(dimension, id, 5054, 9, 3);
}

void SetDimensionFlagsC(ObjectRecord* dimension, int32_t id) {
    SetStyleGroup(dimension, id, 5058, 12, 7);
}

void ShowDimensionLine(ObjectRecord* dimension) {
    if (DimensionRecord* record = StyleRecord(dimension)) record->styleFlags &= ~kLineHiddenBit;
}

void HideDimensionLine(ObjectRecord* dimension) {
    if (DimensionRecord* record = StyleRecord(dimension)) record->styleFlags |= kLineHiddenBit;
}

void CopyDimensionFrameFlag(ObjectRecord* dimension) {
    DimensionRecord* record = StyleRecord(dimension);
    if (!record || !gActiveDocument || !gActiveDocument->settings) return;
    const uint32_t design = gActiveDocument->settings->dimensionStyleFlags;
    record->styleFlags = (record->styleFlags & ~kFrameBit) | (design & kFrameBit);
}

void AppendUnitSuffix(char* buffer, size_t size) {
    if (!buffer || size == 0 || !gActiveDocument || !gActiveDocument->settings) return;
    // The order of the table follows the unit numbers 1 to 8, shifted by one: unit 6 picks " cm.".
    static const char* const kSuffixes[] = {"\"", "'", " yd.", " mi.", " mm.", " cm.", " dm.", " m."};
    const int16_t unit = gActiveDocument->settings->worldUnit;
    if (unit < 1 || unit > 8) return;
    // Without a terminator inside the buffer, strnlen returns size and nothing is appended.
    // Otherwise the suffix gets only the remaining room: "12.50" in 8 bytes leaves 3, so " cm." is
    // cut to " c" and its terminator.
    const size_t used = strnlen(buffer, size);
    if (used >= size) return;
    std::snprintf(buffer + used, size - used, "%s", kSuffixes[unit - 1]);
}
