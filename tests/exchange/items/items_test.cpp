// The item layout written by the object export and read back by Place
// Design Item, and the Flatwick import: what each record becomes, and that
// damaged files leave the design as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "exchange/flatwick_import.h"
#include "exchange/item_files.h"
#include "exchange/object_export.h"
#include "model/file/file_fixture.h"
#include "model/selection.h"
#include "model/shapes.h"
#include "support/design_fixture.h"

namespace {

// A shape header of the Flatwick layout (the item layout adds two counts).
ByteBuilder& ShapeHeader(ByteBuilder& b, uint16_t type, uint8_t closed) {
    // The header takes 30 bytes: 4 up to here, 18 for the nine words and 8 for the rest. The
    // offsets patched in the damaged files rely on this.
    b.U16(type).U8(closed).U8(1);
    for (int i = 0; i < 9; ++i) b.U16(uint16_t(i));
    return b.F32(2.0f).U16(6).U16(0);
}

ByteBuilder ItemHeader() {
    ByteBuilder b;
    // 4 + 2 + 222 makes 228 bytes, the offset of the first record.
    b.U32(10000).U16(2).Zeros(222);
    return b;
}

// An item shape record with the points (x, y, z).
ByteBuilder& ItemShape(ByteBuilder& b, uint16_t type, uint8_t closed, const std::vector<Vec3>& points,
                       uint32_t claimed = UINT32_MAX) {
    // Tag 200 opens a shape. The two counts bring the header to 36 bytes, and the point count
    // follows it.
    b.U16(200);
    ShapeHeader(b, type, closed).U16(1).U32(uint32_t(points.size()));
    b.U32(claimed == UINT32_MAX ? uint32_t(points.size()) : claimed);
    // Each point takes 53 bytes: 5 of flags, 12 of zeros, 12 for the position and 24 of zeros.
    for (const Vec3& p : points) b.U16(1).U8(0).U8(1).U8(0).Zeros(12).F32(p.x).F32(p.y).F32(p.z).Zeros(24);
    return b;
}

ByteBuilder FlatwickHeader() {
    ByteBuilder b;
    // The 6 is the length of the block of zeros behind it; the first record begins at byte 16.
    b.U32(10000).U16(1).U32(6).Zeros(6);
    return b;
}

// A Flatwick shape record with the points (x, z).
ByteBuilder& FlatwickShape(ByteBuilder& b, uint16_t type, uint8_t closed, const std::vector<std::pair<float, float>>& points,
                           uint32_t claimed = UINT32_MAX) {
    b.U16(200);
    ShapeHeader(b, type, closed);
    b.U32(claimed == UINT32_MAX ? uint32_t(points.size()) : claimed);
    // A point here takes 29 bytes and has two coordinates, with no height between them.
    for (const auto& p : points) b.U16(1).U8(0).U8(1).U8(0).Zeros(8).F32(p.first).F32(p.second).Zeros(8);
    return b;
}

class ItemsTest : public OneLayerDesignTest {
protected:
    void SetUp() override {
        OneLayerDesignTest::SetUp();
        gReadIntoPreview = 0;
        gMergeOnRead = 1;
    }
    void TearDown() override {
        // The flag is global and would otherwise carry over into later tests of the same program.
        gMergeOnRead = 0;
        DesignFileTest::TearDown();
    }

    std::string Write(const char* name, const Bytes& bytes) {
        WriteWholeFile(PathOf(name), bytes);
        return PathOf(name);
    }

    std::vector<ObjectRecord*> Objects() const {
        std::vector<ObjectRecord*> all;
        for (ObjectRecord* o = layer->firstObject; o; o = o->next) all.push_back(o);
        return all;
    }
};

std::vector<std::string> RunReader(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 '" + std::string(CARVETTE_TEST_SOURCE_DIR) + "/tools/read_item_file.py' '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    char line[1024];
    // If the pipe could not be opened the list stays empty, and the caller's check of the line
    // count fails instead of the read.
    while (pipe && fgets(line, sizeof line, pipe.get())) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(text);
    }
    return lines;
}

