// The mission's waypoints in the race: loading the mission data and indexing its start, spawn, tunnel and
// zone-message waypoints, the area test, the trigger test that runs the scripts of trigger and zone waypoints,
// the checkpoints' split times, the start-up script and the sky and road-reflection objects.
#include <cmath>
#include <cstdlib>

#include "app/Game.h"
#include "core/Debug.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_ErrMissionData = -1;
constexpr int k_ErrNoStartup = -2;
constexpr int k_ErrSkyObjects = -212;
constexpr int k_RoadReflectionObject = 900;
constexpr int k_TriggerSpeedParams = 3;  // a trigger with more parameters tests height and speed

int NoStartupScript() {
    debug_out("No Start-up Script found!\n");
    S_Print("mission data: no start-up script");
    return k_ErrNoStartup;
}

// The km/h of a car speed (world units a logic step) at the game's logical rate.
int SpeedKmh(const CCar& car) {
    const int rate = g_pMainGameClass != nullptr ? g_pMainGameClass->m_clock.logicalRate : k_LogicalRate;
    return std::abs(static_cast<int>(car.m_fSpeed * static_cast<float>(rate) * 9.0f / 160.0f));
}

// The zone index a zone waypoint's script carries: the first parameter of its first action, or −1 when the
// script or its action is missing.
int ZoneIndexOf(CGameResource& mission, const WAYPOINT& w) {
    const SCRIPT* s = mission.GetScript(w.scriptId);
    if (s == nullptr || s->actionCount <= 0 || s->actions[0].paramCount <= 0) return -1;
    return s->actions[0].params[0];
}

}  // namespace

// --- Loading and the indexes ----------------------------------------------------------------------------------

int Scene::LoadSceneScripts(int sceneId) {
    ResetDelayedScripts();
    if (!m_pMission) m_pMission = std::make_unique<CGameResource>();
    m_pMission->CleanUp();
    if (m_pMission->Load(sceneId) < 0) return k_ErrMissionData;
    ValidateScriptActions(*m_pMission);

    m_mission.indexes = MissionIndexes{};
    const int startScript = FindStartUpScript();
    if (startScript < 0) return NoStartupScript();
    // The start waypoint is the one whose index is the start-up script's id; it must exist.
    m_mission.indexes.start = m_pMission->GetWaypoint(startScript);
    if (m_mission.indexes.start == nullptr) {
        S_Print("mission data: the start waypoint %d does not exist", startScript);
        return k_ErrNoStartup;
    }
    InitSpawnPositions();
    InitTunnelWaypoints();
    InitZoneMessageWaypoints();
    return 0;
}

int Scene::FindStartUpScript() {
    if (!m_pMission) return -1;
    for (int i = 0; i < m_pMission->GetWaypointCount(); ++i) {
        const WAYPOINT* w = m_pMission->GetWaypoint(i);
        if (w->type == WAYPOINT_STARTUP && w->scriptId >= 0) return w->scriptId;
    }
    return -1;
}

// Spawn slots are 0-5; a spawn naming another slot is reported and left out.
void Scene::InitSpawnPositions() {
    m_grid.spawns.fill(nullptr);
    m_grid.spawnCount = 0;
    if (!m_pMission) return;
    for (int i = 0; i < m_pMission->GetWaypointCount(); ++i) {
        WAYPOINT* w = m_pMission->GetWaypoint(i);
        if (w->type != WAYPOINT_SPAWN) continue;
        const int slot = w->Param(0);
        if (slot < 0 || slot >= k_SpawnSlots) {
            S_Print("mission data: spawn waypoint %d names grid slot %d", i, slot);
            continue;
        }
        m_grid.spawns[static_cast<size_t>(slot)] = w;
        ++m_grid.spawnCount;
    }
}

void Scene::InitTunnelWaypoints() {
    MissionIndexes& x = m_mission.indexes;
    x.tunnels.fill(nullptr);
    x.tunnelCount = 0;
    if (!m_pMission) return;
    for (int i = 0; i < m_pMission->GetWaypointCount(); ++i) {
        WAYPOINT* w = m_pMission->GetWaypoint(i);
        if (w->type != WAYPOINT_TUNNEL) continue;
        if (x.tunnelCount == k_MaxTunnelWaypoints) {
            S_Print("mission data: more than %d tunnels; waypoint %d left out", k_MaxTunnelWaypoints, i);
            continue;
        }
        x.tunnels[x.tunnelCount++] = w;
    }
}

