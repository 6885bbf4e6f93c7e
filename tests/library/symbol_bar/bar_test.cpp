// The column: filling from the catalogues and the library folders, the
// scroll range, the scroll strips held on the virtual clock, and the
// header's catalogue menu.
#include "symbol_fixture.h"

#include <algorithm>
#include <map>

namespace {

// Queues the answers ahead of the call that opens the menu, since the test gets no turn while that
// call runs. Nothing is highlighted at first, so downs counts from 1: one VK_DOWN and the return
// choose the first item.
void QueueMenuKeys(int downs) {
    std::vector<WORD> keys(size_t(downs), WORD(VK_DOWN));
    for (WORD k : keys) Answer({k});
    Answer({VK_RETURN});
}

// Ordinals start at 1 and entries stand 52 apart from -1, so entry 135 has its top at -1 + 134 *
// 52 = 6967 and shows texture 1700 + 134 = 1834.
TEST_F(SymbolBar, FabricFromTheMenuMakes135EntriesAndTheirScrollRange) {
    QueueMenuKeys(8);
    ShowCatalogueMenu(gFrameWnd);
    EXPECT_EQ(gTextureCategoryFirst, 1700);
    EXPECT_EQ(gTextureCategoryCount, 135);
    ASSERT_EQ(gSymEntryCount, 135);
    EXPECT_EQ(gSymBarScrollMax, 135 * 52 - BarHeight() - 1);
    EXPECT_EQ(gSymBarScrollPos, 0);
    EXPECT_EQ(EntryTop(1), -1);
    EXPECT_EQ(EntryTop(135), 6967);
    const SymEntryRecord* last = Record(135);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->kind, SymEntryTexture);
    EXPECT_EQ(last->ordinal, 135u);
    EXPECT_EQ(last->textureNumber, 1834u);
    EXPECT_EQ(Entry(136), nullptr);
    EXPECT_TRUE(IsWindowVisible(gSymBarWnd));
    EXPECT_EQ(gSwallowNextClick, 0);
}

TEST_F(SymbolBar, MenuChoicesSetTheirCatalogueAndForgetItsSelectionAndScroll) {
    // Fields that a row's kind does not touch repeat the values seeded in the loop (850, 66, 1). A
    // palette number is the first colour of a set of 12: the fourth item gives 3 * 12 = 36. The
    // object rows expect no entries, as their folders are not made here.
    struct Case {
        uint16_t kind;
        int downs;  // 0: Esc
        int32_t textureFirst, textureCount, palette, category;
        int entries;
    } cases[] = {
        {CatTextures, 10, 2200, 48, 0, 1, 48},   // Wood
        {CatTextures, 18, 1550, 2, 0, 1, 2},     // Sky
        {CatTextures, 0, 850, 66, 0, 1, 66},     // Esc: nothing chosen
        {CatColors, 4, 850, 66, 36, 1, 12},      // Fall Colors
        {CatColors, 1, 850, 66, 0, 1, 12},       // Winter Colors: palette 0
        {CatObjects, 12, 850, 66, 0, 13, 0},     // Dining Room Tables
        {CatObjects, 35, 850, 66, 0, 1, 0},      // Delete Object keeps the category
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", downs " << c.downs);
        gTextureCategoryFirst = 850, gTextureCategoryCount = 66, gColorPaletteFirst = 0, gObjectCategory = 1;
        // Winter Colors is palette 0, so starting from 0 would choose the palette already shown,
        // and no reset could be expected. Starting from 24 makes both colour rows a real change.
        if (c.kind == CatColors) gColorPaletteFirst = 24;
        Show(c.kind);
        // Both values differ from what a reset leaves (-1 and 0), so a reset and an untouched
        // state can be told apart.
        gCatalogueSelection[c.kind - 1] = 3;
        gCatalogueScroll[c.kind - 1] = 52;
        gSelectedSymEntry = 3;
        if (c.downs)
            QueueMenuKeys(c.downs);
        else
            Answer({VK_ESCAPE});
        ShowCatalogueMenu(gFrameWnd);
        EXPECT_EQ(gTextureCategoryFirst, c.textureFirst);
        EXPECT_EQ(gTextureCategoryCount, c.textureCount);
        EXPECT_EQ(gColorPaletteFirst, c.kind == CatColors ? c.palette : 0);
        EXPECT_EQ(gObjectCategory, c.category);
        // Delete Object resets the selection and scroll too, though the category stays 1; only Esc
        // leaves them alone.
        EXPECT_EQ(gCatalogueSelection[c.kind - 1], c.downs ? -1 : 3);
        EXPECT_EQ(gCatalogueScroll[c.kind - 1], c.downs ? 0 : 52);
        EXPECT_EQ(gSelectedSymEntry, 3);  // the same ordinal shows selected in the new column
        EXPECT_EQ(gSymEntryCount, c.entries);
        EXPECT_EQ(gSwallowNextClick, 0);
    }
}

