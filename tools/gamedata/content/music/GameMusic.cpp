#include "content/music/GameMusic.h"

#include "content/music/Jingles.h"
#include "content/music/RaceTracks.h"
#include "content/music/TitleTheme.h"
#include "ids/SoundIds.h"

static_assert(k_RaceTrackCount == k_RaceMusicCount);

bool GameMusic(int id, music::Song& out) {
    switch (id) {
        case MUSIC_STING: out = Sting(); return true;
        case MUSIC_MENU: out = TitleTheme(); return true;
        case MUSIC_QUIET_LOOP: out = QuietLoop(); return true;
        case MUSIC_RACE_WON: out = RaceWonFanfare(); return true;
        case MUSIC_SUMMARY_A: out = SummaryTheme(false); return true;
        case MUSIC_SUMMARY: out = SummaryTheme(true); return true;
        default: break;
    }
    if (id < MUSIC_RACE_FIRST || id > MUSIC_RACE_LAST) return false;
    out = RaceTrack(id - MUSIC_RACE_FIRST);
    return true;
}
