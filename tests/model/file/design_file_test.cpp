// Layout of the design file and designs surviving a save and an open.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/extrude.h"
#include "model/file/design_fixture.h"
#include "model/settings.h"
#include "model/shapes.h"
#include "shell/shell_state.h"

namespace {

using DesignLayoutTest = DesignBuildTest;

// Pins down the bytes of a saved design and checks that designs come back from a save and an open.
// The layout tests compare SaveBytes output at fixed offsets: 10 header bytes, 680 settings bytes,
// the first layer record at 690, its first object at 954 and an end tag of 400. The round-trip
// tests pass the saved file to ReadDesignFile, which replaces the layers and settings of the
// document, so pointers have to be fetched again afterwards. With gMergeOnRead set, the open
// design stays and the objects join its current layer. The content hooks, the merge flag and the
// frame window are globals that a test sets around a call and clears again.
TEST_F(DesignLayoutTest, EmptyDesignIsHeaderSettingsLayerAndEnd) {
    LayerRecord* layer = AddLayer("Untitled");
    layer->height = 96.0f;
    const Bytes bytes = SaveBytes("empty.zob");
    // 4 magic + 2 tag + 4 length + 680 settings + 264 layer + 2 end tag.
    ASSERT_EQ(bytes.size(), 956u);
    // High byte first: the magic 10000, tag 2 and the settings length 680.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10),
              (Bytes{0x00, 0x00, 0x27, 0x10, 0x00, 0x02, 0x00, 0x00, 0x02, 0xA8}));
    // The settings go out as they lie in memory, without the byte swapping of the fields around
    // them.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 10, document.settings, 680));
    EXPECT_EQ(bytes[690], 0x00);
    EXPECT_EQ(bytes[691], 100);
    // Nine bytes, so the terminator is compared too. The name has a fixed field of 256 bytes,
    // which puts the flags at 256 and 257 whatever its length.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 692, "Untitled\0", 9));
    EXPECT_EQ(bytes[692 + 256], 1);  // visible
    EXPECT_EQ(bytes[692 + 257], 1);  // selectable
    EXPECT_EQ(Bytes(bytes.begin() + 692 + 258, bytes.begin() + 692 + 262),
              (Bytes{0x42, 0xC0, 0x00, 0x00}));  // 96.0
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{0x01, 0x90}));
}

// The record mixes two byte orders: counts, colours and coordinates are stored high byte first,
// while the texture boxes are copied from memory.
TEST_F(DesignLayoutTest, RectangleRecordIs391BytesWithRawTextureBoxes) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* rect = Rect(layer, 0, 0, 0, 1);
    rect->texBoxA[0] = 1.0f;
    // Two different bytes, so a swapped order would show.
    rect->colourA[0] = 0x1234;
    const Bytes bytes = SaveBytes("rect.zob");
    ASSERT_EQ(bytes.size(), 956u + 391u);
    const uint8_t* r = bytes.data() + 954;
    EXPECT_EQ(r[0], 0x00);
    EXPECT_EQ(r[1], 200);
    // The 77-byte header starts after the 2-byte tag, and the offsets below count from here.
    const uint8_t* header = r + 2;
    EXPECT_EQ(header[1], ObjRectangle);
    EXPECT_EQ(header[2], 1);  // closed
    EXPECT_EQ(header[4], 0x12);
    EXPECT_EQ(header[5], 0x34);
    EXPECT_EQ(Bytes(header + 30, header + 36), (Bytes{0, 1, 0, 0, 0, 4}));  // outlines, points
    EXPECT_EQ(Bytes(header + 43, header + 47), (Bytes{0x00, 0x00, 0x80, 0x3F}));  // raw 1.0
    // The point count appears a second time, directly in front of the points.
    EXPECT_EQ(Bytes(header + 77, header + 81), (Bytes{0, 0, 0, 4}));
    const uint8_t* point = header + 81;
    EXPECT_EQ(point[1], PointOrdinary);
    EXPECT_EQ(point[2], 1);  // selected
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{0x01, 0x90}));
}

