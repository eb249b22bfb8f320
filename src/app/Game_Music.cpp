// Game: which music track plays next, and the music calls that do nothing on this platform.
#include <cstdint>

#include "app/Game.h"
#include "app/GameServices.h"
#include "audio/SoundManager.h"
#include "core/Random.h"
#include "ids/SoundIds.h"

// --- Game: music -----------------------------------------------------------------------------------------------

namespace {
constexpr int k_MusicTrackCount = 14;
constexpr int k_FirstMusicTrack = 6;  // tracks are sounds 6-19
constexpr int32_t k_AllTracksPlayed = (1 << k_MusicTrackCount) - 1;

// The n-th track (0-based) among those whose bit in excluded is clear.
int NthTrackOutside(int32_t excluded, int n) {
    for (int t = 0; t < k_MusicTrackCount; ++t) {
        if (excluded & (1 << t)) continue;
        if (n-- == 0) return t;
    }
    return 0;
}

int CountClear(int32_t mask) {
    int n = 0;
    for (int t = 0; t < k_MusicTrackCount; ++t)
        if (!(mask & (1 << t))) ++n;
    return n;
}
}  // namespace

// Refused while that music plays, so calling it every frame keeps the music going without restarting it.
void Game::PlayMusic(bool loop, bool) {
    if (m_pSoundManager != nullptr) {
        SoundManager::SampleStart(m_services.currentMusic, loop, 0, 0, k_EffectPriority);
    }
}

int Game::GetNextMusicToPlay() {
    int32_t& played = m_services.playedMusicMask;
    int32_t excluded = played;
    if ((played & k_AllTracksPlayed) == k_AllTracksPlayed) {
        // A new round: every track again, but not the one playing now.
        played = 0;
        const int current = m_services.currentMusic - k_FirstMusicTrack;
        excluded = (current >= 0 && current < k_MusicTrackCount) ? (1 << current) : 0;
    }
    // One draw among the candidates, so the pick never waits on the generator.
    const int candidates = CountClear(excluded);
    const int pick = NthTrackOutside(excluded, getRand(0, candidates - 1));
    played |= 1 << pick;
    return k_FirstMusicTrack + pick;
}

bool Game::IsMusicPlaying() const { return false; }
void Game::DoPlayMusic() {}
void Game::SuspendMusic() {}
void Game::ResumeMusic() {}
void Game::ResumeAudio() {}
void Game::FreeMusic() {}
void Game::ChangeVolume() {}
