/*
 * Runs a whole race in fixed steps without the game's own scene, standing in for the scene, the
 * point system and the traffic that the cars reach through the global g_carRace. Setup must come
 * first: it loads the city, seeds the random numbers, builds the racers and parked police cars and
 * hooks the harness into g_carRace; AddTraffic may follow. Each Step then lets the directors
 * choose AI states and police roles, moves the traffic, drives and collides the cars, and settles
 * finishes and places. The directors therefore work from the places and distances the step before
 * left behind. The recorder logs events for later questions, Checksum condenses a run into one
 * number, and the destructor unhooks what Setup and AddTraffic hooked.
 */
#include "support/RaceHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "core/Random.h"
#include "ids/Vehicles.h"
#include "platform/Platform.h"
#include "scene/Scene.h"
#include "vehicle/CarServices.h"

namespace {

constexpr uint32_t k_RaceStepMs = 40;
constexpr uint32_t k_ClockFloor = 1000000;  // every run starts long after any zero time stamp
// At 40 ms a step this is 125 steps. The comparison is strict, so a multiplier still holds at
// exactly 5000 ms.
constexpr uint32_t k_NearPassLifetimeMs = 5000;
// Indices handed to carsvc::AiParam, not distances; UpdateAIGeneral looks the distances up each
// time it runs.
constexpr int32_t k_CatchUpParam = 36, k_WaitParam = 37, k_FollowParam = 38;
// Added to the follow distance before a follower is let go. With a follow distance of 500 an
// opponent starts following below 500 and stops only above 1500, so it does not flip between
// states at the border.
constexpr int32_t k_FollowRelease = 1000;
constexpr int32_t k_RoleDistance = 1000;
constexpr int32_t k_SameSideDistance = 200;
constexpr int k_JumpBeforeRock = 2;
constexpr int k_EscapeBustLimit = 3;
constexpr float k_RockJumpAngle = -200.0f;
constexpr int32_t k_RampLeastSpeed = 96;  // about the speed the rivals reach the ramp at
constexpr int32_t k_TrafficFront = 144, k_TrafficRear = 144, k_TrafficHalf = 56, k_TrafficHeight = 96;

bool HasTimeExpiry(ePOINT_EVENT e) { return e == POINT_EVENT_NEAR_MISS_ONCOMING || e == POINT_EVENT_CLOSE_OVERTAKE; }

// Hashes the value a byte at a time, lowest byte first, in the FNV-1a manner. Taking the bytes by
// shifts keeps the result independent of the machine's byte order, and the order of the calls
// matters.
void Mix(uint32_t& h, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        h ^= (u >> (8 * i)) & 0xffu;
        h *= 16777619u;
    }
}

// Measured on the ground plane from centre to centre. The floor of 1 keeps Put from dividing by
// zero and its clamp range valid when two centres coincide.
int32_t SectionLength(const RoadStruct& road, int s) {
    Vector4s d = road.GetNextSection(s, 1)->Centre() - road.GetSectionRef(s).Centre();
    d.y = 0;
    return std::max<int32_t>(d.SafeLength(), 1);
}

int64_t Dot3(const Vector4s& a, const Vector4s& b) {
    // Each factor is widened before multiplying, since 100000 * 100000 is already beyond 32 bits.
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y + static_cast<int64_t>(a.z) * b.z;
}

}  // namespace

// --- Recorder -------------------------------------------------------------------------------------------------

RaceEventRecorder::RaceEventRecorder() { ResetTimeExpMultipliers(); }

// The local car's events are counted in its first event table once each, as the point system counts them.
void RaceEventRecorder::ManageEvent(ePOINT_EVENT e, CCar& car, int count) {
    // The log takes the events of all cars, with the score multiplier in force at that moment; the
    // counter table below takes the local car's alone.
    m_events.push_back(Event{e, car.m_carIndex, count, m_scoreMultiplier});
    if (car.IsLocalCar() && e >= 0 && e < k_PointEventCount) ++car.m_eventCounters[0][static_cast<size_t>(e)];
}

void RaceEventRecorder::ResetTimeExpMultipliers() {
    // A stamp of 0 means the event was never marked, and TimeExpMultiplier then skips the expiry
    // test.
    m_timeExp.fill(1);
    m_timeExpStamp.fill(0);
}

void RaceEventRecorder::MarkTimeExpMultiplierCall(ePOINT_EVENT e) {
    if (!HasTimeExpiry(e)) return;
    const size_t i = static_cast<size_t>(e);
    // The old value is read through TimeExpMultiplier before the stamp is renewed, so an expired
    // chain starts again from 1. Marks at 1000000, 1003000 and 1009000 ms leave 2, 3 and then 2
    // again, because the last gap of 6000 ms is over the lifetime.
    m_timeExp[i] = TimeExpMultiplier(e) + 1;
    m_timeExpStamp[i] = carsvc::NowMs();
}

