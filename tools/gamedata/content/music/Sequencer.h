// A small sequencer for the game's music: a song is a tempo and parts, each part one instrument playing notes
// timed in beats; Render turns it into 16-bit stereo PCM. Bars are four beats of sixteen steps, and a bar of
// drums or a phrase of notes can be written once and laid down on as many bars as it plays.
#pragma once

#include <cstdint>
#include <vector>

namespace music {

enum class Voice {
    Kick,  // drums: pitch is ignored
    Snare,
    Clap,
    ClosedHat,
    OpenHat,
    Crash,
    Riser,  // a noise sweep over the note's length
    Bass,   // pitched: MIDI note numbers, 69 = A 440 Hz
    Pluck,  // short bright notes, for arpeggios
    Lead,
    Pad,     // slow chords
    Tom,     // a tuned drum: pitch sets its note
    Square,  // a hollow, reedy lead, two detuned pulse waves
    Bell,    // a struck bell: bright at first, ringing on after the note
};

struct Note {
    double beat = 0.0;     // start, in beats from the start of the song (or of the bar, in a phrase)
    double length = 0.25;  // beats
    int pitch = 60;
    float velocity = 1.0f;  // 0-1
};

struct Part {
    Voice voice = Voice::Kick;
    float gain = 1.0f;
    float pan = 0.0f;   // −1 left … 1 right
    float echo = 0.0f;  // how much goes to the song's echo (three sixteenths, bouncing left and right)
    float duck = 0.0f;  // how far the part dips on each kick, 0-1: the pumping of dance music
    std::vector<Note> notes{};
};

struct Song {
    double bpm = 128.0;
    double lengthBeats = 0.0;  // the music ends here, with a short fade
    uint32_t seed = 1;         // the noise of the drums; the same song always gives the same samples
    double loudness = 1.0;     // the peak, as a fraction of the rendered peak just under full scale
    std::vector<Part> parts{};

    double SecondsPerBeat() const { return 60.0 / bpm; }
    double Seconds() const { return lengthBeats * SecondsPerBeat(); }
};

constexpr int k_BeatsPerBar = 4;
constexpr int k_StepsPerBar = 16;

// Steps written as text, sixteen a bar ('x' a hit, 'o' a soft hit, anything else a rest); a text longer than a
// bar runs on into the next bars. The pattern starts at `firstBar` and is laid down `repeats` times.
void AddSteps(Part& part, const char* steps, int firstBar, int repeats = 1, int pitch = 60);

// A phrase whose note beats count from its first bar, laid down `repeats` times, `phraseBars` apart,
// transposed by `transpose` semitones.
void AddPhrase(Part& part, const std::vector<Note>& phrase, int firstBar, int repeats = 1, int phraseBars = 1,
               int transpose = 0);

// Notes struck together from `beat`, one per pitch.
void AddChord(Part& part, double beat, double length, const std::vector<int>& pitches, float velocity = 1.0f);

struct Pcm {
    int sampleRate = 0;
    std::vector<int16_t> stereo{};  // interleaved left, right
    int Frames() const { return static_cast<int>(stereo.size() / 2); }
};

// Peaks are brought to just under full scale, times the song's loudness.
Pcm Render(const Song& song, int sampleRate);

}  // namespace music
