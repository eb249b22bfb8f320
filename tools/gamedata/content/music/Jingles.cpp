/*
 * Composes the short pieces, each in a function that takes no outside state. Every one follows the
 * same path: set tempo, length and seed, fill one local part per voice, then hand the parts to
 * Keep, which moves them into the song. Chords are given as scale degrees of the piece's key, so
 * the same helpers serve major and minor. Notes written out by hand use beats from the start of
 * the song.
 */
#include "content/music/Jingles.h"

#include <cstddef>
#include <initializer_list>

#include "content/music/Composer.h"

using music::Key;
using music::Note;
using music::Part;
using music::Voice;

namespace {

constexpr int k_CrashPitch = 60;

// Moves the parts that have notes into the song in the order listed and drops the others. The
// caller's parts are spent afterwards, so this has to come after the last note is added.
void Keep(music::Song& song, std::initializer_list<Part*> parts) {
    for (Part* p : parts)
        if (!p->notes.empty()) song.parts.push_back(std::move(*p));
}

}  // namespace

// A riser into one big hit on A minor, left to ring: two bars at 132 bpm.
music::Song Sting() {
    const Key key{57, music::k_MinorScale};
    music::Song song;
    song.bpm = 132.0;
    song.lengthBeats = 8.0;
    song.seed = 0x5a000000u;
    Part riser{Voice::Riser, 0.4f}, snare{Voice::Snare, 0.5f}, kick{Voice::Kick, 1.0f}, crash{Voice::Crash, 0.3f};
    Part bass{Voice::Bass, 0.6f}, pad{Voice::Pad, 0.4f}, lead{Voice::Lead, 0.35f, 0.0f, 0.4f},
        bell{Voice::Bell, 0.25f, -0.3f};
    // The riser fills beats 0 to 2, and the kick, crash, bass, pad, lead and bell all enter on
    // beat 2; moving the hit means changing every one of those starts.
    riser.notes.push_back(Note{0.0, 2.0, k_CrashPitch});
    music::AddSteps(snare, "o.o.x.xxxxxx....", 0);
    kick.notes.push_back(Note{2.0, 0.1, 36});
    crash.notes.push_back(Note{2.0, 0.5, k_CrashPitch});
    // Degree -7 is the tonic an octave down, 57 - 12 = 45. Bass and pad stop at beat 7, a beat
    // before the song's length ends.
    bass.notes.push_back(Note{2.0, 5.0, key.Pitch(-7)});
    for (int octave : {0, 1})
        for (int degree : music::ChordDegrees(0, false))
            pad.notes.push_back(Note{2.0, 5.0, key.Pitch(degree) + 12 * octave});
    lead.notes.push_back(Note{2.0, 4.5, key.Pitch(7)});
    bell.notes.push_back(Note{2.0, 1.0, key.Pitch(14)});
    bell.notes.push_back(Note{2.5, 1.0, key.Pitch(11)});
    Keep(song, {&riser, &snare, &kick, &crash, &bass, &pad, &lead, &bell});
    return song;
}

// Pads through Am – F – C – G with a bell picking the chords, soft hats and no kick: eight bars at 100 bpm.
music::Song QuietLoop() {
    const Key key{57, music::k_MinorScale};
    // In A minor, degrees 0, 5, 2 and 6 are the roots A, F, C and G. The eight bars go through
    // them twice.
    constexpr int k_Chords[4] = {0, 5, 2, 6};
    music::Song song;
    song.bpm = 100.0;
    song.lengthBeats = 8 * music::k_BeatsPerBar;
    song.seed = 0x5a000002u;
    Part pad{Voice::Pad, 0.45f}, bell{Voice::Bell, 0.2f, -0.3f, 0.45f}, hat{Voice::ClosedHat, 0.1f, 0.3f};
    Part bass{Voice::Bass, 0.35f};
    for (int bar = 0; bar < 8; ++bar) {
        const int chord = k_Chords[bar % 4];
        music::AddPadChord(pad, key, chord, bar, 4.0, 0, true, 0.7f);
        // Sevenths are asked for here as in the pad, so '3' plays the chord's seventh and not the
        // root an octave up.
        music::AddArpeggioBar(bell, key, chord, "0...2...1...3...", bar, 1, true);
        // Two notes a bar, each held for eight steps: 8 * 0.25 * 0.92 = 1.84 beats.
        music::AddBassBar(bass, key, chord, "R-------R-------", bar, -1);
        // The hats stay out of the first two bars, so the loop opens on pad, bell and bass alone.
        if (bar >= 2) music::AddSteps(hat, "..o...o...o...o.", bar);
    }
    Keep(song, {&pad, &bell, &hat, &bass});
    return song;
}

