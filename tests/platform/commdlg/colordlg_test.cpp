/*
 * Runs the colour chooser without a user: each test queues its keystrokes first and then calls
 * ChooseColor, which is modal and returns only once those keys have closed it. The outcome is read
 * from the CHOOSECOLOR record and the caller's custom array. Key order matters, since each Tab
 * moves the focus that the next keys depend on.
 */
#include "commdlg_test_util.h"
#include "platform/internal/testing.h"
#include "platform/internal/wm.h"

#include <gtest/gtest.h>

namespace {

// The record points into the struct's own array, so a copy would still refer to the original's
// colours. Slot i starts as RGB(i, i, i), which makes a changed slot stand out.
struct Chooser {
    CHOOSECOLOR cc{};
    COLORREF custom[16];
    Chooser(DWORD flags, COLORREF initial) {
        for (int i = 0; i < 16; ++i) custom[i] = RGB(i, i, i);
        cc.lStructSize = CHOOSECOLOR_SIZE32;
        cc.rgbResult = initial;
        cc.lpCustColors = custom;
        cc.Flags = flags;
    }
};

// Expects the focus on the red field and leaves it on the blue one, so a Tab queued next moves on
// past the fields.
void QueueChannels(const char* r, const char* g, const char* b) {
    QueueTyping(r);
    QueueKey(VK_TAB);
    QueueTyping(g);
    QueueKey(VK_TAB);
    QueueTyping(b);
}

TEST(ColorChooser, ReturnsTheTypedColour) {
    // The palette-relative flag of the caller's colour is not part of the colour.
    Chooser c(CC_RGBINIT | CC_FULLOPEN, PALETTERGB(10, 20, 30));
    QueueChannels("200", "100", "5");
    QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseColor(&c.cc));
    EXPECT_EQ(c.cc.rgbResult, RGB(200, 100, 5));
    EXPECT_LE(PlatformHeadlessPendingInput(), 1u);
}

TEST(ColorChooser, StartsFromTheCallersColourOnlyWithRgbInit) {
    struct Case {
        DWORD flags;
        COLORREF expected;
    } cases[] = {
        {CC_RGBINIT | CC_FULLOPEN, RGB(10, 20, 30)},
        {CC_FULLOPEN, RGB(0, 0, 0)},
    };
    for (const Case& k : cases) {
        Chooser c(k.flags, PALETTERGB(10, 20, 30));
        // Enter alone accepts the starting colour, so the result shows what the dialog began with.
        QueueKey(VK_RETURN);
        ASSERT_TRUE(ChooseColor(&c.cc));
        EXPECT_EQ(c.cc.rgbResult, k.expected) << k.flags;
    }
}

TEST(ColorChooser, CancelAndBadChannelsChangeNothing) {
    Chooser c(CC_RGBINIT | CC_FULLOPEN, RGB(1, 2, 3));
    // 300 is above a channel's limit of 255, so the first Enter cannot accept the colour and only
    // Escape ends the dialog.
    QueueChannels("300", "0", "0");
    QueueKey(VK_RETURN);  // refused with a message box
    QueueKey(VK_RETURN);  // closes the box; the chooser is still open
    QueueKey(VK_ESCAPE);
    EXPECT_FALSE(ChooseColor(&c.cc));
    EXPECT_EQ(c.cc.rgbResult, RGB(1, 2, 3));
    EXPECT_LE(PlatformHeadlessPendingInput(), 1u);
}

TEST(ColorChooser, AddedCustomColourReachesTheCallersArrayEvenWhenCancelled) {
    Chooser c(CC_RGBINIT | CC_FULLOPEN, RGB(0, 0, 0));
    QueueChannels("1", "2", "250");
    QueueKey(VK_TAB);    // "Add to Custom Colors"
    QueueKey(VK_SPACE);  // fills the first slot
    QueueKey(VK_ESCAPE);
    EXPECT_FALSE(ChooseColor(&c.cc));
    EXPECT_EQ(c.custom[0], RGB(1, 2, 250));
    for (int i = 1; i < 16; ++i) EXPECT_EQ(c.custom[i], RGB(i, i, i)) << i;
}

TEST(ColorChooser, DefineCustomColorsOpensTheFields) {
    Chooser c(CC_RGBINIT, RGB(9, 9, 9));
    QueueKey(VK_TAB);    // first custom colour
    QueueKey(VK_TAB);    // "Define Custom Colors >>"
    QueueKey(VK_SPACE);  // shows the fields, the red one focused
    QueueChannels("7", "8", "9");
    QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseColor(&c.cc));
    EXPECT_EQ(c.cc.rgbResult, RGB(7, 8, 9));
}

// Button types of both first swatches, read while the chooser is open.
DWORD gBasicType = 0, gCustomType = 0;
COLORREF gCustomPixel = 0;

// Acts just before Escape closes the dialog, while its controls still exist, and returns false so
// that the key still gets through.
bool ReadSwatches(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_ESCAPE) return false;
    HWND dlg = PlatformTopLevelOf(msg->hwnd);
    gBasicType = DWORD(GetWindowLong(GetDlgItem(dlg, COLOR_BASIC_FIRST), GWL_STYLE)) & BS_TYPEMASK;
    gCustomType = DWORD(GetWindowLong(GetDlgItem(dlg, COLOR_CUSTOM_FIRST), GWL_STYLE)) & BS_TYPEMASK;
    RECT r;
    GetWindowRect(GetDlgItem(dlg, COLOR_CUSTOM_FIRST), &r);
    // Pending painting is forced out first, because the pixel is read from the screen.
    UpdateWindow(dlg);
    HDC screen = GetDC(nullptr);
    gCustomPixel = GetPixel(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return false;
}

TEST(ColorChooser, FocusedSwatchesStaySwatches) {
    Chooser c(CC_RGBINIT, RGB(0, 0, 0));
    c.custom[0] = RGB(10, 200, 30);
    PlatformAddMessageFilter(ReadSwatches);
    QueueKey(VK_TAB);  // the focus leaves the first basic colour for the first custom one
    QueueKey(VK_ESCAPE);
    EXPECT_FALSE(ChooseColor(&c.cc));
    PlatformRemoveMessageFilter(ReadSwatches);
    // Dialog handling marks a focused push button as the default by rewriting its type bits, which
    // would cost a swatch its BS_OWNERDRAW and its colour.
    EXPECT_EQ(gBasicType, DWORD(BS_OWNERDRAW));
    EXPECT_EQ(gCustomType, DWORD(BS_OWNERDRAW));
    EXPECT_EQ(gCustomPixel, RGB(10, 200, 30));
}

// No keys are queued here, so both records must be refused before a dialog starts waiting for
// input.
TEST(ColorChooser, RejectsBadRecords) {
    Chooser c(CC_FULLOPEN, 0);
    c.cc.lStructSize = 20;
    EXPECT_FALSE(ChooseColor(&c.cc));
    Chooser d(CC_FULLOPEN, 0);
    d.cc.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColor(&d.cc));
}

}  // namespace
