// The BSP-tree painter: classification, splitting, the eye clip, the
// reference view, and its pictures against the OpenGL render.
#include <cmath>
#include <vector>

#include "render3d/held/held_fixture.h"

namespace {

using Quad = std::vector<Vec3>;

// A polygon of the given vertices (reference-view coordinates), marked black.
BspPolygon* MakeBspPolygon(const std::vector<Vec3>& points, BspPolygon* list = nullptr) {
    auto* vertices = static_cast<BspVertex*>(std::malloc(points.size() * sizeof(BspVertex)));
    for (size_t i = 0; i < points.size(); ++i) vertices[i] = Vertex(points[i].x, points[i].y, points[i].z, BspEdgeBlack);
    const uint16_t grey[3] = {0x8080, 0x8080, 0x8080};
    // A polygon is given either as a vertex array with a null point, as here, or as the first
    // point of an outline with null vertices, as the reference-view test does.
    return AddPolygonToList(nullptr, int32_t(points.size()), list, vertices, grey);
}

// AddPolygonToList returns the head of the list and puts the new polygon at its end, so callers
// that extend a list use this to reach what they have just added. An empty list gives null.
BspPolygon* Last(BspPolygon* list) {
    while (list && list->next) list = list->next;
    return list;
}

// Screen points are truncated, so an outline may lie a pixel inside the
// edge OpenGL draws: pictures are compared two pixels away from edges.
constexpr int kOutlineBand = 2;

class BspTest : public HeldTest {
protected:
    // Builds, prepares and paints the quads (model corners) on a centred canvas.
    std::vector<uint32_t> PaintQuads(const std::vector<Quad>& quads, const std::vector<uint8_t>& greys) {
        for (size_t i = 0; i < quads.size(); ++i) {
            // Multiplying by 257 widens a byte to 16 bits by repeating it: 0x60 becomes 0x6060.
            const uint16_t c[3] = {uint16_t(greys[i] * 257), uint16_t(greys[i] * 257), uint16_t(greys[i] * 257)};
            const Quad& q = quads[i];
            const float p[4][3] = {{q[0].x, q[0].y, q[0].z}, {q[1].x, q[1].y, q[1].z}, {q[2].x, q[2].y, q[2].z},
                                   {q[3].x, q[3].y, q[3].z}};
            AddBspQuad(p[0], p[1], p[2], p[3], c);
        }
        // The order matters: building may split polygons, so the screen arrays are prepared
        // afterwards, for the final pieces, and painting needs those arrays.
        BuildBspTree(gBspPolygonList);
        PrepareBspScreenArrays(gBspPolygonList);
        PaintBspBackToFront(canvas_.dc(), gBspPolygonList);
        return canvas_.Pixels();
    }
    // The same quads drawn by OpenGL in shaded colours.
    std::vector<uint32_t> RenderQuadsGL(const std::vector<Quad>& quads, const std::vector<uint8_t>& greys) {
        FaceNode* list = nullptr;
        for (size_t i = 0; i < quads.size(); ++i) {
            std::vector<FaceVertex> seen;
            for (const Vec3& v : quads[i]) {
                const float p[3] = {v.x, v.y, v.z};
                seen.push_back(Seen(p));
            }
            list = AppendFaceNode(GreyNode(seen, greys[i]), list);
        }
        std::vector<uint32_t> frame = RenderGL(list);
        // The frame is already a vector of pixels, so the nodes can be freed before it is
        // returned.
        FreeFaceNodeChain(list);
        return frame;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        // Coordinates count from the centre of the picture, y downwards, and are not checked
        // against its borders.
        return pixels[size_t(y + kHeight / 2) * kWidth + x + kWidth / 2];
    }

