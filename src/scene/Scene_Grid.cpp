// The vehicles of a race: the player's car and the rivals on the start grid, the seven police cars parked until
// the crime level calls one, the scene's car list over them, and a parked police car brought in behind a car.
#include <algorithm>
#include <cstdio>

#include "Lib3D/math/FixedPoint.h"
#include "app/Game.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "ids/RaceTypes.h"
#include "ids/StringIds.h"
#include "scene/GameResource.h"
#include "scene/PointSystem.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int32_t k_QuarterTurn = 1024;  // the grid faces along the road: a quarter turn from the yaw toward it
constexpr int32_t k_AngleMask = 2047;
constexpr int32_t k_PlayerDriverName = 74;     // string ids
constexpr int32_t k_OpponentDriverNames = 58;  // + slot
constexpr int k_AiPersonalities = 5;
constexpr int k_FixedSkillSlots = 3;  // slots 1-3 take the classes in order
constexpr std::array<int32_t, k_AiSkillClasses> k_SkillQuota = {2, 3, 4};
constexpr int k_GhostSpawnSlot = 5;  // in a ghost race every car starts at spawn slot 5
// The two light flashers of a police car called into the chase: four flashes 30 ms apart, then 800 ms dark; the
// second starts 160 ms after the first.
constexpr uint8_t k_StrobeFlashes = 4;
constexpr uint32_t k_StrobePeriodMs = 30;
constexpr uint32_t k_StrobePauseMs = 800;
constexpr uint32_t k_StrobeSecondDelayMs = 160;

// The police cars by index: three types in turn, and the driver text of each type.
int CopTypeOf(int index) { return index % 3 + POLICE_STANDARD; }
int32_t CopDriverName(int type) { return k_StrPoliceDriver0 + type - POLICE_STANDARD; }

int NextGridSection(const RoadStruct& road, int section) {
    if (section < road.m_mainCount) {
        return section + 1 < road.m_mainCount ? section + 1 : 0;
    }
    return road.GetNextSectionIndex(section, 1);
}

// The grid's heading at a section: toward the next section's reference point on the ground plane.
int32_t GridYaw(const RoadStruct& road, int section) {
    Vector4s from = road.GetSectionRef(section).Centre();
    Vector4s to = road.GetSectionRef(NextGridSection(road, section)).Centre();
    from.y = 0;
    to.y = 0;
    return (Lib3D_NameSpace::GetYOrient(from, to) + k_QuarterTurn) & k_AngleMask;
}

}  // namespace

CCar* Scene::GetPlayerCar() const {
    if (!m_pMap) {
        return nullptr;
    }
    const int player = m_pMap->m_playerIndex;
    return player >= 0 && player < k_RaceCarSlots ? m_raceCars[static_cast<size_t>(player)] : nullptr;
}

// The spawn waypoint of a grid slot: only with all six spawns present, and only for slots 0-5 (a ghost race
// starts every car at slot 5); null sends the slot to its road section.
const WAYPOINT* Scene::GridSpawn(int slot) const {
    const bool ghost = m_pGame != nullptr && m_pGame->m_params.raceType == RACE_TYPE_GHOST;
    const int spawnSlot = ghost ? k_GhostSpawnSlot : slot;
    if (m_grid.spawnCount != k_SpawnSlots || spawnSlot >= k_SpawnSlots) {
        return nullptr;
    }
    for (const WAYPOINT* w : m_grid.spawns) {
        if (w == nullptr) return nullptr;
    }
    return m_grid.spawns[static_cast<size_t>(spawnSlot)];
}

// The pose of grid slot `slot`: its spawn waypoint when the mission holds all six (slots 0-5 only), else its
// road section's reference point.
bool Scene::StartPose(int slot, Vector4s& position, Vector4s& rotation, int& section) const {
    const RoadStruct& road = *m_pMap->GetRoad();
    if (road.m_mainCount <= 0) {
        return false;
    }
    if (const WAYPOINT* spawn = GridSpawn(slot); spawn != nullptr) {
        position = Vector4s(static_cast<int32_t>(-spawn->position.x), static_cast<int32_t>(spawn->position.z),
                            static_cast<int32_t>(spawn->position.y));
        section = m_pMap->GetRoadSectionForPosition(position, -1, 1);
        if (section < 0) {
            section = 0;
        }
    } else {
        section = slot == m_pMap->m_playerIndex ? 0 : slot % road.m_mainCount;
        position = road.GetSectionRef(section).Centre();
        position.w = 0;
    }
    rotation = Vector4s(0, GridYaw(road, section), 0);
    return true;
}

