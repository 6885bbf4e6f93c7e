// The big-endian stream on the memory block and on a file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/file/file_fixture.h"
#include "model/stream.h"
#include "platform/win32.h"

namespace {

// Runs each test on a fresh memory block with a zero offset and no error. The stream's state is
// global, so TearDown also returns it to file mode for the tests that follow.
class MemoryStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseStreamBuffer();
        gStreamMemoryMode = 1;
        gStreamOffset = 0;
        ClearStreamError();
    }
    void TearDown() override {
        ReleaseStreamBuffer();
        gStreamMemoryMode = 0;
        gStreamOffset = 0;
        ClearStreamError();
    }
    static Bytes Block() { return Bytes(gStreamBuffer, gStreamBuffer + gStreamBufferSize); }
    // Moves the offset alone. The block stays as written, and an error already set stays set.
    static void Rewind() { gStreamOffset = 0; }
};

TEST_F(MemoryStreamTest, TypedValuesGoMostSignificantByteFirst) {
    WriteStreamU16(0x1234);
    WriteStreamU32(10000);
    WriteStreamFloat(1.0f);
    WriteStreamU8(0xAB);
    const uint16_t minusOne = static_cast<uint16_t>(int16_t(-1));
    WriteStreamU16(minusOne);
    // 10000 is 0x2710, 1.0f is 0x3F800000 and -1 is 0xFFFF as 16 bits. The five values fill 2 + 4
    // + 4 + 1 + 2 = 13 bytes with no padding between them.
    EXPECT_EQ(Block(), (Bytes{0x12, 0x34, 0x00, 0x00, 0x27, 0x10, 0x3F, 0x80, 0x00, 0x00, 0xAB,
                              0xFF, 0xFF}));
    Rewind();
    uint16_t a = 0, e = 0;
    uint32_t b = 0;
    float c = 0;
    uint8_t d = 0;
    ASSERT_TRUE(ReadStreamU16(&a));
    ASSERT_TRUE(ReadStreamU32(&b));
    ASSERT_TRUE(ReadStreamFloat(&c));
    ASSERT_TRUE(ReadStreamU8(&d));
    ASSERT_TRUE(ReadStreamU16(&e));
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, 10000u);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, 0xAB);
    EXPECT_EQ(static_cast<int16_t>(e), -1);
}

TEST_F(MemoryStreamTest, FloatPatternsThatLookLikeNaNsSurviveBitForBit) {
    // Low byte 0x7F or 0xFF with the next byte in 0x80-0xBF: swapped, these
    // are signalling NaN patterns.
    const uint32_t patterns[] = {0x1234807Fu, 0x0000BFFFu, 0x7FA00001u, 0xFF800001u};
    for (uint32_t bits : patterns) {
        float f;
        std::memcpy(&f, &bits, 4);
        WriteStreamFloat(f);
    }
    Rewind();
    for (uint32_t bits : patterns) {
        float f = 0;
        ASSERT_TRUE(ReadStreamFloat(&f));
        uint32_t back;
        std::memcpy(&back, &f, 4);
        // Compared as integers, because a NaN never equals itself as a float.
        EXPECT_EQ(back, bits);
    }
    EXPECT_EQ(Block()[0], 0x12);  // most significant byte first
}

TEST_F(MemoryStreamTest, BlockHoldsExactlyTheBytesWritten) {
    const uint8_t raw[77] = {1};
    WriteStreamU16(1);
    WriteStreamU32(2);
    WriteStreamBytes(raw, sizeof(raw));
    // 2 + 4 + 77 = 83. The buffer size must match the offset exactly, since the tests copy the
    // block by that size.
    EXPECT_EQ(gStreamOffset, 83u);
    EXPECT_EQ(gStreamBufferSize, 83u);
}

TEST_F(MemoryStreamTest, NullDestinationReadsNothing) {
    WriteStreamU16(0x0102);
    Rewind();
    // A null destination is refused without consuming bytes or setting the error, so the next read
    // still gets the same value.
    EXPECT_FALSE(ReadStreamU16(nullptr));
    EXPECT_EQ(gStreamOffset, 0u);
    EXPECT_EQ(gStreamError, 0);
    uint16_t v = 0;
    ASSERT_TRUE(ReadStreamU16(&v));
    EXPECT_EQ(v, 0x0102);
}

TEST_F(MemoryStreamTest, ReadPastTheBlockZeroesAndSetsTheError) {
    WriteStreamU16(0x0102);
    Rewind();
    uint32_t v = 0xDEADBEEF;
    // Four bytes are asked for and two exist. The destination is cleared rather than half filled,
    // and the offset does not move.
    EXPECT_FALSE(ReadStreamU32(&v));
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(gStreamError, 1);
    EXPECT_EQ(gStreamOffset, 0u);
    // Once failed, the stream stays failed.
    uint8_t b = 7;
    // One byte would still fit in the block, but the earlier error makes this read fail too. Even
    // a skip of zero bytes is refused until the error is cleared.
    EXPECT_FALSE(ReadStreamU8(&b));
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(SkipStreamBytes(0));
}

