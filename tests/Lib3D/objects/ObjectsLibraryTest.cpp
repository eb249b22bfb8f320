// The object library: a pack table laid out by hand, registration through the package registry's hook, lookup
// by halves, loading on demand and cleaning, and the tables and records it refuses.
#include <gtest/gtest.h>

#include "Lib3D/objects/AniRecord.h"
#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "core/Singleton.h"
#include "io/DataFault.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"

namespace {

// Rows of (offset from the end of the table, id); the last is the end row.
std::vector<uint8_t> PackTable(const std::vector<std::pair<int32_t, uint16_t>>& rows, int16_t n) {
    Bytes b;
    b.I16(n);
    for (const auto& [offset, id] : rows) b.I32(offset).I16(id);
    return b.data();
}

int ReadTable(TestAppFolder& folder, const std::vector<uint8_t>& bytes, int32_t libraryBytes, ObjectPack& pack) {
    folder.Write("table.bin", bytes);
    std::unique_ptr<LZMAFile> in(LZMAFile::Open("table.bin"));
    return ObjectsLibrary::ReadPackTable(*in, libraryBytes, pack);
}

TEST(ObjectPackTable, StoresOffsetsFromTheLibraryStartAndTheEndRow) {
    TestAppFolder folder;
    ObjectPack pack;
    // n = 3: rows end at 2 + 18 = 20, so offsets 0 and 40 become 20 and 60, the end row's 90 becomes 110.
    ASSERT_EQ(ReadTable(folder, PackTable({{0, 300}, {40, 500}, {90, 0xFFFF}}, 3), 200, pack), 0);
    ASSERT_EQ(pack.Count(), 2);
    EXPECT_EQ(pack.entries[0].recordOffset, 20);
    EXPECT_EQ(pack.entries[0].id, 300);
    EXPECT_EQ(pack.entries[1].recordOffset, 60);
    EXPECT_EQ(pack.endOffset, 110);
    // Bodies run to the next row, less the two type bytes; the last one to the end row.
    EXPECT_EQ(ObjectsLibrary::BodyLength(pack, 0), 38);
    EXPECT_EQ(ObjectsLibrary::BodyLength(pack, 1), 48);
}

TEST(ObjectPackTable, RefusesRowsThatDoNotFitOrDoNotAscend) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, uint16_t>> rows;
        int16_t n;
        int result;
        int count;
    };
    const Case cases[] = {
        {"one row: no objects", {{0, 0xFFFF}}, 1, 0, 0},
        {"no rows", {}, 0, 0, 0},
        {"negative count", {}, -4, 0, 0},
        {"offsets descend", {{40, 300}, {0, 500}, {90, 0xFFFF}}, 3, k_ObjLibBadTable, 0},
        {"end past the library", {{0, 300}, {40, 500}, {500, 0xFFFF}}, 3, k_ObjLibBadTable, 0},
        {"ids repeat", {{0, 300}, {40, 300}, {90, 0xFFFF}}, 3, k_ObjLibBadTable, 0},
        {"more rows than bytes", {}, 1000, k_ObjLibBadTable, 0},
    };
    for (const Case& c : cases) {
        TestAppFolder folder;
        ObjectPack pack;
        EXPECT_EQ(ReadTable(folder, PackTable(c.rows, c.n), 200, pack), c.result) << c.what;
        EXPECT_EQ(pack.Count(), c.count) << c.what;
    }
}

// A package whose library 2 holds an animated object (300), an empty record (301) and a code that builds
// nothing (302); the library registers it through the registry's hook.
class ObjectLibraryPackage : public ::testing::Test {
protected:
    // As the game's hook: the object pack's result does not fail the package.
    static int Register(int package) {
        s_library->Package_Register(package);
        return 0;
    }

    void SetUp() override {
        Bytes records;
        records.Append(AniRecord{}.Record());
        const auto empty = static_cast<int32_t>(records.size());
        records.U8('X').U8(0);
        const auto reserved = static_cast<int32_t>(records.size());
        records.I16(99).I32(0);
        const auto end = static_cast<int32_t>(records.size());
        Bytes library;
        library.Append(PackTable({{0, 300}, {empty, 301}, {reserved, 302}, {end, 0xFFFF}}, 4)).Append(records.data());
        folder.Write("objects.bar", Package({{}, {}, library.data()}));
        folder.Write("short.bar", OffsetTable({{1}, {2}}));
        s_library = &library_;
        GamePackageMgr::SetRegisteredHook(&Register);
    }
    void TearDown() override {
        GamePackageMgr::SetRegisteredHook(nullptr);
        registry().FreeAllData();
        s_library = nullptr;
    }
    static GamePackageMgr& registry() { return *CSingleton<GamePackageMgr>::GetInstance(); }