// Four bars at 132 bpm in C major: a rising call over a snare roll, an answer, and the last chord held.
music::Song RaceWonFanfare() {
    const Key key{60, music::k_MajorScale};
    music::Song song;
    song.bpm = 132.0;
    // The two beats after the fourth bar leave room for the ending: the last call note runs from
    // beat 12 to 17.5 and the last pad chord from 12 to 18.
    song.lengthBeats = 4 * music::k_BeatsPerBar + 2.0;
    song.seed = 0x5a000003u;
    Part lead{Voice::Lead, 0.4f, 0.0f, 0.25f}, square{Voice::Square, 0.3f, -0.2f}, pad{Voice::Pad, 0.35f};
    Part bass{Voice::Bass, 0.55f}, kick{Voice::Kick, 1.0f}, snare{Voice::Snare, 0.45f}, crash{Voice::Crash, 0.28f};
    // degrees of C major from C4: G3 C4 E4 | G4 — | E4 G4 A4 B4 | C5 held
    const std::vector<Note> call = {
        {0.0, 0.4, key.Pitch(-3)}, {0.5, 0.4, key.Pitch(0)},  {1.0, 0.4, key.Pitch(2)},  {1.5, 2.3, key.Pitch(4)},
        {4.0, 0.4, key.Pitch(2)},  {4.5, 0.4, key.Pitch(4)},  {5.0, 0.4, key.Pitch(5)},  {5.5, 0.4, key.Pitch(6)},
        {6.0, 1.8, key.Pitch(7)},  {8.0, 0.9, key.Pitch(5)},  {9.0, 0.9, key.Pitch(6)},  {10.0, 0.4, key.Pitch(7)},
        {10.5, 0.4, key.Pitch(8)}, {11.0, 0.9, key.Pitch(9)}, {12.0, 5.5, key.Pitch(7)},
    };
    music::AddPhrase(lead, call, 0);
    music::AddPhrase(square, call, 0, 1, 1, 12);
    constexpr int k_Chords[4] = {0, 3, 4, 0};
    // The chords are C, F, G and C again. In the last bar the pad gets six beats, while the bass
    // stops after 3.68 because AddBassBar cannot hold past its bar.
    for (int bar = 0; bar < 4; ++bar) {
        music::AddPadChord(pad, key, k_Chords[bar], bar, bar == 3 ? 6.0 : 4.0, 0, false);
        music::AddBassBar(bass, key, k_Chords[bar], bar == 3 ? "R---------------" : "R.R.R.R.O.O.F.F.", bar, -1);
    }
    music::AddSteps(snare, "o.o.o.o.oooooooo", 0);
    music::AddSteps(snare, "....x.......x...", 1, 2);
    music::AddSteps(kick, "x...x...x...x...", 1, 2);
    music::AddSteps(kick, "x...............", 3);
    // The crashes mark beat 4, where the answer starts, and beat 12, where the held chord starts.
    for (int bar : {1, 3}) crash.notes.push_back(Note{bar * 4.0, 0.5, k_CrashPitch});
    Keep(song, {&lead, &square, &pad, &bass, &kick, &snare, &crash});
    return song;
}

// Sixteen laid-back bars at 112 bpm: the first in F major, the second (the one that plays) in A minor with
// sevenths. A groove, then a melody over it.
music::Song SummaryTheme(bool second) {
    // `second` picks key, chords, sevenths, seed, arpeggio pattern and the voice of the keys
    // together. The roots are A, D, G and C in A minor, or F, D, B flat and C in F major.
    const Key key = second ? Key{57, music::k_MinorScale} : Key{53, music::k_MajorScale};
    const std::vector<int> chords = second ? std::vector<int>{0, 3, 6, 2} : std::vector<int>{0, 5, 3, 4};
    music::Song song;
    song.bpm = 112.0;
    song.lengthBeats = 16 * music::k_BeatsPerBar;
    song.seed = second ? 0x5a000005u : 0x5a000004u;
    Part kick{Voice::Kick, 0.9f}, clap{Voice::Clap, 0.28f, 0.1f}, hat{Voice::ClosedHat, 0.16f, 0.3f};
    Part bass{Voice::Bass, 0.5f, 0.0f, 0.0f, 0.4f}, pad{Voice::Pad, 0.32f, 0.0f, 0.0f, 0.4f};
    Part keys{second ? Voice::Bell : Voice::Pluck, 0.2f, -0.3f, 0.4f}, lead{Voice::Lead, 0.32f, 0.15f, 0.35f};
    for (int bar = 0; bar < 16; ++bar) {
        const int chord = chords[static_cast<size_t>(bar % 4)];
        music::AddPadChord(pad, key, chord, bar, 4.0, 0, second, 0.7f);
        music::AddArpeggioBar(keys, key, chord, second ? "0..2..1.3..2..1." : "0.1.2.1.3.2.1.2.", bar, 1, second);
        // Bars 0 and 1 have pad and keys only; drums and bass join from bar 2.
        if (bar < 2) continue;
        music::AddSteps(kick, "x.......x.x.....", bar);
        music::AddSteps(clap, "....x.......x...", bar);
        music::AddSteps(hat, "..x...x...x..xx.", bar);
        music::AddBassBar(bass, key, chord, "R-.R-.F.R-.R-.O.", bar, -1);
    }
    // The melody enters at bar 8 as two phrases of four bars, one chord a bar. Each has its own
    // rhythm and seed, so the second is a fresh tune and not a repeat. Melody counts from beat 0,
    // hence the bar offset given to AddPhrase.
    for (int phrase = 0; phrase < 2; ++phrase)
        music::AddPhrase(
            lead,
            music::Melody(key, chords, phrase ? "x---x.x.x---..x.x-----x.x-------" : "x-x-x---x.x.x---x-x-x---x-------",
                          5, 12, song.seed + static_cast<uint32_t>(phrase)),
            8 + 4 * phrase);
    Keep(song, {&kick, &clap, &hat, &bass, &pad, &keys, &lead});
    return song;
}
