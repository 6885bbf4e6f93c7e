/*
 * Exercises the file calls of platform/win32.h on real files in a temporary folder: creating,
 * overwriting, moving, sharing, seeking, reading and the OpenFile interface. A test prepares files
 * with WriteText, acts through handles and checks the result with ReadText, which goes through
 * stdio and so sees what is on disk even while a handle is open. An error code is read straight
 * after the call it belongs to, before a later call can replace it.
 */
#include "kernel_test_support.h"

#include <cstring>

namespace {

class FileTest : public TempFolderTest {
protected:
    // Fixes the security, attribute and template arguments, which these tests do not vary. The
    // caller owns a valid handle and has to close it, because a handle left open can make later
    // opens of the same file fail.
    static HANDLE Open(const char* name, DWORD access, DWORD share, DWORD disposition) {
        return CreateFile(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    }
    // A short write counts as failure: the call must succeed and the written count must equal the
    // length of the whole string.
    static bool Write(HANDLE h, const std::string& s) {
        DWORD written = 0;
        return WriteFile(h, s.data(), DWORD(s.size()), &written, nullptr) &&
               written == s.size();
    }
};

TEST_F(FileTest, CreatingAgainLeavesNothingOfTheFormerContent) {
    WriteText("design.zob", "a long old content that must vanish");
    // The case differs from the name on disk, so CREATE_ALWAYS has to find design.zob and empty
    // it. A second file named DESIGN.ZOB would leave the old text for ReadText to return.
    HANDLE h = Open("DESIGN.ZOB", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS succeeds and still sets this code to tell that a file was there before.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(Write(h, "new"));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(ReadText("design.zob"), "new");
}

TEST_F(FileTest, OpeningForWritingOverwritesInPlaceUntilTheEndIsSet) {
    WriteText("design.zob", "0123456789");
    HANDLE h = Open("design.zob", GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Write(h, "abc"));
    // The handle is still open, so the bytes must reach the file without waiting for CloseHandle.
    // Three bytes replace 012 and the other seven stay.
    EXPECT_EQ(ReadText("design.zob"), "abc3456789");
    // Cuts the file at the current position, which is 3 after the write.
    EXPECT_TRUE(SetEndOfFile(h));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(ReadText("design.zob"), "abc");

    // TRUNCATE_EXISTING empties the file at the open itself, but unlike CREATE_ALWAYS it must fail
    // when there is no file.
    h = Open("design.zob", GENERIC_WRITE, 0, TRUNCATE_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(ReadText("design.zob"), "");
    EXPECT_EQ(Open("missing.zob", GENERIC_WRITE, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
}

TEST_F(FileTest, DispositionsOnMissingAndExistingFiles) {
    WriteText("old", "x");
    // One open per row. The error is compared on success too, because OPEN_ALWAYS reports through
    // it whether the file was found or made. The rows share one folder, so a row that expects a
    // new file needs a name that no earlier row created.
    struct Case {
        const char* name;
        DWORD disposition;
        bool opens;
        DWORD error;
    } cases[] = {
        {"missing", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"old", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"fresh1", CREATE_NEW, true, ERROR_SUCCESS},
        {"fresh2", OPEN_ALWAYS, true, ERROR_SUCCESS},
        {"old", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"no-folder\\file", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
        {"old", 99, false, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        HANDLE h = Open(c.name, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        // Saved at once, since CloseHandle could change it.
        DWORD error = GetLastError();
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.name << " " << c.disposition;
        EXPECT_EQ(error, c.error) << c.name << " " << c.disposition;
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    // Neither the refused CREATE_NEW nor OPEN_ALWAYS may empty an existing file.
    EXPECT_EQ(ReadText("old"), "x");
    MakeFolder("folder");
    EXPECT_EQ(Open("folder", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
}

TEST_F(FileTest, MovingReplacesATargetOnlyWhenAsked) {
    WriteText("part.tmp", "new");
    WriteText("design.zob", "old");
    // The refused move must leave both files alone; the next move still needs part.tmp.
    EXPECT_FALSE(MoveFileEx("part.tmp", "design.zob", 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadText("design.zob"), "old");
    EXPECT_TRUE(MoveFileEx("PART.TMP", "design.zob", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadText("design.zob"), "new");
    EXPECT_EQ(GetFileAttributes("part.tmp"), INVALID_FILE_ATTRIBUTES);
    // The source went away with the move above, so permission to replace does not help.
    EXPECT_FALSE(MoveFileEx("part.tmp", "design.zob", MOVEFILE_REPLACE_EXISTING));
    MakeFolder("folder");
    EXPECT_FALSE(MoveFileEx("design.zob", "folder", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadText("design.zob"), "new");
}

// An open is checked in both directions: the handles already open must share the access it asks
// for, and its own share mode must admit the access they hold.
TEST_F(FileTest, SharingModesRefuseConflictingOpensWithoutTouchingTheFile) {
    WriteText("shared.zob", "keep me");
    HANDLE reader = Open("shared.zob", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    // A reader that denies writers blocks writers, creators and deleters...
    EXPECT_EQ(Open("shared.zob", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    // CREATE_ALWAYS would empty the file, so the sharing check has to come before the truncation.
    // The ReadText below would show the loss.
    EXPECT_EQ(Open("SHARED.ZOB", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFile("shared.zob"));
    EXPECT_EQ(ReadText("shared.zob"), "keep me");
    // ...but admits other readers that allow it to read.
    HANDLE second = Open("shared.zob", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    // Reading is allowed by both open handles, but share mode 0 denies the reading they already
    // do.
    EXPECT_EQ(Open("shared.zob", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    CloseHandle(second);
    CloseHandle(reader);

    // An exclusive writer blocks even readers until it is closed.
    HANDLE writer = Open("shared.zob", GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // Offering to share does not help here, because the writer's own share mode of 0 refuses the
    // second open.
    EXPECT_EQ(Open("shared.zob", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    reader = Open("shared.zob", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
}

TEST_F(FileTest, ReadingAtTheEndLeavesTheDestinationAndSeekingKeepsPositions) {
    WriteText("data.bin", "ABCDEFGH");
    HANDLE h = Open("data.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    // With 8 bytes in the file the positions are 2, then 2 + 3 = 5, then 8 - 2 = 6. A move of 0
    // from FILE_CURRENT only reports the position.
    EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u);
    EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_CURRENT), 5u);
    EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 6u);
    EXPECT_EQ(SetFilePointer(h, -7, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 6u);  // a failed seek does not move
    EXPECT_EQ(GetFileSize(h, nullptr), 8u);
    // Measuring the file must not move the position, even if the size is found by seeking.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 6u);

    char buf[8];
    // The stars show which bytes ReadFile wrote; those beyond the count must survive.
    std::memset(buf, '*', sizeof buf);
    DWORD got = 99;
    EXPECT_TRUE(ReadFile(h, buf, 4, &got, nullptr));  // short read: two bytes left
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(buf, 4), "GH**");
    std::memset(buf, '*', sizeof buf);
    // Reading at the end succeeds with a count of 0, so callers must look at the count to notice
    // the end.
    EXPECT_TRUE(ReadFile(h, buf, 4, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(std::string(buf, 4), "****");

    // A reader cannot write, and closed handles are refused.
    EXPECT_FALSE(WriteFile(h, "x", 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_FALSE(ReadFile(h, buf, 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(FileTest, OpenFileFillsTheRecordAndItsHandleWorksWithTheFileCalls) {
    MakeFolder("Import");
    WriteText("Import/pic.bmp", "BMxx");
    OFSTRUCT of;
    HFILE hf = OpenFile("import\\PIC.BMP", &of, OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(std::string(of.szPathName), root + "/Import/pic.bmp");
    char buf[4];
    DWORD got = 0;
    // The integer is widened through INT_PTR before it becomes a pointer-sized handle. OpenFile
    // and CreateFile handles have to be interchangeable here.
    EXPECT_TRUE(ReadFile(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(hf)), buf, 4, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), "BMxx");
    EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(hf))));

    EXPECT_EQ(OpenFile("import\\none.bmp", &of, OF_READ), HFILE_ERROR);
    // OpenFile also reports the reason of a failure in the record.
    EXPECT_EQ(of.nErrCode, WORD(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(OpenFile("import\\pic.bmp", &of, OF_EXIST), HFILE_ERROR);

    // A path longer than the record is cut, never overrun.
    std::string longName(300, 'n');
    // OF_PARSE fills the record without opening a file, so the name need not exist and there is
    // nothing to close.
    EXPECT_EQ(OpenFile(longName.c_str(), &of, OF_PARSE), 0);
    EXPECT_EQ(std::strlen(of.szPathName), size_t(OFS_MAXPATHNAME - 1));
}

}  // namespace
