/*
 * Plays a race of the game frame by frame and boils the scene down to a number after each step.
 * Load seeds the generators, starts the loader and ticks the game until the run state is on top.
 * Run then repeats Frame, which asks the scripted driver for keys, passes the changes to the pad,
 * lets a step's time go by and ticks the game. Run chains the scene checksums and at the end reads
 * the result from the player's car and the scene's rules. Load has to succeed first, since Frame
 * compares the stack with the state it found.
 */
#include "support/SceneRace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "app/GS_Run.h"
#include "app/Game.h"
#include "app/GameStates.h"
#include "app/LoadGame.h"
#include "config/CProperty.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "ids/CfgKeys.h"
#include "ids/RaceTypes.h"
#include "ids/StateKinds.h"
#include "input/GamePad.h"
#include "input/TouchScreen.h"
#include "platform/Platform.h"
#include "profile/CGameSettings.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RoadMap.h"

namespace z5test {

namespace {

constexpr int k_LoadFrameLimit = 5000;
constexpr const char* k_DrawSwitchPrefix = "SHOW_";  // the switches of the drawing passes
constexpr int k_TapX = 240;
constexpr int k_TapY = 160;
constexpr uint32_t k_StepMs = 40;
constexpr int k_LookAhead = 3;           // sections to the point the script steers for
constexpr int k_BendLookAhead = 6;       // sections to the bend it lifts for
// 4096 stands for 1, so 40 is about 0.01, a heading error of roughly half a degree.
constexpr int32_t k_SteerDeadBand = 40;  // 12-bit sine of the heading error left alone
// 3600 / 4096 is 0.88, a turn of about 28 degrees; a smaller cosine is a sharper bend.
constexpr int32_t k_HardBend = 3600;     // 12-bit cosine of the road's turn ahead
constexpr int32_t k_WallContact = COLLISION_WALL | COLLISION_STATIC | COLLISION_BORDER;
constexpr int k_WallStepsBeforeBackOff = 40;
constexpr int k_BackOffSteps = 25;
constexpr int32_t k_HuntReach = 1800;          // world units to a rival the hunting driver climbs the nitro for
constexpr int32_t k_RamReach = 1500;           // and leaves the road's line for
constexpr int32_t k_TurnInBehind = 250;        // how far behind the rival the hunter turns in,
constexpr float k_TurnInSteps = 6.0f;          // and the steps of closing speed it turns in earlier by
constexpr int32_t k_Beside = 500;              // the line it comes up on, off the rival's middle
constexpr int32_t k_StrikeAhead = 100;         // the point it turns in at, ahead of the rival's middle
constexpr int k_NitroTapSteps = 3;             // a tap of the nitro button every 120 ms: a held button buys one level
constexpr int k_RamLevel = 3;                  // the nitro level a ram wrecks at
constexpr int k_CrawlStepsBeforeBackOff = 75;  // three seconds without moving on
// 3900 / 4096 is 0.95, about 18 degrees, so a drifter reacts to gentler bends than the gas lift
// does.
constexpr int32_t k_DriftBend = 3900;          // 12-bit cosine of the turn ahead a drifter slides through
constexpr int32_t k_DriftTurnIn = 1200;        // the steering a drift starts from
constexpr float k_DriftEntrySpeed = 0.6f;      // of 120 km/h
constexpr int k_BrakeTapSteps = 8;             // between two brake taps
constexpr float k_Crawl = 4.0f;                // world units a step
constexpr int k_AllRaceKeys = PAD_KEY_STEER_LEFT | PAD_KEY_STEER_RIGHT | PAD_KEY_BRAKE | PAD_KEY_GAS | PAD_KEY_NITRO;

// Takes the bytes by shifts, lowest first, so the hash does not depend on the machine's byte
// order.
void Mix(uint32_t& h, int32_t v) {
    for (int i = 0; i < 4; ++i) {
        h ^= (static_cast<uint32_t>(v) >> (8 * i)) & 0xffu;
        h *= 16777619u;
    }
}

// Hashes the bit pattern, so a difference in the last bit of a speed already shows.
void Mix(uint32_t& h, float f) {
    int32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(h, bits);
}

void Mix(uint32_t& h, const Vector4s& v) {
    Mix(h, v.x);
    Mix(h, v.y);
    Mix(h, v.z);
}

// The order of the calls is part of the hash: moving, adding or dropping a field makes earlier
// recorded checksums useless for comparison.
void MixCar(uint32_t& h, const CCar& c) {
    Mix(h, c.m_position);
    Mix(h, c.m_velocity);
    Mix(h, c.m_rotation);
    Mix(h, c.m_fSpeed);
    Mix(h, c.m_section);
    Mix(h, c.m_gear);
    Mix(h, static_cast<int32_t>(c.m_stateFlags));
    Mix(h, c.m_collisionFlags);
    Mix(h, c.m_steering);
    Mix(h, c.m_laps);
    Mix(h, c.m_place);
    Mix(h, c.m_racePosition);
    Mix(h, static_cast<int32_t>(c.m_finished));
    Mix(h, c.m_clocks.raceTime.m_frames);
    Mix(h, c.m_clocks.currentLap.m_frames);
    Mix(h, c.m_nitro);
    Mix(h, c.m_CrashFrame);
    Mix(h, c.m_crashEndFrames);
    Mix(h, c.m_respawnHold);
    Mix(h, c.m_crimeLevel);
    Mix(h, c.m_crimePoints);
    Mix(h, c.m_takedowns);
    Mix(h, c.m_scene.busts);
    Mix(h, c.m_aiState);
    Mix(h, c.m_copState);
    for (const int32_t n : c.m_eventCounters[0]) Mix(h, n);
    for (const int32_t w : c.m_skillPoints) Mix(h, w);
}

// Null when the scene id leads to no row of the table; Run then reports an escape race as Finish.
const SceneInfo* CityInfo(const Game& game) {
    const int index = Game::GetSceneIndex(game.m_params.sceneId);
    if (index < 0 || static_cast<size_t>(index) >= game.m_tables.scenes.size()) return nullptr;
    return &game.m_tables.scenes[static_cast<size_t>(index)];
}

// A ram from straight behind only shoves a car along: the hunter comes up beside the rival and, its nose near
// the rival's tail (the sooner the faster it closes), turns in ahead of the rival's middle to strike its side.
Vector4s RamPoint(const CCar& car, const CCar& prey) {
    const Vector4s from = car.m_position - prey.m_position;
    // The rival's forward vector has length 4096, hence the shift; the minus makes behind
    // positive. With forward (0, 0, 4096) and from.z = -600, behind is 600.
    const int64_t behind =
        -((static_cast<int64_t>(prey.m_forward.x) * from.x + static_cast<int64_t>(prey.m_forward.z) * from.z) >> 12);
    // Positive on the rival's right. Just the sign is used, to keep the hunter on the side it is
    // already on.
    const int64_t side =
        (static_cast<int64_t>(prey.m_right.x) * from.x + static_cast<int64_t>(prey.m_right.z) * from.z) >> 12;
    const auto offset = [&](const Vector4s& unit, int32_t length) {
        return Vector4s((unit.x * length) >> 12, 0, (unit.z * length) >> 12);
    };
    // Held at zero so that a rival pulling away does not shorten the turn-in distance. Closing at
    // 50 units a step gives 250 + 50 * 6 = 550.
    const float closing = std::max(car.m_fSpeed - prey.m_fSpeed, 0.0f);
    const int64_t turnIn = k_TurnInBehind + static_cast<int64_t>(closing * k_TurnInSteps);
    if (behind > turnIn) return prey.m_position + offset(prey.m_right, side >= 0 ? k_Beside : -k_Beside);
    // Also the aim once the hunter is level with the rival or past it, where behind is zero or
    // negative.
    return prey.m_position + offset(prey.m_forward, k_StrikeAhead);
}

}  // namespace

// The names stand in the order of RaceEnd, so a new value needs its name at the same place; a
// value past the table gives "?".
const char* RaceEndName(RaceEnd end) {
    static constexpr const char* k_Names[] = {"none",        "finish", "time-out",      "bust",
                                              "elimination", "target", "target-missed", "left-by-pause"};
    const auto i = static_cast<size_t>(end);
    return i < std::size(k_Names) ? k_Names[i] : "?";
}

uint32_t SceneChecksum(const Game& game, const Scene& scene, int32_t gameTimeAtStart) {
    uint32_t h = 2166136261u;
    // Taking off the start time lets two races in one process match although the game clock has
    // moved on between them.
    Mix(h, game.m_clock.gameTime - gameTimeAtStart);
    Mix(h, game.m_race.simulatedTime);
    Mix(h, game.m_slowMotion.divisor);
    Mix(h, game.m_slowMotion.countdown);
    const SceneRaceState& race = scene.m_race;
    for (const int32_t v : {race.raceEndState, race.startStage, race.startCountdown, race.logicSteps,
                            race.logicStepsSinceStart, race.playerSkillPoints, race.racePoints, race.raceCarCount})
        Mix(h, v);
    const Scene::SceneRaceRules& rules = scene.m_rules;
    Mix(h, rules.endCounter);
    for (const int32_t p : rules.placeTable) Mix(h, p);
    Mix(h, rules.lastSeenLaps);
    Mix(h, static_cast<int32_t>(rules.lapCompleted));
    Mix(h, static_cast<int32_t>(rules.winLatch));
    Mix(h, rules.raceDriftTotal);
    Mix(h, rules.skillMessageFrames);
    Mix(h, static_cast<int32_t>(rules.handOver));
    Mix(h, scene.m_timing.slowMotionFactor);
    Mix(h, scene.m_timing.crashSlowMotion);
    Mix(h, scene.m_director.racePhase);
    Mix(h, scene.m_roadBlocks.activeCount);
    for (int g = 0; g < Scene::k_RoadBlockGroups; ++g) {
        for (int i = 0; i < scene.m_roadBlocks.usedCounts[static_cast<size_t>(g)]; ++i) {
            const CCar* block = scene.BlockingCar(g, i);
            Mix(h, block->m_position);
            Mix(h, block->m_rotation.y);
        }
    }
    // The const is cast away just to index the list; nothing is written through it.
    const CMultiArray<CCar*>& cars = const_cast<Scene&>(scene).m_cars;
    // The size counts the null entries that the loop skips, so lists of different length differ in
    // the hash input.
    Mix(h, cars.Size());
    for (int i = 0; i < cars.Size(); ++i)
        if (cars[i] != nullptr) MixCar(h, *cars[i]);
    const Scene::SceneTraffic& traffic = scene.m_traffic;
    Mix(h, static_cast<int32_t>(scene.m_trafficExists));
    Mix(h, traffic.count);
    Mix(h, static_cast<int32_t>(traffic.seed));
    for (int i = 0; i < traffic.cars.Size(); ++i) {
        const CTrafficCar& v = const_cast<Scene::SceneTraffic&>(traffic).cars[i];
        Mix(h, v.m_position);
        Mix(h, v.m_yaw);
        Mix(h, v.m_section);
        Mix(h, v.m_flags);
    }
    for (const StaticArray<Scene::TRAFFIC_DISTRIB>* slots : {&traffic.withRoad, &traffic.oncoming}) {
        auto& s = const_cast<StaticArray<Scene::TRAFFIC_DISTRIB>&>(*slots);
        for (int i = 0; i < s.Size(); ++i) {
            Mix(h, static_cast<int32_t>(s[i].vehicleId));
            Mix(h, static_cast<int32_t>(s[i].flags));
            Mix(h, s[i].position);
        }
    }
    return h;
}

// --- The script ---------------------------------------------------------------------------------------------------

bool RoadTurnAhead(const CCar& car, int sections, int32_t& cosine, int32_t& sine) {
    if (car.m_road == nullptr) return false;
    const RoadSection* near = car.m_road->GetNextSection(car.m_section, 1);
    const RoadSection* far = car.m_road->GetNextSection(car.m_section, sections);
    if (near == nullptr || far == nullptr) return false;
    // The first leg starts at the car, not at a section's centre, so a car off the middle of the
    // road sees a slightly different angle.
    Vector4s a = near->Centre() - car.m_position;
    Vector4s b = far->Centre() - near->Centre();
    // Height goes before normalising; otherwise a slope would shorten the flat parts and lower the
    // cosine as a bend does.
    a.y = 0;
    b.y = 0;
    a.SafeNormalize();
    b.SafeNormalize();
    // Both legs have length 4096: straight on gives cosine 4096 and sine 0, a right angle gives 0
    // and plus or minus 4096.
    cosine = (a.x * b.x + a.z * b.z) >> 12;
    sine = (a.x * b.z - a.z * b.x) >> 12;
    return true;
}

// The choices are ranked: wait on the grid, back off, steer at the road or a rival, tap the nitro,
// then let the bend ahead change gas and brake. Call it once a step, because the counters move on
// with the calls.
int ScriptedDriver::Keys(CCar& car) {
    if (car.m_road == nullptr) return PAD_KEY_GAS;
    if (car.m_clocks.raceTime.m_frames == 0) {
        // On the grid the car waits for the start, gas held: standing still there is no crawl to back off from.
        m_wallSteps = 0;
        m_slowSteps = 0;
        return PAD_KEY_GAS;
    }
    const RoadStruct& road = *car.m_road;
    // One step without contact starts the count again, so it takes 41 steps in a row, about 1.6
    // seconds, to set off backing off.
    m_wallSteps = (car.m_collisionFlags & k_WallContact) != 0 ? m_wallSteps + 1 : 0;
    // Steps with a crash running (m_CrashFrame other than -1) reset the count, so lying still in a
    // crash is not taken for being stuck.
    m_slowSteps = std::abs(car.m_fSpeed) < k_Crawl && car.m_CrashFrame == -1 ? m_slowSteps + 1 : 0;
    if (m_wallSteps > k_WallStepsBeforeBackOff || m_slowSteps > k_CrawlStepsBeforeBackOff) {
        // Starting both counts from zero lets the 25 steps of backing off end before either can
        // reach its limit again.
        m_wallSteps = 0;
        m_slowSteps = 0;
        m_backOffSteps = k_BackOffSteps;
    }
    // While this runs, road, rivals and bends are ignored, and the nitro and brake tap waits stand
    // still.
    if (m_backOffSteps > 0) {
        --m_backOffSteps;
        return PAD_KEY_BRAKE | (car.m_steering > 0 ? PAD_KEY_STEER_RIGHT : PAD_KEY_STEER_LEFT);
    }
    const RoadSection* target = road.GetNextSection(car.m_section, k_LookAhead);
    if (target == nullptr) return PAD_KEY_GAS;
    Vector4s aim = target->Centre();
    const CCar* prey = nullptr;
    // Starting at the squared reach makes one comparison test both reach and nearness: a rival at
    // 1500 passes (2,250,000 against 3,240,000) and becomes the mark the next one has to beat.
    int64_t nearest = static_cast<int64_t>(k_HuntReach) * k_HuntReach;
    for (const CCar* rival : m_rivals) {
        if ((rival->m_stateFlags & CAR_STATE_OUT_OF_RACE) != 0 || rival->m_CrashFrame != -1) continue;
        const Vector4s to = rival->m_position - car.m_position;
        const int64_t along =
            static_cast<int64_t>(car.m_forward.x) * to.x + static_cast<int64_t>(car.m_forward.z) * to.z;
        // 64 bits are needed, as a rival 50,000 units off along one axis already squares to
        // 2,500,000,000, past the signed 32-bit range.
        const int64_t squared = static_cast<int64_t>(to.x) * to.x + static_cast<int64_t>(to.z) * to.z;
        if (along <= 0 || squared >= nearest) continue;
        nearest = squared;
        prey = rival;
    }
    const bool hunting = prey != nullptr;
    // Between 1500 and 1800 units the hunter may already climb the nitro but still follows the
    // road.
    if (hunting && nearest < static_cast<int64_t>(k_RamReach) * k_RamReach) aim = RamPoint(car, *prey);
    Vector4s d = aim - car.m_position;
    d.y = 0;
    d.SafeNormalize();
    // The cross product of heading and direction. Facing (0, 0, 4096), a direction with x = 100
    // gives -100, beyond the dead band, so the car steers left.
    const int32_t sine = ((car.m_forward.x * d.z) - (car.m_forward.z * d.x)) >> 12;
    int keys = PAD_KEY_GAS;
    // After a tap the wait runs 2, 1, 0, so the next tap comes three steps later and the two steps
    // between let PressKeys release the button.
    if (m_nitroTapWait > 0) --m_nitroTapWait;
    if (!m_rivals.empty() && m_nitroTapWait == 0) {
        // On a rival within reach the nitro climbs to the ramming level, a tap a level, once the tank holds all
        // three; further off, what the tank holds beyond that buys the first level to close in.
        const bool climb =
            hunting && car.m_nitroLevel < k_RamLevel && (car.m_nitroLevel > 0 || car.m_nitro >= m_rammingNitro);
        // If the levels cost 10, 20 and 30, this waits for 60 + 10 = 70. A climb already begun
        // goes on whatever the tank holds, since its level is above zero.
        const bool chase = !hunting && car.m_nitroLevel == 0 && car.m_nitro >= m_rammingNitro + m_firstLevelNitro;
        if (climb || chase) {
            keys |= PAD_KEY_NITRO;
            m_nitroTapWait = k_NitroTapSteps;
        }
    }
    // A target to the left gives a negative sine (a larger yaw turns left).
    if (sine < -k_SteerDeadBand) keys |= PAD_KEY_STEER_LEFT;
    if (sine > k_SteerDeadBand) keys |= PAD_KEY_STEER_RIGHT;
    int32_t cosine = 0;
    int32_t turn = 0;
    if (RoadTurnAhead(car, k_BendLookAhead, cosine, turn)) {
        // This must come before the gas lift: a bend under 3600 is also under 3900, so a drifter
        // would otherwise lose the gas it slides on.
        if (m_drifter && cosine < k_DriftBend) return DriftKeys(car, keys);
        // At or below half the top speed the gas stays on, so a long hard bend does not slow the
        // car to a crawl.
        if (cosine < k_HardBend && car.GetSpeed() > car.GetMaxSpeed() / 2) keys &= ~PAD_KEY_GAS;
    }
    return keys;
}

// Into a bend a drifter taps the brake with the steering held into it, and once the car slides holds the gas to
// keep the drift's speed round the bend.
int ScriptedDriver::DriftKeys(const CCar& car, int keys) {
    // Runs down just on the steps that come here, so the wait stands still on straight road.
    if (m_brakeTapWait > 0) --m_brakeTapWait;
    if (car.IsDrifting()) return keys | PAD_KEY_GAS;
    const bool turnedIn = std::abs(car.m_steering) > k_DriftTurnIn;
    // With m_speed120 at 100 the car has to be faster than 60 to start a slide.
    if (turnedIn && car.m_fSpeed > static_cast<float>(car.m_speed120) * k_DriftEntrySpeed && m_brakeTapWait == 0) {
        m_brakeTapWait = k_BrakeTapSteps;
        // The mask drops gas and nitro for this one step, leaving the steering with the brake.
        return (keys & (PAD_KEY_STEER_LEFT | PAD_KEY_STEER_RIGHT)) | PAD_KEY_BRAKE;
    }
    return keys;
}

// --- The race -----------------------------------------------------------------------------------------------------

Scene& SceneRace::GetScene() const { return *m_game.m_pScene; }

SceneRace::SceneRace(Game& game) : m_game(game) {
    for (int i = 0; i < CProperty::s_numProps; ++i) {
        CProperty* p = CProperty::GetProp(i);
        if (p != nullptr && std::strncmp(p->key, k_DrawSwitchPrefix, std::strlen(k_DrawSwitchPrefix)) == 0)
            m_drawSwitches.emplace_back(p, p->value);
    }
    // Has to follow the loop, which stores the values that this call overwrites with 0.
    SetDrawing(false);
}

SceneRace::~SceneRace() {
    for (const auto& [p, value] : m_drawSwitches) p->value = value;
}

void SceneRace::SetDrawing(bool draw) {
    // A switch that stood at 0 before stays off even with drawing on.
    for (const auto& [p, value] : m_drawSwitches) p->value = draw ? value : 0;
}

void SceneRace::Tap() {
    CTouchScreen::PadTouchEvent(k_TapX, k_TapY, 0);
    CTouchScreen::PadUntouchEvent(k_TapX, k_TapY, 0);
}

bool SceneRace::Load(const RaceStart& race, uint32_t seed) {
    // Seeding comes before StartRace so that numbers drawn while loading follow from the seed too.
    setRand(seed);
    setRandInGame(seed);
    std::srand(seed);
    // A new driver also forgets the rivals, which are plain pointers to the last race's cars.
    m_driver = ScriptedDriver{};
    // Marking all race keys as held makes the next call send a release for them all; with 0 here
    // it would send nothing.
    m_heldKeys = k_AllRaceKeys;
    PressKeys(0);  // whatever the last race left held is let go during the load
    CGameSettings& settings = *CSingleton<CGameSettings>::GetInstance();
    settings.m_nControlMode = CONTROL_MODE_2;
    settings.m_bAutoAccel = 0;
    StartRace(m_game, race);
    for (int i = 0; i < k_LoadFrameLimit; ++i) {
        gxGameState* top = m_game.CurrentState();
        if (top != nullptr && top->isKindOf(STATE_KIND_RUN)) {
            m_state = static_cast<GS_Run*>(top);
            if (race.raceType == RACE_TYPE_VIGILANTE) HuntTheRivals();
            if (race.raceType == RACE_TYPE_DRIFT) m_driver.Drift();
            return true;
        }
        // An empty stack or a state that is neither loader nor race ends the wait at once instead
        // of using up the frame limit.
        if (top == nullptr || !top->isKindOf(STATE_KIND_LOAD_GAME)) break;
        const auto* loader = static_cast<GS_LoadGame*>(top);
        if (loader->m_nStep == loader->m_nLastStep) Tap();  // the player's tap that starts the race
        platform::Delay(static_cast<uint32_t>(m_game.m_clock.frameInterval));
        m_game.TimerCallback();
    }
    std::fprintf(stderr, "the race of scene %d, type %d did not load\n", race.sceneId, race.raceType);
    return false;
}

void SceneRace::HuntTheRivals() {
    Scene& scene = GetScene();
    std::vector<CCar*> rivals;
    // The race cars are there to collect because Load calls this once the run state is on top.
    for (int c = 0; c < scene.m_race.raceCarCount; ++c) {
        CCar* car = scene.m_raceCars[static_cast<size_t>(c)];
        if (car != nullptr && car != scene.GetPlayerCar()) rivals.push_back(car);
    }
    const float rammingNitro =
        carsvc::Cfg(CFG_NITRO_LV1_USE) + carsvc::Cfg(CFG_NITRO_LV2_USE) + carsvc::Cfg(CFG_NITRO_LV3_USE);
    m_driver.Hunt(rivals, rammingNitro, carsvc::Cfg(CFG_NITRO_LV1_USE));
}

void SceneRace::PressKeys(int keys) {
    GamePad* pad = m_game.m_pGamePadManager != nullptr ? m_game.m_pGamePadManager->GetGamePad(0) : nullptr;
    // Without a pad m_heldKeys stays as it is, so the change is still sent by a later call that
    // finds one.
    if (pad == nullptr) return;
    // Just the differences are sent: going from gas and left to gas and nitro presses nitro,
    // releases left and leaves the gas alone.
    const int press = keys & ~m_heldKeys;
    const int release = m_heldKeys & ~keys & k_AllRaceKeys;
    if (press != 0) pad->KeyboardKeyPressed(press);
    if (release != 0) pad->KeyboardKeyReleased(release);
    m_heldKeys = keys;
}

bool SceneRace::Frame() {
    // Compares addresses without reading through m_state, which may point to a state that has left
    // the stack.
    if (m_game.CurrentState() != m_state) return false;
    CCar* player = GetScene().GetPlayerCar();
    int keys = player != nullptr ? m_driver.Keys(*player) : 0;
    if (player != nullptr && m_keyFilter) keys = m_keyFilter(*player, keys);
    // The keys go out before the tick so that this step already sees them; they were chosen from
    // what the last step left.
    PressKeys(keys);
    platform::Delay(k_StepMs);
    m_game.TimerCallback();
    return m_game.CurrentState() == m_state;
}

RaceOutcome SceneRace::Run() {
    RaceOutcome out;
    Scene& scene = GetScene();
    const int type = m_game.m_params.raceType;
    const bool endless = type == RACE_TYPE_POINTS || type == RACE_TYPE_GHOST;
    out.raceCars = scene.m_race.raceCarCount;
    std::vector<bool> policeSeen(k_CopSlots, false);
    CCar* player = scene.GetPlayerCar();
    uint32_t chain = 2166136261u;
    const int32_t gameTimeAtStart = m_game.m_clock.gameTime;
    for (int step = 0; step < k_StepLimit; ++step) {
        if (!Frame()) break;
        ++out.steps;
        // Each entry carries those before it, so the first entry where two runs differ marks the
        // step at which they parted.
        Mix(chain, static_cast<int32_t>(SceneChecksum(m_game, scene, gameTimeAtStart)));
        out.checksums.push_back(chain);
        for (int i = 0; i < k_CopSlots; ++i) {
            const CCar* cop = scene.m_cops[static_cast<size_t>(i)];
            // Once set, a slot stays set, so a police car that leaves and joins again in the same
            // slot counts once.
            if (cop != nullptr && (cop->m_stateFlags & CAR_STATE_OUT_OF_RACE) == 0)
                policeSeen[static_cast<size_t>(i)] = true;
        }
        if (player != nullptr) out.maxCrimeLevel = std::max(out.maxCrimeLevel, player->m_crimeLevel);
        out.roadBlocks = std::max(out.roadBlocks, scene.m_roadBlocks.activeCount);
        // Tested after the checksum, so the step that hands the race over is still part of the
        // list.
        if (scene.m_rules.handOver != Scene::HAND_OVER_NONE) break;
        if (endless && player != nullptr && (player->m_laps >= 1 || out.steps >= k_EndlessSteps)) {
            // The pause key opens the pause menu at the next step; its quit leaves the race for the menus.
            m_state->RequestPause();
            const int opened = m_state->m_nPauseMenuOpened;
            // If the count of opened menus has not moved, the pause did not take and the end stays
            // None. This extra frame is neither counted nor hashed.
            if (!Frame() || m_state->m_nPauseMenuOpened == opened) break;
            m_game.quitToMainMenu(false, false, true);
            out.end = RaceEnd::LeftByPause;
            break;
        }
    }
    out.policeUsed = static_cast<int>(std::count(policeSeen.begin(), policeSeen.end(), true));
    out.trafficCars = scene.m_trafficExists ? scene.m_traffic.cars.Size() : 0;
    if (player == nullptr) return out;
    out.place = player->m_place;
    out.busts = player->m_scene.busts;
    const auto& counts = player->m_eventCounters[0];
    out.takedowns =
        counts[POINT_EVENT_TAKEDOWN] + counts[POINT_EVENT_TAKEDOWN_TRIPLE] + counts[POINT_EVENT_COP_TAKEDOWN];
    // Without a hand-over the race ran into the step limit or lost its state, so end stays None
    // and won stays false.
    if (out.end == RaceEnd::LeftByPause || scene.m_rules.handOver == Scene::HAND_OVER_NONE) return out;
    out.won = m_game.GameWonByType();
    const SceneInfo* city = CityInfo(m_game);
    const bool lapsDone = player->m_laps >= m_game.m_params.laps;
    switch (type) {
        case RACE_TYPE_TIME_TRIAL:
            // Time-out is what remains when the race was neither won nor driven to its last lap.
            out.end = out.won || lapsDone ? RaceEnd::Finish : RaceEnd::TimeOut;
            break;
        case RACE_TYPE_ESCAPE:
            // Reaching the limit is enough: with a limit of 3, the third bust makes it Bust.
            out.end = city != nullptr && out.busts >= city->bustsLimit ? RaceEnd::Bust : RaceEnd::Finish;
            break;
        case RACE_TYPE_LAST_MAN:
            out.end = !out.won && !lapsDone ? RaceEnd::Elimination : RaceEnd::Finish;
            break;
        case RACE_TYPE_DRIFT:
        case RACE_TYPE_CASH:
        case RACE_TYPE_VIGILANTE:
            out.end = out.won ? RaceEnd::Target : RaceEnd::TargetMissed;
            break;
        default:
            out.end = RaceEnd::Finish;
            break;
    }
    return out;
}

}  // namespace z5test
