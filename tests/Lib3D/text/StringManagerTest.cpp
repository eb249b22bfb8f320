// The string manager over packages laid out by hand: lookups by id, registration and reloading, and the tables
// it refuses.
#include <gtest/gtest.h>

#include <string>

#include "Lib3D/text/StringManager.h"
#include "ids/PackageLibs.h"
#include "io/GamePackageMgr.h"
#include "io/TestFiles.h"

namespace {

using Units = std::u16string;

Units Text(const str16::unit* text) {
    return text != nullptr ? Units(reinterpret_cast<const char16_t*>(text)) : u"(null)";
}

// A pack as the file holds it: count, end offsets, then the texts with their 0 units.
struct PackBytes {
    int16_t count = 0;
    std::vector<uint16_t> ends{};
    std::vector<uint16_t> units{};
};

PackBytes Pack(std::initializer_list<const char16_t*> texts) {
    PackBytes p;
    for (const char16_t* t : texts) {
        for (const char16_t* c = t; *c; ++c) p.units.push_back(*c);
        p.units.push_back(0);
        p.ends.push_back(static_cast<uint16_t>(2 * p.units.size()));
    }
    p.count = static_cast<int16_t>(p.ends.size());
    return p;
}

// A language table: the header count (9 unless a case breaks it), the sizes as start and end values, the packs.
std::vector<uint8_t> Table(const std::array<PackBytes, 4>& packs, int16_t headerCount = 9) {
    Bytes out;
    out.I16(headerCount).I32(0);
    int32_t at = 0;
    for (const PackBytes& p : packs) {
        out.I32(at).I32(at + static_cast<int32_t>(2 * p.units.size()));
        at += static_cast<int32_t>(2 * p.units.size());
    }
    for (const PackBytes& p : packs) {
        out.I16(p.count);
        for (uint16_t e : p.ends) out.I16(e);
        for (uint16_t u : p.units) out.I16(u);
    }
    return out.data();
}

const std::array<PackBytes, 4> k_English = {Pack({u"A", u"bc"}), Pack({}), Pack({u"x"}), Pack({u"last"})};
const std::array<PackBytes, 4> k_French = {Pack({u"É", u"dé"}), Pack({}), Pack({u"y"}), Pack({u"fin"})};

// A folder holding "p.bar" whose library 15 has the given language tables, registered in its own registry.
struct StringsFixture {
    explicit StringsFixture(const std::vector<std::vector<uint8_t>>& languages) {
        std::vector<std::vector<uint8_t>> libs(k_PackageLibCount);
        libs[LIB_STRINGS] = OffsetTable(languages);
        folder.Write("p.bar", Package(libs));
        registered = registry.Package_Register("p.bar");
        for (int k = 0; k < 4; ++k) strings.SetPackNeeded(k, true);
    }
    ~StringsFixture() { registry.FreeAllData(); }

    TestAppFolder folder;
    GamePackageMgr registry;
    int registered = -1;
    StringManager strings{-1};
};

}  // namespace

TEST(StringManager, LooksUpTextsByPackAndIndex) {
    StringsFixture f({Table(k_English), Table(k_French)});
    ASSERT_EQ(f.registered, 0);
    EXPECT_EQ(f.strings.Language(), 0);                             // the platform's −1
    EXPECT_EQ(Text(f.strings.GetString(0, 0)), u"!!NOT LOADED!!");  // before the first refresh
    ASSERT_EQ(f.strings.RefreshPacks(1, f.registry), 0);

    const struct {
        int id;
        int pkg;
        const char16_t* text;
    } cases[] = {
        {0, 0, u"A"},        {1, 0, u"bc"},     {2, 0, u"ERR!!"},  // past pack 0's two strings
        {1024, 0, u"ERR!!"}, {2048, 0, u"x"},   {3072, 0, u"last"},        {4095, 0, u"ERR!!"},
        {4096, 0, u"ERR!!"}, {-2, 0, u"ERR!!"}, {0, 1, u"!!NOT LOADED!!"}, {0, 15, u"!!NOT LOADED!!"},
        {-1, 0, u"(null)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(f.strings.GetString(c.id, c.pkg)), c.text) << c.id << " " << c.pkg;
    EXPECT_TRUE(f.strings.TestString(1));
    EXPECT_FALSE(f.strings.TestString(2));
    EXPECT_FALSE(f.strings.TestString(0xffff));
}

TEST(StringManager, RefreshKeepsOrReplacesPacksOfTheOldLanguage) {
    StringsFixture f({Table(k_English), Table(k_French)});
    ASSERT_EQ(f.strings.RefreshPacks(1, f.registry), 0);
    f.strings.SetLanguage(1);
    ASSERT_EQ(f.strings.RefreshPacks(0, f.registry), 0);
    EXPECT_EQ(Text(f.strings.GetString(1, 0)), u"bc");  // kept
    f.strings.SetPackNeeded(2, false);
    ASSERT_EQ(f.strings.RefreshPacks(1, f.registry), 0);
    EXPECT_EQ(Text(f.strings.GetString(1, 0)), u"dé");
    EXPECT_EQ(Text(f.strings.GetString(3072, 0)), u"fin");  // read after the skipped pack
    EXPECT_EQ(Text(f.strings.GetString(2048, 0)), u"!!NOT LOADED!!");
    f.strings.SetLanguage(7);
    EXPECT_EQ(f.strings.Language(), 0);
}

TEST(StringManager, RefusesTablesThatDisagreeWithTheirTexts) {
    PackBytes tooMany = Pack({u"a"});
    tooMany.count = 1025;
    PackBytes falling = Pack({u"ab", u"c", u"d"});
    falling.ends = {6, 4, 10};
    PackBytes shortEnd = Pack({u"ab"});
    shortEnd.ends = {4};  // the text is 6 bytes
    PackBytes unended = Pack({u"ab"});
    unended.units[2] = 'c';
    // The refused pack stays unloaded; packs read before it keep what they read.
    const struct {
        const char* what;
        std::vector<uint8_t> table;
        int result;
        int refusedId;
    } cases[] = {
        {"header count 8", Table(k_English, 8), k_StringsBadHeader, 0},
        {"1025 strings", Table({Pack({}), tooMany, Pack({}), Pack({})}), k_StringsBadPack, 1024},
        {"falling ends", Table({falling, Pack({}), Pack({}), Pack({})}), k_StringsBadPack, 0},
        {"last end short of the text", Table({Pack({}), Pack({}), Pack({}), shortEnd}), k_StringsBadPack, 3072},
        {"no 0 unit", Table({unended, Pack({}), Pack({}), Pack({})}), k_StringsBadPack, 0},
    };
    for (const auto& c : cases) {
        StringsFixture f({c.table});
        EXPECT_EQ(f.strings.RefreshPacks(1, f.registry), c.result) << c.what;
        EXPECT_EQ(Text(f.strings.GetString(c.refusedId, 0)), u"!!NOT LOADED!!") << c.what;
    }
    StringsFixture english({Table(k_English)});
    english.strings.SetLanguage(1);  // no French table
    EXPECT_EQ(english.strings.RefreshPacks(1, english.registry), k_StringsNoReader);
}
