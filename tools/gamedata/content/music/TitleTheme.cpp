/*
 * Writes the whole tune out as note data; no audio is rendered here. TitleTheme sets the tempo,
 * length and seed, then the drum, harmony and lead builders each append their finished parts to
 * the same song. They all take their bar numbers from the header's section constants and count
 * four beats to a bar, which keeps the layers in step.
 */
#include "content/music/TitleTheme.h"

#include <array>
#include <cstddef>

using music::AddChord;
using music::AddPhrase;
using music::AddSteps;
using music::Note;
using music::Part;
using music::Voice;

namespace {

// The progression Am – F – C – G, one chord a bar.
struct Chord {
    int bassRoot = 0;
    std::vector<int> pad{};
    std::array<int, 4> arpeggio{};
};

// The pad chords are inverted so that no voice moves more than two semitones between neighbours:
// from Am to F only 64 rises, to 65.
const Chord k_Am{45, {57, 60, 64}, {69, 72, 76, 81}};
const Chord k_F{41, {57, 60, 65}, {65, 69, 72, 77}};
const Chord k_C{48, {55, 60, 64}, {67, 72, 76, 79}};
const Chord k_G{43, {55, 59, 62}, {67, 71, 74, 79}};
const Chord* const k_Progression[4] = {&k_Am, &k_F, &k_C, &k_G};

// Spans groove and hook, bars 1 to 8. The hook must start a multiple of four bars after the
// groove, or its melody no longer meets Am first.
constexpr int k_GrooveBars = k_TitleBuildBar - k_TitleGrooveBar;  // 8
constexpr int k_CrashPitch = 60;

// Eighths on the root with an octave jump and a fifth, the drive under the whole tune.
void AddBassBar(Part& bass, int bar, int root, int beatsFrom = 0, int beats = 4) {
    // One offset in semitones per eighth of a bar, so beatsFrom + beats must not exceed 4.
    constexpr int k_Shape[8] = {0, 0, 12, 0, 0, 0, 12, 7};
    // Starting at beat 2 also starts halfway through the shape: root 43 then gives 43, 43, 55, 50.
    for (int e = beatsFrom * 2; e < (beatsFrom + beats) * 2; ++e)
        bass.notes.push_back(Note{bar * 4.0 + e * 0.5, 0.42, root + k_Shape[e], e % 2 ? 0.8f : 1.0f});
}

// Sixteen sixteenths, each 0.2 of a beat long in a 0.25 slot, with the first of every four
// accented. Am begins 69, 72, 76, 81, 76, 72.
void AddArpeggioBar(Part& pluck, int bar, const std::array<int, 4>& tones) {
    constexpr int k_Order[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
    for (int s = 0; s < 16; ++s)
        pluck.notes.push_back(
            Note{bar * 4.0 + s * 0.25, 0.2, tones[static_cast<size_t>(k_Order[s])], s % 4 ? 0.7f : 1.0f});
}

// The hook: four bars over Am – F – C – G.
const std::vector<Note> k_Hook = {
    {0.0, 0.7, 69},   {0.75, 0.7, 72},  {1.5, 0.45, 76},  {2.0, 0.45, 74},  {2.5, 0.45, 72}, {3.0, 0.9, 76},
    {4.0, 0.7, 77},   {4.75, 0.7, 76},  {5.5, 0.45, 72},  {6.0, 1.4, 69},   {7.5, 0.45, 72}, {8.0, 0.7, 79},
    {8.75, 0.7, 76},  {9.5, 0.45, 72},  {10.0, 0.45, 74}, {10.5, 0.45, 76}, {11.0, 0.9, 79}, {12.0, 0.7, 74},
    {12.75, 0.7, 71}, {13.5, 0.45, 67}, {14.0, 0.45, 69}, {14.5, 0.45, 71}, {15.0, 0.9, 74},
};

// The run up into the last chord, over F then G.
const std::vector<Note> k_Run = {
    {0.0, 0.45, 69}, {0.5, 0.45, 72}, {1.0, 0.45, 76}, {1.5, 0.45, 77},
    {2.0, 0.45, 79}, {2.5, 0.45, 81}, {3.0, 0.45, 79}, {3.5, 0.45, 83},
};

Part Drums(Voice voice, float gain, float pan = 0.0f) { return Part{voice, gain, pan}; }

void AddDrums(music::Song& song) {
    Part kick = Drums(Voice::Kick, 1.0f);
    AddSteps(kick, "x...x...x...x...", k_TitleGrooveBar, k_GrooveBars);
    AddSteps(kick, "x...x...x.x.x.x.", k_TitleBuildBar);
    AddSteps(kick, "x...............", k_TitleHitBar);

    Part snare = Drums(Voice::Snare, 0.5f);
    AddSteps(snare, "........o.o.oxxx", k_TitleIntroBar);
    AddSteps(snare, "....x.......x...", k_TitleGrooveBar, 3);
    // The fourth groove bar gets its own fill, leading into the hook.
    AddSteps(snare, "....x.......xoxx", k_TitleGrooveBar + 3);
    AddSteps(snare, "....x.......x...", k_TitleHookBar, 4);
    AddSteps(snare, "....x...x.x.xxxx", k_TitleBuildBar);

    Part clap = Drums(Voice::Clap, 0.3f, 0.1f);
    AddSteps(clap, "....x.......x...", k_TitleHookBar, 4);

    Part hats = Drums(Voice::ClosedHat, 0.2f, 0.3f);
    AddSteps(hats, "..x...x...x...x.", k_TitleGrooveBar, 4);
    // Five bars, one more than the clap and open hat, so the closed hats carry on through the
    // build.
    AddSteps(hats, "o.x.o.x.o.x.o.x.", k_TitleHookBar, 5);

    Part openHat = Drums(Voice::OpenHat, 0.16f, -0.3f);
    AddSteps(openHat, "..............x.", k_TitleHookBar, 4);

    Part crash = Drums(Voice::Crash, 0.22f, -0.2f);
    for (int bar : {k_TitleGrooveBar, k_TitleHookBar, k_TitleHitBar})
        crash.notes.push_back(Note{bar * 4.0, 0.5, k_CrashPitch});

    Part riser = Drums(Voice::Riser, 0.35f);
    riser.notes.push_back(Note{k_TitleIntroBar * 4.0, 4.0, k_CrashPitch});
    // Four beats from bar 9, ending on beat 40, where the last chord strikes.
    riser.notes.push_back(Note{(k_TitleBuildBar)*4.0, 4.0, k_CrashPitch, 0.7f});

    // Pointers, because the elements of an initializer list are const and Parts held there would
    // be copied rather than moved.
    for (Part* p : {&kick, &snare, &clap, &hats, &openHat, &crash, &riser}) song.parts.push_back(std::move(*p));
}

void AddHarmony(music::Song& song) {
    Part bass{Voice::Bass, 0.55f, 0.0f, 0.0f, 0.5f};
    Part pad{Voice::Pad, 0.35f, 0.0f, 0.0f, 0.6f};
    Part pluck{Voice::Pluck, 0.24f, -0.35f, 0.35f, 0.4f};

    AddChord(pad, k_TitleIntroBar * 4.0, 4.0, k_Am.pad, 0.7f);
    for (int i = 0; i < k_GrooveBars; ++i) {
        const int bar = k_TitleGrooveBar + i;
        const Chord& c = *k_Progression[i % 4];
        AddBassBar(bass, bar, c.bassRoot);
        AddChord(pad, bar * 4.0, 4.0, c.pad);
        AddArpeggioBar(pluck, bar, c.arpeggio);
    }
    // The build bar changes chord halfway, F for two beats and then G, to match the lead's run.
    AddBassBar(bass, k_TitleBuildBar, k_F.bassRoot, 0, 2);
    AddBassBar(bass, k_TitleBuildBar, k_G.bassRoot, 2, 2);
    AddChord(pad, k_TitleBuildBar * 4.0, 2.0, k_F.pad);
    AddChord(pad, k_TitleBuildBar * 4.0 + 2.0, 2.0, k_G.pad);

    // The last chord: the root an octave down, the chord with its octave on top.
    bass.notes.push_back(Note{k_TitleHitBar * 4.0, 3.5, k_Am.bassRoot - 12});
    AddChord(pad, k_TitleHitBar * 4.0, 3.5, {57, 60, 64, 69});

    for (Part* p : {&bass, &pad, &pluck}) song.parts.push_back(std::move(*p));
}

void AddLead(music::Song& song) {
    Part lead{Voice::Lead, 0.4f, 0.1f, 0.3f};
    // The phrase's times count from its own start, so its 16 beats fill bars 5 to 8 and the run
    // follows at bar 9.
    AddPhrase(lead, k_Hook, k_TitleHookBar);
    AddPhrase(lead, k_Run, k_TitleBuildBar);
    lead.notes.push_back(Note{k_TitleHitBar * 4.0, 3.0, 81});
    song.parts.push_back(std::move(lead));
}

}  // namespace

// Must not be called during static initialization elsewhere: the chords and phrases are global
// vectors that may not be filled yet.
music::Song TitleTheme() {
    music::Song song;
    song.bpm = k_TitleThemeBpm;
    // Eleven bars of four make 44 beats, and 44 × 60 / 132 = 20 seconds.
    song.lengthBeats = k_TitleThemeBars * music::k_BeatsPerBar;
    song.seed = 0x5a3e7001u;
    AddDrums(song);
    AddHarmony(song);
    AddLead(song);
    return song;
}
