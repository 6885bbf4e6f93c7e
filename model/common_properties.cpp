/*
 * Gathers the properties shared by a set of objects into one record, each value paired with a flag
 * telling whether all merged objects agree on it. InitCommonProperties must run first: it fills in
 * the defaults for new objects and sets the marker that lets the first merged object replace them.
 * MergeObjectProperties is then called once per object.
 */
#include "model/common_properties.h"

#include <cmath>
#include <cstring>

#include "model/globals.h"

// Alignment styles of an EDIT control.
constexpr LONG_PTR kEditCentre = 0x0001;
constexpr LONG_PTR kEditRight = 0x0002;

// lineWidth rounded to the nearest integer, halves away from zero, kept
// within the i16 range.
static int16_t RoundedLineWidth(float width) {
    double r = std::round(static_cast<double>(width));
    // NaN would slip past both range tests below, and converting it or an out-of-range value to
    // int16_t is undefined. In range, 2.5 becomes 3 and -2.5 becomes -3.
    if (std::isnan(r)) return 0;
    if (r > 32767.0) return 32767;
    if (r < -32768.0) return -32768;
    return static_cast<int16_t>(r);
}

void InitCommonProperties(const DesignSettings* settings, CommonPropertiesRecord* record) {
    if (!settings || !record) return;
    std::memset(record, 0, sizeof *record);
    record->first = 1;
    record->samePattern = 1;
    record->pattern = gNewObjectPattern;
    record->sameColourA = 1;
    std::memcpy(record->colourA, settings->colourA, sizeof record->colourA);
    record->sameLineWidth = 1;
    record->lineWidth = settings->lineWidth;
    record->sameColourC = 1;
    std::memcpy(record->colourC, settings->colourC, sizeof record->colourC);
    record->sameLineStyle = 1;
    record->lineStyle = static_cast<int16_t>(settings->lineStyle);
    record->sameLineHidden = 1;
    // Reduced to 0 or 1, the same form in which MergeObjectProperties derives it from an object's
    // flags.
    record->lineHidden = (settings->dimensionStyleFlags & 0x80u) ? 1 : 0;
    record->sameTerminator = 1;
    record->terminator = settings->dimensionTerminator;
    record->sameBit8 = 1;
    record->bit8 = (settings->dimensionStyleFlags & 0x100u) ? 1 : 0;
    record->sameOption = 1;
    record->option = settings->dimensionOption;
    record->sameAlignment = 1;
    record->alignment = gNewTextAlignment;
}

// The first merged object sets the value; every later one clears the flag
// when its value differs.
template <typename T>
static void MergeValue(bool first, uint8_t* same, T* stored, T value) {
    // Once cleared, the flag stays cleared: merging 2, 3, 2 keeps the stored 2 with same at 0.
    if (first) {
        *stored = value;
        *same = 1;
    } else if (*stored != value) {
        *same = 0;
    }
}

static void MergeColour(bool first, uint8_t* same, uint16_t stored[3], const uint16_t value[3]) {
    if (first) {
        // The three components count as one value, so a difference in one of them clears the flag.
        std::memcpy(stored, value, 3 * sizeof(uint16_t));
        *same = 1;
    } else if (std::memcmp(stored, value, 3 * sizeof(uint16_t)) != 0) {
        *same = 0;
    }
}

static int16_t TerminatorId(uint32_t flags) {
    // The lowest set bit wins: 0x0C gives bit 2 and so 5088. Bit 6 counts only when bits 0 to 5
    // are clear, and no bit at all gives the same id as bit 0.
    for (int bit = 0; bit <= 5; ++bit) {
        if (flags & (1u << bit)) return static_cast<int16_t>(5086 + bit);
    }
    return (flags & 0x40u) ? 5092 : 5086;
}

static int16_t OptionId(uint32_t flags) {
    // Tested from the lowest bit up, so 0x600 gives 5054.
    if (flags & 0x200u) return 5054;
    if (flags & 0x400u) return 5055;
    if (flags & 0x800u) return 5056;
    return 5053;
}

void MergeObjectProperties(const DesignSettings* settings, CommonPropertiesRecord* record,
                           const ObjectRecord* object) {
    if (!settings || !record || !object) return;
    const ObjectRecord* o = object;
    // A wall is represented by the object in its typeData. A wall without one returns before first
    // is cleared, so the next object still sets the values.
    if (o->type == ObjWall) {
        o = static_cast<const ObjectRecord*>(o->typeData);
        if (!o) return;
    }
    const bool first = record->first != 0;
    MergeValue(first, &record->samePattern, &record->pattern, o->pattern);
    MergeColour(first, &record->sameColourA, record->colourA, o->colourA);
    MergeValue(first, &record->sameLineWidth, &record->lineWidth, RoundedLineWidth(o->lineWidth));
    MergeColour(first, &record->sameColourC, record->colourC, o->colourC);
    MergeValue(first, &record->sameLineStyle, &record->lineStyle,
               static_cast<int16_t>(o->lineStyle));

    if (IsDimensionType(o->type) && o->typeData) {
        const uint32_t flags = static_cast<const DimensionRecord*>(o->typeData)->styleFlags;
        MergeValue(first, &record->sameTerminator, &record->terminator, TerminatorId(flags));
        // For ObjDimensionLast just the terminator is merged; the other three dimension fields
        // stay as they were.
        if (o->type != ObjDimensionLast) {
            MergeValue(first, &record->sameLineHidden, &record->lineHidden,
                       static_cast<uint8_t>((flags & 0x80u) ? 1 : 0));
            MergeValue(first, &record->sameBit8, &record->bit8,
                       static_cast<uint8_t>((flags & 0x100u) ? 1 : 0));
            MergeValue(first, &record->sameOption, &record->option, OptionId(flags));
        }
    }
    if (o->type == ObjTextFrame && o->typeData) {
        const LONG_PTR style = GetWindowLong(static_cast<HWND>(o->typeData), GWL_STYLE);
        // Left alignment has no style bit of its own, so it is what remains (41) when neither
        // centre nor right is set.
        const uint16_t alignment = (style & kEditCentre) ? 42 : (style & kEditRight) ? 40 : 41;
        MergeValue(first, &record->sameAlignment, &record->alignment, alignment);
    }
    record->first = 0;
}

void NotifyCommonPropertiesNop(const CommonPropertiesRecord*) {}
