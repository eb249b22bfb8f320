// Game: number, money, time and speed texts, and fonts by language. The formatting rules themselves are free
// functions of services:: that take the language.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/String16.h"
#include "Lib3D/text/StringManager.h"
#include "app/Game.h"
#include "app/GameServices.h"
#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "ids/SoundIds.h"
#include "ids/StringIds.h"
#include "profile/CGameSettings.h"

// --- Formatting rules ------------------------------------------------------------------------------------------

namespace services {

namespace {

constexpr int k_GroupSize = 3;
constexpr int k_Decimal = 10;
constexpr uint32_t k_MsPerSecond = 1000;
constexpr uint32_t k_MsPerMinute = 60000;
constexpr uint32_t k_MsPerHour = 3600000;
constexpr uint32_t k_SecondsPerMinute = 60;
constexpr uint32_t k_MinutesPerHour = 60;
constexpr uint32_t k_MsPerHundredth = 10;
constexpr uint32_t k_HundredthsPerSecond = 100;

// How each language writes numbers and money. Languages outside 0-5 write as language 0.
struct LanguageStyle {
    char separator;     // between groups of three digits
    // With 0 every number is grouped; with 10000, 1234 stays "1234" while 12345 becomes "12 345".
    int64_t groupFrom;  // the smallest magnitude that is grouped
    // The sign belongs to the pattern, not to the digits, because its place depends on where the
    // currency mark stands.
    const char* money;  // "%s" is the grouped magnitude
    const char* negativeMoney;
    char dateSeparator;
};
// The row number is the language number, so the order of the rows matters.
constexpr std::array<LanguageStyle, k_LanguageCount> k_Styles = {{
    {',', 0, "$%s", "-$%s", '/'},
    {' ', 10000, "%s $", "-%s $", '/'},
    {'.', 0, "%s $", "-%s $", '.'},
    {' ', 10000, "$%s", "-$%s", '/'},
    {' ', 0, "%s $", "-%s $", '/'},
    {',', 0, "$%s", "-$%s", '.'},
}};

const LanguageStyle& StyleOf(int language) {
    return (language >= 0 && language < k_LanguageCount) ? k_Styles[static_cast<size_t>(language)] : k_Styles[0];
}

// The magnitude's digits grouped by the language, without a sign; out holds k_NumberTextSize bytes.
void GroupDigits(int64_t magnitude, int language, char* out) {
    const LanguageStyle& style = StyleOf(language);
    // Decided before the loop, since the loop divides magnitude down to 0.
    const bool grouped = magnitude >= style.groupFrom;
    char reversed[k_NumberTextSize] = {};
    size_t n = 0;
    int digits = 0;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % k_Decimal);
        magnitude /= k_Decimal;
        // A separator goes in only while digits remain, so 123456 gets one separator and none in
        // front.
        if (++digits % k_GroupSize == 0 && magnitude != 0 && grouped) reversed[n++] = style.separator;
    } while (magnitude != 0);
    for (size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    out[n] = 0;
}

// Widens before negating, because the smallest int has no positive counterpart in 32 bits.
int64_t Magnitude(int n) { return n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n); }

void Widen(const char* text, unsigned short* out, size_t capacity) { str16::strcpy(out, capacity, text); }

}  // namespace

// The out buffer must hold k_NumberTextSize bytes, sign included. For example, -12345 in language
// 1 gives "-12 345".
void FormatNumber(int n, int language, char* out) {
    if (n < 0) {
        out[0] = '-';
        GroupDigits(Magnitude(n), language, out + 1);
    } else {
        GroupDigits(Magnitude(n), language, out);
    }
}

// Groups the bare magnitude and lets the pattern add the sign and the currency mark: -1500 gives
// "-$1,500" in language 0 and "-1500 $" in language 1.
void FormatMoney(int n, int language, unsigned short* out, size_t capacity) {
    const LanguageStyle& style = StyleOf(language);
    char digits[k_NumberTextSize] = {};
    GroupDigits(Magnitude(n), language, digits);
    unsigned short wide[k_NumberTextSize] = {};
    Widen(digits, wide, k_NumberTextSize);
    str16::sprintfInLanguage(out, capacity, language, n < 0 ? style.negativeMoney : style.money, wide);
}

