// Plan symbols in the Top view: wall rings with open joints, doors, windows,
// and the quad inset of the cap erase.
#include "editing/wall_drawing.h"

#include <cmath>
#include <cstdlib>

#include "editing/wire_frame.h"
#include "fixture.h"
#include "model/openings.h"

namespace {

// Draws hand-built walls, doors and windows into in-memory canvases and checks single pixels for
// the expected pen colours. MakeWall pairs a wall with the body that carries its ring, MakeOpening
// hangs a door or window under that wall, and Draw walks the whole layer once. Wall ends depend on
// what the canvas already shows, so the fill and any grid line must be there before Draw. The last
// test needs no drawing and calls the quad inset directly.
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kGrid = RGB(169, 176, 200);
constexpr float kPi = 3.14159265f;

class WallDrawingTest : public WireFrameTest {
protected:
    // In the Top view plan x and z become canvas x and y, so the tests can read a wall point (70,
    // 40) straight at pixel (70, 40).
    void SetUp() override {
        WireFrameTest::SetUp();
        TopView();
    }

    // A wall of the given thickness whose body ring (plan x, z) lies on the
    // floor and again raised, as the body builder lays it out.
    ObjectRecord* MakeWall(std::initializer_list<std::pair<float, float>> ring, float thickness,
                           uint8_t closedLoop) {
        ObjectRecord* wall = Make(ObjWall, closedLoop, {});
        wall->lineWidth = thickness;
        // The 2 is the outline count and must match the two heights looped over below: all floor
        // points come first, then the same ring again at the raised height.
        ObjectRecord* body = MakeLoose(ObjFreeform, 1, {}, 2);
        for (float y : {0.0f, -96.0f}) {
            for (const auto& p : ring) {
                const float at[3] = {p.first, y, p.second};
                AppendObjectPoint(
                    CreatePoint(PointOrdinary, 0, 0, nullptr, at, nullptr, nullptr, body), body);
            }
        }
        // Wall and body point at each other: the wall finds its shape through typeData, and the
        // body finds its wall through secondBody.
        body->secondBody = wall;
        wall->typeData = body;
        return wall;
    }

    // The horizontal wall z 40..50 from x 20 to 120, thickness 10.
    ObjectRecord* MakeRun() {
        return MakeWall({{20, 40}, {120, 40}, {120, 50}, {20, 50}}, 10, 0);
    }

    // Both end points lie at z 45, the centre line of the wall from MakeRun, so ax and bx alone
    // place the opening along it.
    ObjectRecord* MakeOpening(ObjectRecord* wall, uint16_t type, uint16_t style, float ax, float bx,
                              uint8_t hingeSide = 1, float swingDegrees = 90,
                              uint16_t swingFlags = 4) {
        ObjectRecord* opening = MakeLoose(type, 0, {At(ax, 0, 45), At(bx, 0, 45)});
        // The zeroed record leaves fields not set below, such as parts, empty.
        auto* record = static_cast<OpeningRecord*>(std::calloc(1, sizeof(OpeningRecord)));
        record->openingType = type;
        record->style = style;
        record->hingeSide = hingeSide;
        record->swingAngle = swingDegrees * kPi / 180.0f;
        record->swingFlags = swingFlags;
        opening->typeData = record;
        AddChild(wall, opening);
        return opening;
    }

