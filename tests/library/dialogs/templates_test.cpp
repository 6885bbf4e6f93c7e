// Every dialog template against what its dialog needs: caption, size, font,
// and each control's id, kind and text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/internal/wm.h"
#include "platform/resource_format.h"
#include "platform/win32.h"
#include "resources/editor_resources.h"

namespace {

// Compares the dialog templates registered with the platform against a hand-written table. A row
// gives the expected caption, size and controls; the first test finds the template by its id,
// checks the dialog itself, then matches controls in both directions, so that neither a missing
// nor an extra control passes. KindOf reduces an item's window class and style bits to one Kind,
// the form in which the table is written. The second test loads the icons that the 3D Lighting row
// refers to and checks their pixels. Both tests register the resources before looking anything up.
enum Kind { kEdit, kLabel, kIcon, kRadio, kCheck, kPush, kDefault, kGroup, kVScroll, kHScroll, kList, kDropList,
            kOwner };

// The id must be unique within its template, because the test expects to find exactly one item for
// it.
struct Control {
    int id;
    Kind kind;
    const char* text;  // null: any text
};

struct Template {
    int id;
    const char* caption;  // null: ours to choose
    // A cx of 0 switches off both size checks; cy is not looked at on its own. The controls are
    // still held inside whatever size the template has.
    short cx, cy;         // 0: ours to choose
    std::vector<Control> controls;
};

// A row must list every item of its template whose id is not -1, since an item left out here fails
// the test as well. The order of the controls does not matter, because they are matched by id.
const Template kTemplates[] = {
    {1000, "Duplicate Properties", 177, 65,
     {{8, kEdit, nullptr}, {9, kEdit, nullptr}, {11, kEdit, nullptr}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1007, "Nudge Distance", 160, 41, {{6, kEdit, nullptr}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1012, "Curve Tension", 158, 46,
     {{6, kEdit, nullptr}, {7, kVScroll, nullptr}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1033, "Custom Options", 216, 60,
     {{3, kGroup, "3D Viewing Navigation"}, {4, kRadio, "Continuous"}, {5, kRadio, "Controlled"},
      {86, kGroup, "3D Viewing Speed"}, {6, kRadio, "Slow"}, {7, kRadio, "Normal"}, {8, kRadio, "Fast"},
      {21, kEdit, nullptr}, {24, kEdit, nullptr}, {27, kEdit, nullptr}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1004, "Grid Spacing", 207, 90,
     {{103, kGroup, "Gridlines"}, {108, kGroup, "Snap Grid"}, {7, kEdit, nullptr}, {8, kEdit, nullptr},
      {9, kEdit, nullptr}, {10, kEdit, nullptr}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1027, "Grid Size", 165, 49,
     {{8, kEdit, nullptr}, {9, kEdit, nullptr}, {112, kLabel, nullptr}, {113, kLabel, nullptr},
      {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1040, "Set Zoom", 153, 41,
     {{6, kEdit, nullptr}, {100, kLabel, "%"}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1032, "3D Lighting", 171, 58,
     {{3, kGroup, "Light Direction"}, {10, kRadio, ""}, {11, kRadio, ""}, {12, kRadio, ""}, {13, kRadio, ""},
      {14, kRadio, ""}, {5, kIcon, "#100"}, {6, kIcon, "#101"}, {7, kIcon, "#102"}, {8, kIcon, "#103"},
      {22, kIcon, "#104"}, {23, kIcon, "#105"}, {15, kHScroll, nullptr}, {25, kLabel, "Dim"},
      {26, kLabel, "Bright"}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1014, "Layer Properties", 223, 127,
     {{6, kList, nullptr}, {8, kEdit, nullptr}, {5, kPush, "New"}, {10, kPush, "Rename"}, {11, kPush, "Remove"},
      {12, kPush, "Show"}, {13, kPush, "Show All"}, {14, kPush, "Hide"}, {15, kPush, "Hide All"},
      {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {502, "Object Size", 205, 135,
     {{4, kEdit, nullptr}, {5, kEdit, nullptr}, {6, kLabel, "Horizontal %"}, {7, kLabel, "Vertical %"},
      {8, kRadio, "Object Size"}, {9, kRadio, "Percent"}, {1000, kGroup, "Size From"}, {102, kLabel, "Size From:"},
      {3, kRadio, "Upper Left"}, {15, kRadio, "Lower Left"}, {16, kRadio, "Center"}, {17, kRadio, "Upper Right"},
      {18, kRadio, "Lower Right"}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1039, "Revolve", 158, 59,
     {{3, kEdit, nullptr}, {6, kRadio, "Degrees"}, {7, kRadio, "Radians"}, {8, kEdit, nullptr},
      {9, kLabel, "Radius:"}, {11, kRadio, "Floor (X-Z)"}, {12, kRadio, "Front Wall (X-Y)"},
      {13, kRadio, "Side Wall (Z-Y)"}, {10, kLabel, "Revolve Parallel To:"}, {1, kDefault, "OK"},
      {2, kPush, "Cancel"}}},
    {1030, "Print", 203, 102,
     {{1, kDefault, "Print..."}, {2, kPush, "Cancel"}, {3, kRadio, "Draft (Fast)"}, {4, kRadio, "Proof (Moderate)"},
      {5, kRadio, "Final (Slow)"}, {1000, kGroup, "Print Quality"}, {3000, kRadio, "Print Wire-Frame to Scale"},
      {3001, kRadio, "Print Rendered Image"}}},
    {1005, nullptr, 0, 0,
     {{6, kEdit, nullptr}, {7, kVScroll, nullptr}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1010, nullptr, 0, 0,
     {{10, kRadio, nullptr}, {11, kRadio, nullptr}, {14, kRadio, nullptr}, {15, kRadio, nullptr},
      {19, kRadio, nullptr}, {12, kDropList, nullptr}, {13, kDropList, nullptr}, {16, kDropList, nullptr},
      {17, kDropList, nullptr}, {20, kDropList, nullptr}, {8, kEdit, nullptr}, {9, kEdit, nullptr},
      {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1011, nullptr, 0, 0,
     {{7, kEdit, nullptr}, {8, kEdit, nullptr}, {9, kDropList, nullptr}, {10, kDropList, nullptr},
      {12, kCheck, nullptr}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1017, nullptr, 0, 0,
     {{3, kOwner, nullptr},  {4, kOwner, nullptr},  {5, kOwner, nullptr},  {6, kOwner, nullptr},
      {7, kOwner, nullptr},  {8, kOwner, nullptr},  {9, kOwner, nullptr},  {10, kOwner, nullptr},
      {11, kOwner, nullptr}, {12, kOwner, nullptr}, {13, kOwner, nullptr}, {14, kOwner, nullptr},
      {15, kOwner, nullptr}, {16, kOwner, nullptr}, {17, kOwner, nullptr}, {18, kOwner, nullptr},
      {19, kPush, nullptr},  {1, kDefault, "OK"},   {2, kPush, "Cancel"}}},
    {1029, nullptr, 0, 0,
     {{6, kEdit, nullptr}, {9, kCheck, nullptr}, {12, kCheck, nullptr}, {10, kPush, nullptr},
      {11, kPush, nullptr}, {1, kDefault, "OK"}, {2, kPush, "Cancel"}}},
    {1031, nullptr, 0, 0,
     {{3, kLabel, nullptr}, {4, kHScroll, nullptr}, {5, kOwner, nullptr}, {1, kDefault, "OK"},
      {2, kPush, "Cancel"}}},
    {1034, nullptr, 0, 0,
     {{3, kRadio, "Letter, Upright"}, {4, kRadio, "Letter, Across"}, {5, kRadio, "Legal, Upright"},
      {6, kRadio, "Legal, Across"}, {7, kRadio, "Envelope, 9.5 x 4.125 in"}, {1, kDefault, "OK"},
      {2, kPush, "Cancel"}}},
};

// The comparison is exact and case-sensitive, so a class spelled "Edit" would not match "EDIT" in
// KindOf and would be judged as a button.
bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

Kind KindOf(const ResourceDialogItem& item) {
    // The same low style bits mean different things to different window classes, so this value
    // counts only once the class tests below have ruled out the other classes.
    const DWORD button = item.style & BS_TYPEMASK;
    if (Same(item.className, "EDIT")) return kEdit;
    if (Same(item.className, "LISTBOX")) return kList;
    // The two low bits hold the combo box type as a number, not as separate flags: simple is 1,
    // drop-down is 2, drop-down list is 3. Comparing the masked value keeps a plain drop-down (2)
    // from passing as a drop list; it is reported as kList.
    if (Same(item.className, "COMBOBOX")) return (item.style & 3) == CBS_DROPDOWNLIST ? kDropList : kList;
    // Horizontal is the absence of the vertical bit, because SBS_HORZ is 0 and cannot be tested
    // for.
    if (Same(item.className, "SCROLLBAR")) return (item.style & SBS_VERT) ? kVScroll : kHScroll;
    if (Same(item.className, "STATIC")) {
        // The mask drops flags such as SS_NOTIFY that share the style word with the type. Static
        // types other than icon and owner-drawn count as labels, frames included.
        const DWORD type = item.style & SS_TYPEMASK;
        return type == SS_ICON ? kIcon : type == SS_OWNERDRAW ? kOwner : kLabel;
    }
    // Whatever class was not caught above is taken for a button. The plain and the automatic forms
    // of radio buttons and check boxes give the same Kind, so a template may use either.
    switch (button) {
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return kRadio;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return kCheck;
        case BS_DEFPUSHBUTTON: return kDefault;
        case BS_GROUPBOX: return kGroup;
        case BS_OWNERDRAW: return kOwner;
        default: return kPush;
    }
}

TEST(DialogTemplates, MatchTheirDialogs) {
    RegisterEditorResources();
    for (const Template& expected : kTemplates) {
        SCOPED_TRACE("template " + std::to_string(expected.id));
        const ResourceDialog* t = PlatformFindDialogResource(MAKEINTRESOURCE(expected.id));
        // A missing template ends the whole test here, since the checks below read through the
        // pointer; the rows after it are then not examined.
        ASSERT_NE(t, nullptr);
        if (expected.caption) {
            EXPECT_STREQ(t->caption, expected.caption);
        } else {
            EXPECT_GT(std::strlen(t->caption), 0u);
        }
        if (expected.cx) {
            EXPECT_EQ(t->cx, expected.cx);
            EXPECT_EQ(t->cy, expected.cy);
        }
        EXPECT_STREQ(t->fontFace, "MS Sans Serif");
        EXPECT_EQ(t->pointSize, 8);
        EXPECT_TRUE(t->style & DS_MODALFRAME);
        for (const Control& c : expected.controls) {
            // Counting, instead of stopping at the first match, catches a duplicated id (2) as
            // well as a missing control (0).
            int found = 0;
            for (size_t i = 0; i < t->count; ++i) {
                const ResourceDialogItem& item = t->items[i];
                if (item.id != c.id) continue;
                ++found;
                EXPECT_EQ(KindOf(item), c.kind) << "control " << c.id;
                if (c.text) {
                    EXPECT_STREQ(item.text, c.text) << "control " << c.id;
                }
                EXPECT_GT(item.cx, 0);
                // The right edge may touch the dialog's edge but not pass it: in a dialog 160
                // wide, an item at 100 with width 60 ends at 160 and passes, while width 61 fails.
                EXPECT_LE(item.x + item.cx, t->cx) << "control " << c.id << " inside the dialog";
                // A combo box's height in a template includes its opened list, which may hang
                // below the dialog. For a drop list 12 units stand for the closed field, so one at
                // y 20 with cy 80 counts as ending at 32, not 100.
                EXPECT_LE(item.y + (c.kind == kDropList ? 12 : item.cy), t->cy) << "control " << c.id;
            }
            EXPECT_EQ(found, 1) << "control " << c.id;
        }
        // Every control with an id is one the dialog names.
        for (size_t i = 0; i < t->count; ++i) {
            // Items with id -1 are the ones no code addresses, such as fixed captions, so the
            // table does not list them.
            if (t->items[i].id == -1) continue;
            bool named = false;
            // The flag stays set once a match is seen, so later controls with other ids cannot
            // clear it.
            for (const Control& c : expected.controls) named = named || c.id == t->items[i].id;
            EXPECT_TRUE(named) << "control " << t->items[i].id << " (" << t->items[i].text << ")";
        }
    }
}

// Six distinct 32-pixel pictures, each with opaque and clear pixels.
TEST(DialogTemplates, IconsOfTheLightingDialog) {
    RegisterEditorResources();
    std::vector<std::vector<uint32_t>> seen;
    // These are the numbers that the icon controls of template 1032 carry as their texts, "#100"
    // to "#105". A new icon there needs this range extended too.
    for (int id = 100; id <= 105; ++id) {
        HICON icon = LoadIcon(PlatformProgramInstance(), MAKEINTRESOURCE(id));
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(icon->width, 32);
        EXPECT_EQ(icon->height, 32);
        size_t opaque = 0;
        // The top byte of a pixel is its alpha, and 0xFF means fully opaque. Of the 32 x 32 = 1024
        // pixels, 101 to 1023 must be opaque, so a nearly empty picture and a completely filled
        // one both fail.
        for (uint32_t p : icon->pixels) opaque += (p >> 24) == 0xFF;
        EXPECT_GT(opaque, 100u) << id;
        EXPECT_LT(opaque, icon->pixels.size()) << id;
        // Each picture is compared with those before it, which covers every pair: 15 comparisons
        // for six icons. The current one is added afterwards, so it is not compared with itself.
        for (const std::vector<uint32_t>& other : seen) EXPECT_NE(icon->pixels, other) << id;
        seen.push_back(icon->pixels);
    }
}

}  // namespace
