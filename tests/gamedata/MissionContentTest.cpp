// The mission data of the twelve cities, loaded as a race loads it (variant c + 1 of library 7), checked for what
// the race needs of it: the start-up waypoint at index 0 carrying script 0, six spawns on the road, one for each
// grid slot, checkpoints, triggers of both kinds and a speed trap, tunnels, zone messages numbered once each,
// every pick-up type, road blocks in the escape cities, and a start-up script that sets up the city's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Lib3D/math/FixedPoint.h"
#include "RecordFile.h"
#include "content/Package.h"
#include "content/cities/Missions.h"
#include "content/cities/RoadGeometry.h"
#include "content/objects/SkyDomes.h"
#include "core/Singleton.h"
#include "ids/Cities.h"
#include "ids/MissionIds.h"
#include "io/GamePackageMgr.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "support/ScopedGame.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr const char* k_PackageFile = "record.bin";  // the file RecordFile writes

bool IsEscapeCity(int city) {
    return city == CITY_CANYON_RUN || city == CITY_RIVERSIDE || city == CITY_INDUSTRIA || city == CITY_MIDTOWN ||
           city == CITY_MIDNIGHT_LOOP;
}

int CountOfType(CGameResource& m, int type) {
    int n = 0;
    for (int i = 0; i < m.GetWaypointCount(); ++i) n += m.GetWaypoint(i)->type == type ? 1 : 0;
    return n;
}

std::set<int> CodesOf(const SCRIPT& s) {
    std::set<int> codes;
    for (int a = 0; a < s.actionCount; ++a) codes.insert(s.actions[a].code);
    return codes;
}

}  // namespace

