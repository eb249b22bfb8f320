// Writing songs in terms of a key and its chords: bass lines, arpeggios and pads from step patterns over the
// chord of each bar, and melodies drawn from the chords with a seed, a motif answered a step away. The race
// tracks and the jingles are written with it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/music/Sequencer.h"

namespace music {

// A key: its tonic as a MIDI note and the seven steps of its scale in semitones.
struct Key {
    int tonic = 57;
    std::array<int, 7> steps{0, 2, 3, 5, 7, 8, 10};

    // The MIDI note of scale degree `degree`: 0 the tonic, 7 the octave above, −1 the step below.
    int Pitch(int degree) const;
};

inline constexpr std::array<int, 7> k_MajorScale{0, 2, 4, 5, 7, 9, 11};
inline constexpr std::array<int, 7> k_MinorScale{0, 2, 3, 5, 7, 8, 10};
inline constexpr std::array<int, 7> k_DorianScale{0, 2, 3, 5, 7, 9, 10};
inline constexpr std::array<int, 7> k_MixolydianScale{0, 2, 4, 5, 7, 9, 10};
inline constexpr std::array<int, 7> k_PhrygianDominantScale{0, 1, 4, 5, 7, 8, 10};
inline constexpr std::array<int, 7> k_HarmonicMinorScale{0, 2, 3, 5, 7, 8, 11};

// A chord of the key: the scale degrees of its root, third and fifth, and its seventh when asked.
std::vector<int> ChordDegrees(int rootDegree, bool seventh);

// Step patterns, sixteen characters a bar, starting at `bar`; a shorter pattern repeats to fill the bar.
// Bass: 'R' the chord's root, 'O' its octave, 'F' its fifth, 'T' its third, '-' holds the note before.
void AddBassBar(Part& bass, const Key& key, int chordDegree, const char* steps, int bar, int octave);
// Arpeggio: '0'-'3' the chord's tones upward ('3' the root an octave up, or the seventh when asked).
void AddArpeggioBar(Part& part, const Key& key, int chordDegree, const char* steps, int bar, int octave, bool seventh);
// The chord held for `beats` from the start of `bar`.
void AddPadChord(Part& pad, const Key& key, int chordDegree, int bar, double beats, int octave, bool seventh,
                 float velocity = 1.0f);

// A melody over `chords` (one a bar, from bar 0 of the phrase) in `rhythm`: 'x' a note, '-' holding it, anything
// else a rest, sixteen steps a bar, repeating. Notes on the beat take a chord tone; the rest move by step. The
// first two bars are a motif that the next two answer, moved to fit their chords, and the phrase closes on the
// chord's root. Degrees stay within [low, high] of the key.
std::vector<Note> Melody(const Key& key, const std::vector<int>& chords, const char* rhythm, int low, int high,
                         uint32_t seed);

}  // namespace music
