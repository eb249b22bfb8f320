// The text room's three queries.
#include "Lib3D/text/TextHooks.h"

namespace text {

namespace {

// Each query stays null until its setter runs, and the getters below then answer with their
// fallback.
LanguageQuery s_formatLanguage = nullptr;
LanguageQuery s_wrapLanguage = nullptr;
StringsQuery s_strings = nullptr;

}  // namespace

void SetFormatLanguageQuery(LanguageQuery query) { s_formatLanguage = query; }
void SetWrapLanguageQuery(LanguageQuery query) { s_wrapLanguage = query; }
void SetStringsQuery(StringsQuery query) { s_strings = query; }

// The query is asked again on every call and nothing is cached, so a changed language counts from
// the next call.
int FormatLanguage() { return s_formatLanguage != nullptr ? s_formatLanguage() : k_LanguageNotChosen; }
int WrapLanguage() { return s_wrapLanguage != nullptr ? s_wrapLanguage() : k_LanguageNotChosen; }
const StringManager* GameStrings() { return s_strings != nullptr ? s_strings() : nullptr; }

}  // namespace text
