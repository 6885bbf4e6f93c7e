/*
 * Checks how the properties of several objects are folded into one record that holds a value and a
 * "same" flag for each property. The record starts with default values, its flags set and first =
 * 1. The first object merged writes its values and clears first; later objects keep those values
 * and clear the flag of a property that differs. Dimensions contribute style bits from their
 * typeData, and a wall is represented by its body. Since merging depends on what came before,
 * tests that loop over cases initialise the record again for each one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "model/common_properties.h"
#include "model/selection.h"

namespace {

class CommonProperties : public DocumentTest {
protected:
    CommonPropertiesRecord record = {};

    void SetUp() override {
        // The base class creates the document settings, which the defaults are then read from, so
        // it has to run first.
        DocumentTest::SetUp();
        InitCommonProperties(document.settings, &record);
    }

    void Merge(const ObjectRecord* o) { MergeObjectProperties(document.settings, &record, o); }

    static void SetColourA(ObjectRecord* o, uint16_t r, uint16_t g, uint16_t b) {
        o->colourA[0] = r;
        o->colourA[1] = g;
        o->colourA[2] = b;
    }
};

TEST_F(CommonProperties, DefaultsWithEveryFlagSet) {
    document.settings->dimensionStyleFlags |= 0x180;
    gNewObjectPattern = 5;
    gNewTextAlignment = 42;
    // SetUp already filled the record from the earlier settings, so it must be initialised again
    // for the changed flags and globals to show.
    InitCommonProperties(document.settings, &record);
    EXPECT_EQ(record.first, 1);
    EXPECT_EQ(record.pattern, 5);
    EXPECT_EQ(record.lineHidden, 1);
    EXPECT_EQ(record.bit8, 1);
    EXPECT_EQ(record.alignment, 42);
    EXPECT_EQ(record.terminator, 5086);
    EXPECT_EQ(record.option, 5053);
    EXPECT_EQ(record.lineWidth, 1);
    EXPECT_EQ(record.lineStyle, 6);
    // Six bytes cover the three 16-bit colour channels.
    EXPECT_EQ(std::memcmp(record.colourA, document.settings->colourA, 6), 0);
    const uint8_t flags[] = {record.samePattern,    record.sameColourA,   record.sameLineWidth,
                             record.sameColourC,    record.sameLineStyle, record.sameLineHidden,
                             record.sameTerminator, record.sameBit8,      record.sameOption,
                             record.sameAlignment};
    for (uint8_t f : flags) EXPECT_EQ(f, 1);
}

TEST_F(CommonProperties, FirstObjectSetsValuesAndLaterOnesClearDifferingFlags) {
    ObjectRecord* red = MakeObject(ObjRectangle, 4);
    ObjectRecord* blue = MakeObject(ObjRectangle, 4);
    SetColourA(red, 0xFFFF, 0, 0);
    SetColourA(blue, 0, 0, 0xFFFF);
    // Widths are compared after rounding, so 2.4 and 1.6 count as the same.
    red->lineWidth = 2.4f;
    blue->lineWidth = 1.6f;  // both round to 2
    red->pattern = blue->pattern = 9;
    // Only blue changes its line style; red keeps the one MakeObject gave it, so the flag must be
    // cleared.
    blue->lineStyle = 3;
    Merge(red);
    EXPECT_EQ(record.first, 0);
    EXPECT_EQ(record.sameColourA, 1);
    EXPECT_EQ(record.colourA[0], 0xFFFF);
    EXPECT_EQ(record.lineWidth, 2);
    Merge(blue);
    EXPECT_EQ(record.sameColourA, 0);
    EXPECT_EQ(record.colourA[0], 0xFFFF);  // the first merged colour stays
    EXPECT_EQ(record.sameLineWidth, 1);
    EXPECT_EQ(record.samePattern, 1);
    EXPECT_EQ(record.pattern, 9);
    EXPECT_EQ(record.sameLineStyle, 0);
    EXPECT_EQ(record.sameTerminator, 1);  // not dimensions: untouched
    // These objects were never added to a layer, so TearDown does not reach them and the test
    // frees them itself.
    FreeObject(red);
    FreeObject(blue);
}

TEST_F(CommonProperties, LineWidthRoundsHalvesAwayFromZero) {
    const struct {
        float width;
        int16_t rounded;
    } cases[] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {0.5f, 1}, {1e9f, 32767}};
    for (const auto& c : cases) {
        // Only the first object merged writes its width, so without a fresh record the later cases
        // would still show the first result.
        InitCommonProperties(document.settings, &record);
        ObjectRecord* o = MakeObject(ObjRectangle, 1);
        o->lineWidth = c.width;
        Merge(o);
        EXPECT_EQ(record.lineWidth, c.rounded) << c.width;
        FreeObject(o);
    }
}

TEST_F(CommonProperties, DimensionsMergeTheirStyleBits) {
    const struct {
        uint32_t flags;
        int16_t terminator;
        int16_t option;
    } cases[] = {
        {0x0, 5086, 5053}, {0x1, 5086, 5053}, {0x24, 5088, 5053},
        {0x40, 5092, 5053}, {0x200, 5086, 5054}, {0x600, 5086, 5054}, {0x800, 5086, 5056},
    };
    for (const auto& c : cases) {
        InitCommonProperties(document.settings, &record);
        ObjectRecord* dim = MakeObject(ObjLinearDimension, 4);
        // 0x180 is added in every case, which is why lineHidden and bit8 are expected to be 1
        // throughout.
        DimensionRecord data = {c.flags | 0x180, nullptr, 0, 0};
        dim->typeData = &data;
        Merge(dim);
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(record.terminator, c.terminator);
        EXPECT_EQ(record.option, c.option);
        EXPECT_EQ(record.lineHidden, 1);
        EXPECT_EQ(record.bit8, 1);
        // data is a local variable, so it is detached before FreeObject gets the chance to release
        // it.
        dim->typeData = nullptr;
        FreeObject(dim);
    }
}

TEST_F(CommonProperties, TypeOneHundredEightTakesPartOnlyWithItsTerminator) {
    ObjectRecord* dim = MakeObject(ObjDimensionLast, 4);
    // Bit 0x2 gives terminator 5087. The other bits would set lineHidden, bit8 and option 5056 on
    // a linear dimension, but for this type they have no effect.
    DimensionRecord data = {0x2 | 0x180 | 0x800, nullptr, 0, 0};
    dim->typeData = &data;
    Merge(dim);
    EXPECT_EQ(record.terminator, 5087);
    EXPECT_EQ(record.lineHidden, 0);
    EXPECT_EQ(record.bit8, 0);
    EXPECT_EQ(record.option, 5053);
    dim->typeData = nullptr;
    FreeObject(dim);
}

TEST_F(CommonProperties, AWallIsRepresentedByItsBody) {
    ObjectRecord* wall = MakeObject(ObjWall, 2);
    SetColourA(wall, 1, 1, 1);
    Merge(wall);  // no body: nothing
    // A wall without a body does not count as the first object, so the next merge still sets the
    // values.
    EXPECT_EQ(record.first, 1);
    ObjectRecord* body = MakeObject(ObjFreeform, 4);
    SetColourA(body, 7, 8, 9);
    wall->typeData = body;
    Merge(wall);
    // The value is the body's 9, not the 1 set on the wall itself.
    EXPECT_EQ(record.colourA[2], 9);
    FreeObject(wall);  // frees its body too
}

TEST_F(CommonProperties, AGroupIsMergedBeforeItsMembers) {
    int view = 0;
    // The address of a local serves as a non-null window handle; TearDown sets the global back to
    // null.
    gActiveDesignView = reinterpret_cast<HWND>(&view);
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* group = AddObject(layer, ObjGroup, 0);
    SetColourA(group, 0xFFFF, 0xFFFF, 0xFFFF);
    for (int i = 0; i < 2; ++i) {
        ObjectRecord* member = MakeObject(ObjRectangle, 4);
        SetColourA(member, 0x1111, 0x2222, 0x3333);
        AddChild(group, member);
    }
    Merge(group);
    // Merge is called for one object at a time, so the test walks the members itself. The group
    // comes first and sets 0xFFFF; the members' 0x1111 then only clears the flag.
    for (ObjectRecord* m = group->firstChild; m; m = m->next) Merge(m);
    EXPECT_EQ(record.sameColourA, 0);
    EXPECT_EQ(record.colourA[0], 0xFFFF);
}

}  // namespace
