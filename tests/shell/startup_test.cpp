/*
 * Checks the program's start-up steps mostly by what they leave in shared globals: the command
 * line path and metric flag, the working directory, the help path, the text font, the custom
 * colours, the cursors and the window classes. Tests put a marker value in an output first where a
 * step that wrote nothing could otherwise pass. Order matters for the window classes, because they
 * take the cursor handles that were loaded before them. The working directory tests change a
 * setting of the whole process, so their fixture puts it back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/editor_resources.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace {

struct CommandLineCase {
    const char* line;
    const char* path;
    uint8_t metric;
};

TEST(CommandLine, LastCharacterIsTheModeAndIsAlwaysRemoved) {
    // With kPathBufferSize characters there is no room left for the terminating null, so this is
    // the shortest line that must be refused.
    const std::string tooLong(kPathBufferSize, 'a');
    const CommandLineCase cases[] = {
        {"/home/u/Objects/Chair.ZOBM", "/home/u/Objects/Chair.ZOB", 1},
        {"/home/u/Objects/Chair.ZOB ", "/home/u/Objects/Chair.ZOB", 0},
        {"/home/u/Objects/Chair.ZOB", "/home/u/Objects/Chair.ZO", 0},  // a path alone loses its end
        {"/home/u/Objects/Chair.ZOBm", "/home/u/Objects/Chair.ZOB", 0},
        {"M", "", 1},
        {"", "", 0},
        {nullptr, "", 0},
        {tooLong.c_str(), "", 0},  // rejected whole rather than cut short
    };
    for (const CommandLineCase& c : cases) {
        // Neither "stale" nor 7 is an expected result, so a call that returns early without
        // resetting the globals fails, notably for the empty, null and overlong lines.
        std::strcpy(gCommandLinePath, "stale");
        gMetricMode = 7;
        ParseCommandLine(c.line);
        // A null line cannot become a std::string, and the cut to 40 characters keeps the overlong
        // line from flooding the failure output.
        SCOPED_TRACE(c.line ? std::string(c.line).substr(0, 40) : "(null)");
        EXPECT_STREQ(gCommandLinePath, c.path);
        EXPECT_EQ(gMetricMode, c.metric);
    }
}

TEST(CommandLine, KeepsTheLongestLineThatFits) {
    // The path and its mode letter together take kPathBufferSize - 1 characters, which with the
    // null fill the buffer exactly. Once the M is removed, kPathBufferSize - 2 characters remain.
    std::string line(kPathBufferSize - 2, 'p');
    line += 'M';
    ParseCommandLine(line.c_str());
    EXPECT_EQ(std::strlen(gCommandLinePath), kPathBufferSize - 2);
    EXPECT_EQ(gMetricMode, 1);
}

// Remembers the directory the test started in and returns there afterwards, also when an assertion
// ended the test early. Without this, later tests would run in a directory that may already be
// deleted.
class WorkingDir : public ::testing::Test {
protected:
    std::string saved;
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        saved = buf;
    }
    void TearDown() override { ASSERT_EQ(chdir(saved.c_str()), 0); }
};

TEST_F(WorkingDir, TakenFromTheCurrentDirectoryAndUsedForTheHelpPath) {
    char dir[] = "/tmp/carvette-shell-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    // The directory must be entered first, because the call reads the process's current directory
    // into gWorkingDir.
    TakeWorkingDirectory();
    ASSERT_NE(gWorkingDir, nullptr);
    EXPECT_STREQ(gWorkingDir, dir);
    char help[kPathBufferSize];
    BuildHelpFilePath(help);
    EXPECT_EQ(std::string(help), std::string(dir) + "\\Moldhlp.HLP");
    rmdir(dir);
}

TEST_F(WorkingDir, RootLosesItsSeparatorSoFilesAreFoundInTheRoot) {
    // Every other directory comes back without a trailing separator, and the root must follow
    // suit: the help path adds its own separator, so a kept one would be doubled.
    ASSERT_EQ(chdir("/"), 0);
    TakeWorkingDirectory();
    ASSERT_NE(gWorkingDir, nullptr);
    EXPECT_STREQ(gWorkingDir, "");
}

TEST_F(WorkingDir, LongDirectoriesAreNotCutShort) {
    // Deeper than the 260 characters of a Windows path.
    std::string dir = "/tmp/carvette-shell-long";
    // The results of mkdir are ignored so that a tree left by an interrupted run is reused. The
    // chdir below fails if the directories are really missing.
    mkdir(dir.c_str(), 0700);
    std::string deep = dir;
    // Each level adds a slash and 40 letters, so twelve levels add 492 characters to the 24 of the
    // base, 516 in all. The help path then needs another 12 and a null, which kPathBufferSize has
    // to hold.
    for (int i = 0; i < 12; ++i) {
        deep += "/" + std::string(40, char('a' + i));
        mkdir(deep.c_str(), 0700);
    }
    ASSERT_EQ(chdir(deep.c_str()), 0);
    TakeWorkingDirectory();
    ASSERT_NE(gWorkingDir, nullptr);
    EXPECT_EQ(std::string(gWorkingDir), deep);
    char help[kPathBufferSize];
    BuildHelpFilePath(help);
    EXPECT_EQ(std::string(help), deep + "\\Moldhlp.HLP");
    // Step out of the tree before it is deleted, so the process does not stay in a removed
    // directory.
    ASSERT_EQ(chdir("/"), 0);
    std::string cleanup = "rm -rf " + dir;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

TEST(HelpPath, WithoutWorkingDirectoryIsTheBareName) {
    // The string belongs to the global and is released with free, so it has to come from malloc or
    // a relative. Clearing the pointer keeps a later release from freeing it twice, and freeing
    // null is harmless if no directory was taken.
    std::free(gWorkingDir);
    gWorkingDir = nullptr;
    char help[kPathBufferSize] = "x";
    BuildHelpFilePath(help);
    EXPECT_STREQ(help, "\\Moldhlp.HLP");
}

TEST(TextFont, DefaultIsArialAtHeightMinus200) {
    LOGFONT font;
    // The filler makes a field that InitTextLogFont forgets show up as nonzero instead of passing
    // by luck.
    std::memset(&font, 0x55, sizeof font);
    InitTextLogFont(&font);
    EXPECT_EQ(font.lfHeight, -200);
    // Fields joined with OR give zero only if every one of them is zero, so one check covers the
    // group.
    EXPECT_EQ(font.lfWidth | font.lfEscapement | font.lfOrientation | font.lfWeight, 0);
    EXPECT_EQ(font.lfItalic | font.lfUnderline | font.lfStrikeOut | font.lfCharSet, 0);
    EXPECT_EQ(font.lfOutPrecision, 4);
    EXPECT_EQ(font.lfClipPrecision | font.lfQuality, 0);
    EXPECT_EQ(font.lfPitchAndFamily, 0x34);
    EXPECT_STREQ(font.lfFaceName, "Arial");
}

// Reads one colour back from the palette. The entry starts zeroed, so a failed read gives a
// defined value besides the failed expectation.
PALETTEENTRY Entry(HPALETTE palette, int index) {
    PALETTEENTRY e = {};
    EXPECT_EQ(GetPaletteEntries(palette, UINT(index), 1, &e), 1u);
    return e;
}

TEST(Palette, RampsFromLightToDarkInSteps) {
    HPALETTE palette = CreateAppPalette();
    ASSERT_NE(palette, nullptr);
    struct Expected {
        int index;
        BYTE r, g, b;
    };
    // Ramp n starts at entry 10 + 8 * (n - 1) and holds eight shades, so ramp 9 starts at 74 and
    // ramp 16 ends at 137. In ramp 1 the red gap from 249 to 166 is -83; over seven steps that is
    // -11.86, cut to -11, which ends at 172.
    const Expected expected[] = {
        {10, 249, 242, 211},   // ramp 1 light end
        {17, 172, 165, 134},   // 249 + 7 * -11 ...: the step is truncated, so the end misses 166
        {74, 0, 193, 224},     // ramp 9 light
        {81, 0, 116, 133},     // 193 + 7 * -11, 224 + 7 * -13
        {82, 255, 255, 255},   // ramp 10 light
        {89, 129, 129, 129},   // 255 + 7 * -18
        {130, 255, 211, 192},  // ramp 16 light
        {137, 136, 113, 108},  // 255 + 7 * -17, 211 + 7 * -14, 192 + 7 * -12
        {138, 0, 0, 0},        // after the ramps
        {200, 0, 0, 0},
    };
    for (const Expected& e : expected) {
        PALETTEENTRY got = Entry(palette, e.index);
        SCOPED_TRACE(e.index);
        EXPECT_EQ(got.peRed, e.r);
        EXPECT_EQ(got.peGreen, e.g);
        EXPECT_EQ(got.peBlue, e.b);
        EXPECT_EQ(got.peFlags, 0);
    }
    // Custom colour n is the light end of ramp n + 1.
    EXPECT_EQ(gCustomColors[0], RGB(249, 242, 211));
    EXPECT_EQ(gCustomColors[8], RGB(0, 193, 224));
    EXPECT_EQ(gCustomColors[15], RGB(255, 211, 192));
    DeleteObject(palette);
}

TEST(Palette, RampShadesAreClampedToTheChannelRange) {
    // LOGPALETTE already contains one entry, so 255 more give room for 256.
    std::vector<uint8_t> bytes(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY), 0xEE);
    auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
    // The ramp runs from (250, 0, 100) towards (400, -70, 100), starting at entry 4. Red passes
    // 255 and green drops below 0 from the second shade on, where a plain cast to a byte would
    // wrap round. Blue does not change and shows that a zero step works.
    FillPaletteRamp(250, 0, 100, 400, -70, 100, 4, palette);
    const BYTE red[8] = {250, 255, 255, 255, 255, 255, 255, 255};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(palette->palPalEntry[4 + i].peRed, red[i]) << i;
        EXPECT_EQ(palette->palPalEntry[4 + i].peGreen, 0) << i;
        EXPECT_EQ(palette->palPalEntry[4 + i].peBlue, 100) << i;
        EXPECT_EQ(palette->palPalEntry[4 + i].peFlags, 0) << i;
    }
    EXPECT_EQ(palette->palPalEntry[3].peRed, 0xEE);  // outside the ramp untouched
    EXPECT_EQ(palette->palPalEntry[12].peRed, 0xEE);
    FillPaletteRamp(1, 2, 3, 4, 5, 6, 0, nullptr);  // no palette: nothing
}

TEST(Palette, TrueColourDisplayCopiesNoSystemColours) {
    std::vector<uint8_t> bytes(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY), 0);
    auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
    HDC screen = GetDC(nullptr);
    // The expected result depends on the display the test runs on, so it is asked here rather than
    // assumed.
    bool paletted = GetDeviceCaps(screen, SIZEPALETTE) == 256;
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(CopySystemPaletteEntries(palette), paletted ? 0 : -1);
    if (!paletted) {
        EXPECT_EQ(palette->palPalEntry[0].peRed | palette->palPalEntry[255].peRed, 0);
    }
}

struct ClassCase {
    const char* name;
    UINT style;
    HCURSOR* cursor;  // null: the arrow
};

TEST(WindowClasses, TwelveRegisteredWithTheirStylesAndOneWindowLong) {
    RegisterEditorResources();
    gInstance = PlatformProgramInstance();
    // The cursors come before the classes, since a class keeps the handle it is registered with.
    // The assertion on the finger cursor matters because the comparison below accepts the arrow
    // for a null handle.
    LoadNamedCursors(gInstance);
    ASSERT_NE(gFingerCursor, nullptr);
    ASSERT_TRUE(RegisterWindowClasses(gInstance));
    const ClassCase cases[] = {
        {"FrameClass", CS_HREDRAW | CS_VREDRAW, nullptr},
        {"DocumentClass", CS_HREDRAW | CS_VREDRAW, nullptr},
        {"MainClass", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNWINDOW, nullptr},
        {"ToolbarClass", CS_HREDRAW | CS_VREDRAW | CS_OWNDC, &gFingerCursor},
        {"ReadoutPaneClass", CS_OWNDC, nullptr},
        {"MiscClass", CS_HREDRAW | CS_VREDRAW | CS_OWNDC, nullptr},
        {"ToolClass", CS_DBLCLKS | CS_SAVEBITS, &gFingerCursor},
        {"ToolPaneClass", CS_DBLCLKS, &gFingerCursor},
        {"RenderClass", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNWINDOW,
         nullptr},
        {"SymbarClass", CS_HREDRAW | CS_VREDRAW | CS_OWNDC, nullptr},  // names compare without case
        {"SymEntryClass", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC, &gFingerDragCursor},
        {"StatusBarClass", CS_HREDRAW | CS_VREDRAW | CS_OWNDC, nullptr},
    };
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.name);
        WNDCLASS wc = {};
        ASSERT_TRUE(GetClassInfo(gInstance, c.name, &wc));
        EXPECT_EQ(wc.style, c.style);
        // The four extra bytes are what GetWindowLong reads at offset 0; the tool buttons keep
        // their record pointer there. FrameClass reserves none.
        EXPECT_EQ(wc.cbWndExtra, std::strcmp(c.name, "FrameClass") == 0 ? 0 : 4);
        EXPECT_EQ(wc.cbClsExtra, 0);
        EXPECT_NE(wc.hbrBackground, nullptr);
        EXPECT_EQ(wc.hCursor, c.cursor && *c.cursor ? *c.cursor : arrow);
    }
    // The help path and the text font are set before the classes.
    EXPECT_STREQ(gTextLogFont.lfFaceName, "Arial");
    EXPECT_NE(std::strstr(gHelpFilePath, "\\Moldhlp.HLP"), nullptr);
}

// Windows refuses a class name that is already registered, so the classes must not be left over in
// the process when this test starts. Seven of the twelve go and the other five stay registered.
TEST(WindowClasses, SecondRegistrationFailsAndSevenAreRemovedAfterTheLoop) {
    gInstance = PlatformProgramInstance();
    ASSERT_TRUE(RegisterWindowClasses(gInstance));
    EXPECT_FALSE(RegisterWindowClasses(gInstance));
    UnregisterWindowClasses(gInstance);
    WNDCLASS wc;
    for (const char* gone : {"FrameClass", "DocumentClass", "MainClass", "ToolbarClass", "MiscClass", "ToolClass",
                             "ToolPaneClass"})
        EXPECT_FALSE(GetClassInfo(gInstance, gone, &wc)) << gone;
    for (const char* kept : {"ReadoutPaneClass", "RenderClass", "SymBarClass", "SymEntryClass", "StatusBarClass"})
        EXPECT_TRUE(GetClassInfo(gInstance, kept, &wc)) << kept;
}

TEST(NamedCursors, AllTwentyTwoLoadAndAreDestroyedOnce) {
    RegisterEditorResources();
    LoadNamedCursors(PlatformProgramInstance());
    // Pointers to the globals, not copies of the handles, so that the same list can show that
    // destroying also clears the variables.
    HCURSOR* all[] = {&gZoomCursor,      &gZoomInCursor,    &gZoomOutCursor,   &gDropperCursor,   &gDropper2Cursor,
                      &gHandCursor,      &gFootCursor,      &gFootLeftCursor,  &gFootRightCursor, &gChopper1Cursor,
                      &gChopper2Cursor,  &gEyeCenterCursor, &gEyeLeftCursor,   &gEyeRightCursor,  &gEyeBlinkCursor,
                      &gRotateCursor,    &gRotateXCursor,   &gRotateYCursor,   &gNoDragCursor,    &gCameraCursor,
                      &gFingerCursor,    &gFingerDragCursor};
    for (HCURSOR* c : all) EXPECT_NE(*c, nullptr);
    // Two names that loaded the same cursor would pass the null checks, so one similar pair is
    // compared.
    EXPECT_NE(gZoomCursor, gZoomInCursor);
    DestroyNamedCursors();
    for (HCURSOR* c : all) EXPECT_EQ(*c, nullptr);
    DestroyNamedCursors();  // nothing left to destroy twice
}

}  // namespace
