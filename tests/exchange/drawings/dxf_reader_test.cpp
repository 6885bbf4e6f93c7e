// The DXF text reader: line ends, case, groups passed over, optional z,
// arcs across 0 degrees, codes only on code lines and the end of the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exchange/dxf_reader.h"
#include "model/file/file_fixture.h"
#include "support/design_fixture.h"

namespace {

class DxfReaderTest : public OneLayerDesignTest {
protected:
    void SetUp() override {
        OneLayerDesignTest::SetUp();
    }

    // Reads text as a DXF file; the reader's result.
    int16_t Read(const std::string& text) {
        const std::string path = PathOf("drawing.dxf");
        WriteWholeFile(path, Bytes(text.begin(), text.end()));
        OFSTRUCT opened;
        gDxfReadFile = OpenFile(path.c_str(), &opened, OF_READ);
        EXPECT_NE(gDxfReadFile, HFILE_ERROR);
        const int16_t result = ReadDxfFile();
        CloseHandle(reinterpret_cast<HANDLE>(INT_PTR(gDxfReadFile)));
        gDxfReadFile = HFILE_ERROR;
        return result;
    }

    std::vector<ObjectRecord*> Objects() const {
        std::vector<ObjectRecord*> all;
        for (ObjectRecord* o = layer->firstObject; o; o = o->next) all.push_back(o);
        return all;
    }
};

// The least and greatest x of the object's points.
std::pair<float, float> XRange(const ObjectRecord* object) {
    std::pair<float, float> range{1e9f, -1e9f};
    for (const PointRecord* p = object->firstPoint; p; p = p->next) {
        range.first = std::min(range.first, p->position[0]);
        range.second = std::max(range.second, p->position[0]);
    }
    return range;
}

std::string Lines(const std::vector<std::string>& lines, const char* end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

const std::vector<std::string> kEntities = {
    "0", "SECTION", "2", "ENTITIES",
    "0", "line", "5", "10", "62", "7", "10", "1.5", "20", "2", "11", "10", "21", "-4",  // a handle "10", no 30/31
    "0", "LINE", "8", "no point here",                                              // ends at the next entity
    "0", "CIRCLE", "10", "20", "20", "30", "30", "0", "40", "5",
    "0", "ARC", "10", "0", "20", "0", "40", "10", "50", "350", "51", "10",
    "0", "ENDSEC", "0", "EOF"};

TEST_F(DxfReaderTest, EveryLineEndReadsTheSameEntities) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        EXPECT_EQ(Read(Lines(kEntities, end)), kDxfEndOfFile);
        const std::vector<ObjectRecord*> shapes = Objects();
        ASSERT_EQ(shapes.size(), 3u) << int(end[0]);
        EXPECT_EQ(shapes[0]->type, ObjLine);
        ExpectNear3(shapes[0]->firstPoint, {1.5f, -2, 0});  // model y = -DXF y
        ExpectNear3(shapes[0]->firstPoint->next, {10, 4, 0});
        EXPECT_EQ(shapes[1]->type, ObjOval);
        EXPECT_EQ(XRange(shapes[1]), (std::pair<float, float>{15, 25}));
        EXPECT_EQ(shapes[2]->type, ObjArc);
        FreeLayerObjects(layer);
    }
}

TEST_F(DxfReaderTest, AnArcAcrossZeroDegreesSweepsTwentyDegrees) {
    Read(Lines({"0", "SECTION", "2", "ENTITIES", "0", "ARC", "10", "0", "20", "0", "30", "0", "40", "10", "50",
                "350", "51", "10", "0", "EOF"},
               "\n"));
    ASSERT_EQ(Objects().size(), 1u);
    const ObjectRecord* arc = Objects()[0];
    std::vector<const PointRecord*> anchors;
    for (const PointRecord* p = arc->firstPoint; p; p = p->next)
        if (p->kind != PointArcCentre) anchors.push_back(p);
    ASSERT_GE(anchors.size(), 2u);
    // From the end angle back to the start, both 10 from the centre, y down.
    const float r = float(10 * std::cos(10 * M_PI / 180)), s = float(10 * std::sin(10 * M_PI / 180));
    ExpectNear3(anchors.front(), {r, -s, 0}, 0.01f);
    ExpectNear3(anchors.back(), {r, s, 0}, 0.01f);
}

TEST_F(DxfReaderTest, BlocksAreSkippedAndUnreadableNumbersAreZero) {
    EXPECT_EQ(Read(Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "0", "LINE", "10", "1", "20", "1", "11", "2",
                          "21", "2", "0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "LINE", "10",
                          "nan", "20", "inf", "11", "three", "21", "4", "0", "EOF"},
                         "\n")),
              kDxfEndOfFile);
    ASSERT_EQ(Objects().size(), 1u);
    ExpectNear3(Objects()[0]->firstPoint, {0, 0, 0});
    ExpectNear3(Objects()[0]->firstPoint->next, {0, -4, 0});
    FreeLayerObjects(layer);
    // A file without its end: the reader still stops.
    EXPECT_EQ(Read(Lines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1"}, "\n")), kDxfEndOfFile);
    EXPECT_TRUE(Objects().empty());
    // Past 254 characters the rest of a line is dropped, not read as the next.
    const std::string longLine = std::string(252, ' ') + "12" + "34";
    EXPECT_EQ(Read("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n" + longLine + "\n20\n0\n40\n1\n0\nEOF\n"),
              kDxfEndOfFile);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(XRange(Objects()[0]), (std::pair<float, float>{11, 13}));
}

}  // namespace