// Zone waypoints in order; then every zone index 0 to count − 1 must be carried by exactly one of them, else
// every zone waypoint is disabled (the zone messages are off, the race runs on).
void Scene::InitZoneMessageWaypoints() {
    MissionIndexes& x = m_mission.indexes;
    x.zones.fill(nullptr);
    x.zoneCount = 0;
    if (!m_pMission) return;
    for (int i = 0; i < m_pMission->GetWaypointCount(); ++i) {
        WAYPOINT* w = m_pMission->GetWaypoint(i);
        if (w->type != WAYPOINT_ZONE_MESSAGE) continue;
        if (x.zoneCount == k_MaxZoneWaypoints) {
            S_Print("mission data: more than %d zone messages; waypoint %d left out", k_MaxZoneWaypoints, i);
            continue;
        }
        x.zones[x.zoneCount++] = w;
    }
    bool numbered = true;
    for (int zone = 0; zone < x.zoneCount && numbered; ++zone) {
        int carriers = 0;
        for (int k = 0; k < x.zoneCount; ++k)
            if (ZoneIndexOf(*m_pMission, *x.zones[static_cast<size_t>(k)]) == zone) ++carriers;
        numbered = carriers == 1;
    }
    if (numbered) return;
    S_Print("mission data: the zone messages are not numbered 0 to %d once each; all are off", x.zoneCount - 1);
    // As the waypoints' initial flags too, so that a restart, which puts every waypoint back to its initial
    // flags, keeps them off as a fresh load does.
    for (int k = 0; k < x.zoneCount; ++k) {
        WAYPOINT* zone = x.zones[static_cast<size_t>(k)];
        zone->flags = k_WaypointDisabled;
        zone->initialFlags = k_WaypointDisabled;
    }
}

// --- Areas and triggers ---------------------------------------------------------------------------------------

bool Scene::IsInsideWaypointArea(int x, int y, const WAYPOINT* w) {
    if (w == nullptr) return false;
    const int wx = static_cast<int>(w->position.x);
    const int wy = static_cast<int>(w->position.y);
    switch (w->areaShape) {
        case WAYPOINT_AREA_RECTANGLE:
            return std::abs(wx - x) < static_cast<int>(w->radius) && std::abs(wy - y) < static_cast<int>(w->halfDepth);
        case WAYPOINT_AREA_CIRCLE: {
            const float dx = static_cast<float>(wx - x);
            const float dy = static_cast<float>(wy - y);
            return dy * dy + dx * dx < w->radius * w->radius;
        }
        default:
            return false;
    }
}

bool Scene::CheckTrigger(int waypoint) {
    const CCar* car = GetPlayerCar();
    WAYPOINT* w = m_pMission ? m_pMission->GetWaypoint(waypoint) : nullptr;
    if (car == nullptr || w == nullptr) return false;
    if (car->m_CrashFrame != -1 || car->m_pushFrame != -1) return false;  // crashing or in a push clip
    if (w->type != WAYPOINT_TRIGGER && w->type != WAYPOINT_ZONE_MESSAGE) return false;
    if (w->IsDisabled()) return false;

    if (w->type == WAYPOINT_TRIGGER && w->paramCount > k_TriggerSpeedParams) {
        const int minHeight = w->Param(k_TriggerParamMinHeight);
        const int maxHeight = w->Param(k_TriggerParamMaxHeight);
        const int height = car->m_position.y;
        if ((minHeight != 0 || maxHeight != 0) && (height < minHeight || height > maxHeight)) return false;
        const int kmh = SpeedKmh(*car);
        const int minKmh = w->Param(k_TriggerParamMinKmh);
        const int maxKmh = w->Param(k_TriggerParamMaxKmh);
        if (minKmh != -1 && kmh < minKmh) return false;
        if (maxKmh != 0 && kmh > maxKmh) return false;
    }

    const bool inside = IsInsideWaypointArea(-car->m_position.x, car->m_position.z, w);
    if ((w->flags & k_WaypointFiresOnEnter) != 0 && inside && !w->fired) {
        w->fired = true;
        return true;
    }
    if ((w->flags & k_WaypointFiresOnLeave) != 0 && !w->fired) {
        w->fired = true;
        return !inside;
    }
    if (!inside) w->fired = false;
    return false;
}

int Scene::UpdateTriggers() {
    if (!m_pMission) return 0;
    for (int i = 0; i < m_pMission->GetWaypointCount(); ++i) {
        if (CheckTrigger(i)) RunScript(m_pMission->GetWaypoint(i)->scriptId);
    }
    return 0;
}

void Scene::CheckMissionTrigger(int waypoint) {
    const CCar* car = GetPlayerCar();
    const WAYPOINT* w = m_pMission ? m_pMission->GetWaypoint(waypoint) : nullptr;
    if (car != nullptr && w != nullptr) (void)IsInsideWaypointArea(-car->m_position.x, car->m_position.z, w);
}

