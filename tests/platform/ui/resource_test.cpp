// Resource loader: names and numbers, strings, menus, pictures, cursors and custom data.
#include "ui_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The first number is the nesting level, and an item belongs to the nearest popup above it that is
// one level lower. "One" at level 2 therefore lands in "&Recent", and "E&xit" at level 1 goes back
// to "&File".
const ResourceMenuItem kMenuItems[] = {
    {0, MF_POPUP, 0, "&File"},
    {1, MF_STRING, 101, "&Open...\tCtrl+O"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_POPUP, 0, "&Recent"},
    {2, MF_STRING | MF_GRAYED, 102, "One"},
    {1, MF_STRING, 103, "E&xit"},
    {0, MF_POPUP, 0, "&Help"},
    {1, MF_STRING, 201, "&About"},
};
const ResourceMenu kMenus[] = {{MAKEINTRESOURCE(128), kMenuItems, std::size(kMenuItems)}};
const ResourceString kStrings[] = {{7, "Seven"}, {8, "A longer string"}};
// One string per row and one character per pixel: '#' is black, '.' is white and a space is
// transparent.
const char* const kCursorRows[] = {"#.  ", ".#. ", " .# ", "  .#"};
const ResourceCursor kCursors[] = {{"Pencil", 4, 4, {1, 2}, kCursorRows}};
const unsigned char kData[] = {1, 2, 3, 4, 5};
// Both entries share kData, but the second starts one byte in and is two bytes long. Size and
// first byte (5 and 1, or 2 and 2) thus tell which entry was found.
const ResourceCustom kCustoms[] = {{"TEXTURES", "Marble", kData, sizeof kData},
                                   {"TEXTURES", MAKEINTRESOURCE(5), kData + 1, 2}};

// A 2x2 24-bit BMP: the three standard greys and red, bottom-up rows.
std::vector<unsigned char> GreyBmp() {
    // 54 header bytes and two rows of 8: two pixels take 6 bytes, and BMP rows are padded to a
    // multiple of 4. The zero fill provides the padding and the header fields that are not set
    // below.
    std::vector<unsigned char> b(54 + 2 * 8, 0);
    // Writes the low byte first, as BMP requires, whatever the byte order of the machine; 54
    // becomes 36 00 00 00 in hex.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    // Pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    // A positive height means the bottom row is stored first, so the bytes at offset 54 belong to
    // y = 1 and those at 62 to y = 0.
    put32(22, 2);
    b[26] = 1;
    b[28] = 24;
    // bottom row: (128,128,128) (0,0,255 as BGR -> red)
    unsigned char* p = &b[54];
    p[0] = p[1] = p[2] = 128;
    p[3] = 0; p[4] = 0; p[5] = 255;
    // top row: (192,192,192) (223,223,223)
    p = &b[62];
    p[0] = p[1] = p[2] = 192;
    p[3] = p[4] = p[5] = 223;
    return b;
}

