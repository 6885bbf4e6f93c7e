// The 2D DXF export of the 10,000-object view design, one run, beside a bare
// snprintf loop writing the same LINE records (numbers taken from the
// export's own file) to a buffered stdio file; the counters give the ratio.
// Run with CARVETTE_BACKEND=headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/vector_export.h"
#include "model/output_redirection.h"
#include "resources/editor_resources.h"
#include "views_design.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// x1, y1, x2, y2 of every LINE record (the y values as written).
std::vector<float> LineNumbers(const std::string& path) {
    // The file is a run of line pairs, a group code and then its value. An empty `code` means that
    // the next line is a code; otherwise the line is the value belonging to it.
    std::ifstream in(path, std::ios::binary);
    std::vector<float> numbers;
    std::string line, code;
    bool inLine = false;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return, which would make the comparison with "LINE" fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (code.empty()) {
            // A blank code line is stored as a space, since an empty string would make the value
            // line pass for the next code and shift all later pairs by one. atoi turns the space
            // into group 0.
            code = line.empty() ? " " : line;
            continue;
        }
        const int group = std::atoi(code.c_str());
        // Group 0 opens a new entity, so coordinates count from a LINE up to the next group 0, and
        // those of other entities are passed over.
        if (group == 0) inLine = line == "LINE";
        else if (inLine && (group == 10 || group == 20 || group == 11 || group == 21))
            numbers.push_back(std::stof(line));
        code.clear();
    }
    return numbers;
}

// The same records through snprintf and fwrite.
void WriteWithSnprintf(const std::string& path, const std::vector<float>& n) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    char record[512];
    // Comparing i + 3 with the size drops an incomplete last group and also copes with an empty
    // list.
    for (size_t i = 0; i + 3 < n.size(); i += 4) {
        // The largest float prints as at most 45 characters with %0.4f, so four of them and the 57
        // fixed characters come to 237. The record is therefore never truncated, and the length
        // can serve as the byte count for fwrite.
        const int length = std::snprintf(record, sizeof record,
                                         "0\r\nLINE\r\n10\r\n%0.4f\r\n20\r\n%0.4f\r\n30\r\n0.0000\r\n"
                                         "11\r\n%0.4f\r\n21\r\n%0.4f\r\n31\r\n0.0000\r\n",
                                         double(n[i]), double(n[i + 1]), double(n[i + 2]), double(n[i + 3]));
        std::fwrite(record, 1, size_t(length), out);
    }
    std::fclose(out);
}

void BM_DxfExportAgainstSnprintf(benchmark::State& state) {
    DocumentContext document{};
    LayerRecord* layer = views_design::StartDocument(&document);
    views_design::Build(layer);
    RegisterDxfTemplates();
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DxfBenchView";
    RegisterClass(&wc);
    gActiveDesignView = CreateWindow("DxfBenchView", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                                     nullptr);
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string exported = folder + "/dxf_export_bench.dxf", baseline = folder + "/dxf_export_bench.txt";
    double exportSeconds = 0, baselineSeconds = 0;
    size_t lines = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // The flag is raised just for the call and lowered again, so that it does not leak into
        // other exports in this process.
        gExportDxf2D = 1;
        ExportDrawingToFile(kExportDxf, exported.c_str());
        gExportDxf2D = 0;
        exportSeconds = SecondsSince(start);
        state.SetIterationTime(exportSeconds);

        // Parsing the exported file falls between the two timed spans and counts towards neither.
        const std::vector<float> numbers = LineNumbers(exported);
        lines = numbers.size() / 4;
        const Clock::time_point base = Clock::now();
        WriteWithSnprintf(baseline, numbers);
        baselineSeconds = SecondsSince(base);
    }
    // The counters keep the values of the last iteration, which is the sole one because the
    // registration asks for one.
    state.counters["lines"] = double(lines);
    state.counters["snprintf_ms"] = baselineSeconds * 1000.0;
    state.counters["ratio"] = baselineSeconds > 0 ? exportSeconds / baselineSeconds : 0.0;
    std::filesystem::remove(exported);
    std::filesystem::remove(baseline);
    // The global is cleared along with the window, so that it does not keep a dead handle.
    DestroyWindow(gActiveDesignView);
    gActiveDesignView = nullptr;
}
BENCHMARK(BM_DxfExportAgainstSnprintf)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