TEST_F(DesignLayoutTest, TypeDataOfWindowlessTextFrameWallAndUnlabelledDimension) {
    struct Case {
        uint16_t type;
        Bytes typeData;
    };
    // Text length, skip count and alignment, all zero, and then the 60 bytes of the default font,
    // 70 bytes in all.
    Bytes frame = ByteBuilder().U32(0).U32(0).U16(0).Raw(&gTextFrameDefaultFont, 60).bytes;
    // Tag 301 stands where a label's record would begin, so the reader can tell that there is no
    // label.
    Bytes dimension = ByteBuilder().U16(301).U32(0x00012345u).F32(0.125f).F32(-0.5f).bytes;
    const Case cases[] = {
        {ObjTextFrame, frame},
        {ObjWall, Bytes{0, 0, 0, 0}},
        {100, dimension},
        {ObjPicture, Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        while (document.firstLayer) DeleteLayer(document.firstLayer);
        LayerRecord* layer = AddLayer("L");
        ObjectRecord* object = nullptr;
        if (IsDimensionType(c.type)) {
            object = Dimension(layer, c.type, false);
        } else {
            object = Rect(layer, 0, 0, 0);
            // Just the type is changed, so the object has no content of its own and the writer
            // must produce the empty form for that type.
            object->type = c.type;
        }
        const Bytes bytes = SaveBytes("typedata.zob");
        // An empty design plus tag, header, point count, points and type data; for the wall that
        // is 956 + 391 + 4 = 1351.
        ASSERT_EQ(bytes.size(), 956u + 2 + 77 + 4 + object->pointCount * 77 + c.typeData.size());
        // The object is the last one in the file, so its type data ends right before the end tag.
        EXPECT_EQ(Bytes(bytes.end() - 2 - c.typeData.size(), bytes.end() - 2), c.typeData);
    }
}

// The frame content the text-frame module would hand over and receive.
struct FrameContentLog {
    // Static members, because the hooks are plain function pointers and have no object to store
    // results in.
    static std::string text;
    static uint16_t alignment;
    static int loaded;
    static bool Provide(const ObjectRecord*, TextFrameContent* content) {
        content->text = "abc";
        content->alignment = TextAlignCentreStored;
        content->font = gTextFrameDefaultFont;
        content->font.lfItalic = 1;
        return true;
    }
    static void Receive(ObjectRecord*, const TextFrameContent* content) {
        ++loaded;
        // A missing text is logged as a word of its own, so it cannot be mistaken for an empty
        // one.
        text = content->text ? content->text : "(none)";
        alignment = content->alignment;
    }
};
std::string FrameContentLog::text;
uint16_t FrameContentLog::alignment = 0;
int FrameContentLog::loaded = 0;

TEST_F(DesignLayoutTest, TextFrameRecordOfAbcGoesOutAndComesBackInStep) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* frame = Rect(layer, 0, 0, 0);
    frame->type = ObjTextFrame;
    // Stands behind the frame to prove the reader stays in step: if the frame's data were read one
    // byte too long or too short, this rectangle would not come back at x = 50.
    Rect(layer, 50, 0, 50);
    gTextFrameContent = FrameContentLog::Provide;
    Bytes bytes = SaveBytes("abc.zob");
    gTextFrameContent = nullptr;
    const size_t frameData = 954 + 2 + 77 + 4 + 4 * 77;
    LOGFONT italic = gTextFrameDefaultFont;
    italic.lfItalic = 1;
    // The length 4 counts the terminator of "abc". The skip count, the alignment and the raw font
    // follow.
    const Bytes expected = ByteBuilder().U32(4).Raw("abc", 4).U32(0).U16(1).Raw(&italic, 60).bytes;
    ASSERT_GE(bytes.size(), frameData + expected.size());
    EXPECT_EQ(Bytes(bytes.begin() + frameData, bytes.begin() + frameData + expected.size()), expected);

    // Bytes to skip after the text stay out of the design.
    bytes[frameData + 11] = 2;
    // The skip count takes bytes 4 to 7 after the 4-byte text, at 8 to 11 of the type data, so
    // changing byte 11 makes it 2 and the two extra bytes go in at 12.
    const Bytes extra = {0xEE, 0xEE};
    bytes.insert(bytes.begin() + frameData + 12, extra.begin(), extra.end());
    const std::string path = PathOf("abc.zob");
    WriteWholeFile(path, bytes);
    gTextFrameLoaded = FrameContentLog::Receive;
    const bool read = ReadDesignFile(path.c_str());
    // Cleared before the result is asserted, so a failed read does not leave the hook to the next
    // test.
    gTextFrameLoaded = nullptr;
    ASSERT_TRUE(read);
    EXPECT_EQ(FrameContentLog::loaded, 1);
    EXPECT_EQ(FrameContentLog::text, "abc");
    EXPECT_EQ(FrameContentLog::alignment, 1);
    ASSERT_EQ(CountObjects(document.firstLayer), 2);
    EXPECT_EQ(document.firstLayer->firstObject->type, ObjTextFrame);
    EXPECT_EQ(document.firstLayer->firstObject->next->firstPoint->position[0], 50.0f);
}

