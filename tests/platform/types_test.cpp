/*
 * Checks the word and colour packing macros at run time and the handle type rules at compile time.
 */
#include "platform/types.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(Types, PackingMacrosFollowTheDocumentedLayout) {
    LPARAM lp = MAKELPARAM(0xFFFE, 0x0003);
    EXPECT_EQ(LOWORD(lp), 0xFFFE);
    EXPECT_EQ(HIWORD(lp), 0x0003);
    // The coordinate macros sign-extend each word: 0xFFFE is 65534 unsigned but -2 as a
    // coordinate.
    EXPECT_EQ(GET_X_LPARAM(lp), -2);
    EXPECT_EQ(GET_Y_LPARAM(lp), 3);
    COLORREF c = RGB(0x12, 0x34, 0x56);
    // Red sits in the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16).
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(501)));
}

TEST(Types, HandlesAreDistinctButGdiObjectsConvert) {
    static_assert(!std::is_convertible<HDC, HWND>::value, "HDC must not pass as HWND");
    static_assert(std::is_convertible<HPEN, HGDIOBJ>::value, "pens pass as GDI objects");
    static_assert(std::is_convertible<HBITMAP, HGDIOBJ>::value, "bitmaps pass as GDI objects");
    static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*), "pointer-sized");
    SUCCEED();
}