    void Draw(const Canvas& canvas) {
        DrawLayers(canvas.dc(), &layer_, nullptr, DrawAll, nullptr);
    }
};

TEST_F(WallDrawingTest, FreeEndsShowCapsAndAJointIsLeftOpen) {
    MakeRun();
    Canvas alone(240, 80);
    Draw(alone);
    EXPECT_EQ(alone.At(120, 45), kWire);
    EXPECT_EQ(alone.At(20, 45), kWire);
    EXPECT_EQ(alone.At(70, 40), kWire);
    EXPECT_EQ(alone.At(70, 50), kWire);

    // The second run starts exactly where the first one ends, so both rings have an edge on x 120.
    MakeWall({{120, 40}, {220, 40}, {220, 50}, {120, 50}}, 10, 0);
    Canvas both(240, 80);
    Draw(both);
    // Only z 41 to 49 must be clear, because rows 40 and 50 belong to the side lines, which have
    // to run on through the joint.
    for (int z = 41; z < 50; ++z) EXPECT_EQ(both.At(120, z), kWhite) << z;
    EXPECT_EQ(both.At(220, 45), kWire);
    EXPECT_EQ(both.At(20, 45), kWire);
    for (int x : {110, 118, 122, 130}) {
        EXPECT_EQ(both.At(x, 40), kWire) << x;
        EXPECT_EQ(both.At(x, 50), kWire) << x;
    }
}

// The same wall is drawn over three canvases. Pale background and plain grey both leave the end
// free, so its cap shows; a grid line under the start makes that end count as joined, and the
// pixel ends up white, neither wire nor grid colour. The far end has no grid line and keeps its
// cap in all three.
TEST_F(WallDrawingTest, CapsCountTheBackgroundAsEmptyAndGridLinesAsCovered) {
    MakeRun();
    const COLORREF background = RGB(248, 248, 255);
    struct Case {
        COLORREF fill;
        bool gridUnderStart;
        COLORREF startCap;
    } cases[] = {{background, false, kWire}, {RGB(192, 192, 192), false, kWire},
                 {kWhite, true, kWhite}};
    for (const Case& c : cases) {
        Canvas canvas(160, 80);
        HBRUSH brush = CreateSolidBrush(c.fill);
        RECT all = {0, 0, 160, 80};
        FillRect(canvas.dc(), &all, brush);
        DeleteObject(brush);
        if (c.gridUnderStart) {
            HPEN grid = CreatePen(PS_SOLID, 0, kGrid);
            HGDIOBJ old = SelectObject(canvas.dc(), grid);
            MoveToEx(canvas.dc(), 20, 0, nullptr);
            LineTo(canvas.dc(), 20, 80);
            // The grid pen must be out of the device context before it can be deleted.
            SelectObject(canvas.dc(), old);
            DeleteObject(grid);
        }
        Draw(canvas);
        EXPECT_EQ(canvas.At(20, 45), c.startCap) << std::hex << c.fill;
        EXPECT_EQ(canvas.At(120, 45), kWire) << std::hex << c.fill;
    }
}

// This is the joint at x 120 that stays open on screen. With the output flag set both the joint
// and the free end must show a line, in black instead of the wire colour.
TEST_F(WallDrawingTest, PrintedCapsAreAlwaysLines) {
    MakeRun();
    MakeWall({{120, 40}, {220, 40}, {220, 50}, {120, 50}}, 10, 0);
    Canvas printer(240, 80);
    gOutputDC = printer.dc();
    gDrawToOutputDC = 1;
    DrawLayers(printer.dc(), &layer_, nullptr, DrawAll, nullptr);
    gDrawToOutputDC = 0;
    gOutputDC = nullptr;
    EXPECT_EQ(printer.At(120, 45), RGB(0, 0, 0));
    EXPECT_EQ(printer.At(220, 45), RGB(0, 0, 0));
}

TEST_F(WallDrawingTest, LoopShowsBothOutlinesWithoutConnectingLines) {
    // One ring holds both outlines: five points around the outside back to (20, 20), then five
    // around the inside back to (30, 30). Drawn as a plain polygon it would also join (20, 20) to
    // (30, 30), and the check at (25, 25) lies on that diagonal.
    MakeWall({{20, 20}, {100, 20}, {100, 100}, {20, 100}, {20, 20},
              {30, 30}, {90, 30}, {90, 90}, {30, 90}, {30, 30}},
             10, 1);
    Canvas canvas(120, 120);
    Draw(canvas);
    for (auto p : {std::pair{60, 20}, {100, 60}, {60, 100}, {20, 60}, {60, 30}, {90, 60},
                   {60, 90}, {30, 60}})
        EXPECT_EQ(canvas.At(p.first, p.second), kWire) << p.first << "," << p.second;
    EXPECT_EQ(canvas.At(25, 25), kWhite);
}

// The quarter arc is sampled 26 right of and 26 above the hinge at (40, 45). With the second hinge
// the sample is 26 left of and 26 below (80, 45), giving (54, 71). Cases without a swing keep the
// quarter door's sample points, where nothing may appear.
TEST_F(WallDrawingTest, DoorsShowGapJambsThresholdAndSwing) {
    struct Case {
        const char* name;
        uint16_t style;
        uint8_t hingeSide;
        float degrees;
        int leafX, leafZ;  // on the leaf when one is drawn
        int arcX, arcZ;    // on the arc when one is drawn
        bool swing;
    } cases[] = {
        {"quarter", StyleDoorSwing, 1, 90, 40, 20, 66, 19, true},
        {"one degree", StyleDoorSwing, 1, 1, 40, 20, 66, 19, false},
        {"second hinge", StyleDoorSwing, 0, 90, 80, 65, 54, 71, true},
        {"plain frame", StyleDoorFrame, 1, 90, 40, 20, 66, 19, false},
        {"angle not a number", StyleDoorSwing, 1, std::nanf(""), 40, 20, 66, 19, false},
    };
    for (const Case& c : cases) {
        ObjectRecord* wall = MakeRun();
        MakeOpening(wall, ObjDoor, c.style, 40, 80, c.hingeSide, c.degrees);
        Canvas canvas(160, 120);
        Draw(canvas);
        // The gap clears the wall lines; the jambs span the wall.
        EXPECT_EQ(canvas.At(60, 40), kWhite) << c.name;
        EXPECT_EQ(canvas.At(60, 50), kWhite) << c.name;
        EXPECT_EQ(canvas.At(30, 40), kWire) << c.name;
        for (int z : {42, 45, 48}) {
            EXPECT_EQ(canvas.At(40, z), kNavy) << c.name << " " << z;
            EXPECT_EQ(canvas.At(80, z), kNavy) << c.name << " " << z;
        }
        // Of the 31 pixels between the jambs, 6 to 25 must be navy: a missing threshold and a
        // solid one both fail, a broken line passes.
        int threshold = 0;
        for (int x = 45; x < 76; ++x) threshold += canvas.At(x, 45) == kNavy;
        EXPECT_GT(threshold, 5) << c.name;
        EXPECT_LT(threshold, 26) << c.name;
        EXPECT_EQ(Near(canvas, c.leafX, c.leafZ, kNavy), c.swing) << c.name;
        EXPECT_EQ(Near(canvas, c.arcX, c.arcZ, kWire, 2), c.swing) << c.name;
        // The next round builds its wall in the same place, so this one has to go first.
        FreeObject(wall);
    }
}

TEST_F(WallDrawingTest, WindowsShowPaneLinesOverTheWall) {
    ObjectRecord* wall = MakeRun();
    MakeOpening(wall, ObjWindow, 0, 40, 80);
    Canvas canvas(160, 120);
    Draw(canvas);
    // The panes lie one pixel either side of the centre line z 45, which stays white. Unlike a
    // door, a window leaves the wall lines at z 40 and 50 whole.
    EXPECT_EQ(canvas.At(60, 44), kGreen);
    EXPECT_EQ(canvas.At(60, 46), kGreen);
    EXPECT_EQ(canvas.At(60, 45), kWhite);
    EXPECT_EQ(canvas.At(60, 40), kWire);
    EXPECT_EQ(canvas.At(60, 50), kWire);
    EXPECT_EQ(canvas.At(40, 42), kGreen);
    EXPECT_EQ(canvas.At(80, 48), kGreen);
}

TEST_F(WallDrawingTest, OutsideThePlanDoorsDrawTheirParts) {
    ObjectRecord* wall = MakeRun();
    ObjectRecord* door = MakeOpening(wall, ObjDoor, StyleDoorSwing, 40, 80);
    ObjectRecord* part = MakeLoose(ObjOpeningPart, 1,
                                   {At(40, 10, 45), At(80, 10, 45), At(80, 60, 45), At(40, 60, 45)});
    static_cast<OpeningRecord*>(door->typeData)->parts = part;
    // In the front view the wall body spans y 0 to -96, clear of the samples at y 10 and 30, so
    // wire pixels there come from the part. No navy means the plan symbol is absent.
    FrontView();
    Canvas canvas(160, 120);
    Draw(canvas);
    EXPECT_EQ(canvas.At(60, 10), kWire);
    EXPECT_EQ(canvas.At(80, 30), kWire);
    EXPECT_EQ(canvas.Count(kNavy), 0);
}

// Lower means the smaller coordinate: the edge at the smallest x and the one at the smallest y
// each move by one, whatever the starting corner or direction. The cap from x 119 to 121 becomes
// 120 to 121. A quad without straight edges stays as it is.
TEST(InsetQuadByPixel, MovesTheLowerStraightEdgeInwards) {
    struct Case {
        POINT in[4], out[4];
    } cases[] = {
        {{{0, 0}, {5, 0}, {5, 5}, {0, 5}}, {{1, 1}, {5, 1}, {5, 5}, {1, 5}}},
        {{{5, 0}, {0, 0}, {0, 5}, {5, 5}}, {{5, 1}, {1, 1}, {1, 5}, {5, 5}}},
        {{{119, 50}, {119, 40}, {121, 40}, {121, 50}}, {{120, 50}, {120, 41}, {121, 41}, {121, 50}}},
        {{{5, 0}, {5, 5}, {0, 5}, {0, 0}}, {{5, 1}, {5, 5}, {1, 5}, {1, 1}}},
        {{{0, 0}, {5, 2}, {7, 9}, {1, 6}}, {{0, 0}, {5, 2}, {7, 9}, {1, 6}}},
    };
    for (Case& c : cases) {
        InsetQuadByPixel(&c.in[0], &c.in[1], &c.in[2], &c.in[3]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.in[i].x, c.out[i].x) << i;
            EXPECT_EQ(c.in[i].y, c.out[i].y) << i;
        }
    }
    POINT p = {3, 4};
    // A missing corner must leave the other points untouched.
    InsetQuadByPixel(&p, &p, &p, nullptr);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
}

}  // namespace