TEST_F(MemoryStreamTest, ReadWithoutBlockCopiesNothing) {
    uint16_t v = 5;
    // With no block at all, the old value 5 is still replaced by zero, so a caller never keeps
    // stale data.
    EXPECT_FALSE(ReadStreamU16(&v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(gStreamOffset, 0u);
}

TEST_F(MemoryStreamTest, SkipChecksWhatRemains) {
    WriteStreamU32(1);
    Rewind();
    EXPECT_TRUE(SkipStreamBytes(3));
    EXPECT_EQ(GetStreamRemaining(), 1u);
    // One byte remains after skipping 3 of 4, so a skip of 2 must fail and set the error.
    EXPECT_FALSE(SkipStreamBytes(2));
    EXPECT_EQ(gStreamError, 1);
}

TEST(FileStreamTest, LengthKeepsPositionAndShortReadsFail) {
    const std::string folder = MakeScratchFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/ten.bin";
    WriteWholeFile(path, Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    gStreamFile = file;
    gStreamMemoryMode = 0;
    ClearStreamError();
    uint8_t head[6];
    ASSERT_TRUE(ReadStreamBytes(head, 6));
    // The length is asked for before the position, so a length query that moved the file pointer
    // would show in the next check.
    EXPECT_EQ(GetStreamFileLength(file), 10u);
    EXPECT_EQ(GetStreamFilePos(file), 6u);
    EXPECT_EQ(GetStreamRemaining(), 4u);
    uint32_t v = 0;
    ASSERT_TRUE(ReadStreamU32(&v));
    // Bytes 6 to 9 are the last four, which leaves nothing for the 16-bit read that follows.
    EXPECT_EQ(v, 0x06070809u);
    uint16_t more = 0xFFFF;
    EXPECT_FALSE(ReadStreamU16(&more));
    EXPECT_EQ(more, 0);
    EXPECT_EQ(gStreamError, 1);
    CloseHandle(file);
    gStreamFile = nullptr;
    ClearStreamError();
}

}  // namespace

namespace {

TEST(FileStreamTest, BufferedTransfersMatchTheFileAcrossBufferBoundaries) {
    const std::string folder = MakeScratchFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/big.bin";
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    gStreamFile = file;
    gStreamMemoryMode = 0;
    ClearStreamError();
    BeginStreamFileBuffering();
    const uint32_t words = 50000;  // 200,000 bytes: several buffers
    // Each word holds seven times its index, so a value read back tells which position it came
    // from.
    for (uint32_t i = 0; i < words; ++i) ASSERT_TRUE(WriteStreamU32(i * 7));
    // The position has to count bytes still waiting in the buffer, not just those already in the
    // file.
    EXPECT_EQ(GetStreamFilePos(file), words * 4);
    // Buffering must end before the handle is closed, while waiting bytes can still be written.
    ASSERT_TRUE(EndStreamFileBuffering());
    CloseHandle(file);
    EXPECT_EQ(ReadWholeFile(path).size(), words * 4u);

    file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    gStreamFile = file;
    BeginStreamFileBuffering();
    EXPECT_EQ(GetStreamRemaining(), words * 4u);
    uint32_t v = 0;
    ASSERT_TRUE(ReadStreamU32(&v));
    EXPECT_EQ(v, 0u);
    // Skip within the buffer, then far past it.
    ASSERT_TRUE(SkipStreamBytes(4 * 9));
    ASSERT_TRUE(ReadStreamU32(&v));
    EXPECT_EQ(v, 10u * 7);
    // The stream stands at word 11, and 30000 more words lead to word 30011. That is byte 120044,
    // and the word there holds 210077.
    ASSERT_TRUE(SkipStreamBytes(4 * 30000));
    EXPECT_EQ(GetStreamFilePos(file), 4u * 30011);
    ASSERT_TRUE(ReadStreamU32(&v));
    EXPECT_EQ(v, 30011u * 7);
    EXPECT_EQ(GetStreamFileLength(file), words * 4u);
    // Far fewer than 200,000 bytes remain, so the skip fails. The position check at the end shows
    // that it moved nothing.
    EXPECT_FALSE(SkipStreamBytes(words * 4));
    ClearStreamError();
    ASSERT_TRUE(EndStreamFileBuffering());
    // The file stands where the stream stood.
    EXPECT_EQ(GetStreamFilePos(file), 4u * 30012);
    CloseHandle(file);
    gStreamFile = nullptr;
}

}  // namespace
