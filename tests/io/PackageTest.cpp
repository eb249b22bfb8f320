// Package offset tables, the nested texture and string tables, the shared reader's saved positions, the
// registry, and the table of contents of the sound and sprite libraries.
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "ids/PackageLibs.h"
#include "io/FileHeader.h"
#include "io/FileReader.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"

namespace {

// Three entries whose offsets start at 100: entry k starts at 2 + 4 × 3 + (offset[k] − 100).
const std::vector<uint8_t> k_ThreeEntries = {
    0x03, 0x00,                        // count
    0x64, 0x00, 0x00, 0x00,            // 100
    0x68, 0x00, 0x00, 0x00,            // 104
    0x6E, 0x00, 0x00, 0x00,            // 110
    'A',  'A',  'A',  'A',             // entry 0 at 14
    'B',  'B',  'B',  'B',  'B', 'B',  // entry 1 at 18
    'C',  'C',                         // entry 2 at 24
};

// Library 9: a wide table of two textures {int32 offset, int16 id}; entry 1 starts 2 + 6 × 2 + 3 = 17 bytes in.
const std::vector<uint8_t> k_Textures = {
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE9, 0x03, 0x03, 0x00, 0x00, 0x00, 0xEA, 0x03, 'x', 'y', 'z', 'T', 'U',
};

// Library 15: a narrow table of two string entries; entry 1 starts 2 + 4 × 2 + 2 = 12 bytes in.
const std::vector<uint8_t> k_Strings = {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 'p', 'q', 'r'};

// Sixteen libraries: 1 "abcdef", 2 "uvwxyz", 9 the textures, 15 the strings. The main table takes 2 + 64 = 66
// bytes, so library 1 starts at 66, 2 at 72, 9 at 78 and 15 at 97.
std::vector<uint8_t> SamplePackage() {
    // Libraries left empty take no bytes, so libraries 3 to 8 all share offset 78 with library 9.
    // The whole file is 66 + 6 + 6 + 19 + 13 = 110 bytes long.
    std::vector<std::vector<uint8_t>> libs(k_PackageLibCount);
    libs[LIB_SCENES] = {'a', 'b', 'c', 'd', 'e', 'f'};
    libs[LIB_OBJECTS] = {'u', 'v', 'w', 'x', 'y', 'z'};
    libs[LIB_TEXTURES] = k_Textures;
    libs[LIB_STRINGS] = k_Strings;
    return Package(libs);
}

// Counts newline characters, so a last line without one would not be counted.
int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

}  // namespace

TEST(Package, EntriesStartAfterTheTableAtTheirOffsetFromTheFirst) {
    TestAppFolder folder;
    folder.Write("three.bar", k_ThreeEntries);
    CPackage table;
    ASSERT_EQ(table.Bind("three.bar"), 0);
    EXPECT_EQ(table.GetCount(), 3);
    // The first offset is subtracted from every entry: entry 1 starts at 14 + (104 − 100) = 18 and
    // entry 2 at 14 + (110 − 100) = 24.
    EXPECT_EQ(table.GetLibOffset(0), 14);
    EXPECT_EQ(table.GetLibOffset(1), 18);
    EXPECT_EQ(table.GetLibOffset(2), 24);
    // A size is the gap to the next entry's start: 18 − 14 = 4 and 24 − 18 = 6.
    EXPECT_EQ(table.GetLibSize(0), 4);
    EXPECT_EQ(table.GetLibSize(1), 6);
    EXPECT_EQ(table.GetLibSize(2), -1);  // the last entry has no size
    // The count itself is the first index refused; lookups and seeks both answer −1 for it.
    EXPECT_EQ(table.GetLibOffset(3), -1);
    EXPECT_EQ(table.GetLibOffset(-1), -1);
    EXPECT_EQ(table.FSeekLibData(3), -1);

    // Success returns the index that was asked for, not 0, so a caller has to test for a negative
    // result.
    ASSERT_EQ(table.InitCompressedFile(1), 1);
    // The seek returns the position in the whole file, and the read after it goes through the
    // entry's own file object, which must still be open.
    EXPECT_EQ(table.FSeekLibData(1), 18);
    EXPECT_EQ(table.GetCompressedFile(1)->readChar(), 'B');
    table.FreeCompressedFile(1);
    EXPECT_EQ(table.GetCompressedFile(1), nullptr);
    EXPECT_EQ(table.InitCompressedFile(3), -1);
}

