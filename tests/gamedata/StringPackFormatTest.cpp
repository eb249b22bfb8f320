// The string table pinned by bytes laid out by hand, and the sample game's texts as the packs hold them.
#include <gtest/gtest.h>

#include "content/text/strings/Strings.h"
#include "formats/StringPackWriter.h"

TEST(StringPackWriter, LaysOutHeaderEndOffsetsAndTexts) {
    const LanguageStrings language = {StringPackTexts{u"A", u"bc"}, StringPackTexts{}, StringPackTexts{u"x"},
                                      StringPackTexts{}};
    // Header 2 + 9 × 4 = 38 bytes. Pack 0: count, ends 4 and 10, text 44-54; pack 1 empty at 54, text 56-56;
    // pack 2: count, end 4, text 60-64; pack 3 empty at 64, text 66-66. Value 0 is the table's size, 66.
    const Bytes expected = {
        0x09, 0x00, 66,   0,    0,    0,    44,   0,    0,   0, 54, 0, 0,   0, 56,  0, 0,  0,
        56,   0,    0,    0,    60,   0,    0,    0,    64,  0, 0,  0, 66,  0, 0,   0, 66, 0,
        0,    0,    0x02, 0x00, 0x04, 0x00, 0x0A, 0x00, 'A', 0, 0,  0, 'b', 0, 'c', 0, 0,  0,  // pack 0
        0x00, 0x00,                                                                            // pack 1
        0x01, 0x00, 0x04, 0x00, 'x',  0,    0,    0,                                           // pack 2
        0x00, 0x00,                                                                            // pack 3
    };
    Bytes out;
    ASSERT_TRUE(WriteStringTable(language, out));
    EXPECT_EQ(out, expected);
}

TEST(StringPackWriter, RefusesWhatThePacksCannotHold) {
    testing::internal::CaptureStderr();
    Bytes out;
    LanguageStrings tooMany{};
    tooMany[1].assign(1025, u"a");
    EXPECT_FALSE(WriteStringTable(tooMany, out));
    LanguageStrings innerZero{};
    innerZero[0] = {std::u16string(u"a\0b", 3)};
    EXPECT_FALSE(WriteStringTable(innerZero, out));
    LanguageStrings tooLong{};
    tooLong[3] = {std::u16string(40000, u'a')};  // 80002 bytes of text
    EXPECT_FALSE(WriteStringTable(tooLong, out));
    testing::internal::GetCapturedStderr();
    LanguageStrings full{};
    full[0].assign(1024, u"a");
    EXPECT_TRUE(WriteStringTable(full, out));
}

// Every language has a text for every id, so the packs have the same counts in all six; the fixed ids read
// as their language's words and the gaps as the neutral dash.
TEST(SampleStrings, SixLanguagesWithTheSameIds) {
    std::vector<LanguageStrings> all(k_StringTableCount);
    for (size_t lang = 0; lang < all.size(); ++lang) ASSERT_TRUE(LanguagePacks(int(lang), all[lang])) << lang;
    for (size_t k = 0; k < static_cast<size_t>(k_StringPackCount); ++k)
        for (const LanguageStrings& lang : all) EXPECT_EQ(lang[k].size(), all[0][k].size()) << k;
    EXPECT_EQ(all[0][2].size(), 1u);  // pack 2 holds a single entry
    EXPECT_EQ(all[LANG_GERMAN][0][14], u"Ja");
    EXPECT_EQ(all[LANG_FRENCH][1][1209 - 1024], u"Retour");
    EXPECT_EQ(all[LANG_JAPANESE][1][1226 - 1024], u"Harborline");
    EXPECT_EQ(all[LANG_ENGLISH][1][1285 + 29 - 1024], u"Titan V12");
    EXPECT_EQ(all[LANG_ITALIAN][0][3], u"-");
    EXPECT_GE(all[0][3].size(), static_cast<size_t>(3128 - 3072 + 1));
}

TEST(SampleStrings, FontsDrawEveryCharacterOfTheirLanguage) {
    const struct {
        char16_t unit;
        bool latin;
        bool wide;
    } cases[] = {
        {u'a', true, true},    {u'#', true, false},  {u'~', false, true},  {u'é', true, true},    {u'Æ', false, true},
        {u'ß', true, true},    {u'«', false, false}, {u'あ', false, true}, {u'ゅ', false, false}, {u'語', false, true},
        {0xFF01, false, true}, {0x02, true, true},   {0xFF, true, true},   {u'\n', true, true},   {0x05, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawableInLatin(c.unit), c.latin) << static_cast<int>(c.unit);
        EXPECT_EQ(DrawableInWide(c.unit), c.wide) << static_cast<int>(c.unit);
    }
}
