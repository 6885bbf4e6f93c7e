// Saving the open design into the object library: the design, its description
// file and its 50 x 50 preview, and what each failure leaves behind.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/library_files.h"
#include "library/dialogs/dialog_driver.h"
#include "library/object_library_dialog.h"
#include "model/records.h"
#include "render3d/scene_render.h"
#include "shell/command_fixture.h"

namespace {

namespace fs = std::filesystem;

// Tests saving a design into the object library, both by calling SaveToObjectLibrary and through
// the menu command with its dialogs. The fixture provides a category folder and a design holding
// one rectangle; Fill puts the name and description into the globals that the save takes them
// from. The resulting files are then read back as raw bytes or as profile keys. The shared gAnswer
// record counts message boxes, which separates failures that are reported from those that pass
// silently.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Profile(const std::string& path, const char* section, const char* key) {
    char value[256] = "";
    // The fallback "Done" comes back for a missing key or file, so comparing with the expected
    // text also proves that the key exists.
    GetPrivateProfileString(section, key, "Done", value, sizeof value, path.c_str());
    return value;
}

class LibraryFiles : public Workbench {
protected:
    std::string folder;

    void SetUp() override {
        Workbench::SetUp();
        // A fatal assertion inside the base SetUp leaves that function but not this one, so it is
        // checked before the folder and the settings are used.
        if (HasFatalFailure()) return;
        folder = dir + "/Objects/Dining/Tables";
        // The folder has to exist beforehand, because a save does not create it, as the test with
        // the missing folder shows.
        fs::create_directories(folder);
        AddRectangle({{-30, 0, -18}, {30, 0, -18}, {30, 0, 18}, {-30, 0, 18}});
        // A shaded style is chosen so that the change to textured, which the first test expects
        // after the save, can be seen.
        settings->renderStyle = StyleShadedColors;
    }

    void Fill(const char* name, const char* description) {
        // The text is cut to the size of the global buffer and terminated. Passing it through "%s"
        // keeps a percent sign in a name from being read as a format.
        std::snprintf(gLibraryObjectName, sizeof gLibraryObjectName, "%s", name);
        std::snprintf(gLibraryObjectDescription, sizeof gLibraryObjectDescription, "%s", description);
    }

    std::string In(const std::string& name) const { return folder + "/" + name; }
};

// The preview's pixel (x, y), y from the top, of the bottom-up 24-bit rows.
COLORREF PreviewPixel(const std::vector<uint8_t>& file, int x, int y) {
    const uint8_t* p = &file[54 + size_t(49 - y) * 152 + size_t(x) * 3];
    return RGB(p[2], p[1], p[0]);
}

bool Near(COLORREF a, COLORREF b) {
    // The colour bytes arrive as int, so a difference can go below zero and both directions are
    // tested. Against 206, the values 205 to 207 pass and 204 does not.
    auto close = [](int u, int v) { return u - v <= 1 && v - u <= 1; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

TEST_F(LibraryFiles, SaveWritesTheDesignItsDescriptionAndItsPreview) {
    Fill("My Table", "Dining table");
    // The values are copied before the save, since the preview draws with a backdrop of its own;
    // reading the settings afterwards would compare them with themselves.
    const uint16_t backdrop[3] = {settings->backgroundColour[0], settings->backgroundColour[1],
                                  settings->backgroundColour[2]};
    // The grid is switched on so that the later check can tell a restored setting from one that
    // was left off.
    settings->gridVisible = 1;
    SaveToObjectLibrary(In("Table.ZOB").c_str());

    EXPECT_GT(fs::file_size(In("Table.ZOB")), 0u);
    EXPECT_EQ(Profile(In("Table.zod"), "Description", "ObjectName"), "My Table");
    EXPECT_EQ(Profile(In("Table.zod"), "Description", "ObjectDescription"), "Dining table");
    EXPECT_EQ(GetPrivateProfileInt("Custom", "Option", 0, In("Table.zod").c_str()), 1u);
    EXPECT_STREQ(gLibraryObjectName, "");
    EXPECT_STREQ(gLibraryObjectDescription, "");

    const std::vector<uint8_t> preview = ReadAll(In("Table.zpv"));
    ASSERT_EQ(preview.size(), 7654u);
    const uint8_t head[] = {'B', 'M', 0xE6, 0x1D, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 50, 0, 0, 0, 50, 0,
                            0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0xB0, 0x1D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0};
    // This reads as many bytes from the preview as the expected header has, which is why the file
    // size is asserted first.
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), preview.begin()));
    for (POINT corner : {POINT{0, 0}, POINT{49, 0}, POINT{0, 49}, POINT{49, 49}})
        EXPECT_TRUE(Near(PreviewPixel(preview, corner.x, corner.y), RGB(206, 217, 251)))
            << corner.x << ", " << corner.y << ": " << std::hex << PreviewPixel(preview, corner.x, corner.y);

    // The view stays textured; what the preview changed is put back.
    EXPECT_EQ(settings->renderStyle, StyleTextured);
    EXPECT_EQ(settings->gridVisible, 1);
    EXPECT_EQ(settings->backgroundColour[0], backdrop[0]);
    EXPECT_EQ(settings->backgroundColour[2], backdrop[2]);
    // Both flags must be down again after the save, so that later drawing is not treated as a
    // preview.
    EXPECT_EQ(gRenderingPreview, 0);
    EXPECT_EQ(gFinalQuality, 0);
    EXPECT_EQ(gAnswer.shown, 0);
}