int32_t RaceEventRecorder::TimeExpMultiplier(ePOINT_EVENT e) const {
    const size_t i = static_cast<size_t>(e);
    // Expiry is worked out on reading and the stored value stays as it is; the next mark
    // overwrites it.
    if (HasTimeExpiry(e) && m_timeExpStamp[i] != 0 && carsvc::NowMs() - m_timeExpStamp[i] > k_NearPassLifetimeMs)
        return 1;
    return m_timeExp[i];
}

int RaceEventRecorder::Count(ePOINT_EVENT e) const {
    return static_cast<int>(
        std::count_if(m_events.begin(), m_events.end(), [e](const Event& v) { return v.event == e; }));
}

std::vector<ePOINT_EVENT> RaceEventRecorder::Sequence() const {
    std::vector<ePOINT_EVENT> out;
    for (const Event& v : m_events) out.push_back(v.event);
    return out;
}

// --- Stand-in traffic -------------------------------------------------------------------------------------------

void StandInTraffic::Place(const RoadStruct& road, int count, int first, int spacing, int32_t lateral, int32_t speed,
                           bool oncoming) {
    // Put reads the road, the lateral offset, the speed and the direction from these fields, so
    // they are set before the loop places anything. Only the road's address is kept, so the road
    // must outlive the traffic.
    m_road = &road;
    m_lateral = lateral;
    m_speed = speed;
    m_oncoming = oncoming;
    m_vehicles.Resize(count);
    m_sections.assign(static_cast<size_t>(count), 0);
    m_along.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        CTrafficCar& t = m_vehicles[i];
        t.m_mesh = std::make_unique<CMesh>();
        t.m_mesh->m_lengthFront = k_TrafficFront;
        t.m_mesh->m_lengthRear = k_TrafficRear;
        t.m_mesh->m_halfWidth = k_TrafficHalf;
        t.m_mesh->m_height = k_TrafficHeight;
        t.m_road = &road;
        t.m_vehicleClass = 1;
        t.m_massFactor = 1000;
        if (oncoming) t.m_flags |= k_TrafficOncoming;
        // Start sections wrap round the main track: with 400 sections, first 50 and spacing 100,
        // vehicle 3 lands in section 350 and vehicle 4 in section 50 again, together with vehicle
        // 0.
        Put(i, (first + i * spacing) % road.m_mainCount, 0);
        // Put has just saved the position from before the placement as the previous one.
        // Overwriting it keeps the first step from seeing a jump across the map.
        t.m_prevPosition = t.m_position;
    }
}

void StandInTraffic::Put(int i, int s, int32_t pos) {
    const RoadStruct& road = *m_road;
    CTrafficCar& t = m_vehicles[i];
    m_sections[static_cast<size_t>(i)] = s;
    const RoadSection& here = road.GetSectionRef(s);
    const RoadSection& next = *road.GetNextSection(s, 1);
    Vector4s dir = next.Centre() - here.Centre();
    dir.y = 0;
    const int32_t length = SectionLength(road, s);
    // Kept below the section's length so that the fraction f stays under one. It also catches a
    // vehicle whose carry-over from Advance is longer than the section it enters.
    m_along[static_cast<size_t>(i)] = std::clamp(pos, 0, length - 1);
    dir.SafeNormalize();
    // Oncoming vehicles face against the section order, and the yaw search below takes its
    // direction from here.
    if (m_oncoming) dir = Vector4s() - dir;
    // Points from the left wall to the right one whatever way the vehicle drives, so a positive
    // lateral offset lies to the right of the road's own direction, not of the vehicle's.
    Vector4s side = here.points[k_PointRightWall] - here.points[k_PointLeftWall];
    side.y = 0;
    side.SafeNormalize();
    // Fixed-point fraction of the way to the next centre: a quarter of the section gives a quarter
    // of k_FixedOne. The three coordinates are blended with it.
    const int32_t f = (m_along[static_cast<size_t>(i)] << k_FixedShift) / length;
    const Vector4s centre((here.Centre().x * (k_FixedOne - f) + next.Centre().x * f) >> k_FixedShift,
                          (here.Centre().y * (k_FixedOne - f) + next.Centre().y * f) >> k_FixedShift,
                          (here.Centre().z * (k_FixedOne - f) + next.Centre().z * f) >> k_FixedShift);
    const Vector4s p = centre + Vector4s((side.x * m_lateral) >> k_FixedShift, 0, (side.z * m_lateral) >> k_FixedShift);
    // The yaw whose forward points most nearly along the road.
    int32_t best = 0;
    // Starts at the lowest value so that the first yaw tried is taken. Yaw is tried in steps of 4
    // over 2048 units, 512 candidates, and on a tie the earlier one stays.
    int64_t bestDot = INT64_MIN;
    for (int32_t yaw = 0; yaw < 2048; yaw += 4) {
        t.m_yaw = yaw;
        Vector4s fw, rt;
        t.GetCarForwardAndRight3dShifted12(fw, rt);
        const int64_t d = Dot3(fw, dir);
        if (d > bestDot) {
            bestDot = d;
            best = yaw;
        }
    }
    // The loop leaves the last yaw tried in the car, so the best one is put back and the forward
    // vector computed afresh before the velocity is built from it.
    t.m_yaw = best;
    Vector4s fw, rt;
    t.GetCarForwardAndRight3dShifted12(fw, rt);
    t.m_forwardXZ = Vector2s(fw.x, fw.z);
    t.m_prevPosition = t.m_position;
    t.m_position = p;
    // The forward vector already points the way the vehicle drives, so the speed stays positive
    // for oncoming traffic too.
    t.m_velocity = Vector4s((fw.x * m_speed) >> k_FixedShift, 0, (fw.z * m_speed) >> k_FixedShift);
    t.m_speedMagnitude = m_speed;
    t.m_groundY = p.y;
    t.m_section = s;
    t.m_prevSection = road.GetPrevSectionIndex(s, 1);
    t.m_nextSection = road.GetNextSectionIndex(s, 1);
    // Counted from the start of the section in road order, for oncoming vehicles as well.
    t.m_placement.inSectionPos = f;
    t.m_collisionBodyBuilt = 0;
}

