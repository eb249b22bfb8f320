// The game's texts in its six languages, by string id. The rows name ids once with a text a language; every id
// between two rows of a pack gets a short neutral text (its range's word, else a dash), so that no id the code
// names is past its pack's count.
#pragma once

#include <vector>

#include "formats/StringPackWriter.h"

enum Language { LANG_ENGLISH, LANG_FRENCH, LANG_GERMAN, LANG_ITALIAN, LANG_SPANISH, LANG_JAPANESE };
static_assert(LANG_JAPANESE + 1 == k_StringTableCount);

// One id and its text in each language, in Language order, as UTF-16.
struct StringRow {
    int id = 0;
    const char16_t* texts[k_StringTableCount] = {};
};

const std::vector<StringRow>& StringRows();

// The word an id without a row shows when it lies in first..last: a menu id reads "Menu", an event id "Bonus!".
struct NeutralRange {
    int first = 0;
    int last = 0;
    const char16_t* texts[k_StringTableCount] = {};
};

const std::vector<NeutralRange>& NeutralRanges();

// The packs of one language with the gaps filled; false (with a line on standard error) when a text holds a
// character its language's fonts cannot draw, an id repeats or lies outside 0-4095, or a text's printf
// conversions (%d, %s) differ from the English text's, which the game fills with the same arguments.
bool LanguagePacks(int language, LanguageStrings& out);

// Whether the fonts of a language draw the unit: the Latin glyph map for languages 0-4, the wide-character list
// for language 5, and everywhere the colour codes 1-4 and 255 and the line break.
bool DrawableInLatin(char16_t unit);
bool DrawableInWide(char16_t unit);
