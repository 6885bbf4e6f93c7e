// Outlines and edges to projected vertex arrays: counts, chords, the eye
// clip and the texture coordinates carried to clipped points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>

#include "render3d/face_fixture.h"
#include "render3d/outline_vertices.h"

namespace {

class OutlineTest : public FaceTest {
protected:
    // A closed outline of the positions; the points listed in curved get a
    // non-zero outgoing tangent, so the edge after them is a curve.
    PointRecord* Outline(const std::vector<Vec3>& positions, const std::vector<int>& curved = {}) {
        points_.clear();
        owner_ = ObjectRecord{};
        owner_.texPlane = PlaneFront;
        owner_.texBoxB[0] = 0, owner_.texBoxB[1] = 0, owner_.texBoxB[2] = 100, owner_.texBoxB[3] = 100;
        PointRecord* prev = nullptr;
        for (size_t i = 0; i < positions.size(); ++i) {
            points_.emplace_back();
            PointRecord& p = points_.back();
            p.position[0] = positions[i].x, p.position[1] = positions[i].y, p.position[2] = positions[i].z;
            p.planarU = float(i) / 10.0f;
            p.planarV = 1.0f - float(i) / 10.0f;
            p.ownerObject = &owner_;
            p.prev = prev;
            if (prev) prev->next = &p;
            prev = &p;
        }
        for (int i : curved) points_[size_t(i)].outTangent[1] = 30.0f;
        return &points_.front();
    }

    std::deque<PointRecord> points_;
    ObjectRecord owner_{};
};

const std::vector<Vec3> kSquare = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};

TEST_F(OutlineTest, VertexCountsOfOutlines) {
    struct Case {
        const char* what;
        std::vector<Vec3> positions;
        std::vector<int> curved;
        int16_t steps;
        uint8_t navigating;
        int expected;
    } cases[] = {
        {"straight square", kSquare, {}, 8, 0, 4},
        {"one curved edge at 8 steps", kSquare, {1}, 8, 0, 3 + 8},
        {"two curved edges at 3 steps", kSquare, {0, 2}, 3, 0, 2 + 3 + 3},
        {"curves flattened while navigating", kSquare, {0, 1, 2, 3}, 8, 1, 4},
        {"closing edge of zero length", {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 0, 0}}, {}, 8, 0, 4},
    };
    for (const Case& c : cases) {
        settings_->curveSteps = c.steps;
        gNavigating = c.navigating;
        int32_t count = int32_t(c.positions.size());
        FaceVertex* v = FlattenClosedOutline(Outline(c.positions, c.curved), &count);
        ASSERT_NE(v, nullptr) << c.what;
        EXPECT_EQ(count, c.expected) << c.what;
        // Each edge appends its end, so the outline ends at its first point.
        EXPECT_NEAR(v[count - 1].x, c.positions[0].x, 1e-3) << c.what;
        EXPECT_NEAR(v[count - 1].y, c.positions[0].y, 1e-3) << c.what;
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(v[k].edgeMarker, 0);
            EXPECT_FALSE(std::isnan(v[k].u) || std::isnan(v[k].v)) << c.what << " vertex " << k;
        }
        FreePointArray(v);
    }
}

TEST_F(OutlineTest, NoArrayForOnePointOrNone) {
    PointRecord* first = Outline(kSquare);
    for (int32_t n : {1, 0, -4}) {
        int32_t count = n;
        EXPECT_EQ(FlattenClosedOutline(first, &count), nullptr) << n;
    }
    int32_t count = 4;
    EXPECT_EQ(FlattenClosedOutline(nullptr, &count), nullptr);
    gActiveDocument = nullptr;
    EXPECT_EQ(FlattenClosedOutline(first, &count), nullptr);
}

TEST_F(OutlineTest, ReversedOutlineWalksBackwards) {
    int32_t count = 4;
    FaceVertex* v = FlattenClosedOutlineReversed(Outline(kSquare), &count);
    ASSERT_EQ(count, 4);
    const float xs[4] = {100, 100, 0, 0}, ys[4] = {100, 0, 0, 100};  // 3 -> 2 -> 1 -> 0, then 0 -> 3
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].x, xs[k]) << k;
        EXPECT_FLOAT_EQ(v[k].y, ys[k]) << k;
    }
    FreePointArray(v);
    count = 2;
    EXPECT_EQ(FlattenClosedOutlineReversed(Outline(kSquare), &count), nullptr);
}

TEST_F(OutlineTest, CurvedEdgesMakeExactlyTheClampedStepsOfChords) {
    // Files and Custom Options allow steps outside 1..1000.
    struct Case {
        int16_t steps;
        int chords;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {8, 8}, {100, 100}, {150, 150}, {1500, 1000}};
    for (const Case& c : cases) {
        settings_->curveSteps = c.steps;
        PointRecord* p1 = Outline({{0, 0, 0}, {90, 0, 0}}, {0});
        FaceVertex* array = nullptr;
        int32_t size = 0, added = -1;
        FlattenEdge(&array, p1, p1->next, &size, &added);
        EXPECT_EQ(added, c.chords) << "steps " << c.steps;
        EXPECT_EQ(size, c.chords);
        ASSERT_NE(array, nullptr);
        EXPECT_NEAR(array[size - 1].x, 90.0f, 1e-3) << "the last chord ends at the edge's end";
        FreePointArray(array);
    }
}

