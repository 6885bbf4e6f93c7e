// Object Size and Revolve on a selected shape.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialog_fixture.h"
#include "library/transform_dialogs.h"
#include "model/bounds.h"
#include "model/object_copy.h"
#include "model/units.h"

namespace {

// Plays scripted input into the Object Size and Revolve dialogs and checks what they show and what
// they do to one shape. A test builds the shape with Shape, which also sets the drawing plane,
// then Run opens a dialog through one of the two openers and feeds it the actions. Afterwards the
// recorded windows tell what the dialog displayed, and ExpectRange reads the shape's points to
// tell what changed. The shape pointer and the settings are shared through the fixture, so Shape
// has to come before Run.
enum { kWidth = 4, kHeight = 5, kWidthLabel = 6, kHeightLabel = 7, kSizeMode = 8, kPercentMode = 9 };
// Control ids are local to a dialog: 3 is the angle field in Revolve but the Upper Left anchor in
// Object Size, and 8 is the radius here but a mode button there.
enum { kAngle = 3, kRadians = 7, kRadius = 8 };

// The settings parameter goes unused; it is there so that the function has the form Run expects of
// an opener.
int OpenObjectSize(DesignSettings*) { return ShowObjectSizeDialog(200); }
int OpenRevolve(DesignSettings*) { return ShowRevolveDialog(200); }

class TransformDialogTest : public DialogTest {
protected:
    // The object made last. Shape overwrites this pointer without freeing the old object, so a
    // test that calls it repeatedly frees the object in between.
    ObjectRecord* shape = nullptr;

    // A selected rectangle; one display unit (a foot) is 72 model units.
    void Shape(std::initializer_list<Vec3> corners, int16_t plane) {
        // The tests use plane 1 for the front wall, x across and y down, and plane 2 for the
        // floor, x across and z in depth. The plane decides which axis a typed height applies to.
        settings->drawingPlane = plane;
        shape = MakePlainObject(ObjRectangle, 1, corners, 1, Layer());
        ComputeObjectBounds(shape);
    }

    // Minimum and maximum of one coordinate over the shape's points.
    std::pair<float, float> Range(int axis) const {
        // The start values lie outside any coordinate used here, so the first point replaces both.
        // A shape without points would return 1e9 and -1e9 and fail the comparison.
        float low = 1e9f, high = -1e9f;
        for (PointRecord* p : ObjectPoints(shape)) {
            low = std::min(low, p->position[axis]);
            high = std::max(high, p->position[axis]);
        }
        return {low, high};
    }

    void ExpectRange(int axis, float low, float high) const {
        EXPECT_NEAR(Range(axis).first, low, 1e-3f) << "axis " << axis;
        EXPECT_NEAR(Range(axis).second, high, 1e-3f) << "axis " << axis;
    }
};

TEST_F(TransformDialogTest, DefaultsChangeNothing) {
    Shape({{0, 0, 0}, {720, 0, 0}, {720, 288, 0}, {0, 288, 0}}, 1);
    EXPECT_EQ(Run(OpenObjectSize, {kEnter}), 1);
    // The recorded state is fetched by caption and may be null, hence the assertion before its
    // fields are read.
    const WindowState* dialog = ShownWindow(gDriver.first, "Object Size");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Text(kWidth), "100.000");
    EXPECT_EQ(dialog->Text(kHeight), "100.000");
    EXPECT_EQ(dialog->Text(kWidthLabel), "Horizontal %");
    EXPECT_EQ(dialog->Checked(kPercentMode), 1);
    // Control 16 is the Center anchor, the default that the next test relies on when it clicks no
    // anchor.
    EXPECT_EQ(dialog->Checked(16), 1);
    ExpectRange(0, 0, 720);
    ExpectRange(1, 0, 288);
}

TEST_F(TransformDialogTest, PercentAboutTheCentreInTheFrontPlane) {
    Shape({{0, 0, 5}, {720, 0, 5}, {720, 288, 5}, {0, 288, 5}}, 1);
    // Type names no field, so the text goes to the one with the focus; the expected widths show
    // that this is the horizontal percentage.
    EXPECT_EQ(Run(OpenObjectSize, {Type("200"), Field(kHeight, "50"), kEnter}), 1);
    // The centre stays put. In x it is 360, and the half width 360 doubles to 720, giving -360 to
    // 1080; in y it is 144, and the half height 144 shrinks to 72, giving 72 to 216. The depth of
    // 5 has to survive untouched.
    ExpectRange(0, -360, 1080);
    ExpectRange(1, 72, 216);
    ExpectRange(2, 5, 5);
}

