// race_bench: measures the game by running the headless program, and prints one "name value" line a figure.
//
//   startup_ms         wall time from starting the headless program until it has played the start-up load,
//                      skipped the intro with a tap and run the menu loader to its end (best of a few runs)
//   peak_rss_mib       the largest resident size of that process
//   mix_us_per_buffer  one 1024-frame audio buffer with all eight channels busy, two of them shifted engine voices
//   fixed_ops_ns       one operation of a mix of the fixed-point math
//   batch2d_us         a full screen of 2D quads and text-sized modules through the 2D batcher, on the headless
//                      OpenGL ES context, until the drawing is finished (best frame)
//   static_world_ms    a frame of a track's static world: every track piece of the game folder's package (the
//                      harbour block) batched and drawn through the scene's five buckets from a camera on the
//                      road, with its textures and shaders, on the same context (best frame)
//   text_us            a page of some 600 characters wrapped to the picture's width and drawn in font 13 of the
//                      interface package, on the same context, until the drawing is finished (best frame)
//   pack_load_ms       the interface package's sprites 0-95 with their atlas textures and its four string packs,
//                      loaded from the game folder's package (best of a few loads)
//   objects_ms         a frame of the six grid cars and 50 props of a city, each object evaluated and drawn through
//                      its own player from the game folder's object library, on the same context (best frame)
//   effects_us         a frame's step and drawing of the effects with every pool busy: 30 emitter groups on all
//                      40 emitters, 32 tyre-mark trails of 60 points and 300 pieces of spark debris, on the same
//                      context, until the drawing is finished (best frame)
//   race_load_ms       wall time of a race load in this process, from pushing the race loader as the menus do to its
//                      first drawn race frame, on the headless context; the slowest of the twelve cities, each
//                      loaded once after the start-up load
//   race_rss_mib       the resident size of this process with that city's race loaded
//   race_frame_ms      one frame of a race in its middle, in the game's own race state (the logic step, the camera,
//                      every pass with the traffic, the tyre marks, sparks and smoke, the on-screen controls, until
//                      the drawing is finished) on the city with the most placed objects: a career race of six race
//                      cars, the player on the scripted race buttons, run until the player is among the traffic,
//                      then the seven police cars called in behind the player (median of the frames in which all
//                      six race cars race, all seven police cars chase and traffic is about the player)
//   step_us            one logic step of the race scene (Scene::Update: the world, every car's drive, AI and police
//                      decisions, contacts, traffic and race events, the rules), timed inside the frame loop as the
//                      race state runs it, in such a race on the city with the most road sections, drawing no race
//                      (median of the busy steps)
#include <GLES/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/effects/ParticleSystem.h"
#include "Lib3D/effects/SparkDebris.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/StringManager.h"
#include "app/Game.h"
#include "app/LoadGame.h"
#include "app/Shell.h"
#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "ids/CfgKeys.h"
#include "ids/Cities.h"
#include "ids/ObjectIds.h"
#include "ids/RaceTypes.h"
#include "ids/SpriteIds.h"
#include "ids/StateKinds.h"
#include "ids/Vehicles.h"
#include "io/GamePackageMgr.h"
#include "platform/Platform.h"
#include "scene/GameCamera.h"
#include "scene/Scene.h"
#include "support/RaceStarter.h"
#include "support/SceneRace.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"
#include "workloads/Batch2DWorkload.h"
#include "workloads/EffectsWorkload.h"
#include "workloads/FixedOpsMix.h"
#include "workloads/MixBench.h"
#include "workloads/ObjectsWorkload.h"
#include "workloads/StaticWorldScene.h"
#include "workloads/StaticWorldWorkload.h"
#include "workloads/TextWorkload.h"

