// CFG: the 75 floating-point settings of "Zentrix5.cfg", read once at start-up and asked for by index
// everywhere (CFG::Get(CFG_NITRO_CAPACITY)). Keys, indices and defaults are the table of ids/CfgKeys.h; a
// missing file or key keeps the default.
//
// File: one "KEY number" a line; leading blanks and tabs are skipped; a line starting with '/' (or empty) is
// ignored; keys are case-sensitive; a later line for the same key wins; a line without a number is ignored.
#pragma once

#include <array>

#include "ids/CfgKeys.h"

constexpr int k_CfgLineLimit = 1024;         // a longer line is read in pieces, each taken as a line
constexpr int k_CfgKeyLimit = 511;           // characters of a key word; a longer word names no key
constexpr long k_CfgFileLimit = 256 * 1024;  // bytes read at most; the settings take a few kilobytes

class CFG {
public:
    // Reads "Zentrix5.cfg" of the application folder: 1 when it was read; 0 when it could not be opened, after
    // the line "Error: readconfig" on standard error.
    static int Parse();
    // The same for any path (Parse builds its path and calls this).
    static int ParseFile(const char* path);
    // One line of the file; true when it set a value.
    static bool ParseLine(const char* line);
    // The value of key index (0-74). No range check: callers pass the named indices.
    static float Get(int index) { return s_values[index]; }
    // The value of key index as an int in lo..hi. A value outside, infinite or not a number (which no int can
    // hold) is named on standard error once and the key's built-in value, brought into lo..hi, is used instead.
    static int GetInt(int index, int lo, int hi);
    // Every value back to its default.
    static void ResetDefaults();

private:
    static std::array<float, CFG_KEY_COUNT> s_values;
};

// Kept empty: the settings path is built inside CFG::Parse.
void GetConfigFilePath(char* out, const char* name);
