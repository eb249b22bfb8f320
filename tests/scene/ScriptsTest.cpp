// The scene's scripts on mission data laid out by hand: what the actions set, worked out by hand; unknown and
// bad actions skipped while the rest of the script runs; the delayed scripts; the zone numbering; the area test;
// and the mission's indexes built at load (start waypoint, grid spawns).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Game.h"
#include "core/Singleton.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "io/TestFiles.h"
#include "scene/GameCamera.h"
#include "scene/GameResource.h"
#include "scene/MissionBytes.h"
#include "scene/Scene.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

using namespace missiontest;

constexpr const char* k_File = "mission.bin";
constexpr const char* k_PackageFile = "missions.bar";

class ScriptsTest : public testing::Test {
protected:
    // The mission of the given waypoints and scripts, checked as a race load checks it.
    void UseMission(const std::vector<Waypoint>& waypoints, const std::vector<Script>& scripts) {
        folder.Write(k_File, Block(waypoints, scripts));
        LZMAFile* file = LZMAFile::Open(k_File);
        scene->m_pMission = std::make_unique<CGameResource>();
        ASSERT_EQ(scene->m_pMission->Load(file), 0);
        LZMAFile::Close(file);
        ValidateScriptActions(*scene->m_pMission);
    }
    // Registers a package whose library 7 holds the mission as scene 1's.
    void UseMissionPackage(const std::vector<Waypoint>& waypoints, const std::vector<Script>& scripts) {
        const std::vector<uint8_t> block = Block(waypoints, scripts);
        std::vector<std::vector<uint8_t>> libraries(k_PackageLibCount);
        libraries[LIB_MISSIONS] = OffsetTable({block, block}, true);
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        folder.Write(k_PackageFile, Package(std::move(libraries)));
        ASSERT_EQ(
            game.WithoutGame([] { return CSingleton<GamePackageMgr>::GetInstance()->Package_Register(k_PackageFile); }),
            0);
        SceneInfo info;
        info.packageId = 0;
        info.variantIndex = 1;
        game->m_tables.scenes = {info};
    }
    WAYPOINT* Wp(int i) { return scene->m_pMission->GetWaypoint(i); }
    // A player's car in grid slot 0, at render-world ground position (x, y), at `speed` units a step.
    CCar& PlayerAt(int x, int y, float speed = 0.0f) {
        if (!scene->m_pMap) {
            scene->m_pMap = std::make_unique<CMap>();
            scene->m_pMap->m_playerIndex = 0;
            car = std::make_unique<CCar>(0);
            scene->m_raceCars[0] = car.get();
        }
        car->m_position = Vector4s(-x, 0, y);
        car->m_fSpeed = speed;
        return *car;
    }