TEST_F(SymbolBar, ChoosingTheShownCategoryKeepsItsStateAndRebuilds) {
    Show(CatTextures);
    // Brick has 66 entries before and after, so the count cannot show a rebuild; the old entry's
    // window being gone does.
    HWND before = Entry(1);
    gCatalogueSelection[CatTextures - 1] = 4;
    QueueMenuKeys(1);  // Brick, shown already
    ShowCatalogueMenu(gFrameWnd);
    EXPECT_EQ(gCatalogueSelection[CatTextures - 1], 4);
    EXPECT_EQ(gSymEntryCount, 66);
    EXPECT_FALSE(IsWindow(before));
}

// Two entries take only 104 pixels, yet the texture column's range stops at 1, while an object
// column goes down to 0.
TEST_F(SymbolBar, ShortColumnsHaveTheirLeastRange) {
    gTextureCategoryFirst = 1550, gTextureCategoryCount = 2;
    Show(CatTextures);
    EXPECT_EQ(gSymBarScrollMax, 1);
    gObjectCategory = 13;
    Show(CatObjects);  // no folder
    EXPECT_EQ(gSymEntryCount, 0);
    EXPECT_EQ(gSymBarScrollMax, 0);
}

class Strips : public SymbolBar {
protected:
    // A left press held for the given time on a strip's centre, the clock
    // ticking by queued moves; the frame handles the press.
    void Hold(const RECT& strip, DWORD ms) {
        POINT at = {(strip.left + strip.right) / 2, (strip.top + strip.bottom) / 2};
        // Kept before ClientToScreen overwrites the point: the queued input takes screen
        // coordinates, the button message client ones.
        const POINT client = at;
        ClientToScreen(gFrameWnd, &at);
        const DWORD t0 = GetTickCount() + 1;
        SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, at.x, at.y, t0);
        // One move for each millisecond lets the clock pass every repeat time singly instead of
        // jumping over several.
        for (DWORD t = 1; t < ms; ++t) SendMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at.x, at.y, t0 + t);
        SendMouseInput(MOUSEEVENTF_LEFTUP, 0, 0, t0 + ms);
        // The press arrives as the window's message would.
        ASSERT_TRUE(IsMouseButtonDown());
        // The whole hold must be queued by now, because the handler reads it while this call runs.
        // The loop after it takes whatever the handler left, so that no input reaches the next
        // case.
        SendMessage(gFrameWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        while (PlatformHeadlessPendingInput()) IsMouseButtonDown();
    }
};

TEST_F(Strips, AClickMovesOneEntryAndHoldingRepeatsAfter400ThenEvery75Ms) {
    gTextureCategoryFirst = 1700, gTextureCategoryCount = 135;
    // The bar is filled before the table is built, as the last case reads gSymBarScrollMax.
    Show(CatTextures);
    // 1030 ms down gives a step at 0, one at 400 and eight more up to 1000: 10 * 52 = 520. 390 ms
    // ends just before the first repeat, so it moves one entry. Upwards from 104, two steps reach
    // 0 and the others change nothing.
    struct Case {
        bool down;
        DWORD ms;
        int32_t start, after;
    } cases[] = {
        {true, 50, 0, 52},
        {true, 1030, 0, 520},  // at 0, 400, 475, ... 1000 ms
        {true, 390, 52, 104},
        {false, 50, 104, 52},
        {false, 1030, 104, 0},  // never above the first entry
        {true, 2000, gSymBarScrollMax - 30, gSymBarScrollMax},  // nor below the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.down ? "down " : "up ") << c.ms << " ms from " << c.start);
        // Show takes the column's position from this stored value, so it is set first.
        gCatalogueScroll[CatTextures - 1] = c.start;
        Show(CatTextures);
        ASSERT_EQ(gSymBarScrollPos, c.start);
        Hold(c.down ? SymbolBarDownRect(gFrameWnd) : SymbolBarUpRect(gFrameWnd), c.ms);
        EXPECT_EQ(gSymBarScrollPos, c.after);
        EXPECT_EQ(gCatalogueScroll[CatTextures - 1], c.after);
        EXPECT_EQ(EntryTop(1), -1 - c.after);
    }
}

