// The 16-bit text functions: copies and formatting keep to the destination's capacity and always terminate.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "Lib3D/text/String16.h"

namespace {

using str16::unit;

// A 16-bit text from 8-bit characters, and back (units above 255 show as '#').
struct Text {
    explicit Text(const char* s) {
        size_t i = 0;
        for (; s[i] != 0; ++i) units[i] = static_cast<unsigned char>(s[i]);
        units[i] = 0;
    }
    unit units[64] = {};
};

std::string Narrow(const unit* text) {
    std::string s;
    for (; *text != 0; ++text) s.push_back(*text < 256 ? static_cast<char>(*text) : '#');
    return s;
}

constexpr unit k_Sentinel = 0x7777;

TEST(String16, CopiesAndAppendsTruncateAndTerminate) {
    unit dst[8];
    std::fill(std::begin(dst), std::end(dst), k_Sentinel);
    str16::strcpy(dst, 4, Text("ABCDEF").units);
    EXPECT_EQ(Narrow(dst), "ABC");
    EXPECT_EQ(dst[4], k_Sentinel);  // nothing past the capacity
    EXPECT_EQ(str16::strlen(dst), 3u);

    str16::strcpy(dst, 8, "\xe9t\xe9");  // bytes widen as unsigned
    EXPECT_EQ(dst[0], 0xe9);
    EXPECT_EQ(str16::strlen(dst), 3u);

    str16::strcpy(dst, 8, "AB");
    str16::strcat(dst, 5, Text("CDEF").units);
    EXPECT_EQ(Narrow(dst), "ABCD");
    str16::strcat(dst, 8, "xy");
    EXPECT_EQ(Narrow(dst), "ABCDxy");
    str16::strcat(dst, 8, "123");
    EXPECT_EQ(Narrow(dst), "ABCDxy1");

    // A destination with no 0 inside its capacity is terminated at its end.
    std::fill(std::begin(dst), std::end(dst), 'Q');
    str16::strcat(dst, 4, "Z");
    EXPECT_EQ(Narrow(dst), "QQQ");

    dst[0] = k_Sentinel;
    str16::strcpy(dst, 0, "A");  // no room even for the 0
    EXPECT_EQ(dst[0], k_Sentinel);

    char bytes[4] = {};
    const unit wide[] = {0x1241, 'b', 'c', 'd', 0};
    str16::strcpy(bytes, sizeof bytes, wide);
    EXPECT_STREQ(bytes, "Abc");  // the low byte of each unit
}

TEST(String16, CompareGivesTheUnsignedDifference) {
    EXPECT_EQ(str16::strcmp(Text("abc").units, Text("abc").units), 0);
    EXPECT_EQ(str16::strcmp(Text("ab").units, Text("ac").units), -1);
    EXPECT_EQ(str16::strcmp(Text("abc").units, Text("ab").units), 'c');
    const unit high[] = {0xffff, 0};
    const unit low[] = {1, 0};
    EXPECT_EQ(str16::strcmp(high, low), 65534);
}

TEST(String16, IntegersInDecimal) {
    const struct {
        int value;
        size_t capacity;
        const char* text;
        int count;
    } cases[] = {
        {0, 12, "0", 1},     {-45, 12, "-45", 3}, {2147483647, 12, "2147483647", 10}, {INT_MIN, 12, "-2147483648", 11},
        {12345, 3, "12", 2}, {-7, 2, "-", 1},
    };
    for (const auto& c : cases) {
        unit dst[12];
        std::fill(std::begin(dst), std::end(dst), k_Sentinel);
        EXPECT_EQ(str16::itoa(c.value, dst, c.capacity), c.count) << c.value;
        EXPECT_EQ(Narrow(dst), c.text) << c.value;
    }
}

TEST(String16, SearchFromTheRight) {
    const Text text("a|b|c");
    EXPECT_EQ(str16::strrchr(text.units, '|'), text.units + 3);
    EXPECT_EQ(str16::strrchr(text.units, 'x'), nullptr);

    EXPECT_EQ(str16::FindCharRightIdx(text.units, '|', false), 3);
    EXPECT_EQ(str16::FindCharRightIdx(text.units, 'x', false), 0);  // none
    EXPECT_EQ(str16::FindCharRightIdx(text.units, 'a', false), 0);  // at index 0 looks the same
    const unit wide[] = {'a', '|', str16::k_FullWidthExclamation, 'b', 0};
    EXPECT_EQ(str16::FindCharRightIdx(wide, '|', true), 2);
    EXPECT_EQ(str16::FindCharRightIdx(wide, '|', false), 1);
}

TEST(String16, FormatsIntegersTextsAndPercents) {
    unit dst[32];
    const Text hi("hi");
    EXPECT_EQ(str16::sprintf(dst, 32, Text("%d-%s%%%x!").units, 42, hi.units), 7);
    EXPECT_EQ(Narrow(dst), "42-hi%!");  // "%x" writes nothing and takes no argument

    EXPECT_EQ(str16::sprintf(dst, 32, "%s/%d", hi.units, -3), 5);
    EXPECT_EQ(Narrow(dst), "hi/-3");

    // Cut at the capacity, in the middle of a format, an argument or a number.
    const struct {
        size_t capacity;
        const char* text;
    } cuts[] = {{6, "abc a"}, {3, "ab"}, {1, ""}, {10, "abc and 1"}};
    for (const auto& c : cuts) {
        std::fill(std::begin(dst), std::end(dst), k_Sentinel);
        str16::sprintf(dst, c.capacity, "%s and %d", Text("abc").units, 12345);
        EXPECT_EQ(Narrow(dst), c.text) << c.capacity;
        EXPECT_EQ(dst[c.capacity], k_Sentinel) << c.capacity;
    }

    str16::sprintf(dst, 32, "50%");  // a '%' at the end closes the text
    EXPECT_EQ(Narrow(dst), "50");
    str16::sprintf(dst, 32, "[%s]", static_cast<const unit*>(nullptr));
    EXPECT_EQ(Narrow(dst), "[]");
}

TEST(String16, LanguageOneSpacesTheColonsOfTheFormatOnly) {
    unit dst[32];
    const Text arg("a:b");
    str16::sprintfInLanguage(dst, 32, 1, "Time: %s:", arg.units);
    EXPECT_EQ(Narrow(dst), "Time : a:b :");
    str16::sprintfInLanguage(dst, 32, 0, "Time: %s:", arg.units);
    EXPECT_EQ(Narrow(dst), "Time: a:b:");
    str16::sprintfInLanguage(dst, 32, 2, "Time: %s:", arg.units);
    EXPECT_EQ(Narrow(dst), "Time: a:b:");
}

TEST(String16, TrimKeepsInnerSpaces) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"  a b \r", "a b"}, {"\tx\t", "x"}, {"   ", ""}, {"", ""}, {"ab", "ab"}};
    for (const auto& c : cases) {
        char text[16] = {};
        std::strcpy(text, c.in);
        EXPECT_STREQ(str16::trim(text), c.out) << '"' << c.in << '"';
    }
}

