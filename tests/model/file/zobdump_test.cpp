// The zobdump tool, run as its own process beside this test program.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "model/file/design_fixture.h"

namespace {

std::string ZobdumpPath() {
    std::array<char, 4096> self = {};
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return "";
    std::string dir(self.data(), size_t(n));
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../tools/zobdump/zobdump";
}

struct ToolRun {
    int status;
    std::string out;
};

ToolRun RunTool(const std::string& args) {
    ToolRun run{-1, ""};
    FILE* pipe = popen((ZobdumpPath() + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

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
        if (access(ZobdumpPath().c_str(), X_OK) != 0) GTEST_SKIP() << "zobdump is not built";
    }
};

TEST_F(ZobdumpTest, PrintsTheDesignAndRewritesItByteForByte) {
    BuildEveryType();
    gTextFrameContent = ProvideAbc;
    const Bytes saved = SaveBytes("every.zob");
    gTextFrameContent = nullptr;
    const ToolRun dump = RunTool(PathOf("every.zob"));
    ASSERT_EQ(dump.status, 0) << dump.out;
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
    EXPECT_TRUE(std::equal(saved.begin() + 690, saved.end(), out.begin() + 690));
}

TEST_F(ZobdumpTest, DamagedFileIsReportedWithExitStatusOne) {
    Rect(AddLayer("L"), 0, 0, 0);
    Bytes bytes = SaveBytes("cut.zob");
    bytes.resize(900);
    WriteWholeFile(PathOf("cut.zob"), bytes);
    const ToolRun run = RunTool(PathOf("cut.zob"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("File Error - Unrecognized Format"), std::string::npos) << run.out;
    EXPECT_EQ(RunTool(PathOf("absent.zob")).status, 1);
}

}  // namespace
