// The dialogs that no menu reaches: scroll step, page size, units, print,
// colour swatches, 3D text depth and page orientation.
#include <string>

#include "dialog_fixture.h"
#include "library/hidden_dialogs.h"
#include "library/print_dialog.h"

namespace {

using HiddenDialogTest = DialogTest;

// Calls the openers directly on the fixture's settings, plays a script into each dialog and
// compares the result, the stored values and the snapshots. OK gives 1 and a cancelled dialog 0,
// and a cancelled or refused entry must leave the stored values alone. A refusal takes a fixed
// sequence: enter raises the message box, Snap records it, a second enter answers it and escape
// leaves the dialog. Every run clears the driver, so snapshots belong to the latest run only.
TEST_F(HiddenDialogTest, ScrollStep) {
    const struct {
        const char* input;
        int16_t stored;
    } cases[] = {{"-25", 25}, {"0", 1}, {"9999", 9999}, {"32767", 32767}};
    // The sign of -25 is dropped, 0 is raised to 1, and 32767 is the largest value an int16_t
    // holds. Type does not click first, so the field must open focused with its old number
    // selected.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(ShowCountSettingDialog, {Type(c.input), kEnter}), 1);
        EXPECT_EQ(+settings->scrollStep, c.stored) << c.input;
    }
    // A known value that the cancelled run and both refusals below must leave in place.
    settings->scrollStep = 500;
    EXPECT_EQ(Run(ShowCountSettingDialog, {ClickEnd(7, false), Snap(), kEscape}), 0);
    EXPECT_EQ(gDriver.snaps[0].front().Text(6), "1") << "up from the top wraps";
    // One past the largest int16_t, then no text at all. Field presses delete for the empty
    // string, whereas Type would send nothing and leave the old number standing.
    for (const char* input : {"32768", ""}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(Run(ShowCountSettingDialog, {Field(6, input), kEnter, Snap(), kEnter, kEscape}), 0);
        EXPECT_EQ(BoxText(gDriver.snaps[0]),
                  *input ? "Please re-enter the value for Scroll Step (value must be no less than -32767, and may not "
                           "exceed 32767)."
                         : "Please enter a number for Scroll Step.");
        EXPECT_EQ(+settings->scrollStep, 500);
    }
}

TEST_F(HiddenDialogTest, UnitsRefuseScalesOutOfRangeAndFocusTheField) {
    // Set before the copy is taken, so the comparison also catches a refused dialog that had
    // already stored its format.
    settings->readoutFormat = 5060;
    const std::vector<unsigned char> before = Bytes();
    // Zero is itself excluded, while 50 is allowed and 50.5 is just past it. The 9 is typed
    // without a click: if the text were not selected again, it would be added to the refused
    // number, as in 50.59.
    for (const char* input : {"0", "50.5"}) {
        EXPECT_EQ(Run(ShowScaleUnitsDialog, {Type(input), kEnter, Snap(), kEnter, Type("9"), Snap(), kEscape}), 0);
        EXPECT_EQ(BoxText(gDriver.snaps[0]),
                  "Please re-enter the value for Screen Units (value must be greater than 0, and may not exceed 50).");
        EXPECT_EQ(gDriver.snaps[1].front().Text(7), "9") << "field 7 focused and selected again";
        EXPECT_EQ(Bytes(), before) << "the readout format too";
    }
    // Field 8 has the same limits but its own name in the message. It needs a click, as the dialog
    // opens with the focus in field 7.
    EXPECT_EQ(Run(ShowScaleUnitsDialog, {Field(8, "51"), kEnter, Snap(), kEnter, kEscape}), 0);
    EXPECT_EQ(BoxText(gDriver.snaps[0]),
              "Please re-enter the value for World Units (value must be greater than 0, and may not exceed 50).");
    EXPECT_EQ(Bytes(), before);
}

TEST_F(HiddenDialogTest, UnitsStoreTheScale) {
    settings->unitsDialogFlag = 1;
    EXPECT_EQ(Run(ShowScaleUnitsDialog, {kEscape}), 0);
    EXPECT_EQ(+settings->unitsDialogFlag, 1) << "written only on OK";
    // One inch of drawing for two feet: the scale doubles.
    EXPECT_EQ(Run(ShowScaleUnitsDialog, {Field(8, "2"), Click(12), Click(IDOK)}), 1);
    EXPECT_EQ(+settings->worldLength, 2.0f);
    // Two feet are 24 inches, drawn as one inch.
    EXPECT_EQ(+settings->drawingScale, 24.0f);
    EXPECT_EQ(+settings->unitsDialogFlag, 1);
    EXPECT_EQ(+settings->readoutFormat, 5061);
}

