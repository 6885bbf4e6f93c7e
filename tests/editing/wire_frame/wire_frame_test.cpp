// The wire-frame walk: edges per object shape, curve steps, drawability,
// pens and modes, walls through their bodies, placeholders and degenerate rows.
#include "editing/wire_frame.h"

#include "fixture.h"
#include "model/globals.h"
#include "model/text_frames.h"
#include "model/shapes.h"

namespace {

// Checks the wire-frame walk in two ways: by counting pixels on a canvas and by collecting the
// line segments that Walk records from a drawing callback. Objects come from the fixture's Make,
// which the layer tests then draw, or from MakeLoose, for children and wall bodies attached by
// hand. Segment counts catch lines sent twice, while Keys compares them as a set. The walk also
// reads shared state, namely the settings, the output globals, the navigating flag and the current
// tool, so tests set these before drawing.
PointSpec Curved(float x, float y, Vec3 in, Vec3 out) {
    PointSpec p = At(x, y, 0);
    p.inTangent = in;
    p.outTangent = out;
    return p;
}

// The aux vector shapes the profile edge that joins a point to its counterpart in the next row, as
// the in and out tangents shape edges within a row.
PointSpec WithAux(PointSpec p, Vec3 aux) {
    p.aux = aux;
    return p;
}

// Each edge leaves out its last pixel, which the next edge draws as its first. Closed, the 40 by
// 20 rectangle has 40 + 20 + 40 + 20 = 120 pixels; open, it has 100, and the corner (10, 30) stays
// blank.
TEST_F(WireFrameTest, RectangleEdgesAreEndExclusiveAndOpenOmitsTheClosingEdge) {
    struct Case {
        uint8_t closed;
        int pixels;
        bool leftEdge;
    } cases[] = {{1, 120, true}, {0, 100, false}};
    for (const Case& c : cases) {
        Canvas canvas(64, 48);
        ObjectRecord* rect =
            Make(ObjRectangle, c.closed, {At(10, 10, 0), At(50, 10, 0), At(50, 30, 0), At(10, 30, 0)});
        DrawObject(canvas.dc(), rect, nullptr, DrawAll, nullptr);
        EXPECT_EQ(canvas.Count(kWire), c.pixels) << int(c.closed);
        // Wire and white together must fill the canvas, so no third colour may appear.
        EXPECT_EQ(canvas.Count(kWire) + canvas.Count(kWhite), 64 * 48);
        EXPECT_EQ(canvas.At(10, 20) == kWire, c.leftEdge);
        EXPECT_EQ(canvas.At(10, 10), kWire);
        EXPECT_EQ(canvas.At(50, 30), kWire);
        FreeObject(rect);
    }
}

// A count of zero must act like one outline: four points give four edges when closed and three
// when open, the difference being the edge from (10, 30) back to (10, 10).
TEST_F(WireFrameTest, OutlineCountZeroDrawsOneOutlineWithItsClosingEdge) {
    struct Case {
        uint8_t closed;
        size_t segments;
    } cases[] = {{1, 4}, {0, 3}};
    for (const Case& c : cases) {
        ObjectRecord* shape =
            Make(ObjOval, c.closed, {At(10, 10, 0), At(50, 10, 0), At(50, 30, 0), At(10, 30, 0)}, 0);
        const std::vector<Segment> segments =
            Walk([&](HDC dc) { DrawObject(dc, shape, nullptr, DrawAll, nullptr); });
        EXPECT_EQ(segments.size(), c.segments) << int(c.closed);
        EXPECT_EQ(Keys(segments).count(Segment{10, 30, 10, 10}.Key()), c.closed ? 1u : 0u);
        FreeObject(shape);
    }
}

TEST_F(WireFrameTest, WalkSendsEverySegmentOnce) {
    ObjectRecord* triangle = Make(ObjPolygon, 1,
                                  {At(0, 0, 0), At(40, 0, 0), At(20, 30, 0), At(5, 5, 50),
                                   At(45, 5, 50), At(25, 35, 50)},
                                  2);
    const std::vector<Segment> segments =
        Walk([&](HDC dc) { DrawObject(dc, triangle, nullptr, DrawAll, nullptr); });
    // Two closed rows of three edges plus three edges between the rows make nine. The count is
    // checked before the set comparison because a set would hide a segment sent twice.
    ASSERT_EQ(segments.size(), 9u);
    using Key = std::pair<std::pair<int, int>, std::pair<int, int>>;
    const std::set<Key> expected = {
        Segment{0, 0, 40, 0}.Key(),  Segment{40, 0, 20, 30}.Key(), Segment{20, 30, 0, 0}.Key(),
        Segment{5, 5, 45, 5}.Key(),  Segment{45, 5, 25, 35}.Key(), Segment{25, 35, 5, 5}.Key(),
        Segment{0, 0, 5, 5}.Key(),   Segment{40, 0, 45, 5}.Key(),  Segment{20, 30, 25, 35}.Key()};
    EXPECT_EQ(Keys(segments), expected);
}

TEST_F(WireFrameTest, RowsOfAnOpenRevolutionJoinPointByPoint) {
    // Three rows of three points, open: 2 edges a row, 3 profile edges between rows.
    ObjectRecord* sweep = Make(ObjCurve, 0,
                               {At(0, 0, 0), At(10, 0, 0), At(20, 0, 0), At(0, 10, 0),
                                At(10, 10, 0), At(20, 10, 0), At(0, 20, 0), At(10, 20, 0),
                                At(20, 20, 0)},
                               3);
    const std::vector<Segment> segments =
        Walk([&](HDC dc) { DrawObject(dc, sweep, nullptr, DrawAll, nullptr); });
    EXPECT_EQ(segments.size(), 12u);
    EXPECT_EQ(Keys(segments).size(), 12u);
    // This segment would run from the end of the first row to the start of the second, as if the
    // rows were one long line.
    EXPECT_EQ(Keys(segments).count(Segment{20, 0, 0, 10}.Key()), 0u);
}

// Navigating halves the steps with integer division but never goes below one: 8 becomes 4, 3
// becomes 1, and 1 stays 1. The same rule holds for edges within a row and for profile edges.
TEST_F(WireFrameTest, CurvedEdgesTakeTheCurveSteps) {
    struct Case {
        int16_t steps;
        uint8_t navigating;
        bool profile;
        size_t pieces;
    } cases[] = {{8, 0, false, 8}, {8, 1, false, 4}, {1, 0, false, 1}, {1, 1, false, 1},
                 {8, 0, true, 8},  {8, 1, true, 4},  {1, 1, true, 1},  {3, 1, true, 1}};
    ObjectRecord* curve =
        Make(ObjCurve, 0, {Curved(0, 0, {0, 0, 0}, {30, 0, 0}), Curved(60, 0, {0, 30, 0}, {0, 0, 0})});
    // Two rows of two points; only the first profile edge is curved.
    ObjectRecord* rows = Make(ObjCurve, 0,
                              {WithAux(At(0, 100, 0), {20, 0, 0}), At(40, 100, 0),
                               WithAux(At(0, 160, 0), {-20, 0, 0}), At(40, 160, 0)},
                              2);
    for (const Case& c : cases) {
        settings_->curveSteps = c.steps;
        gNavigating = c.navigating;
        ObjectRecord* object = c.profile ? rows : curve;
        // The two open rows have one edge each and two profile edges between them. One profile
        // edge is curved, so three straight segments come on top of its pieces: 8 steps give 11
        // segments.
        const size_t straight = c.profile ? 3 : 0;
        const std::vector<Segment> segments =
            Walk([&](HDC dc) { DrawObject(dc, object, nullptr, DrawAll, nullptr); });
        EXPECT_EQ(segments.size(), c.pieces + straight)
            << c.steps << " navigating " << int(c.navigating) << " profile " << c.profile;
        // The flag is global and would otherwise carry over to later tests.
        gNavigating = 0;
    }
}

// Inverting a pixel twice gives back its colour, so the second pass must touch exactly the same
// pixels as the first. The coloured block under the rectangle shows that this holds over other
// colours than white.
TEST_F(WireFrameTest, InvertedDrawingTwiceRestoresTheCanvasAndItsMode) {
    Canvas canvas(80, 60);
    HBRUSH brush = CreateSolidBrush(RGB(200, 30, 90));
    RECT block = {20, 5, 60, 40};
    FillRect(canvas.dc(), &block, brush);
    DeleteObject(brush);
    Make(ObjRectangle, 1, {At(10, 10, 0), At(50, 10, 0), At(50, 30, 0), At(10, 30, 0)});
    Make(ObjCurve, 0, {Curved(5, 50, {0, 0, 0}, {30, -30, 0}), Curved(70, 45, {30, 30, 0}, {0, 0, 0})});
    const std::vector<COLORREF> before = canvas.Pixels();
    SetROP2(canvas.dc(), R2_NOT);
    DrawLayers(canvas.dc(), &layer_, nullptr, DrawAll | DrawInverted, nullptr);
    // Without this check a walk that drew nothing would pass as well.
    EXPECT_NE(canvas.Pixels(), before);
    // The caller chose the inverting mode, and the walk must leave it in place for the second
    // pass.
    EXPECT_EQ(GetROP2(canvas.dc()), R2_NOT);
    DrawLayers(canvas.dc(), &layer_, nullptr, DrawAll | DrawInverted, nullptr);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(WireFrameTest, DrawabilityFollowsTheFlagsAndChildrenAreVisited) {
    ObjectRecord* group = Make(ObjGroup, 0, {At(0, 70, 0), At(30, 70, 0)});
    ObjectRecord* chosen = MakeLoose(ObjRectangle, 1,
                                     {At(0, 0, 0, 1), At(20, 0, 0, 1), At(20, 20, 0, 1), At(0, 20, 0, 1)});
    ObjectRecord* other = MakeLoose(ObjLine, 0, {At(50, 0, 0), At(60, 10, 0)});
    AddChild(group, chosen);
    AddChild(group, other);
    // The sums are in the order group line, rectangle, other line. Only the rectangle's points
    // carry the selected mark, yet the selected-only walk expects five segments, so the group
    // holding it is drawn too. Without flags nothing is drawn.
    struct Case {
        uint32_t flags;
        size_t segments;
    } cases[] = {{0, 0}, {DrawSelectedOnly, 1 + 4}, {DrawAll, 1 + 4 + 1}};
    for (const Case& c : cases) {
        const std::vector<Segment> segments =
            Walk([&](HDC dc) { DrawLayerObjects(dc, &layer_, nullptr, c.flags, nullptr); });
        EXPECT_EQ(segments.size(), c.segments) << c.flags;
    }
    // A hidden layer stays empty even with DrawAll.
    layer_.visible = 0;
    EXPECT_TRUE(Walk([&](HDC dc) { DrawLayers(dc, &layer_, nullptr, DrawAll, nullptr); }).empty());
}

TEST_F(WireFrameTest, TypesWithoutWireFrameStillDrawTheirChildren) {
    for (uint16_t type : {uint16_t(100), uint16_t(102), uint16_t(103), uint16_t(108), uint16_t(301),
                          uint16_t(ObjPicture)}) {
        // The holder is closed with three points and would give three edges if its type had a wire
        // frame, so a single segment can only be the child's line.
        ObjectRecord* holder = Make(type, 1, {At(0, 0, 0), At(30, 0, 0), At(30, 30, 0)});
        AddChild(holder, MakeLoose(ObjLine, 0, {At(50, 0, 0), At(60, 10, 0)}));
        const std::vector<Segment> segments =
            Walk([&](HDC dc) { DrawObject(dc, holder, nullptr, DrawAll, nullptr); });
        ASSERT_EQ(segments.size(), 1u) << type;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(segments[0].Key(), (Segment{50, 0, 60, 10}.Key())) << type;
        FreeObject(holder);
    }
}

TEST_F(WireFrameTest, PrintedLinesAreBlackAndMissTheScreen) {
    Canvas screen(64, 48), printer(64, 48);
    Make(ObjRectangle, 1, {At(10, 10, 0), At(50, 10, 0), At(50, 30, 0), At(10, 30, 0)});
    gOutputDC = printer.dc();
    gDrawToOutputDC = 1;
    // The walk is handed the screen context, but the output flag must send the lines to the
    // printer instead. The count of 120 is that of the same closed rectangle drawn on screen.
    DrawLayers(screen.dc(), &layer_, nullptr, DrawAll, nullptr);
    gDrawToOutputDC = 0;
    gOutputDC = nullptr;
    EXPECT_EQ(printer.Count(RGB(0, 0, 0)), 120);
    EXPECT_EQ(screen.Count(kWhite), 64 * 48);
}

TEST_F(WireFrameTest, FloorSlabIsDottedAndOpaqueOnlyInTheTopView) {
    // The red background shows between the dots only if the pen fills its gaps, which tells opaque
    // gaps from bare white canvas.
    constexpr COLORREF kBack = RGB(255, 0, 0);
    struct Case {
        bool top;
        bool dotted;
    } cases[] = {{true, true}, {false, false}};
    Make(ObjFloor, 1, {At(10, 0, 10), At(50, 0, 10), At(50, 0, 30), At(10, 0, 30)});
    for (const Case& c : cases) {
        c.top ? TopView() : FrontView();
        Canvas canvas(64, 48);
        SetBkColor(canvas.dc(), kBack);
        DrawLayers(canvas.dc(), &layer_, nullptr, DrawAll, nullptr);
        int wire = 0, gaps = 0;
        for (int x = 11; x < 50; ++x) {
            // From the top the slab's edge at z 10 falls on row 10. From the front all points have
            // y 0, so the slab is seen edge-on in row 0.
            const COLORREF at = canvas.At(x, c.top ? 10 : 0);
            wire += at == kWire;
            gaps += at == kBack;
        }
        EXPECT_EQ(gaps > 0, c.dotted) << c.top;
        // The samples run from x 11 to 49, which is 39 pixels, and each must be wire or background
        // colour. One white pixel would mean a transparent gap.
        EXPECT_EQ(wire + gaps, 39) << c.top;
        // Opaque gaps must not outlast the slab, or later dotted lines and text would paint their
        // background too.
        EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
    }
}

// At rest only the three edges of the closed body appear, not the wall's own line. With a move
// preview the wall's two points are drawn in its place; the zeroed drag adds no offset, so that
// line stays at (0, 0) to (40, 0).
TEST_F(WireFrameTest, WallDrawsThroughItsBodyUnlessDragged) {
    ObjectRecord* wall = Make(ObjWall, 0, {At(0, 0, 0), At(40, 0, 0)});
    ObjectRecord* body = MakeLoose(ObjFreeform, 1, {At(0, 5, 0), At(40, 5, 0), At(40, 15, 0)});
    body->secondBody = wall;
    wall->typeData = body;
    const std::vector<Segment> still =
        Walk([&](HDC dc) { DrawLayerObjects(dc, &layer_, nullptr, DrawAll, nullptr); });
    EXPECT_EQ(Keys(still), Keys({{0, 5, 40, 5}, {40, 5, 40, 15}, {40, 15, 0, 5}}));
    DragRecord drag{};
    const std::vector<Segment> dragged = Walk(
        [&](HDC dc) { DrawLayerObjects(dc, &layer_, nullptr, DrawAll | PreviewMove, &drag); });
    EXPECT_EQ(Keys(dragged), Keys({{0, 0, 40, 0}}));
}

TEST_F(WireFrameTest, PreviewTransformsMoveCopiesOnly) {
    ObjectRecord* line = Make(ObjLine, 0, {At(0, 0, 0, 1), At(10, 0, 0, 1)});
    // The drag is given in screen axes, and in the front plane it moves x and y: (0, 0) to (10, 0)
    // is drawn as (5, 7) to (15, 7).
    settings_->drawingPlane = PlaneFront;
    DragRecord drag{};
    drag.currentX = 5;
    drag.currentY = 7;
    const std::vector<Segment> moved =
        Walk([&](HDC dc) { DrawObject(dc, line, nullptr, DrawAll | PreviewMove, &drag); });
    EXPECT_EQ(Keys(moved), Keys({{5, 7, 15, 7}}));
    // The stored point has to keep its place, since a preview is drawn again and again with new
    // offsets and must not add them up.
    EXPECT_EQ(line->firstPoint->position[0], 0.0f);
}

TEST_F(WireFrameTest, LabelWithoutDimensionShowsZero) {
    ObjectRecord* label = Make(ObjDimensionLabel, 1, {});
    // The order is top, left, bottom, right, so the bottom-left corner is (10, 60) and the text
    // starts at (13, 57). At scale 2 that becomes (26, 114).
    const float box[4] = {20, 10, 60, 90};
    std::copy(box, box + 4, label->bounds2D);
    // The text starts 3 pixels right of and above the bottom-left corner;
    // printed, at the output scale.
    struct Case {
        bool printed;
        float scale;
    } cases[] = {{false, 1.0f}, {true, 2.0f}};
    for (const Case& c : cases) {
        Canvas screen(200, 140), printer(200, 140);
        if (c.printed) {
            gOutputDC = printer.dc();
            gOutputScaleX = gOutputScaleY = c.scale;
            gDrawToOutputDC = 1;
        }
        DrawObject(screen.dc(), label, nullptr, DrawAll, nullptr);
        gDrawToOutputDC = 0;
        gOutputDC = nullptr;
        const Canvas& inked = c.printed ? printer : screen;
        int minX = 1000, maxY = -1, ink = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 200; ++x)
                if (inked.At(x, y) != kWhite) minX = std::min(minX, x), maxY = std::max(maxY, y), ++ink;
        // Without ink the limits would still hold their starting values and say nothing.
        ASSERT_GT(ink, 0) << c.printed;
        EXPECT_GE(minX, int(13 * c.scale)) << c.printed;
        // The glyph may begin up to three pixels inside its cell, so the limits allow that much on
        // each axis.
        EXPECT_LE(minX, int(13 * c.scale) + 3) << c.printed;
        EXPECT_LE(maxY, int(57 * c.scale)) << c.printed;
        EXPECT_GE(maxY, int(57 * c.scale) - 3) << c.printed;
        if (c.printed) {
            EXPECT_EQ(screen.Count(kWhite), 200 * 140);
        }
    }

    DimensionLabelRecord* record =
        static_cast<DimensionLabelRecord*>(std::calloc(1, sizeof(DimensionLabelRecord)));
    // With an owner set the label draws nothing by itself, and the canvas must stay white.
    ObjectRecord owner{};
    record->owner = &owner;
    label->typeData = record;
    Canvas owned(100, 70);
    DrawObject(owned.dc(), label, nullptr, DrawAll, nullptr);
    EXPECT_EQ(owned.Count(kWhite), 100 * 70);
    // The owner lives on this stack frame, so the link is cut before the label can outlive it.
    record->owner = nullptr;
}

// Here the point count does not fit the outline count: five points in three rows, one point in
// two, three in four, or a count of zero. Each segment must still start and end on one of the
// object's own points. How many segments come out is left open.
TEST_F(WireFrameTest, MalformedRowsReadOnlyTheirOwnPoints) {
    struct Case {
        uint16_t outlineCount;
        int points;
    } cases[] = {{3, 5}, {0, 4}, {2, 1}, {4, 3}};
    for (const Case& c : cases) {
        ObjectRecord* object = Make(ObjPolygon, 1, {}, c.outlineCount);
        std::set<std::pair<int, int>> ends;
        for (int i = 0; i < c.points; ++i) {
            // Points on the curve (10i, i * i), such as (20, 4) and (30, 9), are all different, so
            // a stray end is easily told from a real one.
            const float at[3] = {float(10 * i), float(i * i), 0};
            AppendObjectPoint(CreatePoint(PointOrdinary, 0, 0, nullptr, at, nullptr, nullptr, object),
                              object);
            ends.insert({10 * i, i * i});
        }
        const std::vector<Segment> segments =
            Walk([&](HDC dc) { DrawObject(dc, object, nullptr, DrawAll, nullptr); });
        for (const Segment& s : segments) {
            EXPECT_TRUE(ends.count({s.x1, s.y1}) && ends.count({s.x2, s.y2})) << c.outlineCount;
        }
        FreeObject(object);
    }
}

// Touching at the edge counts: the box from 10 to 20 meets a rectangle starting at 20 but not one
// starting at 21. Zoom scales the box first, so at zoom 2 it spans 20 to 40 and the limit moves to
// 40.
TEST_F(WireFrameTest, ObjectTouchesRectUsesTheGrownZoomedBox) {
    ObjectRecord* object = Make(ObjRectangle, 1, {});
    const float box[4] = {10, 10, 20, 20};  // top, left, bottom, right
    std::copy(box, box + 4, object->bounds2D);
    ObjectRecord* dimension = Make(ObjLinearDimension, 0, {});
    struct Case {
        float zoom;
        RECT rect;
        bool touches;
    } cases[] = {{1.0f, {20, 20, 30, 30}, true},  {1.0f, {21, 21, 30, 30}, false},
                 {2.0f, {40, 40, 50, 50}, true},  {2.0f, {41, 41, 50, 50}, false},
                 {1.0f, {0, 0, 9, 9}, false},     {1.0f, {0, 0, 10, 10}, true}};
    for (const Case& c : cases) {
        settings_->zoom = c.zoom;
        EXPECT_EQ(ObjectTouchesRect(object, &c.rect), c.touches)
            << c.zoom << " " << c.rect.left << "," << c.rect.top;
        // The linear dimension has no points and no box set here, yet it must count as touching
        // every rectangle tried.
        EXPECT_TRUE(ObjectTouchesRect(dimension, &c.rect));
    }
    const RECT far = {500, 500, 600, 600};
    EXPECT_FALSE(ObjectTouchesRect(nullptr, &far));
    EXPECT_FALSE(ObjectTouchesRect(object, nullptr));
    // While printing, the rectangle no longer matters: even the far one counts as touched. This
    // comes last because the flag would make the earlier misses fail.
    gDrawToOutputDC = 1;
    EXPECT_TRUE(ObjectTouchesRect(object, &far));
}

// The starting value 7 shows whether the function wrote anything. Widths of one or less leave both
// offsets alone; wider lines give minus half the width, rounded towards zero, so 5 gives -2.
TEST_F(WireFrameTest, HalfWidthOffsetOnlyForWideLines) {
    struct Case {
        int16_t width, expected;
    } cases[] = {{1, 7}, {0, 7}, {-4, 7}, {2, -1}, {5, -2}};
    for (const Case& c : cases) {
        int16_t dx = 7, dy = 7;
        GetHalfWidthOffset(c.width, &dx, &dy);
        EXPECT_EQ(dx, c.expected) << c.width;
        EXPECT_EQ(dy, c.expected) << c.width;
    }
}

TEST_F(WireFrameTest, InvalidateDesignViewAsksForAFullRepaint) {
    HWND view = MakeView(120, 90);
    ASSERT_NE(view, nullptr);
    // A new window may already have an area waiting for repaint, so it is cleared first and
    // whatever appears later comes from the calls under test.
    ValidateRect(view, nullptr);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(view, &update, FALSE));
    // No view is active yet, so this call must do nothing to the window.
    InvalidateDesignView();
    EXPECT_FALSE(GetUpdateRect(view, &update, FALSE));
    gActiveDesignView = view;
    InvalidateDesignView();
    // The global is cleared before the assertions, so it cannot keep pointing at a window that is
    // about to be destroyed.
    gActiveDesignView = nullptr;
    ASSERT_TRUE(GetUpdateRect(view, &update, FALSE));
    RECT client;
    GetClientRect(view, &client);
    EXPECT_TRUE(EqualRect(&update, &client));
    DestroyWindow(view);
}