void StandInTraffic::Advance() {
    if (m_road == nullptr) return;
    for (int i = 0; i < m_vehicles.Size(); ++i) {
        CTrafficCar& t = m_vehicles[i];
        if ((t.m_flags & k_TrafficNotCollidable) != 0) continue;
        // A crash frame of -1 means not wrecked. Wrecked vehicles skip the movement below and so
        // keep the position of their last Put.
        if (t.m_CrashFrame != -1) {
            // A wrecked vehicle stops where it is and leaves the road after its clip.
            if (++t.m_CrashFrame > 50) t.m_flags |= k_TrafficNotCollidable;
            continue;
        }
        int32_t s = m_sections[static_cast<size_t>(i)];
        // An oncoming vehicle runs down through the section instead of up, so it leaves by the
        // lower end.
        int32_t along = m_along[static_cast<size_t>(i)] + (m_oncoming ? -m_speed : m_speed);
        const int32_t length = SectionLength(*m_road, s);
        if (along >= length) {
            // Going forward, the length of the section being left is taken off before the index
            // moves on. Going backward the index moves first, because the length to add is that of
            // the section entered: at 10 with speed 40 an oncoming vehicle reaches -30, and in a
            // previous section 500 long it stands at 470.
            along -= length;
            s = m_road->GetNextSectionIndex(s, 1);
        } else if (along < 0) {
            s = m_road->GetPrevSectionIndex(s, 1);
            along += SectionLength(*m_road, s);
        }
        // Stepping to a neighbour may lead off the main track; the index is mapped back so that
        // the traffic stays on it.
        if (!m_road->IsMainTrack(s)) s = m_road->ConvertIndexToMainTrack(s);
        Put(i, s, along);
    }
}

// --- The race -------------------------------------------------------------------------------------------------

RaceHarness::RaceHarness() = default;

RaceHarness::~RaceHarness() {
    // g_carRace outlives the harness, and these fields point at the harness, its recorder, its
    // traffic and its police cars.
    g_carRace.events = nullptr;
    g_carRace.scene = nullptr;
    g_carRace.traffic = nullptr;
    g_carRace.policeSlots = {};
}