int Scene::InitCarPhysiscs() {
    if (!m_pMap) {
        return 0;
    }
    DeleteCars();
    InitBlockingCars();  // the road-block cars of an escape race come first
    m_grid.skillCounts.fill(0);
    m_grid.carInitError = 0;
    const int carCount = std::min(m_pMap->m_carCount, k_RaceCarSlots);
    g_carRace.carCount = carCount;
    g_carRace.map = m_pMap.get();
    // The sections the player's car has been in belong to one race on one road: the rivals that follow the
    // player through shortcuts must not learn them from the race before.
    g_carRace.sectionMarks.clear();
    for (int slot = 0; slot < carCount; ++slot) {
        InitRaceCar(slot);
    }
    for (int k = 0; k < k_CopSlots; ++k) {
        InitCop(k);
    }
    const bool police = m_pGame == nullptr || m_pGame->m_params.noPolice == 0;
    m_cars = CMultiArray<CCar*>(m_raceCars.data(), carCount, m_cops.data(), police ? k_CopSlots : 0);
    g_carRace.playerCar = GetPlayerCar();
    g_carRace.followedCar = g_carRace.playerCar;
    g_carRace.scene = this;
    g_carRace.events = m_pGame != nullptr ? m_pGame->m_pPointSystem.get() : nullptr;  // the cars score into it
    for (int k = 0; k < k_CopSlots; ++k) {
        g_carRace.policeSlots[static_cast<size_t>(k)] = m_cops[static_cast<size_t>(k)];
    }
    if (m_pGame != nullptr) {
        g_carRace.raceType = m_pGame->m_params.raceType;
        g_carRace.opponents = carCount - 1;
        g_carRace.noOpponents = m_pGame->m_params.noOpponents;
    }
    InitRaceAI();
    return 1;
}

// The AI skill class of an opponent: slots 1-3 in turn, later ones drawn until a class under its quota comes up.
int Scene::DrawSkillClass(int slot) {
    if (slot <= k_FixedSkillSlots) {
        return (slot - 1) % k_AiSkillClasses;
    }
    for (;;) {
        const int skill = getRandInGame() % k_AiSkillClasses;
        if (skill >= 0 && m_grid.skillCounts[static_cast<size_t>(skill)] < k_SkillQuota[static_cast<size_t>(skill)]) {
            ++m_grid.skillCounts[static_cast<size_t>(skill)];
            return skill;
        }
    }
}

void Scene::InitRaceCar(int slot) {
    const bool player = slot == m_pMap->m_playerIndex;
    if (!player && m_pGame != nullptr && m_pGame->m_params.noOpponents != 0) {
        return;
    }
    Vector4s position;
    Vector4s rotation;
    int section = 0;
    if (!StartPose(slot, position, rotation, section)) {
        return;
    }
    const int model = m_pGame != nullptr ? m_pGame->m_grid.models[static_cast<size_t>(slot)] : 0;
    CCarSettings settings;
    if (m_pGame != nullptr && model >= 0 && model < static_cast<int>(m_pGame->m_tables.cars.size())) {
        settings.packageId = m_pGame->m_tables.cars[static_cast<size_t>(model)].packageId;
        settings.recordIndex = m_pGame->m_tables.cars[static_cast<size_t>(model)].modelId;
    }
    settings.startSection = section;
    settings.startPosition = &position;
    settings.startRotation = &rotation;
    settings.inRace = 1;
    auto car = std::make_unique<CCar>(slot);
    car->m_road = m_pMap->GetRoad();
    int result = 0;
    if (player) {
        settings.human = 1;
        settings.driverName = k_PlayerDriverName;
        result = car->InitCar(settings, model, true, false);
        car->m_stateFlags |= CAR_STATE_LOCAL;
        car->AddPlayerCarFeatures();
    } else {
        settings.human = 0;
        settings.startPlace = m_pMap->m_carCount - slot;
        settings.driverName = k_OpponentDriverNames + slot;
        settings.aiPersonality = slot % k_AiPersonalities;
        settings.aiSkill = DrawSkillClass(slot);
        result = car->InitCar(settings, model, false, false);
        car->m_aiState = 0;
        // The speed bonus of the class is drawn and then cleared: only the random sequence moves on.
        switch (settings.aiSkill) {
            case 1:
                car->m_aiSpeedBonus = getRandInGame(5, 10);
                break;
            case 2:
                car->m_aiSpeedBonus = getRandInGame(0, 5);
                break;
            default:
                car->m_aiSpeedBonus = getRandInGame(10, 15);
                break;
        }
        car->m_aiSpeedBonus = 0;
    }
    car->m_scene.spawnWaypoint = const_cast<WAYPOINT*>(GridSpawn(slot));
    if (result != 0) {
        std::fprintf(stderr, "race grid: the car of slot %d (model %d) does not load (%d)\n", slot, model, result);
        if (m_grid.carInitError == 0) {
            m_grid.carInitError = result;
        }
    }
    m_raceCars[static_cast<size_t>(slot)] = car.get();
    m_raceCarOwners[static_cast<size_t>(slot)] = std::move(car);
}