TEST_F(DesignLayoutTest, EveryTypeSurvivesWriteReadWriteByteForByte) {
    BuildEveryType();
    const Bytes first = SaveBytes("every.zob");
    const std::string path = PathOf("every.zob");
    ASSERT_TRUE(ReadDesignFile(path.c_str()));
    const Bytes second = SaveBytes("again.zob");
    ASSERT_TRUE(ReadDesignFile(PathOf("again.zob").c_str()));
    const Bytes third = SaveBytes("third.zob");
    ASSERT_EQ(first.size(), second.size());
    // The records come back whole; the settings lose only the view fields
    // that every Open resets.
    EXPECT_TRUE(std::equal(first.begin() + 690, first.end(), second.begin() + 690));
    // The first read has already reset the view fields, so from the second save on the settings
    // have to match as well.
    EXPECT_TRUE(second == third);
    EXPECT_EQ(gDesignFormatErrors, 0u);
}

TEST_F(DesignLayoutTest, ReadBackRebuildsWallsDimensionsAndGroups) {
    BuildEveryType();
    const Bytes saved = SaveBytes("every.zob");
    while (document.firstLayer) DeleteLayer(document.firstLayer);
    // A layer that must be gone after the read, which proves that an open replaces the design
    // instead of adding to it.
    AddLayer("Old");
    ASSERT_TRUE(ReadDesignFile(PathOf("every.zob").c_str()));

    LayerRecord* ground = document.firstLayer;
    ASSERT_NE(ground, nullptr);
    EXPECT_STREQ(ground->name, "Ground");
    EXPECT_EQ(document.currentLayer, ground);
    ASSERT_NE(ground->next, nullptr);
    EXPECT_EQ(ground->next->height, 120.5f);
    ASSERT_NE(ground->next->next, nullptr);
    EXPECT_STREQ(ground->next->next->name, "Empty");

    ObjectRecord* rect = ground->firstObject;
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->bounds3D[4], 40.0f);  // bounds recomputed (max x)
    // Selection travels with the points.
    ObjectRecord* lastUpper = ground->next->firstObject;
    while (lastUpper->next) lastUpper = lastUpper->next;
    EXPECT_EQ(lastUpper->firstPoint->position[0], 500.0f);
    EXPECT_EQ(lastUpper->firstPoint->selected, 1);

    ObjectRecord* wall = rect->next->next;
    ASSERT_EQ(wall->type, ObjWall);
    ASSERT_EQ(CountChildren(wall), 2);
    ObjectRecord* window = wall->firstChild->next;
    EXPECT_EQ(window->parent, wall);
    EXPECT_EQ(window->pointCount, 2u);
    EXPECT_EQ(window->outlineCount, 1);
    auto* opening = static_cast<OpeningRecord*>(window->typeData);
    ASSERT_NE(opening, nullptr);
    // The file stores indices, so these pointers have to lead to points of the wall just read.
    EXPECT_EQ(opening->startWallPoint, PointAt(wall, 1));
    EXPECT_EQ(opening->endWallPoint, PointAt(wall, 2));
    EXPECT_EQ(opening->parts, nullptr);
    EXPECT_EQ(opening->frameWidth, 1.5f);
    EXPECT_EQ(opening->style, 4);

    // The dimension comes back in a new group with its label, in place of
    // the group it was written with.
    ObjectRecord* dimensionGroup = wall->next;
    ASSERT_NE(dimensionGroup, nullptr);
    ASSERT_EQ(dimensionGroup->type, ObjGroup);
    EXPECT_EQ(dimensionGroup->next, nullptr);
    ASSERT_EQ(CountChildren(dimensionGroup), 2);
    ObjectRecord* dimension = dimensionGroup->firstChild;
    ASSERT_EQ(dimension->type, ObjLinearDimension);
    // The label is reached in two ways, as the dimension's next sibling and through its record,
    // and both must give the same object.
    EXPECT_EQ(dimension->next, static_cast<DimensionRecord*>(dimension->typeData)->label);
    EXPECT_TRUE(IsObjectSelected(dimensionGroup));
    EXPECT_FALSE(IsObjectSelected(rect));
    auto* record = static_cast<DimensionRecord*>(dimension->typeData);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->label, nullptr);
    EXPECT_EQ(record->label->layer, ground);
    auto* labelRecord = static_cast<DimensionLabelRecord*>(record->label->typeData);
    ASSERT_NE(labelRecord, nullptr);
    EXPECT_EQ(labelRecord->owner, dimension);
    EXPECT_EQ(labelRecord->styleLow, 7);
    EXPECT_EQ(labelRecord->font.lfWeight, 700);
    EXPECT_STREQ(labelRecord->font.lfFaceName, "Arial");
    EXPECT_EQ(record->plusValue, 0.125f);

    // The nested group collapses into the top-level group.
    ObjectRecord* group = ground->next->firstObject;
    while (group && group->type != ObjGroup) group = group->next;
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(CountChildren(group), 3);
    // The inner group comes back as a childless object, and its former member follows it as a
    // direct child of the outer group.
    ObjectRecord* nested = group->firstChild->next;
    EXPECT_EQ(nested->type, ObjGroup);
    EXPECT_EQ(nested->firstChild, nullptr);
    EXPECT_EQ(nested->next->parent, group);
    EXPECT_EQ(nested->next->firstPoint->position[0], 400.0f);
    EXPECT_EQ(group->bounds3D[1], 300.0f);  // min x over the members
    EXPECT_FALSE(saved.empty());
}