// Returns ROADMAP_OK, the code LoadCity failed with, or ROADMAP_NO_FILE when a racer or police car
// cannot be added. The road must be loaded before the rest, since the race setup and the grid
// build on it.
int RaceHarness::Setup(int city, int opponents, int raceType, uint32_t seed) {
    const int result = m_drive.LoadCity(city);
    if (result != ROADMAP_OK) return result;
    // Both generators are seeded from the one argument, so the same seed starts both from the same
    // state; seed 3 gives the second one 22.
    setRand(seed);
    setRandInGame(seed * 7u + 1u);
    if (platform::Ticks() < k_ClockFloor) platform::Delay(k_ClockFloor - platform::Ticks());
    m_drive.Map().SetupRace(raceType, k_Laps, opponents);
    g_carRace.raceType = raceType;
    g_carRace.opponents = opponents;
    g_carRace.noOpponents = raceType == k_RaceTypeEscape ? 1 : 0;
    g_carRace.events = &m_recorder;
    g_carRace.scene = this;
    m_race.clear();
    m_list.clear();
    m_police = {};
    for (int slot = 0; slot <= opponents; ++slot) {
        // Opponents of every skill class and personality, each a little faster than the one ahead of it.
        m_drive.m_settingsHook = [slot](CCarSettings& s) {
            // Slot 4, for example, gets start place 5, skill 1 and personality 4.
            s.startPlace = slot + 1;
            s.aiSkill = slot % 3;
            s.aiPersonality = slot % 5;
        };
        // Stepping by 7 gives neighbours on the grid different vehicles. Slot 0 alone is added as
        // the player, and other methods rely on finding it at m_race[0].
        CCar* car = m_drive.AddGridCar((slot * 7) % k_PlayerCarCount, slot, slot == 0);
        if (car == nullptr) return ROADMAP_NO_FILE;
        car->m_place = slot + 1;
        if (slot > 0) car->m_aiSpeedBonus = 2 * slot;
        m_race.push_back(car);
    }
    // Cleared before the police cars are added, so they do not get the last racer's settings.
    m_drive.m_settingsHook = nullptr;
    g_carRace.carCount = static_cast<int32_t>(m_race.size());
    m_drive.Map().m_carCount = g_carRace.carCount;
    g_carRace.playerCar = m_race[0];
    g_carRace.followedCar = m_race[0];
    if (raceType == k_RaceTypeEscape) {
        // Level 5 selects the last row that UpdateAICopsStrategy allows, so an escape race starts
        // with that quota in force.
        m_race[0]->m_crimeLevel = 5;
        m_race[0]->m_crimePoints = 10000;
    }
    for (int i = 0; i < k_PoliceSlots; ++i) {
        const int type = POLICE_STANDARD + i % k_PoliceCarCount;
        // Police cars take the grid slots after the racers: with 4 opponents the first gets slot
        // 5. They are parked with the out-of-race flag until SpawnCopBehind picks one.
        CCar* cop = m_drive.AddGridCar(k_CarRecordPolice0 + type - POLICE_STANDARD, opponents + 1 + i);
        if (cop == nullptr) return ROADMAP_NO_FILE;
        cop->m_isPolice = 1;
        cop->m_copType = static_cast<CCar::CopType>(type);
        cop->m_stateFlags |= CAR_STATE_OUT_OF_RACE;
        m_police[static_cast<size_t>(i)] = cop;
    }
    g_carRace.policeSlots = m_police;
    // Racers come first, then police. Updates, collision pairs and the checksum follow this order,
    // so changing it can change a run's result.
    for (CCar* c : m_race) m_list.push_back(c);
    for (CCar* c : m_police) m_list.push_back(c);
    // Finds the first impassable section of the main track; -1 stays when there is none and turns
    // LaunchAtRockStep off.
    m_rockStep = -1;
    for (int i = 0; i < Road().m_mainCount && m_rockStep < 0; ++i)
        if (CCarBase::IsSectionImpassable(Road(), i)) m_rockStep = i;
    // -1 marks a car still racing, because 0 is a valid finishing step.
    m_finishSteps.assign(m_race.size(), -1);
    m_finishedCount = 0;
    // No real phase has this value, so the first UpdateAIStrategy sees a change and sets every
    // opponent's state.
    m_aiPhase = -1;
    m_steps = 0;
    m_placeChanges = 0;
    m_copsSpawned = 0;
    InitRaceAI();
    return ROADMAP_OK;
}

void RaceHarness::AddTraffic(int count, int32_t lateral, int32_t speed, bool oncoming) {
    // Starts an eighth of the way round and spreads the vehicles evenly: 3 of them on 400 sections
    // stand at 50, 150 and 250. The road comes from Setup, so this has to be called after it.
    m_traffic.Place(Road(), count, Road().m_mainCount / 8, Road().m_mainCount / (count + 1), lateral, speed, oncoming);
    g_carRace.traffic = &m_traffic.Vehicles();
    g_carRace.trafficRunning = 1;
}

// Tells the player from the rest by address alone. A police car would pass as an opponent too, so
// callers ask it only about cars from m_race.
bool RaceHarness::IsOpponent(const CCar& car) const { return &car != m_race[0]; }