// Drawing the frame's text also disables its edit control. With the text tool current the frame
// draws nothing and the control stays enabled for typing, so both effects are checked against the
// same flag.
TEST_F(WireFrameTest, TextFramesDrawTheirTextUnlessTheTextToolIsCurrent) {
    HWND view = MakeView(240, 120);
    gActiveDesignView = view;
    const RECT r = {10, 10, 200, 50};
    HWND edit = CreateTextFrameEdit(TextFrameStyleOfAlignment(TextAlignLeft), r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, view);
    ASSERT_NE(edit, nullptr);
    SetWindowText(edit, "MMMM");
    ObjectRecord* frame = CreateTextFrameShape(&r, edit, &layer_);
    ASSERT_NE(frame, nullptr);
    struct Case {
        uint16_t tool;
        bool drawn;
    } cases[] = {{0xFFFF, true}, {261, false}};
    for (const Case& c : cases) {
        gCurrentTool = c.tool;
        // The round that draws leaves the control disabled, so each round starts by enabling it
        // again.
        EnableWindow(edit, TRUE);
        Canvas canvas(240, 120);
        DrawObject(canvas.dc(), frame, &r, DrawAll, nullptr);
        EXPECT_EQ(canvas.Count(kWhite) < 240 * 120, c.drawn) << c.tool;
        EXPECT_EQ(IsWindowEnabled(edit) == FALSE, c.drawn) << c.tool;
    }
    // The edit control is a child of the view and would go with it, so the frame that refers to it
    // is freed first.
    FreeObject(frame);
    DestroyWindow(view);
}

}  // namespace