TEST_F(DesignLayoutTest, WallInsideAGroupKeepsItsOpenings) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* group = Group(layer);
    ObjectRecord* wall = WallWithOpenings(layer);
    // The fixture puts the wall in the layer's own list. It has to leave that list before it can
    // join the group's.
    UnlinkObject(wall);
    Member(group, wall);
    // Follows the wall so that the test sees the reader return from the openings to the group: the
    // rectangle must be the wall's sibling, not another child of it.
    Member(group, Rect(nullptr, 0, 0, 0));
    SaveBytes("wallgroup.zob");
    ASSERT_TRUE(ReadDesignFile(PathOf("wallgroup.zob").c_str()));
    ASSERT_EQ(CountObjects(document.firstLayer), 1);
    ObjectRecord* readGroup = document.firstLayer->firstObject;
    ASSERT_EQ(CountChildren(readGroup), 2);
    ObjectRecord* readWall = readGroup->firstChild;
    ASSERT_EQ(readWall->type, ObjWall);
    EXPECT_EQ(readWall->parent, readGroup);
    ASSERT_EQ(CountChildren(readWall), 2);
    EXPECT_EQ(readWall->firstChild->type, ObjDoor);
    EXPECT_EQ(readWall->firstChild->parent, readWall);
    EXPECT_EQ(readWall->next->type, ObjRectangle);
}

