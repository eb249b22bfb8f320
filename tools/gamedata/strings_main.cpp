// z5strings: writes library 15 of the data package, the string tables of the six languages, into a file of the
// build folder. A change of a text redoes this step and the packing alone.
//   z5strings <path>
// Exit status 0 on success, 1 on bad arguments, 2 when a text does not fit its table or the file cannot be
// written.
#include <cstdio>
#include <vector>

#include "content/text/strings/Strings.h"
#include "formats/OutputFile.h"

namespace {

constexpr int k_BadArguments = 1;
constexpr int k_Failed = 2;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: z5strings <path>\n");
        return k_BadArguments;
    }
    std::vector<LanguageStrings> languages(k_StringTableCount);
    for (int lang = 0; lang < k_StringTableCount; ++lang)
        if (!LanguagePacks(lang, languages[static_cast<size_t>(lang)])) return k_Failed;
    Bytes bytes;
    if (!WriteStringLibrary(languages, bytes) || !WriteFileIfChanged(argv[1], bytes)) return k_Failed;
    return 0;
}
