// Our own library objects: make_objects run as its own process into a scratch
// data folder, its designs read back with zobdump.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;

// Runs the library's command line tools as child processes and checks the files they leave. The
// tools are found relative to the running test binary, RunCommand collects their exit status and
// output, DesignBox turns dumped JSON into a bounding box and an object count, and PreviewPixel
// reads colours straight from bitmap bytes. The test empties a scratch folder, creates the
// category folders, runs make_objects once, then checks each object's design, description file and
// preview.
std::string ToolPath(const char* name) {
    std::array<char, 4096> self = {};
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return "";
    // readlink adds no terminator, so the string is built from the returned length.
    std::string dir(self.data(), size_t(n));
    // Cutting at the last slash leaves the binary's folder: /b/tests/run becomes /b/tests, and
    // zobdump is looked for at /b/tests/../tools/zobdump/zobdump.
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../tools/" + name + "/" + name;
}

struct ToolRun {
    // Stays -1 when the command could not be started or did not exit normally, so comparing with 0
    // covers those cases too.
    int status = -1;
    std::string out;
};

ToolRun RunCommand(const std::string& command) {
    ToolRun run;
    // Error output is merged into the pipe, so a failed assertion can print the tool's own
    // message.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // Called after the output has been read to its end; closing earlier could cut off a child that
    // is still writing.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The box of every point of a design, in model units (6 a world inch at the
// default drawing scale; y grows downward).
struct Box {
    // The limits start inverted, so the first point sets both. With no points at all, min stays
    // above max.
    float min[3] = {1e30f, 1e30f, 1e30f};
    float max[3] = {-1e30f, -1e30f, -1e30f};
    int objects = 0;
};

Box DesignBox(const std::string& json) {
    Box box;
    // Matches compact JSON: three numbers with no spaces between them. A change in how zobdump
    // prints numbers has to be followed here, or points drop out of the box.
    const std::regex position("\"position\":\\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\\]");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), position); it != std::sregex_iterator(); ++it)
        for (int axis = 0; axis < 3; ++axis) {
            // Group 0 is the whole match, so the coordinates are groups 1 to 3.
            const float v = std::stof((*it)[axis + 1].str());
            box.min[axis] = std::min(box.min[axis], v);
            box.max[axis] = std::max(box.max[axis], v);
        }
    const std::string type = "{\"type\":";
    // An object is counted where "type" is its first key, directly after the brace. Searching on
    // from at + 1 keeps the same place from being found twice.
    for (size_t at = json.find(type); at != std::string::npos; at = json.find(type, at + 1)) ++box.objects;
    return box;
}

COLORREF PreviewPixel(const std::vector<char>& file, int x, int y) {
    // The pixels follow a 54-byte header, bottom row first. A row is 50 x 3 = 150 bytes padded to
    // 152, so pixel (0, 0) at the top left starts at 54 + 49 x 152 = 7502.
    const auto* p = reinterpret_cast<const uint8_t*>(&file[54 + size_t(49 - y) * 152 + size_t(x) * 3]);
    return RGB(p[2], p[1], p[0]);
}

TEST(LibraryContent, TheToolWritesOurFourObjectsCentredOnTheFloor) {
    const std::string tool = ToolPath("make_objects"), zobdump = ToolPath("zobdump");
    if (access(tool.c_str(), X_OK) != 0 || access(zobdump.c_str(), X_OK) != 0)
        GTEST_SKIP() << "make_objects or zobdump is not built";
    const char* out = std::getenv("CARVETTE_TEST_OUTPUT");
    const fs::path data = fs::path(out && *out ? out : "/tmp") / "library-content";
    // Files left from an earlier run are removed, so they cannot stand in for ones the tool failed
    // to write.
    fs::remove_all(data);
    for (const char* folder : {"Dining/Tables", "Dining/Chairs", "Lighting/Table", "Exterior/Planters"})
        fs::create_directories(data / "Objects" / folder);
    const ToolRun made = RunCommand("CARVETTE_BACKEND=headless " + tool + " " + data.string());
    ASSERT_EQ(made.status, 0) << made.out;

    const struct {
        const char* base;
        const char* name;
        float width, depth, height;  // inches
        int objects;
    } objects[] = {
        {"Dining/Tables/DiningTable", "Dining Table", 60, 36, 30, 5},
        {"Dining/Chairs/DiningChair", "Dining Chair", 18, 18, 36, 8},
        {"Lighting/Table/TableLamp", "Table Lamp", 14, 14, 19.2f, 3},
        {"Exterior/Planters/StonePlanter", "Stone Planter", 18, 18, 27, 3},
    };
    for (const auto& o : objects) {
        SCOPED_TRACE(o.base);
        const std::string base = (data / "Objects" / o.base).string();
        const ToolRun dump = RunCommand(zobdump + " " + base + ".ZOB");
        ASSERT_EQ(dump.status, 0) << dump.out;
        const Box box = DesignBox(dump.out);
        EXPECT_EQ(box.objects, o.objects);
        // Sizes may be off by 0.6 inch, or 3.6 units: the 60-inch table must measure 360 give or
        // take 3.6.
        const float inch = 6.0f, tolerance = 0.6f * inch;
        EXPECT_NEAR(box.max[0] - box.min[0], o.width * inch, tolerance);
        EXPECT_NEAR(box.max[2] - box.min[2], o.depth * inch, tolerance);
        // The two limits cancel out when the object is centred; their sum is twice the offset of
        // its centre.
        EXPECT_NEAR(box.min[0] + box.max[0], 0, tolerance) << "centred across";
        EXPECT_NEAR(box.min[2] + box.max[2], 0, tolerance) << "centred in depth";
        EXPECT_FLOAT_EQ(box.max[1], 0) << "standing on the floor";
        // Up is negative, so the 30-inch table reaches -180.
        EXPECT_NEAR(box.min[1], -o.height * inch, 0.01f);

        char text[128] = "";
        GetPrivateProfileString("Description", "ObjectName", "Done", text, sizeof text, (base + ".zod").c_str());
        EXPECT_STREQ(text, o.name);
        GetPrivateProfileString("Description", "ObjectDescription", "Done", text, sizeof text,
                                (base + ".zod").c_str());
        // "Done" is the fallback handed in for a missing key, so any other text proves that the
        // description was written.
        EXPECT_STRNE(text, "Done");
        EXPECT_EQ(GetPrivateProfileInt("Custom", "Option", 0, (base + ".zod").c_str()), 0u) << "not deletable";

        std::ifstream in(base + ".zpv", std::ios::binary);
        const std::vector<char> preview((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The size is asserted before PreviewPixel indexes into the bytes without a check of its
        // own.
        ASSERT_EQ(preview.size(), 7654u);
        EXPECT_EQ(PreviewPixel(preview, 0, 0), RGB(206, 217, 251));
        EXPECT_EQ(PreviewPixel(preview, 49, 49), RGB(206, 217, 251));
        int drawn = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) drawn += PreviewPixel(preview, x, y) != RGB(206, 217, 251);
        EXPECT_GT(drawn, 150) << "the object shows in its preview";
    }
    // Not reached when an assertion above ends the test, so the files of a failed run stay until
    // the next one.
    fs::remove_all(data);
}

}  // namespace