// Adds the last digit of a digit sum to the real milliseconds. For 83456 the sum is 6 + 5 + 4 + 3
// = 18, so the result is 456 + 8 = 464. The same time always gives the same fraction, and below 10
// ms nothing is added.
uint32_t PrecisionFraction(uint32_t ms) {
    // For each place 10, 100, 1000 ... not above ms, the digit just below it: every digit but the leading one.
    uint32_t digitSum = 0;
    // The place is 64 bits wide because for the largest times it must grow to 10000000000 to end
    // the loop, which 32 bits cannot hold.
    for (uint64_t place = k_Decimal; place <= ms; place *= k_Decimal)
        digitSum += static_cast<uint32_t>((ms / (place / k_Decimal)) % k_Decimal);
    return ms % k_MsPerSecond + digitSum % k_Decimal;
}

// Minutes do not roll over into hours: 3723456 ms starts with "62:03". The fraction is printed as
// given and need not come from ms.
void FormatMinutesSecondsFraction(uint32_t ms, uint32_t fraction, unsigned short* out, size_t capacity) {
    char text[k_TimeTextSize] = {};
    std::snprintf(text, sizeof text, "%02u:%02u.%03u", ms / k_MsPerMinute, (ms / k_MsPerSecond) % k_SecondsPerMinute,
                  fraction);
    Widen(text, out, capacity);
}

// The order of the fields depends on the language and the separator on its style row. 4 March 2009
// is "03/04/2009" in language 0 and "04.03.2009" in language 2. A language outside the table takes
// the separator of language 0 but puts the day first.
void FormatDate(int day, int month, int year, int language, unsigned short* out, size_t capacity) {
    const char sep = StyleOf(language).dateSeparator;
    char text[k_DateTextSize] = {};
    if (language == 0)
        std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", month, sep, day, sep, year);
    else if (language == k_WideLanguage)
        std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", year, sep, month, sep, day);
    else
        std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", day, sep, month, sep, year);
    Widen(text, out, capacity);
}

// Joins four values in the given order without padding, so 1, 2, 0, 5 gives "12/05" in language 0.
// The two-and-two layout holds only for single digits, and only the separator depends on the
// language.
void FormatDate(int a, int b, int c, int d, int language, unsigned short* out, size_t capacity) {
    const char sep[2] = {StyleOf(language).dateSeparator, 0};
    char text[k_DateTextSize] = {};
    std::snprintf(text, sizeof text, "%d%d%s%d%d", a, b, sep, c, d);
    Widen(text, out, capacity);
}

int LanguageFontIndex(int font, int language) {
    if (language != k_WideLanguage) return font;
    struct FontSwap {
        int font;
        int wide;
    };
    static constexpr int k_WideTextFont = 40;  // every font not listed
    // 47, 49 and 60 map to themselves on purpose: left out of the list, they would fall to the
    // default font.
    static constexpr FontSwap k_Swaps[] = {
        {13, 41}, {63, 41}, {65, 41}, {66, 39}, {69, 39}, {47, 47}, {49, 49}, {60, 60},
    };
    for (const FontSwap& s : k_Swaps)
        if (s.font == font) return s.wide;
    return k_WideTextFont;
}

namespace {
constexpr int k_MphPerMilleKmh = 615;
constexpr int k_PerMille = 1000;
}  // namespace

// Any unit other than mph counts as km/h, here and in the two functions below.
int SpeedMetricsIndex(int speedUnit) { return speedUnit == k_SpeedUnitMph ? 0 : 1; }
int SpeedValue(int kmh, int speedUnit) {
    // The product is taken in 64 bits so that a large speed cannot overflow, and the division
    // drops the remainder: 100 km/h gives 61.
    return speedUnit == k_SpeedUnitMph ? static_cast<int>(static_cast<int64_t>(kmh) * k_MphPerMilleKmh / k_PerMille)
                                       : kmh;
}
int SpeedMetricsString(int speedUnit) { return speedUnit == k_SpeedUnitMph ? k_StrSpeedMph : k_StrSpeedKmh; }

