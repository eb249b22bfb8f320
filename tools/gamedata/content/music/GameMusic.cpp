/*
 * Maps a music id to the function that composes its song and sets the loudness for it.
 */
#include "content/music/GameMusic.h"

#include "content/music/Jingles.h"
#include "content/music/RaceTracks.h"
#include "content/music/TitleTheme.h"
#include "ids/SoundIds.h"

static_assert(k_RaceTrackCount == k_RaceMusicCount);

namespace {

// Music peaks 3 dB under full scale, so the encoder's overshoot never clips; the quiet loop sits 8 dB lower.
constexpr double k_MusicLoudness = 0.8;
// 0.32 / 0.8 = 0.4, which is about 8 dB down.
constexpr double k_QuietLoudness = 0.32;

music::Song SongOf(int id) {
    switch (id) {
        case MUSIC_STING:
            return Sting();
        case MUSIC_MENU:
            return TitleTheme();
        case MUSIC_QUIET_LOOP:
            return QuietLoop();
        case MUSIC_RACE_WON:
            return RaceWonFanfare();
        case MUSIC_SUMMARY_A:
            return SummaryTheme(false);
        case MUSIC_SUMMARY:
            return SummaryTheme(true);
        default:
            // Every id without a case is taken for a race track, so GameMusic checks the range
            // first.
            return RaceTrack(id - MUSIC_RACE_FIRST);
    }
}

}  // namespace

bool GameMusic(int id, music::Song& out) {
    if (id < 0 || id > MUSIC_RACE_LAST) return false;
    out = SongOf(id);
    // Set after the assignment above, which replaces the whole song. A refused id leaves `out`
    // untouched.
    out.loudness = id == MUSIC_QUIET_LOOP ? k_QuietLoudness : k_MusicLoudness;
    return true;
}
