// The buffered reader and the typed reads over it: refills in 32-byte blocks, skips across the cache, seeks with
// a base, and zeros where the file ends.
#include <gtest/gtest.h>

#include <memory>

#include "TestFiles.h"
#include "io/FileReader.h"
#include "io/LZMAFile.h"

namespace {

struct OpenReader {
    explicit OpenReader(const char* name) : file(IFileReadI::Open(name, false)) {}
    ~OpenReader() { IFileReadI::Close(file); }
    IFileReadI* file = nullptr;
};

}  // namespace

TEST(FileReader, MissingFileGivesNoReader) {
    TestAppFolder folder;
    EXPECT_EQ(IFileReadI::Open("absent.bin", false), nullptr);
    EXPECT_EQ(LZMAFile::Open("absent.bin"), nullptr);
}

TEST(FileReader, SmallCacheWithoutAGame) {
    TestAppFolder folder;
    folder.Write("f.bin", Pattern(10));
    OpenReader r("f.bin");
    ASSERT_NE(r.file, nullptr);
    EXPECT_EQ(r.file->GetCacheSize(), 4096);
    EXPECT_EQ(r.file->fileSize(), 10);
}

// Reads in odd-sized pieces so that copies straddle every refill; each refill starts up to 31 bytes early.
TEST(FileReader, ReadsBackByteForByte) {
    const struct {
        size_t size;
        unsigned seekTo;
        unsigned piece;
    } cases[] = {
        {1000, 0, 7},    // shorter than the cache, not a multiple of 32
        {40, 5, 3},      // the block would start before the file: it starts at 0
        {5000, 0, 333},  // the second refill of 904 bytes starts 24 bytes back
        {5000, 100, 4096}, {12345, 4094, 1000},
    };
    for (const auto& c : cases) {
        TestAppFolder folder;
        const std::vector<uint8_t> bytes = Pattern(c.size);
        folder.Write("f.bin", bytes);
        OpenReader r("f.bin");
        ASSERT_NE(r.file, nullptr);
        r.file->FSeek(c.seekTo, 0);
        std::vector<uint8_t> got;
        std::vector<uint8_t> piece(c.piece);
        for (;;) {
            const unsigned n = r.file->Read(piece.data(), c.piece);
            got.insert(got.end(), piece.begin(), piece.begin() + n);
            if (n < c.piece) {
                break;
            }
        }
        EXPECT_EQ(got, std::vector<uint8_t>(bytes.begin() + c.seekTo, bytes.end())) << c.size << " from " << c.seekTo;
        EXPECT_EQ(r.file->FTell(), static_cast<int>(c.size));
        EXPECT_EQ(r.file->Read(piece.data(), 1), 0u);
    }
}

TEST(FileReader, SkipLandsExactlyNBytesOn) {
    constexpr size_t k_Size = 10000;
    const struct {
        unsigned readFirst;
        int skip;
        int landsAt;
    } cases[] = {
        {10, 4086, 4096},                                    // exactly what the cache still holds
        {10, 5000, 5010},                                    // past the cache
        {10, 9000, 9010},                                    // past two caches' worth
        {0, 1, 1},                                           // before the first refill
        {4096, 1, 4097},                                     // with the cache just emptied
        {10, 0, 10},      {10, -5, 10}, {10, 20000, 20010},  // beyond the end: nothing more to read
    };
    TestAppFolder folder;
    folder.Write("f.bin", Pattern(k_Size));
    for (const auto& c : cases) {
        OpenReader r("f.bin");
        ASSERT_NE(r.file, nullptr);
        std::vector<uint8_t> first(c.readFirst + 1);
        ASSERT_EQ(r.file->Read(first.data(), c.readFirst), c.readFirst);
        EXPECT_EQ(r.file->Skip(c.skip), 0);
        EXPECT_EQ(r.file->FTell(), c.landsAt) << c.readFirst << " + " << c.skip;
        uint8_t next = 0;
        if (static_cast<size_t>(c.landsAt) < k_Size) {
            ASSERT_EQ(r.file->Read(&next, 1), 1u);
            EXPECT_EQ(next, PatternByte(static_cast<size_t>(c.landsAt))) << c.readFirst << " + " << c.skip;
        } else {
            EXPECT_EQ(r.file->Read(&next, 1), 0u);
        }
    }
}

TEST(FileReader, SeekCountsFromItsBase) {
    TestAppFolder folder;
    folder.Write("f.bin", Pattern(5000));
    OpenReader r("f.bin");
    ASSERT_NE(r.file, nullptr);
    EXPECT_EQ(r.file->FSeek(10, 100), 0);
    EXPECT_EQ(r.file->FTell(), 10);
    uint8_t b = 0;
    ASSERT_EQ(r.file->Read(&b, 1), 1u);
    EXPECT_EQ(b, PatternByte(110));
    EXPECT_EQ(r.file->FTell(), 11);

    // 10 bytes are left after base 4990; a longer read hands over those and stops.
    r.file->FSeek(0, 4990);
    std::vector<uint8_t> rest(100);
    EXPECT_EQ(r.file->Read(rest.data(), 100), 10u);
    EXPECT_EQ(rest[9], PatternByte(4999));
}

// Little-endian values; the bytes that exist at the end of the file are kept and zeros fill the rest.
TEST(LZMAFileReads, TypedValuesAndZerosAtTheEnd) {
    TestAppFolder folder;
    folder.Write("t.bin", {0xFE, 0xFF, 0xFF, 0xFF,  // int32 −2
                           0x01, 0x80,              // int16 −32767
                           0xFF,                    // char −1
                           0x00, 0x00, 0x80, 0x3F,  // float 1.0
                           0x34, 0x12});            // two bytes of an int32
    LZMAFile* f = LZMAFile::Open("t.bin");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fileSize(), 13);
    EXPECT_EQ(f->readInt(), -2);
    EXPECT_EQ(f->readShort(), -32767);
    EXPECT_EQ(f->readChar(), -1);
    EXPECT_EQ(f->readFloat(), 1.0f);
    EXPECT_EQ(f->readInt(), 0x1234);
    EXPECT_EQ(f->readShort(), 0);
    EXPECT_EQ(f->readChar(), 0);
    EXPECT_EQ(f->readFloat(), 0.0f);
    EXPECT_EQ(f->GetReader()->ReadU16(), 0);
    LZMAFile::Close(f);
    EXPECT_EQ(f, nullptr);
}

TEST(LZMAFileReads, AttachedReaderLeavesTheFileOpen) {
    TestAppFolder folder;
    folder.Write("t.bin", {0x11, 0x22, 0x33, 0x44});
    OpenReader r("t.bin");
    ASSERT_NE(r.file, nullptr);
    r.file->FSeek(2, 0);
    LZMAFile* attached = LZMAFile::Attach(r.file);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->ftell(), 0);
    EXPECT_EQ(attached->readShort(), 0x2211);
    attached->CloseAttached();
    LZMAFile::Close(attached);
    EXPECT_TRUE(r.file->IsOpen());
    EXPECT_EQ(r.file->ReadU16(), 0x4433);
}
