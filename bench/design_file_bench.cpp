// Saving and opening a large design (1,000 objects of 100 points) through the
// file and through the memory stream, beside a bare pass that byte-swaps as
// many 32-bit words as the design file holds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/design_reader.h"
#include "model/design_writer.h"
#include "model/document.h"
#include "model/layers.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/stream.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kPoints = 100;

// Constructing one makes its document the global active one and fills it; destroying one empties
// the layers before freeing the settings, deletes the file and clears the global pointer. Two must
// not be alive at once: both would claim gActiveDocument and, since the path depends only on the
// process id, the same file.
struct LargeDesign {
    DocumentContext doc = {};
    std::string path;

    LargeDesign() {
        doc.undoAction = UndoNone;
        doc.settings = NewDesignSettings();
        gActiveDocument = &doc;
        gShowFormatErrorBox = nullptr;
        path = "/tmp/design_file_bench_" + std::to_string(getpid()) + ".zob";
        Fill();
    }
    ~LargeDesign() {
        Clear();
        std::free(doc.settings);
        std::remove(path.c_str());
        gActiveDocument = nullptr;
    }
    // The loop ends because deleting the first layer moves doc.firstLayer on to the next one, and
    // to null after the last.
    void Clear() {
        while (doc.firstLayer) DeleteLayer(doc.firstLayer);
    }
    void Fill() {
        Clear();
        LayerRecord* layer = CreateLayer("Bench", 1, 1, nullptr);
        AppendLayer(layer);
        const uint16_t colour[3] = {100, 200, 300};
        const float box[4] = {0, 0, 0, 0};
        for (int i = 0; i < kObjects; ++i) {
            ObjectRecord* o = CreateObject(ObjPolygon, 1, 0, colour, colour, 1.0f, 1, 2, box, nullptr,
                                           nullptr, nullptr, layer, nullptr);
            o->outlineCount = 1;
            for (int j = 0; j < kPoints; ++j) {
                // Object 3, point 5 lands at (3, 5, 8), so the points of one object differ from
                // each other.
                const float p[3] = {float(i), float(j), float(i + j)};
                // Selected, so that the memory stream (Copy) writes them too.
                AppendObjectPoint(CreatePoint(PointOrdinary, 1, 0, nullptr, p, nullptr, nullptr, o), o);
            }
            AddObjectToLayer(o, layer);
        }
    }
};

void BM_WriteDesignFile(benchmark::State& state) {
    LargeDesign design;
    for (auto _ : state) benchmark::DoNotOptimize(WriteDesignFile(design.path.c_str()));
}
BENCHMARK(BM_WriteDesignFile)->Unit(benchmark::kMillisecond);

void BM_ReadDesignFile(benchmark::State& state) {
    LargeDesign design;
    // Written once outside the timed loop, so that the reads have a file to open and the timing
    // holds no writing.
    WriteDesignFile(design.path.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(ReadDesignFile(design.path.c_str()));
}
BENCHMARK(BM_ReadDesignFile)->Unit(benchmark::kMillisecond);

void BM_WriteMemoryStream(benchmark::State& state) {
    LargeDesign design;
    for (auto _ : state) {
        // Dropping the buffer here puts the cost of building it up again into the timing of each
        // pass.
        ReleaseStreamBuffer();
        gStreamMemoryMode = 1;
        gStreamOffset = 0;
        benchmark::DoNotOptimize(WriteDesignRecords());
        gStreamMemoryMode = 0;
        gStreamOffset = 0;
    }
    // The size comes from the last pass and is read before the buffer is released below.
    state.SetBytesProcessed(int64_t(state.iterations()) * gStreamBufferSize);
    ReleaseStreamBuffer();
}
BENCHMARK(BM_WriteMemoryStream)->Unit(benchmark::kMillisecond);

void BM_ReadMemoryStream(benchmark::State& state) {
    LargeDesign design;
    ReleaseStreamBuffer();
    gStreamMemoryMode = 1;
    gStreamOffset = 0;
    WriteDesignRecords();
    // Writing and reading share gStreamOffset, so it goes back to 0 before the records are read.
    gStreamOffset = 0;
    for (auto _ : state) {
        // Untimed preparation: the objects read in the previous pass are removed and an empty
        // layer takes their place, so the design does not grow from pass to pass. The offset must
        // return to 0 as well, or a second pass would start where the first one stopped.
        state.PauseTiming();
        design.Clear();
        AppendLayer(CreateLayer("Paste", 1, 1, nullptr));
        gStreamMemoryMode = 1;
        gStreamOffset = 0;
        ClearStreamError();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadDesignRecords());
    }
    gStreamMemoryMode = 0;
    gStreamOffset = 0;
    ReleaseStreamBuffer();
}
BENCHMARK(BM_ReadMemoryStream)->Unit(benchmark::kMillisecond);

// The floor under both: swapping every 32-bit word of a file of that size.
void BM_SwapWordsOfDesignSize(benchmark::State& state) {
    // 956 bytes outside the objects plus 1000 * (2 + 77 + 4 + 7700) make 7,783,956 bytes, which is
    // exactly 1,945,989 words.
    const size_t words = (10 + 680 + 264 + size_t(kObjects) * (2 + 77 + 4 + kPoints * 77) + 2) / 4;
    std::vector<uint32_t> data(words);
    for (size_t i = 0; i < words; ++i) data[i] = uint32_t(i * 2654435761u);
    for (auto _ : state) {
        for (uint32_t& w : data) w = SwapU32Bytes(w);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(words * 4));
}
BENCHMARK(BM_SwapWordsOfDesignSize)->Unit(benchmark::kMillisecond);

}  // namespace