// Registers one set of tables for each test, holding a good picture and several that must be
// refused. The tables store plain pointers into the fixture's vectors, so the vectors must keep
// their buffers until TearDown has cleared the registration.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        bmp = GreyBmp();
        bad = bmp;
        // The height is a little-endian number at bytes 22 to 25, so these two bytes make it
        // 0x3FFF, or 16383 rows, while the data holds two.
        bad[22] = 0xFF;  // height far beyond the data
        bad[23] = 0x3F;
        lowest = bmp;
        lowest[22] = lowest[23] = lowest[24] = 0;
        // Only the top bit of the height is set. This value cannot be negated in 32 bits, which
        // matters because a negative height means top-down rows and its size is found by negation.
        lowest[25] = 0x80;  // the most negative height
        pictures[0] = ResourcePicture{MAKEINTRESOURCE(300), bmp.data(), bmp.size(), nullptr};
        pictures[1] = ResourcePicture{"Broken", bad.data(), bad.size(), nullptr};
        // There are no embedded bytes here, only a file name that climbs out of the folder.
        pictures[2] = ResourcePicture{"Outside", nullptr, 0, "../secret.bmp"};
        pictures[3] = ResourcePicture{"Lowest", lowest.data(), lowest.size(), nullptr};
        tables.menus = kMenus;
        tables.menuCount = std::size(kMenus);
        tables.strings = kStrings;
        tables.stringCount = std::size(kStrings);
        tables.cursors = kCursors;
        tables.cursorCount = std::size(kCursors);
        tables.bitmaps = pictures;
        tables.bitmapCount = std::size(pictures);
        icons[0] = ResourcePicture{MAKEINTRESOURCE(100), bmp.data(), bmp.size(), nullptr};
        tables.icons = icons;
        tables.iconCount = 1;
        tables.customs = kCustoms;
        tables.customCount = std::size(kCustoms);
        // Registration comes last, when every table and count has been filled in.
        PlatformRegisterResources(&tables);
    }
    // Runs before the members are destroyed, so the loader is not left holding pointers to freed
    // picture bytes.
    void TearDown() override { PlatformClearResources(); }
    std::vector<unsigned char> bmp, bad, lowest;
    ResourcePicture pictures[4];
    ResourcePicture icons[1];
    ResourceTables tables;
};

TEST_F(ResourceTest, LoadStringCopiesTruncatesAndLeavesMissingTextAlone) {
    char buf[32] = "old";
    EXPECT_EQ(LoadString(nullptr, 7, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "Seven");
    char small[5];
    // Five bytes hold four characters and the terminator, and the result counts only the
    // characters.
    EXPECT_EQ(LoadString(nullptr, 8, small, sizeof small), 4);
    EXPECT_STREQ(small, "A lo");
    std::strcpy(buf, "old");
    EXPECT_EQ(LoadString(nullptr, 99, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "old");
}

TEST_F(ResourceTest, CustomResourcesMatchNamesAndTypesCaseInsensitively) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        bool found;
        DWORD size;
        unsigned char first;
    } cases[] = {
        {"marble", "textures", true, 5, 1},
        {"MARBLE", "Textures", true, 5, 1},
        {"#5", "TEXTURES", true, 2, 2},
        {MAKEINTRESOURCE(5), "textures", true, 2, 2},
        {"Marble", "PICTURES", false, 0, 0},
        {"#6", "TEXTURES", false, 0, 0},
        {"5", "TEXTURES", false, 0, 0},
    };
    // "#5" is the text form of number 5 and finds the same entry as MAKEINTRESOURCE(5), whereas
    // "5" without the sign is an ordinary name and matches nothing.
    for (const Case& c : cases) {
        HRSRC r = FindResource(nullptr, c.name, c.type);
        // The assertion also stops the test before an unexpected null is used. A numeric name is
        // not a pointer to text, so it must not be streamed as a string.
        ASSERT_EQ(r != nullptr, c.found) << (IS_INTRESOURCE(c.name) ? "#int" : c.name);
        if (!r) continue;
        EXPECT_EQ(SizeofResource(nullptr, r), c.size);
        const unsigned char* p = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, r)));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[0], c.first);
    }
}

TEST_F(ResourceTest, LoadMenuBuildsNestedPopups) {
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(128));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_EQ(GetMenuItemID(file, 1), 0u);  // separator
    EXPECT_EQ(GetMenuItemID(file, 2), UINT(-1));  // popup
    HMENU recent = GetSubMenu(file, 2);
    ASSERT_EQ(GetMenuItemCount(recent), 1);
    // A search by command descends through the popups: 102 sits two levels below the bar, in
    // "&Recent" inside "&File".
    EXPECT_TRUE(GetMenuState(bar, 102, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(GetMenuItemID(file, 3), 103u);
    char text[32];
    GetMenuString(bar, 103, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "E&xit");
    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(129)), nullptr);
    DestroyMenu(bar);
    // Destroying the bar destroys its popups with it, so the handle fetched earlier is no longer a
    // menu.
    EXPECT_FALSE(IsMenu(file));
}