namespace {

constexpr int k_Runs = 3;
// Tap the intro away at frame 2; the menu loader's 21 steps follow well within 60 frames.
constexpr const char* k_StartupFrames = "60";
constexpr const char* k_IntroTap = "2:240,160";

struct RunResult {
    bool ok = false;
    double wallMs = 0.0;
    double peakRssMib = 0.0;
};

RunResult RunHeadless(const std::string& exe, const std::vector<std::string>& args) {
    RunResult result;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    const auto end = std::chrono::steady_clock::now();
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    result.peakRssMib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return result;
}

using Clock = std::chrono::steady_clock;

double ElapsedUs(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

constexpr int k_MixBuffers = 2000;
constexpr int32_t k_FixedRounds = 2'000'000;
constexpr int k_Batch2DFrames = 200;
constexpr int k_StaticWorldFrames = 100;
constexpr int k_TextFrames = 200;
constexpr int k_EffectsFrames = 100;
constexpr int k_ObjectFrames = 100;
constexpr int k_GridCars = 6;
constexpr int k_Props = 50;
// A grid of one class mixes families: hatch, coupé, saloon, muscle, coupé, wedge.
constexpr int k_GridModels[k_GridCars] = {2, 7, 8, 10, 13, 19};
constexpr uint16_t k_CityPropFirst = 3000;  // the animated props of the cities
constexpr uint16_t k_CityPropLast = 3199;
constexpr int k_PackLoads = 5;
constexpr int k_StepOpponents = 5;
constexpr int k_StepWarmUp = 400;      // the countdown, then the cars leave the grid and spread out
constexpr int k_PoliceCallEvery = 10;  // steps between the police cars called in
constexpr uint32_t k_StepSeed = 20260u;
constexpr int k_StepSamples = 300;
constexpr int k_StepRaceCars = k_StepOpponents + 1;
constexpr int k_BusyFrameLimit = 6000;     // a few laps: the busy frames come in the traffic's stretch of road
constexpr int k_RaceLoadMaxFrames = 5000;  // a load that has not finished by then failed
constexpr int k_RaceFrames = 120;
constexpr int32_t k_PoliceSectionsBehind = 1;
constexpr int32_t k_PoliceLateral = 2048;

double MeasureFixedOpsNs() {
    const Clock::time_point start = Clock::now();
    const int32_t checksum = Lib3D_NameSpace::RunFixedOpsMix(12345u, k_FixedRounds);
    const double us = ElapsedUs(start);
    std::fprintf(stderr, "fixed-point mix checksum %d\n", checksum);  // keeps the work from being left out
    return us * 1000.0 / (static_cast<double>(k_FixedRounds) * Lib3D_NameSpace::k_FixedOpsPerRound);
}

struct RenderFigures {
    double batch2dUs = -1.0;
    double staticWorldMs = -1.0;
    double textUs = -1.0;
    double packLoadMs = -1.0;
    double objectsMs = -1.0;
    double effectsUs = -1.0;
};

// The best of a number of frames of one workload, each from BeginRendering until the drawing is finished.
template <typename DrawFrame>
double BestFrameUs(Lib3D& renderer, int frames, DrawFrame draw) {
    double bestUs = -1.0;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        renderer.BeginRendering();
        draw();
        renderer.EndRendering();
        glFinish();
        const double us = ElapsedUs(start);
        bestUs = (bestUs < 0.0) ? us : std::min(bestUs, us);
    }
    return bestUs;
}

// The best of k_PackLoads loads of the interface package's sprites and strings, each from nothing loaded; then
// the text page in its font. The game folder's package is registered as the start-up registers it, the sprites
// and the texture library owned by the game.
void MeasureText(Game& game, Lib3D& renderer, RenderFigures& figures) {
    g_pTexLib = new TexturesLibrary();
    game.m_pStringManager = std::make_unique<StringManager>(0);
    if (CSingleton<GamePackageMgr>::GetInstance()->Init() < 0) {
        std::fprintf(stderr, "race_bench: no package in %s\n", _thePath);
        return;
    }
    double bestMs = -1.0;
    for (int i = 0; i < k_PackLoads; ++i) {
        UnloadTextWorkloadSprites();
        const Clock::time_point start = Clock::now();
        if (const int r = LoadTextWorkloadPackage(*game.m_pStringManager); r != 0) {
            std::fprintf(stderr, "race_bench: the interface package did not load (%d)\n", r);
            return;
        }
        const double ms = ElapsedUs(start) / 1000.0;
        bestMs = (bestMs < 0.0) ? ms : std::min(bestMs, ms);
    }
    figures.packLoadMs = bestMs;
    Sprite* font = CSingleton<SpriteManager>::GetInstance()->GetSprite(k_FontSmallText, 0);
    if (font == nullptr) {
        std::fprintf(stderr, "race_bench: font %d did not load\n", k_FontSmallText);
        return;
    }
    int lines = 0;
    figures.textUs = BestFrameUs(renderer, k_TextFrames, [&] { lines = DrawTextWorkload(*font); });
    std::fprintf(stderr, "text page of %d lines\n", lines);
}

// The props a city places: the animated props of the library, or, while it has none, the pick-ups and the
// spark meshes the race scatters.
std::vector<uint16_t> CityProps(const ObjectPack& pack) {
    std::vector<uint16_t> ids;
    for (const CObjectInfo& e : pack.entries) {
        if (e.id >= k_CityPropFirst && e.id <= k_CityPropLast) ids.push_back(e.id);
    }
    if (ids.empty()) {
        for (uint16_t id = k_ObjPowerupFirst; id <= k_ObjPowerupLast; ++id) ids.push_back(id);
    }
    return ids;
}

// The grid cars behind the start line and the props along the road ahead, seen from behind the grid.
void MeasureObjects(Lib3D& renderer, RenderFigures& figures) {
    if (renderer.Init3DShaders() != 0) {
        std::fprintf(stderr, "race_bench: no shader settings in %s\n", _thePath);
        return;
    }
    g_pObjLib = new ObjectsLibrary();
    g_pObjLib->Package_Register(0);
    {
        ObjectsWorkload scene(renderer);
        const std::vector<int> shown = {34, 0, 2, 3, 4, 5, 10, 17, 20, 21};  // an undamaged car
        for (int i = 0; i < k_GridCars; ++i) {
            CMatrix place;
            place.DefTranslate(static_cast<float>(i % 2) * 260.0f - 130.0f, static_cast<float>(i / 2) * 420.0f, 0.0f);
            if (scene.AddUse(static_cast<uint16_t>(PlayerCarObjectId(k_GridModels[i])), 0, place, shown) < 0) {
                std::fprintf(stderr, "race_bench: car %d did not load\n", k_GridModels[i]);
            }
        }
        const std::vector<uint16_t> props = CityProps(*g_pObjLib->GetPack(0));
        for (int i = 0; i < k_Props; ++i) {
            CMatrix place;
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            place.DefTranslate(side * (700.0f + static_cast<float>(i % 5) * 90.0f),
                               -300.0f - static_cast<float>(i) * 160.0f, 0.0f);
            scene.AddUse(props[static_cast<size_t>(i) % props.size()], 0, place);
        }
        const TexturePack* pack = g_pTexLib->GetPack(0);
        g_pTexLib->RefreshRange(0, pack != nullptr ? pack->m_nCount : 0, 0, false);
        scene.LookAt(0.0f, 1500.0f, 420.0f, 0.0f, -1500.0f, 0.0f);
        int triangles = 0;
        figures.objectsMs = BestFrameUs(renderer, k_ObjectFrames, [&] { triangles = scene.Draw(); }) / 1000.0;
        std::fprintf(stderr, "objects: %d uses, %d triangles a frame\n", scene.UseCount(), triangles);
    }
    delete g_pObjLib;
    g_pObjLib = nullptr;
}

// The package's track pieces as a race batches them, seen from the start of the quay road; the package is
// registered and the texture library made (MeasureText).
void MeasureStaticWorld(Lib3D& renderer, RenderFigures& figures) {
    if (renderer.Init3DShaders() != 0) {
        std::fprintf(stderr, "race_bench: no shader file in %s\n", _thePath);
        return;
    }
    ObjectsLibrary objects;
    if (objects.Package_Register(0) != 0) {
        std::fprintf(stderr, "race_bench: no object library in the package\n");
        return;
    }
    {
        StaticWorldScene world;
        const int pieces =
            world.Build(objects, 0, TrackPieceFirstOfCity(CITY_HARBORLINE), TrackPieceLastOfCity(CITY_HARBORLINE));
        world.LookFrom(Vector3d(-31200, 56, 418), Vector3d(-30248, 3720, 380));  // Harborline's start straight
        int triangles = 0;
        figures.staticWorldMs = BestFrameUs(renderer, k_StaticWorldFrames, [&] { triangles = world.Draw(); }) / 1000.0;
        std::fprintf(stderr, "static world of %d pieces, %d vertices, %d triangles a frame\n", pieces, world.Vertices(),
                     triangles);
    }
    objects.FreeAllData();
}

// The effects of the game folder's package, its particle systems built by the object library as the start-up
// hooks it; package 0 is registered already.
void MeasureEffects(Lib3D& renderer, RenderFigures& figures) {
    ObjectsLibrary objects;
    g_objectsHooks.makeParticleSystem = &MakeParticleSystem;
    g_pObjLib = &objects;
    if (objects.Package_Register(0) == 0) {
        EffectsWorkload fx(renderer);
        std::fprintf(stderr, "effects: %d groups, %d emitters, %d particles, %d trail points, %d pieces\n", fx.Groups(),
                     fx.Emitters(), fx.Particles(), fx.TrailPoints(), fx.Pieces());
        figures.effectsUs = BestFrameUs(renderer, k_EffectsFrames, [&] { fx.Frame(); });
    } else {
        std::fprintf(stderr, "race_bench: the object library of the package did not register\n");
    }
    g_pObjLib = nullptr;
    g_objectsHooks.makeParticleSystem = nullptr;
}

// The renderer on the headless context of this process, as the shell makes it.
RenderFigures MeasureRendering() {
    static char program[] = "race_bench";
    char* argv[] = {program, nullptr};
    if (!platform::Init(1, argv) || !platform::OpenSurface()) {
        std::fprintf(stderr, "race_bench: no headless surface: %s\n", platform::LastError());
        return {};
    }
    RenderFigures figures;
    {
        Game game("iPhone1,1");
        g_pMainGameClass = &game;
        Lib3D renderer;
        if (renderer.Init3D() == 0) {
            g_pLib3D = &renderer;
            figures.batch2dUs = BestFrameUs(renderer, k_Batch2DFrames, [&] { DrawBatch2DWorkload(renderer); });
            MeasureText(game, renderer, figures);
            MeasureStaticWorld(renderer, figures);
            MeasureObjects(renderer, figures);
            MeasureEffects(renderer, figures);
            CSingleton<SpriteManager>::GetInstance()->FreeAllData();  // the atlases go while the context is there
            CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
            delete g_pTexLib;
            g_pTexLib = nullptr;
            g_pLib3D = nullptr;
        }
        g_pMainGameClass = nullptr;
    }
    platform::Shutdown();
    return figures;
}

struct RaceLoadFigures {
    double loadMs = -1.0;
    double rssMib = -1.0;
    double frameMs = -1.0;
    double stepUs = -1.0;
};

double ResidentMib() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1.0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                     : -1.0;
}

