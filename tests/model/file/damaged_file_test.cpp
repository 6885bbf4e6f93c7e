// Damaged and hostile design files, and saves that cannot complete.
#include <sys/stat.h>

#include "model/file/design_fixture.h"

namespace {

// Feeds altered, shortened and oddly structured design files to ReadDesignFile and checks what
// becomes of the open design, then checks saves that fail or shrink a file. A typical test calls
// MakeOpenDesign, gets the bytes of a second design from SaveOther, damages them and passes them
// to ReadBytes. ExpectOpenDesignIntact then compares the document with the remembered layer and
// settings, while gDesignFormatErrors tells how many reads were reported as damaged. A rejected
// read leaves the open design alone, but a file that ends between two whole records replaces it
// with what was read.
class DamagedFileTest : public DesignBuildTest {
protected:
    // The pointers themselves are compared later, so a design that was replaced by an equal one is
    // noticed too.
    LayerRecord* keep = nullptr;
    DesignSettings* settings = nullptr;

    // The open design that no failed read may touch.
    void MakeOpenDesign() {
        keep = AddLayer("Keep");
        Rect(keep, 777, 0, 777);
        settings = document.settings;
        // An ordinary open resets the zoom to 1, so a value of 4 shows whether a failed read got
        // as far as the settings.
        settings->zoom = 4.0f;
        gSaved3DZoom = 4.0f;
    }

    // A failing ASSERT here leaves just this helper; the calling test carries on.
    void ExpectOpenDesignIntact() {
        EXPECT_EQ(document.firstLayer, keep);
        EXPECT_EQ(document.currentLayer, keep);
        ASSERT_NE(document.firstLayer, nullptr);
        EXPECT_STREQ(document.firstLayer->name, "Keep");
        EXPECT_EQ(document.firstLayer->next, nullptr);
        ASSERT_EQ(CountObjects(keep), 1);
        EXPECT_EQ(keep->firstObject->firstPoint->position[0], 777.0f);
        EXPECT_EQ(document.settings, settings);
        // The unary plus hands EXPECT_EQ a value instead of a reference to the field.
        EXPECT_EQ(+document.settings->zoom, 4.0f);
        EXPECT_EQ(gSaved3DZoom, 4.0f);
    }

    // Saves a design built by build() in place of the open one, then
    // restores the open design; returns the file's bytes.
    template <typename Build>
    Bytes SaveOther(const char* name, Build build) {
        // Copies the context with its pointers, not the layers. The settings object stays shared,
        // so the other design is saved with the open one's settings.
        DocumentContext saved = document;
        // With the layer pointers cleared, build() starts from an empty list and the deleting loop
        // below cannot reach the open design's layers.
        document.firstLayer = document.currentLayer = document.viewLayer = nullptr;
        build();
        const Bytes bytes = SaveBytes(name);
        while (document.firstLayer) DeleteLayer(document.firstLayer);
        document = saved;
        return bytes;
    }

    bool ReadBytes(const Bytes& bytes) {
        const std::string path = PathOf("damaged.zob");
        WriteWholeFile(path, bytes);
        return ReadDesignFile(path.c_str());
    }

