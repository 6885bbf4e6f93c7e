/*
 * Checks that WinExec starts programs from the program folder only, whatever path the command puts
 * in front. The programs are shell scripts that SetUp's folder or a folder beside it holds, and
 * their effect is seen through files they write, since WinExec does not wait for them.
 */
#include "kernel_test_support.h"

#include "platform/internal/kernel.h"

#include <chrono>
#include <thread>

namespace {

class WinExecTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        MakeFolder("bin");
        PlatformSetProgramFolder((root + "/bin").c_str());
    }
    static void MakeScript(const std::string& path, const std::string& body) {
        WriteText(path, "#!/bin/sh\n" + body);
        ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    }
    // Waits in real time for a file the started program writes last.
    static std::string WaitFor(const std::string& path) {
        // At most 1000 waits of 10 ms, about ten seconds; after that ReadText returns its marker
        // for a missing file and the comparison fails.
        for (int i = 0; i < 1000 && !Exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadText(path);
    }
};

TEST_F(WinExecTest, StartsTheProgramBesideTheExecutableWithSplitArguments) {
    // The output is written to out.tmp and then renamed, so out.txt is complete as soon as WaitFor
    // sees it.
    MakeScript(root + "/bin/Papyrel",
               "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > out.tmp\n"
               "mv out.tmp out.txt\n");
    MakeFolder("my data");
    // The script starts with pwd, so its first output line shows that it runs in the caller's
    // directory and not in bin.
    ASSERT_EQ(chdir("my data"), 0);
    // The working-directory path in front is unquoted, holds a blank and is
    // not where the program lives; ".EXE" is not part of the file name.
    std::string command = root + "/my data\\PAPYREL.EXE one \"two words\" back\\slash say\\\"hi ";
    UINT result = WinExec(command.c_str(), 1);
    // WinExec reports success with a value above 31; smaller values are error codes.
    EXPECT_GT(result, 31u);
    EXPECT_EQ(WaitFor("out.txt"), root + "/my data\none\ntwo words\nback\\slash\nsay\"hi\n");
}

TEST_F(WinExecTest, ProgramsElsewhereOrMissingAreNotStarted) {
    MakeFolder("elsewhere");
    MakeScript(root + "/elsewhere/Other", "touch ran.txt\n");
    WriteText(root + "/bin/Plain", "not a program");
    // Other and sh can run, so they are refused for their place alone. Plain lies in the right
    // folder but is no executable, hence the different code.
    struct Case {
        std::string command;
        UINT expected;
    } cases[] = {
        {"Papyrel.EXE ", ERROR_FILE_NOT_FOUND},
        {root + "/elsewhere/Other", ERROR_FILE_NOT_FOUND},
        {"/bin/sh -c \"touch ran.txt\"", ERROR_FILE_NOT_FOUND},
        {"\"..\\elsewhere\\Other\"", ERROR_FILE_NOT_FOUND},
        {"   ", ERROR_FILE_NOT_FOUND},
        {"Plain", ERROR_BAD_FORMAT},
    };
    for (const Case& c : cases) EXPECT_EQ(WinExec(c.command.c_str(), 1), c.expected) << c.command;
    EXPECT_EQ(WinExec(nullptr, 1), UINT(ERROR_FILE_NOT_FOUND));
    // A script started by mistake would run in the background, so it gets time to leave ran.txt
    // before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(Exists("ran.txt"));
}

}  // namespace