// Frames of the race loader from the push to its last step, as the shell runs them (the clock is virtual).
bool RunRaceLoader(Game& game, const z5test::RaceStart& race) {
    z5test::StartRace(game, race);
    for (int frame = 0; frame < k_RaceLoadMaxFrames; ++frame) {
        gxGameState* top = game.CurrentState();
        if (top == nullptr || !top->isKindOf(STATE_KIND_LOAD_GAME)) return false;
        const auto* loader = static_cast<GS_LoadGame*>(top);
        if (loader->m_nStep == loader->m_nLastStep) return true;
        platform::Delay(static_cast<uint32_t>(game.m_clock.frameInterval));
        game.TimerCallback();
    }
    return false;
}

// One race frame of the loaded scene, drawn until finished.
void DrawRaceFrame(Scene& scene) {
    g_pLib3D->BeginRendering();
    scene.Render();
    g_pLib3D->EndRendering();
    glFinish();
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// What the busy race holds at one step: the cars still racing, the police in the chase, the traffic placed around
// the player (the traffic lives on a stretch of road that follows the player), and the effects in play.
struct BusyCensus {
    int raceCars = 0;
    int chasing = 0;
    int nearTraffic = 0;
    int tyreMarkPoints = 0;
    int effectGroups = 0;  // smoke, dust and the other emitter groups
    int sparks = 0;        // spark and debris pieces alive
};

BusyCensus TakeCensus(Scene& scene) {
    BusyCensus c;
    for (int i = 0; i < scene.m_race.raceCarCount && i < scene.m_cars.Size(); ++i) {
        const CCar* car = scene.m_cars[i];
        if (car != nullptr && (car->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0 && car->m_finished == 0) ++c.raceCars;
    }
    for (const CCar* cop : scene.m_cops)
        if (cop != nullptr && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0) ++c.chasing;
    if (scene.m_trafficExists) {
        for (int i = 0; i < scene.m_traffic.cars.Size(); ++i)
            if ((scene.m_traffic.cars[i].m_flags & Scene::k_TrafficInactive) == 0) ++c.nearTraffic;
    }
    if (g_pTrailManager != nullptr) {
        for (int i = 0; i < g_pTrailManager->TrailCount(); ++i)
            c.tyreMarkPoints += g_pTrailManager->Trail(i)->m_nLiveCount;
    }
    if (scene.m_pParticleManager) c.effectGroups = scene.m_pParticleManager->GroupCount();
    if (scene.m_pSparkPool) {
        for (const CParticle3D& piece : scene.m_pSparkPool->m_pieces) c.sparks += piece.IsAlive() ? 1 : 0;
    }
    return c;
}

// Every race car racing, the seven police cars chasing and traffic around the player.
bool IsBusy(const BusyCensus& c) {
    return c.raceCars == k_StepRaceCars && c.chasing == k_CopSlots && c.nearTraffic > 0;
}

// Calls in one police car that has left the chase (a bust or a lost pursuit parks it; one taken down stays out)
// behind the player; the call is refused while the player is crashing or busted, and the next one tries again.
void KeepPoliceChasing(Scene& scene) {
    for (const CCar* cop : scene.m_cops) {
        if (cop != nullptr && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0) {
            scene.BringCopBehind(scene.GetPlayerCar(), k_PoliceSectionsBehind, k_PoliceLateral, cop->m_copType);
            return;
        }
    }
}

// Frames of the busy race and what was measured in the busy ones.
struct BusySamples {
    std::vector<double> times;  // one a busy frame
    int frames = 0;             // frames run, busy or not
    double nearTraffic = 0.0;   // sums over the busy frames
    double tyreMarkPoints = 0.0;
    double effectGroups = 0.0;
    double sparks = 0.0;
    double triangles = 0.0;
};

// A career race of six race cars on the city, run on the scripted buttons past its countdown until the cars have
// spread out and the player has reached the stretch of road the traffic lives on; then the seven police cars are
// called in behind the player one by one. It runs in the game's race state with the drawing passes off. False when
// it does not load or never reaches the traffic.
bool StartBusyRace(z5test::SceneRace& race, int city) {
    if (!race.Load({.sceneId = city + 1, .city = city, .raceType = RACE_TYPE_NORMAL, .opponents = k_StepOpponents},
                   k_StepSeed))
        return false;
    Scene& scene = race.GetScene();
    int steps = 0;
    for (; steps < k_BusyFrameLimit; ++steps) {
        if (!race.Frame()) return false;
        if (steps >= k_StepWarmUp && TakeCensus(scene).nearTraffic > 0) break;
    }
    for (int i = 0; i < k_CopSlots * k_PoliceCallEvery; ++i) {
        if (i % k_PoliceCallEvery == 0) KeepPoliceChasing(scene);
        if (!race.Frame()) return false;
    }
    const BusyCensus c = TakeCensus(scene);
    std::fprintf(stderr,
                 "busy race: city %d, after %d steps: %d race cars, %d police chasing, %d traffic vehicles "
                 "(TRAFFIC_CAR_MAX %d), %d of them around the player\n",
                 city, steps + k_CopSlots * k_PoliceCallEvery, c.raceCars, c.chasing,
                 scene.m_trafficExists ? scene.m_traffic.cars.Size() : 0,
                 static_cast<int>(CFG::Get(CFG_TRAFFIC_CAR_MAX)), c.nearTraffic);
    return steps < k_BusyFrameLimit;
}

// Frames of the busy race, each timed by `timed` around one frame (a negative time leaves the frame out), until
// `wanted` of them were busy or the frame limit; the police that leave the chase are called in again between the
// frames.
template <typename TimedFrame>
BusySamples RunBusyFrames(z5test::SceneRace& race, int wanted, TimedFrame timed) {
    BusySamples out;
    Scene& scene = race.GetScene();
    while (static_cast<int>(out.times.size()) < wanted && out.frames < k_BusyFrameLimit) {
        double t = 0.0;
        if (!timed(t)) break;
        ++out.frames;
        const BusyCensus c = TakeCensus(scene);
        if (t >= 0.0 && IsBusy(c)) {
            out.times.push_back(t);
            out.nearTraffic += c.nearTraffic;
            out.tyreMarkPoints += c.tyreMarkPoints;
            out.effectGroups += c.effectGroups;
            out.sparks += c.sparks;
            out.triangles += g_pLib3D != nullptr ? g_pLib3D->m_perf.triangles : 0;
        }
        if (out.frames % k_PoliceCallEvery == 0) KeepPoliceChasing(scene);
    }
    return out;
}

// The effects are laid and stepped as the cars are drawn, so only drawn frames report them.
void ReportBusy(const char* what, const BusySamples& s, bool drawn) {
    const double n = std::max(static_cast<double>(s.times.size()), 1.0);
    std::fprintf(stderr, "%s: %zu busy of %d frames; on average %.1f traffic vehicles around the player", what,
                 s.times.size(), s.frames, s.nearTraffic / n);
    if (drawn) {
        std::fprintf(stderr, ", %.0f tyre-mark points, %.1f effect groups, %.0f sparks, %.0f triangles drawn",
                     s.tyreMarkPoints / n, s.effectGroups / n, s.sparks / n, s.triangles / n);
    }
    std::fputc('\n', stderr);
}

// One scene step of the busy race (Scene::Update, timed from its first update step to its last as the race state
// runs it inside the frame loop, the script's keys pressed every frame); the median of the busy steps.
double MeasureStepUs(Game& game, int city) {
    z5test::SceneRace race(game);
    if (!StartBusyRace(race, city)) return -1.0;
    Scene& scene = race.GetScene();
    Clock::time_point stepStart;
    double stepUs = -1.0;
    scene.m_updateObserver = [&](Scene::eSCENE_UPDATE_STEP step) {
        if (step == Scene::UPDATE_STEP_ACHIEVEMENTS) stepStart = Clock::now();
        if (step == Scene::UPDATE_STEP_REPLAY_END) stepUs = ElapsedUs(stepStart);
    };
    const BusySamples s = RunBusyFrames(race, k_StepSamples, [&](double& us) {
        stepUs = -1.0;  // a frame of slow motion between logic steps runs none
        const bool on = race.Frame();
        us = stepUs;
        return on;
    });
    scene.m_updateObserver = nullptr;
    ReportBusy("scene step", s, false);
    return Median(s.times);
}

// Drawn frames of the busy race from the chase view: the logic step, the camera, every pass and the controls;
// the median busy frame, each until the drawing is finished.
double MeasureRaceFrameMs(Game& game, int city) {
    z5test::SceneRace race(game);
    if (!StartBusyRace(race, city)) return -1.0;
    race.SetDrawing(true);
    const BusySamples s = RunBusyFrames(race, k_RaceFrames, [&](double& ms) {
        const Clock::time_point start = Clock::now();
        const bool on = race.Frame();
        glFinish();
        ms = ElapsedUs(start) / 1000.0;
        return on;
    });
    ReportBusy("race frame", s, true);
    return Median(s.times);
}

// The game as the shell starts it, then one race load of every city; the slowest load and the size with it, and
// the frame time of the city with the most placed objects.
RaceLoadFigures MeasureRaceLoad() {
    static char program[] = "race_bench";
    char* argv[] = {program, nullptr};
    RaceLoadFigures figures;
    if (!platform::Init(1, argv) || !platform::OpenSurface()) {
        std::fprintf(stderr, "race_bench: no headless surface: %s\n", platform::LastError());
        return figures;
    }
    g_pMainGameClass = new Game("iPhone1,1");
    g_pLib3D = new Lib3D;  // the game deletes it
    if (g_pLib3D->Init3D() == 0 && g_pLib3D->Init3DShaders() >= 0 && StartupLoadRoutine(nullptr) == 0) {
        int slowest = -1;
        int busiest = -1;
        int longest = -1;
        size_t mostObjects = 0;
        int mostSections = 0;
        for (int city = 0; city < k_CityCount; ++city) {
            const Clock::time_point start = Clock::now();
            if (!RunRaceLoader(*g_pMainGameClass, {.sceneId = city + 1, .city = city})) {
                std::fprintf(stderr, "race_bench: the race of city %d did not load\n", city);
                continue;
            }
            DrawRaceFrame(*g_pMainGameClass->m_pScene);
            const double ms = ElapsedUs(start) / 1000.0;
            const Scene& scene = *g_pMainGameClass->m_pScene;
            if (scene.m_sceneObjects.size() > mostObjects) {
                mostObjects = scene.m_sceneObjects.size();
                busiest = city;
            }
            if (scene.m_pMap != nullptr && scene.m_pMap->GetRoad()->m_totalCount > mostSections) {
                mostSections = scene.m_pMap->GetRoad()->m_totalCount;
                longest = city;
            }
            if (ms > figures.loadMs) {
                figures.loadMs = ms;
                figures.rssMib = ResidentMib();
                slowest = city;
            }
        }
        std::fprintf(stderr, "race load: slowest city %d\n", slowest);
        if (busiest >= 0) {
            figures.frameMs = MeasureRaceFrameMs(*g_pMainGameClass, busiest);
            std::fprintf(stderr, "race frame: city %d, %zu placed objects\n", busiest, mostObjects);
        }
        if (longest >= 0) {
            figures.stepUs = MeasureStepUs(*g_pMainGameClass, longest);
            std::fprintf(stderr, "scene step: city %d, %d road sections\n", longest, mostSections);
        }
    } else {
        std::fprintf(stderr, "race_bench: the start-up load for the race failed\n");
    }
    delete g_pMainGameClass;
    g_pMainGameClass = nullptr;
    CSingleton<SpriteManager>::GetInstance()->FreeAllData();
    platform::Shutdown();
    return figures;
}

}  // namespace

int main() {
    // The application folder, as the shell sets it: the loaders read the game's files from it.
    static char gameFolder[] = Z5_GAME_DIR;
    _thePath = gameFolder;
    const std::string exe = std::string(Z5_GAME_DIR) + "/Zentrix5-headless";
    double bestMs = 0.0;
    double peakMib = 0.0;
    for (int i = 0; i < k_Runs; ++i) {
        const RunResult r = RunHeadless(exe, {"--frames", k_StartupFrames, "--tap", k_IntroTap});
        if (!r.ok) {
            std::fprintf(stderr, "race_bench: the headless start-up run failed\n");
            return 1;
        }
        bestMs = (i == 0) ? r.wallMs : std::min(bestMs, r.wallMs);
        peakMib = std::max(peakMib, r.peakRssMib);
    }
    std::printf("startup_ms %.1f\n", bestMs);
    std::printf("peak_rss_mib %.1f\n", peakMib);
    std::printf("mix_us_per_buffer %.2f\n", MeasureMixMicrosPerBuffer(k_MixBuffers));
    std::printf("fixed_ops_ns %.2f\n", MeasureFixedOpsNs());
    const RenderFigures render = MeasureRendering();
    std::printf("batch2d_us %.1f\n", render.batch2dUs);
    std::printf("static_world_ms %.2f\n", render.staticWorldMs);
    std::printf("text_us %.1f\n", render.textUs);
    std::printf("pack_load_ms %.2f\n", render.packLoadMs);
    std::printf("objects_ms %.2f\n", render.objectsMs);
    std::printf("effects_us %.1f\n", render.effectsUs);
    const RaceLoadFigures race = MeasureRaceLoad();
    std::printf("race_load_ms %.1f\n", race.loadMs);
    std::printf("race_rss_mib %.1f\n", race.rssMib);
    std::printf("race_frame_ms %.2f\n", race.frameMs);
    std::printf("step_us %.1f\n", race.stepUs);
    return 0;
}
