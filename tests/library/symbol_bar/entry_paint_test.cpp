// What an entry paints: the colour swatch, the texture preview unscaled, the
// object preview stretched, the green selection frame; hover texts.
#include "symbol_fixture.h"

#include "shell/status_bar.h"

namespace {

// Compares what entries paint with the expected colours, pixel by pixel, and checks the hover
// texts and the palette's colour chooser. The painting tests prepare settings or picture files
// first, because Show creates the entries from them, and then read the entry windows back through
// EntryPixels. Mismatches are summed into one counter, so a bad picture gives one failure rather
// than thousands. The chooser test queues its keys before the double click that consumes them.
class EntryPaint : public SymbolBar {};

constexpr int kClient = 51;  // 53 less the border
constexpr COLORREF kGreen = RGB(0, 255, 0);

std::vector<COLORREF> EntryPixels(HWND entry) {
    // Forces any pending paint to happen now; otherwise GetPixel could read the entry's earlier
    // contents. Pixel (x, y) ends up at index y * 51 + x.
    UpdateWindow(entry);
    HDC dc = GetDC(entry);
    std::vector<COLORREF> out;
    for (int y = 0; y < kClient; ++y)
        for (int x = 0; x < kClient; ++x) out.push_back(GetPixel(dc, x, y));
    ReleaseDC(entry, dc);
    return out;
}

// The frame is two pixels thick: with a 51-pixel client, columns and rows 0, 1, 49 and 50 belong
// to it and 2 to 48 do not.
bool OnFrame(int x, int y) { return x < 2 || y < 2 || x >= kClient - 2 || y >= kClient - 2; }

// A COLORREF keeps red in its low byte, while the test pictures keep it in the high one. RGB(200,
// 100, 50) becomes 0xC86432.
uint32_t Rgb(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); }