// Positions are checked at both levels: a library's start in the main table, then an entry's start
// in the table nested inside that library.
TEST(Package, NestedTablesAndLibraries) {
    TestAppFolder folder;
    folder.Write("p.bar", SamplePackage());
    CGamePackage package;
    ASSERT_EQ(package.Bind("p.bar"), 0);
    EXPECT_EQ(package.GetLibOffset(LIB_TEXTURES), 78);
    EXPECT_EQ(package.GetLibOffset(LIB_STRINGS), 97);

    LZMAFile* lib1 = package.GetLZMAFile(LIB_SCENES);
    ASSERT_NE(lib1, nullptr);
    // ftell counts from the start of the package file, not from the start of the library.
    EXPECT_EQ(lib1->ftell(), 66);
    EXPECT_EQ(lib1->readChar(), 'a');
    package.CloseLZMA(1);

    // One call opens library 9, reads its nested table and places the reader at the entry, so the
    // next read gives the texture's first byte.
    LZMAFile* texture = package.GetTexturesLZMAFile(1);
    ASSERT_NE(texture, nullptr);
    // Asking for a texture also makes its library the active one.
    EXPECT_EQ(package.GetActiveLib(), 9);
    // 78 + 17 = 95 is where 'T' lies, after the 14-byte table and the three bytes of entry 0.
    EXPECT_EQ(texture->ftell(), 78 + 17);
    EXPECT_EQ(texture->readChar(), 'T');
    EXPECT_EQ(package.GetTexturesTable()->GetCount(), 2);
    // The table counts as wide because each of its entries carries an int16 id after the offset, 6
    // bytes instead of 4.
    EXPECT_TRUE(package.GetTexturesTable()->IsWide());
    package.CloseTexturesLZMA(1);

    LZMAFile* strings = package.GetStringsLZMAFile(1);
    ASSERT_NE(strings, nullptr);
    // 97 + 12 = 109 is the last byte of the file, so entry 1 is the single character 'r'.
    EXPECT_EQ(strings->ftell(), 97 + 12);
    EXPECT_EQ(strings->readChar(), 'r');
    // Left open on purpose: the package detaches and deletes it.
}

TEST(Package, IndicesOutsideTheTablesAreRefused) {
    TestAppFolder folder;
    folder.Write("p.bar", SamplePackage());
    folder.Write("three.bar", k_ThreeEntries);
    CGamePackage package;
    ASSERT_EQ(package.Bind("p.bar"), 0);
    // One below the range, the first index past the sixteen libraries, and one far outside.
    for (int lib : {-1, 16, 1000}) {
        EXPECT_EQ(package.GetLZMAFile(lib), nullptr) << lib;
        EXPECT_EQ(package.GetFile(lib), nullptr) << lib;
    }
    // Both nested tables hold two entries, so 2 is the first index past their end.
    for (int i : {-1, 2, 65535}) {
        EXPECT_EQ(package.GetTexturesLZMAFile(i), nullptr) << i;
        EXPECT_EQ(package.GetStringsLZMAFile(i), nullptr) << i;
    }
    package.CloseLZMA(-3);  // closing what was never opened does nothing
    package.CloseTexturesLZMA(99);

    CGamePackage small;  // three libraries: 3 is no library, nor is 9
    // The three-entry table serves here as a package, which is valid with fewer than sixteen
    // libraries.
    ASSERT_EQ(small.Bind("three.bar"), 0);
    EXPECT_EQ(small.GetLZMAFile(3), nullptr);
    // Two failing requests must leave one line on standard error: the missing library is reported
    // the first time and not again.
    testing::internal::CaptureStderr();
    EXPECT_EQ(small.GetTexturesLZMAFile(0), nullptr);
    EXPECT_EQ(small.GetTexturesLZMAFile(0), nullptr);
    EXPECT_EQ(CountLines(testing::internal::GetCapturedStderr()), 1);
}

