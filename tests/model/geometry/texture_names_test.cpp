/*
 * Checks how a texture number becomes a file name relative to the texture folder, and how the info
 * and preview paths put the working directory in front and change the extension. The three
 * functions agree on which numbers have a name and return true when the full text was written.
 * Failures differ in what they leave behind: an untouched buffer for numbers outside 1 to 13999 or
 * a missing working directory, an empty name or the bare folder for gaps in between, and an empty
 * string when the text does not fit.
 */
#include "model/texture_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class TextureNames : public ::testing::Test {
protected:
    void SetUp() override { gWorkingDir = dir; }
    // The global points into the fixture's own array, so it is cleared before that array goes
    // away.
    void TearDown() override { gWorkingDir = nullptr; }
    char dir[8] = "C:\\X";
};

struct NameCase {
    int32_t number;
    const char* name;  // relative name, "" for a number outside the table
};

// Both edges of every range, and the numbers just outside them.
const NameCase kNameCases[] = {
    {1, "SKY\\SKY1.ZTX"},           {1550, "SKY\\SKY1.ZTX"},
    {1551, "SKY\\SKY2.ZTX"},        {1549, ""},
    {1552, ""},                     {2, "GROUND\\GROUND1.ZTX"},
    {3, ""},                        {1150, "GROUND\\GROUND1.ZTX"},
    {1170, "GROUND\\GROUND21.ZTX"}, {1171, ""},
    {4, "WOOD\\WOOD1.ZTX"},         {5, ""},
    {1500, "WOOD\\WOOD1.ZTX"},      {1519, "WOOD\\WOOD20.ZTX"},
    {2200, "WOOD\\WOOD1.ZTX"},      {2247, "WOOD\\WOOD48.ZTX"},
    {299, ""},                      {300, "SHRUBS\\SHRUB1.ZTX"},
    {326, "SHRUBS\\SHRUB27.ZTX"},   {327, ""},
    {3000, "SHRUBS\\SHRUB1.ZTX"},   {3230, "SHRUBS\\SHRUB231.ZTX"},
    {5000, "SHRUBS\\SHRUB1.ZTX"},   {5681, "SHRUBS\\SHRUB682.ZTX"},
    {5682, ""},                     {400, "ANNUALS\\ANNUAL1.ZTX"},
    {425, "ANNUALS\\ANNUAL26.ZTX"}, {3300, "ANNUALS\\ANNUAL1.ZTX"},
    {3371, "ANNUALS\\ANNUAL72.ZTX"}, {6000, "ANNUALS\\ANNUAL1.ZTX"},
    {6213, "ANNUALS\\ANNUAL214.ZTX"}, {500, "TREES\\TREE1.ZTX"},
    {551, "TREES\\TREE52.ZTX"},     {3400, "TREES\\TREE1.ZTX"},
    {3550, "TREES\\TREE151.ZTX"},   {7000, "TREES\\TREE1.ZTX"},
    {7460, "TREES\\TREE461.ZTX"},   {7461, "TREES\\ZARVO1.ZTX"},
    {7474, "TREES\\ZARVO14.ZTX"},   {7475, ""},
    {800, "BLOCK\\BLOCK1.ZTX"},     {822, "BLOCK\\BLOCK23.ZTX"},
    {850, "BRICK\\BRICK1.ZTX"},     {915, "BRICK\\BRICK66.ZTX"},
    {950, "CONCRETE\\CONCRE1.ZTX"}, {955, "CONCRETE\\CONCRE6.ZTX"},
    {1000, "FABRICS\\FABRIC1.ZTX"}, {1040, "FABRICS\\FABRIC41.ZTX"},
    {1700, "FABRICS\\FABRIC1.ZTX"}, {1834, "FABRICS\\FABRIC135.ZTX"},
    {1100, "FILLS\\FILL1.ZTX"},     {1129, "FILLS\\FILL30.ZTX"},
    {1200, "PAVERS\\PAVER1.ZTX"},   {1215, "PAVERS\\PAVER16.ZTX"},
    {1250, "ROOFING\\ROOF1.ZTX"},   {1285, "ROOFING\\ROOF36.ZTX"},
    {1300, "SIDING\\SIDING1.ZTX"},  {1347, "SIDING\\SIDING48.ZTX"},
    {1350, "STONE\\STONE1.ZTX"},    {1391, "STONE\\STONE42.ZTX"},
    {1400, "STUCCO\\STUCCO1.ZTX"},  {1408, "STUCCO\\STUCCO9.ZTX"},
    {1450, "TILE\\TILE1.ZTX"},      {1481, "TILE\\TILE32.ZTX"},
    {2050, "TILE\\TILE1.ZTX"},      {2151, "TILE\\TILE102.ZTX"},
    {1525, "DECK\\DECK1.ZTX"},      {1542, "DECK\\DECK18.ZTX"},
    {2300, "DECK\\DECK1.ZTX"},      {2344, "DECK\\DECK45.ZTX"},
    {1600, "WALLCVRS\\COVER1.ZTX"}, {1630, "WALLCVRS\\COVER31.ZTX"},
    {1900, "CARPET\\CARPET1.ZTX"},  {1955, "CARPET\\CARPET56.ZTX"},
    {2000, "GRAVEL\\GRAVEL1.ZTX"},  {2014, "GRAVEL\\GRAVEL15.ZTX"},
    {3600, "BULBS\\BULB1.ZTX"},     {3609, "BULBS\\BULB10.ZTX"},
    {8000, "BULBS\\BULB1.ZTX"},     {8082, "BULBS\\BULB83.ZTX"},
    {3650, "CACTI\\CACTI1.ZTX"},    {3659, "CACTI\\CACTI10.ZTX"},
    {9000, "CACTI\\CACTI1.ZTX"},    {9085, "CACTI\\CACTI86.ZTX"},
    {3700, "GROUNDCOVER\\GRDCVR1.ZTX"}, {3733, "GROUNDCOVER\\GRDCVR34.ZTX"},
    {3750, "HEDGES\\HEDGE1.ZTX"},   {3759, "HEDGES\\HEDGE10.ZTX"},
    {10000, "HEDGES\\HEDGE1.ZTX"},  {10055, "HEDGES\\HEDGE56.ZTX"},
    {3800, "GRASSES\\ORNAM1.ZTX"},  {3809, "GRASSES\\ORNAM10.ZTX"},
    {11000, "GRASSES\\ORNAM1.ZTX"}, {11098, "GRASSES\\ORNAM99.ZTX"},
    {3850, "PERENNIALS\\PEREN1.ZTX"}, {3952, "PERENNIALS\\PEREN103.ZTX"},
    {12000, "PERENNIALS\\PEREN1.ZTX"}, {12504, "PERENNIALS\\PEREN505.ZTX"},
    {4000, "TROPICALS\\TROP1.ZTX"}, {4034, "TROPICALS\\TROP35.ZTX"},
    {4050, "WILDFLOWERS\\WILDF1.ZTX"}, {4066, "WILDFLOWERS\\WILDF17.ZTX"},
    {13000, "EDIBLES\\EDIBLES1.ZTX"}, {13022, "EDIBLES\\EDIBLES23.ZTX"},
    {13023, ""},                    {13999, ""},
};

