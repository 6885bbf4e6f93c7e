// Joining selected open shapes whose ends meet, and exploding a shape into lines.
#include <gtest/gtest.h>

#include "exchange/polyline_join.h"
#include "model/file/file_fixture.h"
#include "model/selection.h"
#include "model/shapes.h"
#include "support/design_fixture.h"

namespace {

// The tests build shapes on the one layer, run a join, a reversal or an explode on them, and read
// the result back from the layer's object list. Tests that loop over cases empty the layer after
// each one, since a leftover shape could meet the ends of the next case's lines.
class JoinTest : public OneLayerDesignTest {
protected:
    void SetUp() override {
        OneLayerDesignTest::SetUp();
    }

    ObjectRecord* Line(float x0, float y0, float x1, float y1) {
        return MakePlainObject(ObjLine, 0, {{x0, y0, 0}, {x1, y1, 0}}, 1, layer);
    }

    std::vector<ObjectRecord*> Objects() const {
        std::vector<ObjectRecord*> all;
        for (ObjectRecord* o = layer->firstObject; o; o = o->next) all.push_back(o);
        return all;
    }

    // Takes the points in list order without looking at their kind and drops z. The results are
    // compared exactly, so a changed order fails as surely as a changed coordinate.
    static std::vector<std::pair<float, float>> Anchors(const ObjectRecord* o) {
        std::vector<std::pair<float, float>> xy;
        for (const PointRecord* p = o->firstPoint; p; p = p->next) xy.push_back({p->position[0], p->position[1]});
        return xy;
    }
};

TEST_F(JoinTest, TheFourWaysEndsMeet) {
    using XY = std::vector<std::pair<float, float>>;
    // The first line is (0, 0) to (10, 0) in each case, and b is the second. The joined list
    // starts at the first line's free end and holds the shared end once, so two lines give three
    // points. In "last to last", b runs (10, 10) to (10, 0) and is turned round before it follows.
    struct Case {
        const char* name;
        float b[4];
        XY joined;
    } cases[] = {
        {"first to first", {0, 0, 0, 10}, {{10, 0}, {0, 0}, {0, 10}}},
        {"last to first", {10, 0, 10, 10}, {{0, 0}, {10, 0}, {10, 10}}},
        {"last to last", {10, 10, 10, 0}, {{0, 0}, {10, 0}, {10, 10}}},
        {"first to last", {0, 10, 0, 0}, {{10, 0}, {0, 0}, {0, 10}}},
    };
    for (const Case& c : cases) {
        Line(0, 0, 10, 0);
        Line(c.b[0], c.b[1], c.b[2], c.b[3]);
        JoinOpenPolylinesInDesign(document.firstLayer);
        ASSERT_EQ(Objects().size(), 1u) << c.name;
        EXPECT_EQ(Objects()[0]->type, ObjType3) << c.name;
        EXPECT_FALSE(Objects()[0]->closed) << c.name;
        EXPECT_EQ(Anchors(Objects()[0]), c.joined) << c.name;
        FreeLayerObjects(layer);
    }
}

TEST_F(JoinTest, AThirdLineBackToTheStartCloses) {
    Line(0, 0, 10, 0);
    Line(10, 0, 10, 10);
    Line(10, 10, 0, 0);
    JoinOpenPolylinesInDesign(document.firstLayer);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_TRUE(Objects()[0]->closed);
    // The list reads as the first line turned round and then the third line's far end. The second
    // line is left as the closing edge from (10, 10) to (10, 0), which the closed flag stands for,
    // so no point is repeated.
    EXPECT_EQ(Anchors(Objects()[0]), (std::vector<std::pair<float, float>>{{10, 0}, {0, 0}, {10, 10}}));
    EXPECT_EQ(Objects()[0]->pointCount, 3u);
}

TEST_F(JoinTest, EndsMeetWhenTheyRoundToTheSameInteger) {
    // Rounding decides, not distance: 9.6 and 10.4 are 0.8 apart and join, while 10.4 and 10.5
    // below are only 0.1 apart and stay two shapes.
    struct Case {
        float end;
        size_t shapes;
    } cases[] = {{9.6f, 1}, {10.4f, 1}};
    for (const Case& c : cases) {
        Line(0, 0, 10.4f, 0);
        Line(c.end, 0, 20, 0);
        JoinOpenPolylinesInDesign(document.firstLayer);
        EXPECT_EQ(Objects().size(), c.shapes) << c.end;
        FreeLayerObjects(layer);
    }
    // 10.5 rounds to 11, 10.4 to 10.
    Line(0, 0, 10.5f, 0);
    Line(10.4f, 0, 20, 0);
    JoinOpenPolylinesInDesign(document.firstLayer);
    EXPECT_EQ(Objects().size(), 2u);
}

TEST_F(JoinTest, ReversingNegatesAndSwapsTheTangents) {
    ObjectRecord* shape = Line(0, 0, 10, 0);
    PointRecord* a = shape->firstPoint;
    PointRecord* b = a->next;
    const float aIn[3] = {1, 2, 3}, aOut[3] = {4, 5, 6};
    std::copy(aIn, aIn + 3, a->inTangent);
    std::copy(aOut, aOut + 3, a->outTangent);
    ReverseShapePoints(shape);
    ASSERT_EQ(shape->firstPoint, b);
    ASSERT_EQ(b->next, a);
    EXPECT_EQ(a->next, nullptr);
    // Only x and y change places and sign: the new in tangent takes -4, -5 from the old out
    // tangent but keeps its own z of 3.
    EXPECT_EQ(std::vector<float>(a->inTangent, a->inTangent + 3), (std::vector<float>{-4, -5, 3}));
    EXPECT_EQ(std::vector<float>(a->outTangent, a->outTangent + 3), (std::vector<float>{-1, -2, 6}));
}

TEST_F(JoinTest, ARectangleExplodesIntoFourLines) {
    ObjectRecord* rectangle = CreateRectangleShape(0, 0, 10, 20, layer, 1);
    ASSERT_NE(rectangle, nullptr);
    ExplodeShapeIntoLines(rectangle);
    const std::vector<ObjectRecord*> lines = Objects();
    // Four objects in all also means that the rectangle itself has left the layer.
    ASSERT_EQ(lines.size(), 4u);
    for (const ObjectRecord* line : lines) {
        EXPECT_EQ(line->type, ObjLine);
        EXPECT_EQ(line->pattern, 0);
        EXPECT_EQ(line->pointCount, 2u);
    }
    // The last line is the closing edge, from the fourth corner back to the first, which no pair
    // of neighbours in the point list gives.
    ExpectNear3(lines[3]->firstPoint, {0, 20, 0});
    ExpectNear3(lines[3]->firstPoint->next, {0, 0, 0});
}

}  // namespace
