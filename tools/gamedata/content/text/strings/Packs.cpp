// A language's four packs from the rows and the names of cities and cars.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "content/text/Names.h"
#include "content/text/strings/Strings.h"
#include "ids/Cities.h"
#include "ids/Vehicles.h"

namespace {

// What an id between two named ones shows outside every neutral range: a dash reads as "nothing here" in every
// language.
constexpr char16_t k_NeutralText[] = u"-";

// The printf conversions of a text in order, "%%" left out: "Busted %s times" gives "s". Flags, width, precision
// and length are kept with the letter, so "%5d" and "%d" differ.
std::u16string Conversions(const char16_t* text) {
    constexpr std::u16string_view k_Flags = u"-+ 0#", k_Letters = u"diuxXcsf%";
    std::u16string out;
    for (const char16_t* c = text; *c; ++c) {
        if (*c != u'%') continue;
        const char16_t* end = c + 1;
        while (*end && (k_Flags.find(*end) != std::u16string_view::npos || (*end >= u'0' && *end <= u'9') ||
                        *end == u'.' || *end == u'l' || *end == u'h'))
            ++end;
        if (*end == 0 || k_Letters.find(*end) == std::u16string_view::npos) continue;
        if (*end != u'%') out.append(c + 1, end + 1).push_back(u' ');
        c = end;
    }
    return out;
}

std::u16string Widened(const char* ascii) {
    std::u16string out;
    for (const char* c = ascii; *c; ++c) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return out;
}

// The proper names: the same words in every language.
void AddNames(std::map<int, std::u16string>& texts) {
    for (int city = 0; city < k_CityCount; ++city) texts[CityNameStringId(city)] = Widened(CityName(city));
    for (int model = 0; model < k_PlayerCarCount; ++model) texts[CarNameStringId(model)] = Widened(CarName(model));
}

bool AddRows(int language, std::map<int, std::u16string>& texts) {
    for (const StringRow& row : StringRows()) {
        if (row.id < 0 || row.id >= k_StringIdCount || texts.count(row.id) != 0) {
            std::fprintf(stderr, "strings: id %d is outside the packs or named twice\n", row.id);
            return false;
        }
        const char16_t* text = row.texts[language];
        if (text == nullptr || row.texts[LANG_ENGLISH] == nullptr) {
            std::fprintf(stderr, "strings: id %d has no text in language %d\n", row.id, language);
            return false;
        }
        if (Conversions(text) != Conversions(row.texts[LANG_ENGLISH])) {
            std::fprintf(stderr, "strings: id %d of language %d has other conversions than English\n", row.id,
                         language);
            return false;
        }
        texts[row.id] = text;
    }
    return true;
}

// The neutral text of an id without a row.
std::u16string GapText(int language, int id) {
    for (const NeutralRange& range : NeutralRanges())
        if (id >= range.first && id <= range.last) return range.texts[language];
    return k_NeutralText;
}

bool Drawable(int language, const std::u16string& text) {
    for (char16_t unit : text)
        if (!(language == LANG_JAPANESE ? DrawableInWide(unit) : DrawableInLatin(unit))) return false;
    return true;
}

}  // namespace

bool LanguagePacks(int language, LanguageStrings& out) {
    std::map<int, std::u16string> texts;
    AddNames(texts);
    if (!AddRows(language, texts)) return false;
    for (StringPackTexts& pack : out) pack.clear();
    for (const auto& [id, text] : texts) {
        if (!Drawable(language, text)) {
            std::fprintf(stderr, "strings: id %d of language %d has a character its fonts lack\n", id, language);
            return false;
        }
        StringPackTexts& pack = out[static_cast<size_t>(StringPackOf(id))];
        const int packFirst = StringPackOf(id) << k_StringPackShift;
        while (pack.size() < static_cast<size_t>(StringIndexOf(id)))
            pack.push_back(GapText(language, packFirst + static_cast<int>(pack.size())));
        pack.push_back(text);
    }
    return true;
}