    CentredCanvas canvas_;
};

TEST_F(BspTest, ClassifiesByRoundedDepthsAndPutsInPlaneFront) {
    BspPolygon* splitter = MakeBspPolygon({{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}});
    gBspPolygonList = splitter;
    // The depths follow trunc(depth + 0.5): 0.3 gives 0, 0.6 gives 1, -0.6 gives 0 and -1.6 gives
    // -1. Zero means in the plane, which counts as front, so a polygon spans only when it has
    // corners at 1 or more and at -1 or less.
    struct Case {
        float z0, z1;  // depths of the two halves of a square
        int32_t expected;
    } cases[] = {
        {5, 5, BspFront},      {-5, -5, BspBack},     {-5, 5, BspSpanning},
        {0.3f, 0.3f, BspFront},  // rounds into the plane
        {0.6f, 0.6f, BspFront},   {-0.6f, -0.6f, BspFront},  // trunc(-0.1) is 0: in the plane
        {-1.6f, -1.6f, BspBack},  {0.6f, -1.6f, BspSpanning},
    };
    for (const Case& c : cases) {
        // Corners 0 and 3, at x = -5, take z0 and the two at x = 5 take z1. Each case is appended
        // behind the splitter, which remains the head of the list.
        BspPolygon* p = Last(MakeBspPolygon({{-5, -5, c.z0}, {5, -5, c.z1}, {5, 5, c.z1}, {-5, 5, c.z0}}, gBspPolygonList));
        EXPECT_EQ(ClassifyPolygon(p, splitter), c.expected) << c.z0 << " " << c.z1;
    }
}

TEST_F(BspTest, SplitThroughTheMiddleKeepsTheFrontPartAndMarksTheSeams) {
    // The splitter is the plane x = 0; the front side is x > 0 here.
    BspPolygon* splitter = MakeBspPolygon({{0, -50, -50}, {0, 50, -50}, {0, 50, 50}, {0, -50, 50}});
    gBspPolygonList = splitter;
    BspPolygon* square = Last(MakeBspPolygon({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}, splitter));
    // A marker belongs to the edge that starts at its vertex, so vertex 1 marks the edge to vertex
    // 2.
    square->vertices[1].edgeMarker = BspEdgeGrey;  // (10, -10) -> (10, 10) stays grey
    ASSERT_EQ(ClassifyPolygon(square, splitter), BspSpanning);
    // The split changes square in place into the front part and returns the back part as a new
    // polygon.
    BspPolygon* other = SplitPolygon(square, splitter);
    ASSERT_NE(other, nullptr);

    struct Part {
        const BspPolygon* polygon;
        float sign;
    } parts[] = {{square, 1.0f}, {other, -1.0f}};
    for (const Part& part : parts) {
        const BspPolygon* p = part.polygon;
        // Each half keeps two of the square's corners and gains the two cut points (0, -10) and
        // (0, 10).
        ASSERT_EQ(p->vertexCount, 4);
        int seams = 0;
        for (int i = 0; i < 4; ++i) {
            const BspVertex& v = p->vertices[i];
            const BspVertex& w = p->vertices[(i + 1) % 4];
            // The sign mirrors the back part, so one check serves both: x >= 0 in front and x <= 0
            // behind.
            EXPECT_GE(v.x * part.sign, 0.0f);
            if (v.edgeMarker == BspEdgeSeam) {
                ++seams;
                EXPECT_EQ(v.x, 0.0f);
                EXPECT_EQ(w.x, 0.0f) << "the seam lies on the splitter";
            } else if (v.x == 10 && w.x == 10) {
                EXPECT_EQ(v.edgeMarker, BspEdgeGrey);
            } else {
                EXPECT_EQ(v.edgeMarker, BspEdgeBlack);
            }
        }
        // One edge of each half joins the two cut points and becomes the seam. The edges that were
        // cut short keep their black marker.
        EXPECT_EQ(seams, 1);
        EXPECT_EQ(p->facing, 0);
        // Both halves keep the square's winding, so their normals still point towards positive z.
        EXPECT_GT(p->plane[2], 0.0f);
        EXPECT_EQ(p->colour[2], 0x8080);
    }
    EXPECT_EQ(ClassifyPolygon(square, splitter), BspFront);
    EXPECT_EQ(ClassifyPolygon(other, splitter), BspBack);
    // The back part is freed by hand; the splitter and the square stay on gBspPolygonList.
    FreeBspTree(other);
}

TEST_F(BspTest, EdgeIsCutOnlyByASteepEnoughPlaneStrictlyBetweenItsEnds) {
    const float plane[4] = {1, 0, 0, 0};  // x = 0
    // With this plane the denominator is the change in x, 0.0998 in the first case and 0.1002 in
    // the second. The cut must also lie strictly between the ends: from -1 to 3 it falls a quarter
    // of the way along, while from 0 to 1 it falls on the start and is refused.
    struct Case {
        float x0, x1;
        uint8_t cut;
    } cases[] = {
        {-0.0499f, 0.0499f, 0},  // |den| just under 0.1
        {-0.0501f, 0.0501f, 1},  // just over
        {0.0f, 1.0f, 0},         // the cut on the start
        {-1.0f, 0.0f, 0},        // on the end
        {-1.0f, 3.0f, 1},        {2.0f, 3.0f, 0},  // the plane beyond the edge
    };
    for (const Case& c : cases) {
        const BspVertex a = Vertex(c.x0, 2, 3), b = Vertex(c.x1, 2, 3);
        BspVertex out = Vertex(9, 9, 9);
        EXPECT_EQ(IntersectEdgeWithPlane(&a, &b, plane, &out), c.cut) << c.x0 << " " << c.x1;
        if (c.cut) {
            EXPECT_NEAR(out.x, 0.0f, 1e-6f);
            EXPECT_EQ(out.y, 2.0f);
            EXPECT_EQ(out.z, 3.0f);
        }
    }
}

TEST_F(BspTest, ReversingKeepsEachEdgesMarker) {
    std::vector<BspVertex> v = {Vertex(0, 0, 0, 1), Vertex(1, 0, 0, 0), Vertex(1, 1, 0, 2), Vertex(0, 1, 0, 1)};
    // Markers by edge (from, to) before and after.
    auto markerOf = [&](float x0, float y0, float x1, float y1) {
        for (size_t i = 0; i < v.size(); ++i) {
            const BspVertex& a = v[i];
            const BspVertex& b = v[(i + 1) % v.size()];
            // An edge is found in either direction, since reversing swaps its ends. An edge that
            // got lost yields -1, which matches no marker.
            if ((a.x == x0 && a.y == y0 && b.x == x1 && b.y == y1) || (a.x == x1 && a.y == y1 && b.x == x0 && b.y == y0))
                return int(a.edgeMarker);
        }
        return -1;
    };
    const int edges[4][4] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}};
    int before[4];
    for (int e = 0; e < 4; ++e) before[e] = markerOf(edges[e][0], edges[e][1], edges[e][2], edges[e][3]);
    // Turning the array round is not enough, because each edge then starts at its other end. The
    // marker 1 of the edge from (0, 0) to (1, 0) sits on (0, 0) before and must sit on (1, 0)
    // afterwards.
    ReverseVertexOrder(v.data(), 4);
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[0].y, 1.0f);
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(markerOf(edges[e][0], edges[e][1], edges[e][2], edges[e][3]), before[e]) << "edge " << e;
}

