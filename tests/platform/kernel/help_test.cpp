/*
 * Checks how WinHelp turns a help file name and a command into an HTML page. The pages lie in a
 * folder help beside the .hlp file, in a subfolder with the lower-case base name of that file.
 * PlatformLastHelpPage then tells which page the last call chose.
 */
#include "kernel_test_support.h"

#include "platform/internal/kernel.h"

namespace {

class WinHelpTest : public TempFolderTest {};

TEST_F(WinHelpTest, MapsCommandsToPagesBesideTheHelpFile) {
    MakeFolder("Data");
    MakeFolder("Data/help");
    MakeFolder("Data/help/moldhlp");
    MakeFolder("Data/help/winhelp");
    // The winhelp folder has no index.html, so its HELP_PARTIALKEY row has to fall back to the
    // contents page, whose capital C must be found as well.
    for (const char* page : {"moldhlp/contents.html", "moldhlp/index.html", "moldhlp/1853.html",
                             "winhelp/Contents.html"})
        WriteText(std::string("Data/help/") + page, "<html></html>");
    const std::string help = root + "\\Data\\Moldhlp.HLP";
    const std::string pages = root + "/Data/help/";
    // The meaning of data depends on the command: a page number for HELP_CONTEXT, a string address
    // for HELP_FINDER and HELP_PARTIALKEY.
    struct Case {
        std::string file;
        UINT command;
        ULONG_PTR data;
        std::string page;  // empty: no page, FALSE
    } cases[] = {
        {help, HELP_CONTENTS, 0, pages + "moldhlp/contents.html"},
        {"data\\MOLDHLP.hlp", HELP_FINDER, ULONG_PTR("data\\MOLDHLP.CNT"),
         pages + "moldhlp/contents.html"},
        {help, HELP_CONTEXT, 1853, pages + "moldhlp/1853.html"},
        {help, HELP_CONTEXT, 1001, ""},
        {help, HELP_PARTIALKEY, ULONG_PTR(""), pages + "moldhlp/index.html"},
        {"Data\\WINHELP.HLP", HELP_PARTIALKEY, ULONG_PTR(""), pages + "winhelp/Contents.html"},
        {"Data\\WINHELP.HLP", HELP_CONTENTS, 0, pages + "winhelp/Contents.html"},
        {"WINHELP.HLP", HELP_CONTENTS, 0, ""},  // no help folder here
        {"Data\\none.hlp", HELP_CONTENTS, 0, ""},
        {help, HELP_HELPONHELP, 0, ""},
        {"", HELP_CONTENTS, 0, ""},
    };
    for (const Case& c : cases) {
        BOOL shown = WinHelp(nullptr, c.file.c_str(), c.command, c.data);
        EXPECT_EQ(shown != FALSE, !c.page.empty()) << c.file << " " << c.command;
        // Compared on failure too: a refused call must leave an empty page, not the one from the
        // row before.
        EXPECT_EQ(PlatformLastHelpPage(), c.page) << c.file << " " << c.command;
    }
    EXPECT_TRUE(WinHelp(nullptr, help.c_str(), HELP_QUIT, 0));
}

}  // namespace