TEST_F(DesignLayoutTest, OutlineCountsComeBackAsTheHeaderGaveThem) {
    // Factory shapes without outline rows keep 0 and stay unextrudable; only
    // a non-zero count that does not divide the points becomes 1.
    using Make = ObjectRecord* (*)(LayerRecord*);
    // Ten points divide evenly by 2 but not by 3, which gives one count to keep and one to repair.
    const Make tenPoints = [](LayerRecord* l) { return AddObject(l, ObjPolygon, 10); };
    struct Case {
        const char* name;
        Make make;
        int header;  // outline count written, or -1 for the factory's
        uint16_t outlines;
        bool extrudable;
    };
    const Case cases[] = {
        {"oval", [](LayerRecord* l) { return CreateOvalShape(0, 0, 40, 20, l, 0); }, -1, 0, false},
        {"line", [](LayerRecord* l) { return CreateLineShape(0, 0, 40, 20, l, 0); }, -1, 0, false},
        {"text frame",
         [](LayerRecord* l) {
             const RECT box = {0, 0, 40, 20};
             HWND edit = CreateWindow("EDIT", "Note", ES_MULTILINE, 0, 0, 40, 20, nullptr,
                                      nullptr, nullptr, nullptr);
             return CreateTextFrameShape(&box, edit, l);
         },
         -1, 0, false},
        {"3 over 10 points", tenPoints, 3, 1, true},
        {"2 over 10 points", tenPoints, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (document.firstLayer) DeleteLayer(document.firstLayer);
        ObjectRecord* made = c.make(AddLayer("L"));
        ASSERT_NE(made, nullptr);
        if (c.header >= 0) made->outlineCount = uint16_t(c.header);
        // Type and point count are noted now, because the read replaces the design that owns this
        // object.
        const uint16_t type = made->type;
        const uint32_t points = made->pointCount;
        SaveBytes("outlines.zob");
        ASSERT_TRUE(ReadDesignFile(PathOf("outlines.zob").c_str()));
        ObjectRecord* read = FirstObject(document.firstLayer);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->type, type);
        EXPECT_EQ(read->pointCount, points);
        EXPECT_EQ(read->outlineCount, c.outlines);
        ExtrudeObject(read, 10.0f);
        // A successful extrusion doubles the points. Three outlines over ten points are read as 1
        // and extrude to 20 points; two outlines stay 2 and the object keeps its 10.
        EXPECT_EQ(read->pointCount == 2 * points, c.extrudable);
    }
}

TEST_F(DesignLayoutTest, WallReferencesBecomeIndicesAndComeBackAsPoints) {
    ObjectRecord* wall = WallWithOpenings(AddLayer("L"));
    ObjectRecord* door = wall->firstChild;
    ObjectRecord* window = door->next;
    ObjectRecord* stray = Rect(nullptr, 0, 0, 0);
    Member(wall, stray);  // a member without an opening record
    auto* windowRecord = static_cast<OpeningRecord*>(window->typeData);
    windowRecord->endWallPoint = stray->firstPoint;  // not a point of the wall

    std::vector<OpeningFileRecord> stored;
    // Writes one record per child in child order, so entry n belongs to the n-th member of the
    // wall.
    WallRefsToIndices(wall, &stored);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].startWallIndex, 0u);
    EXPECT_EQ(stored[0].endWallIndex, 1u);
    EXPECT_EQ(stored[1].startWallIndex, 1u);
    // The stray point is not in the wall's list, so its reference is stored as 0, the wall's first
    // point.
    EXPECT_EQ(stored[1].endWallIndex, 0u);
    EXPECT_EQ(stored[1].style, 4);
    EXPECT_EQ(stored[1].frameWidth, 1.5f);
    const OpeningFileRecord zero = {};
    // A member without an opening record still takes an all-zero entry, which keeps the entries
    // after it lined up with their children.
    EXPECT_EQ(std::memcmp(&stored[2], &zero, sizeof(zero)), 0);
    // The records themselves keep their references.
    EXPECT_EQ(windowRecord->startWallPoint, PointAt(wall, 1));

    // Indices past the end of the point list name the wall's first point.
    stored[0].startWallIndex = 2;
    // The wall's three points have the indices 0 to 2, so 2 is the last valid one and 99 falls
    // back to the first point.
    stored[0].endWallIndex = 99;
    // The way back restores the measurements as well as the references, so this height must reach
    // the window's record.
    stored[1].height = 55.0f;
    WallRefsToPointers(wall, stored);
    auto* doorRecord = static_cast<OpeningRecord*>(door->typeData);
    EXPECT_EQ(doorRecord->startWallPoint, PointAt(wall, 2));
    EXPECT_EQ(doorRecord->endWallPoint, wall->firstPoint);
    EXPECT_EQ(windowRecord->endWallPoint, wall->firstPoint);
    EXPECT_EQ(windowRecord->height, 55.0f);
    // The third entry has no opening record to go to, and none is made for it.
    EXPECT_EQ(stray->typeData, nullptr);

    // Nothing for an object that is not a wall.
    wall->type = ObjPolygon;
    // The list still holds three entries from the call above, so an empty result shows that it is
    // cleared and not merely left alone.
    WallRefsToIndices(wall, &stored);
    EXPECT_TRUE(stored.empty());
    // Puts the type back, so that the design is taken apart as the wall it was built as.
    wall->type = ObjWall;
}

