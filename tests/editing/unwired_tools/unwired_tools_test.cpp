// The revolve tool and its sweep preview, the text tool, the point-edit
// handlers, the inverting previews, and that no tool id reaches any of them.
#include "fixture.h"

#include "editing/corner_geometry.h"
#include "editing/opening_tools.h"
#include "editing/roof_tools.h"
#include "editing/wall_tool.h"
#include "model/bounds.h"
#include "model/text_frames.h"

namespace {

// Tests the remaining tools at three levels: the revolve sweep as plain arithmetic, whole gestures
// through Drive, and previews as view pixels that must cancel when drawn twice. A spy installed in
// SetUp collects the names of the handlers entered, and the last test uses it to show that a drag
// with each listed tool id calls none of them. Several tests change shared globals such as the key
// flags, the text alignment or the view layer and put them back themselves.
constexpr double kPi = 3.141592653589793;

void RevolveTool(int32_t, int32_t, float wx, float wy, float wz, int16_t e) { TrackRevolveTool(wx, wy, wz, e); }
void TextTool(int32_t, int32_t, float wx, float wy, float wz, int16_t e) { TrackTextTool(wx, wy, wz, e); }

// Kept outside the fixture because the spy lambda captures nothing and so cannot reach a member.
std::vector<std::string> gEntered;

class UnwiredTools : public Unwired {
protected:
    void SetUp() override {
        Unwired::SetUp();
        if (HasFatalFailure()) return;
        gEntered.clear();
        gUnwiredToolEntered = [](const char* name) { gEntered.push_back(name); };
    }
    // A selected closed outline on the floor through plan points from o.
    ObjectRecord* FloorOutline(std::vector<std::pair<float, float>> xz) {
        std::vector<Vec3> v;
        for (auto [x, z] : xz) v.push_back({x + float(o.x), 0.0f, z + float(o.y)});
        ObjectRecord* obj = MakePlainObject(ObjPolygon, 1, v, 1, Layer());
        // The revolve test reads this count as the number of rows, so it has to start from a
        // single outline.
        obj->outlineCount = 1;
        ComputeObjectBounds(obj);
        return obj;
    }
    // What the press handler leaves: the selection's box when the drag began.
    void MeasureSelection() {
        SeedBox3D(gSelectionBox);
        ComputeLayersExtents(gActiveDocument->firstLayer, 1, gSelectionBox);
    }
    // The pointer pixel at the angle (screen orientation) and distance from a pixel.
    static POINT Towards(POINT from, double degrees, double d) {
        // Pixel y grows downwards, so the sine is subtracted to make positive angles turn
        // anticlockwise on the screen: 90 degrees and 10 from (100, 100) gives (100, 90).
        const double a = degrees * kPi / 180.0;
        return {from.x + LONG(std::lround(d * std::cos(a))), from.y - LONG(std::lround(d * std::sin(a)))};
    }
};

TEST_F(UnwiredTools, RevolveSweepByShiftAndNearAWholeTurn) {
    const float pivot[2] = {0, 0}, corner[2] = {10, 0}, end[2] = {0, 0};
    // With Shift the sweep is the pointer's angle; without it the arc goes the other way round,
    // the angle less 360, so 90 becomes -270. Close to the start direction both give a full +360:
    // without Shift, 3 and 357 would otherwise be -357 and -3.
    struct Case {
        double degrees;
        bool shift;
        float sweep;
    } cases[] = {
        {90, true, 90},   {90, false, -270}, {3, true, 360},    {3, false, 360},
        {357, true, 360}, {357, false, 360}, {180, false, -180}, {270, true, 270},
    };
    for (const Case& c : cases) {
        gKeyFlags = c.shift ? MK_SHIFT : 0;
        const double a = c.degrees * kPi / 180.0;
        // The second coordinate is negated because it grows downwards in this view, matching the
        // anticlockwise angles of the table.
        const float pointer[2] = {float(10 * std::cos(a)), float(-10 * std::sin(a))};
        EXPECT_NEAR(DrawRevolveArcPreview(pivot, corner, pointer, 0.0f, 10.0f, end, 0.0f), c.sweep, 1e-3f)
            << c.degrees << (c.shift ? " with Shift" : "");
    }
    gKeyFlags = 0;
}

TEST_F(UnwiredTools, RevolveSweepIsMeasuredInModelUnitsAtEveryZoom) {
    // At zoom 2 the same pointer position gives the same sweep.
    const float pivot[2] = {40, 40}, corner[2] = {50, 40}, end[2] = {40, 40};
    // Ten above the pivot, with the start corner ten to its right: a quarter turn, taken directly
    // because Shift is down.
    const float pointer[2] = {40, 30};
    gKeyFlags = MK_SHIFT;
    const float at1 = DrawRevolveArcPreview(pivot, corner, pointer, 0.0f, 10.0f, end, 0.0f);
    settings->zoom = 2.0f;
    const float at2 = DrawRevolveArcPreview(pivot, corner, pointer, 0.0f, 10.0f, end, 0.0f);
    gKeyFlags = 0;
    EXPECT_NEAR(at1, 90.0f, 1e-3f);
    // Exact equality is intended: the zoom must not enter the sweep at all, not even as a rounding
    // difference.
    EXPECT_EQ(at1, at2);
}

TEST_F(UnwiredTools, ClickWithoutMovementRevolvesAboutThePivot) {
    struct Case {
        // A quarter turn takes four steps and the original outline counts as a row, so one quarter
        // gives 4 + 1 = 5 and four quarters give 16 + 1 = 17.
        bool shift;
        uint16_t rows;
    } cases[] = {{true, 5}, {false, 17}};  // about 45 degrees: one quarter; -315: four
    for (const Case& c : cases) {
        ClearLayer();
        ObjectRecord* profile = FloorOutline({{0, 0}, {40, 0}, {40, 20}, {0, 20}});
        const auto before = ObjectPoints(profile);
        // Coordinates are copied because the tool extends this same object. The pointers in before
        // would show any change and could not prove that the profile stayed put.
        std::vector<Vec3> first;
        for (PointRecord* p : before) first.push_back({p->position[0], p->position[1], p->position[2]});
        // Drive does not go through the press handler that normally measures the selection, so its
        // box has to be filled in first; the pivot is taken from it.
        MeasureSelection();
        // Pressed near the box's low corner: the pivot is the far corner
        // (40, 20), the start direction towards (0, 0).
        const POINT pivot = P(40, 20);
        // From the pivot the corner (0, 0) is 40 to the left and 20 up, which is 180 - 26.57 =
        // 153.43 degrees. The pointer is then placed 45 degrees beyond that.
        const double start = 180.0 - std::atan2(20.0, 40.0) * 180.0 / kPi;
        const POINT pointer = Towards(pivot, start + 45.0, 60.0);
        // The path is a single point, so the drag has no movement. The queued pointer position and
        // click serve the phase after the release, where the sweep is chosen.
        Drive(RevolveTool, {P(5, 5)}, c.shift, [&] {
            Hold(pointer, 4);
            QueueClick(pointer);
        });
        EXPECT_EQ(profile->outlineCount, c.rows) << (c.shift ? "Shift" : "no Shift");
        const auto points = ObjectPoints(profile);
        ASSERT_EQ(points.size(), size_t(4 * c.rows));
        for (size_t i = 0; i < 4; ++i) ExpectNear3(points[i], first[i]);  // not moved, not turned
        for (size_t i = 0; i < points.size(); ++i) {
            // Every row repeats the four profile points in order, so i % 4 finds the point that a
            // copy came from. Using the live points as reference is sound only because the loop
            // above has checked that they did not move.
            const PointRecord* model = before[i % 4];
            const float r0 = std::hypot(model->position[0] - float(pivot.x), model->position[2] - float(pivot.y));
            const float r = std::hypot(points[i]->position[0] - float(pivot.x), points[i]->position[2] - float(pivot.y));
            EXPECT_NEAR(r, r0, 1e-2f) << "point " << i << " keeps its distance from the pivot";
        }
    }
}

TEST_F(UnwiredTools, TextToolFramesAClickAndKeepsOnlyADragsWidth) {
    LayerRecord* savedView = gActiveDocument->viewLayer;
    gActiveDocument->viewLayer = Layer();
    LookAt(PlaneFront);
    // Positive pixels: a pixel is rounded by adding 0.5 and truncating.
    const POINT t = Offset(Centre(), 20, 20);
    struct Case {
        // A drag of 300 keeps its width, while the click and the drag of 10 fall back to 200. The
        // vertical travel of up to 100 has no effect, as the height is 25 in every row.
        std::vector<POINT> path;
        uint16_t alignment;
        LONG width;
        DWORD alignStyle;
    } cases[] = {
        {{t}, TextAlignLeft, 200, 0},
        {{t, Offset(t, 150, 50), Offset(t, 300, 100)}, TextAlignRight, 300, ES_RIGHT},
        {{t, Offset(t, 10, 100)}, TextAlignCentre, 200, ES_CENTER},  // narrower than 20
    };
    const uint16_t savedAlignment = gTextAlignment;
    for (const Case& c : cases) {
        ClearLayer();
        // Cleared for each row, so a handle found afterwards belongs to the window just made.
        gActiveDocument->textEditWnd = nullptr;
        gTextAlignment = c.alignment;
        Drive(TextTool, c.path);
        HWND edit = gActiveDocument->textEditWnd;
        ASSERT_NE(edit, nullptr);
        RECT r;
        GetWindowRect(edit, &r);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, 25);
        const DWORD style = DWORD(GetWindowLong(edit, GWL_STYLE));
        // Left alignment has no style bit of its own, so the first row expects both of these bits
        // to be clear.
        EXPECT_EQ(style & (ES_RIGHT | ES_CENTER), c.alignStyle);
        EXPECT_EQ(style & kTextFrameEditStyle, kTextFrameEditStyle);
        const auto frames = OfType(ObjTextFrame);
        ASSERT_EQ(frames.size(), 1u);
        // The frame object carries the handle of its edit window, which ties the drawn frame to
        // the control.
        EXPECT_EQ(frames[0]->typeData, edit);
        for (uint16_t v : frames[0]->colourA) EXPECT_EQ(v, 0);
    }
    gTextAlignment = savedAlignment;
    gActiveDocument->viewLayer = savedView;
}

