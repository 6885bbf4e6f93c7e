/*
 * Checks the directory search: which names a pattern finds, in what order, and what the record and
 * the error codes say. FindAll runs a whole search from FindFirstFile to FindClose and returns the
 * names, while the second test makes the calls one by one to look at the record after each step.
 */
#include "kernel_test_support.h"

#include <vector>

namespace {

class FindTest : public TempFolderTest {
protected:
    // All names a pattern finds, in order; empty when FindFirstFile fails.
    static std::vector<std::string> FindAll(const std::string& pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATA data;
        HANDLE h = FindFirstFile(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) return names;
        // FindFirstFile has already filled in the first match, so it is stored before the next one
        // is asked for.
        do names.push_back(data.cFileName);
        while (FindNextFile(h, &data));
        // FindNextFile returns FALSE at the end and on an error alike; only this code shows that
        // the list is complete.
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return names;
    }
};

TEST_F(FindTest, PatternsMatchNamesIgnoringCaseInNameOrder) {
    MakeFolder("Objects");
    MakeFolder("Objects/GameRoom");
    for (const char* name : {"table.zob", "Chair.ZOB", "b.Zob", "chair.zod", "table.zobx", "zob",
                             "a1.zpv", "a22.zpv"})
        WriteText(std::string("Objects/GameRoom/") + name, "x");
    // A folder whose name fits the pattern is listed just like a file.
    MakeFolder("Objects/GameRoom/Sub.zob");
    using Names = std::vector<std::string>;
    // Names sort without regard to case: b, Chair, Sub, table. The pattern must cover the whole
    // name, so *.ZOB leaves out table.zobx, and a?.zpv leaves out a22.zpv. The pattern *.* also
    // takes zob, which has no dot.
    struct Case {
        std::string pattern;
        Names expected;
    } cases[] = {
        {"objects\\GAMEROOM\\*.ZOB", {"b.Zob", "Chair.ZOB", "Sub.zob", "table.zob"}},
        {root + "\\Objects\\Gameroom\\chair.*", {"Chair.ZOB", "chair.zod"}},
        {"Objects/GameRoom/a?.zpv", {"a1.zpv"}},
        {"Objects/GameRoom/*.*",
         {"a1.zpv", "a22.zpv", "b.Zob", "Chair.ZOB", "chair.zod", "Sub.zob", "table.zob",
          "table.zobx", "zob"}},
        {"objects\\gameroom\\CHAIR.ZOD", {"chair.zod"}},
        {"Objects/GameRoom/*.zdx", {}},
        {"Objects/Nowhere/*.zob", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindAll(c.pattern), c.expected) << c.pattern;
}

TEST_F(FindTest, ReportsAttributesSizesAndFailures) {
    MakeFolder("Lib");
    MakeFolder("Lib/Folder");
    WriteText("Lib/item.zob", std::string(1234, 'x'));
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile("lib\\*", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The first entry is Folder, so no entry for the folder itself or its parent comes before it.
    EXPECT_STREQ(data.cFileName, "Folder");
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    ASSERT_TRUE(FindNextFile(h, &data));
    EXPECT_STREQ(data.cFileName, "item.zob");
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    // FILETIME counts steps of 100 nanoseconds from 1601, so a present-day time needs the high
    // half.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_FALSE(FindNextFile(h, &data));
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));

    EXPECT_EQ(FindFirstFile("lib\\*.none", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFile("nowhere\\*.zob", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

}  // namespace
