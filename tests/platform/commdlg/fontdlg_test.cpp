/*
 * Drives the font dialog with queued keys and checks what comes back in the LOGFONT and
 * CHOOSEFONT. Heights go in as negative pixels and the dialog works in points, so the expected
 * values follow from points = pixels * 72 / 96. One test cancels at once and relies on a hook that
 * copied the lists and selections into file-level variables during initialisation.
 */
#include "commdlg_test_util.h"
#include "platform/internal/testing.h"
#include "platform/resource_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The CHOOSEFONT points at the LOGFONT beside it, so the object must stay where it was built.
// CF_INITTOLOGFONTSTRUCT makes that LOGFONT the starting selection as well as the result.
struct Chooser {
    LOGFONT lf{};
    CHOOSEFONT cf{};
    Chooser(const char* face, LONG height) {
        std::strcpy(lf.lfFaceName, face);
        lf.lfHeight = height;
        lf.lfWeight = 0;
        cf.lStructSize = CHOOSEFONT_SIZE32;
        cf.lpLogFont = &lf;
        cf.Flags = CF_SCREENFONTS | CF_TTONLY | CF_INITTOLOGFONTSTRUCT;
    }
};

std::vector<std::string> ComboItems(HWND dlg, int id) {
    std::vector<std::string> out;
    LRESULT n = SendDlgItemMessage(dlg, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char buf[256] = "";
        SendDlgItemMessage(dlg, id, CB_GETLBTEXT, WPARAM(i), LPARAM(buf));
        out.push_back(buf);
    }
    return out;
}

// CB_GETCURSEL gives a negative value when nothing is selected; the result is then an empty
// string.
std::string ComboSelection(HWND dlg, int id) {
    char buf[256] = "";
    LRESULT sel = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    if (sel >= 0) SendDlgItemMessage(dlg, id, CB_GETLBTEXT, WPARAM(sel), LPARAM(buf));
    return buf;
}

TEST(FontChooser, MissingTemplateReturnsAtOnceAndKeepsTheFont) {
    Chooser c("Arial", -48);
    c.cf.Flags |= CF_ENABLETEMPLATE;
    c.cf.lpTemplateName = "FONT3D";
    LOGFONT before = c.lf;
    QueueKey(VK_RETURN);  // would confirm a dialog that opened
    EXPECT_FALSE(ChooseFont(&c.cf));
    EXPECT_EQ(std::memcmp(&before, &c.lf, sizeof before), 0);
    // The press and release of Return are both still queued, so no dialog ran to take them.
    EXPECT_EQ(PlatformHeadlessPendingInput(), 2u);
}

TEST(FontChooser, StartsFromTheLogFontAndReturnsTheChoice) {
    Chooser c("Liberation Sans", -48);  // 36 points at 96 dots per inch
    QueueKey(VK_TAB);   // style
    QueueKey(VK_DOWN);  // "Italic"
    QueueKey(VK_TAB);   // size
    QueueKey(VK_DOWN);  // 48
    QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseFont(&c.cf));
    EXPECT_STREQ(c.lf.lfFaceName, "Liberation Sans");
    EXPECT_EQ(c.lf.lfItalic, 1);
    EXPECT_EQ(c.lf.lfWeight, FW_NORMAL);
    // 48 points * 96 / 72 = 64 pixels, negative because it measures character height rather than
    // cell height.
    EXPECT_EQ(c.lf.lfHeight, -64);
    // Counted in tenths of a point.
    EXPECT_EQ(c.cf.iPointSize, 480);
    EXPECT_EQ(c.cf.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE | ITALIC_FONTTYPE);
}

// Without CF_EFFECTS the two check boxes are not tab stops, so the third Tab lands on OK and Space
// confirms there. That is why the other keys are queued just for the case with effects.
TEST(FontChooser, EffectsReachTheLogFontOnlyWhenOffered) {
    struct Case {
        DWORD flags;
        BYTE expected;
    } cases[] = {{CF_EFFECTS, 1}, {0, 0}};
    for (const Case& k : cases) {
        Chooser c("Liberation Serif", -16);
        c.cf.Flags |= k.flags;
        QueueKey(VK_TAB);
        QueueKey(VK_TAB);
        QueueKey(VK_TAB);    // strike-out (with effects), else OK
        QueueKey(VK_SPACE);
        if (k.flags) {
            QueueKey(VK_TAB);  // underline
            QueueKey(VK_SPACE);
            QueueKey(VK_RETURN);
        }
        ASSERT_TRUE(ChooseFont(&c.cf)) << k.flags;
        EXPECT_EQ(c.lf.lfStrikeOut, k.expected) << k.flags;
        EXPECT_EQ(c.lf.lfUnderline, k.expected) << k.flags;
        EXPECT_STREQ(c.lf.lfFaceName, "Liberation Serif");
        // 16 pixels * 72 / 96 = 12 points.
        EXPECT_EQ(c.cf.iPointSize, 120);
        EXPECT_LE(PlatformHeadlessPendingInput(), 1u);
    }
}

CHOOSEFONT* gExpected = nullptr;
std::vector<std::string> gFaces;
std::string gInitialFace, gInitialSize;
bool gMerged = false;

UINT_PTR CALLBACK InspectingHook(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
    // Comparing lParam also proves that the dialog hands the hook the caller's own structure.
    if (msg == WM_INITDIALOG && lParam == LPARAM(gExpected)) {
        gFaces = ComboItems(dlg, cmb1);
        gInitialFace = ComboSelection(dlg, cmb1);
        gInitialSize = ComboSelection(dlg, cmb3);
        // The template's 2500 and two standard controls must share one window.
        gMerged = GetDlgItem(dlg, 2500) && GetDlgItem(dlg, cmb1) && GetDlgItem(dlg, IDOK);
    }
    return 0;
}

const ResourceDialogItem kExtraItems[] = {{"STATIC", "Depth", 2500, SS_LEFT, 0, 6, 80, 40, 9}};
const ResourceDialog kFont3d[] = {{"FONT3D", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 220, 100, "3D Text",
                                   nullptr, 0, kExtraItems, 1}};
const ResourceTables kTables = [] {
    ResourceTables t;
    t.dialogs = kFont3d;
    t.dialogCount = 1;
    return t;
}();

TEST(FontChooser, TemplateMergesAndHookSeesSubstitutedFaceAndOddSize) {
    PlatformRegisterResources(&kTables);
    // 200 * 72 / 96 = 150.
    Chooser c("Arial", -200);  // 150 points, not among the listed sizes
    c.cf.Flags |= CF_ENABLETEMPLATE | CF_ENABLEHOOK;
    c.cf.lpTemplateName = "FONT3D";
    c.cf.lpfnHook = InspectingHook;
    gExpected = &c.cf;
    LOGFONT before = c.lf;
    // The hook has taken its copies by the time Escape is handled, so cancelling loses nothing.
    QueueKey(VK_ESCAPE);
    EXPECT_FALSE(ChooseFont(&c.cf));
    EXPECT_EQ(std::memcmp(&before, &c.lf, sizeof before), 0);  // cancelled: untouched
    EXPECT_TRUE(gMerged);
    // Stops here if the hook never ran or the list came back empty.
    ASSERT_FALSE(gFaces.empty());
    EXPECT_NE(std::find(gFaces.begin(), gFaces.end(), "Liberation Sans"), gFaces.end());
    EXPECT_EQ(gInitialFace, "Liberation Sans");  // Arial's metric-compatible face
    EXPECT_EQ(gInitialSize, "150");
}

}  // namespace
