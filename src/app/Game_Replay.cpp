// Game: its side of the race recorder and the replay's frame events.
#include <cstdio>

#include "app/Game.h"
#include "app/GameServices.h"
#include "audio/SoundManager.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

// --- Game: race recorder ---------------------------------------------------------------------------------------

void Game::StartRecordRace() {
    // A running replay takes precedence: the request is dropped and the recording flag stays as it
    // was.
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
    // Recording is cleared before replaying is raised, and EndReplay does not bring it back; after
    // a replay it stays off until StartRecordRace is called again.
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
            // The value is checked before the scene, so a bad view is reported even when there is
            // no camera to receive it.
            if (!services::IsReplayCameraView(value)) {
                std::fprintf(stderr, "Replay: camera view %d is not a view; event skipped\n", value);
                return;
            }
            if (m_pScene != nullptr && m_pScene->m_pCamera != nullptr) m_pScene->m_pCamera->SetView(value);
            return;
        case services::REPLAY_EVENT_CAR_RANKS:
            if (m_pScene != nullptr) {
                for (int i = 0; i < m_pScene->m_cars.Size(); ++i) {
                    int rank = 0;
                    CCar* car = m_pScene->m_cars[i];
                    // One value carries the ranks of several cars, and the index in m_cars selects
                    // the car's field. A null car still uses up its index, so the later cars keep
                    // theirs. Where ReplayRankField returns false, m_place keeps its old rank.
                    if (car != nullptr && services::ReplayRankField(value, i, rank)) {
                        car->m_place = rank;
                    }
                }
            }
            return;
        case services::REPLAY_EVENT_POWERUPS:
            if (m_pScene != nullptr) {
                m_pScene->RespawnPowerups();
            }
            return;
        case services::REPLAY_EVENT_SOUND:
            if (!services::IsReplaySound(value)) {
                std::fprintf(stderr, "Replay: sound %d is not a sound; event skipped\n", value);
                return;
            }
            // The pointer only tells whether sound exists; the call itself is static.
            if (m_pSoundManager != nullptr) {
                SoundManager::SampleStart(value, false, 0, 0, services::k_ReplaySoundPriority);
            }
            return;
        // Unknown event types are ignored without a message, unlike bad values of known types.
        default:
            return;
    }
}