void RaceHarness::InitRaceAI() {
    for (CCar* c : m_race) {
        if (!IsOpponent(*c)) continue;
        c->SwitchAIState(k_AiStateRaceBeginning);
        c->m_aiNitroRequest = 0;
    }
}

// The opponent director: the race's phase from the player's progress, then waiting, catching up, neutral racing
// and following by each opponent's distance to the player.
void RaceHarness::UpdateAIStrategy() {
    const CCar& player = Player();
    const int n = Road().m_mainCount;
    // Phase 2 is what remains when neither test holds: the last lap past nine tenths of the track.
    // With 200 sections phase 0 covers the first lap up to section 20, and phase 2 starts at
    // section 181 of the last lap.
    int phase = 2;
    if (player.m_laps == 0 && (player.m_section <= n / 10 || player.m_lapQuarterState == -1)) {
        phase = 0;
    } else if (player.m_laps < k_Laps - 1 || player.m_section <= 9 * n / 10) {
        phase = 1;
    }
    g_carRace.aiRacePhase = phase;
    // States are reset only when the phase changes; doing it every step would wipe out the choices
    // UpdateAIGeneral makes. In phase 2 opponents go neutral and that director no longer runs.
    if (phase != m_aiPhase) {
        m_aiPhase = phase;
        for (CCar* c : m_race)
            if (IsOpponent(*c)) c->SwitchAIState(phase == 0 ? k_AiStateRaceBeginning : k_AiStateNeutral);
    }
    if (phase == 1) UpdateAIGeneral();
}

void RaceHarness::UpdateAIGeneral() {
    const CCar& player = Player();
    const int32_t catchUp = carsvc::AiParam(k_CatchUpParam);
    const int32_t wait = carsvc::AiParam(k_WaitParam);
    const int32_t follow = carsvc::AiParam(k_FollowParam);
    // Followers and escorts are counted before any state changes, since a new follower is accepted
    // only while there is none. A release further down does not lower the count, so a successor
    // has to wait for the next step.
    int following = 0;
    for (CCar* c : m_race)
        if (IsOpponent(*c) && (c->m_aiState == k_AiStateFollow || c->m_aiState == k_AiStateEscort)) ++following;
    for (CCar* c : m_race) {
        if (!IsOpponent(*c)) continue;
        const bool allowed = c->m_escortAllowed != 0 && following == 0 && !c->IsBike();
        const int32_t d = std::abs(c->m_playerRoadDistance);
        const auto followOrNeutral = [&]() {
            if (allowed) {
                c->SwitchAIState(k_AiStateFollow);
                ++following;
            } else {
                c->SwitchAIState(k_AiStateNeutral);
            }
        };
        // A smaller place number is nearer the front.
        const bool ahead = c->m_place < player.m_place;
        switch (c->m_aiState) {
            case k_AiStateWaitForPlayer:
                // Waiting ends once the player has passed or come within the wait distance;
                // catching up below is the mirror case.
                if (!ahead || d < wait) followOrNeutral();
                break;
            case k_AiStateCatchUp:
                if (ahead || d < catchUp) followOrNeutral();
                break;
            case k_AiStateNeutral:
                if (d < follow && allowed) {
                    c->SwitchAIState(k_AiStateFollow);
                    ++following;
                } else if (d >= follow) {
                    // Getting at least the follow distance away allows the opponent to follow
                    // again. The permission was read at the top of the loop, so it counts from the
                    // next step.
                    c->m_escortAllowed = 1;
                }
                // An opponent that has just become a follower must not be sent waiting or catching
                // up in the same step.
                if (c->m_aiState != k_AiStateNeutral) break;
                if (ahead && d > wait) {
                    c->SwitchAIState(k_AiStateWaitForPlayer);
                } else if (!ahead && d > catchUp) {
                    c->SwitchAIState(k_AiStateCatchUp);
                }
                break;
            case k_AiStateFollow:
            case k_AiStateEscort:
                if (d > follow + k_FollowRelease) c->SwitchAIState(k_AiStateNeutral);
                break;
            default:
                break;
        }
    }
}

