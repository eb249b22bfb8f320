/*
 * Lays out each language's packs of UTF-16 texts as one table and gathers the tables into a
 * library. The work takes two passes: LayOutPack first builds every pack's text and end offsets,
 * then WriteStringTable derives the header from their sizes and writes it all in order. The header
 * stands first yet depends on all the packs, so nothing can be written until the last one is laid
 * out.
 */
#include "formats/StringPackWriter.h"

#include <cstdio>

#include "formats/BarWriter.h"

namespace {

constexpr size_t k_UnitBytes = 2;
constexpr size_t k_CountBytes = 2;
constexpr size_t k_HeaderValueBytes = 4;
constexpr size_t k_HeaderBytes = k_CountBytes + k_HeaderValueBytes * k_StringTableHeaderCount;

// A pack's text and end offsets; false when it does not fit the format.
bool LayOutPack(int pack, const StringPackTexts& texts, std::vector<uint16_t>& ends, ByteWriter& text) {
    // Appends each text with its closing 0 and notes the byte where it ends, which is also where
    // the next begins. The texts "ab" and "c" take 6 and 4 bytes, so the ends are 6 and 10.
    if (texts.size() > static_cast<size_t>(k_StringsPerPack)) {
        std::fprintf(stderr, "strings: pack %d holds %zu strings, at most %d fit\n", pack, texts.size(),
                     k_StringsPerPack);
        return false;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].find(u'\0') != std::u16string::npos) {
            std::fprintf(stderr, "strings: string %zu of pack %d holds a 0 unit\n", i, pack);
            return false;
        }
        for (char16_t unit : texts[i]) text.U16(static_cast<uint16_t>(unit));
        text.U16(0);
        // Checked after each text and before the cast, so an end offset cannot wrap in its uint16.
        if (text.Size() > static_cast<size_t>(k_StringPackMaxTextBytes)) {
            std::fprintf(stderr, "strings: the text of pack %d passes %d bytes\n", pack, k_StringPackMaxTextBytes);
            return false;
        }
        ends.push_back(static_cast<uint16_t>(text.Size()));
    }
    return true;
}

}  // namespace

bool WriteStringTable(const LanguageStrings& language, Bytes& out) {
    std::array<std::vector<uint16_t>, k_StringPackCount> ends{};
    std::array<ByteWriter, k_StringPackCount> texts{};
    for (size_t k = 0; k < static_cast<size_t>(k_StringPackCount); ++k)
        if (!LayOutPack(static_cast<int>(k), language[k], ends[k], texts[k])) return false;

    // Where each pack's text starts and ends within the table.
    std::array<int32_t, k_StringTableHeaderCount> header{};
    // Walks the table as it will be written. After the 38 header bytes, a first pack of "ab" and
    // "c" has 2 bytes of count and 4 of offsets, so its text starts at 44 and ends at 54; the next
    // pack's count follows there.
    size_t at = k_HeaderBytes;
    for (size_t k = 0; k < static_cast<size_t>(k_StringPackCount); ++k) {
        at += k_CountBytes + k_UnitBytes * ends[k].size();
        header[2 * k + 1] = static_cast<int32_t>(at);
        at += texts[k].Size();
        header[2 * k + 2] = static_cast<int32_t>(at);
    }
    header[0] = static_cast<int32_t>(at);

    ByteWriter w;
    w.I16(static_cast<int16_t>(k_StringTableHeaderCount));
    for (int32_t v : header) w.I32(v);
    for (size_t k = 0; k < static_cast<size_t>(k_StringPackCount); ++k) {
        w.I16(static_cast<int16_t>(ends[k].size()));
        for (uint16_t end : ends[k]) w.U16(end);
        w.Append(texts[k].Data());
    }
    out = w.Take();
    return true;
}

// A language is known by its place in the vector alone, so one that fails stops the whole library
// instead of being skipped, which would shift those after it.
bool WriteStringLibrary(const std::vector<LanguageStrings>& languages, Bytes& out) {
    BarTable table(BarKind::Narrow);
    for (size_t lang = 0; lang < languages.size(); ++lang) {
        Bytes bytes;
        if (!WriteStringTable(languages[lang], bytes)) {
            std::fprintf(stderr, "strings: language %zu does not fit its table\n", lang);
            return false;
        }
        table.Add(std::move(bytes));
    }
    return table.Serialise(out);
}