// Within a range the file number is number - first + 1: 326 in the range from 300 gives 27. Ranges
// that share a folder each start again at 1, so 300, 3000 and 5000 all name SHRUB1, and a name
// cannot be turned back into a unique number.
TEST_F(TextureNames, EveryRangeEdgeNamesItsFileInAllThreeForms) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.number);
        // The filler shows that a gap in the table overwrites the buffer with an empty string
        // instead of leaving it alone.
        char name[64] = "junk";
        bool named = GetTextureFileName(c.number, name, sizeof name);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(named, c.name[0] != '\0');

        std::string stem(c.name);
        // Cuts off the four characters of the extension. The test for an empty stem is needed
        // because size() - 4 is unsigned and would wrap round to a huge length.
        if (!stem.empty()) stem.resize(stem.size() - 4);
        char info[64] = "junk", preview[64] = "junk";
        EXPECT_EQ(GetTextureInfoPath(c.number, info, sizeof info), named);
        EXPECT_EQ(GetTexturePreviewPath(c.number, preview, sizeof preview), named);
        std::string base = "C:\\X\\TEXTURES\\";
        // For a gap the path stops after the texture folder while the call returns false, so a
        // caller that ignores the result would hold a folder in place of a file.
        EXPECT_EQ(info, named ? base + stem + ".ZTI" : base);
        EXPECT_EQ(preview, named ? base + stem + ".ZPV" : base);
    }
}