// --- Checkpoints ------------------------------------------------------------------------------------------------

void Scene::InitCheckPoints() {
    CheckpointState& c = m_mission.checkpoints;
    c = CheckpointState{};
    c.count = 1;  // entry 0: the start line, section 0
    if (!m_pMission || !m_pMap) return;
    for (int i = 0; i < m_pMission->GetWaypointCount(); ++i) {
        const WAYPOINT* w = m_pMission->GetWaypoint(i);
        if (w->type != WAYPOINT_CHECKPOINT) continue;
        if (c.count == k_CheckpointEntries) {
            S_Print("mission data: more than %d checkpoints; waypoint %d left out", k_MaxCheckpointWaypoints, i);
            continue;
        }
        const Vector4s position(static_cast<int32_t>(-w->position.x), static_cast<int32_t>(w->position.z),
                                static_cast<int32_t>(w->position.y));
        c.entries[static_cast<size_t>(c.count++)].section = m_pMap->GetRoadSectionForPosition(position, -1, 1);
    }
}

// Nothing counts the display counter down, so after the first pass no further pass is recorded; the HUD of the
// split times is still to come.
void Scene::UpdateCheckPoints() {
    const CCar* car = GetPlayerCar();
    CheckpointState& c = m_mission.checkpoints;
    if (car == nullptr || !m_pMap || c.count <= 0) return;
    if (car->m_finished != 0 || g_carRace.racePhase != k_RacePhaseRacing) return;  // its race clock stands
    const int sections = m_pMap->GetRoad()->m_totalCount;
    for (int i = 0; i < c.count; ++i) {
        Checkpoint& entry = c.entries[static_cast<size_t>(i)];
        int d = entry.section - car->m_section;
        if (d < 0) d += sections;
        if (d < k_CheckpointNearSections) {
            c.current = i;
            if (c.displayCounter == 0) {
                c.shownDifferenceMs = entry.bestTimeMs;
                c.displayCounter = k_CheckpointShowSteps;
            }
        }
        if (car->m_section != entry.section || c.displayCounter <= k_CheckpointPassedSteps) continue;
        const int t = car->m_clocks.raceTime.GetTimeInMilliSeconds();
        c.displayCounter = k_CheckpointPassedSteps;
        entry.lastTimeMs = t;
        if ((entry.bestTimeMs == 0 || t < entry.bestTimeMs) && t > k_CheckpointMinTimeMs) {
            c.shownDifferenceMs = entry.bestTimeMs;
            entry.bestTimeMs = t;
        }
    }
}

// --- The start-up script and the sky --------------------------------------------------------------------------

int Scene::RunStartupSceneScript() {
    const int script = FindStartUpScript();
    if (script < 0) return NoStartupScript();
    // What scripts set about the race starts from its defaults, so that a restart sets up what a fresh load does.
    m_mission.bloom = BloomSettings{};
    m_mission.respawnCutscene = RespawnCutscene{};
    m_mission.fogDensity = MissionState{}.fogDensity;
    m_mission.carScriptValues.fill(0);
    Message_Disable();
    RunScript(script);
    // The end of race's loss reason is emptied by the race rules' reset, which every load and restart runs first.
    // TODO: the HUD's position blink (counter 30, no colour, first update), the nitro bar's shown value (−1) and the
    // end of race's trophy animation, once the HUD exists.
    // TODO: unless a replay plays, clear the next-career-race flag of Game once the career flow keeps one.
    return 0;
}

int Scene::InitSkyboxAndRoadReflection() {
    m_pSkyObject.reset();
    m_pRoadReflection.reset();
    const int sky = m_presentation.skyObjectId;
    m_pSkyObject = std::make_unique<StaticSceneObject>(sky, sky);
    if (m_pSkyObject->Load(sky, 0) < 0) return k_ErrSkyObjects;
    m_pRoadReflection = std::make_unique<StaticSceneObject>(k_RoadReflectionObject, k_RoadReflectionObject);
    if (m_pRoadReflection->Load(k_RoadReflectionObject, 0) < 0) return k_ErrSkyObjects;
    return 0;
}

CarSceneObject* Scene::GetCarSceneObjectBySpawnWaypoint(const WAYPOINT* w) {
    for (int i = 0; i < m_cars.Size(); ++i) {
        const CCar* car = m_cars[i];
        if (car == nullptr || car->m_scene.spawnWaypoint != w) continue;
        return GetCarBody(i);
    }
    return nullptr;
}
