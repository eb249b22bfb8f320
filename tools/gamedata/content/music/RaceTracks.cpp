/*
 * Composes every race track from one row of a style table and a single arrangement shared by all
 * of them. RaceTrack goes through the sections in order; for each bar it adds drums and then
 * harmony, and for sections with a lead it adds the melody once for the whole section. All of this
 * collects in one Band, whose parts are moved into the song at the end. Bars are counted from the
 * start of the song throughout, so the chord cycle does not restart when a section does. A change
 * to the arrangement therefore affects every track, and a change to a row only one.
 */
#include "content/music/RaceTracks.h"

#include <algorithm>

#include "content/music/Composer.h"

using music::Key;
using music::Note;
using music::Part;
using music::Voice;

namespace {

// The table fills these by position, so the field order is part of its format. A row that stops
// early keeps the defaults for the rest: no tom, for instance. An empty snare, clap, open hat or
// tom leaves that drum out; kick and hat are passed on without such a check, and each row gives
// both.
struct Drums {
    const char* kick = "x...x...x...x...";
    const char* snare = "....x.......x...";
    const char* clap = "";
    const char* hat = "..x...x...x...x.";
    const char* openHat = "";
    const char* tom = "";
    int tomPitch = 50;
};

// One track's style: its tempo and key, four chords (scale degrees) a bar each or two, and the patterns and
// voices of its parts.
struct Style {
    const char* mood = "";
    double bpm = 128.0;
    Key key{};
    // Roots as degrees from 0: in a minor key {0, 5, 2, 6} are the first, sixth, third and seventh
    // chords.
    std::array<int, 4> chords{0, 5, 2, 6};
    // A divisor in ChordAt and AddHarmonyBar, so it must be at least 1. With 2, the four chords
    // take eight bars.
    int barsPerChord = 1;
    bool sevenths = false;
    Drums drums{};
    const char* bass = "R.R.O.R.R.R.O.R.";
    Voice arpVoice = Voice::Pluck;
    const char* arp = "0123212301232123";
    Voice leadVoice = Voice::Lead;
    // Thirty-two steps, which is the two-bar motif. Melody reads no further, as the next two bars
    // reuse the motif's rhythm. The closing "x-------" starts at step 24 and sounds for 8 * 0.25 *
    // 0.92 = 1.84 beats.
    const char* leadA = "x..x..x.x...x...x..x..x.x-------";
    const char* leadB = "x.x.x..xx-..x.x.x.x.x..x--------";
    uint32_t seed = 1;
};

using music::k_DorianScale;
using music::k_HarmonicMinorScale;
using music::k_MajorScale;
using music::k_MinorScale;
using music::k_MixolydianScale;
using music::k_PhrygianDominantScale;

// A row's position is its track index, which GameMusic gets by subtracting MUSIC_RACE_FIRST from
// the id, so reordering rows changes which id plays which track. Surplus rows do not compile, but
// missing ones would silently become default styles.
const Style k_Styles[k_RaceTrackCount] = {
    {"Harborline: sunny docks, bright house",
     126,
     {62, k_MajorScale},
     {0, 4, 5, 3},
     1,
     false,
     {"x...x...x...x...", "", "....x.......x...", "xoxoxoxoxoxoxoxo", "..x...x...x...x."},
     ".RR..RO..RR..RO.",
     Voice::Pluck,
     "0120312031203120",
     Voice::Lead,
     "x.x.x..xx-x.....x.x.x..xx-------",
     "x..x..x.x.x.x...x..x..x.x-------",
     0x6001},
    {"Old Quarter: cobbles and canals, a bouncing dorian tune",
     122,
     {64, k_DorianScale},
     {0, 3, 0, 6},
     1,
     false,
     {"x.....x.x.......", "....x.......x...", "", "x.ox.ox.ox.ox.ox", "", "..............xx", 52},
     "R..F..R.O..F..R.",
     Voice::Bell,
     "0.12.10.0.12.10.",
     Voice::Square,
     "x-.xx.x.x-.x.x..x-.xx.x.x-------",
     "xx.xx.x.xx.x.x..xx.xx.x.x-------",
     0x6002},
    {"Neon Bay: night and neon, synthwave",
     124,
     {53, k_MinorScale},
     {0, 5, 2, 6},
     1,
     false,
     {"x.......x.......", "....x.......x...", "....x.......x...", "x.x.x.x.x.x.x.x.", ""},
     "R.O.R.O.R.O.R.O.",
     Voice::Pluck,
     "0.1.2.3.2.1.2.3.",
     Voice::Square,
     "x-----x.x-x-x---x-----x.x-------",
     "x-x-x-x.x---x-x-x-x-x-x.x-------",
     0x6003},
    {"Canyon Run: red rock and heat, phrygian drive",
     132,
     {52, k_PhrygianDominantScale},
     {0, 1, 0, 6},
     1,
     false,
     {"x..x..x.x.......", "....x.......x...", "", "x.xxx.xxx.xxx.xx", "", "..........x.x.x.", 45},
     "RRF.RRF.RRO.RRF.",
     Voice::Pluck,
     "0.2.1.3.0.2.1.3.",
     Voice::Lead,
     "x-.x.x.xx---x.x.x-.x.x.xx-------",
     "x.x.x.x.x-x-x...x.x.x.x.x-------",
     0x6004},
    {"Alpine Pass: snow and height, trance",
     138,
     {59, k_MinorScale},
     {0, 5, 2, 6},
     2,
     false,
     {"x...x...x...x...", "", "....x.......x...", "..x...x...x...x.", "..x...x...x...x."},
     ".RRR.RRR.RRR.ROR",
     Voice::Bell,
     "0121312101213121",
     Voice::Lead,
     "x-----x-x-----x-x---x---x-------",
     "x-x-x-x-x---x-x-x-x-x-x-x-------",
     0x6005},
    {"Riverside: overcast and wistful, progressive",
     128,
     {55, k_MinorScale},
     {0, 3, 5, 4},
     1,
     false,
     {"x...x...x...x...", "....x.......x...", "", "..x...x...x...x.", "..............x."},
     "R...R.R.R...R.O.",
     Voice::Pluck,
     "0.2.1.2.3.2.1.2.",
     Voice::Lead,
     "x-----x.x-x.x---x-----x.x-------",
     "x---x-x-x---x.x.x---x-x-x-------",
     0x6006},
    {"Industria: rust and steel, hard techno",
     140,
     {48, k_MinorScale},
     {0, 0, 5, 6},
     1,
     false,
     {"x...x...x...x...", "", "....x.......x..x", "xxxxxxxxxxxxxxxx", "..x...x...x...x.", "x.....x.....x...", 41},
     "RORORORORORORORO",
     Voice::Square,
     "0..0..0.0..0..0.",
     Voice::Square,
     "x.....x.x.....x.x.....x.x-------",
     "x.x...x.x.x...x.x.x...x.x-------",
     0x6007},
    {"Sunset Strip: palms at dusk, disco funk",
     120,
     {58, k_MajorScale},
     {1, 4, 0, 5},
     1,
     true,
     {"x...x...x...x...", "", "....x.......x...", "x.xxx.xxx.xxx.xx", "..x...x...x...x."},
     "R.O.R.O.R.O.RO.O",
     Voice::Pluck,
     "0.1.2.3.0.1.2.3.",
     Voice::Lead,
     "x.xx.x.xx-.x.x..x.xx.x.xx-------",
     "x--x--x-x.x.x...x--x--x-x-------",
     0x6008},
    {"Fjordholm: slate water and fog, dark and wide",
     130,
     {50, k_MinorScale},
     {0, 5, 3, 4},
     2,
     false,
     {"x...x...x...x...", "....x.......x...", "", "....x.......x...", "..x.......x....."},
     "R-----R-R-----O-",
     Voice::Bell,
     "0...1...2...1...",
     Voice::Lead,
     "x-------x---x---x-------x-------",
     "x---x---x---x-x-x---x---x-------",
     0x6009},
    {"Midtown: glass towers, electro",
     136,
     {57, k_MinorScale},
     {0, 6, 5, 4},
     1,
     false,
     {"x..x..x...x.....", "....x.......x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "......x.......x."},
     "R..R..R.R..R..O.",
     Voice::Pluck,
     "0.3.1.3.2.3.1.3.",
     Voice::Square,
     "x.x..x.xx...x.x.x.x..x.xx-------",
     "xx.x.x.xx.x.x.x.xx.x.x.xx-------",
     0x600a},
    {"Vineyard Hills: green rows and sun, a skipping country tune",
     124,
     {55, k_MixolydianScale},
     {0, 3, 0, 4},
     1,
     false,
     {"x...x...x...x...", "....x.......x...", "", "x.ox.ox.ox.ox.ox", ""},
     "R...F...R...F.F.",
     Voice::Pluck,
     "0.1.2.1.0.1.2.1.",
     Voice::Bell,
     "x.x.x.x.x-x-x...x.x.x.x.x-------",
     "x-xx-xx.x-xx-x..x-xx-xx.x-------",
     0x600b},
    {"Midnight Loop: a storm on the night ring, breakneck drum and bass",
     150,
     {54, k_MinorScale},
     {0, 5, 2, 6},
     2,
     false,
     {"x.........x.x...", "....x.......x...", "", "x.xxx.xxx.xxx.xx", "......x.......x.", "", 45},
     "R-----R.R-R---O-",
     Voice::Pluck,
     "0.2.3.2.1.2.3.2.",
     Voice::Lead,
     "x-------x-x-x---x-------x-------",
     "x---x-x-x---x-x-x---x-x-x-------",
     0x600c},
    {"Hyper: eurobeat at full speed",
     144,
     {52, k_HarmonicMinorScale},
     {0, 5, 6, 4},
     1,
     false,
     {"x...x...x...x...", "....x.......x...", "....x.......x...", "..x...x...x...x.", "..x...x...x...x."},
     "ROROROROROROROR.",
     Voice::Pluck,
     "0123012301230123",
     Voice::Square,
     "x.x.x.x.x-x-x-x-x.x.x.x.x-------",
     "xxx.x.x.x.x.x.x.xxx.x.x.x-------",
     0x600d},
    {"Chase: breakbeat for the pursuit",
     146,
     {55, k_MinorScale},
     {0, 6, 5, 6},
     1,
     false,
     {"x.....x...x.....", "....x.......x.x.", "", "x.x.x.x.x.x.x.x.", "..........x.....", "...........x..x.", 48},
     "R..R...RR..R.O..",
     Voice::Pluck,
     "0.1.2.0.1.2.0.1.",
     Voice::Lead,
     "x.x.x--.x.x.x...x.x.x--.x-------",
     "x.xx.x.xx.xx.x..x.xx.x.xx-------",
     0x600e},
};

// Which parts play in each section of the arrangement.
struct Section {
    // The sections follow each other without gaps, and each starts on a multiple of four. The pad
    // and the tom depend on that, as both go by the bar number in the song.
    int firstBar = 0;
    int bars = 0;
    bool kick = false, snare = false, hats = false, openHats = false, bass = false, arp = false, pad = false;
    // A section with a lead has to be eight bars long, because AddLead writes two four-bar phrases
    // whatever `bars` says.
    int lead = 0;           // 0 none, 1 the first lead, 2 the second (an octave up)
    bool fill = false;      // a snare fill and a riser on its last bar
    bool crash = false;     // a crash on its first bar
    bool heldBass = false;  // long roots, for the break
};

// An opening without kick or bass, a build, the first lead, a break on held bass, the second lead,
// then two thinning sections. The lengths 4 + 8 + 8 + 4 + 8 + 4 + 4 make 40 bars, which has to
// agree with k_RaceTrackBars, the source of the song's length. Forty bars also hold whole chord
// cycles, ten of four bars or five of eight, so the end leads back to the first chord.
constexpr Section k_Arrangement[] = {
    {0, 4, false, false, true, false, false, true, true, 0, true, false, false},
    {4, 8, true, true, true, false, true, true, false, 0, true, true, false},
    {12, 8, true, true, true, true, true, true, true, 1, true, true, false},
    {20, 4, false, false, true, false, true, true, true, 0, true, false, true},
    {24, 8, true, true, true, true, true, true, true, 2, true, true, false},
    {32, 4, true, true, true, true, true, true, false, 0, false, true, false},
    {36, 4, true, false, true, false, true, false, true, 0, false, true, false},
};

constexpr int k_CrashPitch = 60;

// One part per voice for the whole song: sections append to the same parts, so a part's settings
// cannot differ between sections.
struct Band {
    Part kick{Voice::Kick, 1.0f};
    Part snare{Voice::Snare, 0.5f};
    Part clap{Voice::Clap, 0.32f, 0.1f};
    Part hat{Voice::ClosedHat, 0.2f, 0.3f};
    Part openHat{Voice::OpenHat, 0.15f, -0.3f};
    Part tom{Voice::Tom, 0.45f, 0.2f};
    Part crash{Voice::Crash, 0.22f, -0.2f};
    Part riser{Voice::Riser, 0.3f};
    Part bass{Voice::Bass, 0.55f, 0.0f, 0.0f, 0.5f};
    Part pad{Voice::Pad, 0.3f, 0.0f, 0.0f, 0.6f};
    // The voices of arp and lead are only starting values; RaceTrack replaces them with the
    // style's.
    Part arp{Voice::Pluck, 0.22f, -0.35f, 0.35f, 0.4f};
    Part lead{Voice::Lead, 0.36f, 0.1f, 0.3f, 0.2f};
};

// Bar 13 with two bars a chord gives 13 / 2 = 6 and 6 % 4 = 2, the third chord.
int ChordAt(const Style& s, int bar) { return s.chords[static_cast<size_t>((bar / s.barsPerChord) % 4)]; }

void AddDrumBar(const Style& s, const Section& sec, int bar, Band& b) {
    const bool last = bar == sec.firstBar + sec.bars - 1;
    if (sec.kick) music::AddSteps(b.kick, s.drums.kick, bar);
    // On the last bar of a section with a fill, snare and clap both give way to the fill.
    if (sec.snare && !(last && sec.fill)) {
        if (*s.drums.snare) music::AddSteps(b.snare, s.drums.snare, bar);
        if (*s.drums.clap) music::AddSteps(b.clap, s.drums.clap, bar);
    }
    // Not tied to sec.snare, so the opening and the break, which have no snare of their own, still
    // end in a fill. The busier pattern goes to sections without a kick.
    if (sec.fill && last) music::AddSteps(b.snare, sec.kick ? "....x...x.x.xxxx" : "o.o.o.o.x.x.xxxx", bar);
    // Without the kick, the style's own hat pattern is replaced by a plain one between the beats.
    if (sec.hats) music::AddSteps(b.hat, sec.kick ? s.drums.hat : "..x...x...x...x.", bar);
    if (sec.openHats && *s.drums.openHat) music::AddSteps(b.openHat, s.drums.openHat, bar);
    // The tom sounds only in the last bar of each group of four, and only while the kick plays.
    if (sec.kick && *s.drums.tom && bar % 4 == 3) music::AddSteps(b.tom, s.drums.tom, bar, 1, s.drums.tomPitch);
}

void AddHarmonyBar(const Style& s, const Section& sec, int bar, Band& b) {
    const int chord = ChordAt(s, bar);
    // In the break one root lasts the bar, 16 * 0.25 * 0.92 = 3.68 beats. Octave -1 puts the bass
    // below the pad's octave 0.
    if (sec.bass) music::AddBassBar(b.bass, s.key, chord, sec.heldBass ? "R---------------" : s.bass, bar, -1);
    // In the present arrangement only bars 0 and 1 fail this test, so the arpeggio joins the
    // opening halfway through.
    if (sec.arp && (sec.kick || sec.heldBass || bar >= 2))
        music::AddArpeggioBar(b.arp, s.key, chord, s.arp, bar, 1, s.sevenths);
    // One long chord is written where the chord changes, not one a bar: with two bars a chord, bar
    // 12 gets 8 beats and bar 13 nothing. A section starting on an odd bar would miss its first
    // chord.
    if (sec.pad && bar % s.barsPerChord == 0)
        music::AddPadChord(b.pad, s.key, chord, bar, 4.0 * s.barsPerChord, 0, s.sevenths, 0.8f);
}

// Eight bars of lead: a phrase and its variation, over the chords as they fall.
void AddLead(const Style& s, const Section& sec, Band& b) {
    for (int half = 0; half < 2; ++half) {
        const int first = sec.firstBar + 4 * half;
        std::vector<int> chords;
        // Taken from the song's own bars, so a phrase need not open on the first chord: with two
        // bars a chord, the phrase at bar 12 gets the third chord twice, then the fourth twice.
        for (int bar = first; bar < first + 4; ++bar) chords.push_back(ChordAt(s, bar));
        const char* rhythm = half ? s.leadB : s.leadA;
        // Both ranges span eight degrees, enough to hold every chord's root for the close. The
        // second lead lies four degrees above the first.
        const int low = sec.lead == 2 ? 9 : 5,
                  high = sec.lead == 2 ? 16 : 12;  // degrees: a fourth up, then a second octave
        // The added terms are 31 and 32 for the first lead and 62 and 63 for the second, so a
        // track's four phrases each draw from their own seed.
        const uint32_t seed = s.seed * 977u + static_cast<uint32_t>(half) + 31u * static_cast<uint32_t>(sec.lead);
        music::AddPhrase(b.lead, music::Melody(s.key, chords, rhythm, low, high, seed), first);
    }
}

}  // namespace

music::Song RaceTrack(int index) {
    // An index outside the table gets the nearest track instead of failing.
    const Style& s = k_Styles[std::clamp(index, 0, k_RaceTrackCount - 1)];
    music::Song song;
    song.bpm = s.bpm;
    song.lengthBeats = k_RaceTrackBars * music::k_BeatsPerBar;
    song.seed = s.seed;
    Band b;
    // Has to come before the parts are moved into the song below.
    b.arp.voice = s.arpVoice;
    b.lead.voice = s.leadVoice;
    for (const Section& sec : k_Arrangement) {
        for (int bar = sec.firstBar; bar < sec.firstBar + sec.bars; ++bar) {
            AddDrumBar(s, sec, bar, b);
            AddHarmonyBar(s, sec, bar, b);
        }
        if (sec.crash) b.crash.notes.push_back(Note{sec.firstBar * 4.0, 0.5, k_CrashPitch});
        // The riser fills the last bar, over the snare fill, and ends where the next section
        // begins.
        if (sec.fill) b.riser.notes.push_back(Note{(sec.firstBar + sec.bars - 1) * 4.0, 4.0, k_CrashPitch, 0.7f});
        if (sec.lead) AddLead(s, sec, b);
    }
    // Parts a style never uses, such as an empty clap or tom, are left out. The others keep this
    // order in every track.
    for (Part* p :
         {&b.kick, &b.snare, &b.clap, &b.hat, &b.openHat, &b.tom, &b.crash, &b.riser, &b.bass, &b.pad, &b.arp, &b.lead})
        if (!p->notes.empty()) song.parts.push_back(std::move(*p));
    return song;
}

// Clamps as RaceTrack does, so both give the same tempo for any index.
double RaceTrackBpm(int index) { return k_Styles[std::clamp(index, 0, k_RaceTrackCount - 1)].bpm; }
