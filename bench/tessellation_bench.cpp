// Tessellation of a face list of 20,000 fragments (24-corner caps and quads,
// one a node, as the OpenGL scene builds them) beside bare GLU tessellating
// the same polygons with empty callbacks, so the ratio can be read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "render3d/face_records.h"
#include "render3d/tessellation.h"

#include <GL/glu.h>

namespace {

// Both benchmarks process this many polygons per iteration, so their items-per-second figures can
// be compared directly.
constexpr int kFragments = 20000;
constexpr int kCapCorners = 24;

// Every other fragment a cap of 24 corners, the rest quads, spread over a view.
std::vector<std::vector<FaceVertex>> Polygons() {
    std::vector<std::vector<FaceVertex>> polygons;
    for (int i = 0; i < kFragments; ++i) {
        // Fragments fill rows of 200 at a pitch of 10, with z cycling from 0 to 16. Fragment 4321
        // lands in column 121 of row 21, at (1210, 210, 3).
        const float cx = float(i % 200) * 10.0f, cy = float(i / 200) * 10.0f, z = float(i % 17);
        std::vector<FaceVertex> v;
        if (i % 2 == 0) {
            for (int k = 0; k < kCapCorners; ++k) {
                // The step is 15 degrees and the last corner stands at 345, so the first corner is
                // not repeated.
                const double a = 2.0 * M_PI * k / kCapCorners;
                v.push_back(FaceVertex{float(cx + 4 * std::cos(a)), float(cy + 4 * std::sin(a)), z, 0, 0, 0, 0});
            }
        } else {
            // The upper edge lies 2 higher in z than the lower one, which tilts the quad yet keeps
            // its four corners in one plane.
            v = {FaceVertex{cx, cy, z, 0, 0, 0, 0}, FaceVertex{cx + 8, cy, z, 0, 0, 1, 0},
                 FaceVertex{cx + 8, cy + 3, z + 2, 0, 0, 1, 1}, FaceVertex{cx, cy + 3, z + 2, 0, 0, 0, 1}};
        }
        polygons.push_back(v);
    }
    return polygons;
}

// Links one node per polygon in the order given and returns the head, or null for an empty set.
// Each polygon needs at least one corner, because p[0].z is read for its fragment.
FaceNode* BuildList(const std::vector<std::vector<FaceVertex>>& polygons) {
    FaceNode* head = nullptr;
    FaceNode* tail = nullptr;
    for (const std::vector<FaceVertex>& p : polygons) {
        auto* v = static_cast<FaceVertex*>(std::malloc(p.size() * sizeof(FaceVertex)));
        for (size_t k = 0; k < p.size(); ++k) v[k] = p[k];
        float bounds[6];
        ComputeVertexArrayBounds(v, int32_t(p.size()), bounds);
        FaceNode* node = CreateFaceNode();
        node->firstFragment = CreateFaceFragment(v, int32_t(p.size()), 0, 0, 1, p[0].z, bounds);
        if (tail) {
            tail->next = node;
            node->prev = tail;
        } else {
            head = node;
        }
        tail = node;
    }
    return head;
}

// Building and freeing the list stay outside the timed part, and the list is made anew for each
// pass so that none starts from nodes already tessellated.
void BM_TessellateFaceList(benchmark::State& state) {
    const auto polygons = Polygons();
    for (auto _ : state) {
        state.PauseTiming();
        FaceNode* list = BuildList(polygons);
        state.ResumeTiming();
        TessellateFaceList(list, 0);
        state.PauseTiming();
        FreeFaceNodeChain(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFragments);
}
BENCHMARK(BM_TessellateFaceList)->Unit(benchmark::kMillisecond);

void GLAPIENTRY NoBegin(GLenum) {}
void GLAPIENTRY NoVertex(void*) {}
void GLAPIENTRY NoEnd() {}
void GLAPIENTRY NoEdgeFlag(GLboolean) {}
// GLU hands whatever is stored in out to the vertex callback as vertex data; NoVertex ignores its
// argument, so null is enough.
void GLAPIENTRY NoCombine(GLdouble*, void**, GLfloat*, void** out) { *out = nullptr; }
void GLAPIENTRY NoError(GLenum) {}

void BM_BareGluSamePolygons(benchmark::State& state) {
    const auto polygons = Polygons();
    // gluTessVertex takes doubles, so the float corners are converted before the timed loop: a cap
    // becomes 72 values and a quad 12.
    std::vector<std::vector<GLdouble>> coords;
    for (const auto& p : polygons) {
        std::vector<GLdouble> c;
        for (const FaceVertex& v : p) c.insert(c.end(), {v.x, v.y, v.z});
        coords.push_back(c);
    }
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(NoBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(NoVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(NoEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(NoCombine));
    gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(NoError));
    // With an edge flag callback registered, GLU emits separate triangles only, no fans or strips.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(NoEdgeFlag));
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, 0.0);
    for (auto _ : state) {
        for (auto& c : coords) {
            gluTessBeginPolygon(tess, nullptr);
            gluTessBeginContour(tess);
            // The pointer serves both as position and as vertex data. GLU may use it until
            // gluTessEndPolygon, so the vectors in coords must not be resized inside the loop.
            for (size_t k = 0; k < c.size(); k += 3) gluTessVertex(tess, &c[k], &c[k]);
            gluTessEndContour(tess);
            gluTessEndPolygon(tess);
        }
    }
    gluDeleteTess(tess);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFragments);
}
BENCHMARK(BM_BareGluSamePolygons)->Unit(benchmark::kMillisecond);

}  // namespace