// Shortens a text until it fits maxWidth, ending it in dots. The width is measured anew after each
// cut through the callback, so no fixed character width is assumed.
void ShrinkText(const unsigned short* in, unsigned short* out, size_t capacity, int maxWidth, TextWidthFn width,
                const void* context) {
    static constexpr size_t k_Dots = 3;
    if (capacity == 0) return;
    str16::strcpy(out, capacity, in);
    if (width(out, context) <= maxWidth) return;
    // Measured on the copy, which may already have been cut to the capacity.
    const size_t length = str16::strlen(out);
    const size_t dots = length < k_Dots ? length : k_Dots;  // a short text becomes dots as long as itself
    size_t kept = length - dots;
    // The dots first replace the last characters, so the text never grows beyond what the buffer
    // holds: "Nightfall" becomes "Nightf...", then "Night..." if that is still too wide.
    for (size_t i = 0; i < dots; ++i) out[kept + i] = '.';
    // Stops when only dots are left, even if they are wider than maxWidth.
    while (kept > 0 && width(out, context) > maxWidth) {
        --kept;
        for (size_t i = 0; i < dots; ++i) out[kept + i] = '.';
        out[kept + dots] = 0;
    }
}

// A race type without a row gets the default CareerProps.
CareerProps CareerPropsForRaceType(int raceType) {
    struct Row {
        int raceType;
        CareerProps props;
    };
    static constexpr Row k_Rows[] = {
        {RACE_TYPE_LAST_MAN, {3, 3}},   {RACE_TYPE_DUEL, {1, 2}},    {RACE_TYPE_ESCAPE, {0, 3}},
        {RACE_TYPE_TEST_DRIVE, {0, 3}}, {RACE_TYPE_ACADEMY, {0, 3}},
    };
    for (const Row& r : k_Rows)
        if (r.raceType == raceType) return r.props;
    return CareerProps{};
}

// Takes one car's four-bit rank out of a packed value; car 0 sits in the lowest bits. On a bad car
// index it returns false and leaves rank untouched.
bool ReplayRankField(int32_t value, int car, int& rank) {
    static constexpr uint32_t k_RankMask = 0xF;
    if (car < 0 || car >= k_MaxRankedCars) return false;
    // The unsigned cast makes the shift bring in zeros even when the stored value is negative.
    rank = static_cast<int>((static_cast<uint32_t>(value) >> (k_RankBitsPerCar * car)) & k_RankMask);
    return true;
}

bool IsReplayCameraView(int view) { return view >= 0 && view < k_CameraViewCount; }
bool IsReplaySound(int sound) { return sound >= 0 && sound < k_SoundCount; }

}  // namespace services

// --- Game: numbers, money, times and speeds --------------------------------------------------------------------

namespace {

// The language of the texts; the Game methods that are class-wide ask the one Game.
int OwnerLanguage() { return g_pMainGameClass != nullptr ? g_pMainGameClass->GetOwnerLanguage() : 0; }

// Read afresh on each call, so a changed setting shows in the next text.
int ProfileSpeedUnit() { return CSingleton<CGameSettings>::GetInstance()->m_nSpeedUnit; }

}  // namespace

// Two results used in one expression both point at the same buffer and show the same text; copy
// the first one before asking for another.
const char* Game::FormatNumber(int n) {
    static char s_text[services::k_NumberTextSize] = {};  // overwritten by the next call
    services::FormatNumber(n, OwnerLanguage(), s_text);
    return s_text;
}

// The buffer must hold k_MoneyTextSize units; the size is assumed here and cannot be checked.
void Game::FormatMoney(int n, unsigned short* out, bool) {
    services::FormatMoney(n, GetOwnerLanguage(), out, services::k_MoneyTextSize);
}

