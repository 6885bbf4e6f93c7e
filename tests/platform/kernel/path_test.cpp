/*
 * Checks how names with backslashes and any case reach the files of a case-sensitive host.
 * PlatformHostPath is tested directly first; then CreateFile, GetFileAttributes, DeleteFile and
 * the current directory calls are tested for following the same rules. The lookups depend on the
 * disk, so each test first creates the folders and files it needs.
 */
#include "kernel_test_support.h"

#include "platform/internal/kernel.h"

namespace {

class PathTest : public TempFolderTest {};

TEST_F(PathTest, MapsBackslashesAndResolvesEachComponentIgnoringCase) {
    MakeFolder("Objects");
    MakeFolder("Objects/GameRoom");
    WriteText("Objects/GameRoom/Table.zod", "x");
    // Components that exist take the spelling on disk, and a closing slash is kept. The drive row
    // loses its C: and keeps the rest, since nothing there exists. An empty path stays empty
    // instead of becoming the current folder.
    struct Case {
        const char* given;
        std::string expected;
    } cases[] = {
        {"Objects\\GameRoom\\Table.zod", "Objects/GameRoom/Table.zod"},
        {"objects\\GAMEROOM\\TABLE.ZOD", "Objects/GameRoom/Table.zod"},
        {"OBJECTS/gameroom/", "Objects/GameRoom/"},
        {"C:\\tmp-that-does-not-exist\\x", "/tmp-that-does-not-exist/x"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PlatformHostPath(c.given), c.expected) << c.given;
    // Absolute paths built from the working directory resolve the same way.
    EXPECT_EQ(PlatformHostPath((root + "\\objects\\Gameroom\\table.ZOD").c_str()),
              root + "/Objects/GameRoom/Table.zod");
}

TEST_F(PathTest, NewNamesKeepTheirSpellingBelowResolvedFolders) {
    MakeFolder("Objects");
    // Only OBJECTS exists and is corrected. From New Room on nothing is there to match, so the
    // given spelling stays and just the slashes change.
    EXPECT_EQ(PlatformHostPath("OBJECTS\\New Room\\Chair.ZOD"), "Objects/New Room/Chair.ZOD");

    HANDLE h = CreateFile("objects\\Chair.Zod", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(Exists("Objects/Chair.Zod"));
    // Exists compares the exact spelling, so this shows that the file went into Objects and no
    // second folder was made.
    EXPECT_FALSE(Exists("objects"));
}

TEST_F(PathTest, OpenExistsAndDeleteMatchNamesIgnoringCase) {
    MakeFolder("Textures");
    WriteText("Textures/wood.zti", "[Size]\r\nWidth=12\r\n");
    EXPECT_EQ(GetFileAttributes("TEXTURES\\WOOD.ZTI"), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("textures"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    // A missing file gives the invalid value rather than a set of attributes.
    EXPECT_EQ(GetFileAttributes("textures\\none.zti"), INVALID_FILE_ATTRIBUTES);

    HANDLE h = CreateFile("TEXTURES\\Wood.ZTI", GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);

    EXPECT_TRUE(DeleteFile("textures\\WOOD.zti"));
    EXPECT_FALSE(Exists("Textures/wood.zti"));
    EXPECT_FALSE(DeleteFile("textures\\WOOD.zti"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFile("Textures"));  // folders are not files
}

TEST_F(PathTest, CurrentDirectoryRoundTripsAndReportsTheSizeItNeeds) {
    MakeFolder("Data");
    ASSERT_TRUE(SetCurrentDirectory("DATA"));
    // The directory was entered as DATA, but the spelling on disk is reported.
    const std::string expected = root + "/Data";

    char buffer[MAX_PATH];
    // On success the length comes back without the null. When the buffer is too small the result
    // is the size needed with the null, one more, so a caller can tell the cases apart by
    // comparing it with its buffer size.
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), DWORD(expected.size()));
    EXPECT_EQ(std::string(buffer), expected);

    char small[4] = "abc";
    EXPECT_EQ(GetCurrentDirectory(sizeof small, small), DWORD(expected.size() + 1));
    EXPECT_STREQ(small, "abc");  // untouched when it does not fit
    EXPECT_EQ(GetCurrentDirectory(0, nullptr), DWORD(expected.size() + 1));

    EXPECT_FALSE(SetCurrentDirectory("no such folder"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    ASSERT_TRUE(SetCurrentDirectory((root + "\\data\\..").c_str()));
    // The two dots are worked out, so the length is that of root alone.
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), DWORD(root.size()));
}

}  // namespace