void Scene::InitCop(int index) {
    const RoadStruct& road = *m_pMap->GetRoad();
    if (road.m_mainCount <= 0) {
        return;
    }
    const int type = CopTypeOf(index);
    Vector4s position = road.GetSectionRef(0).Centre();
    position.w = 0;
    const Vector4s rotation(0, GridYaw(road, 0), 0);
    CCarSettings settings;
    if (m_pGame != nullptr && type - 1 < static_cast<int>(m_pGame->m_tables.policeCars.size())) {
        settings.packageId = m_pGame->m_tables.policeCars[static_cast<size_t>(type - 1)].packageId;
        settings.recordIndex = m_pGame->m_tables.policeCars[static_cast<size_t>(type - 1)].recordIndex;
    }
    settings.startSection = 0;
    settings.startPosition = &position;
    settings.startRotation = &rotation;
    settings.inRace = 0;
    settings.human = 0;
    settings.driverName = CopDriverName(type);
    auto cop = std::make_unique<CCar>(m_pMap->m_carCount + index);
    cop->m_road = &road;
    if (const int result = cop->InitCar(settings, type - 1, false, false); result != 0) {
        std::fprintf(stderr, "race grid: police car %d (type %d) does not load (%d)\n", index, type, result);
        if (m_grid.carInitError == 0) {
            m_grid.carInitError = result;
        }
    }
    cop->m_copType = static_cast<CCar::CopType>(type);
    cop->m_isPolice = 1;
    m_cops[static_cast<size_t>(index)] = cop.get();
    m_copOwners[static_cast<size_t>(index)] = std::move(cop);
}

bool Scene::BringCopBehind(CCar* car, int a, int b, int copType) {
    if (car == nullptr || car->m_isPolice != 0 || !car->IsLocalCar() || !m_pMap) {
        return false;
    }
    if (car->m_CrashFrame != -1 || (car->m_stateFlags & CAR_STATE_BUSTED) != 0) {
        car->m_scene.pendingCopType = copType;
        return false;
    }
    const auto parked = [](const CCar* cop, int type) {
        return cop != nullptr && cop->m_copType == type && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0 &&
               cop->m_CrashFrame == -1 && (cop->m_stateFlags & CAR_STATE_TOOK_DOWN) == 0;
    };
    CCar* chosen = nullptr;
    for (CCar* cop : m_cops) {
        if (parked(cop, copType)) chosen = cop;
    }
    if (chosen == nullptr) {
        for (CCar* cop : m_cops) {
            if (parked(cop, POLICE_STANDARD)) chosen = cop;
        }
    }
    if (chosen == nullptr) {
        car->m_scene.pendingCopType = copType;
        return false;
    }
    debug_out("SpawnCopBehind - 1 !!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    chosen->RespawnBehindCar(car, a, b, m_pMap->GetRoad(), m_cars);
    car->m_scene.pendingCopType = 0;
    chosen->m_copRoles = {};
    chosen->m_copEngaged = 0;
    chosen->SwitchAIState(k_AiStateCopChase);
    chosen->m_strobes[0].Start(k_StrobeFlashes, k_StrobePeriodMs, k_StrobePauseMs, 0);
    chosen->m_strobes[1].Start(k_StrobeFlashes, k_StrobePeriodMs, k_StrobePauseMs, k_StrobeSecondDelayMs);
    return true;
}

int Scene::GetActiveCopsByType(int type) {
    int count = 0;
    for (const CCar* cop : m_cops) {
        if (cop != nullptr && cop->m_copType == type && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0) {
            ++count;
        }
    }
    return count;
}
