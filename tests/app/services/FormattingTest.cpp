// Numbers, money, times, dates, speeds and fonts by language; every expected text is written out by hand.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ServicesFixture.h"
#include "app/GameServices.h"

namespace {

// Checks the text formatters against tables of expected output, mostly by calling the free
// functions in services directly with a language number. A case goes into a zeroed buffer, is
// formatted there, and is compared as text; 16-bit output passes through Narrow first. The
// GameFormatting tests then go through a Game object, whose language is 0, so they show that the
// methods reach the same rules. The last test feeds ShrinkText a made-up measure, which keeps its
// widths countable by hand.
TEST(Formatting, NumbersGroupByLanguage) {
    const struct {
        int n;
        int language;
        const char* text;
    } cases[] = {
        {0, 0, "0"},
        {999, 0, "999"},
        {1000, 0, "1,000"},
        {100000, 0, "100,000"},
        {1234567, 0, "1,234,567"},
        {1234567, 2, "1.234.567"},
        {1234567, 4, "1 234 567"},
        {1234567, 5, "1,234,567"},
        {5000, 1, "5000"},  // languages 1 and 3 group only from 10000
        {9999, 3, "9999"},
        {12345, 1, "12 345"},
        {10000, 3, "10 000"},
        {-1500, 0, "-1,500"},
        {-999, 2, "-999"},
        {INT_MAX, 0, "2,147,483,647"},
        {INT_MIN, 0, "-2,147,483,648"},  // the magnitude does not fit an int
        {INT_MIN, 1, "-2 147 483 648"},
    };
    for (const auto& c : cases) {
        char text[services::k_NumberTextSize] = {};
        // The longest case, INT_MIN, needs 14 characters and a terminator, so k_NumberTextSize
        // must not drop below 15.
        services::FormatNumber(c.n, c.language, text);
        EXPECT_STREQ(text, c.text) << c.n << " in language " << c.language;
    }
}

// Two things vary by language: which side of the number the $ stands on, and the grouping, which
// follows FormatNumber (1234 stays whole in language 1). A minus comes first in both layouts, so
// it precedes the $ in "-$250".
TEST(Formatting, MoneyPlacesTheSignByLanguage) {
    const struct {
        int n;
        int language;
        const char* text;
    } cases[] = {
        {-250, 0, "-$250"},
        {-250, 2, "-250 $"},
        {250, 5, "$250"},
        {1234, 1, "1234 $"},
        {1234567, 3, "$1 234 567"},
        {0, 4, "0 $"},
        {INT_MIN, 4, "-2 147 483 648 $"},
    };
    for (const auto& c : cases) {
        unsigned short text[services::k_MoneyTextSize] = {};
        services::FormatMoney(c.n, c.language, text, services::k_MoneyTextSize);
        EXPECT_EQ(Narrow(text), c.text) << c.n << " in language " << c.language;
    }
    // A short buffer is cut and still terminated.
    unsigned short small[5] = {9, 9, 9, 9, 9};
    // The buffer starts full of nines, so a missing terminator would show up as extra characters.
    // Five units hold four characters of "-$1,234" and the zero.
    services::FormatMoney(-1234, 0, small, 5);
    EXPECT_EQ(Narrow(small), "-$1,");
}

// The fraction is ms mod 1000 plus the last digit of the sum of the digits below the leading one.
// For 1234 that is 234 + (2+3+4) = 243. For 999999 the five lower nines add up to 45, so 999 + 5 =
// 1004, which no longer fits three digits.
TEST(Formatting, PreciseFractionAddsTheDigitsBelowTheLeadingOne) {
    const struct {
        unsigned ms;
        unsigned fraction;
    } cases[] = {
        {0, 0},      {7, 7},         {10, 10},           {1234, 243},
        {65040, 49}, {999999, 1004}, {4294967295u, 298},  // the digits below the leading 4 add up to 53: 295 + 3
    };
    for (const auto& c : cases) EXPECT_EQ(services::PrecisionFraction(c.ms), c.fraction) << c.ms;
}

TEST(Formatting, DatesByLanguage) {
    const struct {
        int language;
        const char* text;
    } cases[] = {{0, "03/05/2024"}, {1, "05/03/2024"}, {2, "05.03.2024"}, {4, "05/03/2024"}, {5, "2024.03.05"}};
    for (const auto& c : cases) {
        unsigned short text[services::k_DateTextSize] = {};
        // The arguments are day, month and year. Language 0 puts the month first, language 5 the
        // year, and the others listed the day; with day 5 and month 3 a swapped pair is visible.
        services::FormatDate(5, 3, 2024, c.language, text, services::k_DateTextSize);
        EXPECT_EQ(Narrow(text), c.text) << "language " << c.language;
    }
    unsigned short digits[services::k_DateTextSize] = {};
    // The overload with four single digits writes them in the order given. Only the separator
    // follows the language: language 0 does not swap the two pairs as it does for a full date.
    services::FormatDate(1, 2, 3, 4, 2, digits, services::k_DateTextSize);
    EXPECT_EQ(Narrow(digits), "12.34");
    services::FormatDate(1, 2, 3, 4, 0, digits, services::k_DateTextSize);
    EXPECT_EQ(Narrow(digits), "12/34");
}

TEST(Formatting, SpeedsAndFontsByUnitAndLanguage) {
    // An exact conversion would give 124.3 and 62.1 mph, so the expected 123 and 61 pin a slightly
    // smaller factor. Putting in the exact one would change the speeds shown and fail here.
    EXPECT_EQ(services::SpeedValue(200, services::k_SpeedUnitMph), 123);
    EXPECT_EQ(services::SpeedValue(100, services::k_SpeedUnitMph), 61);
    EXPECT_EQ(services::SpeedValue(200, services::k_SpeedUnitKmh), 200);
    EXPECT_EQ(services::SpeedMetricsIndex(services::k_SpeedUnitMph), 0);
    EXPECT_EQ(services::SpeedMetricsIndex(services::k_SpeedUnitKmh), 1);
    EXPECT_EQ(services::SpeedMetricsString(services::k_SpeedUnitMph), 25);
    EXPECT_EQ(services::SpeedMetricsString(services::k_SpeedUnitKmh), 24);

    // Only language 5 replaces fonts: 13, 63 and 65 become 41, 66 and 69 become 39, 12 and 67
    // become 40. Fonts 47, 49 and 60 keep their index even there.
    const struct {
        int font, language, expected;
    } fonts[] = {
        {13, 0, 13}, {13, 4, 13}, {12, 4, 12}, {13, 5, 41}, {63, 5, 41}, {65, 5, 41}, {66, 5, 39},
        {69, 5, 39}, {47, 5, 47}, {49, 5, 49}, {60, 5, 60}, {12, 5, 40}, {67, 5, 40},
    };
    for (const auto& f : fonts)
        EXPECT_EQ(services::LanguageFontIndex(f.font, f.language), f.expected) << f.font << "/" << f.language;
}

// The Game methods write in the string manager's language, 0 until the string packs exist.
class GameFormatting : public ::testing::Test, protected ServicesFixtureBase {};

TEST_F(GameFormatting, TimesNumbersAndMoney) {
    unsigned short text[services::k_TimeTextSize] = {};
    const struct {
        unsigned ms;
        bool precise;
        const char* text;
    } times[] = {
        {65040, false, "01:05.000"},
        {65040, true, "01:05.049"},
        {1234, true, "00:01.243"},
        {999999, true, "16:39.1004"},  // a fraction past 999 takes four digits
    };
    for (const auto& t : times) {
        // Without the precise flag the fraction is written as 000, not as the real milliseconds.
        // With it, the fraction comes from the PrecisionFraction rule, so 65040 ends in 049 and
        // not 040.
        game.FormatPrecisionTime(t.ms, text, t.precise);
        EXPECT_EQ(Narrow(text), t.text) << t.ms << (t.precise ? " precise" : "");
    }
    // This variant writes the plain remainder, 65040 mod 1000 = 40, without the added digit.
    game.FormatPrecisionTimeNotFake(65040, text, true);
    EXPECT_EQ(Narrow(text), "01:05.040");

    char plain[services::k_TimeTextSize] = {};
    // The 8-bit form ends in hundredths, cut and not rounded: 47 ms gives 04. It also separates
    // them with a colon instead of a dot.
    game.FormatPrecisionTime(65047, plain);
    EXPECT_STREQ(plain, "01:05:04");
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, so the same pattern of three pairs here
    // starts with hours.
    game.FormatTime(3723000, plain);
    EXPECT_STREQ(plain, "01:02:03");

    EXPECT_STREQ(Game::FormatNumber(-1500), "-1,500");
    unsigned short money[services::k_MoneyTextSize] = {};
    game.FormatMoney(-250, money, false);
    EXPECT_EQ(Narrow(money), "-$250");
    EXPECT_EQ(game.GetSpeedValue(200), 200);  // the profile's default unit is km/h
    EXPECT_EQ(game.GetLanguageFontIndex(13), 13);
}

TEST_F(GameFormatting, ShortStringsWidenEveryByte) {
    unsigned short text[8] = {};
    Game::ConvertToShortString("a\xe9Z", text);
    EXPECT_EQ(text[0], 'a');
    // Where char is signed, 0xe9 is a negative value, and widening it directly would give 0xffe9.
    // The conversion has to go through unsigned char.
    EXPECT_EQ(text[1], 0xe9);
    EXPECT_EQ(text[2], 'Z');
    EXPECT_EQ(text[3], 0);
}

// Names shortened with a measure of 6 pixels a character.
int SixPixels(const unsigned short* text, const void*) {
    int n = 0;
    while (text[n] != 0) ++n;
    return 6 * n;
}

// Widens the name, shrinks it and returns the result as 8-bit text. Both arrays hold 32 units, so
// a name may have at most 31 characters and capacity must not exceed 32.
std::string Shrunk(const char* name, int maxWidth, size_t capacity = 32) {
    unsigned short in[32] = {};
    for (int i = 0; name[i] != 0; ++i) in[i] = static_cast<unsigned char>(name[i]);
    unsigned short out[32] = {};
    services::ShrinkText(in, out, capacity, maxWidth, SixPixels, nullptr);
    return Narrow(out);
}

TEST(Formatting, NamesShrinkBehindDots) {
    EXPECT_EQ(Shrunk("ABCDEFGHIJ", 60), "ABCDEFGHIJ");  // fits exactly
    // The full name needs 60 pixels. The dots take 18 of the 59, and the remaining 41 hold six
    // characters of 6 pixels.
    EXPECT_EQ(Shrunk("ABCDEFGHIJ", 59), "ABCDEF...");
    EXPECT_EQ(Shrunk("ABCDEFGHIJ", 48), "ABCDE...");
    // Even the dots need 18 pixels here, more than the 10 allowed, and they are written all the
    // same: the result may be wider than maxWidth.
    EXPECT_EQ(Shrunk("ABCDEFGHIJ", 10), "...");  // nothing left before the dots
    EXPECT_EQ(Shrunk("ABCD", 18), "...");
    EXPECT_EQ(Shrunk("AB", 6), "..");  // shorter than three: dots as long as the name
    EXPECT_EQ(Shrunk("A", 0), ".");
    EXPECT_EQ(Shrunk("", 0), "");
    EXPECT_EQ(Shrunk("ABCDEFGHIJ", 100, 5), "ABCD");  // the copy keeps to the buffer
}

}  // namespace
