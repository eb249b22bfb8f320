// The string tables of package library 15: one table a language, each of four packs of UTF-16LE texts, laid out
// as the game's string manager reads them:
//   int16 9, then nine int32: value 0 the table's size, values 2k + 1 and 2k + 2 where pack k's text starts and
//   ends (bytes from the start of the table);
//   pack k: int16 n (at most 1024), n u16 end offsets (entry i: the byte of the pack's text where string i + 1
//   begins), then the texts, each ended by a 0 unit, string 0 at byte 0.
// The library is a narrow table of the language tables in language order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "formats/ByteWriter.h"
#include "ids/StringIds.h"

using StringPackTexts = std::vector<std::u16string>;  // string i of a pack, without its 0
using LanguageStrings = std::array<StringPackTexts, k_StringPackCount>;

// One language's table; false (with a line on standard error) for a pack of more than 1024 strings, a text with
// a 0 unit inside it, or a pack text past 65535 bytes.
bool WriteStringTable(const LanguageStrings& language, Bytes& out);

// Library 15 from the languages in id order; false when a table fails.
bool WriteStringLibrary(const std::vector<LanguageStrings>& languages, Bytes& out);