TEST_F(DesignLayoutTest, GroupLedByLinearDimensionIsWrittenWithoutBrackets) {
    LayerRecord* layer = AddLayer("L");
    ObjectRecord* group = Group(layer);
    ObjectRecord* dimension = Dimension(layer, ObjLinearDimension, true);
    ObjectRecord* label = static_cast<DimensionRecord*>(dimension->typeData)->label;
    // Dimension() places both objects in the layer, so both are unlinked before they become
    // members of the group.
    UnlinkObject(dimension);
    UnlinkObject(label);
    Member(group, dimension);
    Member(group, label);
    Member(group, Rect(nullptr, 10, 0, 10));
    const Bytes bytes = SaveBytes("dimgroup.zob");
    // The group record (no points) is followed by the dimension's record
    // directly, with no group-begin tag.
    const size_t afterGroup = 954 + 2 + 77 + 4;
    ASSERT_GT(bytes.size(), afterGroup + 4);
    // Tag 200 opens an object record, and the two bytes after it are the start of the header, the
    // type.
    EXPECT_EQ(Bytes(bytes.begin() + afterGroup, bytes.begin() + afterGroup + 4),
              (Bytes{0x00, 200, 0x00, ObjLinearDimension}));

    ASSERT_TRUE(ReadDesignFile(PathOf("dimgroup.zob").c_str()));
    // The old group is gone; the dimension and its label form a new group and
    // the rectangle stands on its own.
    ASSERT_EQ(CountObjects(document.firstLayer), 2);
    ObjectRecord* regrouped = document.firstLayer->firstObject;
    ASSERT_EQ(regrouped->type, ObjGroup);
    ASSERT_EQ(CountChildren(regrouped), 2);
    EXPECT_EQ(regrouped->firstChild->type, ObjLinearDimension);
    EXPECT_EQ(regrouped->firstChild->next->type, ObjDimensionLabel);
    EXPECT_EQ(regrouped->next->type, ObjRectangle);
    EXPECT_EQ(regrouped->next->parent, nullptr);
}