TEST_F(TransformDialogTest, AnchorsFixTheirCorner) {
    // Doubling a 720 x 288 shape leaves the chosen corner in place and pushes the others away.
    // With y growing downward, lower left (15) is the point (0, 288), so y runs from 288 - 576 =
    // -288 to 288 while x grows to 1440.
    const struct {
        int anchor;
        float x0, x1, y0, y1;
    } cases[] = {
        {3, 0, 1440, 0, 576}, {15, 0, 1440, -288, 288}, {17, -720, 720, 0, 576}, {18, -720, 720, -288, 288},
    };
    for (const auto& c : cases) {
        Shape({{0, 0, 0}, {720, 0, 0}, {720, 288, 0}, {0, 288, 0}}, 1);
        EXPECT_EQ(Run(OpenObjectSize, {Click(c.anchor), Field(kWidth, "200"), Field(kHeight, "200"), kEnter}), 1);
        ExpectRange(0, c.x0, c.x1);
        ExpectRange(1, c.y0, c.y1);
        // The next pass builds a new rectangle, so this one is removed first; otherwise the
        // resized object would remain in the design.
        FreeObject(shape);
    }
}

TEST_F(TransformDialogTest, SizesInTheFloorPlane) {
    // 10 by 4 display units.
    Shape({{0, 0, 0}, {720, 0, 0}, {720, 0, 288}, {0, 0, 288}}, 2);
    // The snapshot is taken after the switch to size mode but before typing, so it holds the
    // converted sizes: 720 / 72 = 10 and 288 / 72 = 4. The typed 20 and 2 then scale by 2 and 0.5
    // about the centre, with the height acting on z.
    EXPECT_EQ(Run(OpenObjectSize, {Click(kSizeMode), Snap(), Field(kWidth, "20"), Field(kHeight, "2"), kEnter}), 1);
    const WindowState& dialog = gDriver.snaps[0].front();
    EXPECT_EQ(dialog.Text(kWidth), "10.000");
    EXPECT_EQ(dialog.Text(kHeight), "4.000");
    EXPECT_EQ(dialog.Text(kWidthLabel), "Width");
    EXPECT_EQ(dialog.Text(kHeightLabel), "Height");
    ExpectRange(0, -360, 1080);
    ExpectRange(2, 72, 216);
    ExpectRange(1, 0, 0);
}

// A shape flat in the vertical axis shows a height of one inch of drawing,
// and a size typed for that axis leaves it unscaled.
TEST_F(TransformDialogTest, FlatAxisShowsOneInchAndStaysUnscaled) {
    Shape({{0, 0, 0}, {720, 0, 0}}, 1);
    EXPECT_EQ(Run(OpenObjectSize, {Click(kSizeMode), Snap(), Field(kHeight, "5"), kEnter}), 1);
    EXPECT_EQ(gDriver.snaps[0].front().Text(kHeight), "1.000");
    ExpectRange(1, 0, 0);
    ExpectRange(0, 0, 720);
    // Each point is tested by itself because Range cannot see a NaN: the comparisons inside min
    // and max are false for it, so it would be passed over. Dividing the typed size by an extent
    // of zero is what could produce such a value.
    for (PointRecord* p : ObjectPoints(shape)) EXPECT_TRUE(std::isfinite(p->position[1]));
}

TEST_F(TransformDialogTest, SwitchingModesKeepsBothPairs) {
    Shape({{0, 0, 0}, {720, 0, 0}, {720, 288, 0}, {0, 288, 0}}, 1);
    // The first snapshot follows the return to percent mode and the second the return to size
    // mode, so each pair of numbers is read after the other mode was on display. Escape then
    // discards both pairs, and the shape keeps its width.
    EXPECT_EQ(Run(OpenObjectSize, {Type("150"), Field(kHeight, "80"), Click(kSizeMode), Field(kWidth, "12"),
                                   Field(kHeight, "3"), Click(kPercentMode), Snap(), Click(kSizeMode), Snap(),
                                   kEscape}),
              0);
    EXPECT_EQ(gDriver.snaps[0].front().Text(kWidth), "150.000");
    EXPECT_EQ(gDriver.snaps[0].front().Text(kHeight), "80.000");
    EXPECT_EQ(gDriver.snaps[1].front().Text(kWidth), "12.000");
    EXPECT_EQ(gDriver.snaps[1].front().Text(kHeight), "3.000");
    ExpectRange(0, 0, 720);
}