TEST_F(BspTest, EdgesLeavingTheEyePlaneAreGrey) {
    gPerspectiveOn = 1;
    gPerspectiveScale = 1.0f;
    gPerspectiveDistance = 100.0f;
    // Model coordinates already (the identity camera): the far half lies behind the eye.
    BspPolygon* p = MakeBspPolygon({{-10, -10, 0}, {10, -10, 0}, {10, 10, 200}, {-10, 10, 200}});
    gBspPolygonList = p;
    ClipAndProjectPolygon(p);
    // The quad rises from z = 0 to 200 with the eye at 100. The two near corners stay, and each
    // sloping side adds one cut point, which makes four again.
    ASSERT_EQ(p->clippedCount, 4);
    EXPECT_EQ(p->hidden, 0);
    int grey = 0;
    for (int i = 0; i < 4; ++i) {
        const BspVertex& v = p->clippedVertices[i];
        const BspVertex& w = p->clippedVertices[(i + 1) % 4];
        if (v.edgeMarker != BspEdgeGrey) continue;
        ++grey;
        EXPECT_NEAR(v.z, w.z, 1e-3f) << "the grey edge runs along the eye plane";
    }
    EXPECT_EQ(grey, 1);

    // All corners lie at z = 150, beyond the eye at 100, so clipping leaves no vertex and the
    // polygon is marked hidden. It was made without a list and is therefore freed separately
    // below.
    BspPolygon* behind = MakeBspPolygon({{-10, -10, 150}, {10, -10, 150}, {10, 10, 150}});
    ASSERT_NE(behind->clippedVertices, nullptr);
    ClipAndProjectPolygon(behind);
    EXPECT_EQ(behind->clippedCount, 0);
    EXPECT_EQ(behind->hidden, 1);
    FreeBspTree(behind);
}