TEST(String16, Utf8BothWays) {
    unit dst[16];
    const char* bytes = "A\xc3\xa9\xe2\x82\xac";  // A, e acute, euro sign
    EXPECT_EQ(str16::ConvertUTF8ToUnicode(dst, 16, bytes), 3);
    EXPECT_EQ(dst[0], 'A');
    EXPECT_EQ(dst[1], 0xe9);
    EXPECT_EQ(dst[2], 0x20ac);
    EXPECT_EQ(dst[3], 0);

    char back[16] = {};
    EXPECT_EQ(str16::ConvertUnicodeToUTF8_(back, 16, dst), 6);
    EXPECT_STREQ(back, bytes);
    // A sequence that does not fit is left out whole.
    EXPECT_EQ(str16::ConvertUnicodeToUTF8_(back, 5, dst), 3);
    EXPECT_STREQ(back, "A\xc3\xa9");

    // A lead byte cut short by an ordinary character, and a stray continuation byte.
    EXPECT_EQ(str16::ConvertUTF8ToUnicode(dst, 16, "\xc3Z\xa9"), 3);
    EXPECT_EQ(dst[0], str16::k_Replacement);
    EXPECT_EQ(dst[1], 'Z');
    EXPECT_EQ(dst[2], str16::k_Replacement);
    // A three-byte sequence at the very end of the text.
    EXPECT_EQ(str16::ConvertUTF8ToUnicode(dst, 16, "\xe2\x82"), 1);
    EXPECT_EQ(dst[0], str16::k_Replacement);
}

TEST(String16, WideningInPlaceAndIntoABuffer) {
    unit dst[8];
    EXPECT_EQ(str16::CharToUnicode(dst, 8, "abc"), 3);
    EXPECT_EQ(Narrow(dst), "abc");
    EXPECT_EQ(str16::CharToUnicode(dst, 3, "abc"), 2);

    unit buffer[8] = {};
    std::memcpy(buffer, "abcdefg", 8);
    EXPECT_EQ(str16::toUnicode(buffer, 8), 7);
    EXPECT_EQ(Narrow(buffer), "abcdefg");

    std::memcpy(buffer, "abcdefg", 8);
    EXPECT_EQ(str16::toUnicode(buffer, 4), 3);  // cut to the capacity
    EXPECT_EQ(Narrow(buffer), "abc");
}

}  // namespace