TEST_F(UnwiredTools, TextFrameOnTheFloorLiesInXAndZ) {
    LayerRecord* savedView = gActiveDocument->viewLayer;
    gActiveDocument->viewLayer = Layer();
    const POINT t = Offset(Centre(), 20, 20);
    Drive(TextTool, {t});
    gActiveDocument->viewLayer = savedView;
    const auto frames = OfType(ObjTextFrame);
    ASSERT_EQ(frames.size(), 1u);
    // The starting values lie far outside any position in the view, so the first point replaces
    // all of them.
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (PointRecord* p : ObjectPoints(frames[0]))
        for (int i = 0; i < 3; ++i) low[i] = std::min(low[i], p->position[i]), high[i] = std::max(high[i], p->position[i]);
    EXPECT_FLOAT_EQ(high[0] - low[0], 206.0f) << "200 wide, grown by 3 each side";
    EXPECT_FLOAT_EQ(high[1] - low[1], 0.0f) << "flat on the floor";
    EXPECT_FLOAT_EQ(high[2] - low[2], 31.0f) << "25 deep, grown by 3 each side";
    EXPECT_FLOAT_EQ(low[0], float(t.x - 3));
    EXPECT_FLOAT_EQ(low[2], float(t.y - 3));
}

TEST_F(UnwiredTools, TextToolWithoutAViewLayerMakesNoWindow) {
    LayerRecord* savedView = gActiveDocument->viewLayer;
    gActiveDocument->viewLayer = nullptr;
    gActiveDocument->textEditWnd = nullptr;
    // There is no handle to inspect when nothing is made, so the view's child windows are counted
    // before and after to catch one that was created but not recorded.
    int before = 0;
    for (HWND w = GetWindow(view, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++before;
    Drive(TextTool, {P(10, 10)});
    int after = 0;
    for (HWND w = GetWindow(view, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++after;
    gActiveDocument->viewLayer = savedView;
    EXPECT_EQ(after, before);
    EXPECT_EQ(gActiveDocument->textEditWnd, nullptr);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_TRUE(gShown.empty());
}

TEST_F(UnwiredTools, PointEditHandlersGiveTheRecordBackAndReleaseByTheirRule) {
    ObjectRecord* square = FloorOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        void (*handler)(int32_t, int32_t, int16_t);
        // Says whether the release of the button also gives up the view's capture. The handle tool
        // leaves that to others, so its flag must still be set after EventUp.
        bool releases;
    } cases[] = {{TrackPointEditStub, true}, {TrackCornerRoundTool, true}, {TrackEditHandleTool, false}};
    for (const Case& c : cases) {
        gHitRecord = HitRecord{};
        gHitRecord.hit = gHitRecord.vertexHit = 1;
        gHitRecord.object = square;
        gHitRecord.point = square->firstPoint;
        // Set by hand because the handlers are called directly, without the press that would
        // capture the view.
        gViewCaptured = 1;
        c.handler(5, 5, EventDrag);
        EXPECT_EQ(gViewCaptured, 1u);
        c.handler(5, 5, EventUp);
        EXPECT_EQ(gViewCaptured, c.releases ? 0u : 1u);
        EXPECT_EQ(gHitRecord.object, square);
        EXPECT_EQ(gHitRecord.point, square->firstPoint);
    }
    // The last row leaves the flag set, so it is cleared here for whatever runs next.
    gViewCaptured = 0;
}

TEST_F(UnwiredTools, EveryPreviewDrawnTwiceRestoresTheView) {
    FloorOutline({{0, 0}, {40, 0}, {40, 20}, {0, 20}});
    // The revolve previews depend on the selection's box, which no press has measured here.
    MeasureSelection();
    const POINT press = P(5, 5), at = P(80, 50);
    float pw[3], aw[3];
    // The same two pixels are converted to model points, so the pixel and model arguments given to
    // one handler agree.
    ScreenToWorldPoint(press.x, press.y, &pw[0], &pw[1], &pw[2], 0, nullptr, 1);
    ScreenToWorldPoint(at.x, at.y, &aw[0], &aw[1], &aw[2], 0, nullptr, 1);
    struct Case {
        const char* what;
        std::function<void()> draw;
    } cases[] = {
        {"wall", [&] { TrackWallTool(at.x, at.y, aw[0], aw[1], aw[2], EventDrag); }},
        {"roof", [&] { TrackGableRoofTool(at.x, at.y, aw[0], aw[1], aw[2], EventDrag); }},
        {"revolve circles", [&] { TrackRevolveTool(pw[0] + 30, pw[1], pw[2] + 30, EventDown); }},
        {"revolve sweep", [&] {
             const float pivot[2] = {pw[0], pw[2]}, corner[2] = {pw[0] + 30, pw[2]}, end[2] = {pw[0] + 5, pw[2]};
             const float pointer[2] = {aw[0], aw[2]};
             DrawRevolveArcPreview(pivot, corner, pointer, 0.3f, 30.0f, end, 5.0f);
         }},
    };
    // The handlers are called without BeginViewDrag, so the drag anchor, the hit record and the
    // wall tool's state are given the values that a press on empty floor would otherwise supply.
    gDragAnchor.anchorX = pw[0], gDragAnchor.anchorY = pw[1], gDragAnchor.anchorZ = pw[2];
    gHitRecord = HitRecord{};
    std::memset(&gWallToolHits, 0, sizeof gWallToolHits);
    gWallToolHits.thickness = 6.0f;
    for (const Case& c : cases) {
        const auto before = ViewPixels();
        HDC dc = GetDC(view);
        const int mode = SetROP2(dc, R2_NOT);
        c.draw();
        // The mode is set again because the second draw must invert too, whatever mode the first
        // one left in the device context.
        SetROP2(dc, R2_NOT);
        const auto once = ViewPixels();
        c.draw();
        SetROP2(dc, mode);
        ReleaseDC(view, dc);
        // Without this check a preview that drew nothing would pass the comparison below.
        EXPECT_NE(once, before) << c.what << " draws";
        EXPECT_EQ(ViewPixels(), before) << c.what;
    }
}

TEST_F(UnwiredTools, NoToolIdReachesAnyOfThem) {
    // Drive is not used here. It would put its own trampoline in the place of a tool's handler,
    // and the point is to run the real table.
    const uint16_t tools[] = {200, 201, 202, 203, 204, 205, 210, 264, 265, 300, 301, 302, 303, 304, 305,
                              306, 307, 308, 309, 500, 501, 502, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007};
    // The presses land on this wall at (100, 0), so tools that need something under the pointer
    // have an object to work on.
    ObjectRecord* wall = WallAt({{0, 0}, {200, 0}});
    ASSERT_NE(wall, nullptr);
    DWORD clock = GetTickCount() + 2000;
    for (uint16_t tool : tools) {
        gCurrentTool = tool;
        const POINT a = P(100, 0), b = P(140, 60);
        // Input for the modal phases some tools enter after the release: a
        // left click, then a double-click far from the start.
        DrainInput();
        DropMouseMessages();
        for (POINT p : {a, b}) {
            Hold(b, 2);
            // The stamps shape the gestures: a single click at t, then two clicks at t + 900 and t
            // + 960. The 60 ms between those two makes a double-click, and the 900 ms before keeps
            // the single click separate.
            const DWORD t = clock += 2000;
            SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0, t);
            SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0, t + 5);
            Hold(P(60, 80), 2);
            SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0, t + 900);
            SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0, t + 905);
            SendMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0, t + 960);
            SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0, t + 965);
            (void)p;
        }
        gHitRecord = HitRecord{};
        gHitRecord.pixelX = a.x, gHitRecord.pixelY = a.y;
        HitTestPressRecord(&gHitRecord);
        BeginViewDrag(a.x, a.y);
        ContinueViewDrag(b.x, b.y, a.x, a.y);
        EndViewDrag(b.x, b.y, b.x, b.y);
        // Tools without a modal phase leave the clicks unread, and these must not reach the next
        // tool.
        DrainInput();
        DropMouseMessages();
        EXPECT_TRUE(gEntered.empty()) << "tool " << tool << " reached " << (gEntered.empty() ? "" : gEntered[0]);
        // Emptied so that a handler reached by one tool is not reported again for every later one.
        gEntered.clear();
    }
    // The spy sees a handler that is called.
    TrackWallTool(0, 0, 0, 0, 0, EventDrag);
    // Without this positive case the loop would also pass if the spy were not connected.
    EXPECT_EQ(gEntered, std::vector<std::string>{"TrackWallTool"});
}

}  // namespace
