// The gable roof over a dragged rectangle and the floor polygon clicked
// corner by corner.
#include "fixture.h"

#include "editing/roof_tools.h"

namespace {

// Drives the gable roof and floor polygon tools through complete gestures and compares the
// resulting points with plan coordinates measured from o. The roof needs a single drag. The
// polygon needs a press followed by clicks that are queued beforehand, with time stamps deciding
// which of them form a double-click. Heights are checked against gDragAnchor, so they can be
// worked out only after Drive has returned.
void RoofTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t e) { TrackGableRoofTool(x, y, wx, wy, wz, e); }
void PolygonTool(int32_t x, int32_t y, float wx, float wy, float wz, int16_t e) {
    TrackClosedPolygonTool(x, y, wx, wy, wz, e);
}

class RoofPolygon : public Unwired {
protected:
    // Time stamp of the latest click. It starts two seconds ahead of the system tick and only
    // grows, so a first click cannot pair with the press before it or with the previous case's
    // last click.
    DWORD clock = 0;
    void SetUp() override {
        Unwired::SetUp();
        if (HasFatalFailure()) return;
        Layer()->height = 96.0f;
        settings->floorThickness = 3.0f;  // the roof pitch
        clock = GetTickCount() + 2000;
        // Cleared so that finding the new object here later proves the tool stored it.
        gUndoObject = nullptr;
    }
    // Clicks stamped well apart, or a double-click.
    void ClickAt(POINT p, DWORD time) {
        Hold(p, 2);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0, time);
        Hold(p, 2);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0, time + 5);
        Hold(p, 2);
    }
    void Clicks(const std::vector<POINT>& corners, bool doubleLast) {
        for (size_t i = 0; i < corners.size(); ++i) {
            // Two seconds is far beyond the usual double-click time of 500 ms, and the extra click
            // 60 ms later is well inside it.
            const DWORD t = clock += 2000;
            ClickAt(corners[i], t);
            if (doubleLast && i + 1 == corners.size()) ClickAt(corners[i], t + 60);
        }
    }
    // Only x and z are taken relative to o; y stays as stored, because the tests compare it with
    // the drag anchor.
    std::vector<Vec3> Positions(const ObjectRecord* obj) const {
        std::vector<Vec3> out;
        for (PointRecord* p : ObjectPoints(obj)) out.push_back({X(p->position), p->position[1], Z(p->position)});
        return out;
    }
};

TEST_F(RoofPolygon, GableRoofRidgeFollowsTheLongerWayOfTheDrag) {
    // Each profile lists its ridge point first and then its two eaves. The ridge is the layer's 96
    // plus a quarter of the profile's span at this pitch: 96 + 120 / 4 = 126 and 96 + 40 / 4 =
    // 106.
    struct Case {
        POINT from, to;
        std::vector<std::pair<float, float>> first, second;  // (x, z) of the profiles
        float ridge;  // below the anchor's height
    } cases[] = {
        {P(0, 0), P(120, 40), {{60, 40}, {0, 40}, {120, 40}}, {{60, 0}, {0, 0}, {120, 0}}, 126},
        {P(120, 0), P(0, 40), {{0, 20}, {0, 0}, {0, 40}}, {{120, 20}, {120, 0}, {120, 40}}, 106},
    };
    for (const Case& c : cases) {
        ClearLayer();
        Drive(RoofTool, {c.from, Offset(c.from, (c.to.x - c.from.x) / 2, (c.to.y - c.from.y) / 2), c.to});
        const auto roofs = OfType(ObjFloor);
        ASSERT_EQ(roofs.size(), 1u);
        ObjectRecord* roof = roofs[0];
        EXPECT_EQ(roof->closed, 1);
        EXPECT_EQ(roof->outlineCount, 2);
        EXPECT_EQ(0, std::memcmp(roof->colourA, settings->carried314, sizeof roof->colourA));
        EXPECT_EQ(gUndoObject, roof);
        const float y = gDragAnchor.anchorY;
        const auto p = Positions(roof);
        ASSERT_EQ(p.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            // Points 0 to 2 are the first profile and 3 to 5 the second, so indices 0 and 3 are
            // the ridge ends and the other four lie at the eaves, 97 from the anchor.
            const auto& want = i < 3 ? c.first[i] : c.second[i - 3];
            EXPECT_NEAR(p[i].x, want.first, 1e-3f) << i;
            EXPECT_NEAR(p[i].z, want.second, 1e-3f) << i;
            EXPECT_NEAR(p[i].y, y - (i % 3 == 0 ? c.ridge : 97.0f), 1e-3f) << i;
        }
    }
}

TEST_F(RoofPolygon, ClickMakesNoRoof) {
    Drive(RoofTool, {P(30, 30)});
    EXPECT_EQ(ObjectCount(), 0);
}

TEST_F(RoofPolygon, FloorPolygonClosesLightGreyBelowTheClicks) {
    // The press at (0, 0) is already the first corner, so three clicks make four. The click at (3,
    // 4) is 5 from the start and closes the outline without adding a corner, and a double-click
    // adds its corner once. In the last row the outline closes with two corners and nothing is
    // kept.
    struct Case {
        const char* what;
        std::vector<POINT> clicks;
        bool doubleLast;
        size_t corners;
    } cases[] = {
        {"closed near the start", {P(100, 0), P(100, 80), P(0, 80), P(3, 4)}, false, 4},
        {"double-click", {P(100, 0), P(100, 80), P(0, 80)}, true, 4},
        {"too few corners", {P(100, 0), P(2, 2)}, false, 0},
    };
    for (const Case& c : cases) {
        ClearLayer();
        gUndoObject = nullptr;
        // The clicks are queued before the drag loop runs, so they are waiting when the release
        // starts the corner-by-corner phase.
        Drive(PolygonTool, {P(0, 0)}, false, [&] { Clicks(c.clicks, c.doubleLast); });
        const auto polygons = OfType(ObjPolygon);
        EXPECT_EQ(OfType(ObjCurve).size(), 0u) << c.what << ": the clicked outline goes";
        if (c.corners == 0) {
            EXPECT_EQ(ObjectCount(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(polygons.size(), 1u) << c.what;
        ObjectRecord* polygon = polygons[0];
        EXPECT_EQ(polygon->closed, 1);
        for (uint16_t v : polygon->colourA) EXPECT_EQ(v, 0xC0C0);
        EXPECT_EQ(gUndoObject, polygon);
        const auto p = Positions(polygon);
        const std::pair<float, float> want[] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
        ASSERT_EQ(p.size(), c.corners) << c.what;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i].x, want[i].first, 1e-3f) << c.what << " " << i;
            EXPECT_NEAR(p[i].z, want[i].second, 1e-3f) << c.what << " " << i;
            EXPECT_NEAR(p[i].y, gDragAnchor.lastY + 2.0f, 1e-3f) << c.what << " " << i;
        }
    }
}

}  // namespace