TEST_F(TransformDialogTest, RefusesSizesThatFlattenOrAreNoNumbers) {
    Shape({{0, 0, 0}, {720, 0, 0}, {720, 288, 0}, {0, 288, 0}}, 1);
    // The name in the message follows the mode, Horizontal % or Width for the same field. The
    // input "-0" is listed because it must count as zero despite its sign.
    const struct {
        bool sizeMode;
        int id;
        const char* input;
        const char* message;
    } cases[] = {
        {false, kWidth, "", "Please enter a number for Horizontal %."},
        {false, kHeight, "abc", "Please enter a number for Vertical %."},
        {false, kWidth, "0", "Please re-enter the value for Horizontal % (value may not be 0)."},
        {true, kHeight, "0", "Please re-enter the value for Height (value may not be 0)."},
        {true, kWidth, "-0", "Please re-enter the value for Width (value may not be 0)."},
    };
    for (const auto& c : cases) {
        std::vector<Action> script;
        if (c.sizeMode) script.push_back(Click(kSizeMode));
        // The first Enter raises the message box, the snapshot records it, the second Enter
        // dismisses it, and Escape leaves the dialog that is still open underneath.
        for (const Action& a : {Field(c.id, c.input), kEnter, Snap(), kEnter, kEscape}) script.push_back(a);
        EXPECT_EQ(Run(OpenObjectSize, script), 0);
        EXPECT_EQ(BoxText(gDriver.snaps[0]), c.message);
        ExpectRange(0, 0, 720);
    }
}

// The profile on the floor turns in the front plane about a point one
// display unit left of it; the drawing plane is the floor again afterwards.
TEST_F(TransformDialogTest, RevolvesAboutAPointLeftOfTheSelection) {
    Shape({{100, 0, 0}, {172, 0, 0}, {172, 0, 50}, {100, 0, 50}}, 2);
    EXPECT_EQ(Run(OpenRevolve, {Snap(), kEnter}), 1);
    const WindowState& dialog = gDriver.snaps[0].front();
    EXPECT_EQ(dialog.Text(kAngle), "360.000");
    EXPECT_EQ(dialog.Text(kRadius), "1.000");
    EXPECT_EQ(dialog.Checked(6), 1);
    EXPECT_EQ(dialog.Checked(11), 1);
    EXPECT_EQ(+settings->drawingPlane, 2);
    // Sixteen steps make seventeen outlines, because the starting one is counted too.
    EXPECT_EQ(shape->outlineCount, 17) << "16 steps of 22.5 degrees";
    // About x = 100 - 72 in x-y: the far side reaches 28 - 144.
    ExpectRange(0, 28 - 144, 172);
    ExpectRange(2, 0, 50);
}

TEST_F(TransformDialogTest, RevolveChecksAngleAndRadius) {
    Shape({{100, 0, 0}, {172, 0, 0}, {172, 0, 50}, {100, 0, 50}}, 2);
    const char* angle =
        "Please re-enter the Revolve Angle (value must be between -360 and +360 degrees, -6.28 and +6.28 radians).";
    const char* radius = "Please re-enter the Revolve Radius (value must be between -1000 and +1000 units).";
    // The limits are inclusive: 1000 and -360 pass, 1000.5 and -1001 do not. In radians 6.283
    // passes although the message says 6.28, while 360 is refused because the limit follows the
    // chosen unit. The accepted rows stand last since they revolve the shared shape, so the
    // refused ones meet the plain rectangle.
    const struct {
        bool radians;
        int id;
        const char* input;
        const char* message;  // null: accepted
    } cases[] = {
        {false, kAngle, "400", angle},
        {true, kAngle, "6.3", angle},
        {true, kAngle, "360", angle},
        {false, kAngle, "", "Please enter a number for Revolve Angle."},
        {false, kRadius, "1000.5", radius},
        {false, kRadius, "-1001", radius},
        {false, kRadius, "abc", "Please enter a number for Radius."},
        {false, kRadius, "1000", nullptr},
        {true, kAngle, "6.283", nullptr},
        {false, kAngle, "-360", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<Action> script;
        if (c.radians) script.push_back(Click(kRadians));
        script.push_back(Field(c.id, c.input));
        script.push_back(kEnter);
        // An accepted Enter closes the dialog, so the steps for dismissing a box and cancelling
        // are added for refused input alone.
        if (c.message)
            for (const Action& a : {Snap(), kEnter, kEscape}) script.push_back(a);
        EXPECT_EQ(Run(OpenRevolve, script), c.message ? 0 : 1);
        if (c.message) {
            EXPECT_EQ(BoxText(gDriver.snaps[0]), c.message);
        }
        // The plane must be the floor again whether the dialog was accepted or cancelled.
        EXPECT_EQ(+settings->drawingPlane, 2);
    }
}

}  // namespace
