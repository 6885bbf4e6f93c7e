/*
 * Checks the calls that read and write INI files, and the system profile behind GetProfileInt and
 * GetProfileString. Get and List wrap the reading call and turn its buffer into a string, and the
 * writing tests compare the whole file, so a change to line ends, comments or neighbouring entries
 * shows up. The system profile is looked up through environment variables, which the last test
 * points into its temporary folder.
 */
#include "kernel_test_support.h"

#include <cstring>

namespace {

class ProfileTest : public TempFolderTest {
protected:
    static std::string Get(const char* section, const char* key, const char* def,
                           const char* file, DWORD size = 256) {
        std::string buf(size, '#');
        DWORD n = GetPrivateProfileString(section, key, def, &buf[0], size, file);
        // The filler makes a missing null visible. The returned length does not count the null, so
        // it is also the null's index.
        EXPECT_EQ(buf[n], '\0');
        return buf.substr(0, n);
    }
    // A null-separated list as "a|b|c|", up to its double null.
    static std::string List(const char* section, const char* file, DWORD size = 256,
                            DWORD* count = nullptr) {
        std::string buf(size, '#');
        DWORD n = GetPrivateProfileString(section, nullptr, "unused", &buf[0], size, file);
        if (count) *count = n;
        // Each name ends with a null and the list with one more, so the first pair of nulls marks
        // the end. One null of the pair is kept as the separator after the last name.
        size_t end = buf.find(std::string(2, '\0'));
        if (end == std::string::npos) return "<no double null>";
        std::string out = buf.substr(0, end + 1);
        // An empty list is just two nulls, so the pair lies at 0 and out holds a single null.
        if (out == std::string(1, '\0')) return "";
        for (char& c : out)
            if (c == '\0') c = '|';
        return out;
    }
};

// Shared by several tests. The writing test searches it for the Name and Blue lines and compares
// the rest byte for byte, so those lines must stay in step with it.
const char kPrefs[] =
    "; view colours\r\n"
    "[ForegroundColor]\r\n"
    "Red=65535\r\n"
    "Green = 32896 \r\n"
    "Blue=0x10\r\n"
    "\r\n"
    "[Custom]\r\n"
    "Option=\"  quoted  \"\r\n"
    "Name=Done here\r\n"
    "Negative=-5\r\n"
    "Junk=12abc\r\n"
    "Text=abc\r\n";

TEST_F(ProfileTest, ReadsValuesWithDefaultsIgnoringCase) {
    WriteText("Z!PREFS.INI", kPrefs);
    // Blanks around an unquoted value are dropped, while quotes are removed and protect the blanks
    // inside. A missing file, section or key gives the default, and a null default gives an empty
    // string.
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* file;
        std::string expected;
    } cases[] = {
        {"ForegroundColor", "Red", "d", "Z!PREFS.INI", "65535"},
        {"FOREGROUNDCOLOR", "green", "d", "z!prefs.ini", "32896"},
        {"custom", "OPTION", "d", "Z!PREFS.INI", "  quoted  "},
        {"Custom", "Name", "d", "Z!PREFS.INI", "Done here"},
        {"Custom", "Missing", "Done", "Z!PREFS.INI", "Done"},
        {"Custom", "Missing", "Done  \t", "Z!PREFS.INI", "Done"},  // default loses trailing blanks
        {"Custom", "Missing", nullptr, "Z!PREFS.INI", ""},
        {"NoSection", "Red", "Done", "Z!PREFS.INI", "Done"},
        {"Custom", "Name", "Done", "missing.ini", "Done"},
        {"Custom", "Name", "Done", "no-folder\\missing.ini", "Done"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key, c.def, c.file), c.expected) << c.section << "/" << c.key;
    // A value longer than the buffer is cut to fit with its null.
    EXPECT_EQ(Get("Custom", "Name", "", "Z!PREFS.INI", 5), "Done");
}

TEST_F(ProfileTest, ReadsIntegers) {
    WriteText("Z!PREFS.INI", kPrefs);
    // The key decides about the default: Text exists but has no digits, so it gives 0 and not 7.
    // Junk stops at the first letter and gives 12, 0x10 is read as hexadecimal 16, and -5 comes
    // back wrapped to unsigned.
    struct Case {
        const char* section;
        const char* key;
        INT def;
        UINT expected;
    } cases[] = {
        {"ForegroundColor", "Red", 7, 65535},
        {"foregroundcolor", "GREEN", 7, 32896},
        {"ForegroundColor", "Blue", 7, 16},
        {"ForegroundColor", "Alpha", 7, 7},
        {"Custom", "Negative", 7, UINT(-5)},
        {"Custom", "Junk", 7, 12},
        {"Custom", "Text", 7, 0},
        {"Nothing", "Red", 550, 550},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.def, "Z!PREFS.INI"), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileInt("Custom", "Junk", 9, "absent.ini"), 9u);
}

