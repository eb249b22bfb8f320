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
    // The comparisons are false for a NaN, so it falls back too.
    if (value >= static_cast<float>(lo) && value <= static_cast<float>(hi)) {
        return static_cast<int>(value);
    }
    const float fallback = std::clamp(k_Defaults[index], static_cast<float>(lo), static_cast<float>(hi));
    if (!reported[index]) {
        reported[index] = true;
        std::fprintf(stderr, "%s: %s %g is outside %d..%d; %g is used\n", k_SettingsFile, k_CfgKeys[index].key,
                     static_cast<double>(value), lo, hi, static_cast<double>(fallback));
    }
    return static_cast<int>(fallback);
}

bool CFG::ParseLine(const char* line) {
    while (IsBlank(*line)) {
        ++line;
    }
    if (*line == '/' || *line == '\n' || *line == '\r' || *line == '\0') {
        return false;
    }
    char key[k_CfgKeyLimit + 1] = {};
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
    float value = 0.0f;
    if (std::sscanf(line + keyEnd, "%f", &value) != 1) {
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
    char line[k_CfgLineLimit];
    while (std::ftell(file) < k_CfgFileLimit && std::fgets(line, sizeof(line), file) != nullptr) {
        ParseLine(line);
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
