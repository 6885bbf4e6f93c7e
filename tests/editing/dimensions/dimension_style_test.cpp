// The measured text, the style setters of a dimension, the terminator codes
// of the object dispatcher and the unit suffix.
#include "dimension_fixture.h"

#include "model/dispatch.h"
#include "model/units.h"

namespace {

class DimensionStyle : public Dimensions {};

TEST_F(DimensionStyle, LengthTextInFeetAndInchesOrMetres) {
    struct Case {
        int16_t system;
        float inches;
        const char* text;
    };
    // Whole inches are shown, and feet appear only from one foot up: 11.4 rounds to 11", while
    // 11.8 rounds to 12 and so becomes 1'-0". Metres keep two decimals at 39.37 inches each, so
    // 78.74 gives 2.00 m.
    const Case cases[] = {
        {3, 0.25f, "0\""},   {3, 12.0f, "1'-0\""}, {3, 30.0f, "2'-6\""},
        {3, 23.8f, "2'-0\""},  // the rounded inch part carries into the feet
        {3, 11.8f, "1'-0\""}, {3, 11.4f, "11\""},   {3, 35.6f, "3'-0\""},
        {4, 39.37f, "1.00 m."}, {1, 78.74f, "2.00 m."},
    };
    settings->drawingScale = 72.0f;  // a model unit is an inch
    for (const Case& c : cases) {
        settings->readoutUnitSystem = c.system;
        char text[32];
        FormatDimensionLength(c.inches, settings, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.inches;
    }
}

TEST_F(DimensionStyle, SettersChangeOnlyTheirGroupOfStyleBits) {
    enum Op { Terminator, FlagsB, FlagsC, Show, Hide };
    struct Case {
        Op op;
        int32_t id;
        uint32_t before, after;
    };
    // A terminator, FlagsB or FlagsC setter clears its whole group and then sets one bit.
    // Terminators own bits 0 to 6: 5086 turns 0xFFFFFFFF into 0xFFFFFF81 by clearing 0x7F and
    // setting bit 0. FlagsB owns bits 9 to 11 and FlagsC bits 12 to 18. An id just outside the
    // range, such as 5085 or 5093, leaves the group empty. Show clears bit 7 and Hide sets it.
    const Case cases[] = {
        {Terminator, 5086, 0xFFFFFFFFu, 0xFFFFFF81u},
        {Terminator, 5092, 0x00000001u, 0x00000040u},
        {Terminator, 5089, 0x00000180u, 0x00000188u},
        {Terminator, 5093, 0x0000007Fu, 0x00000000u},
        {Terminator, 5085, 0x00000004u, 0x00000000u},
        {FlagsB, 5054, 0x00000E00u, 0x00000200u},
        {FlagsB, 5056, 0x00000001u, 0x00000801u},
        {FlagsB, 5053, 0x00000400u, 0x00000000u},
        {FlagsC, 5058, 0x0007F000u, 0x00001000u},
        {FlagsC, 5064, 0x00080000u, 0x00040000u | 0x00080000u},
        {FlagsC, 5065, 0x00002000u, 0x00000000u},
        {Show, 0, 0x000001FFu, 0x0000017Fu},
        {Hide, 0, 0x00000001u, 0x00000081u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.id);
        Style() = c.before;
        switch (c.op) {
            case Terminator: SetDimensionTerminator(dimension, c.id); break;
            case FlagsB: SetDimensionFlagsB(dimension, c.id); break;
            case FlagsC: SetDimensionFlagsC(dimension, c.id); break;
            case Show: ShowDimensionLine(dimension); break;
            case Hide: HideDimensionLine(dimension); break;
        }
        EXPECT_EQ(Style(), c.after);
    }
}

TEST_F(DimensionStyle, FrameFlagFollowsTheDesignsFlagWord) {
    for (uint32_t design : {0x100u, 0x0u}) {
        settings->dimensionStyleFlags = design;
        // Bit 0x100 starts as the opposite of the design's, so a call that did nothing would fail
        // in both rounds: 0x001 must become 0x101, and 0x101 must become 0x001.
        Style() = 0x1u | (~design & 0x100u);
        CopyDimensionFrameFlag(dimension);
        EXPECT_EQ(Style(), 0x1u | design);
    }
    DocumentContext* document = gActiveDocument;
    // Without an active document there is no flag word to copy, and the style must stay as it was.
    gActiveDocument = nullptr;
    Style() = 0;
    CopyDimensionFrameFlag(dimension);
    gActiveDocument = document;
    EXPECT_EQ(Style(), 0u);
}

TEST_F(DimensionStyle, SettersLeaveOtherObjectsAndMissingRecordsAlone) {
    // A rectangle whose type data happens to look like a dimension record.
    DimensionRecord lookalike{0x1u, nullptr, 0, 0};
    ObjectRecord* other = AddRectangle({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 0);
    other->typeData = &lookalike;
    SetDimensionTerminator(other, 5090);
    HideDimensionLine(other);
    SetDimensionFlagsB(other, 5055);
    EXPECT_EQ(lookalike.styleFlags, 0x1u);
    // The record lives on this test's stack, so the rectangle must not keep pointing at it after
    // the test.
    other->typeData = nullptr;
    // A null object and a dimension without a record have no bits to compare; the calls just have
    // to return.
    SetDimensionTerminator(nullptr, 5090);
    void* record = dimension->typeData;
    dimension->typeData = nullptr;
    HideDimensionLine(dimension);
    dimension->typeData = record;
}

TEST_F(DimensionStyle, DispatcherSetsTheTerminatorOfDimensionsInsideGroups) {
    // A parent means the dimension is not directly on the layer, so the dispatcher has to descend
    // to reach it.
    ASSERT_NE(dimension->parent, nullptr);
    Style() = 0x1u;
    // Code 5086 + n selects bit n, so 5092 gives 0x40. Comparing the whole word also shows that
    // the previous code's bit is gone.
    for (int32_t code = 5086; code <= 5092; ++code) {
        ApplyToAllLayers(gActiveDocument->firstLayer, 0, code, nullptr);
        EXPECT_EQ(Style(), 1u << (code - 5086));
    }
}

TEST_F(DimensionStyle, UnitSuffixOfTheDesignsWorldUnit) {
    // Indexed by unit. Entry 0 is a placeholder, as the loop expects a plain "5" there; unit 9
    // adds no suffix either.
    const char* const expected[] = {"", "5\"", "5'", "5 yd.", "5 mi.", "5 mm.", "5 cm.", "5 dm.", "5 m.", "5"};
    for (int16_t unit = 0; unit <= 9; ++unit) {
        settings->worldUnit = unit;
        char text[16] = "5";
        AppendUnitSuffix(text, sizeof text);
        EXPECT_STREQ(text, unit == 0 ? "5" : expected[unit]) << unit;
    }
    // Cut to the buffer.
    settings->worldUnit = UnitMillimetres;
    // Two digits and the terminator leave room for one more character, the space that begins "
    // mm.".
    char small[4] = "12";
    AppendUnitSuffix(small, sizeof small);
    EXPECT_STREQ(small, "12 ");
    DocumentContext* document = gActiveDocument;
    gActiveDocument = nullptr;
    char none[8] = "5";
    AppendUnitSuffix(none, sizeof none);
    gActiveDocument = document;
    EXPECT_STREQ(none, "5");
}

}  // namespace
