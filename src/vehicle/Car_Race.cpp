// Race bookkeeping in the car: the one gate every race event passes, lap counting with lap and best times, the
// absolute race position the scene ranks cars by, and adding a rotation.
#include <algorithm>

#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_LapQuarters = 4;
constexpr int32_t k_LastQuarter = 3;
constexpr int32_t k_BestLapPoints = 1000;
constexpr int32_t k_FirstPlace = 1;
constexpr int32_t k_SampleDriftTyres = 126;
// Lane segments of the drift lane record that count as reaching an edge.
constexpr int32_t k_LowEdgeFirst = 1, k_LowEdgeLast = 5;
constexpr int32_t k_HighEdgeFirst = 11, k_HighEdgeLast = 17;
// Drift durations (ms) of the short, long and very long drift ends.
constexpr uint32_t k_DriftShortMs = 639999;
constexpr uint32_t k_DriftLongMs = 895999;
constexpr uint32_t k_DriftVeryLongMs = 1791999;
constexpr int32_t k_OneEdgeMultiplier = 2;

}  // namespace

bool IsRaceOver() {
    const CCar* player = g_carRace.playerCar;
    return g_carRace.raceOver != 0 || (player != nullptr && player->m_finished != 0);
}

// Only the local player's car scores (a carom counts for any car), and never once the race is over. An event
// that passes goes to the point system, which counts it in the car's first event table.
void CCar::NotifyEvent(ePOINT_EVENT e, int n) {
    if (IsRaceOver()) return;
    if (e != POINT_EVENT_CAROM) {
        if (!IsLocalCar()) return;
        if (e == POINT_EVENT_DRIFT_FRAME && (m_stateFlags & CAR_STATE_WRONG_WAY) != 0) return;
    }
    if (g_carRace.events != nullptr) g_carRace.events->ManageEvent(e, *this, n);
}

void CCar::NotifyEventWithMultiplier(ePOINT_EVENT e, int n, int32_t multiplier) {
    RaceEventSink* points = g_carRace.events;
    if (points == nullptr) {
        NotifyEvent(e, n);
        return;
    }
    const int32_t saved = points->ScoreMultiplier();
    points->SetScoreMultiplier(multiplier);
    NotifyEvent(e, n);
    points->SetScoreMultiplier(saved);
}

void CCar::NotifyDriftEnd() {
    // TODO: the HUD's drift message (Game's skill-message state 2, frame counter 0) comes with the race scene.
    NotifyEvent(POINT_EVENT_DRIFT_END, 1);
    if ((m_stateFlags & CAR_STATE_AIRBORNE) == 0 && carsvc::IsSamplePlaying(k_SampleDriftTyres)) {
        carsvc::StopSample(k_SampleDriftTyres);
    }
    const CCar* player = g_carRace.playerCar;
    if (player != nullptr && player->IsLocalCar()) {
        const DriftLaneRecord& lanes = player->m_drift.lanes;
        const bool low = lanes.minimum >= k_LowEdgeFirst && lanes.minimum <= k_LowEdgeLast;
        const bool high = lanes.maximum >= k_HighEdgeFirst && lanes.maximum <= k_HighEdgeLast;
        if (low && high) {
            NotifyEvent(POINT_EVENT_DRIFT_BOTH_EDGES, 1);
        } else if (low || high) {
            NotifyEventWithMultiplier(POINT_EVENT_DRIFT_ONE_EDGE, 1, k_OneEdgeMultiplier);
        }
    }
    const uint32_t duration = carsvc::NowMs() - m_drift.startTime;
    if (duration <= k_DriftShortMs) {
        NotifyEvent(POINT_EVENT_DRIFT_END_SHORT, 1);
    } else if (duration <= k_DriftLongMs) {
        NotifyEvent(POINT_EVENT_DRIFT_END_LONG, 1);
    } else if (duration <= k_DriftVeryLongMs) {
        NotifyEvent(POINT_EVENT_DRIFT_END_VERY_LONG, 1);
    }
}

void CCar::UpdateLap(const RoadStruct* road) {
    if (road == nullptr || road->m_mainCount <= 0) return;
    const int32_t perLap = road->m_mainCount;
    const int32_t main = road->ConvertIndexToMainTrack(GetPrevSectionIndexCar(1));
    const int32_t q = std::clamp(main * k_LapQuarters / perLap, 0, k_LastQuarter);
    const int32_t old = m_lapQuarter;
    m_lapQuarter = q;
    if (m_lapQuarterState == -1) {
        if (old == k_LastQuarter && q == 0) m_lapQuarterState = 0;  // over the line forwards
        return;
    }
    if (q == k_LastQuarter) {
        m_lapQuarterState = m_lapQuarterState == 0 ? -1 : k_LastQuarter;  // back over the line disarms
        return;
    }
    if (q == 0 && m_lapQuarterState == k_LastQuarter) CompleteLap();
    m_lapQuarterState = q;
}

void CCar::CompleteLap() {
    const bool local = IsLocalCar() && m_finished == 0;
    m_clocks.lastLap = m_clocks.currentLap;
    const int lapMs = m_clocks.lastLap.GetTimeInMilliSeconds();
    const int bestMs = m_clocks.bestLap.GetTimeInMilliSeconds();
    const bool best = local && (lapMs < bestMs || bestMs == 0);
    if (best) {
        m_clocks.bestLap = m_clocks.lastLap;
        carsvc::SetSceneBestTime(lapMs);
        m_skillPoints[k_SkillLapPoints] += k_BestLapPoints;
    }
    // The ghost race starts its next recording, keeping a best lap as the ghost.
    if (local && g_carRace.raceType == k_RaceTypeGhost && g_carRace.scene != nullptr)
        g_carRace.scene->GhostLapCompleted(best, lapMs);
    m_clocks.currentLap = CCarTiming{};
    ++m_laps;
    m_aiStepCounters = {};
    if (m_place == k_FirstPlace && m_clocks.lastLap.GetTimeInMilliSeconds() > 0) {
        if (IsLocalCar() && g_carRace.noOpponents == 0) NotifyEvent(POINT_EVENT_LAP, 1);
        ++m_lapsLed;
    }
    if (g_carRace.scene != nullptr) g_carRace.scene->RespawnPowerups();
}

int CCar::GetAbsoluteRacePosition() {
    if (m_CrashFrame != -1 || m_crashEndFrames != 0 || m_road == nullptr) return m_racePosition;
    const int32_t perLap = m_road->m_mainCount;
    const int32_t main = m_road->ConvertIndexToMainTrack(GetPrevSectionIndexCar(1));
    int32_t position = (m_laps * perLap + main) * k_FixedOne + m_placement.inSectionPos;
    if (m_lapQuarterState < 0) position -= perLap * k_FixedOne;
    m_racePosition = position;
    return position;
}

void CCar::AddRotation(const Vector4s& v) {
    m_rotation += v;  // the after-collision step wraps the yaw once a step
    UpdateDirectionVector();
}
