// The Save to Object Library dialog: its two templates, what it shows at every
// opening, and the texts and folder it leaves for the save.
#include <cstring>
#include <string>

#include "library/dialogs/dialog_fixture.h"
#include "library/dialog_support.h"
#include "library/object_library_dialog.h"
#include "model/texture_names.h"
#include "platform/internal/testing.h"
#include "platform/internal/wm.h"
#include "platform/resource_format.h"

namespace {

// Checks the Save to Object Library dialog, first as a template and then in use. The template test
// compares fields and category radios with expected lists. The others play scripts into the dialog
// and look at the three globals it leaves behind: the object's name, its description and the
// folder for the save. The fixture sets the working folder from which the dialog builds that path
// and fills the folder global with a marker, so a test can tell an untouched value from a new one.
const char kWorkingDir[] = "/home/user/Carvette";

class SaveToLibraryDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The global is a plain char pointer, so the const has to be cast away; nothing may write
        // through it while it points here.
        gWorkingDir = const_cast<char*>(kWorkingDir);
        std::strcpy(gLibraryFolder, "previous\\");
    }
    void TearDown() override {
        // Cleared so that no pointer outlives its test; the test for overlong folders aims it at a
        // local string.
        gWorkingDir = nullptr;
        DialogTest::TearDown();
    }
    // Hides the fixture's general Run, so the tests in this class pass only a script.
    int Run(std::vector<Action> script) { return DialogTest::Run(ShowSaveToObjectLibraryDialog, std::move(script)); }
};

const ResourceDialogItem* Item(const ResourceDialog* t, int id) {
    for (size_t i = 0; i < t->count; ++i)
        if (t->items[i].id == id) return &t->items[i];
    // Callers assert the result before using it, or ask for an id that has been asserted already.
    return nullptr;
}

TEST(SaveToLibraryTemplates, HoldTheFieldsAndTheirCategories) {
    RegisterEditorResources();
    std::vector<int> every;
    // The first template offers all 35 choices, 50 to 84; the second offers seven of them.
    for (int id = 50; id <= 84; ++id) every.push_back(id);
    const struct {
        int id;
        std::vector<int> radios;
    } templates[] = {
        {30001, every},
        {30002, {60, 61, 62, 63, 64, 65, 84}},
    };
    for (const auto& expected : templates) {
        SCOPED_TRACE(expected.id);
        const ResourceDialog* t = PlatformFindDialogResource(MAKEINTRESOURCE(expected.id));
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, "Save to Object Library");
        const struct {
            int id;
            const char* className;
            const char* text;
        } fixed[] = {{201, "EDIT", ""},        {202, "EDIT", ""},
                     {1000, "STATIC", "Object Name:"}, {1001, "STATIC", "Object Description:"},
                     {1003, "BUTTON", "Object Info"},  {1004, "BUTTON", "Object Category"},
                     {1, "BUTTON", "Save"},            {2, "BUTTON", "Cancel"}};
        for (const auto& f : fixed) {
            const ResourceDialogItem* item = Item(t, f.id);
            ASSERT_NE(item, nullptr) << f.id;
            EXPECT_STREQ(item->className, f.className);
            EXPECT_STREQ(item->text, f.text);
        }
        // The item for id 1 is known to exist, because the loop above asserted it.
        EXPECT_EQ(Item(t, 1)->style & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
        size_t radios = 0;
        for (size_t i = 0; i < t->count; ++i)
            if ((t->items[i].style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) ++radios;
        // The count covers every item of the template, so a radio button whose id is missing from
        // the list is noticed as well.
        EXPECT_EQ(radios, expected.radios.size());
        for (size_t n = 0; n < expected.radios.size(); ++n) {
            const int id = expected.radios[n];
            const ResourceDialogItem* item = Item(t, id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->style & BS_TYPEMASK, DWORD(BS_AUTORADIOBUTTON)) << id;
            // One group: only the first radio starts it.
            EXPECT_EQ((item->style & WS_GROUP) != 0, n == 0) << id;
            // The labels are indexed from id 50, so radio 60 carries the label of entry 10. Id 84
            // is handled apart because it stands for no category.
            EXPECT_STREQ(item->text, id == 84 ? "Default Directory" : kLibraryCategories[id - 50].label);
        }
    }
}

TEST_F(SaveToLibraryDialog, EveryOpeningShowsTheDefaultsAndCancelKeepsThem) {
    // The first run changes both texts and the category, so the second opening has something to
    // reset.
    EXPECT_EQ(Run({Field(201, "Chair"), Field(202, "Oak"), Click(53), kEnter}), 1);
    EXPECT_STREQ(gLibraryObjectName, "Chair");
    EXPECT_EQ(Run({Snap(), kEscape}), 0);
    const WindowState* shown = ShownWindow(gDriver.first, "Save to Object Library");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Text(201), "Object Name");
    EXPECT_EQ(shown->Text(202), "Object Description");
    EXPECT_EQ(shown->Checked(50), 1);
    EXPECT_EQ(shown->Checked(53), 0);
    // Opening the dialog already puts the default texts into the globals, and Escape does not
    // bring "Chair" back.
    EXPECT_STREQ(gLibraryObjectName, "Object Name");
    EXPECT_STREQ(gLibraryObjectDescription, "Object Description");
    // The folder, by contrast, is set on saving: it is still the one that radio 53 gave in the
    // first run.
    EXPECT_EQ(std::string(gLibraryFolder), std::string(kWorkingDir) + "\\Objects\\Bedroom\\Beds\\");
}