TEST(MissionContent, EveryCityLoadsItsRace) {
    Bytes missions;
    ASSERT_TRUE(MissionLibrary(missions));
    Bytes roads;
    ASSERT_TRUE(RoadMapLibrary(roads));

    std::vector<Bytes> libraries(k_PackageLibCount);
    libraries[LIB_MISSIONS] = missions;
    Bytes package;
    ASSERT_TRUE(PackLibraries(libraries, package));
    const RecordFile folder(package);
    ScopedGame game;
    CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
    ASSERT_EQ(
        game.WithoutGame([] { return CSingleton<GamePackageMgr>::GetInstance()->Package_Register(k_PackageFile); }), 0);
    for (int city = 0; city < k_CityCount; ++city) {
        SceneInfo info;
        info.packageId = 0;
        info.variantIndex = city + 1;
        game->m_tables.scenes.push_back(info);
    }

    for (int city = 0; city < k_CityCount; ++city) {
        SCOPED_TRACE(city);
        auto scene = std::make_unique<Scene>();
        ASSERT_EQ(scene->LoadSceneScripts(SceneIdOfCity(city)), 0);
        CGameResource& m = *scene->m_pMission;

        const WAYPOINT* start = m.GetWaypoint(0);
        EXPECT_EQ(start->type, WAYPOINT_STARTUP);
        EXPECT_EQ(start->scriptId, 0);
        EXPECT_EQ(scene->m_mission.indexes.start, start);

        // Six spawns, slots 0-5 once each, every one on the road the cars drive.
        CMap map;
        ASSERT_EQ(map.LoadFromLibrary(roads.data(), roads.size(), city + 1), 0);
        EXPECT_EQ(CountOfType(m, WAYPOINT_SPAWN), 6);
        EXPECT_EQ(scene->m_grid.spawnCount, 6);
        for (const WAYPOINT* spawn : scene->m_grid.spawns) {
            ASSERT_NE(spawn, nullptr);
            Vector4s onRoad(static_cast<int32_t>(-spawn->position.x), static_cast<int32_t>(spawn->position.z),
                            static_cast<int32_t>(spawn->position.y));
            const int section = map.GetRoadSectionForPosition(onRoad, -1, 1);  // 0 when it lies on none
            EXPECT_TRUE(map.IsPointInRoadSection(onRoad, section, 1)) << "spawn of slot " << spawn->Param(0);
        }

        const int checkpoints = CountOfType(m, WAYPOINT_CHECKPOINT);
        EXPECT_GE(checkpoints, 2);
        EXPECT_LE(checkpoints, 7);
        EXPECT_GE(scene->m_mission.indexes.tunnelCount, 1);
        EXPECT_LE(scene->m_mission.indexes.tunnelCount, 3);

        bool enter = false, leave = false, speedTrap = false;
        for (int i = 0; i < m.GetWaypointCount(); ++i) {
            const WAYPOINT* w = m.GetWaypoint(i);
            if (w->type != WAYPOINT_TRIGGER) continue;
            enter = enter || (w->flags & k_WaypointFiresOnEnter) != 0;
            leave = leave || (w->flags & k_WaypointFiresOnLeave) != 0;
            speedTrap = speedTrap || (w->paramCount == 6 && w->Param(k_TriggerParamMinKmh) > 0);
        }
        EXPECT_TRUE(enter && leave && speedTrap);

        // The zones are numbered 0 to n − 1 once each, so none was switched off.
        ASSERT_GE(scene->m_mission.indexes.zoneCount, 1);
        for (int z = 0; z < scene->m_mission.indexes.zoneCount; ++z)
            EXPECT_FALSE(scene->m_mission.indexes.zones[static_cast<size_t>(z)]->IsDisabled());

        for (int type = WAYPOINT_PICKUP_FIRST; type <= WAYPOINT_PICKUP_LAST; ++type)
            EXPECT_GE(CountOfType(m, type), 1) << "pick-up " << type;
        const int roadBlocks = CountOfType(m, WAYPOINT_ROADBLOCK_0) + CountOfType(m, WAYPOINT_ROADBLOCK_1) +
                               CountOfType(m, WAYPOINT_ROADBLOCK_2);
        if (IsEscapeCity(city)) {
            EXPECT_GE(roadBlocks, 12);
            EXPECT_LE(roadBlocks, 16);
            // Somewhere on the road more than ten road blocks of one lap are within reach (9999 units), so the
            // ten nearest of them stand.
            int most = 0;
            const RoadStruct& road = *map.GetRoad();
            for (int s = 0; s < road.m_mainCount; ++s) {
                const Vector4s c = road.GetSectionRef(s).Centre();
                for (int lap = 0; lap < 2; ++lap) {
                    int near = 0;
                    for (int i = 0; i < m.GetWaypointCount(); ++i) {
                        const WAYPOINT* w = m.GetWaypoint(i);
                        if (w->type < WAYPOINT_ROADBLOCK_0 || w->type > WAYPOINT_ROADBLOCK_2 || w->Param(0) != lap)
                            continue;
                        const double dx = w->position.x + c.x;
                        const double dy = w->position.y - c.z;
                        near += std::sqrt(dx * dx + dy * dy) <= Scene::k_RoadBlockReach ? 1 : 0;
                    }
                    most = std::max(most, near);
                }
            }
            EXPECT_GT(most, 10);
            // Each road block stands on a cross line of the road (the one of its section or of the next), on a
            // lane and across the road: its yaw (the heading in degrees turned into 2048ths of a turn) is a
            // quarter turn from the yaw of a car driving there, which faces the road's direction through that
            // line (from the centre before to the one after) plus half a turn.
            for (int i = 0; i < m.GetWaypointCount(); ++i) {
                const WAYPOINT* w = m.GetWaypoint(i);
                if (w->type < WAYPOINT_ROADBLOCK_0 || w->type > WAYPOINT_ROADBLOCK_2) continue;
                SCOPED_TRACE(i);
                Vector4s at(static_cast<int32_t>(-w->position.x), static_cast<int32_t>(w->position.z),
                            static_cast<int32_t>(w->position.y));
                const int s = map.GetRoadSectionForPosition(at, -1, 1);
                ASSERT_TRUE(map.IsPointInRoadSection(at, s, 1));
                // Distances of the place from a section's cross line (through points 3 and 5) and, along that
                // line, from its centre.
                const auto offsets = [&](int k) {
                    const RoadSection& r = road.GetSectionRef(k);
                    const Vector4s e = r.points[5] - r.points[3];
                    const double length = std::hypot(static_cast<double>(e.x), static_cast<double>(e.z));
                    const double dx = at.x - r.Centre().x;
                    const double dz = at.z - r.Centre().z;
                    return std::pair{std::abs(dx * e.z - dz * e.x) / length, std::abs(dx * e.x + dz * e.z) / length};
                };
                const int next = road.GetNextSectionIndex(s, 1);
                const int line = offsets(next).first < offsets(s).first ? next : s;
                const auto [fromLine, fromCentre] = offsets(line);
                EXPECT_LT(fromLine, 8.0);
                const RoadSection& r = road.GetSectionRef(line);
                const Vector4s edge = r.points[5] - r.points[3];
                EXPECT_LT(fromCentre, std::hypot(static_cast<double>(edge.x), static_cast<double>(edge.z)) / 2.0 * 0.75)
                    << "on a lane, clear of the carriageway's edges (points 3 and 5)";
                Vector4s from = road.GetSectionRef(road.GetPrevSectionIndex(line, 1)).Centre();
                Vector4s to = road.GetSectionRef(road.GetNextSectionIndex(line, 1)).Centre();
                from.y = to.y = 0;
                const int driving = (Lib3D_NameSpace::GetYOrient(from, to) + 1024) & 2047;
                const int yaw = static_cast<int>(w->Param(1) * 2048.0 / 360.0);
                const int off = ((yaw - driving) % 2048 + 2048) % 2048;
                EXPECT_LE(std::min(std::abs(off - 512), std::abs(off - 1536)), 12)
                    << "yaw " << yaw << ", road " << driving;
            }
        } else {
            EXPECT_EQ(roadBlocks, 0);
        }

        // Every action names what exists: the load's check turned none of them into a no-op.
        MissionData written;
        ASSERT_TRUE(BuildCityMission(city, written));
        ASSERT_EQ(static_cast<size_t>(m.GetScriptCount()), written.scripts.size());
        for (int s = 0; s < m.GetScriptCount(); ++s) {
            const SCRIPT& loaded = *m.GetScript(s);
            ASSERT_EQ(static_cast<size_t>(loaded.actionCount), written.scripts[static_cast<size_t>(s)].actions.size());
            for (int a = 0; a < loaded.actionCount; ++a)
                EXPECT_EQ(loaded.actions[a].code,
                          written.scripts[static_cast<size_t>(s)].actions[static_cast<size_t>(a)].code)
                    << "script " << s << ", action " << a;
        }

        const std::set<int> startup = CodesOf(*m.GetScript(0));
        for (int code : {SCRIPT_SKY_OBJECT, SCRIPT_FOG_COLOUR_CLEAR, SCRIPT_FOG_COLOUR_BAD, SCRIPT_FOG_DENSITY,
                         SCRIPT_SHORTCUT_RULE, SCRIPT_ROAD_BANK, SCRIPT_CAR_LIGHTS, SCRIPT_BLOOM, SCRIPT_CUTSCENE_LOAD,
                         SCRIPT_CUTSCENE_PLAY})
            EXPECT_EQ(startup.count(code), 1u) << "start-up action " << code;
        EXPECT_EQ(startup.count(SCRIPT_TEXTURE_ANIM),
                  city == CITY_NEON_BAY || city == CITY_SUNSET_STRIP || city == CITY_MIDNIGHT_LOOP ? 1u : 0u);

        EXPECT_EQ(scene->RunStartupSceneScript(), 0);
        EXPECT_EQ(scene->m_presentation.skyObjectId, SkyDomeOfCity(city));
    }
}
