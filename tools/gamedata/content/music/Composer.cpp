/*
 * Turns scale degrees and sixteen-step patterns into timed notes. The bar functions append to the
 * caller's part, while Melody returns a phrase counted from beat 0 for the caller to place.
 * Harmony is worked out in degrees, which may run below 0 or above 6, and becomes MIDI pitch only
 * through Key::Pitch. Melody has Walk draw a motif, copies it over the later chords and then
 * converts the result. Its randomness comes from the seed alone, so equal arguments give equal
 * notes.
 */
#include "content/music/Composer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace music {

namespace {

constexpr double k_Step = 0.25;    // beats
constexpr double k_Legato = 0.92;  // of a note's steps that it sounds

// Rounds down where plain division rounds towards zero: -1 / 7 gives -1 and -8 / 7 gives -2.
// Key::Pitch relies on this to keep its scale index within 0 to 6 for degrees below the tonic.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

char StepAt(std::string_view steps, int s) {
    return steps.empty() ? '.' : steps[static_cast<size_t>(s) % steps.size()];
}

// How many steps a note started at step s lasts: itself and the holds after it.
int HeldSteps(std::string_view steps, int s, int limit) {
    // StepAt wraps, so `limit` is what stops a hold from running on into the pattern's next
    // repeat.
    int n = 1;
    while (s + n < limit && StepAt(steps, s + n) == '-') ++n;
    return n;
}

class Dice {
public:
    // Seed 0 becomes 1, so those two seeds give the same draws.
    explicit Dice(uint32_t seed) : m_state(seed ? seed : 1u) {}
    int Below(int n) {
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few draws, so eight are dropped before the
        // remainder is taken. `n` must be above zero.
        return static_cast<int>((m_state >> 8) % static_cast<uint32_t>(n));
    }

private:
    uint32_t m_state = 1;
};

// The chord tone (as a degree) nearest `degree`, within [low, high].
int NearestChordTone(int degree, const std::vector<int>& chord, int low, int high) {
    // With no chord tone in the range, the degree comes back unchanged. The strict comparison
    // below gives a tie to the lower tone: degree 3 over {0, 2, 4} yields 2.
    int best = degree, distance = 1000;
    for (int d = low; d <= high; ++d) {
        const bool tone = std::any_of(chord.begin(), chord.end(), [&](int c) { return ((d - c) % 7 + 7) % 7 == 0; });
        if (tone && std::abs(d - degree) < distance) best = d, distance = std::abs(d - degree);
    }
    return best;
}

struct MelodyNote {
    int step = 0;  // from the start of the phrase
    int steps = 1;
    int degree = 0;
};

// Notes of `bars` bars starting at bar `firstBar` of the rhythm, degrees walked from `start`.
std::vector<MelodyNote> Walk(const std::vector<int>& chords, std::string_view rhythm, int firstBar, int bars, int start,
                             int low, int high, Dice& dice) {
    constexpr int k_Moves[] = {-2, -1, -1, 1, 1, 2, 0, -3, 3};
    std::vector<MelodyNote> notes;
    int degree = start;
    const int from = firstBar * k_StepsPerBar, to = (firstBar + bars) * k_StepsPerBar;
    for (int s = from; s < to; ++s) {
        if (StepAt(rhythm, s) != 'x') continue;
        const std::vector<int> chord =
            ChordDegrees(chords[static_cast<size_t>(s / k_StepsPerBar) % chords.size()], false);
        // On a beat the degree drifts by at most one and then snaps to the chord; between beats it
        // moves freely by up to three.
        if (s % 4 == 0)
            degree = NearestChordTone(degree + dice.Below(3) - 1, chord, low, high);
        else
            degree += k_Moves[dice.Below(9)];
        // A step past an edge is mirrored back inside: with low 5, degree 3 becomes 7. The clamp
        // below covers a range too narrow for that.
        if (degree < low) degree = low + (low - degree);
        if (degree > high) degree = high - (degree - high);
        notes.push_back(MelodyNote{s, HeldSteps(rhythm, s, to), std::clamp(degree, low, high)});
    }
    return notes;
}

}  // namespace

int Key::Pitch(int degree) const {
    const int octave = FloorDiv(degree, 7);
    // Degree -1 lies in octave -1 at index 6, so with tonic 57 and the default steps it is 57 - 12
    // + 10 = 55.
    return tonic + 12 * octave + steps[static_cast<size_t>(degree - 7 * octave)];
}