TEST_F(SaveToLibraryDialog, SaveLeavesTheTextsAndTheCategoryFolder) {
    // The folder is the working folder followed by the category's part in backslash form, ending
    // in a backslash so that a file name can be appended. One row presses the Save button by its
    // id instead of Enter, and both ways must give the same result.
    const struct {
        const char* name;
        std::vector<Action> script;
        const char* objectName;
        const char* description;
        const char* folder;
    } cases[] = {
        {"defaults", {kEnter}, "Object Name", "Object Description", "\\Objects\\Bath\\Fixtures\\"},
        {"Kitchen Dark Cabinets",
         {Field(201, "Cabinet"), Field(202, "Dark oak"), Click(70), kEnter},
         "Cabinet",
         "Dark oak",
         "\\Objects\\Kitchen\\DkCabinets\\"},
        {"Office Furniture", {Click(83), Click(1)}, "Object Name", "Object Description", "\\Objects\\Office\\Furniture\\"},
        {"Default Directory", {Click(84), kEnter}, "Object Name", "Object Description", "\\Objects\\"},
        {"both fields cleared", {Field(201, ""), Field(202, ""), kEnter}, "", "", "\\Objects\\Bath\\Fixtures\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.script), 1);
        EXPECT_STREQ(gLibraryObjectName, c.objectName);
        EXPECT_STREQ(gLibraryObjectDescription, c.description);
        EXPECT_EQ(std::string(gLibraryFolder), std::string(kWorkingDir) + c.folder);
    }
}

TEST_F(SaveToLibraryDialog, TextsStopAt127Characters) {
    // Both inputs exceed the limit, at 130 and 131 characters. The final b of the second must
    // vanish, which shows that the text is cut at its end.
    const std::string typed(130, 'a');
    EXPECT_EQ(Run({Field(201, typed), Field(202, typed + "b"), kEnter}), 1);
    EXPECT_EQ(std::string(gLibraryObjectName), std::string(127, 'a'));
    EXPECT_EQ(std::string(gLibraryObjectDescription), std::string(127, 'a'));
}

TEST_F(SaveToLibraryDialog, AFolderTooLongIsRefusedWithABox) {
    // Ten characters are left in the buffer, but the default category needs 23 for
    // "\Objects\Bath\Fixtures\", so the path cannot fit.
    std::string deep(sizeof gLibraryFolder - 10, 'd');
    gWorkingDir = deep.data();
    // The script has no Escape: the second Enter dismisses the box, and the result must be 0 as
    // for a cancelled dialog.
    EXPECT_EQ(Run({kEnter, Snap(), kEnter}), 0);
    ASSERT_EQ(gDriver.snaps.size(), 1u);
    EXPECT_NE(BoxText(gDriver.snaps[0]).find("too long"), std::string::npos);
    // The marker from SetUp is still whole, so no shortened path was stored.
    EXPECT_STREQ(gLibraryFolder, "previous\\");
}

// The group boxes paint over nothing they frame: the name field shows white.
TEST_F(SaveToLibraryDialog, FieldsShowInsideTheirGroupBoxes) {
    // Zero is neither accepted value for the field, so the test fails if the callback below does
    // not run.
    uint32_t field = 0, face = 0;
    RunScript(
        owner, [] { return ShowSaveToObjectLibraryDialog(ActiveDialogSettings()); }, {Field(201, ""), Snap(), kEscape},
        [&] {
            HWND dialog = gDriver.dialog;
            // Repaints the dialog and its children at once, so that the screen read below reflects
            // the order in which they paint over one another.
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            RECT edit, box;
            GetWindowRect(GetDlgItem(dialog, 201), &edit);
            GetWindowRect(GetDlgItem(dialog, 1003), &box);
            const PlatformSurface* screen = PlatformComposeScreen();
            // Masking drops the top byte and leaves the 24-bit colour for the comparison.
            auto at = [&](int x, int y) { return screen->pixels[size_t(y) * size_t(screen->width) + size_t(x)] & 0xFFFFFF; };
            field = at((edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2);
            // A point just inside the lower left corner of the group box, clear of its frame,
            // shows the dialog's own background.
            face = at(box.left + 3, box.bottom - 4);
        });
    EXPECT_EQ(field, 0xFFFFFFu);
    // The background must differ from white; otherwise a white field would prove nothing about
    // what was painted there.
    EXPECT_NE(face, 0xFFFFFFu);
}

// A null settings pointer is refused before the folder is touched.
TEST_F(SaveToLibraryDialog, NothingOpensWithoutSettings) {
    EXPECT_EQ(ShowSaveToObjectLibraryDialog(nullptr), 0);
    EXPECT_STREQ(gLibraryFolder, "previous\\");
}

}  // namespace