// The police director: each chasing cop keeps a role while the quota of the player's crime level has room for it;
// cops without a role get the first role with room; of two close cops on one side only the nearer may smash.
void RaceHarness::UpdateAICopsStrategy() {
    // Clamped so that it stays a valid row of the quota table.
    const int level = std::clamp(Player().m_crimeLevel, 0, 5);
    const Scene::CopRoleQuota& quota = Scene::cop_behaviors[static_cast<size_t>(level)];
    std::array<int32_t, 3> used{};
    std::array<CCar*, k_PoliceSlots> chasing{};
    std::array<int32_t, k_PoliceSlots> distance{};
    std::array<Vector4s, k_PoliceSlots> toTarget{};
    const auto isChasing = [](const CCar* cop) {
        return cop != nullptr && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0 &&
               cop->m_aiState == k_AiStateCopChase && cop->m_chaseTarget != nullptr;
    };
    // Roles already held are counted first, in slot order, so a cop in a role goes before one
    // without. If the quota for a role is 1 and two cops hold it, the one in the lower slot keeps
    // it.
    for (size_t i = 0; i < m_police.size(); ++i) {
        CCar* cop = m_police[i];
        if (!isChasing(cop)) continue;
        chasing[i] = cop;
        distance[i] = -cop->GetDistanceAheadOfCar(cop->m_chaseTarget);
        toTarget[i] = cop->m_chaseTarget->m_position - cop->m_position;
        if (std::abs(distance[i]) > k_RoleDistance) {
            cop->m_copRoles = {};
            continue;
        }
        for (size_t r = 0; r < 3; ++r) {
            if (cop->m_copRoles[r] == 0) continue;
            if (used[r] < quota[r]) {
                ++used[r];
            } else {
                cop->m_copRoles[r] = 0;
            }
        }
    }
    for (CCar* cop : m_police) {
        if (!isChasing(cop) || cop->m_copState == COP_CHASE_BUSTED || cop->m_copState == COP_CHASE_GOTAWAY) continue;
        if (cop->m_copRoles[0] != 0 || cop->m_copRoles[1] != 0 || cop->m_copRoles[2] != 0) continue;
        for (size_t r = 0; r < 3; ++r) {
            if (used[r] < quota[r]) {
                ++used[r];
                cop->m_copRoles[r] = 1;
                // One new role per cop and step, taken from the lowest index with room.
                break;
            }
        }
    }
    for (size_t i = 0; i < m_police.size(); ++i) {
        if (chasing[i] == nullptr || std::abs(distance[i]) > k_SameSideDistance) continue;
        for (size_t j = 0; j < m_police.size(); ++j) {
            if (j == i || chasing[j] == nullptr || std::abs(distance[j]) > k_SameSideDistance) continue;
            // A positive dot product means both cops see their target in directions less than 90
            // degrees apart, so they are on the same side. Offsets (100, 0, 0) and (150, 0, 50)
            // give 15000, and squared lengths 10000 against 25000 make the second cop lose the
            // smash role. At equal distance both keep it.
            if (Dot3(toTarget[i], toTarget[j]) > 0 && Dot3(toTarget[j], toTarget[j]) > Dot3(toTarget[i], toTarget[i])) {
                chasing[j]->m_copRoles[k_CopRoleSmash] = 0;
                // The farther cop drops out of the remaining comparisons, so it cannot take the
                // role from others.
                chasing[j] = nullptr;
            }
        }
    }
}

// Counts the cops of one type that are not parked; wrecked ones still on the road are included.
int RaceHarness::GetActiveCopsByType(int copType) {
    int n = 0;
    for (const CCar* cop : m_police)
        if (cop != nullptr && cop->m_copType == copType && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0) ++n;
    return n;
}

void RaceHarness::SpawnCopBehind(CCar* chased, int sectionsBehind, int respawnArg, int copType) {
    if (chased == nullptr || !chased->IsLocalCar() || chased->m_isPolice != 0) return;
    // A wrecked or busted car gets no cop now; the type asked for is noted as pending on the car
    // instead.
    if (chased->m_CrashFrame != -1 || (chased->m_stateFlags & CAR_STATE_BUSTED) != 0) {
        chased->m_scene.pendingCopType = copType;
        return;
    }
    // A cop can be picked only while it is parked, and not if it is wrecked or was taken down.
    const auto parked = [](const CCar* cop, int type) {
        return cop != nullptr && cop->m_copType == type && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0 &&
               cop->m_CrashFrame == -1 && (cop->m_stateFlags & CAR_STATE_TOOK_DOWN) == 0;
    };
    // The loops run to the end, so the last matching slot wins. If the type asked for has no free
    // car, a standard one is taken, and if that fails too the request stays pending.
    CCar* pick = nullptr;
    for (CCar* cop : m_police)
        if (parked(cop, copType)) pick = cop;
    if (pick == nullptr)
        for (CCar* cop : m_police)
            if (parked(cop, POLICE_STANDARD)) pick = cop;
    if (pick == nullptr) {
        chased->m_scene.pendingCopType = copType;
        return;
    }
    CMultiArray<CCar*> cars(m_list.data(), static_cast<int32_t>(m_list.size()), nullptr, 0);
    pick->RespawnBehindCar(chased, sectionsBehind, respawnArg, &Road(), cars);
    chased->m_scene.pendingCopType = 0;
    // Roles and engagement left from an earlier chase are cleared before the new one begins.
    pick->m_copRoles = {};
    pick->m_copEngaged = 0;
    pick->SwitchAIState(k_AiStateCopChase);
    pick->m_strobes[0].Start(4, 30, 800, 0);
    pick->m_strobes[1].Start(4, 30, 800, 160);
    ++m_copsSpawned;
}

