// The settings dialogs through their openers, with keys and clicks queued as
// a user gives them.
#include <cmath>
#include <string>

#include "dialog_fixture.h"
#include "library/hidden_dialogs.h"
#include "library/layer_dialog.h"
#include "library/print_dialog.h"
#include "library/settings_dialogs.h"
#include "library/transform_dialogs.h"
#include "model/units.h"

namespace {

using Opener = int (*)(DesignSettings*);

// These two adapters give dialogs that take a number the common Opener signature. They ignore the
// settings pointer, which matters to the test that passes null.
int OpenObjectSize(DesignSettings*) { return ShowObjectSizeDialog(200); }
int OpenRevolve(DesignSettings*) { return ShowRevolveDialog(200); }

// The dialogs that the centring and null-settings tests walk through. The caption is how the
// opened window is found in a snapshot, so it must match the title exactly.
const struct {
    Opener open;
    const char* caption;
} kOpeners[] = {
    {ShowDuplicatePropertiesDialog, "Duplicate Properties"},
    {ShowNudgeDistanceDialog, "Nudge Distance"},
    {ShowCurveTensionDialog, "Curve Tension"},
    {ShowCustomOptionsDialog, "Custom Options"},
    {ShowGridSpacingDialog, "Grid Spacing"},
    {ShowGridSizeDialog, "Grid Size"},
    {ShowSetZoomDialog, "Set Zoom"},
    {ShowLightingDialog, "3D Lighting"},
    {ShowLayerPropertiesDialog, "Layer Properties"},
    {OpenObjectSize, "Object Size"},
    {OpenRevolve, "Revolve"},
    {ShowPrintDialog, "Print"},
    {ShowCountSettingDialog, "Scroll Step"},
    {ShowPageSizeDialog, "Page Size"},
    {ShowScaleUnitsDialog, "Drawing Scale"},
    {ShowText3DDialog, "3D Text"},
    {ShowTextDepthDialog, "3D Text Depth"},
    {ShowPageOrientationDialog, "Page Orientation"},
};

using SettingsDialogTest = DialogTest;

// Every dialog opens in the middle of the screen, and Cancel changes nothing.
TEST_F(SettingsDialogTest, EveryDialogOpensCentredAndCancelChangesNothing) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const auto& d : kOpeners) {
        SCOPED_TRACE(d.caption);
        // Taken anew for each dialog, so that a change is reported under the dialog that made it.
        const std::vector<unsigned char> before = Bytes();
        EXPECT_EQ(Run(d.open, {kEscape}), 0);
        const WindowState* dialog = ShownWindow(gDriver.first, d.caption);
        ASSERT_NE(dialog, nullptr);
        const RECT& r = dialog->rect;
        // Integer division matches whole-pixel placement: on a screen 1024 wide, a dialog 301 wide
        // has its left edge at 723 / 2 = 361.
        EXPECT_EQ(r.left, (screenWidth - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, (screenHeight - (r.bottom - r.top)) / 2);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(gFrameCommands.empty());
    }
}

TEST_F(SettingsDialogTest, WithoutSettingsNothingOpens) {
    const size_t windows = PlatformTopLevelWindows().size();
    for (const auto& d : kOpeners) {
        // The adapters drop their argument, so null would never reach these two dialogs and they
        // would open. They are checked below by removing the active document instead.
        if (d.open == OpenObjectSize || d.open == OpenRevolve) continue;
        EXPECT_EQ(d.open(nullptr), 0) << d.caption;
    }
    gActiveDocument = nullptr;
    EXPECT_EQ(ShowObjectSizeDialog(200), 0);
    EXPECT_EQ(ShowRevolveDialog(200), 0);
    // A return value of 0 is also what a cancelled dialog gives, so the count of top-level windows
    // is compared as well, to show that none is left behind.
    EXPECT_EQ(PlatformTopLevelWindows().size(), windows);
}

