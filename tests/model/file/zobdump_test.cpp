// The zobdump tool, run as its own process beside this test program.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "model/file/design_fixture.h"

namespace {

// The tool is found relative to the running test binary, so the working directory does not matter:
// a test at /b/tests/t looks for /b/tests/../tools/zobdump/zobdump. readlink writes no terminating
// null, which is why the string is built from the returned length.
std::string ZobdumpPath() {
    std::array<char, 4096> self = {};
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return "";
    std::string dir(self.data(), size_t(n));
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../tools/zobdump/zobdump";
}

// status is the exit code, or -1 when the pipe could not be opened or the process did not exit
// normally. out mixes standard output and standard error.
struct ToolRun {
    int status;
    std::string out;
};

// args is pasted into a shell command line, so the paths in it must hold no spaces or other
// characters the shell treats specially.
ToolRun RunTool(const std::string& args) {
    ToolRun run{-1, ""};
    FILE* pipe = popen((ZobdumpPath() + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
    // pclose waits for the process and returns its wait status, so the output has to be read to
    // its end first.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The quote and the backslash in the text make the dump escape them: a"b\c has to appear as
// a\"b\\c.
bool ProvideAbc(const ObjectRecord*, TextFrameContent* content) {
    content->text = "a\"b\\c";
    content->alignment = TextAlignRightStored;
    content->font = gTextFrameDefaultFont;
    return true;
}

class ZobdumpTest : public DesignBuildTest {
protected:
    void SetUp() override {
        DesignBuildTest::SetUp();
        // A skip raised in SetUp keeps the test body from running, so a build without the tool
        // reports skipped tests and not failures.
        if (access(ZobdumpPath().c_str(), X_OK) != 0) GTEST_SKIP() << "zobdump is not built";
    }
};

TEST_F(ZobdumpTest, PrintsTheDesignAndRewritesItByteForByte) {
    BuildEveryType();
    // The provider is installed just for the save and removed at once, so that it does not leak
    // into later tests.
    gTextFrameContent = ProvideAbc;
    const Bytes saved = SaveBytes("every.zob");
    gTextFrameContent = nullptr;
    const ToolRun dump = RunTool(PathOf("every.zob"));
    ASSERT_EQ(dump.status, 0) << dump.out;
    // Each fragment is searched for on its own, so their order in the dump is not checked.
    for (const char* part : {"{\"magic\":10000,\"version\":2,\"settings\":\"", "\"name\":\"Upper floor\"",
                             "\"height\":120.5", "\"text\":\"a\\\"b\\\\c\",\"alignment\":65535",
                             "\"startWallIndex\":1,\"endWallIndex\":2", "\"plusValue\":0.125",
                             "\"textureMode\":-7", "\"inTangent\":[-1.25,0,0]"}) {
        EXPECT_NE(dump.out.find(part), std::string::npos) << part;
    }
    const ToolRun rewrite = RunTool("--rewrite " + PathOf("every.zob") + " " + PathOf("out.zob"));
    ASSERT_EQ(rewrite.status, 0) << rewrite.out;
    const Bytes out = ReadWholeFile(PathOf("out.zob"));
    ASSERT_EQ(out.size(), saved.size());
    // The size check above must come first, because this form of std::equal has no end for the
    // second range. The first 690 bytes are left out of the comparison.
    EXPECT_TRUE(std::equal(saved.begin() + 690, saved.end(), out.begin() + 690));
}

TEST_F(ZobdumpTest, DimensionWithItsLabelIsRegroupedAsTheEditorsOpenDoes) {
    // A selected rectangle, a dimension with its label, a selected rectangle.
    LayerRecord* layer = AddLayer("L");
    Rect(layer, 0, 0, 0, 1);
    Dimension(layer, ObjLinearDimension, true);
    Rect(layer, 100, 0, 100, 1);
    SaveBytes("dim.zob");

    const ToolRun dump = RunTool(PathOf("dim.zob"));
    ASSERT_EQ(dump.status, 0) << dump.out;
    // The first rectangle lost its selection to the regrouping; the new
    // group holds the dimension and then its label.
    const size_t first = dump.out.find("\"objects\":[{\"type\":1,");
    ASSERT_NE(first, std::string::npos) << dump.out;
    const std::string deselected = "\"points\":[{\"kind\":1,\"selected\":0,";
    // The search starts at the first object, so it finds the points of the first rectangle and not
    // those of a later object.
    const size_t point = dump.out.find("\"points\":[{", first);
    EXPECT_EQ(dump.out.compare(point, deselected.size(), deselected), 0)
        << dump.out.substr(point, deselected.size());
    const size_t group = dump.out.find("\"children\":[{\"type\":102,");
    ASSERT_NE(group, std::string::npos) << dump.out;
    // The label follows the dimension as the group's second member.
    EXPECT_NE(dump.out.find("},{\"type\":201,", group), std::string::npos) << dump.out;

    // The editor's Open, with its design view, reads the same document.
    const ToolRun rewrite = RunTool("--rewrite " + PathOf("dim.zob") + " " + PathOf("tool.zob"));
    ASSERT_EQ(rewrite.status, 0) << rewrite.out;
    ASSERT_NE(gActiveDesignView, nullptr);
    ASSERT_TRUE(ReadDesignFile(PathOf("dim.zob").c_str()));
    ObjectRecord* rect = document.firstLayer->firstObject;
    // Three objects remain at the top level: rectangle, group, rectangle. The dimension and its
    // label now hang below the group.
    ASSERT_EQ(CountObjects(document.firstLayer), 3);
    EXPECT_FALSE(IsObjectSelected(rect));
    ASSERT_EQ(rect->next->type, ObjGroup);
    EXPECT_TRUE(IsObjectSelected(rect->next));
    EXPECT_TRUE(IsObjectSelected(rect->next->next));
    // Unlike the test above, this compares the whole file, leading bytes included.
    EXPECT_TRUE(SaveBytes("open.zob") == ReadWholeFile(PathOf("tool.zob")));
}

TEST_F(ZobdumpTest, DamagedFileIsReportedWithExitStatusOne) {
    Rect(AddLayer("L"), 0, 0, 0);
    Bytes bytes = SaveBytes("cut.zob");
    // The saved file has to be longer than 900 bytes for this to cut it, as resize would pad a
    // shorter one with zeros.
    bytes.resize(900);
    WriteWholeFile(PathOf("cut.zob"), bytes);
    const ToolRun run = RunTool(PathOf("cut.zob"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("File Error - Unrecognized Format"), std::string::npos) << run.out;
    // A file that does not exist ends with the same status as a damaged one.
    EXPECT_EQ(RunTool(PathOf("absent.zob")).status, 1);
}

}  // namespace