    // Overwrites four bytes high byte first, the order of the file's counts: 9999 becomes 00 00 27
    // 0F. An offset too near the end fails the test and leaves the bytes as they were.
    static void PutU32(Bytes& bytes, size_t offset, uint32_t v) {
        ASSERT_LE(offset + 4, bytes.size());
        for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(v >> (24 - 8 * i));
    }
};

// Offsets in a file of one layer whose first object starts at 954.
constexpr size_t kFirstObject = 954;
// The count follows the object's 2-byte tag and 77-byte header: 954 + 79 = 1033.
constexpr size_t kPointCountAt = kFirstObject + 2 + 77;
// Type data starts after the count and the 77-byte points; for a rectangle of four points that is
// 1033 + 4 + 308 = 1345.
constexpr size_t TypeDataAt(size_t points) { return kPointCountAt + 4 + 77 * points; }

TEST_F(DamagedFileTest, WrongMagicShowsTheErrorAndChangesNothing) {
    MakeOpenDesign();
    Bytes bytes = SaveOther("good.zob", [&] { Rect(AddLayer("New"), 0, 0, 0); });
    PutU32(bytes, 0, 9999);
    // Static, because a lambda used as a plain function pointer cannot capture a local variable.
    static int shown = 0;
    gShowFormatErrorBox = [](const char* text, const char* caption) {
        ++shown;
        EXPECT_STREQ(text, "This file has been damaged or was not created by Carvette.");
        EXPECT_STREQ(caption, "File Error - Unrecognized Format");
    };
    EXPECT_FALSE(ReadBytes(bytes));
    // The hook is global and would otherwise stay in place for later tests.
    gShowFormatErrorBox = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(gDesignFormatErrors, 1u);
    // The number found in the file is kept even though the file is refused.
    EXPECT_EQ(gDesignMagic, 9999u);
    ExpectOpenDesignIntact();
}

TEST_F(DamagedFileTest, CorruptCountsAndLengthsAreRejectedWhole) {
    MakeOpenDesign();
    const Bytes rect = SaveOther("rect.zob", [&] { Rect(AddLayer("N"), 0, 0, 0); });
    const Bytes wall = SaveOther("wall.zob", [&] { WallWithOpenings(AddLayer("N")); });
    const Bytes frame = SaveOther("frame.zob", [&] {
        // A rectangle relabelled as a text frame gives a frame with four points and no text, so
        // its type data starts at TypeDataAt(4).
        ObjectRecord* f = Rect(AddLayer("N"), 0, 0, 0);
        f->type = ObjTextFrame;
    });
    const Bytes dimension =
        SaveOther("dim.zob", [&] { Dimension(AddLayer("N"), ObjLinearDimension, true); });
    struct Case {
        const char* what;
        const Bytes* base;
        size_t offset;
        uint32_t value;
    };
    // Each case overwrites one 32-bit field. The near misses matter most: a point count of 5 asks
    // for 77 more bytes where just the 2-byte end tag is left, and a text length of 70 meets 68
    // remaining bytes (4 skip count, 2 alignment, 60 font, 2 end tag).
    const Case cases[] = {
        {"settings length past the end", &rect, 6, 0xFFFFFFFFu},
        {"point count past the end", &rect, kPointCountAt, 0xFFFFFFFFu},
        {"point count just past the end", &rect, kPointCountAt, 5},
        {"wall member count", &wall, TypeDataAt(3), 0x7FFFFFFFu},
        {"opening point count", &wall, TypeDataAt(3) + 4 + 2 + 77, 0x01000000u},
        {"text length at the limit", &frame, TypeDataAt(4), 0xFFFFFFFFu},
        {"text length past the end", &frame, TypeDataAt(4), 70},
        {"text skip count", &frame, TypeDataAt(4) + 4, 0xFFFFFFF0u},
        {"label point count", &dimension, TypeDataAt(2) + 2 + 77, 0x00100000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = *c.base;
        PutU32(bytes, c.offset, c.value);
        // The counter runs on across the cases, so each one is checked for exactly one more error.
        const uint32_t errors = gDesignFormatErrors;
        EXPECT_FALSE(ReadBytes(bytes));
        EXPECT_EQ(gDesignFormatErrors, errors + 1);
        ExpectOpenDesignIntact();
    }
}

// Cuts the file at every fifth length and stops before the cut that would remove just the two-byte
// end tag.
TEST_F(DamagedFileTest, EveryTruncationFailsCleanly) {
    MakeOpenDesign();
    const Bytes full = SaveOther("every.zob", [&] { BuildEveryType(); });
    for (size_t length = 0; length + 2 < full.size(); length += 5) {
        SCOPED_TRACE(length);
        const uint32_t errors = gDesignFormatErrors;
        EXPECT_FALSE(ReadBytes(Bytes(full.begin(), full.begin() + length)));
        EXPECT_EQ(gDesignFormatErrors, errors + 1);
        ASSERT_NE(document.settings, nullptr);
        if (document.firstLayer != keep) {
            // Kept only when the cut fell between two whole records.
            ASSERT_NE(document.currentLayer, nullptr);
            while (document.firstLayer) DeleteLayer(document.firstLayer);
            // Sets keep and settings anew, because the next round compares the document with them.
            MakeOpenDesign();
        } else {
            ExpectOpenDesignIntact();
        }
    }
}

// The read returns false and counts an error, yet the open design is replaced by the layer and the
// one rectangle that were complete.
TEST_F(DamagedFileTest, FileEndingBetweenRecordsKeepsThemAndReportsDamage) {
    MakeOpenDesign();
    const Bytes full = SaveOther("two.zob", [&] {
        LayerRecord* l = AddLayer("N");
        Rect(l, 1, 0, 1);
        Rect(l, 2, 0, 2);
    });
    // Cut after the first rectangle: its record is whole, the second is gone.
    EXPECT_FALSE(ReadBytes(Bytes(full.begin(), full.begin() + 954 + 391)));
    EXPECT_EQ(gDesignFormatErrors, 1u);
    ASSERT_NE(document.firstLayer, nullptr);
    EXPECT_STREQ(document.firstLayer->name, "N");
    ASSERT_EQ(CountObjects(document.firstLayer), 1);
    EXPECT_EQ(document.firstLayer->firstObject->firstPoint->position[0], 1.0f);
}

TEST_F(DamagedFileTest, FlippedBytesNeverCrash) {
    MakeOpenDesign();
    const Bytes full = SaveOther("every.zob", [&] { BuildEveryType(); });
    // Starts after the 10 header bytes and 680 settings bytes, so the flips fall on layer and
    // object records.
    for (size_t at = 690; at < full.size(); at += 7) {
        Bytes bytes = full;
        bytes[at] ^= 0xFF;
        // The result is ignored, since a flipped byte may still be a legal value such as a
        // coordinate. Reads that succeed replace the open design, so the checks just ask for
        // settings and a current layer.
        ReadBytes(bytes);
        ASSERT_NE(document.settings, nullptr);
        ASSERT_NE(document.currentLayer, nullptr);
    }
}

TEST_F(DamagedFileTest, DesignWithoutLayersDoesNotReplaceTheOpenOne) {
    MakeOpenDesign();
    Bytes bytes = SaveOther("none.zob", [&] {});
    // 10 header bytes, 680 settings bytes and the 2-byte end tag, with no layer record between
    // them.
    ASSERT_EQ(bytes.size(), 692u);
    EXPECT_FALSE(ReadBytes(bytes));
    // The file is well formed, so it is refused without being counted as damaged.
    EXPECT_EQ(gDesignFormatErrors, 0u);
    ExpectOpenDesignIntact();
}

TEST_F(DamagedFileTest, LooseStructureIsRepaired) {
    // An object before any layer, a group tag after a plain object and an
    // outline count that does not divide the points.
    Bytes bytes = SaveOther("one.zob", [&] { Rect(AddLayer("N"), 0, 0, 0); });
    // Takes the rectangle's 391 bytes with its tag and leaves out the end tag, so the record can
    // be inserted twice.
    Bytes object(bytes.begin() + kFirstObject, bytes.end() - 2);
    object[2 + 31] = 3;  // outline count 3 over 4 points
    // Stops at 690, before the layer record, so the first object arrives with no layer to hold it.
    Bytes file(bytes.begin(), bytes.begin() + 690);
    file.insert(file.end(), object.begin(), object.end());
    // Tags 202 and 203 bracket the second copy as if it were a member of the first rectangle,
    // which is not a group. Both must come back side by side in the layer.
    file.push_back(0);
    file.push_back(202);
    file.insert(file.end(), object.begin(), object.end());
    file.push_back(0);
    file.push_back(203);
    file.push_back(0x01);
    file.push_back(0x90);
    ASSERT_TRUE(ReadBytes(file));
    ASSERT_NE(document.currentLayer, nullptr);
    EXPECT_EQ(document.firstLayer, document.currentLayer);
    ASSERT_EQ(CountObjects(document.currentLayer), 2);
    ObjectRecord* first = document.currentLayer->firstObject;
    EXPECT_EQ(first->firstChild, nullptr);
    // 4 points do not divide into 3 outlines, so the count falls back to 1.
    EXPECT_EQ(first->outlineCount, 1);
    EXPECT_EQ(first->pointCount, 4u);
}

TEST_F(DamagedFileTest, NestedRecordsOfTheWrongTypeGetNoForeignTypeData) {
    // A label or an opening whose header claims to be a wall must not carry
    // data that freeing a wall would misread.
    Bytes dimension = SaveOther("dim.zob", [&] { Dimension(AddLayer("N"), ObjLinearDimension, true); });
    // The label's record begins where the dimension's type data begins; past its 2-byte tag,
    // header byte 1 is the low byte of the type.
    dimension[TypeDataAt(2) + 2 + 1] = ObjWall;
    ASSERT_TRUE(ReadBytes(dimension));
    ObjectRecord* group = document.firstLayer->firstObject;
    ASSERT_NE(group->firstChild, nullptr);
    auto* record = static_cast<DimensionRecord*>(group->firstChild->typeData);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->label, nullptr);
    EXPECT_EQ(record->label->type, ObjDimensionLabel);

    Bytes wall = SaveOther("wall.zob", [&] { WallWithOpenings(AddLayer("N")); });
    // The first opening's record follows the 4-byte member count, and its type is again at header
    // byte 1.
    wall[TypeDataAt(3) + 4 + 2 + 1] = ObjWall;
    ASSERT_TRUE(ReadBytes(wall));
    ObjectRecord* member = document.firstLayer->firstObject->firstChild;
    ASSERT_NE(member, nullptr);
    // Unlike the label, the opening keeps the wrong type but gets no type data, and the opening
    // after it is still read properly.
    EXPECT_EQ(member->type, ObjWall);
    EXPECT_EQ(member->typeData, nullptr);
    EXPECT_NE(member->next->typeData, nullptr);
}

TEST_F(DamagedFileTest, FailedSaveLeavesTheOldFileAndReportsFailure) {
    Rect(AddLayer("Old"), 0, 0, 0);
    const std::string path = PathOf("keep.zob");
    ASSERT_TRUE(WriteDesignFile(path.c_str()));
    const Bytes before = ReadWholeFile(path);
    // Changes the design, so a save that did reach the file would alter its bytes.
    Rect(document.firstLayer, 50, 0, 50);
    // The temporary file cannot be made: a folder holds its name.
    ASSERT_EQ(mkdir((path + ".tmp~").c_str(), 0755), 0);
    EXPECT_FALSE(WriteDesignFile(path.c_str()));
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_FALSE(WriteDesignFile(PathOf("missing/folder.zob").c_str()));
}

TEST_F(DamagedFileTest, SavingOverALongerFileLeavesNoTail) {
    LayerRecord* layer = AddLayer("L");
    for (int i = 0; i < 5; ++i) Rect(layer, float(i), 0, 0);
    const std::string path = PathOf("long.zob");
    ASSERT_TRUE(WriteDesignFile(path.c_str()));
    while (document.firstLayer) DeleteLayer(document.firstLayer);
    Rect(AddLayer("L"), 9, 0, 9);
    ASSERT_TRUE(WriteDesignFile(path.c_str()));
    // The first save held five rectangles, 956 + 5 x 391 = 2911 bytes; the second must end at 1347
    // with nothing left over.
    EXPECT_EQ(ReadWholeFile(path).size(), 956u + 391u);
    ASSERT_TRUE(ReadDesignFile(path.c_str()));
    EXPECT_EQ(CountObjects(document.firstLayer), 1);
}

}  // namespace