// The fields as a new design shows them, imperial and metric.
TEST_F(SettingsDialogTest, ShowTheDesignsValues) {
    // Each row gives the unit mode, the dialog and pairs of control id and expected text. Only the
    // fields listed are compared, so a row need not cover its whole dialog.
    const struct {
        bool metric;
        Opener open;
        const char* caption;
        std::vector<std::pair<int, std::string>> texts;
    } cases[] = {
        {false, ShowGridSizeDialog, "Grid Size", {{8, "30.000"}, {9, "30.000"}, {112, "Feet"}, {113, "Feet"}}},
        {true, ShowGridSizeDialog, "Grid Size", {{8, "50.000"}, {9, "50.000"}, {112, "Decimeters"}}},
        {false, ShowDuplicatePropertiesDialog, "Duplicate Properties", {{8, "1.000"}, {9, "1.000"}, {11, "1"}}},
        {false, ShowNudgeDistanceDialog, "Nudge Distance", {{6, "1.000"}}},
        {false, ShowCurveTensionDialog, "Curve Tension", {{6, "5"}}},
        {false, ShowCustomOptionsDialog, "Custom Options", {{21, "6"}, {24, "8"}, {27, "4"}}},
        {false, ShowGridSpacingDialog, "Grid Spacing", {{7, "1.000"}, {8, "1.000"}, {9, "0.250"}, {10, "0.250"}}},
        {false, ShowSetZoomDialog, "Set Zoom", {{6, "100"}}},
        {true, ShowSetZoomDialog, "Set Zoom", {{6, "25"}}},
        {false, ShowScaleUnitsDialog, "Drawing Scale", {{7, "1.0000"}, {8, "1.0000"}}},
        {false, ShowCountSettingDialog, "Scroll Step", {{6, "40"}}},
        {false, ShowTextDepthDialog, "3D Text Depth", {{3, "25 pts."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.metric ? " metric" : " imperial"));
        // The mode must be set before InitDesignSettings, which picks its defaults by it: the grid
        // is 30 in imperial and 50 in metric, and the zoom 100 against 25.
        gMetricMode = c.metric;
        InitDesignSettings(settings);
        Run(c.open, {kEscape});
        const WindowState* dialog = ShownWindow(gDriver.first, c.caption);
        ASSERT_NE(dialog, nullptr);
        for (const auto& [id, text] : c.texts) EXPECT_EQ(dialog->Text(id), text) << "control " << id;
    }
}

TEST_F(SettingsDialogTest, RadiosShowTheSettings) {
    Run(ShowCustomOptionsDialog, {kEscape});
    const WindowState* options = ShownWindow(gDriver.first, "Custom Options");
    ASSERT_NE(options, nullptr);
    // Two buttons of this range are marked at once, 5 and 6, so the ids belong to more than one
    // radio group. The storing test below clicks 4 and 8 and finds them in two separate settings.
    for (int id = 4; id <= 8; ++id) EXPECT_EQ(options->Checked(id), id == 5 || id == 6) << id;
    Run(ShowLightingDialog, {kEscape});
    const WindowState* lighting = ShownWindow(gDriver.first, "3D Lighting");
    ASSERT_NE(lighting, nullptr);
    for (int id = 10; id <= 14; ++id) EXPECT_EQ(lighting->Checked(id), id == 14) << id;
}

// OK stores what was typed and clicked, and runs the follow-up command.
TEST_F(SettingsDialogTest, OkStoresTheFields) {
    // Field() addresses a control by id, while Type() in the later scripts goes to whichever
    // control has the focus. Enter confirms in both cases.
    EXPECT_EQ(Run(ShowDuplicatePropertiesDialog, {Field(8, "2"), Field(9, "3"), Field(11, "4"), kEnter}), 1);
    // The unary plus makes a temporary value of the field. EXPECT_EQ takes its arguments by
    // reference, and this way it refers to the copy instead of the struct member itself.
    EXPECT_EQ(+settings->duplicateOffsetH, 2.0f);
    EXPECT_EQ(+settings->duplicateOffsetV, -3.0f) << "shown as 3, stored negated";
    EXPECT_EQ(+settings->duplicateCount, 4);
    EXPECT_EQ(gFrameCommands, std::vector<WPARAM>{5006});

    // Commands pile up across runs, so the list is emptied to let the next check see just the
    // command of Curve Tension.
    gFrameCommands.clear();
    // The field opens showing "5". That typing "7" stores 7 and not 57 shows that the first field
    // starts with its text ready to be replaced.
    EXPECT_EQ(Run(ShowCurveTensionDialog, {Type("7"), kEnter}), 1);
    EXPECT_EQ(+settings->curveTension, 7);
    EXPECT_EQ(gFrameCommands, std::vector<WPARAM>{5041});

    EXPECT_EQ(Run(ShowNudgeDistanceDialog, {Type("2.5"), kEnter}), 1);
    EXPECT_EQ(+settings->nudgeDistance, 2.5f);

    EXPECT_EQ(Run(ShowCustomOptionsDialog,
                  {Click(4), Click(8), Field(21, "8"), Field(24, "12"), Field(27, "6"), kEnter}),
              1);
    // The radio settings hold the id of the chosen button, so 4 and 8 here are the controls
    // clicked above.
    EXPECT_EQ(+settings->navigationOption, 4);
    EXPECT_EQ(+settings->navigationSpeed, 8);
    EXPECT_EQ(+settings->multigonSides, 8);
    EXPECT_EQ(+settings->curveSteps, 12);
    EXPECT_EQ(+settings->rulerDividers, 6);

    // Four different values, so that two fields stored in each other's place would show.
    EXPECT_EQ(Run(ShowGridSpacingDialog, {Field(7, "2"), Field(8, "3"), Field(9, "0.5"), Field(10, "0.75"), kEnter}),
              1);
    EXPECT_EQ(+settings->gridSpacingH, 2.0f);
    EXPECT_EQ(+settings->gridSpacingV, 3.0f);
    EXPECT_EQ(+settings->snapSpacingH, 0.5f);
    EXPECT_EQ(+settings->snapSpacingV, 0.75f);

    EXPECT_EQ(Run(ShowGridSizeDialog, {Type("30"), Field(9, "50"), kEnter}), 1);
    EXPECT_EQ(+settings->gridWidth, 30.0f);
    EXPECT_EQ(+settings->gridDepth, 50.0f);
    // The origin is set so that the grid lies centred: half the width of 30 is 15, and half the
    // depth of 50 is 25, with the sign reversed for Z. DisplayToModel converts both to model
    // units.
    EXPECT_EQ(+settings->gridOriginX, DisplayToModel(15.0f, settings, 0));
    EXPECT_EQ(+settings->gridOriginZ, DisplayToModel(-25.0f, settings, 0));
    // Half the depth at 72 model units to one unit of the grid: 72 * 50 / 2 = 1800.
    EXPECT_EQ(+settings->extentBottom, 72.0f * 50 / 2) << "extents recomputed";

    // ClickEnd with true presses the right end of bar 15, which moves it one step.
    EXPECT_EQ(Run(ShowLightingDialog, {Click(11), ClickEnd(15, true), kEnter}), 1);
    EXPECT_EQ(+settings->lightDirection, 11);
    // Choosing direction 11 also fills in the pair of angles that belongs to it, so the button id
    // and the angles change together.
    EXPECT_EQ(settings->lightAngles[0], 30.0f);
    EXPECT_EQ(settings->lightAngles[1], 90.0f);
    EXPECT_FLOAT_EQ(+settings->brightness, 51 / 100.0f * 2 + 0.5f) << "one step right of 50";
}

TEST_F(SettingsDialogTest, LightingBrightnessAtTheEndsOfTheBar) {
    // The bar stores position / 100 * 2 + 0.5, so 1.5 is position 50 and returns unchanged. A
    // stored 0 lies below the bar and comes back as 0.52, which is position 1, the lowest it
    // takes; 9 is held at position 100, which gives 2.5.
    const struct {
        float stored, after;
    } cases[] = {{1.5f, 1.5f}, {0.0f, 0.52f}, {2.5f, 2.5f}, {9.0f, 2.5f}};
    for (const auto& c : cases) {
        settings->brightness = c.stored;
        EXPECT_EQ(Run(ShowLightingDialog, {kEnter}), 1);
        EXPECT_FLOAT_EQ(+settings->brightness, c.after) << "from " << c.stored;
    }
}

// Values the Parts correct silently, typed into one field and confirmed.
TEST_F(SettingsDialogTest, SilentCorrections) {
    // The pointer to member lets each row name the setting it checks, so one loop serves three
    // kinds of field. Spacings that are not above 0 or exceed 500 become the default, 1 for the
    // grid and 0.25 for the snap grid. Zoom is typed in percent and stored as a factor, held
    // between 0.05 and 3.
    const struct {
        Opener open;
        int id;
        const char* input;
        float DesignSettings::*spacing;
        float expected;
    } spacings[] = {
        {ShowGridSpacingDialog, 7, "0", &DesignSettings::gridSpacingH, 1.0f},
        {ShowGridSpacingDialog, 7, "-1", &DesignSettings::gridSpacingH, 1.0f},
        {ShowGridSpacingDialog, 7, "500.01", &DesignSettings::gridSpacingH, 1.0f},
        {ShowGridSpacingDialog, 7, "500", &DesignSettings::gridSpacingH, 500.0f},
        {ShowGridSpacingDialog, 9, "0", &DesignSettings::snapSpacingH, 0.25f},
        {ShowGridSpacingDialog, 9, "-1", &DesignSettings::snapSpacingH, 0.25f},
        {ShowGridSpacingDialog, 9, "500.01", &DesignSettings::snapSpacingH, 0.25f},
        {ShowSetZoomDialog, 6, "4", &DesignSettings::zoom, 0.05f},
        {ShowSetZoomDialog, 6, "350", &DesignSettings::zoom, 3.0f},
        {ShowSetZoomDialog, 6, "100", &DesignSettings::zoom, 1.0f},
    };
    for (const auto& c : spacings) {
        // Seven is neither a default nor a typed value, so a result of 1 or 0.25 proves that the
        // bad input was replaced by the default and the old spacing was not simply kept.
        settings->gridSpacingH = settings->snapSpacingH = 7.0f;
        EXPECT_EQ(Run(c.open, {Field(c.id, c.input), kEnter}), 1);
        EXPECT_FLOAT_EQ(settings->*c.spacing, c.expected) << c.input << " in field " << c.id;
    }
    // Curve Tension keeps the old value outside 1 to 50 and still smooths.
    for (const char* input : {"0", "51", "-3"}) {
        gFrameCommands.clear();
        // Unlike the spacings, this field keeps its former value, so the test plants one that
        // differs from the default of 5.
        settings->curveTension = 9;
        EXPECT_EQ(Run(ShowCurveTensionDialog, {Type(input), kEnter}), 1);
        EXPECT_EQ(+settings->curveTension, 9) << input;
        EXPECT_EQ(gFrameCommands, std::vector<WPARAM>{5041});
    }
}

// A value the dialog refuses: the box explains it over the open dialog,
// which keeps the typed text; nothing is stored and nothing follows.
struct Refusal {
    // One row for ExpectRefusals: the text typed into one field of one dialog and the answer
    // expected. The strings are borrowed pointers and must live until the check has finished.
    Opener open;
    const char* caption;
    int id;
    const char* input;
    const char* message;  // null: accepted
};

// Width and depth share this one message, whichever of the two is out of range.
const char kGridMessage[] =
    "Please re-enter the values for Grid Size (value must be no less than 1, and may not exceed 500).";

// Builds the message for the fields that name themselves. Range("Repetitions", "1", "65535") gives
// "Please re-enter the value for Repetitions (value must be no less than 1, and may not exceed
// 65535)."
std::string Range(const char* label, const char* low, const char* high) {
    return std::string("Please re-enter the value for ") + label + " (value must be no less than " + low +
           ", and may not exceed " + high + ").";
}

// Takes the fixture as a parameter because a free function has no other way to its Run and Bytes.
// It returns void, which the ASSERT macros need, since they leave the function on failure.
void ExpectRefusals(DialogTest* test, const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " field " + std::to_string(c.id) + " \"" + c.input + "\"");
        gFrameCommands.clear();
        // Read for each case, because an accepted row really stores its value and the rows after
        // it start from the changed settings.
        const std::vector<unsigned char> before = test->Bytes();
        // An accepted value closes the dialog at the first Enter with 1; there is no box to look
        // at, so the remaining checks are skipped.
        if (!c.message) {
            EXPECT_EQ(test->Run(c.open, {Field(c.id, c.input), kEnter}), 1);
            continue;
        }
        // The first Enter confirms and brings up the box, seen in the first snapshot. The second
        // Enter closes it, the second snapshot shows what remains, and Escape leaves the dialog
        // with 0.
        EXPECT_EQ(test->Run(c.open, {Field(c.id, c.input), kEnter, Snap(), kEnter, Snap(), kEscape}), 0);
        // Checked before the snapshots are indexed, so a script that ended early fails here
        // instead of reading past the vector.
        ASSERT_EQ(gDriver.snaps.size(), 2u);
        EXPECT_EQ(BoxText(gDriver.snaps[0]), c.message);
        const WindowState* dialog = ShownWindow(gDriver.snaps[0], c.caption);
        ASSERT_NE(dialog, nullptr) << "the dialog stays open under the box";
        // The text is compared as typed, not reformatted, so the user finds the same input to
        // correct.
        EXPECT_EQ(dialog->Text(c.id), c.input);
        // BoxText gives an empty string when the snapshot has no message box.
        EXPECT_EQ(BoxText(gDriver.snaps[1]), "") << "the box closed";
        EXPECT_NE(ShownWindow(gDriver.snaps[1], c.caption), nullptr);
        EXPECT_EQ(test->Bytes(), before);
        EXPECT_TRUE(gFrameCommands.empty());
    }
}