TEST_F(BspTest, EdgesAreDrawnBlackGreyOrNotByTheirMarkers) {
    BspPolygon* p = MakeBspPolygon({{10, 10, 0}, {30, 10, 0}, {30, 30, 0}, {10, 30, 0}});
    gBspPolygonList = p;
    ClipAndProjectPolygon(p);
    ASSERT_EQ(p->clippedCount, 4);
    // Top black, right grey, bottom none, left black, by the corner each edge starts at.
    for (int i = 0; i < 4; ++i) {
        // The corner is recognised by its screen position and not by its index, so the test does
        // not depend on where the clipped outline starts. screenPoints and clippedVertices share
        // their indices.
        const POINT& at = p->screenPoints[i];
        p->clippedVertices[i].edgeMarker = at.y == 10 ? (at.x == 10 ? BspEdgeBlack : BspEdgeGrey)
                                                      : (at.x == 30 ? BspEdgeSeam : BspEdgeBlack);
    }
    PaintBspPolygon(canvas_.dc(), p);
    const std::vector<uint32_t> pixels = canvas_.Pixels();
    // The exact shade is left open; the fill only has to differ from the white background.
    const uint32_t fill = At(pixels, 20, 20);
    EXPECT_NE(fill, 0xFFFFFFu);
    EXPECT_EQ(At(pixels, 20, 10), 0x000000u) << "top, marker 1";
    EXPECT_EQ(At(pixels, 30, 20), 0xC0C0C0u) << "right, marker 2";
    EXPECT_EQ(At(pixels, 10, 20), 0x000000u) << "left, marker 1";
    // On the unmarked edge the pixel may be fill or background, so only the two line colours are
    // ruled out.
    EXPECT_NE(At(pixels, 20, 30), 0x000000u) << "bottom, marker 0";
    EXPECT_NE(At(pixels, 20, 30), 0xC0C0C0u);
    EXPECT_EQ(At(pixels, 20, 29), fill);
}