TEST_F(OutlineTest, TextureCoordinatesOfEdges) {
    PointRecord* first = Outline(kSquare);
    int32_t count = 4;
    FaceVertex* v = FlattenClosedOutline(first, &count);
    ASSERT_EQ(count, 4);
    // Straight edges carry the points' planar coordinates: vertex k is point k + 1.
    EXPECT_FLOAT_EQ(v[0].u, 0.1f);
    EXPECT_FLOAT_EQ(v[0].v, 0.9f);
    EXPECT_FLOAT_EQ(v[3].u, 0.0f);
    FreePointArray(v);

    // Curved edges map their chord ends onto the owner's planar box.
    settings_->curveSteps = 2;
    first = Outline({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, {1});
    count = 3;
    v = FlattenClosedOutline(first, &count);
    ASSERT_EQ(count, 4);
    EXPECT_NEAR(v[2].u, 1.0f, 1e-5);
    EXPECT_NEAR(v[2].v, 0.5f, 1e-5);
    FreePointArray(v);

    settings_->viewMode = 1;  // no texture coordinates in the GDI face view
    count = 3;
    v = FlattenClosedOutline(Outline({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, {1}), &count);
    for (int k = 0; k < count; ++k) EXPECT_EQ(v[k].u + v[k].v, 0.0f) << k;
    FreePointArray(v);
}

TEST_F(OutlineTest, EyeClipAndTextureAtTheClippedPoint) {
    // The eye plane lies at view z = d - 1 = 599. Texture runs 0 -> 1.
    struct Case {
        const char* what;
        uint8_t perspective;
        float startZ, endZ;
        int count;
        float firstZ, firstU, lastU;
    } cases[] = {
        {"in front", 0, 0, -100, 1, -100, 1, 1},
        {"wholly behind", 0, 700, 650, 0, 0, 0, 0},
        // 1200 units long, cut 1 unit in front of the eye: the moved start keeps
        // 600 / 1200 of the edge, so it sits halfway along the texture.
        {"starts behind", 0, 1199, -1, 2, 599, 0.5f, 1},
        {"ends behind", 0, -1, 1199, 1, 599, 0.5f, 0.5f},
        // In perspective the view is 6 times the model (1200 to -600) and the eye
        // cut lies at view z 299.75 (the divided z reaches 599 there), so the
        // moved start lies (1200 - 299.75) / 1800 along the texture.
        {"starts behind in perspective", 1, 200, -100, 2, 599, 0.500139f, 1},
    };
    for (const Case& c : cases) {
        gPerspectiveOn = c.perspective;
        FaceVertex* array = nullptr;
        int32_t size = 0;
        const float s[3] = {0, 0, c.startZ}, e[3] = {0, 0, c.endZ};
        const float ts[2] = {0, 0}, te[2] = {1, 1};
        EXPECT_EQ(AppendClippedEdge(&array, s, e, &size, ts, te, 1), c.count) << c.what;
        ASSERT_EQ(size, c.count) << c.what;
        if (c.count > 0) {
            EXPECT_NEAR(array[0].z, c.firstZ, 1e-2) << c.what;
            EXPECT_NEAR(array[0].u, c.firstU, 1e-4) << c.what;
            EXPECT_NEAR(array[0].v, c.firstU, 1e-4) << c.what;
            EXPECT_NEAR(array[size - 1].u, c.lastU, 1e-4) << c.what;
        }
        FreePointArray(array);
    }
}

TEST_F(OutlineTest, TexturesNeedTheRenderWindowAndTheFlag) {
    const float s[3] = {0, 0, 1199}, e[3] = {0, 0, -1}, ts[2] = {0.25f, 0.5f}, te[2] = {1, 1};
    for (int variant = 0; variant < 2; ++variant) {
        gRenderWindowEnabled = variant == 0 ? 0 : 1;
        FaceVertex* array = nullptr;
        int32_t size = 0;
        ASSERT_EQ(AppendClippedEdge(&array, s, e, &size, ts, te, uint8_t(variant == 0 ? 1 : 0)), 2);
        for (int k = 0; k < 2; ++k) EXPECT_EQ(array[k].u + array[k].v, 0.0f) << variant << " " << k;
        FreePointArray(array);
    }
}

TEST_F(OutlineTest, ScreenPointsAreStoredAsGivenOrProjected) {
    gViewCentre[0] = 10;
    FaceVertex* array = nullptr;
    int32_t size = 0;
    const float p[3] = {30, 40, 50};
    EXPECT_EQ(AppendScreenPoint(&array, p, &size, 0), 1);
    EXPECT_EQ(AppendScreenPoint(&array, p, &size, 1), 1);
    ASSERT_EQ(size, 2);
    EXPECT_EQ(array[0].x, 30.0f);
    EXPECT_EQ(array[1].x, 20.0f);  // moved by the view centre
    EXPECT_EQ(array[1].z, 50.0f);
    FreePointArray(array);
}

}  // namespace