TEST_F(LibraryFiles, SavingAgainReplacesTheThreeKeysAndKeepsTheRest) {
    {
        // The inner block closes the stream, which flushes the text to disk before the save opens
        // the same file.
        std::ofstream zod(In("Chair.zod"));
        zod << "[Description]\nObjectName=Old\nMaker=Ours\n[Custom]\nOption=0\n[Other]\nKey=Kept\n";
    }
    Fill("New Chair", "");
    SaveToObjectLibrary(In("Chair.ZOB").c_str());
    EXPECT_EQ(Profile(In("Chair.zod"), "Description", "ObjectName"), "New Chair");
    EXPECT_EQ(Profile(In("Chair.zod"), "Description", "ObjectDescription"), "");
    // Maker shares a section with a key that is replaced, and Key stands in a section the save
    // does not touch; both have to survive.
    EXPECT_EQ(Profile(In("Chair.zod"), "Description", "Maker"), "Ours");
    EXPECT_EQ(Profile(In("Chair.zod"), "Other", "Key"), "Kept");
    EXPECT_EQ(GetPrivateProfileInt("Custom", "Option", 0, In("Chair.zod").c_str()), 1u);
    EXPECT_EQ(fs::file_size(In("Chair.zpv")), 7654u);
}

TEST_F(LibraryFiles, ADesignThatCannotBeWrittenGetsNoSiblings) {
    Fill("Lost", "Lost");
    const std::string missing = dir + "/Objects/Nowhere/Lost.ZOB";
    SaveToObjectLibrary(missing.c_str());
    // The missing category folder is not created on the way to the failed write.
    EXPECT_FALSE(fs::exists(dir + "/Objects/Nowhere"));
    // The name still stands after a failed save, unlike after a successful one.
    EXPECT_STREQ(gLibraryObjectName, "Lost") << "nothing was saved";
    EXPECT_EQ(gAnswer.shown, 0);
    // Paths too short to have an extension, and no path, write nothing.
    SaveToObjectLibrary(".ZOB");
    SaveToObjectLibrary(nullptr);
    EXPECT_FALSE(fs::exists(".zod"));
}

TEST_F(LibraryFiles, UnwritableSiblingsAreReported) {
    const struct {
        const char* name;
        const char* blocked;  // made a folder, so that no file of its name can be written
        const char* written;  // the sibling still written
        const char* box;
    } cases[] = {
        {"Lamp", "Lamp.zpv", "Lamp.zod", "Preview export failed, Try saving with a different filename."},
        {"Planter", "Planter.zod", "Planter.zpv",
         "The object description file could not be written; the design was saved without it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder occupying the file's name makes opening it for writing fail, without depending
        // on file permissions.
        fs::create_directory(In(c.blocked));
        Fill(c.name, "x");
        // The record is reset for each case, so that a count of 1 refers to this save alone.
        gAnswer = BoxAnswer();
        // The answer is prepared in advance because the message box appears and waits inside the
        // save call.
        Answer({VK_RETURN});
        SaveToObjectLibrary(In(std::string(c.name) + ".ZOB").c_str());
        EXPECT_EQ(gAnswer.shown, 1);
        EXPECT_EQ(gAnswer.caption, "Error");
        EXPECT_TRUE(Said(c.box));
        EXPECT_TRUE(fs::is_directory(In(c.blocked)));
        // The two sibling files are independent: whichever one fails, the other and the design are
        // still written.
        EXPECT_TRUE(fs::is_regular_file(In(c.written)));
        EXPECT_TRUE(fs::is_regular_file(In(std::string(c.name) + ".ZOB")));
    }
}

// File > Save to Object Library: the dialog, then the design save dialog in
// the category's folder, then the three files.
TEST_F(LibraryFiles, TheCommandSavesIntoTheChosenCategory) {
    // The result is converted to int because RunScript takes an opener that returns a dialog
    // result.
    const auto save = [] { return int(Command(10000)); };
    // The first Enter accepts the library dialog, whose button 59 leads to the Dining/Tables
    // folder. The typed name and second Enter belong to the file dialog that follows, and
    // "mytable" ends up as mytable.ZOB.
    RunScript(gFrameWnd, save, {Field(201, "My Table"), Field(202, "Oak"), Click(59), kEnter, Type("mytable"), kEnter});
    EXPECT_EQ(Profile(In("mytable.zod"), "Description", "ObjectName"), "My Table");
    EXPECT_EQ(Profile(In("mytable.zod"), "Description", "ObjectDescription"), "Oak");
    EXPECT_EQ(fs::file_size(In("mytable.zpv")), 7654u);
    EXPECT_GT(fs::file_size(In("mytable.ZOB")), 0u);
    ASSERT_NE(gActiveDocument->filePath, nullptr);
    // The open document takes the library file as its own path.
    EXPECT_EQ(std::string(gActiveDocument->filePath), In("mytable.ZOB"));

    // Cancelled in either dialog, nothing is written.
    RunScript(gFrameWnd, save, {Field(201, "Other"), kEscape});
    // Here the library dialog is accepted and the file dialog cancelled, the case in which a
    // description file could be written too early.
    RunScript(gFrameWnd, save, {Click(59), kEnter, Type("other"), kEscape});
    EXPECT_FALSE(fs::exists(In("other.ZOB")));
    EXPECT_FALSE(fs::exists(In("other.zod")));
    // Counting the entries also catches a stray file under an unexpected name; the three are those
    // of the first save.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

}  // namespace