// --- The step ---------------------------------------------------------------------------------------------------

void RaceHarness::DriveCars(CMultiArray<CCar*>& cars) {
    const RoadStruct* road = &Road();
    CCar& player = Player();
    int mask = m_drive.FollowPath(player);
    // Into a bend the player taps the brake while steering: a drift, held until the road straightens.
    const bool bend = (mask & CAR_INPUT_ACCELERATE) == 0 && (mask & k_CarInputSteerBits) != 0;
    // The brake is added only on the step after the accelerator was held. The mask stored below no
    // longer has the accelerator, so the following steps of the same bend get no further tap.
    if (bend && (player.m_lastMask & CAR_INPUT_ACCELERATE) != 0) mask |= CAR_INPUT_BRAKE;
    // Once finished, the player's car is driven by the AI like the others.
    if (player.m_finished != 0) {
        player.UpdateAIBeforeCollisions(road, cars);
    } else {
        player.UpdateBeforeCollisions(mask, road, cars);
    }
    player.m_lastMask = mask;
    for (CCar* c : m_list) {
        if (c == &player) continue;
        if ((c->m_stateFlags & CAR_STATE_RETIRE) != 0) {
            c->m_stateFlags |= CAR_STATE_OUT_OF_RACE;
        } else if (c->ShouldUpdateAndRender()) {
            c->UpdateAIBeforeCollisions(road, cars);
        }
    }
}

void RaceHarness::CollideCars() {
    // All old contacts are cleared before the first pair is tested. Clearing inside the loop could
    // wipe a contact that an earlier pair had just recorded on a later car.
    for (CCar* c : m_list) c->ClearCollision();
    for (CTrafficCar& t : m_traffic.Vehicles()) t.ClearCollision();
    for (size_t i = 0; i < m_list.size(); ++i) {
        CCar& a = *m_list[i];
        if (!a.IsCarCollidable()) continue;
        // Starting at i + 1 tests each pair once and no car against itself: 4 cars make 6 pairs.
        for (size_t j = i + 1; j < m_list.size(); ++j)
            if (m_list[j]->IsCarCollidable()) a.CollideWithCar(m_list[j], true);
        if (m_traffic.Vehicles().Size() > 0) a.CollideWithTrafic(m_traffic.Vehicles(), &Road(), true);
    }
}