// Asking for another library keeps the reader's place in the one left.
TEST(Package, ActiveLibraryKeepsItsReadPosition) {
    TestAppFolder folder;
    folder.Write("p.bar", SamplePackage());
    CGamePackage package;
    ASSERT_EQ(package.Bind("p.bar"), 0);
    LZMAFile* lib1 = package.GetLZMAFile(LIB_SCENES);
    ASSERT_NE(lib1, nullptr);
    // The short is little-endian, and reading it moves library 1 from 66 to 68, the place that has
    // to survive the switch.
    EXPECT_EQ(lib1->readShort(), 'a' | ('b' << 8));
    // The first request for library 2 starts at its own beginning, 72, whatever was read from
    // library 1.
    LZMAFile* lib2 = package.GetLZMAFile(LIB_OBJECTS);
    ASSERT_NE(lib2, nullptr);
    EXPECT_EQ(lib2->readChar(), 'u');
    package.SetActiveLib(LIB_SCENES);
    // The position comes back as 66 + 2. The library has to be made active before its file object
    // is used again, because the libraries share one reader.
    EXPECT_EQ(lib1->ftell(), 68);
    EXPECT_EQ(lib1->readChar(), 'c');
    package.SetActiveLib(LIB_OBJECTS);
    // 'u' was read before the switch, so library 2 goes on at 73.
    EXPECT_EQ(lib2->readChar(), 'v');
    package.CloseLZMA(LIB_SCENES);
    package.CloseLZMA(LIB_OBJECTS);
}

// Each case breaks one rule of the table. A count of 16 needs 2 + 64 = 66 bytes where the file has
// 4; offsets go from 4 down to 0; and offset 50 puts entry 1 at 2 + 8 + 50 = 60 in a file of 12
// bytes.
TEST(Package, BadTablesAreRefusedAtBind) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"negative count", {0xFF, 0xFF}},
        {"table longer than the file", {0x10, 0x00, 0x00, 0x00}},
        {"offsets decrease", {0x02, 0x00, 0x04, 0, 0, 0, 0x00, 0, 0, 0, 'a', 'b', 'c', 'd'}},
        {"entry beyond the file", {0x02, 0x00, 0x00, 0, 0, 0, 0x32, 0, 0, 0, 'a', 'b'}},
    };
    for (const auto& c : cases) {
        TestAppFolder folder;
        folder.Write("bad.bar", c.bytes);
        CGamePackage package;
        EXPECT_EQ(package.Bind("bad.bar"), k_PackageBadTable) << c.what;
        // After a refused bind the getters return null even for index 0.
        EXPECT_EQ(package.GetLZMAFile(0), nullptr) << c.what;
        EXPECT_EQ(package.GetFile(0), nullptr) << c.what;
    }
    // A file that cannot be opened has its own result, distinct from a bad table, and the package
    // then behaves as an empty one.
    TestAppFolder folder;
    CGamePackage missing;
    EXPECT_EQ(missing.Bind("absent.bar"), k_PackageOpenFailed);
    EXPECT_EQ(missing.GetLZMAFile(0), nullptr);
    EXPECT_EQ(missing.GetTexturesLZMAFile(0), nullptr);
    EXPECT_EQ(missing.GetStringsLZMAFile(0), nullptr);
}