TEST_F(BspTest, ReferenceViewIsUsedAndTheViewRestoredAfterEveryStep) {
    // These angles differ from the reference view's 20 and 330, so a step that forgot to restore
    // the view would be noticed.
    UseView(35.0f, 10.0f);
    gPerspectiveOn = 1;
    const float saved[4] = {gViewTrig[0], gViewTrig[1], gViewTrig[2], gViewTrig[3]};
    auto expectRestored = [&](const char* step) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(gViewTrig[i], saved[i]) << step;
        EXPECT_EQ(gPerspectiveOn, 1) << step;
    };
    const float q[4][3] = {{0, 0, 0}, {40, 0, 0}, {40, 30, 10}, {0, 30, 10}};
    const uint16_t colour[3] = {0xFFFF, 0, 0};
    AddBspQuad(q[0], q[1], q[2], q[3], colour);
    expectRestored("quad");

    // The corners went into the reference view without a perspective scale.
    float cosTilt, sinTilt, cosTurn, sinTurn;
    // The reference view is worked out into local variables; writing it to gViewTrig would spoil
    // the later checks for restored values.
    SetupViewTransform(20.0f, 330.0f, &cosTilt, &sinTilt, &cosTurn, &sinTurn, 0);
    ASSERT_NE(gBspPolygonList, nullptr);
    ASSERT_EQ(gBspPolygonList->vertexCount, 4);
    for (int i = 0; i < 4; ++i) {
        float x = q[i][0], y = q[i][1], z = q[i][2];
        // Perspective is off just for this rotation, because the stored corners carry no
        // perspective scale. It must be back on before the next expectRestored, which asks for 1.
        gPerspectiveOn = 0;
        RotatePointToView(&x, &y, &z, cosTilt, sinTilt, cosTurn, sinTurn, 0, 0, 0);
        gPerspectiveOn = 1;
        EXPECT_FLOAT_EQ(gBspPolygonList->vertices[i].x, x);
        EXPECT_FLOAT_EQ(gBspPolygonList->vertices[i].y, y);
        EXPECT_FLOAT_EQ(gBspPolygonList->vertices[i].z, z);
        EXPECT_EQ(gBspPolygonList->vertices[i].edgeMarker, BspEdgeBlack);
    }
    // The components are stored in another order than they are passed: the 0xFFFF given first is
    // found at index 1.
    EXPECT_EQ(gBspPolygonList->colour[0], 0);
    EXPECT_EQ(gBspPolygonList->colour[1], 0xFFFF);

    // The triangle lies at z = 50 and the quad ends at z = 10, so neither plane cuts the other.
    // The quad stays at the head of the list with its four corners, which the last loop relies on.
    ObjectRecord* triangle = MakePlainObject(ObjPolygon, 1, {{0, 0, 50}, {20, 0, 50}, {0, 20, 50}}, 0, &layer_);
    gBspPolygonList = AddPolygonToList(triangle->firstPoint, 3, gBspPolygonList, nullptr, colour);
    expectRestored("outline");
    BuildBspTree(gBspPolygonList);
    expectRestored("build");
    PrepareBspScreenArrays(gBspPolygonList);
    expectRestored("prepare");
    // Preparing turns the vertices from the reference view back to model units in place. The
    // tolerance allows for rounding on the way there and back.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(gBspPolygonList->vertices[i].x, q[i][0], 1e-3f) << "back in model units";
        EXPECT_NEAR(gBspPolygonList->vertices[i].y, q[i][1], 1e-3f);
        EXPECT_NEAR(gBspPolygonList->vertices[i].z, q[i][2], 1e-3f);
    }
    FreeObject(triangle);
}

TEST_F(BspTest, OutlinesAreSampledAtTheCurveSteps) {
    ObjectRecord* o = MakePlainObject(ObjPolygon, 1, {{0, 0, 0}, {30, 0, 0}, {0, 30, 0}}, 0, &layer_);
    struct Case {
        bool design, curved;
        uint16_t steps;
        int32_t vertices;
    } cases[] = {
        {true, false, 8, 3}, {true, true, 8, 2 + 8}, {true, true, 0, 2 + 1}, {false, true, 8, 2 + 10},
    };
    for (const Case& c : cases) {
        PointRecord* a = o->firstPoint;
        // The tangents at both ends of the first edge bend that edge alone; the other two stay
        // straight.
        a->outTangent[1] = a->next->inTangent[1] = c.curved ? 20.0f : 0.0f;
        settings_->curveSteps = c.steps;
        // Without an active document the setting of 8 is not used and the curve gets 10 steps.
        // With a setting of 0 it still gets one, which leaves the plain 3 vertices.
        gActiveDocument = c.design ? &document_ : nullptr;
        // The count goes in as the number of outline points and comes back as the number of
        // vertices.
        int32_t count = 3;
        BspVertex* v = TessellateOutline(a, &count);
        // The document is put back before the assertion, which could otherwise leave the test with
        // the pointer still null.
        gActiveDocument = &document_;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(count, c.vertices) << c.design << c.curved << c.steps;
        FreeVertexArray(v);
    }
    int32_t two = 2;
    // Two points enclose no area, so no array is made and there is nothing to free.
    EXPECT_EQ(TessellateOutline(o->firstPoint, &two), nullptr);
    FreeObject(o);
}