void RaceHarness::UpdateAfterCollisions(CMultiArray<CCar*>& cars) {
    const RoadStruct* road = &Road();
    CCar& player = Player();
    player.UpdateSkillPoints();
    player.UpdateAfterCollisions(road, cars);
    for (CCar* c : m_list) {
        if (c == &player) continue;
        // Checked again here because a car may be marked as retired during the driving or
        // collision part of the same step; it is then parked instead of moved on.
        if ((c->m_stateFlags & CAR_STATE_RETIRE) != 0) {
            c->m_stateFlags |= CAR_STATE_OUT_OF_RACE;
        } else if ((c->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0) {
            c->UpdateSkillPoints();
            c->ApplySkillPoints();
            c->UpdateAfterCollisions(road, cars);
        }
    }
}

// A car finishes at the end of its last lap; in an escape race the player is out once busted the limit's times.
void RaceHarness::CheckFinish() {
    for (size_t i = 0; i < m_race.size(); ++i) {
        CCar& c = *m_race[i];
        const bool caught = i == 0 && g_carRace.raceType == k_RaceTypeEscape &&
                            m_recorder.Count(POINT_EVENT_BUSTED) >= k_EscapeBustLimit;
        // The finished flag makes this happen once per car, so the recorded step and the count do
        // not change afterwards.
        if (c.m_finished != 0 || (c.m_laps < k_Laps && !caught)) continue;
        c.m_finished = 1;
        m_finishSteps[i] = m_steps;
        ++m_finishedCount;
    }
}

// Places: finished cars keep the places they finished in; the others follow by their absolute race positions.
void RaceHarness::ComputeRanks() {
    std::vector<CCar*> running;
    for (CCar* c : m_race)
        if (c->m_finished == 0) running.push_back(c);
    std::vector<std::pair<int, CCar*>> order;
    for (CCar* c : running) order.emplace_back(c->GetAbsoluteRacePosition(), c);
    // Only positions are compared, never the pointers, and the sort is stable, so cars level with
    // each other rank in grid order and runs stay repeatable.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Relies on CheckFinish having run first in the step: with 2 of 5 cars finished, the running
    // ones get places 3 to 5.
    int place = m_finishedCount + 1;
    for (auto& [position, c] : order) {
        if (c->m_place != place) ++m_placeChanges;
        c->m_place = place++;
    }
    // A car that has just finished takes the next finishing place.
    int finishedPlace = 1;
    std::vector<std::pair<int, size_t>> finishers;
    for (size_t i = 0; i < m_race.size(); ++i)
        if (m_finishSteps[i] >= 0) finishers.emplace_back(m_finishSteps[i], i);
    // Pairs sort by step and then by grid index, so of two cars finishing in the same step the one
    // in the lower slot gets the better place.
    std::stable_sort(finishers.begin(), finishers.end());
    for (auto& [step, i] : finishers) m_race[i]->m_place = finishedPlace++;
}

// The scene's jump object before the city's step too steep to drive launches every car that reaches it, a slow
// one at the ramp's least speed: a wrecked car comes back just short of the ramp, and from there it could never
// gather the speed to clear the step, wrecking on it again and again.
void RaceHarness::LaunchAtRockStep() {
    if (m_rockStep < 0) return;
    for (CCar* c : m_list) {
        // A car in the air is passed over, so it is not launched a second time before it lands.
        if ((c->m_stateFlags & (CAR_STATE_OUT_OF_RACE | CAR_STATE_AIRBORNE)) != 0) continue;
        // The launch section lies two before the step: for an impassable section 120 it is 118.
        if (c->m_section != m_rockStep - k_JumpBeforeRock) continue;
        if (c->GetSpeed() < k_RampLeastSpeed) {
            // The new velocity follows the road under the car and is set before the launch, which
            // is meant to start from it.
            Vector4s along = c->GetRoadVectorUnderCar();
            along.SafeResize(k_RampLeastSpeed);
            c->SetInitialVelocity(along);
        }
        m_drive.LaunchJump(*c, k_RockJumpAngle);
    }
}

void RaceHarness::Step() {
    // Works on the sections reached in the previous step, before any car moves in this one.
    LaunchAtRockStep();
    UpdateAIStrategy();
    UpdateAICopsStrategy();
    m_traffic.Advance();
    CMultiArray<CCar*> cars(m_list.data(), static_cast<int32_t>(m_list.size()), nullptr, 0);
    DriveCars(cars);
    CollideCars();
    m_drive.Map().CollideCarsWithBGObjects(cars);
    UpdateAfterCollisions(cars);
    Player().UpdateCrimeLevel();
    // Finishes must be settled before places, because ComputeRanks starts the running cars after
    // the finished ones.
    CheckFinish();
    ComputeRanks();
    CCar& player = Player();
    if (player.m_trafficPass.cooldown != 0) --player.m_trafficPass.cooldown;
    if (player.m_nearMissCooldown != 0) --player.m_nearMissCooldown;
    for (CCar* c : m_list) DrivingHarness::DrawnFramePose(*c);
    // The game object may be absent in a test, and its frame counters are then left out.
    if (g_pMainGameClass != nullptr) {
        ++g_pMainGameClass->m_clock.displayFrameCounter;
        ++g_pMainGameClass->m_clock.logicStepCounter;
    }
    platform::Delay(k_RaceStepMs);
    // Raised last, so CheckFinish records steps counted from 0.
    ++m_steps;
}

int RaceHarness::RunToFinish(int maxSteps) {
    for (int n = 0; n < maxSteps; ++n) {
        // Tested before stepping, so the result is the number of steps run: 4 if the last car
        // finishes in the fourth step, 0 if all had finished already. A finish in the very last
        // step allowed returns maxSteps, the same as running out of steps.
        if (m_finishedCount == static_cast<int>(m_race.size())) return n;
        Step();
    }
    return maxSteps;
}

uint32_t RaceHarness::Checksum() const {
    // Builds on the driving harness's own checksum and adds race state and the event log in order.
    // Two runs match only if their events came in the same sequence.
    uint32_t h = m_drive.Checksum();
    for (const CCar* c : m_list) {
        Mix(h, c->m_place);
        Mix(h, c->m_laps);
        Mix(h, c->m_aiState);
        Mix(h, c->m_copState);
    }
    for (const RaceEventRecorder::Event& e : m_recorder.Events()) {
        Mix(h, e.event);
        Mix(h, e.count);
    }
    return h;
}
