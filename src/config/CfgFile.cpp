// Reading "Zentrix5.cfg".
#include "config/CfgFile.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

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
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        ReportNoSettings();
        return 0;
    }
    char line[k_CfgLineLimit];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        ParseLine(line);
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
