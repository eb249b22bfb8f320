// What the text room asks of the game: the languages its formatting and wrapping follow and the string manager
// the free string functions read. The game sets the three queries when it starts; until then the formatting
// language is "not chosen" (−1), wrapping reads 8-bit text and the free functions answer as with no strings
// loaded.
#pragma once

class StringManager;

namespace text {

constexpr int k_LanguageNotChosen = -1;
constexpr int k_WideLanguage = 5;  // the language written with the wide-character fonts, full 16-bit units

using LanguageQuery = int (*)();
using StringsQuery = const StringManager* (*)();

void SetFormatLanguageQuery(LanguageQuery query);  // the profile's language, for vsprintf's number formats
void SetWrapLanguageQuery(LanguageQuery query);    // the language the game shows, for how text is read
void SetStringsQuery(StringsQuery query);          // the game's string manager (null while there is none)

int FormatLanguage();
int WrapLanguage();
const StringManager* GameStrings();

}  // namespace text