TEST_F(TextureNames, NumbersOutsideTheRangeLeaveTheBufferUntouched) {
    // 13999 still counts as a gap and empties the name; 14000 is the first number above the range
    // and writes nothing.
    for (int32_t number : {0, -5, 14000, 20000}) {
        SCOPED_TRACE(number);
        char name[32] = "keep", info[32] = "keep", preview[32] = "keep";
        EXPECT_FALSE(GetTextureFileName(number, name, sizeof name));
        EXPECT_FALSE(GetTextureInfoPath(number, info, sizeof info));
        EXPECT_FALSE(GetTexturePreviewPath(number, preview, sizeof preview));
        EXPECT_STREQ(name, "keep");
        EXPECT_STREQ(info, "keep");
        EXPECT_STREQ(preview, "keep");
    }
    // Number 1 has a name, so the null buffer alone makes this call fail.
    EXPECT_FALSE(GetTextureFileName(1, nullptr, 32));
}

TEST_F(TextureNames, FullPathsNeedTheWorkingDirectory) {
    gWorkingDir = nullptr;
    char info[32] = "keep";
    EXPECT_FALSE(GetTextureInfoPath(1, info, sizeof info));
    EXPECT_STREQ(info, "keep");
    char name[32] = "keep";
    // The relative name does not involve the working directory, so it is still produced.
    EXPECT_TRUE(GetTextureFileName(1, name, sizeof name));
    EXPECT_STREQ(name, "SKY\\SKY1.ZTX");
}

TEST_F(TextureNames, NameThatDoesNotFitLeavesEmptyStringNotATruncatedPath) {
    // "C:\X\TEXTURES\GROUNDCOVER\GRDCVR34.ZPV" is 38 characters.
    char exact[39];
    // 39 is the 38 characters plus the terminator, the smallest buffer that works for this path.
    EXPECT_TRUE(GetTexturePreviewPath(3733, exact, sizeof exact));
    EXPECT_STREQ(exact, "C:\\X\\TEXTURES\\GROUNDCOVER\\GRDCVR34.ZPV");
    char shorter[38];
    // Filled without a terminator, so the empty string checked below must have been written by the
    // call itself.
    std::memset(shorter, 'x', sizeof shorter);
    EXPECT_FALSE(GetTexturePreviewPath(3733, shorter, sizeof shorter));
    EXPECT_STREQ(shorter, "");
    char tiny[10] = "keep";
    // The relative name has 24 characters and needs 25 bytes; ten do not even hold its folder
    // part.
    EXPECT_FALSE(GetTextureFileName(3733, tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
    // Even the base folder does not fit: still an empty string.
    char base[8] = "keep";
    // Number 3 is a gap, which would leave just the folder, but its 14 characters do not fit into
    // 8 bytes either.
    EXPECT_FALSE(GetTextureInfoPath(3, base, sizeof base));
    EXPECT_STREQ(base, "");
}

TEST_F(TextureNames, LongWorkingDirectoryIsCopiedWhole) {
    // Six hundred characters go well beyond the usual Windows path limit of 260, so joining the
    // path in a buffer of that size would fail here.
    std::string longDir(600, 'd');
    // The global points straight at the string's storage, so longDir must not be changed or
    // destroyed while paths are being built.
    gWorkingDir = longDir.data();
    char path[700];
    ASSERT_TRUE(GetTextureInfoPath(2000, path, sizeof path));
    EXPECT_EQ(std::string(path), longDir + "\\TEXTURES\\GRAVEL\\GRAVEL1.ZTI");
    // kTexturePathExtra has to cover what follows the directory, terminator included. This path
    // adds 28 characters and the terminator, so the constant must be at least 29.
    EXPECT_LE(std::strlen(path) + 1, longDir.size() + kTexturePathExtra);
    char name[kTextureFileNameMax];
    // With 24 characters this is the longest name in the table above, so it decides whether
    // kTextureFileNameMax is large enough.
    EXPECT_TRUE(GetTextureFileName(3733, name, sizeof name));
}

}  // namespace
