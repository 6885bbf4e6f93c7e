/*
 * Follows the global control font through being set, replaced and deleted, asking an EDIT which
 * handle it holds, and checks that the palette window procedure validates the area it paints.
 */
#include "model/text/fixture.h"
#include "model/wrappers.h"

TEST_F(TextTest, ControlFontIsACopyOfTheSystemFontAndIsReplacedWhole) {
    HWND control = CreateWindow("EDIT", nullptr, WS_CHILD, 0, 0, 50, 20, gActiveDesignView, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    InitControlFont(control);
    ASSERT_NE(gControlFont, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)), gControlFont);
    LOGFONT system = {};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
    EXPECT_STREQ(gControlLogFont.lfFaceName, system.lfFaceName);
    EXPECT_EQ(gControlLogFont.lfHeight, system.lfHeight);
    // The old handle is kept to ask about it later: GetObject returns 0 once the font is deleted.
    HFONT first = gControlFont;
    ReplaceControlFont(control);
    EXPECT_NE(gControlFont, first);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)), gControlFont);
    LOGFONT stale;
    EXPECT_EQ(GetObject(first, sizeof stale, &stale), 0);  // the old font is gone
    DeleteControlFont();
    EXPECT_EQ(gControlFont, nullptr);
    DestroyWindow(control);
}

TEST_F(TextTest, PaletteWindowPaintsWithoutLeavingItselfInvalid) {
    static const char* kClass = "PaletteTestWindow";
    WNDCLASS wc = {};
    wc.lpfnWndProc = PaletteWndProc;
    wc.lpszClassName = kClass;
    ASSERT_TRUE(RegisterClass(&wc));
    HWND window = CreateWindow(kClass, "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    InvalidateRect(window, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT at once. A procedure that painted without BeginPaint or
    // ValidateRect would leave the area dirty, and GetUpdateRect would then return nonzero.
    UpdateWindow(window);
    RECT dirty;
    EXPECT_FALSE(GetUpdateRect(window, &dirty, FALSE));
    DestroyWindow(window);
}