TEST_F(ItemsTest, GroupedRectanglesAreExportedFlatAndPlacedBackAsTwoPolygons) {
    ObjectRecord* a = CreateRectangleShape(0, 0, 10, 20, layer, 1);
    ObjectRecord* b = CreateRectangleShape(30, 0, 40, 5, layer, 1);
    ASSERT_TRUE(a && b);
    const uint16_t colour[3] = {0, 0, 0};
    const float box[4] = {0, 0, 0, 0};
    ObjectRecord* group =
        CreateObject(ObjGroup, 0, 0, colour, colour, 1.0f, 6, 0, box, nullptr, nullptr, nullptr, layer, nullptr);
    // Both rectangles went into the layer when they were created. They must leave its list before
    // they join the group, since one next pointer cannot serve two lists.
    UnlinkObject(a);
    UnlinkObject(b);
    AddObjectToLayer(group, layer);
    AddChild(group, a);
    AddChild(group, b);
    const std::string path = PathOf("group.ZOB");
    ASSERT_TRUE(ExportObjectFile(path.c_str()));

    const std::vector<std::string> lines = RunReader(path);
    // Header, layer, two shapes with four points each, and end: 1 + 1 + 2 * 5 + 1 = 13. The group
    // itself gets no line.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "header 10000 2 1");
    EXPECT_EQ(lines[1], "layer Layer 1 1 1");
    EXPECT_EQ(lines[2].substr(0, 10), "shape 1 1 ");
    EXPECT_EQ(lines[3], "point 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(lines[5], "point 1 1 1 0 0 0 0 10 20 0 0 0 0 0 0 0");
    EXPECT_EQ(lines[7].substr(0, 10), "shape 1 1 ");
    EXPECT_EQ(lines[12], "end");

    // The layer is emptied so that Objects() returns only what the file brings back.
    FreeLayerObjects(layer);
    ASSERT_TRUE(ReadDesignItemFile(path.c_str()));
    const std::vector<ObjectRecord*> placed = Objects();
    ASSERT_EQ(placed.size(), 2u);
    for (const ObjectRecord* o : placed) {
        EXPECT_EQ(o->type, ObjPolygon);
        EXPECT_EQ(o->pointCount, 4u);
        EXPECT_EQ(o->outlineCount, 1);
        EXPECT_TRUE(IsObjectSelected(o));
    }
    ExpectNear3(placed[1]->firstPoint->next->next, {40, 5, 0});
}

TEST_F(ItemsTest, ADimensionRecordIsReadAsAShapeWithoutTypeData) {
    ByteBuilder b = ItemHeader();
    // No type data follows the points. A reader that expected some would swallow the start of the
    // next shape, which is why a second one is written.
    ItemShape(b, ObjLinearDimension, 0, {{0, 0, 0}, {50, 0, 0}});
    ItemShape(b, ObjRectangle, 1, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}});
    b.U16(400);
    ASSERT_TRUE(ReadDesignItemFile(Write("dimension.ZOB", b.bytes).c_str()));
    const std::vector<ObjectRecord*> read = Objects();
    ASSERT_EQ(read.size(), 2u);
    // The closed flag decides the type here: the open record becomes a curve, the closed one a
    // polygon.
    EXPECT_EQ(read[0]->type, ObjCurve);
    EXPECT_EQ(read[1]->type, ObjPolygon);
}

TEST_F(ItemsTest, FlatwickShapesLieOnTheFloorAndTypeBlocksAreSkippedInStep) {
    ByteBuilder b = FlatwickHeader();
    b.U16(100).Zeros(258);
    FlatwickShape(b, ObjTextFrame, 1, {{12.5f, -3.0f}, {20, -3}, {20, 4}});
    // The text frame's own block: a length of 5 before the text, a length of 2 before two zeros,
    // then a fixed tail. The reader has to consume exactly this much to find the next tag.
    b.U32(5).Raw("Hello", 5).U32(2).Zeros(2).U16(41).Zeros(50);
    FlatwickShape(b, ObjLinearDimension, 0, {{0, 0}, {9, 0}});
    b.U16(300);
    // Tag 300 brings a dimension label with one point and its own block. It has to be read
    // through, but adds no object.
    ShapeHeader(b, ObjDimensionLabel, 1).U32(1).U16(1).U8(0).U8(1).U8(0).Zeros(24);
    b.U16(0).U16(9).U8(0).Zeros(50).U32(7).F32(1).F32(2);
    FlatwickShape(b, ObjPicture, 1, {{1, 1}, {2, 2}});
    // The picture's block ends in a 32-bit length, low byte first, here 3, and that many bytes.
    b.Zeros(12).U8(3).U8(0).U8(0).U8(0).Zeros(3);
    b.U16(777);  // unknown tags are passed over
    // This shape comes last, so its coordinates are right only if each block before it was skipped
    // by its exact size.
    FlatwickShape(b, ObjOval, 0, {{5, 6}, {7, 8}});
    b.U16(400);
    ASSERT_TRUE(ImportFlatwickFile(Write("drawing.QDW", b.bytes).c_str()));
    const std::vector<ObjectRecord*> read = Objects();
    // Text frame, dimension, picture and oval; the label is not among them.
    ASSERT_EQ(read.size(), 4u);
    ExpectNear3(read[0]->firstPoint, {12.5f, 0, -3});
    EXPECT_EQ(read[0]->type, ObjPolygon);  // the text frame's outline
    EXPECT_EQ(read[1]->type, ObjCurve);
    EXPECT_EQ(read[2]->pointCount, 2u);
    ExpectNear3(read[3]->firstPoint->next, {7, 0, 8});
    for (const ObjectRecord* o : read) {
        // The header's nine words hold 0 to 8, so this colour comes from the import and not from
        // the file.
        EXPECT_EQ(o->colourA[1], 0xC1C1);
        EXPECT_TRUE(IsObjectSelected(o));
    }
}