    TestAppFolder folder;
    ObjectsLibrary library_;
    static ObjectsLibrary* s_library;
};
ObjectsLibrary* ObjectLibraryPackage::s_library = nullptr;

TEST_F(ObjectLibraryPackage, FindsAndLoadsObjectsOnDemand) {
    ASSERT_EQ(registry().Package_Register("objects.bar"), 0);
    ASSERT_EQ(library_.GetPackCount(), 1);
    EXPECT_EQ(library_.GetObjIndex(300, 0), 0);
    EXPECT_EQ(library_.GetObjIndex(302, 0), 2);
    EXPECT_EQ(library_.GetObjIndex(0xFFFF, 0), -1);  // the end row is no object
    EXPECT_EQ(library_.GetObjAnim(300, 0), nullptr);

    ASSERT_EQ(library_.LoadObject(300, 0), 0);
    CAniObj* loaded = library_.GetObjAnim(300, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetType(), 101);
    EXPECT_EQ(library_.LoadObject(300, 0), 0);
    EXPECT_EQ(library_.GetObjAnim(300, 0), loaded);  // read once

    std::unique_ptr<CAniMgr> player = CAniMgr::LoadAni(loaded);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetAniObj(), loaded);

    library_.SetObjFlags(300, 1, 0);
    library_.Clean();
    EXPECT_EQ(library_.GetObjAnim(300, 0), nullptr);
    EXPECT_EQ(library_.GetObjFlags(300, 1, 0), 0);
    EXPECT_EQ(library_.LoadObject(300, 0), 0);  // read again after cleaning
    library_.CleanAni(300, 0);
    EXPECT_EQ(library_.GetObjAnim(300, 0), nullptr);
}

// The package id picks the pack: one id in two packages is two objects.
TEST_F(ObjectLibraryPackage, EachPackageHasItsOwnObjects) {
    ASSERT_EQ(registry().Package_Register("objects.bar"), 0);
    ASSERT_EQ(registry().Package_Register("objects.bar"), 0);
    ASSERT_EQ(library_.GetPackCount(), 2);
    ASSERT_EQ(library_.LoadObject(300, 0), 0);
    EXPECT_EQ(library_.GetObjAnim(300, 1), nullptr);
    ASSERT_EQ(library_.LoadObject(300, 1), 0);
    EXPECT_NE(library_.GetObjAnim(300, 0), library_.GetObjAnim(300, 1));
    EXPECT_EQ(library_.GetObjAnim(300, 1)->m_nPackage, 1);
}

TEST_F(ObjectLibraryPackage, RefusesWhatBuildsNothing) {
    ASSERT_EQ(registry().Package_Register("objects.bar"), 0);
    EXPECT_EQ(library_.LoadObject(301, 0), k_ObjLibLoadFailed);  // an empty record
    EXPECT_EQ(library_.LoadObject(302, 0), k_ObjLibLoadFailed);  // code 99
    EXPECT_EQ(library_.GetObjAnim(302, 0), nullptr);
    EXPECT_EQ(library_.LoadObject(999, 0), k_ObjLibNotInPack);
    EXPECT_EQ(library_.LoadObject(300, 1), k_ObjLibNotInPack);  // no such package
    EXPECT_EQ(library_.LoadObjectIndex(3, 0), k_ObjLibBadIndex);
    EXPECT_EQ(CAniMgr::LoadAni(nullptr), nullptr);
}

TEST_F(ObjectLibraryPackage, PackageWithoutLibraryTwoIsAnEmptyPack) {
    ASSERT_EQ(registry().Package_Register("short.bar"), 0);
    ASSERT_EQ(library_.GetPackCount(), 1);
    EXPECT_EQ(library_.GetPack(0)->Count(), 0);
    EXPECT_EQ(library_.Package_Register(0), 0);  // registered once
    ObjectsLibrary other;
    EXPECT_EQ(other.Package_Register(0), k_ObjLibLoadFailed);
    EXPECT_TRUE(datafault::Seen());  // named on standard error, and the start-up stops
    datafault::Clear();
}

}  // namespace