TEST_F(SettingsDialogTest, RefusesValuesTheDesignCannotUse) {
    const char* gs = "Grid Size";
    const char* co = "Custom Options";
    const char* dp = "Duplicate Properties";
    // These strings are named locals because the rows keep only their c_str() pointers, which must
    // stay valid for the whole ExpectRefusals call.
    const std::string sides = Range("Multigon Tool - # of Sides", "3", "32767");
    const std::string smooth = Range("Curve-Drawing Smoothness", "1", "32767");
    const std::string dividers = Range("Number of Grid Dividers for Ruler", "1", "32767");
    const std::string copies = Range("Repetitions", "1", "65535");
    // Most limits are tried on both sides: 2 is refused and 3 accepted for the sides, 32767
    // accepted and 32768 refused, and 65535 against 65536 for the repetitions. Text without a
    // leading number, such as "x1", gets the message asking for a number instead of the range
    // message.
    ExpectRefusals(this, {
        {ShowGridSizeDialog, gs, 8, "", "Please enter a number for Width."},
        {ShowGridSizeDialog, gs, 8, "abc", "Please enter a number for Width."},
        {ShowGridSizeDialog, gs, 8, "0.5", kGridMessage},
        {ShowGridSizeDialog, gs, 8, "501", kGridMessage},
        {ShowGridSizeDialog, gs, 9, "500.5", kGridMessage},
        {ShowGridSizeDialog, gs, 9, "", "Please enter a number for Depth."},
        {ShowGridSizeDialog, gs, 8, "1", nullptr},
        {ShowGridSizeDialog, gs, 9, "500", nullptr},
        {ShowCustomOptionsDialog, co, 21, "", "Please enter a number for Multigon Tool - # of Sides."},
        {ShowCustomOptionsDialog, co, 21, "abc", "Please enter a number for Multigon Tool - # of Sides."},
        {ShowCustomOptionsDialog, co, 21, "2", sides.c_str()},
        {ShowCustomOptionsDialog, co, 21, "32768", sides.c_str()},
        {ShowCustomOptionsDialog, co, 21, "3", nullptr},
        {ShowCustomOptionsDialog, co, 21, "32767", nullptr},
        {ShowCustomOptionsDialog, co, 24, "0", smooth.c_str()},
        {ShowCustomOptionsDialog, co, 24, "-4", smooth.c_str()},
        {ShowCustomOptionsDialog, co, 24, "1", nullptr},
        {ShowCustomOptionsDialog, co, 27, "0", dividers.c_str()},
        {ShowCustomOptionsDialog, co, 27, "32768", dividers.c_str()},
        {ShowCustomOptionsDialog, co, 27, "32767", nullptr},
        {ShowDuplicatePropertiesDialog, dp, 8, "", "Please enter a number for Horizontal Offset."},
        {ShowDuplicatePropertiesDialog, dp, 9, "abc", "Please enter a number for Vertical Offset."},
        {ShowDuplicatePropertiesDialog, dp, 11, "", "Please enter a number for Repetitions."},
        {ShowDuplicatePropertiesDialog, dp, 11, "x1", "Please enter a number for Repetitions."},
        {ShowDuplicatePropertiesDialog, dp, 11, "0", copies.c_str()},
        {ShowDuplicatePropertiesDialog, dp, 11, "-1", copies.c_str()},
        {ShowDuplicatePropertiesDialog, dp, 11, "65536", copies.c_str()},
        {ShowDuplicatePropertiesDialog, dp, 11, "65535", nullptr},
        {ShowNudgeDistanceDialog, "Nudge Distance", 6, "", "Please enter a number for Distance."},
        {ShowNudgeDistanceDialog, "Nudge Distance", 6, "abc", "Please enter a number for Distance."},
        {ShowCurveTensionDialog, "Curve Tension", 6, "", "Please enter a number for Tension."},
        {ShowGridSpacingDialog, "Grid Spacing", 10, "", "Please enter a number for Snap Grid Vertical."},
        {ShowSetZoomDialog, "Set Zoom", 6, "abc", "Please enter a number for Zoom."},
    });
}

