// Reading "Zentrix5.cfg".
#include "config/CfgFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/RegularFile.h"
#include "ids/PackageLibs.h"
#include "platform/AppFolder.h"

namespace {

constexpr std::array<float, CFG_KEY_COUNT> MakeDefaults() {
    std::array<float, CFG_KEY_COUNT> values{};
    for (int i = 0; i < CFG_KEY_COUNT; ++i) {
        values[i] = k_CfgKeys[i].value;
    }
    return values;
}

constexpr std::array<float, CFG_KEY_COUNT> k_Defaults = MakeDefaults();

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line ParseLine passes over on purpose: white space only, or a comment.
bool IsBlankOrComment(const char* line) {
    while (IsBlank(*line)) ++line;
    return *line == '/' || *line == '\n' || *line == '\r' || *line == '\0';
}

// The line ends here so that whatever the game reports next on standard error (a missing required file, say)
// starts a line of its own instead of running on after this text.
void ReportNoSettings() { std::fputs("Error: readconfig\n", stderr); }

int FindKey(const char* key) {
    for (int i = 0; i < CFG_KEY_COUNT; ++i) {
        if (std::strcmp(key, k_CfgKeys[i].key) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// Constant-initialised: the defaults hold before any static initialiser can ask for a value.
constinit std::array<float, CFG_KEY_COUNT> CFG::s_values = k_Defaults;

void CFG::ResetDefaults() { s_values = k_Defaults; }

int CFG::GetInt(int index, int lo, int hi) {
    static std::array<bool, CFG_KEY_COUNT> reported{};
    const float value = s_values[index];
    // Compared as doubles, which hold every int exactly: as a float INT_MAX rounds up to 2^31, which no int holds.
    // The comparisons are false for a NaN, so it falls back too.
    if (static_cast<double>(value) >= lo && static_cast<double>(value) <= hi) {
        return static_cast<int>(value);
    }
    const double fallback =
        std::clamp(static_cast<double>(k_Defaults[index]), static_cast<double>(lo), static_cast<double>(hi));
    if (!reported[index]) {
        reported[index] = true;
        std::fprintf(stderr, "%s: %s %g is outside %d..%d; %g is used\n", k_SettingsFile, k_CfgKeys[index].key,
                     static_cast<double>(value), lo, hi, fallback);
    }
    return static_cast<int>(fallback);
}

namespace {

// The word and the number of a "KEY value" line into key and value; false when the line has no such shape (blank,
// a comment, a word with no number, or a word too long for a key).
bool SplitLine(const char* line, char (&key)[k_CfgKeyLimit + 1], float& value) {
    if (IsBlankOrComment(line)) {
        return false;
    }
    while (IsBlank(*line)) {
        ++line;
    }
    int keyEnd = 0;
    if (std::sscanf(line, "%511s%n", key, &keyEnd) != 1) {
        return false;
    }
    // A word longer than the key buffer names no key, and the rest of it is no number. The word ends where
    // "%s" ends it: at any white space.
    const unsigned char next = static_cast<unsigned char>(line[keyEnd]);
    if (next != '\0' && std::isspace(next) == 0) {
        return false;
    }
    return std::sscanf(line + keyEnd, "%f", &value) == 1;
}

}  // namespace

bool CFG::ParseLine(const char* line) {
    char key[k_CfgKeyLimit + 1] = {};
    float value = 0.0f;
    if (!SplitLine(line, key, value)) {
        return false;
    }
    const int index = FindKey(key);
    if (index < 0) {
        return false;
    }
    s_values[index] = value;
    return true;
}

int CFG::ParseFile(const char* path) {
    std::FILE* file = regularfile::OpenForReading(path, "r");
    if (file == nullptr) {
        if (errno == EINVAL) std::fprintf(stderr, "%s: not a regular file; the built-in settings are used\n", path);
        ReportNoSettings();
        return 0;
    }
    // The file is read up to a bound, so a huge one cannot hold up the start; what lies beyond is ignored.
    // Lines that are neither blank, a comment nor a key with its number (a damaged or binary file) are counted
    // and named in one line; the keys they held keep the built-in values.
    char line[k_CfgLineLimit];
    int unread = 0;
    int firstUnread = 0;
    int lineNumber = 0;
    for (long at = std::ftell(file); at < k_CfgFileLimit && std::fgets(line, sizeof(line), file) != nullptr;) {
        const long next = std::ftell(file);
        ++lineNumber;
        const bool text = static_cast<long>(std::strlen(line)) == next - at;  // no NUL byte inside
        // A key this game does not know, with its number, is no damage: it is passed over without a word.
        char key[k_CfgKeyLimit + 1] = {};
        float value = 0.0f;
        const bool shaped = text && (IsBlankOrComment(line) || SplitLine(line, key, value));
        if (!shaped && unread++ == 0) firstUnread = lineNumber;
        ParseLine(line);
        at = next;
    }
    if (unread > 0) {
        std::fprintf(stderr, "%s: %d line%s not understood (the first is line %d); they are ignored\n", path, unread,
                     unread == 1 ? "" : "s", firstUnread);
    }
    if (std::ftell(file) >= k_CfgFileLimit && std::fgetc(file) != EOF) {
        std::fprintf(stderr, "%s: longer than %ld bytes; the rest is ignored\n", path, k_CfgFileLimit);
    }
    std::fclose(file);
    return 1;
}

int CFG::Parse() {
    char path[k_MaxPath];
    const char* folder = _thePath != nullptr ? _thePath : "";
    const int written = folder[0] != '\0' ? std::snprintf(path, sizeof(path), "%s/%s", folder, k_SettingsFile)
                                          : std::snprintf(path, sizeof(path), "%s", k_SettingsFile);
    if (written < 0 || static_cast<size_t>(written) >= sizeof(path)) {
        ReportNoSettings();
        return 0;
    }
    return ParseFile(path);
}

void GetConfigFilePath(char*, const char*) {}