TEST_F(EntryPaint, ColourSwatchFillsTheEntryAndTheSelectedOneHasAGreenFrame) {
    settings->colourTable[12] = RGB(200, 100, 50);
    settings->colourTable[13] = RGB(1, 2, 3);
    // The palette window starts at slot 12, so entry 1 shows slot 12 and entry 2 shows slot 13.
    gColorPaletteFirst = 12;
    gSelectedSymEntry = 2;
    Show(CatColors);
    const std::vector<COLORREF> plain = EntryPixels(Entry(1)), selected = EntryPixels(Entry(2));
    int wrong = 0;
    for (int y = 0; y < kClient; ++y)
        for (int x = 0; x < kClient; ++x) {
            wrong += plain[size_t(y * kClient + x)] != RGB(200, 100, 50);
            wrong += selected[size_t(y * kClient + x)] != (OnFrame(x, y) ? kGreen : RGB(1, 2, 3));
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(EntryPaint, TexturePreviewIsDrawnUnscaledAndAMissingOneLeavesTheFace) {
    char path[4096] = "";
    ASSERT_TRUE(GetTexturePreviewPath(850, path, sizeof path));
    const std::string file = Host(path);
    MakeFolders(file.substr(0, file.rfind('/')));
    // The picture is larger than the client and its colour changes with each column and row, so
    // scaling would show. Column 50 must have red 200; squeezing 60 columns into 51 would bring it
    // near 236.
    std::vector<uint32_t> picture(60 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) picture[size_t(y * 60 + x)] = uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40;
    WriteBmp(file, 60, 60, picture);
    Show(CatTextures);
    // Entry 2 is texture 851, for which no preview was written.
    const std::vector<COLORREF> drawn = EntryPixels(Entry(1)), missing = EntryPixels(Entry(2));
    int wrong = 0;
    for (int y = 0; y < kClient; ++y)
        for (int x = 0; x < kClient; ++x) {
            wrong += Rgb(drawn[size_t(y * kClient + x)]) != picture[size_t(y * 60 + x)];
            wrong += missing[size_t(y * kClient + x)] != GetSysColor(COLOR_BTNFACE);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(EntryPaint, ObjectPreviewIsStretchedOverTheEntry) {
    const std::string folder = ObjectsFolder(13);
    MakeFolders(folder);
    WriteText(folder + "/Lamp.ZOB", "x");
    const std::vector<uint32_t> quads = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    WriteBmp(folder + "/Lamp.ZPV", 2, 2, quads);
    gObjectCategory = 13;
    Show(CatObjects);
    const std::vector<COLORREF> drawn = EntryPixels(Entry(1));
    int wrong = 0;
    for (int y = 0; y < kClient; ++y)
        for (int x = 0; x < kClient; ++x) {
            if (x == 25 || y == 25) continue;  // where the halves meet
            // The source pixel is picked by half: a point at lower left gives index 2, blue.
            wrong += Rgb(drawn[size_t(y * kClient + x)]) != quads[size_t((y > 25) * 2 + (x > 25))];
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(EntryPaint, HoverShowsTheTextureNameTheColourHintOrTheObjectName) {
    char info[4096] = "";
    ASSERT_TRUE(GetTextureInfoPath(851, info, sizeof info));
    const std::string zti = Host(info);
    MakeFolders(zti.substr(0, zti.rfind('/')));
    WriteText(zti, "[Description]\nName=Red Brick\n");
    Show(CatTextures);
    struct Case {
        int ordinal;
        const char* text;
    } textures[] = {{2, "Red Brick"}, {1, ""}};  // 850 has no description file
    // Entry 2 comes first, so the empty text expected for entry 1 also proves that "Red Brick"
    // does not linger.
    for (const Case& c : textures) {
        Send(Entry(c.ordinal), WM_MOUSEMOVE);
        // What identifies the hovered entry depends on the catalogue: the texture number here, the
        // colour value for swatches and the ordinal for objects.
        EXPECT_EQ(gHoverSymEntry, 849 + c.ordinal);
        EXPECT_STREQ(gSymbolHoverText, c.text);
        EXPECT_EQ(gLastStatusId, -4);
    }
    Show(CatColors);
    Send(Entry(1), WM_MOUSEMOVE);
    EXPECT_STREQ(gSymbolHoverText, "Double-click to edit color, click and drag to apply color");
    EXPECT_EQ(gHoverSymEntry, int32_t(settings->colourTable[0]));

    const std::string folder = ObjectsFolder(13);
    MakeFolders(folder);
    WriteText(folder + "/Desk.ZOB", "x");
    WriteText(folder + "/Desk.ZOD", "[Description]\nObjectName=Oak Desk\n");
    gObjectCategory = 13;
    Show(CatObjects);
    Send(Entry(1), WM_MOUSEMOVE);
    EXPECT_STREQ(gSymbolHoverText, "Oak Desk");
    EXPECT_EQ(gHoverSymEntry, 1);
    // Between entries the default help comes back.
    Send(gSymBarWnd, WM_MOUSEMOVE);
    EXPECT_EQ(gHoverSymEntry, -1);
    EXPECT_EQ(gLastStatusId, -1);
}

// Queues a press and release per character. Digits work unmapped because their virtual key codes
// equal their character codes; lowercase letters would not.
void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
        const WORD vk = *k == '\t' ? WORD(VK_TAB) : *k == '\n' ? WORD(VK_RETURN) : *k == '\x1b' ? WORD(VK_ESCAPE) : WORD(*k);
        SendKeyInput(vk, false);
        SendKeyInput(vk, true);
    }
}

TEST_F(EntryPaint, ADoubleClickEditsThePaletteColourAndCancelKeepsIt) {
    settings->colourTable[1] = RGB(1, 2, 3);
    Show(CatColors);
    Type("\x1b");
    Send(Entry(2), WM_LBUTTONDBLCLK);
    EXPECT_EQ(settings->colourTable[1], RGB(1, 2, 3));
    Type("200\t100\t5\n");
    Send(Entry(2), WM_LBUTTONDBLCLK);
    Pump();
    EXPECT_EQ(settings->colourTable[1], RGB(200, 100, 5));
    // Reads the centre pixel, index 25 * 51 + 25 = 1300, well clear of any selection frame.
    EXPECT_EQ(EntryPixels(Entry(2))[size_t(25 * kClient + 25)], RGB(200, 100, 5));
    // Other catalogues open no chooser.
    Show(CatTextures);
    Send(Entry(2), WM_LBUTTONDBLCLK);
    // Nothing is left over, so the two choosers consumed all the typed keys.
    EXPECT_EQ(PlatformHeadlessPendingInput(), 0u);
}

}  // namespace