TEST_F(ItemsTest, WrongMagicTruncatedAndLyingFilesLeaveTheDesignAsItWas) {
    // The one object that must be left after each failed read.
    CreateRectangleShape(0, 0, 1, 1, layer, 1);
    ByteBuilder good = ItemHeader();
    ItemShape(good, ObjRectangle, 1, {{1, 1, 0}, {2, 1, 0}});
    // The second shape carries the damage in several cases. A reader that added shapes as it went
    // would already have put the first one into the layer.
    ItemShape(good, ObjRectangle, 1, {{3, 1, 0}, {4, 1, 0}});
    good.U16(400);
    ByteBuilder flat = FlatwickHeader();
    FlatwickShape(flat, ObjRectangle, 1, {{1, 1}, {2, 2}});
    FlatwickShape(flat, ObjRectangle, 1, {{3, 3}, {4, 4}});
    flat.U16(400);
    // The bytes are taken by value, so each case patches a fresh copy and the good file stays
    // whole.
    auto with = [](Bytes bytes, size_t at, std::initializer_list<uint8_t> patch) {
        for (uint8_t v : patch) bytes[at++] = v;
        return bytes;
    };
    // 228 + 148 + 38 = 414: the file header, the whole first shape, then the second one's tag and
    // header. The Flatwick sum below works alike: 16 + 94 + 32 = 142.
    const size_t secondCount = 228 + (2 + 36 + 4 + 2 * 53) + 2 + 36;  // the second shape's point count
    const size_t flatCount = 16 + 2 + 30 + 4 + 2 * 29 + 2 + 30;
    ByteBuilder picture = FlatwickHeader();
    FlatwickShape(picture, ObjPicture, 1, {{1, 1}, {2, 2}});
    // A picture length of 0x7FFFFFFF with only the end tag behind it.
    picture.Zeros(12).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).U16(400);
    // The cut files lose the end tag and part of the last point, the noend file just the tag,
    // which is enough to fail. The lying files claim 16 points where two follow.
    struct Case {
        const char* name;
        Bytes bytes;
        bool flatwick;
    } cases[] = {
        {"magic.ZOB", with(good.bytes, 0, {0, 0, 0x27, 0x11}), false},
        {"magic.QDW", with(flat.bytes, 0, {0, 0, 0x27, 0x11}), true},
        {"cut.ZOB", Bytes(good.bytes.begin(), good.bytes.end() - 30), false},
        {"noend.ZOB", Bytes(good.bytes.begin(), good.bytes.end() - 2), false},
        {"lying.ZOB", with(good.bytes, secondCount, {0x10, 0, 0, 0}), false},
        {"cut.QDW", Bytes(flat.bytes.begin(), flat.bytes.end() - 10), true},
        {"lying.QDW", with(flat.bytes, flatCount, {0x10, 0, 0, 0}), true},
        {"block.QDW", with(flat.bytes, 6, {0x7F, 0, 0, 0}), true},
        {"picture.QDW", picture.bytes, true},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        EXPECT_FALSE(c.flatwick ? ImportFlatwickFile(path.c_str()) : ReadDesignItemFile(path.c_str())) << c.name;
        EXPECT_EQ(Objects().size(), 1u) << c.name;
    }
    EXPECT_FALSE(ReadDesignItemFile(PathOf("missing.ZOB").c_str()));
}

TEST_F(ItemsTest, AFailedExportKeepsWhatWasThere) {
    CreateRectangleShape(0, 0, 1, 1, layer, 1);
    // The target is a folder with something in it, which a finished export cannot replace.
    const std::string folder = PathOf("taken");
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "/inside'").c_str()), 0);
    EXPECT_FALSE(ExportObjectFile(folder.c_str()));
    EXPECT_EQ(std::system(("test -d '" + folder + "/inside'").c_str()), 0);
    // The temporary file beside the target must not be left behind either.
    EXPECT_FALSE(std::ifstream(folder + ".tmp~").good());
    EXPECT_FALSE(ExportObjectFile(PathOf("no/such/folder.ZOB").c_str()));
}

}  // namespace
