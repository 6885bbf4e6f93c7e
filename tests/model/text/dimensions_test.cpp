/*
 * Checks how a linear dimension is built from a segment and a third point, and how its length is
 * measured and written out. CreateLinearDimension makes two objects, the dimension and its label,
 * which refer to each other through their type records and sit together in a group on the layer.
 * The tests read the dimension's four points, follow those links and look at the layer to see what
 * was added. The formatting test feeds a measured length into FormatDimensionLength under several
 * unit settings.
 */
#include <string>
#include <vector>

#include "model/dimensions.h"
#include "model/selection.h"
#include "model/text/fixture.h"

class DimensionTest : public TextTest {
protected:
    // The group a new dimension and its label went into.
    ObjectRecord* OnlyGroup() {
        // Null unless the layer holds exactly one object and that object is a group. A dimension
        // or label left loose beside the group therefore makes the caller's check fail as well.
        std::vector<ObjectRecord*> objects = LayerObjects();
        return objects.size() == 1 && objects[0]->type == ObjGroup ? objects[0] : nullptr;
    }
};

// The segment runs from (0, 0) to (100, 0) and the third point lies 30 away from it on the
// negative side. The points go from the segment's end out to the dimension line, along it and back
// to the segment's start. On the floor the second coordinate lands in z; on the side plane the
// first lands in z and the second in y.
TEST_F(DimensionTest, PointsFollowTheSegmentAndTheNearerNormalInEachPlane) {
    struct Case {
        int16_t plane;
        Vec3 p1, p2, p3, p4;
    };
    const Case cases[] = {
        {PlaneFront, {100, 0, 0}, {100, -30, 0}, {0, -30, 0}, {0, 0, 0}},
        {PlaneFloor, {100, 0, 0}, {100, 0, -30}, {0, 0, -30}, {0, 0, 0}},
        {PlaneSide, {0, 0, 100}, {0, -30, 100}, {0, -30, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetPlane(c.plane);
        ObjectRecord* d = CreateLinearDimension(0, 0, 100, 0, 50, -30, layer);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->type, ObjLinearDimension);
        const std::vector<PointRecord*> p = Points(d);
        ASSERT_EQ(p.size(), 4u);
        ExpectNear3(p[0], c.p1);
        ExpectNear3(p[1], c.p2);
        ExpectNear3(p[2], c.p3);
        ExpectNear3(p[3], c.p4);
        auto* record = static_cast<DimensionRecord*>(d->typeData);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->label, nullptr);
        // The label: a 40 by 20 rectangle centred on the dimension line's middle.
        float x, y, z;
        GetObjectCenter(record->label, &x, &y, &z);
        // The second and third points span the dimension line. In the front plane its middle is
        // ((100 + 0) / 2, -30, 0) = (50, -30, 0).
        const Vec3 centre = {(c.p2.x + c.p3.x) / 2, (c.p2.y + c.p3.y) / 2, (c.p2.z + c.p3.z) / 2};
        EXPECT_NEAR(x, centre.x, 1e-3);
        EXPECT_NEAR(y, centre.y, 1e-3);
        EXPECT_NEAR(z, centre.z, 1e-3);
        // Removes the group so that the next case starts with an empty layer; otherwise OnlyGroup
        // would find two objects and return null.
        FreeObject(OnlyGroup());
    }
}