TEST_F(ResourceTest, Map3DColorsReplacesTheStandardGreys) {
    // Returns the pixels as top left, top right, bottom left, bottom right. The old bitmap is
    // selected back before the DC is deleted, which leaves the tested bitmap free for other use.
    auto pixels = [](HBITMAP bm) {
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, bm);
        std::vector<COLORREF> px{GetPixel(mem, 0, 0), GetPixel(mem, 1, 0), GetPixel(mem, 0, 1), GetPixel(mem, 1, 1)};
        SelectObject(mem, old);
        DeleteDC(mem);
        return px;
    };
    HBITMAP plain = LoadBitmap(nullptr, MAKEINTRESOURCE(300));
    ASSERT_NE(plain, nullptr);
    std::vector<COLORREF> p = pixels(plain);
    // The top row comes first here although it is stored second in the file.
    EXPECT_EQ(p[0], RGB(192, 192, 192));
    EXPECT_EQ(p[1], RGB(223, 223, 223));
    EXPECT_EQ(p[2], RGB(128, 128, 128));
    EXPECT_EQ(p[3], RGB(255, 0, 0));
    HBITMAP mapped = static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(300), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    ASSERT_NE(mapped, nullptr);
    p = pixels(mapped);
    // The expected values are asked from the system colours rather than fixed, and the mask keeps
    // just the 24 colour bits. Red is not one of the standard greys and must come through
    // unchanged.
    EXPECT_EQ(p[0], GetSysColor(COLOR_3DFACE) & 0xFFFFFF);
    EXPECT_EQ(p[1], GetSysColor(COLOR_3DLIGHT) & 0xFFFFFF);
    EXPECT_EQ(p[2], GetSysColor(COLOR_3DSHADOW) & 0xFFFFFF);
    EXPECT_EQ(p[3], RGB(255, 0, 0));
}

TEST_F(ResourceTest, BadPicturesAndNamesOutsideTheFolderLoadNothing) {
    // Four separate reasons to fail: more rows than data, a height that cannot be negated, a path
    // outside the folder, and a name that was not registered.
    EXPECT_EQ(LoadBitmap(nullptr, "Broken"), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, "Lowest"), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, "Outside"), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, "Missing"), nullptr);
}

TEST_F(ResourceTest, NamedCursorKeepsItsHotSpotAndShape) {
    // A null instance would ask for a predefined system cursor, so a non-null one is passed to
    // reach the registered table. The lower-case name also shows that case does not matter.
    HCURSOR c = LoadCursor(reinterpret_cast<HINSTANCE>(1), "pencil");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width, 4);
    EXPECT_EQ(c->hotSpot.x, 1);
    EXPECT_EQ(c->hotSpot.y, 2);
    EXPECT_EQ(c->pixels[0], 0xFF000000u);      // '#'
    EXPECT_EQ(c->pixels[1], 0xFFFFFFFFu);      // '.'
    EXPECT_EQ(c->pixels[2] >> 24, 0u);         // transparent
    EXPECT_EQ(LoadCursor(reinterpret_cast<HINSTANCE>(1), "Brush"), nullptr);
}

TEST_F(ResourceTest, IconStaticsLoadTheirIconByNumber) {
    HICON icon = LoadIcon(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCE(100));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 2);
    // Index 1 is the top right pixel, 223 in each channel, which is 0xDF.
    EXPECT_EQ(icon->pixels[1] & 0xFFFFFF, 0xDFDFDFu);
    HWND parent = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // For an SS_ICON static the window text names the icon resource, here number 100.
    HWND s = CreateWindow("STATIC", "#100", WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 32, 32, parent, nullptr,
                          reinterpret_cast<HINSTANCE>(1), nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(SendMessage(s, STM_GETICON, 0, 0), 0);
    // No icon 101 is registered, so this static has none to report.
    HWND none = CreateWindow("STATIC", "#101", WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 32, 32, parent, nullptr,
                             reinterpret_cast<HINSTANCE>(1), nullptr);
    EXPECT_EQ(SendMessage(none, STM_GETICON, 0, 0), 0);
    DestroyWindow(parent);
}

}  // namespace
