/*
 * Builds solids from short strings with BuildTextShapes and inspects what it leaves behind: the
 * objects on the layer, the glyph list and the undo globals. The fixture fixes the curve steps and
 * text depth, sends messages to gMessages, and frees the glyph list afterwards, because the list
 * outlives the build that made it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "model/glyph_contours.h"
#include "model/text/fixture.h"
#include "model/text3d.h"

namespace {
std::vector<std::string> gMessages;
void LogMessage(const char* text) { gMessages.push_back(text); }
}  // namespace

class Text3DTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        gMessages.clear();
        gShowTextMessage = LogMessage;
        settings->curveSteps = 8;
        settings->textDepth = 52;
    }
    void TearDown() override {
        FreeGlyphList();
        TextTest::TearDown();
    }
    static float MinX(const ObjectRecord* o) {
        float m = 1e9f;
        for (PointRecord* p : Points(o)) m = std::min(m, p->position[0]);
        return m;
    }
};

TEST_F(Text3DTest, LetterOIsOneSolidWithItsCounterCutIn) {
    BuildTextShapes("O", 0);
    const std::vector<ObjectRecord*> letters = LayerObjects();
    ASSERT_EQ(letters.size(), 1u);
    ObjectRecord* o = letters[0];
    EXPECT_EQ(o->type, ObjPolygon);
    EXPECT_EQ(o->outlineCount, 2);
    // Two outlines of equal length share the points, so half of pointCount is one row.
    const uint32_t row = o->pointCount / 2;
    EXPECT_EQ(CountKind(o, PointBridgeStart, row), 2);
    EXPECT_EQ(CountKind(o, PointBridgeEnd, row), 2);
    EXPECT_GT(CountKind(o, PointCurveSample, row), 8);
    EXPECT_EQ(uintptr_t(o->typeData), uintptr_t('O'));
    EXPECT_EQ(o->lineWidth, 52.0f);
    // Undo names the letter kept, not a companion the build freed.
    EXPECT_EQ(gUndoObject, o);
    EXPECT_EQ(gUndoPending, 1u);
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(Text3DTest, EachSeparateSolidTakesTheNextCharacter) {
    // "i" is a stem and a dot; with "l" three solids, each taking one
    // character of the text in turn; the letters advance to the right.
    BuildTextShapes("il", 0);
    const std::vector<ObjectRecord*> letters = LayerObjects();
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(uintptr_t(letters[0]->typeData), uintptr_t('i'));
    EXPECT_EQ(uintptr_t(letters[1]->typeData), uintptr_t('l'));
    // The text has two characters and the first two solids use them up, so the third gets code 0.
    EXPECT_EQ(uintptr_t(letters[2]->typeData), 0u);
    for (ObjectRecord* o : letters) EXPECT_EQ(CountKind(o, PointBridgeStart), 0);
    // The rightmost solid is the l shape, so codes follow the order of the solids and not the
    // letter each came from.
    EXPECT_GT(MinX(letters[2]), std::max(MinX(letters[0]), MinX(letters[1])));
}

TEST_F(Text3DTest, SpacesMakeNothingAndLeadingSpacesAreSkippedForCodes) {
    BuildTextShapes("   ", 0);
    EXPECT_TRUE(LayerObjects().empty());
    int glyphs = 0;
    // Each space still gets a glyph record with a positive advance, but no outline, hence no
    // solid.
    for (GlyphRecord* g = gGlyphList; g; g = g->next) {
        ++glyphs;
        EXPECT_EQ(g->outline, nullptr);
        EXPECT_GT(g->cellIncX, 0);
    }
    EXPECT_EQ(glyphs, 3);

    BuildTextShapes("  L T", 0);
    const std::vector<ObjectRecord*> letters = LayerObjects();
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(uintptr_t(letters[0]->typeData), uintptr_t('L'));
    // T follows L directly in the codes, so the space between them uses up no solid's turn.
    EXPECT_EQ(uintptr_t(letters[1]->typeData), uintptr_t('T'));
    // The space between advances the pen by its whole cell increment.
    EXPECT_GT(MinX(letters[1]), MinX(letters[0]) + 50);
}

TEST_F(Text3DTest, NothingIsBuiltWithoutAView) {
    DestroyWindow(gActiveDesignView);
    gActiveDesignView = nullptr;
    BuildTextShapes("O", 0);
    EXPECT_TRUE(LayerObjects().empty());
    // A null list shows that the build gave up before making its first glyph.
    EXPECT_EQ(gGlyphList, nullptr);
}

TEST_F(Text3DTest, OffsetOptionJoinsTheCompanionAsOneMoreRow) {
    BuildTextShapes("I", 0);
    std::vector<ObjectRecord*> plain = LayerObjects();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0]->outlineCount, 2);
    const uint32_t row = plain[0]->pointCount / 2;
    // The plain solid is freed so that the second build's object is the only one counted.
    FreeObject(plain[0]);
    BuildTextShapes("I", 1);
    std::vector<ObjectRecord*> offset = LayerObjects();
    ASSERT_EQ(offset.size(), 1u);
    EXPECT_EQ(offset[0]->outlineCount, 3);
    // The option adds a row of the same length: 2 * row points become 3 * row.
    EXPECT_EQ(offset[0]->pointCount, 3 * row);
    EXPECT_EQ(gUndoObject, offset[0]);
}