TEST(PackageRegistry, RegistersOnlyWhatBinds) {
    TestAppFolder folder;
    folder.Write("p.bar", SamplePackage());
    GamePackageMgr registry;
    testing::internal::CaptureStderr();
    EXPECT_EQ(registry.Package_Register("absent.bar"), k_PackageOpenFailed);
    // The message is compared whole, so its wording and its newline are part of what the test
    // fixes.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot read required file \"absent.bar\"\n");
    // A package that failed to bind takes no slot, so the next one registered gets index 0.
    EXPECT_EQ(registry.GetPackageCount(), 0);

    EXPECT_EQ(registry.Package_Register("p.bar"), 0);
    ASSERT_EQ(registry.GetPackageCount(), 1);
    ASSERT_NE(registry.GetPackage(0), nullptr);
    EXPECT_STREQ(registry.GetPackage(0)->GetName(), "p.bar");
    EXPECT_EQ(registry.GetPackage(1), nullptr);
    EXPECT_EQ(registry.GetPackage(-1), nullptr);
    // Freeing brings the count back to 0, and the package pointers handed out earlier must not be
    // used after it.
    registry.FreeAllData();
    EXPECT_EQ(registry.GetPackageCount(), 0);
}

TEST(PackageRegistry, MissingMainPackageFailsInit) {
    TestAppFolder folder;
    GamePackageMgr registry;
    testing::internal::CaptureStderr();
    // The folder is empty, so Init fails on the main package, whose name shows in the message.
    EXPECT_LT(registry.Init(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot read required file \"package_demo.bar\"\n");
}

// Each offset is kept as value + base + 4 × count + 2.
TEST(FileHeaderTable, OffsetsCountFromTheTableStart) {
    TestAppFolder folder;
    folder.Write("h.bin", {0x03, 0x00, 0, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0});
    for (unsigned base : {0u, 100u}) {
        // Opened anew for each base, since loading moves the read position past the table.
        LZMAFile* f = LZMAFile::Open("h.bin");
        ASSERT_NE(f, nullptr);
        FileHeader header;
        // The base only shifts the stored results; the table is read from where the file stands,
        // here its start, for base 100 too.
        ASSERT_EQ(header.LoadHeader(f, base), 0);
        // The last valid index is kept, which is the count less one.
        EXPECT_EQ(header.lastIndex, 2);
        EXPECT_EQ(header.offsets[0], static_cast<int>(base) + 14);
        // With base 0 this is 10 + 0 + 4 × 3 + 2 = 24; with base 100 it is 124.
        EXPECT_EQ(header.offsets[1], static_cast<int>(base) + 24);
        EXPECT_EQ(header.offsets[2], static_cast<int>(base) + 34);
        LZMAFile::Close(f);
    }
}

// Each kind of failure has its own result. The truncated case announces three offsets, 12 bytes,
// but holds only 8; the decreasing one goes from 8 to 4.
TEST(FileHeaderTable, RefusesBadCountsAndOffsets) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {"count 0", {0x00, 0x00}, k_HeaderBadCount},
        {"count 1024", {0x00, 0x04}, k_HeaderBadCount},
        {"count −1", {0xFF, 0xFF}, k_HeaderBadCount},
        {"ends inside", {0x03, 0x00, 0, 0, 0, 0, 10, 0, 0, 0}, k_HeaderTruncated},
        {"decreasing", {0x02, 0x00, 8, 0, 0, 0, 4, 0, 0, 0}, k_HeaderBadOffsets},
    };
    for (const auto& c : cases) {
        TestAppFolder folder;
        folder.Write("h.bin", c.bytes);
        LZMAFile* f = LZMAFile::Open("h.bin");
        ASSERT_NE(f, nullptr);
        FileHeader header;
        EXPECT_EQ(header.LoadHeader(f, 0), c.result) << c.what;
        LZMAFile::Close(f);
    }
    FileHeader header;
    // The cast picks the overload, since a bare nullptr would fit both the LZMAFile and the
    // IFileReadI form.
    EXPECT_EQ(header.LoadHeader(static_cast<LZMAFile*>(nullptr), 0), k_HeaderNoReader);

    // The reader's own form reads the count unsigned: 0xFFFF is 65535, refused all the same.
    TestAppFolder folder;
    // Only 4 bytes follow the count, yet the result is a bad count and not a truncated table: the
    // count is judged first.
    folder.Write("h.bin", {0xFF, 0xFF, 0, 0, 0, 0});
    IFileReadI* raw = IFileReadI::Open("h.bin", false);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(header.LoadHeader(raw, 0), k_HeaderBadCount);
    IFileReadI::Close(raw);
}