    TestAppFolder folder;
    ScopedGame game;
    std::unique_ptr<CCar> car;  // the scene only borrows it: it goes after the scene
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

TEST_F(ScriptsTest, ActionsSetWhatTheyName) {
    UseMission({Waypoint{}, Waypoint{}}, {{{{203, {10, 20, 30}},
                                            {202, {1, 2, 3}},
                                            {204, {7}},
                                            {205, {995}},
                                            {350, {2, 1}},
                                            {520, {500, 250, 1000, 100, 200, 300, 11, 22, 33, 1500, 4, 9}},
                                            {300, {1, 0}},
                                            {450, {}}}}});
    scene->RunScript(0);
    EXPECT_EQ(scene->m_race.startCountdown, 1);  // from 68: the start is shortened

    const ScenePresentation& p = scene->m_presentation;
    EXPECT_EQ(p.sceneColourA, (std::array<uint8_t, 3>{10, 20, 30}));  // the clear fog
    EXPECT_EQ(p.sceneColourB, (std::array<uint8_t, 3>{1, 2, 3}));     // the fog of full bad weather
    EXPECT_EQ(scene->m_mission.fogDensity, 7.0f);
    EXPECT_EQ(p.skyObjectId, 995);
    EXPECT_EQ(g_carRace.shortcutPolicy, SHORTCUT_POLICY_LATE_LAPS);
    EXPECT_EQ(g_carRace.shortcutLapThreshold, 1);

    // Glow 0.5, 0.25, 1.0 and threshold 0.1, 0.2, 0.3 of 255, truncated; the order in the record interleaves them.
    const BloomSettings& b = scene->m_mission.bloom;
    EXPECT_EQ(b.glowR, 127);
    EXPECT_EQ(b.glowG, 63);
    EXPECT_EQ(b.glowB, 255);
    EXPECT_EQ(b.thresholdR, 25);
    EXPECT_EQ(b.thresholdG, 51);
    EXPECT_EQ(b.thresholdB, 76);
    EXPECT_EQ(b.sceneR, 11);
    EXPECT_EQ(b.sceneB, 33);
    EXPECT_EQ(b.blurRadius, 1.5f);
    EXPECT_EQ(b.mode, 4);

    EXPECT_TRUE(Wp(1)->IsDisabled());
    Wp(1)->fired = true;
    scene->m_pMission->GetScript(0)->actions[6].params[1] = 1;  // the same switch, now on
    scene->RunScript(0);
    EXPECT_FALSE(Wp(1)->IsDisabled());
    EXPECT_FALSE(Wp(1)->fired);
}

// The traffic count takes a script's count below TRAFFIC_CAR_MAX (10) and goes back to it; the slow-speed crash
// arms at a speed and disarms.
TEST_F(ScriptsTest, TrafficCountAndSlowSpeedCrashActions) {
    UseMission({}, {{{{363, {4}}, {366, {1, 40}}}}, {{{363, {10}}}}, {{{364, {}}, {366, {0, 40}}}}});
    scene->m_traffic.count = 10;
    scene->RunScript(0);
    EXPECT_EQ(scene->m_traffic.count, 4);
    EXPECT_EQ(scene->m_frameUpdate.crashBelowKmh, 40);
    scene->RunScript(1);
    EXPECT_EQ(scene->m_traffic.count, 4) << "10 is not below the most";
    scene->RunScript(2);
    EXPECT_EQ(scene->m_traffic.count, 10);
    EXPECT_EQ(scene->m_frameUpdate.crashBelowKmh, -1);
}

// Weather starts when the in-race draw of 1-99 is below the chance: never at 0, always at 100; a start with
// p5 > 0 switches off the waypoint whose index is p0.
TEST_F(ScriptsTest, WeatherChanceDecidesTheStart) {
    UseMission({Waypoint{}, Waypoint{}}, {{{{200, {0, 10, 0, 4, 8, 1}}, {200, {1, 10, 100, 4, 8, 1}}}}});
    for (int run = 0; run < 20; ++run) scene->RunScript(0);
    EXPECT_FALSE(Wp(0)->IsDisabled());
    EXPECT_TRUE(Wp(1)->IsDisabled());
}

// The camera actions, worked by hand: a field of view of 65° from 55° in 5 frames eases 2° a frame; the fixed
// point stands at its waypoints; speeds are hundreds of units a second; a turn in 0 steps takes 1.
TEST_F(ScriptsTest, CameraActionsDriveTheRaceCamera) {
    UseMission({Waypoint{.x = 10, .y = 20}, Waypoint{.x = 500, .y = 20}},
               {{{{355, {65, 0, 5}}, {372, {1}}, {340, {0, 1, 1}}, {433, {7}}, {436, {0}}, {439, {30, 1}}}},
                {{{340, {-1, -1, 0}}, {330, {0, 90, 0, 100}}, {437, {0, 1, -1, 0}}}}});
    if (!scene->m_pCamera) scene->m_pCamera = std::make_unique<CGameCamera>(scene.get());
    CGameCamera& cam = *scene->m_pCamera;
    scene->m_cameraFrame.fovCurrent = 55.0f;
    scene->RunScript(0);
    EXPECT_EQ(scene->m_cameraFrame.fovOverride, 65.0f);
    EXPECT_FALSE(scene->m_cameraFrame.fovOverrideAdditive);
    EXPECT_EQ(scene->m_cameraFrame.fovRate, 2.0f);
    EXPECT_TRUE(scene->m_cameraFrame.roadBanking);
    EXPECT_EQ(cam.m_view, CAMERA_VIEW_FIXED_POINT);
    EXPECT_EQ(cam.m_fixedPositionWaypoint, Wp(0));
    EXPECT_EQ(cam.m_fixedTargetWaypoint, Wp(1));
    EXPECT_TRUE(scene->m_cameraFrame.fixedPointZoom);
    EXPECT_FALSE(scene->m_cameraFrame.restoreBaseView);
    EXPECT_EQ(cam.GetMoveSpeed(), 700.0f);
    EXPECT_EQ(cam.GetLookAtSpeed(), 1.0f);
    EXPECT_EQ(cam.m_shakeAmplitude, 30.0f);  // fewer than 2 frames: at once

    scene->RunScript(1);
    EXPECT_EQ(cam.m_fixedPositionWaypoint, nullptr);  // −1: the camera chooses
    EXPECT_EQ(cam.m_shakeAmplitude, 0.0f);            // the scripted movement clears the shake
    EXPECT_TRUE(scene->m_cameraFrame.restoreBaseView);
    EXPECT_EQ(cam.GetPosition().x, 10.0f);  // placed at waypoint 0, looking at waypoint 1
    EXPECT_EQ(cam.GetLookAt().x, 500.0f);
}

// An unknown code and actions naming a missing waypoint, script or material slot are skipped; the script runs on.
TEST_F(ScriptsTest, UnknownAndBadActionsAreSkipped) {
    UseMission({Waypoint{}, Waypoint{}}, {{{{999, {}},
                                            {300, {7, 0}},
                                            {491, {4, 255, 255, 255}},
                                            {421, {5}},
                                            {300, {1}},  // its missing second parameter reads 0: switch off
                                            {205, {998}}}}});
    const SCRIPT* s = scene->m_pMission->GetScript(0);
    EXPECT_EQ(s->actions[0].code, 999);  // unknown codes are reported when they run
    EXPECT_EQ(s->actions[1].code, SCRIPT_NOTHING);
    EXPECT_EQ(s->actions[2].code, SCRIPT_NOTHING);
    EXPECT_EQ(s->actions[3].code, SCRIPT_NOTHING);
    EXPECT_EQ(s->actions[4].code, SCRIPT_WAYPOINT_SWITCH);

    scene->RunScript(0);
    scene->RunScript(5);  // no such script: nothing
    EXPECT_TRUE(Wp(1)->IsDisabled());
    EXPECT_FALSE(Wp(0)->IsDisabled());
    EXPECT_EQ(scene->m_presentation.skyObjectId, 998);
    for (const DelayedScript& slot : scene->m_mission.delayed) EXPECT_EQ(slot.stepsLeft, 0);
}

TEST_F(ScriptsTest, DelayedScriptsCountDownInLogicSteps) {
    UseMission({Waypoint{}}, {{{{421, {0}}}},       // 0: queues itself for the next step
                              {{{423, {3, 3}}}},    // 1: script 3 in three steps
                              {{{423, {0, 3}}}},    // 2: script 3 after no steps: never
                              {{{205, {991}}}},     // 3
                              {{{422, {3, 3}}}}});  // 4: a random pick of 3..3
    scene->RunScript(1);
    scene->RunScript(2);
    scene->UpdateDelayedScripts();
    scene->UpdateDelayedScripts();
    EXPECT_EQ(scene->m_presentation.skyObjectId, 999);
    scene->UpdateDelayedScripts();
    EXPECT_EQ(scene->m_presentation.skyObjectId, 991);
    for (int step = 0; step < 5; ++step) scene->UpdateDelayedScripts();
    for (const DelayedScript& slot : scene->m_mission.delayed) EXPECT_EQ(slot.stepsLeft, 0);

    scene->m_presentation.skyObjectId = 999;
    scene->RunScript(4);
    scene->UpdateDelayedScripts();
    EXPECT_EQ(scene->m_presentation.skyObjectId, 991);

    scene->RunScript(0);
    for (int step = 0; step < 3; ++step) {
        scene->UpdateDelayedScripts();
        int busy = 0;
        for (const DelayedScript& slot : scene->m_mission.delayed) busy += slot.stepsLeft != 0 ? 1 : 0;
        EXPECT_EQ(busy, 1);  // ran and queued itself again, once a step
        EXPECT_EQ(scene->m_mission.delayed[0].script, 0);
    }
    scene->ResetDelayedScripts();
    EXPECT_EQ(scene->m_mission.delayed[0].stepsLeft, 0);
}

// Every zone index 0 to n − 1 must be carried once by the first action of a zone waypoint's script.
TEST_F(ScriptsTest, ZonesNumberedWrongAreAllOff) {
    const struct {
        std::vector<int16_t> indices;
        bool off;
    } cases[] = {{{0, 1, 2}, false}, {{1, 0}, false}, {{0, 1, 1}, true}, {{0, 2}, true}, {{0, -1}, true}};
    for (const auto& c : cases) {
        std::vector<Waypoint> waypoints;
        std::vector<Script> scripts;
        for (int16_t index : c.indices) {
            waypoints.push_back(Waypoint{.script = static_cast<int16_t>(scripts.size()), .type = 8, .flags = 4});
            scripts.push_back(index < 0 ? Script{{{101, {}}}} : Script{{{360, {index, 1526}}}});
        }
        UseMission(waypoints, scripts);
        scene->InitZoneMessageWaypoints();
        scene->ResetScene();  // a restart keeps them as the load left them
        ASSERT_EQ(scene->m_mission.indexes.zoneCount, c.indices.size());
        for (size_t i = 0; i < c.indices.size(); ++i)
            EXPECT_EQ(Wp(static_cast<int>(i))->flags, c.off ? k_WaypointDisabled : k_WaypointFiresOnEnter)
                << c.indices.size() << " zones, zone " << i;
    }
}

// An enter trigger fires on entering and is re-armed by leaving; a leave trigger fires on the first test made
// outside and then on every second one; a speed trap fires only at its speed or faster.
TEST_F(ScriptsTest, TriggersFireOnEnteringLeavingAndAtSpeed) {
    const Waypoint circle{.script = 0, .type = 2, .x = 1000, .y = 2000, .shape = 1, .radius = 100};
    Waypoint enter = circle;
    enter.flags = k_WaypointFiresOnEnter;
    Waypoint leave = circle;
    leave.flags = k_WaypointFiresOnLeave;
    Waypoint trap = circle;
    trap.flags = k_WaypointFiresOnEnter;
    trap.params = {0, 0, 0, 100, 0, 0};
    UseMission({enter, leave, trap}, {{{{205, {990}}}}});

    const struct {
        int x;
        float speed;
        bool enter, leave, trap;
    } steps[] = {
        {0, 0.0f, false, true, false},       // outside: only the leave trigger
        {0, 0.0f, false, false, false},      // still outside: re-armed in between
        {1000, 72.0f, true, false, true},    // in, at 101 km/h
        {1050, 72.0f, false, false, false},  // still in: nothing again
        {0, 72.0f, false, false, false},     // out: all three re-armed
        {1000, 70.0f, true, false, false},   // in at 98 km/h: too slow for the trap
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        PlayerAt(steps[i].x, 2000, steps[i].speed);
        EXPECT_EQ(scene->CheckTrigger(0), steps[i].enter) << "step " << i;
        EXPECT_EQ(scene->CheckTrigger(1), steps[i].leave) << "step " << i;
        EXPECT_EQ(scene->CheckTrigger(2), steps[i].trap) << "step " << i;
    }

    Wp(0)->flags |= k_WaypointDisabled;
    PlayerAt(0, 2000);
    scene->CheckTrigger(0);
    PlayerAt(1000, 2000);
    EXPECT_FALSE(scene->CheckTrigger(0));  // a disabled waypoint never fires
    car->m_CrashFrame = 3;
    PlayerAt(0, 2000);
    EXPECT_FALSE(scene->CheckTrigger(1));  // nor while the car crashes
    car->m_CrashFrame = -1;
    EXPECT_EQ(scene->UpdateTriggers(), 0);  // the leave trigger re-arms outside
    EXPECT_EQ(scene->m_presentation.skyObjectId, 999);
    scene->UpdateTriggers();  // and fires, running its script
    EXPECT_EQ(scene->m_presentation.skyObjectId, 990);
}

// At most 20 tunnels, 20 zone messages and 7 checkpoints are indexed; the rest are reported and left out.
TEST_F(ScriptsTest, IndexesStopAtTheirLimits) {
    std::vector<Waypoint> waypoints;
    std::vector<Script> scripts;
    for (int i = 0; i < 21; ++i) {
        waypoints.push_back(Waypoint{.type = 7});
        waypoints.push_back(Waypoint{.script = static_cast<int16_t>(i), .type = 8});
        scripts.push_back(Script{{{360, {static_cast<int16_t>(i), -1}}}});
    }
    for (int i = 0; i < 8; ++i) waypoints.push_back(Waypoint{.type = 5});
    UseMission(waypoints, scripts);
    PlayerAt(0, 0);  // an empty road: every checkpoint on section 0
    scene->InitTunnelWaypoints();
    scene->InitZoneMessageWaypoints();
    scene->InitCheckPoints();
    EXPECT_EQ(scene->m_mission.indexes.tunnelCount, 20);
    EXPECT_EQ(scene->m_mission.indexes.zoneCount, 20);
    EXPECT_FALSE(scene->m_mission.indexes.zones[19]->IsDisabled());  // zones 0-19 are numbered once each
    EXPECT_EQ(scene->m_mission.checkpoints.count, 8);                // the start line and seven
}

// The first pass of a checkpoint records its time and, past 3 s, the best time; nothing counts the display
// down, so later passes are not recorded.
TEST_F(ScriptsTest, CheckpointPassRecordsItsTime) {
    UseMission({Waypoint{.type = 5}}, {});
    PlayerAt(0, 0).m_section = 0;
    scene->InitCheckPoints();
    g_carRace.racePhase = k_RacePhaseRacing;  // the race clock runs
    car->m_clocks.raceTime.m_frames = 100;    // 4000 ms at 25 steps a second
    scene->UpdateCheckPoints();
    const CheckpointState& c = scene->m_mission.checkpoints;
    EXPECT_EQ(c.entries[0].lastTimeMs, 4000);
    EXPECT_EQ(c.entries[0].bestTimeMs, 4000);
    EXPECT_EQ(c.shownDifferenceMs, 0);  // the old best of a first pass
    EXPECT_EQ(c.displayCounter, 105);
    car->m_clocks.raceTime.m_frames = 90;
    scene->UpdateCheckPoints();
    EXPECT_EQ(c.entries[0].bestTimeMs, 4000);
}

TEST_F(ScriptsTest, AreasCompareIntegerParts) {
    WAYPOINT box;
    box.position = Vector3d(100.7f, 50.2f, 0.0f);
    box.areaShape = WAYPOINT_AREA_RECTANGLE;
    box.radius = 20.9f;  // compared as 20
    box.halfDepth = 10.0f;
    WAYPOINT circle;
    circle.areaShape = WAYPOINT_AREA_CIRCLE;
    circle.radius = 50.0f;
    WAYPOINT none;
    const struct {
        int x, y;
        const WAYPOINT* w;
        bool inside;
    } cases[] = {{119, 50, &box, true},  {120, 50, &box, false},  {80, 50, &box, false},    {100, 59, &box, true},
                 {100, 60, &box, false}, {30, 39, &circle, true}, {30, 40, &circle, false}, {0, 0, &none, false}};
    for (const auto& c : cases) EXPECT_EQ(Scene::IsInsideWaypointArea(c.x, c.y, c.w), c.inside) << c.x << ", " << c.y;
}

// The start waypoint is the one whose index is the start-up script's id; spawns fill slots 0-5 only.
TEST_F(ScriptsTest, LoadingIndexesTheStartAndTheGrid) {
    std::vector<Waypoint> waypoints = {Waypoint{.type = 30}, Waypoint{.script = 1, .type = 4}};
    for (int16_t slot : {5, 4, 3, 2, 1, 0, 6}) waypoints.push_back(Waypoint{.type = 0, .params = {slot}});
    waypoints.push_back(Waypoint{.type = 0});  // no parameter: slot 0 again
    UseMissionPackage(waypoints, {{{{101, {}}}}, {{{205, {997}}}}});
    ASSERT_EQ(scene->LoadSceneScripts(1), 0);
    EXPECT_EQ(scene->m_mission.indexes.start, Wp(1));
    EXPECT_EQ(scene->m_grid.spawns[5], Wp(2));
    EXPECT_EQ(scene->m_grid.spawns[0], Wp(9));  // the later of the two slot-0 spawns
    EXPECT_EQ(scene->m_grid.spawnCount, 7);     // slot 6 left out
    scene->m_mission.fogDensity = 6.0f;         // left by a script of the race before a restart
    scene->m_mission.messageBox = ScriptMessageBox{true, 40};
    EXPECT_EQ(scene->RunStartupSceneScript(), 0);
    EXPECT_EQ(scene->m_presentation.skyObjectId, 997);
    EXPECT_EQ(scene->m_mission.fogDensity, 1.0f);
    EXPECT_FALSE(scene->m_mission.messageBox.visible);

    UseMissionPackage({Waypoint{.script = 0, .type = 2}}, {{{{101, {}}}}});
    EXPECT_EQ(scene->LoadSceneScripts(1), -2);  // no start-up waypoint
    EXPECT_EQ(scene->RunStartupSceneScript(), -2);
    UseMissionPackage({Waypoint{.script = 1, .type = 4}}, {{{{101, {}}}}, {{{101, {}}}}});
    EXPECT_EQ(scene->LoadSceneScripts(1), -2);  // its start waypoint, index 1, does not exist
    game->m_tables.scenes[0].variantIndex = 2;
    EXPECT_EQ(scene->LoadSceneScripts(1), -1);  // the directory holds no entry 2
}

}  // namespace
