// The planar texture rule applied to the one held face vertex.
#include <gtest/gtest.h>

#include "model/texture_coords.h"

namespace {

TEST(VertexPlanarTexCoords, ThinnestPlaneOfTheBoxAndClamping) {
    struct Case {
        const char* what;
        // The axis with the smallest extent is dropped, and the other two are divided by their
        // extents. For the front case u = 5 / 10 = 0.5 and v = 10 / 40 = 0.25.
        float box[6];  // min y, x, z, max y, x, z
        FaceVertex vertex;
        float u, v;
    } cases[] = {
        {"flat in y: floor, (x, z)", {5, 0, 0, 5, 10, 20}, {2.5f, 9, 5, 0, 0, 0, 0}, 0.25f, 0.25f},
        {"flat in z: front, (x, y)", {0, 0, 3, 40, 10, 3}, {5, 10, 0, 0, 0, 0, 0}, 0.5f, 0.25f},
        {"flat in x: side, (z, y)", {0, 7, 0, 10, 7, 50}, {0, 4, 25, 0, 0, 0, 0}, 0.5f, 0.4f},
        {"a cube ties to the floor", {0, 0, 0, 10, 10, 10}, {3, 7, 1, 0, 0, 0, 0}, 0.3f, 0.1f},
        {"outside the box: clamped", {5, 0, 0, 5, 10, 20}, {-4, 0, 99, 0, 0, 0, 0}, 0.0f, 1.0f},
        {"a point: extents of 1", {2, 2, 2, 2, 2, 2}, {2.5f, 2.5f, 2.5f, 0, 0, 0, 0}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // The function takes its input from this global and writes u and v back into it, so it is
        // reloaded for each case.
        gHeldFaceVertex = c.vertex;
        AssignVertexPlanarTexCoords(c.box);
        EXPECT_FLOAT_EQ(gHeldFaceVertex.u, c.u) << c.what;
        EXPECT_FLOAT_EQ(gHeldFaceVertex.v, c.v) << c.what;
        // The position must survive, even where the coordinates were clamped.
        EXPECT_EQ(gHeldFaceVertex.x, c.vertex.x) << c.what;
    }
    // A null box only has to be survived.
    AssignVertexPlanarTexCoords(nullptr);
}

}  // namespace