TEST_F(HiddenDialogTest, PrintChoosesTheMode) {
    // The fixture does not reset these two globals, so the test sets its own starting point.
    gPrintMode = 3000;
    gPrintQuality = 4;
    // The order matters: buttons 3 to 5 are disabled in mode 3000, so 3001 has to be clicked
    // before 5 can take effect.
    EXPECT_EQ(Run(ShowPrintDialog, {Snap(), Click(3001), Click(5), Snap(), Click(IDOK)}), 1);
    // Refers into gDriver.snaps, so it must not be used after the next Run, which replaces them.
    const WindowState& first = gDriver.snaps[0].front();
    EXPECT_EQ(first.Text(3000), "Print Wire-Frame") << "without a view";
    EXPECT_EQ(first.Checked(3000), 1);
    EXPECT_EQ(first.Checked(4), 1);
    for (int id = 3; id <= 5; ++id) EXPECT_FALSE(first.Control(id)->enabled) << id;
    for (int id = 3; id <= 5; ++id) EXPECT_TRUE(gDriver.snaps[1].front().Control(id)->enabled) << id;
    EXPECT_EQ(gPrintMode, 3001);
    EXPECT_EQ(gPrintQuality, 5);
    // The dialog has 3001 and 3 chosen when it is cancelled, so a quality stored too early would
    // show as 3 instead of 5.
    EXPECT_EQ(Run(ShowPrintDialog, {Click(3000), Click(3001), Click(3), kEscape}), 0);
    EXPECT_EQ(gPrintMode, 3001);
    EXPECT_EQ(gPrintQuality, 5);
}

TEST_F(HiddenDialogTest, TextDepth) {
    EXPECT_EQ(Run(ShowTextDepthDialog, {Snap(), kEscape}), 0);
    EXPECT_EQ(gDriver.snaps[0].front().Text(3), "25 pts.");
    std::vector<Action> script;
    // At one point a click, 24 clicks lead from 25 to 1; the rest show that the value stops there
    // and does not wrap.
    for (int i = 0; i < 30; ++i) script.push_back(ClickEnd(4, false));
    script.push_back(Snap());
    script.push_back(kEnter);
    EXPECT_EQ(Run(ShowTextDepthDialog, script), 1);
    EXPECT_EQ(gDriver.snaps[0].front().Text(3), "1 pt.");
    // One point is stored as 4, so the field does not hold the number shown.
    EXPECT_EQ(+settings->textDepth, 4.0f);
}

TEST_F(HiddenDialogTest, PageOrientationSetsTheExtents) {
    EXPECT_EQ(Run(ShowPageOrientationDialog, {Click(4), Click(IDOK)}), 1);
    EXPECT_EQ(+settings->paperUnit, 4);
    // The page lies on its side, centred on the origin: 8.5 inches at 72 to the inch are 612, half
    // of it 306, and 11 inches are 792, half of it 396.
    EXPECT_EQ(+settings->extentTop, -306.0f);
    EXPECT_EQ(+settings->extentLeft, -396.0f);
    EXPECT_EQ(+settings->extentBottom, 306.0f);
    EXPECT_EQ(+settings->extentRight, 396.0f);
    EXPECT_EQ(Run(ShowPageOrientationDialog, {Snap(), Click(7), Click(IDOK)}), 1);
    EXPECT_EQ(gDriver.snaps[0].front().Checked(4), 1) << "the stored paper is checked";
    // Half of a height of 297, so the second paper's extents have replaced the first's.
    EXPECT_EQ(+settings->extentTop, -148.5f);
}