// Two quads that pass through each other: each covers the other on one side
// of x = 0.
TEST_F(BspTest, InterpenetratingQuadsMatchTheOpenGLRender) {
    // The second quad has z = x and meets the first, at z = 0, along x = 0. Larger z is nearer the
    // eye, so the second covers the first on the right and lies behind it on the left.
    const std::vector<Quad> quads = {
        {{-30, -20, 0}, {10, -20, 0}, {10, 20, 0}, {-30, 20, 0}},
        {{-10, -15, -10}, {30, -15, 30}, {30, 15, 30}, {-10, 15, -10}},
    };
    const std::vector<uint8_t> greys = {0x60, 0xD0};
    const std::vector<uint32_t> expected = RenderQuadsGL(quads, greys);
    const std::vector<uint32_t> actual = PaintQuads(quads, greys);
    size_t compared = 0;
    EXPECT_EQ(CompareAwayFromEdges(expected, actual, kOutlineBand, &compared), 0u);
    // A count of no differences means little if hardly anything was compared, so a minimum area is
    // required as well.
    EXPECT_GT(compared, 2000u);
    EXPECT_NE(At(expected, -5, 0), At(expected, 5, 0)) << "each quad in front on its side";

    // Outlines black where they show; no seam where the quads cut each other.
    EXPECT_EQ(At(actual, -20, -20), 0x000000u);
    EXPECT_EQ(At(actual, 20, 15), 0x000000u);
    // These pixels surround the line where the quads cut each other, well inside both outlines; a
    // seam drawn in black would show here.
    for (int y = -10; y <= 10; ++y)
        for (int x = -2; x <= 2; ++x) EXPECT_NE(At(actual, x, y), 0x000000u) << x << "," << y;
}

// Three strips, each over the next at one corner and under it at another:
// no order of whole polygons draws them right.
TEST_F(BspTest, CyclicOverlapMatchesTheOpenGLRender) {
    const float corners[3][2] = {{-30, 22}, {30, 22}, {0, -26}};
    std::vector<Quad> quads;
    for (int i = 0; i < 3; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 3];
        const float dx = b[0] - a[0], dy = b[1] - a[1], len = std::sqrt(dx * dx + dy * dy);
        const float ux = dx / len, uy = dy / len, nx = -uy * 5, ny = ux * 5;
        // Each strip is 10 wide and runs 6 past both corners. The first goes from (-30, 22) to
        // (30, 22), so it spans x from -36 to 36 and y from 17 to 27.
        const float sx = a[0] - ux * 6, sy = a[1] - uy * 6, ex = b[0] + ux * 6, ey = b[1] + uy * 6;
        // Every strip climbs from z = -15 to 15. The first is 72 long, so it passes its own
        // corners at -12.5 and 12.5. At each corner one strip ends high while the next starts low,
        // which closes the cycle.
        quads.push_back({{sx + nx, sy + ny, -15}, {ex + nx, ey + ny, 15}, {ex - nx, ey - ny, 15}, {sx - nx, sy - ny, -15}});
    }
    const std::vector<uint8_t> greys = {0x50, 0x90, 0xD0};
    const std::vector<uint32_t> expected = RenderQuadsGL(quads, greys);
    const std::vector<uint32_t> actual = PaintQuads(quads, greys);
    size_t compared = 0;
    EXPECT_EQ(CompareAwayFromEdges(expected, actual, kOutlineBand, &compared), 0u);
    EXPECT_GT(compared, 1000u);
    // At every corner the strip that ends there lies on top.
    for (int i = 0; i < 3; ++i) {
        const int x = int(corners[i][0]), y = int(corners[i][1]);
        // A corner lies 5 from the sides and 6 from the end of the strip on top, clear of that
        // strip's outline.
        EXPECT_EQ(At(actual, x, y), At(expected, x, y)) << "corner " << i;
    }
}

TEST_F(BspTest, FreeingTheListLeavesItEmpty) {
    const float q[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // The second quad stands in the plane x = 5 and crosses the first, so the tree has to branch.
    const float r[4][3] = {{5, -5, -5}, {5, 15, -5}, {5, 15, 5}, {5, -5, 5}};
    const uint16_t grey[3] = {0x8080, 0x8080, 0x8080};
    AddBspQuad(q[0], q[1], q[2], q[3], grey);
    AddBspQuad(r[0], r[1], r[2], r[3], grey);
    BuildBspTree(gBspPolygonList);
    // Without a child the freeing below would only walk a plain list and prove nothing about the
    // tree.
    ASSERT_TRUE(gBspPolygonList->frontChild || gBspPolygonList->backChild);
    PrepareBspScreenArrays(gBspPolygonList);
    FreeBspPolygonList();
    EXPECT_EQ(gBspPolygonList, nullptr);
}

}  // namespace