// A length reads back as written: confirming an unchanged dialog in
// centimetres keeps the grid the size it was.
TEST_F(SettingsDialogTest, ConfirmingUnchangedFieldsKeepsTheirValues) {
    settings->readoutFormat = 5060;
    settings->readoutUnitSystem = 4;
    EXPECT_EQ(Run(ShowGridSizeDialog, {Snap(), kEnter}), 1);
    // 30 units at about 0.3937 to the centimetre make 76.20 cm. Reading that back gives 76.20 *
    // 0.3937 = 29.9999, which is why the sizes are compared with a tolerance.
    EXPECT_EQ(gDriver.snaps[0].front().Text(8), "76.20 cm");
    EXPECT_NEAR(+settings->gridWidth, 30.0f, 0.001f);
    EXPECT_NEAR(+settings->gridDepth, 30.0f, 0.001f);
    // Now feet and inches: 2.5 feet are 30 inches, written 2'-6\". Reading gives 2 * 12 + 6 = 30
    // inches, and dividing by 12 gives 2.5 again.
    settings->readoutFormat = 5064;
    settings->readoutUnitSystem = 3;
    settings->nudgeDistance = 2.5f;
    EXPECT_EQ(Run(ShowNudgeDistanceDialog, {Snap(), kEnter}), 1);
    EXPECT_EQ(gDriver.snaps[0].front().Text(6), "2'-6\"");
    EXPECT_FLOAT_EQ(+settings->nudgeDistance, 2.5f);
}

}  // namespace

namespace {

// After the box the focus is back in the field, where the value is corrected.
TEST_F(SettingsDialogTest, RefusedValueIsCorrectedInPlace) {
    // The second Enter closes the box, and the keys after it go to the focused control. Three
    // backspaces clear the three characters of 501, then 40 is typed. Tab moves on to the depth,
    // whose 40 differs from the default of 30 and so proves that the focus really moved.
    EXPECT_EQ(Run(ShowGridSizeDialog, {Type("501"), kEnter, kEnter, Key(VK_BACK), Key(VK_BACK), Key(VK_BACK),
                                       Type("40"), Key(VK_TAB), Type("40"), kEnter}),
              1);
    EXPECT_EQ(+settings->gridWidth, 40.0f);
    EXPECT_EQ(+settings->gridDepth, 40.0f);
}

}  // namespace