std::vector<int> ChordDegrees(int rootDegree, bool seventh) {
    std::vector<int> d = {rootDegree, rootDegree + 2, rootDegree + 4};
    if (seventh) d.push_back(rootDegree + 6);
    return d;
}

void AddBassBar(Part& bass, const Key& key, int chordDegree, const char* steps, int bar, int octave) {
    const std::string_view text(steps);
    const int root = key.Pitch(chordDegree) + 12 * octave;
    for (int s = 0; s < k_StepsPerBar; ++s) {
        int pitch = 0;
        switch (StepAt(text, s)) {
            case 'R':
                pitch = root;
                break;
            case 'O':
                pitch = root + 12;
                break;
            case 'F':
                pitch = key.Pitch(chordDegree + 4) + 12 * octave;
                break;
            case 'T':
                pitch = key.Pitch(chordDegree + 2) + 12 * octave;
                break;
            default:
                // A hold also lands here, since the note before it has already counted it in
                // HeldSteps.
                continue;
        }
        // Holds end with the bar: a '-' on the first step of a bar is silent.
        const int held = HeldSteps(text, s, k_StepsPerBar);
        bass.notes.push_back(Note{bar * 4.0 + s * k_Step, held * k_Step * k_Legato, pitch, s % 4 ? 0.8f : 1.0f});
    }
}

void AddArpeggioBar(Part& part, const Key& key, int chordDegree, const char* steps, int bar, int octave, bool seventh) {
    const std::string_view text(steps);
    const std::vector<int> chord = ChordDegrees(chordDegree, seventh);
    for (int s = 0; s < k_StepsPerBar; ++s) {
        const char c = StepAt(text, s);
        if (c < '0' || c > '3') continue;
        const int index = c - '0';
        // Without the seventh the chord has three tones, so '3' falls back to the root seven
        // degrees up.
        const int degree = index < static_cast<int>(chord.size()) ? chord[static_cast<size_t>(index)] : chordDegree + 7;
        part.notes.push_back(
            Note{bar * 4.0 + s * k_Step, 0.8 * k_Step, key.Pitch(degree) + 12 * octave, s % 4 ? 0.7f : 1.0f});
    }
}

void AddPadChord(Part& pad, const Key& key, int chordDegree, int bar, double beats, int octave, bool seventh,
                 float velocity) {
    for (int degree : ChordDegrees(chordDegree, seventh))
        pad.notes.push_back(Note{bar * 4.0, beats, key.Pitch(degree) + 12 * octave, velocity});
}

std::vector<Note> Melody(const Key& key, const std::vector<int>& chords, const char* rhythm, int low, int high,
                         uint32_t seed) {
    Dice dice(seed);
    const std::string_view text(rhythm);
    const int bars = static_cast<int>(chords.size());
    // `chords` must not be empty. For the range 5 to 12 over chord 0 the middle is 8, and the tie
    // between 7 and 9 starts the walk at 7.
    const int start = NearestChordTone((low + high) / 2, ChordDegrees(chords[0], false), low, high);
    std::vector<MelodyNote> notes = Walk(chords, text, 0, std::min(2, bars), start, low, high, dice);
    const size_t motif = notes.size();
    // The answer: the motif's shape again, moved to the chord it now lies over.
    for (int from = 2; from + 2 <= bars && motif > 0; from += 2) {
        // One shift serves both bars, taken from the first bar's chord: a motif starting on 7
        // moves to 6 over chord 6, a shift of -1.
        const int shift =
            NearestChordTone(notes[0].degree, ChordDegrees(chords[static_cast<size_t>(from)], false), low, high) -
            notes[0].degree;
        for (size_t i = 0; i < motif; ++i) {
            // Copied by value, because push_back may move the vector's storage.
            MelodyNote n = notes[i];
            n.step += from * k_StepsPerBar;
            n.degree = std::clamp(n.degree + shift, low, high);
            notes.push_back(n);
        }
    }
    if (!notes.empty()) {  // close on the last chord's root
        MelodyNote& last = notes.back();
        // The range needs seven degrees to be sure of holding the root; otherwise the last note
        // may stay where it was.
        last.degree = NearestChordTone(last.degree, {chords.back()}, low, high);
    }
    std::vector<Note> out;
    for (const MelodyNote& n : notes)
        out.push_back(
            Note{n.step * k_Step, n.steps * k_Step * k_Legato, key.Pitch(n.degree), n.step % 4 ? 0.85f : 1.0f});
    return out;
}

}  // namespace music