TEST_F(ProfileTest, ListsSectionsAndKeysAndCutsListsThatDoNotFit) {
    WriteText("Z!PREFS.INI", kPrefs);
    EXPECT_EQ(List("ForegroundColor", "Z!PREFS.INI"), "Red|Green|Blue|");
    EXPECT_EQ(List(nullptr, "Z!PREFS.INI"), "ForegroundColor|Custom|");
    EXPECT_EQ(List("Absent", "Z!PREFS.INI"), "");
    DWORD count = 0;
    // Red and its null take 4 of the 8 bytes and the closing pair of nulls takes 2, which leaves
    // room for Gr.
    EXPECT_EQ(List("ForegroundColor", "Z!PREFS.INI", 8, &count), "Red|Gr|");
    EXPECT_EQ(count, 6u);  // size - 2
    // The first name fills the buffer: the next one adds nothing.
    EXPECT_EQ(List("ForegroundColor", "Z!PREFS.INI", 5, &count), "Red|");
    // Red and its null fill 4 bytes and the closing null the fifth; the count is again size - 2.
    EXPECT_EQ(count, 3u);
}

TEST_F(ProfileTest, WritingReplacesInPlaceAndKeepsEverythingElse) {
    WriteText("item.zod", kPrefs);
    // The key is found in any case and the file's own spelling Name is kept; only the value
    // changes.
    ASSERT_TRUE(WritePrivateProfileString("CUSTOM", "name", "Sofa", "ITEM.ZOD"));
    // A new key goes directly after the last entry of its section, before the blank line that
    // separates it from the next.
    ASSERT_TRUE(WritePrivateProfileString("foregroundcolor", "Alpha", "1", "item.zod"));
    ASSERT_TRUE(WritePrivateProfileString("Description", "Category", "Seating", "item.zod"));
    std::string expected = kPrefs;
    expected.replace(expected.find("Name=Done here"), std::strlen("Name=Done here"), "Name=Sofa");
    expected.replace(expected.find("Blue=0x10\r\n"), std::strlen("Blue=0x10\r\n"),
                     "Blue=0x10\r\nAlpha=1\r\n");
    // A new section is added at the end with a blank line in front.
    expected += "\r\n[Description]\r\nCategory=Seating\r\n";
    EXPECT_EQ(ReadText("item.zod"), expected);
    EXPECT_EQ(Get("custom", "NAME", "", "item.zod"), "Sofa");
}

TEST_F(ProfileTest, WritingDeletesKeysAndSectionsAndCreatesMissingFiles) {
    WriteText("item.zod", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    // A null value deletes the key.
    ASSERT_TRUE(WritePrivateProfileString("a", "X", nullptr, "item.zod"));
    EXPECT_EQ(ReadText("item.zod"), "[A]\ny=2\n[B]\nz=3\n");  // line ends stay the file's own
    // A null key deletes the whole section, its header included.
    ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, "item.zod"));
    EXPECT_EQ(ReadText("item.zod"), "[A]\ny=2\n");

    ASSERT_TRUE(WritePrivateProfileString("Description", "Name", "Lamp", "new.zod"));
    // A new file gets CRLF line ends and no blank line before its first section.
    EXPECT_EQ(ReadText("new.zod"), "[Description]\r\nName=Lamp\r\n");
    // The file is created when missing, but its folder is not.
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "V", "no-folder\\x.zod"));
}

TEST_F(ProfileTest, RefusesWritesThatWouldForgeOtherEntries) {
    WriteText("item.zod", "[A]\r\nx=1\r\n");
    // Each row would read back as something else than was written: a line break in a value or
    // section starts new lines, and k=v with value 1 would be read as key k with value v=1. Empty
    // keys and null sections are refused as well.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "x", "1\r\n[Evil]\r\ny=2"},
        {"A", "k=v", "1"},
        {"A]\r\n[B", "x", "1"},
        {"A", "", "1"},
        {nullptr, "x", "1"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "item.zod"))
            << (c.key ? c.key : "(null)");
    EXPECT_EQ(ReadText("item.zod"), "[A]\r\nx=1\r\n");
}

TEST_F(ProfileTest, SystemProfileComesFromTheConfigFolderOrDefaults) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    // No system.ini exists yet, so the default comes back. The same lookup after the file is
    // written must see the new value, so a miss may not be remembered.
    EXPECT_EQ(GetProfileInt("windows", "DoubleClickSpeed", 550), 550u);
    MakeFolder("carvette");
    WriteText("carvette/system.ini", "[Windows]\nDoubleClickSpeed=300\n");
    EXPECT_EQ(GetProfileInt("windows", "doubleclickspeed", 550), 300u);
    char buf[16];
    // The length of 300 without its null.
    EXPECT_EQ(GetProfileString("windows", "DoubleClickSpeed", "", buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "300");

    // Without XDG_CONFIG_HOME the file lives under ~/.config.
    unsetenv("XDG_CONFIG_HOME");
    MakeFolder("home");
    setenv("HOME", (root + "/home").c_str(), 1);
    // The .config folder is still missing, which has to give the default just like a missing file.
    EXPECT_EQ(GetProfileInt("windows", "DoubleClickSpeed", 550), 550u);
    MakeFolder("home/.config");
    MakeFolder("home/.config/carvette");
    WriteText("home/.config/carvette/system.ini", "[windows]\r\nDoubleClickSpeed=420\r\n");
    EXPECT_EQ(GetProfileInt("windows", "DoubleClickSpeed", 550), 420u);
}

}  // namespace