TEST_F(DimensionTest, DimensionAndLabelAreGroupedSelectedAndLinked) {
    // Settings and text font are changed before the call because the new objects take their values
    // at creation. Each value differs from its neighbours, so a field filled from the wrong
    // setting shows up: colourA comes from the general colours, colourC from the dimension
    // colours.
    settings->dimensionStyleFlags = (1u << 0) | (1u << 15) | (1u << 19);
    settings->dimensionPlus = 1.5f;
    settings->dimensionMinus = -0.25f;
    settings->colourA[0] = 0x1111;
    settings->dimensionColourC[2] = 0x2222;
    gTextLogFont.lfItalic = 1;
    ObjectRecord* d = CreateLinearDimension(0, 0, 100, 0, 50, -30, layer);
    ASSERT_NE(d, nullptr);
    ObjectRecord* group = OnlyGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(d->parent, group);
    auto* record = static_cast<DimensionRecord*>(d->typeData);
    ObjectRecord* label = record->label;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent, group);
    EXPECT_EQ(label->type, ObjDimensionLabel);
    EXPECT_EQ(label->lineWidth, 0.0f);
    EXPECT_EQ(label->colourA[0], 0x1111);
    EXPECT_EQ(label->colourC[2], 0x2222);
    EXPECT_EQ(d->colourC[2], 0x2222);
    EXPECT_EQ(d->lineStyle, 6);
    EXPECT_EQ(d->closed, 0);
    EXPECT_TRUE(IsObjectSelected(d));
    EXPECT_TRUE(IsObjectSelected(label));
    EXPECT_EQ(record->styleFlags, (1u << 0) | (1u << 15) | (1u << 19));
    EXPECT_EQ(record->plusValue, 1.5f);
    EXPECT_EQ(record->minusValue, -0.25f);
    auto* labelRecord = static_cast<DimensionLabelRecord*>(label->typeData);
    ASSERT_NE(labelRecord, nullptr);
    EXPECT_EQ(labelRecord->owner, d);
    EXPECT_EQ(labelRecord->styleLow, 0);
    EXPECT_EQ(labelRecord->styleHigh, 9);
    EXPECT_EQ(labelRecord->option, 0);
    EXPECT_EQ(labelRecord->font.lfItalic, 1);
    EXPECT_STREQ(labelRecord->font.lfFaceName, "Arial");
    // Freeing the label clears the dimension's reference.
    FreeObject(label);
    EXPECT_EQ(record->label, nullptr);
}

TEST_F(DimensionTest, OnlyTheNewPairStaysSelected) {
    // MakeObject leaves the rectangle selected, which the next check confirms; without that the
    // final expectation would prove nothing.
    ObjectRecord* other = MakeObject(ObjRectangle, 1, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
    ASSERT_TRUE(IsObjectSelected(other));
    ASSERT_NE(CreateLinearDimension(0, 0, 10, 0, 5, 5, layer), nullptr);
    EXPECT_FALSE(IsObjectSelected(other));
}

TEST_F(DimensionTest, PointOnTheLineGivesADimensionLineOnTheSegment) {
    SetPlane(PlaneFront);
    // The third point (20, 15) is the middle of the segment, so the offset is 0 and the dimension
    // line falls on the segment itself. The length is still sqrt(40 * 40 + 30 * 30) = 50.
    ObjectRecord* d = CreateLinearDimension(0, 0, 40, 30, 20, 15, layer);
    ASSERT_NE(d, nullptr);
    const std::vector<PointRecord*> p = Points(d);
    ExpectNear3(p[1], {40, 30, 0});
    ExpectNear3(p[2], {0, 0, 0});
    EXPECT_FLOAT_EQ(MeasureDimensionLength(d), 50);
}

TEST_F(DimensionTest, RefusedWithoutLayerDocumentOrLength) {
    EXPECT_EQ(CreateLinearDimension(5, 5, 5, 5, 0, 0, layer), nullptr);
    EXPECT_EQ(CreateLinearDimension(0, 0, 5, 5, 0, 0, nullptr), nullptr);
    // The active document is global, so it is put back right after the one call that needs it
    // missing. The empty layer at the end shows that a refusal leaves no half-built group or label
    // behind.
    gActiveDocument = nullptr;
    EXPECT_EQ(CreateLinearDimension(0, 0, 5, 5, 0, 0, layer), nullptr);
    gActiveDocument = &document;
    EXPECT_TRUE(LayerObjects().empty());
}

TEST_F(DimensionTest, TenUnitEdgeMeasuresTenAndReadsOutInTheDesignsFormat) {
    ObjectRecord* d = CreateLinearDimension(0, 0, 10, 0, 5, -20, layer);
    ASSERT_NE(d, nullptr);
    const float length = MeasureDimensionLength(d);
    EXPECT_FLOAT_EQ(length, 10);
    struct Case {
        int16_t system;
        float drawingScale;
        float length;
        const char* text;
    };
    // Inches are length / 72 * drawing scale.
    const Case cases[] = {
        {3, 72, length, "10\""},   {3, 72, 0.25f, "0\""},    {3, 72, 12, "1'-0\""},
        {3, 72, 30, "2'-6\""},     {4, 72, 39.37f, "1.00 m."}, {4, 7.2f, length, "0.03 m."},
    };
    // With a drawing scale of 72 the length is already in inches: 30 gives 2'-6", and 0.25 rounds
    // down to 0". For metres, 39.37 inches give 1.00, and 10 / 72 * 7.2 = 1 inch is 0.0254, shown
    // as 0.03.
    for (const Case& c : cases) {
        settings->readoutUnitSystem = c.system;
        settings->drawingScale = c.drawingScale;
        char text[32];
        FormatDimensionLength(c.length, settings, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.length;
    }
}
