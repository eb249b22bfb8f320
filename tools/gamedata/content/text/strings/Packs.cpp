// A language's four packs from the rows and the names of cities and cars.
#include <cstdio>
#include <map>
#include <string>

#include "content/text/Names.h"
#include "content/text/strings/Strings.h"
#include "ids/Cities.h"
#include "ids/Vehicles.h"

namespace {

// What an id between two named ones shows: a dash reads as "nothing here" in every language.
constexpr char16_t k_NeutralText[] = u"-";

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
        if (text == nullptr) {
            std::fprintf(stderr, "strings: id %d has no text in language %d\n", row.id, language);
            return false;
        }
        texts[row.id] = text;
    }
    return true;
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
        pack.resize(static_cast<size_t>(StringIndexOf(id)), k_NeutralText);
        pack.push_back(text);
    }
    return true;
}
