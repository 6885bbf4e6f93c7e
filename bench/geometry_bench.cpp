// Per-paint costs of the camera and the bounds: every edge of every object
// is projected on each paint, and boxes are recomputed after every edit.
#include <benchmark/benchmark.h>

#include <deque>

#include "model/bounds.h"
#include "model/camera.h"
#include "model/records.h"

namespace {

void BM_ProjectSegment(benchmark::State& state) {
    gPerspectiveOn = static_cast<uint8_t>(state.range(0));
    SetupViewTransform(20.0f, 330.0f, &gViewTrig[kTrigCosTilt], &gViewTrig[kTrigSinTilt],
                       &gViewTrig[kTrigCosTurn], &gViewTrig[kTrigSinTurn], gPerspectiveOn);
    float i = 0;
    for (auto _ : state) {
        float x1 = i, y1 = -20, z1 = 30, x2 = 40, y2 = i, z2 = -50;
        gClipStartCut = gClipEndCut = 0;
        ProjectSegment(&x1, &y1, &z1, &x2, &y2, &z2, gPerspectiveOn);
        benchmark::DoNotOptimize(x1 + y2);
        i += 0.25f;
    }
    gPerspectiveOn = 0;
}
BENCHMARK(BM_ProjectSegment)->Arg(0)->Arg(1);

// A closed curved outline of n points, each segment sampled for the box.
void BM_CurvedObjectBounds(benchmark::State& state) {
    std::deque<PointRecord> points(static_cast<size_t>(state.range(0)));
    ObjectRecord object{};
    object.type = ObjPolygon;
    object.closed = 1;
    PointRecord* prev = nullptr;
    float x = 0;
    for (PointRecord& p : points) {
        p.position[0] = x;
        p.position[1] = (static_cast<int>(x) % 7) * 3.0f;
        p.outTangent[1] = p.inTangent[1] = 5;
        p.prev = prev;
        if (prev) {
            prev->next = &p;
        } else {
            object.firstPoint = &p;
        }
        prev = &p;
        x += 10;
    }
    for (auto _ : state) {
        float box[6];
        SeedBox3D(box);
        ComputeObject3DBounds(&object, 0, box, 0);
        benchmark::DoNotOptimize(box[4]);
    }
}
BENCHMARK(BM_CurvedObjectBounds)->Arg(16)->Arg(256);

}  // namespace