TEST_F(DesignLayoutTest, SettingsReaderResetsViewFieldsAndKeepsTheRest) {
    AddLayer("L");
    DesignSettings* s = document.settings;
    // These values differ from the ones an open sets, so a field the reader skipped would show up
    // below.
    s->extentTop = -1080;
    s->extentRight = 1080;
    s->gridOriginX = 1080;
    s->gridWidth = 99;
    s->zoom = 3;
    s->worldUnit = 5;
    s->curveSteps = 17;
    s->colourTable[71] = 0x00ABCDEFu;
    SaveBytes("settings.zob");
    ASSERT_TRUE(ReadDesignFile(PathOf("settings.zob").c_str()));
    // The read installs a new settings object, so the old pointer has to be replaced before use.
    s = document.settings;
    EXPECT_EQ(+s->extentTop, -576.0f);
    EXPECT_EQ(+s->extentLeft, -576.0f);
    EXPECT_EQ(+s->extentBottom, 576.0f);
    EXPECT_EQ(+s->extentRight, 576.0f);
    EXPECT_EQ(+s->gridOriginX, 576.0f);
    EXPECT_EQ(+s->gridOriginY, 0.0f);
    EXPECT_EQ(+s->gridOriginZ, -576.0f);
    EXPECT_EQ(+s->gridWidth, 30.0f);
    EXPECT_EQ(+s->gridDepth, 30.0f);
    EXPECT_EQ(+s->worldUnit, 2);
    EXPECT_EQ(+s->zoom, 1.0f);
    // The stored 3D zoom follows the reset, or going back to the 3D view could bring up the zoom
    // of the previous design.
    EXPECT_EQ(gSaved3DZoom, 1.0f);
    EXPECT_EQ(+s->curveSteps, 17);
    EXPECT_EQ(+s->colourTable[71], 0x00ABCDEFu);
}

// Coordinates are written times 3937/12000 and multiplied back on reading, so 12000 is stored as
// 3937. Line width and layer height go out unscaled.
TEST_F(DesignLayoutTest, MetricModeScalesPointCoordinatesOnly) {
    gMetricMode = 1;
    LayerRecord* layer = AddLayer("L");
    layer->height = 100.0f;
    ObjectRecord* line = MakeObject(ObjLine, 1);
    line->outlineCount = 1;
    line->firstPoint->position[0] = 12000.0f;
    line->firstPoint->auxVector[2] = -12000.0f;
    line->lineWidth = 12000.0f;
    AddObjectToLayer(line, layer);
    const Bytes bytes = SaveBytes("metric.zob");
    const uint8_t* point = bytes.data() + 954 + 2 + 77 + 4;
    // The position starts 17 bytes into a point, and the third component of auxVector lies at 49.
    EXPECT_EQ(Bytes(point + 17, point + 21), ByteBuilder().F32(3937.0f).bytes);
    EXPECT_EQ(Bytes(point + 49, point + 53), ByteBuilder().F32(-3937.0f).bytes);
    EXPECT_EQ(Bytes(bytes.data() + 954 + 2 + 22, bytes.data() + 954 + 2 + 26),
              ByteBuilder().F32(12000.0f).bytes);
    EXPECT_EQ(Bytes(bytes.data() + 692 + 258, bytes.data() + 692 + 262),
              ByteBuilder().F32(100.0f).bytes);
    ASSERT_TRUE(ReadDesignFile(PathOf("metric.zob").c_str()));
    const PointRecord* p = document.firstLayer->firstObject->firstPoint;
    // Scaling there and back rounds in single precision, hence a tolerance instead of equality.
    EXPECT_NEAR(p->position[0], 12000.0f, 0.01f);
    EXPECT_NEAR(p->auxVector[2], -12000.0f, 0.01f);
    // Metric designs are reset to their own view values: zoom 0.25, unit 7 and extent 1800, where
    // the other mode gives 1, 2 and 576.
    EXPECT_EQ(+document.settings->zoom, 0.25f);
    EXPECT_EQ(+document.settings->worldUnit, 7);
    EXPECT_EQ(+document.settings->extentRight, 1800.0f);
}

// Counts the 3D view commands the frame receives.
struct FrameCommands {
    static int view3D;
    static LRESULT CALLBACK Proc(HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_COMMAND && LOWORD(wParam) == 5179) ++view3D;
        // WM_NCCREATE has to be answered with TRUE, or CreateWindow fails and returns no window.
        return message == WM_NCCREATE ? TRUE : 0;
    }
};
int FrameCommands::view3D = 0;