// 600 ms goes past the first repeat at 400, so neither the click nor a repeat may move the column,
// even though its range is 1.
TEST_F(Strips, AShortColumnScrollsNothingAndWaitsForTheRelease) {
    gTextureCategoryFirst = 1550, gTextureCategoryCount = 2;
    Show(CatTextures);
    Hold(SymbolBarDownRect(gFrameWnd), 600);
    EXPECT_EQ(gSymBarScrollPos, 0);
    EXPECT_EQ(EntryTop(1), -1);
    EXPECT_FALSE(IsMouseButtonDown());
}

// Ten names give three entries: the folder Sub.ZOB and the names holding * or ? are passed over,
// and Bare.ZOD.txt does not count as a description. Extensions match in either case.
TEST_F(SymbolBar, ObjectFoldersListTheirDesignsWithTheSiblingsThatExist) {
    const std::string folder = ObjectsFolder(13);
    MakeFolders(folder + "/Sub.ZOB");
    for (const char* name : {"Table.ZOB", "Table.ZOD", "Table.ZPV", "chair.zob", "chair.zod", "Bare.ZOB",
                             "bad*.ZOB", "what?.ZOB", "Bare.ZOD.txt"})
        WriteText(folder + "/" + name, "x");
    gObjectCategory = 13;
    Show(CatObjects);
    ASSERT_EQ(gSymEntryCount, 3);
    EXPECT_EQ(gSymBarScrollMax, 0);
    // Looked up by name, because a folder may list its files in any order; ordinals and tops
    // follow that order.
    std::map<std::string, const SymEntryRecord*> byName;
    for (int i = 1; i <= 3; ++i) {
        const SymEntryRecord* r = Record(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, SymEntryObject);
        EXPECT_EQ(r->ordinal, uint32_t(i));
        EXPECT_EQ(EntryTop(i), -1 + 52 * (i - 1));
        const std::string design = r->designPath;
        byName[design.substr(design.rfind('\\') + 1)] = r;
    }
    const std::string base = std::string(gWorkingDir) + "\\Objects\\Dining\\Tables\\";
    ASSERT_EQ(byName.count("Table.ZOB"), 1u);
    EXPECT_EQ(std::string(byName["Table.ZOB"]->previewPath), base + "Table.ZPV");
    EXPECT_EQ(std::string(byName["Table.ZOB"]->descriptionPath), base + "Table.ZOD");
    ASSERT_EQ(byName.count("chair.zob"), 1u);
    // The file is chair.zod, but the path is the design's name with an upper-case extension added.
    EXPECT_EQ(std::string(byName["chair.zob"]->descriptionPath), base + "chair.ZOD");
    EXPECT_EQ(std::string(byName["chair.zob"]->previewPath), "");
    ASSERT_EQ(byName.count("Bare.ZOB"), 1u);
    EXPECT_EQ(std::string(byName["Bare.ZOB"]->previewPath), "");
    EXPECT_EQ(std::string(byName["Bare.ZOB"]->descriptionPath), "");
}

TEST_F(SymbolBar, UnknownCategoriesShowTheFirstAndNoDocumentLeavesTheBarEmpty) {
    MakeFolders(ObjectsFolder(1));
    WriteText(ObjectsFolder(1) + "/Fridge.ZOB", "x");
    EXPECT_EQ(ObjectsFolder(99), ObjectsFolder(1));
    gObjectCategory = 99;
    Show(CatObjects);
    EXPECT_EQ(gSymEntryCount, 1);
    // The bar holds one entry at this point, so the empty bar below comes from this fill. The
    // document is put back straight afterwards for the code that still needs it.
    DocumentContext* document = gActiveDocument;
    gActiveDocument = nullptr;
    FillSymbolBarObjects();
    gActiveDocument = document;
    EXPECT_EQ(gSymEntryCount, 0);
    EXPECT_EQ(GetWindow(gSymBarWnd, GW_CHILD), nullptr);
    EXPECT_TRUE(IsWindowVisible(gSymBarWnd));
}

}  // namespace