// For 83456 ms this gives "01:23.464" when precise and "01:23.000" otherwise.
void Game::FormatPrecisionTime(unsigned ms, unsigned short* out, bool precise) {
    services::FormatMinutesSecondsFraction(ms, precise ? services::PrecisionFraction(ms) : 0, out,
                                           services::k_TimeTextSize);
}

// Prints the true milliseconds, so 83456 gives "01:23.456".
void Game::FormatPrecisionTimeNotFake(unsigned ms, unsigned short* out, bool) {
    services::FormatMinutesSecondsFraction(ms, ms % services::k_MsPerSecond, out, services::k_TimeTextSize);
}

// Minutes, seconds and hundredths, cut and not rounded: 83456 ms gives "01:23:45".
void Game::FormatPrecisionTime(unsigned ms, char* out) {
    using namespace services;
    std::snprintf(out, k_TimeTextSize, "%02u:%02u:%02u", ms / k_MsPerMinute, (ms / k_MsPerSecond) % k_SecondsPerMinute,
                  (ms / k_MsPerHundredth) % k_HundredthsPerSecond);
}

// Has the same shape as the text above but holds hours, minutes and seconds: 3723456 ms gives
// "01:02:03".
void Game::FormatTime(unsigned ms, char* out) {
    using namespace services;
    std::snprintf(out, k_TimeTextSize, "%02u:%02u:%02u", ms / k_MsPerHour, (ms / k_MsPerMinute) % k_MinutesPerHour,
                  (ms / k_MsPerSecond) % k_SecondsPerMinute);
}

void Game::FormatDate(int day, int month, int year, unsigned short* out) {
    services::FormatDate(day, month, year, GetOwnerLanguage(), out, services::k_DateTextSize);
}

void Game::FormatDate(int a, int b, int c, int d, unsigned short* out) {
    services::FormatDate(a, b, c, d, GetOwnerLanguage(), out, services::k_DateTextSize);
}

int Game::GetSpeedMetricsIndex() { return services::SpeedMetricsIndex(ProfileSpeedUnit()); }
int Game::GetSpeedValue(int kmh) { return services::SpeedValue(kmh, ProfileSpeedUnit()); }
int Game::GetSpeedMetricsString() { return services::SpeedMetricsString(ProfileSpeedUnit()); }

void Game::ConvertToShortString(const char* in, unsigned short* out) {
    // The callers' buffers hold the text; each byte (0-255) becomes one unit.
    size_t i = 0;
    // Without the unsigned cast a byte above 127 could be sign-extended where char is signed,
    // turning 0xE9 into 0xFFE9.
    for (; in[i] != 0; ++i) out[i] = static_cast<unsigned char>(in[i]);
    out[i] = 0;
}

void Game::ShrinkName(const unsigned short* in, unsigned short* out, Sprite* font, int maxWidth) {
    // The callers' buffers hold the text, so the copy needs no capacity of its own.
    const size_t capacity = str16::strlen(in) + 1;
    // Without a font nothing can be measured, so the name is copied whole.
    if (font == nullptr) {
        str16::strcpy(out, capacity, in);
        return;
    }
    // Captures nothing, so it can be passed as a plain function; the font travels through the
    // context pointer instead.
    const auto width = [](const unsigned short* text, const void* context) {
        int w = 0;
        static_cast<const Sprite*>(context)->GetStringSize(text, &w, nullptr);
        return w;
    };
    services::ShrinkText(in, out, capacity, maxWidth, width, font);
}

// --- Game: fonts and strings -----------------------------------------------------------------------------------

int Game::GetLanguageFontIndex(int font) { return services::LanguageFontIndex(font, GetOwnerLanguage()); }

// The font number is mapped for the language before the lookup, so callers pass the ordinary
// number.
Sprite* Game::getFontSpr(int font) {
    return CSingleton<SpriteManager>::GetInstance()->GetSprite(GetLanguageFontIndex(font), 0);
}

// Gives language 0 while there is no string manager.
int Game::GetOwnerLanguage() { return m_pStringManager != nullptr ? m_pStringManager->Language() : 0; }

// A fixed -1 lies outside the style table; StyleOf would treat it as language 0.
int Game::GetPhoneLanguage() { return -1; }