TEST_F(DesignLayoutTest, OpenShowsTheDesignIn3DAndMergeDoesNot) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = FrameCommands::Proc;
    wc.lpszClassName = "ZobTestFrame";
    RegisterClass(&wc);
    // Takes the place of the program's main window, so the command sent after an open reaches the
    // counter.
    gFrameWnd = CreateWindow("ZobTestFrame", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(gFrameWnd, nullptr);
    Rect(AddLayer("L"), 0, 0, 0);
    SaveBytes("view.zob");
    FrameCommands::view3D = 0;
    EXPECT_TRUE(ReadDesignFile(PathOf("view.zob").c_str()));
    // The test runs no message loop here, so the command has to arrive before ReadDesignFile
    // returns.
    EXPECT_EQ(FrameCommands::view3D, 1);
    gMergeOnRead = 1;
    EXPECT_TRUE(ReadDesignFile(PathOf("view.zob").c_str()));
    gMergeOnRead = 0;
    // Still 1 after the second read: a merge leaves the view as it is.
    EXPECT_EQ(FrameCommands::view3D, 1);
    DestroyWindow(gFrameWnd);
    gFrameWnd = nullptr;
}

TEST_F(DesignLayoutTest, HiddenAndEmptyLayersAreWrittenAndComeBackVisible) {
    LayerRecord* hidden = AddLayer("Hidden");
    hidden->visible = 0;
    Rect(hidden, 0, 0, 0);
    AddLayer("Empty");
    const Bytes bytes = SaveBytes("layers.zob");
    // A second layer without objects adds its record alone, 2 tag bytes and 262 for name, flags
    // and height.
    EXPECT_EQ(bytes.size(), 956u + 391u + 264u);
    // The hidden state does reach the file; it is the reader that makes the layer visible again.
    EXPECT_EQ(bytes[692 + 256], 0);
    ASSERT_TRUE(ReadDesignFile(PathOf("layers.zob").c_str()));
    ASSERT_NE(document.firstLayer, nullptr);
    EXPECT_EQ(document.firstLayer->visible, 1);
    EXPECT_EQ(CountObjects(document.firstLayer), 1);
    ASSERT_NE(document.firstLayer->next, nullptr);
    EXPECT_STREQ(document.firstLayer->next->name, "Empty");
}

TEST_F(DesignLayoutTest, MergeAddsObjectsSelectedToCurrentLayerAndKeepsSettings) {
    LayerRecord* a = AddLayer("A");
    Rect(a, 0, 0, 0);
    AddLayer("B");
    Rect(AddLayer("C"), 9, 0, 9);
    SaveBytes("three.zob");
    while (document.firstLayer) DeleteLayer(document.firstLayer);
    LayerRecord* mine = AddLayer("Mine");
    Rect(mine, 500, 0, 500);
    LayerRecord* other = AddLayer("Other");
    // The current layer is deliberately not the first one, so objects added to the front layer by
    // mistake would be caught.
    document.currentLayer = other;
    DesignSettings* settings = document.settings;
    settings->zoom = 2.0f;
    gMergeOnRead = 1;
    ASSERT_TRUE(ReadDesignFile(PathOf("three.zob").c_str()));
    // While the flag is set, reads add to the open design, so it is cleared before later tests
    // open files.
    gMergeOnRead = 0;
    EXPECT_EQ(document.settings, settings);
    EXPECT_EQ(+document.settings->zoom, 2.0f);
    EXPECT_EQ(document.firstLayer, mine);
    EXPECT_EQ(mine->next, other);
    EXPECT_EQ(other->next, nullptr);
    EXPECT_EQ(CountObjects(mine), 1);
    // The objects of layers A and C end up together in one layer; B was empty and leaves no trace.
    ASSERT_EQ(CountObjects(other), 2);
    for (ObjectRecord* o = other->firstObject; o; o = o->next) {
        EXPECT_EQ(o->layer, other);
        EXPECT_EQ(o->firstPoint->selected, 1);
    }
}

}  // namespace
