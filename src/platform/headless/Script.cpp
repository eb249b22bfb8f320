// Reading the headless script: every value is checked against its range, nothing is guessed.
#include "platform/headless/Script.h"

#include <cstring>

namespace platform::headless {

namespace {

// Twice this still fits an int, so adding a press frame and its hold cannot overflow.
constexpr int64_t k_MaxFrame = 100000000;
constexpr int64_t k_MaxSeed = UINT32_MAX;

struct KeyName {
    const char* name;
    Key key;
};

constexpr KeyName k_KeyNames[] = {
    {"up", KEY_UP},         {"down", KEY_DOWN}, {"left", KEY_LEFT},   {"right", KEY_RIGHT},
    {"select", KEY_SELECT}, {"back", KEY_BACK}, {"space", KEY_SPACE}, {"c", KEY_C}};

// A cursor over one option's value.
class Reader {
public:
    // Keeps only the pointer, so the text must outlive the reader and end in a null character,
    // which is where every scan stops.
    explicit Reader(const char* text) : m_at(text) {}

    // Reads an optional minus and decimal digits, leaving the cursor on the first character after
    // them. On failure the cursor may already have moved, so callers give up instead of trying
    // another form.
    bool Number(int64_t min, int64_t max, int64_t& out) {
        const bool negative = *m_at == '-';
        if (negative) ++m_at;
        if (*m_at < '0' || *m_at > '9') return false;
        int64_t value = 0;
        while (*m_at >= '0' && *m_at <= '9') {
            value = value * 10 + (*m_at++ - '0');
            // Checked after each digit, so value is at most 4294967296 before the next
            // multiplication by ten and cannot overflow 64 bits, however many digits follow.
            if (value > k_MaxSeed + 1) return false;  // far past every range here
        }
        out = negative ? -value : value;
        return out >= min && out <= max;
    }
    // Leaves out untouched on failure. The cast loses nothing as long as the caller's range lies
    // within int.
    bool Number(int64_t min, int64_t max, int& out) {
        int64_t value = 0;
        if (!Number(min, max, value)) return false;
        out = static_cast<int>(value);
        return true;
    }
    bool Skip(char separator) {
        if (*m_at != separator) return false;
        ++m_at;
        return true;
    }
    bool AtEnd() const { return *m_at == '\0'; }
    const char* Rest() const { return m_at; }

private:
    const char* m_at = nullptr;
};

// Frames start at 1 because EndFrame increments its counter before it looks for scripted events;
// an entry for frame 0 would never match.
bool ParseFrame(Reader& in, int& frame) { return in.Number(1, k_MaxFrame, frame) && in.Skip(':'); }

// Ends a tap or key value. With nothing left, hold keeps its default of 1; "12:100,50,3" instead
// gives a press at frame 12 and a release at frame 15.
bool ParseHold(Reader& in, int& hold) {
    if (in.AtEnd()) return true;
    return in.Skip(',') && in.Number(1, k_MaxFrame, hold) && in.AtEnd();
}

bool ParseTap(const char* text, Script& script) {
    Reader in(text);
    ScriptedTap tap;
    if (!ParseFrame(in, tap.frame) || !in.Number(0, k_PictureWidth - 1, tap.x) || !in.Skip(',') ||
        !in.Number(0, k_PictureHeight - 1, tap.y) || !ParseHold(in, tap.hold))
        return false;
    script.taps.push_back(tap);
    return true;
}

// The name runs up to a comma or the end of the text: "5:left,10" gives length 4, and a second
// reader starts at ",10" for the hold.
bool ParseKey(const char* text, Script& script) {
    Reader in(text);
    ScriptedKey key;
    if (!ParseFrame(in, key.frame)) return false;
    const char* name = in.Rest();
    const size_t length = std::strcspn(name, ",");
    // Lengths are compared first, so a mere prefix such as "s" matches neither "select" nor
    // "space".
    for (const KeyName& known : k_KeyNames)
        if (std::strlen(known.name) == length && std::strncmp(known.name, name, length) == 0) key.key = known.key;
    if (key.key == KEY_NONE) return false;
    Reader after(name + length);
    if (!ParseHold(after, key.hold)) return false;
    script.keys.push_back(key);
    return true;
}

bool ParseFocus(const char* text, Script& script) {
    Reader in(text);
    ScriptedFocus focus;
    if (!ParseFrame(in, focus.frame) || !in.Number(0, 1, focus.gain) || !in.AtEnd()) return false;
    script.focus.push_back(focus);
    return true;
}

bool ParseTilt(const char* text, Script& script) {
    Reader in(text);
    ScriptedTilt tilt;
    if (!ParseFrame(in, tilt.frame)) return false;
    // The comma is required only before the second and third values.
    for (int axis = 0; axis < 3; ++axis) {
        int value = 0;
        if ((axis > 0 && !in.Skip(',')) || !in.Number(k_JoystickAxisMin, k_JoystickAxisMax, value)) return false;
        tilt.axes[axis] = value;
    }
    if (!in.AtEnd()) return false;
    script.tilts.push_back(tilt);
    return true;
}

bool ParseSave(const char* text, Script& script) {
    Reader in(text);
    ScriptedSave save;
    if (!ParseFrame(in, save.frame) || in.AtEnd()) return false;
    // The rest is taken verbatim, so a path may itself contain commas and colons.
    save.path = in.Rest();
    script.saves.push_back(save);
    return true;
}

// Repeating this option replaces the earlier count, whereas taps, keys, focus changes, tilts and
// saves accumulate.
bool ParseFrames(const char* text, Script& script) {
    Reader in(text);
    return in.Number(1, k_MaxFrame, script.frames) && in.AtEnd();
}

bool ParseSeed(const char* text, Script& script) {
    Reader in(text);
    // Read in 64 bits because the upper half of the seed range does not fit an int.
    int64_t seed = 0;
    if (!in.Number(0, k_MaxSeed, seed) || !in.AtEnd()) return false;
    script.seed = static_cast<uint32_t>(seed);
    return true;
}

bool ParseAppDir(const char* text, Script& script) {
    if (!*text) return false;
    // Trailing slashes are dropped, but a lone "/" stays: "/data//" becomes "/data".
    script.appDir = text;
    while (script.appDir.size() > 1 && script.appDir.back() == '/') script.appDir.pop_back();
    return true;
}

// The form is the text shown to the user when a value is absent or rejected.
struct Option {
    const char* name;
    bool (*parse)(const char* value, Script& script);
    const char* form;
};

constexpr Option k_Options[] = {
    {"--frames", ParseFrames, "N (1 or more)"},
    {"--seed", ParseSeed, "S (0-4294967295)"},
    {"--tap", ParseTap, "F:X,Y[,HOLD] (X 0-479, Y 0-319)"},
    {"--key", ParseKey, "F:NAME[,HOLD] (up, down, left, right, select, back, space, c)"},
    {"--focus", ParseFocus, "F:0 or F:1"},
    {"--tilt", ParseTilt, "F:A0,A1,A2 (each -32768-32767)"},
    {"--save", ParseSave, "F:PATH"},
    {"--appdir", ParseAppDir, "DIR"},
};

}  // namespace

// Options are applied from left to right, so after a failure the script still holds those already
// accepted.
bool ParseScript(int argc, char** argv, Script& script, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const Option* option = nullptr;
        for (const Option& known : k_Options)
            if (std::strcmp(argv[i], known.name) == 0) option = &known;
        if (!option) {
            error = std::string("unknown option '") + argv[i] + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(option->name) + " needs a value: " + option->form;
            return false;
        }
        // The next argument is the value whatever it looks like: "--frames --seed" is reported as
        // a bad value for --frames.
        ++i;
        if (!option->parse(argv[i], script)) {
            error = std::string("bad value '") + argv[i] + "' for " + option->name + ": " + option->form;
            return false;
        }
    }
    return true;
}

}  // namespace platform::headless
