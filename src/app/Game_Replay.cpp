// Game: its side of the race recorder and the replay's frame events.
#include <cstdio>

#include "app/Game.h"
#include "app/GameServices.h"
#include "audio/SoundManager.h"

// --- Game: race recorder ---------------------------------------------------------------------------------------

void Game::StartRecordRace() {
    if (m_services.replaying) return;
    m_services.recording = 1;
    // TODO: RaceRecorder::StartRecordRace() once the recorder exists
}

void Game::EndRecordRace() {
    m_services.recording = 0;
    // TODO: RaceRecorder::EndRecordRace()
}

void Game::StartReplay() {
    std::fputs(" Game::StartReplay(", stderr);
    m_services.recording = 0;
    m_services.replaying = 1;
    // TODO: RaceRecorder::StartReplay(), then RaceRecorder::RestoreGameRandomSeed()
}

void Game::EndReplay() {
    if (!m_services.replaying) return;
    m_services.replaying = 0;
    // TODO: RaceRecorder::EndReplay()
}

bool Game::IsRecordingRace() const { return m_services.recording != 0 && m_services.replaying == 0; }
bool Game::IsReplay() const { return m_services.replaying != 0; }

void Game::ActivateFrameEvents(int type, int value) {
    switch (type) {
        case services::REPLAY_EVENT_CAMERA_VIEW:
            if (!services::IsReplayCameraView(value)) {
                std::fprintf(stderr, "Replay: camera view %d is not a view; event skipped\n", value);
                return;
            }
            // TODO: the scene camera's SetView(value) once Scene and CGameCamera exist
            return;
        case services::REPLAY_EVENT_CAR_RANKS:
            // TODO: for each car i of the scene's car list (race cars, then police cars), when
            // services::ReplayRankField(value, i, rank) answers true, set its race place to rank; cars past the
            // eighth have no field and keep their place
            return;
        case services::REPLAY_EVENT_POWERUPS:
            // TODO: Scene::RespawnPowerups() once the scene exists
            return;
        case services::REPLAY_EVENT_SOUND:
            if (!services::IsReplaySound(value)) {
                std::fprintf(stderr, "Replay: sound %d is not a sound; event skipped\n", value);
                return;
            }
            if (m_pSoundManager != nullptr) {
                SoundManager::SampleStart(value, false, 0, 0, services::k_ReplaySoundPriority);
            }
            return;
        default:
            return;
    }
}