TEST_F(HiddenDialogTest, PageSizeStoresTheChoices) {
    EXPECT_EQ(Run(ShowPageSizeDialog, {Snap(), Click(11), Click(IDOK)}), 1);
    // Taken before the click on 11, so the checks on it describe the dialog as it opens. The
    // reference lasts until the next Run.
    const WindowState& dialog = gDriver.snaps[0].front();
    EXPECT_EQ(dialog.Checked(19), 1);
    EXPECT_EQ(dialog.Text(8), "30.000");
    EXPECT_EQ(dialog.Control(12)->rows.size(), 7u);
    EXPECT_EQ(dialog.Control(20)->rows, (std::vector<std::string>{"in", "mm", "cm"}));
    EXPECT_EQ(dialog.Control(20)->selection, 2);
    EXPECT_EQ(+settings->paperFamily, 11);
    // The product is a float before it is halved, so nothing is cut off: 792 / 2 = 396.
    EXPECT_EQ(+settings->extentRight, 72.0f * 11 / 2) << "ANSI A, 11 by 8.5 inches";
    EXPECT_EQ(+settings->extentBottom, 72.0f * 8.5f / 2);
    EXPECT_EQ(Run(ShowPageSizeDialog, {Field(8, "501"), kEnter, Snap(), kEnter, kEscape}), 0);
    EXPECT_EQ(BoxText(gDriver.snaps[0]),
              "Please re-enter the value for Width (value must be no less than 1, and may not exceed 500).");
}

// The swatches are filled exactly; the selected one has a black frame three
// pixels wide inside its client rectangle shrunk by one pixel.
TEST_F(HiddenDialogTest, ColourSwatchesPaintAndChoose) {
    struct Check {
        int id;
        bool framed;
    };
    // Wrong pixels are gathered here and reported once after the run, instead of one failure for
    // each pixel.
    std::vector<std::string> faults;
    // Must run while the dialog is still up, since it reads the pixels back from the screen; that
    // is why it is called at the snapshots.
    auto check = [&](std::initializer_list<Check> swatches) {
        HDC screen = GetDC(nullptr);
        for (const Check& s : swatches) {
            HWND control = GetDlgItem(gDriver.dialog, s.id);
            RECT r;
            GetWindowRect(control, &r);
            const int w = r.right - r.left, h = r.bottom - r.top;
            static const uint8_t colours[][3] = {{249, 242, 211}, {224, 174, 100}, {176, 124, 30}};
            // Swatch ids 3 to 5 pick rows 0 to 2; another id would read outside the table.
            const uint8_t* c = colours[s.id - 3];
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Distance to the nearest side, 0 on the outermost pixels, which keep the
                    // swatch's colour. In a 40 by 30 swatch, x = 2 and y = 10 give min(2, 19) = 2,
                    // inside the frame.
                    const int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
                    const bool black = s.framed && edge >= 1 && edge <= 3;
                    const COLORREF expected = black ? RGB(0, 0, 0) : RGB(c[0], c[1], c[2]);
                    if (GetPixel(screen, r.left + x, r.top + y) != expected)
                        faults.push_back("swatch " + std::to_string(s.id) + " at " + std::to_string(x) + "," +
                                         std::to_string(y));
                }
        }
        ReleaseDC(nullptr, screen);
    };
    int snap = 0;
    // Matches none of the swatches, yet swatch 3 is expected to be framed at the start.
    uint16_t colour[3] = {1, 2, 3};
    // Goes past Run, which takes neither a snapshot callback nor an opener with these arguments.
    const int result = RunScript(
        owner, [&] { return ShowColorSwatchDialog(settings, colour, owner); }, {Snap(), Click(5), Snap(), Click(IDOK)},
        [&] {
            // The first snapshot comes before the click on 5, the second after it, when swatch 3
            // must also have lost its frame.
            if (snap++ == 0) check({{3, true}, {4, false}});
            else check({{3, false}, {5, true}});
        });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(faults.size(), 0u) << (faults.empty() ? "" : faults.front());
    // Multiplying by 257 spreads 8 bits over 16, so that 255 becomes 65535; 176 becomes 45232.
    EXPECT_EQ(colour[0], 176 * 257);
    EXPECT_EQ(colour[1], 124 * 257);
    EXPECT_EQ(colour[2], 30 * 257);
    // Another colour: the system chooser, cancelled, stores nothing.
    EXPECT_FALSE(RunScript(owner, [&] { return int(ChooseSwatchColor(owner, settings, colour)); },
                           {Click(19), kEscape}));
    EXPECT_EQ(colour[0], 176 * 257);
}

}  // namespace
