/*
 * Runs cars round a road map in logic steps. The constructor points the global path at the sample
 * game and loads its tables; LoadCity must follow, because AddCar, Step and Road read the map it
 * makes. AddCar appends to parallel vectors, so one index gives a car, its line and its lap
 * progress. Step takes input from the AI, the script or FollowPath, resolves contacts, then
 * updates the section counts that LapsDone and DriveLaps read. g_carRace is shared with the game
 * code and holds plain pointers to the map and the player's car.
 */
#include "support/DrivingHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/Game.h"
#include "app/Shell.h"
#include "config/CProperty.h"
#include "core/Singleton.h"
#include "io/GamePackageMgr.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RaceContext.h"

#ifndef Z5_GAME_DIR
#define Z5_GAME_DIR ""
#endif

namespace {

constexpr int k_LookAhead = 3;           // sections to the path follower's target
constexpr int k_BendLookAhead = 6;       // sections to the bend it slows for
// With 4096 as one, 40 is a heading error of about 0.56 degrees.
constexpr int32_t k_SteerDeadBand = 40;  // 12-bit sine of the heading error left alone
constexpr int32_t k_GridLateral = 160;
constexpr int32_t k_AnalogGain = 6;
constexpr int k_YawSteps = 2048;
constexpr int32_t k_WallContact = COLLISION_WALL | COLLISION_STATIC | COLLISION_BORDER;
constexpr int k_StuckSteps = 40;
constexpr int k_BackOffSteps = 25;

// The height is zeroed before normalising, so a banked road still gives a full-length horizontal
// direction, pointing from the left wall to the right.
Vector4s SideOf(const RoadSection& s) {
    Vector4s d = s.points[k_PointRightWall] - s.points[k_PointLeftWall];
    d.y = 0;
    d.Normalize();
    return d;
}

Vector4s LinePoint(const RoadSection& s, int32_t lateral) {
    const Vector4s side = SideOf(s);
    return s.Centre() + Vector4s((side.x * lateral) >> 12, 0, (side.z * lateral) >> 12);
}

// The yaw whose forward vector points most nearly along (dx, dz).
int32_t YawAlong(int32_t dx, int32_t dz) {
    // Tries yaws 0 to 2047 through the car's own direction code, so the yaw convention is not
    // repeated here. On a tie the lowest yaw wins, and a zero direction gives 0.
    CCar probe(0);
    int32_t best = 0;
    int64_t bestDot = INT64_MIN;
    for (int32_t yaw = 0; yaw < k_YawSteps; ++yaw) {
        probe.m_rotation = Vector4s(0, yaw, 0);
        probe.UpdateDirectionVector();
        const int64_t dot = static_cast<int64_t>(probe.m_forward.x) * dx + static_cast<int64_t>(probe.m_forward.z) * dz;
        if (dot > bestDot) {
            bestDot = dot;
            best = yaw;
        }
    }
    return best;
}

// Takes the low byte first by shifting, so the hash does not depend on the machine's byte order.
void Mix(uint32_t& h, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        h ^= (u >> (8 * i)) & 0xffu;
        h *= 16777619u;
    }
}

}  // namespace

DrivingHarness::DrivingHarness() : m_savedPath(_thePath) {
    m_path = Z5_GAME_DIR;
    if (m_path.empty() || !std::filesystem::exists(m_path + "/package_demo.bar")) return;
    // Points into m_path's own buffer, so m_path must not change while the harness lives.
    _thePath = m_path.data();
    m_game = std::make_unique<ScopedGame>("test");
    g_carRace = RaceContext();
    m_ready = CSingleton<GamePackageMgr>::GetInstance()->Init() == 0 && (*m_game)->InitGame() == 0;
}

DrivingHarness::~DrivingHarness() {
    // Goes first because it drops the plain pointers to the cars and the map. The cars go before
    // the map, since their m_road points into it.
    g_carRace = RaceContext();
    m_cars.clear();
    m_map.reset();
    m_game.reset();  // the game, the package registry and the globals it changed
    _thePath = m_savedPath;
}

int DrivingHarness::LoadCity(int city) {
    // The cars must go before the old map is replaced below. The script, the settings hook,
    // m_aiDrives and m_lineOffset stay as the caller set them.
    m_cars.clear();
    m_list.clear();
    m_driven.clear();
    m_lastMain.clear();
    m_lines.clear();
    m_contactSteps.clear();
    m_backOffSteps.clear();
    m_steps = 0;
    g_carRace = RaceContext();
    m_map = std::make_unique<CMap>();
    const int result = m_map->Init(city + 1, nullptr, 0, 0, 0, nullptr);
    m_map->SetupRace(1, 3, 5);
    g_carRace.map = m_map.get();
    if (m_game) (*m_game)->m_params.sceneId = city + 1;
    return result;
}

CCar* DrivingHarness::AddCar(int record, int section, int lateral, bool local) {
    const RoadStruct& road = Road();
    const RoadSection& s = road.GetSectionRef(section);
    const RoadSection& next = *road.GetNextSection(section, 1);
    const Vector4s start = LinePoint(s, lateral);
    const Vector4s dir = next.Centre() - s.Centre();
    const Vector4s rotation(0, YawAlong(dir.x, dir.z), 0);
    auto car = std::make_unique<CCar>(static_cast<int>(m_cars.size()));
    car->m_road = &road;
    CCarSettings settings;
    settings.recordIndex = record;
    settings.packageId = 0;
    // The car stands on `section` but starts with the next one as its section, the one it faces.
    settings.startSection = road.GetNextSectionIndex(section, 1);
    // These point at locals, so they hold only until AddCar returns. A hook that replaces them
    // must keep its own values alive through InitCar.
    settings.startPosition = &start;
    settings.startRotation = &rotation;
    settings.human = local ? 1 : 0;
    if (m_settingsHook) m_settingsHook(settings);
    if (car->InitCar(settings, record, false, false) != 0) {
        std::fprintf(stderr, "driving harness: car record %d does not load\n", record);
        return nullptr;
    }
    if (local) car->m_stateFlags |= CAR_STATE_LOCAL;
    m_cars.push_back(std::move(car));
    m_list.push_back(m_cars.back().get());
    m_driven.push_back(0);
    // Taken from the section the car has after InitCar, so the first step counts only movement
    // since placing. Nothing is pushed before the load succeeds, which keeps the vectors the same
    // length.
    m_lastMain.push_back(road.ConvertIndexToMainTrack(m_cars.back()->m_section));
    m_lines.push_back(lateral);
    m_contactSteps.push_back(0);
    m_backOffSteps.push_back(0);
    // The first car stands in as the player until a local car is added; a later local car takes
    // over from an earlier one.
    if (g_carRace.playerCar == nullptr || local) g_carRace.playerCar = m_cars.back().get();
    g_carRace.carCount = static_cast<int32_t>(m_cars.size());
    return m_cars.back().get();
}

CCar* DrivingHarness::AddGridCar(int record, int slot, bool local) {
    // With 100 main sections, slots 0 and 1 stand on section 98 and slots 2 and 3 on 96, the even
    // slot on the left.
    const int section = Road().m_mainCount - 2 - 2 * (slot / 2);
    return AddCar(record, section, (slot % 2) != 0 ? k_GridLateral : -k_GridLateral, local);
}

CMultiArray<CCar*> DrivingHarness::CarList() {
    return CMultiArray<CCar*>(m_list.data(), static_cast<int32_t>(m_list.size()), nullptr, 0);
}

int DrivingHarness::FollowPath(CCar& car) {
    const RoadStruct& road = Road();
    // A car that is not in m_cars follows the centre line plus m_lineOffset and never backs off.
    size_t index = 0;
    while (index < m_cars.size() && m_cars[index].get() != &car) ++index;
    const int32_t line = index < m_lines.size() ? m_lines[index] : 0;
    // A car grinding along a wall backs off it for a moment, steering the other way.
    if (index < m_cars.size()) {
        // One step without contact starts the count again. The counters advance on each call, so
        // call this once per car and step.
        m_contactSteps[index] = (car.m_collisionFlags & k_WallContact) != 0 ? m_contactSteps[index] + 1 : 0;
        if (m_contactSteps[index] > k_StuckSteps) {
            m_contactSteps[index] = 0;
            m_backOffSteps[index] = k_BackOffSteps;
        }
        // The 41st contact step in a row starts a back-off of 25 calls, this one included. The
        // contact count restarts from 0 and cannot pass 40 again before the back-off ends.
        if (m_backOffSteps[index] > 0) {
            --m_backOffSteps[index];
            return CAR_INPUT_BRAKE | ((car.m_steering > 0) ? CAR_INPUT_RIGHT : CAR_INPUT_LEFT);
        }
    }
    const RoadSection& target = *road.GetNextSection(car.m_section, k_LookAhead);
    const Vector4s aim = LinePoint(target, line + m_lineOffset) - car.m_position;
    Vector4s d(aim.x, 0, aim.z);
    d.SafeNormalize();
    // Cross product of two 12-bit unit vectors. Forward (4096, 0) and target direction (4076, 400)
    // give 400: the right bit is set and the analog input is -2400, as its sign runs the other
    // way.
    const int32_t sine = ((car.m_forward.x * d.z) - (car.m_forward.z * d.x)) >> 12;
    int mask = CAR_INPUT_ACCELERATE;
    // A target to the left gives a negative sine (a larger yaw turns left).
    if (sine < -k_SteerDeadBand) mask |= CAR_INPUT_LEFT;
    if (sine > k_SteerDeadBand) mask |= CAR_INPUT_RIGHT;
    car.m_steerInput = std::clamp(-sine * k_AnalogGain, -k_FixedOne, k_FixedOne);  // the local car steers analog
    // Lift off where the road turns hard ahead.
    const RoadSection& near = *road.GetNextSection(car.m_section, 1);
    const RoadSection& far = *road.GetNextSection(car.m_section, k_BendLookAhead);
    Vector4s a = near.Centre() - car.m_position;
    Vector4s b = far.Centre() - near.Centre();
    a.y = 0;
    b.y = 0;
    a.SafeNormalize();
    b.SafeNormalize();
    // Compares the way to the next section with the road's run beyond it. 3600 is about 28.5
    // degrees: a 30 degree bend gives 3547 and lifts off above half speed, a 25 degree one gives
    // 3712 and does not.
    const int32_t cosine = (a.x * b.x + a.z * b.z) >> 12;
    if (cosine < 3600 && car.GetSpeed() > car.GetMaxSpeed() / 2) mask &= ~CAR_INPUT_ACCELERATE;
    return mask;
}

// What a drawn frame does to a race car's body: the suspensions and the body rotation, whose forced-brake clip
// holds an AI car's throttle until it has played.
void DrivingHarness::DrawnFramePose(CCar& car) {
    car.UpdateSuspensions();
    // The six results are dropped; the call is made for what it does to the car.
    int gx = 0;
    int gy = 0;
    int gz = 0;
    int bx = 0;
    int by = 0;
    int bz = 0;
    car.ComputeCarRotation(gx, gy, gz, bx, by, bz);
}

void DrivingHarness::Step() {
    const RoadStruct* road = m_map->GetRoad();
    CMultiArray<CCar*> cars = CarList();
    for (auto& car : m_cars) {
        if (m_aiDrives && !car->IsLocalCar()) {
            car->UpdateAIBeforeCollisions(road, cars);
            continue;
        }
        // The script sees the count before it is raised, so the first step after LoadCity is 0.
        const int mask = m_script ? m_script(*this, *car, m_steps) : FollowPath(*car);
        car->UpdateBeforeCollisions(mask, road, cars);
    }
    for (auto& car : m_cars) car->ClearCollision();
    const CCar* player = g_carRace.playerCar;
    for (size_t i = 0; i < m_cars.size(); ++i) {
        CCar& a = *m_cars[i];
        if (!a.IsCarCollidable()) continue;
        // True for the player's car itself and for a car on the forward side of it. It describes
        // car a, the lower index of the pair, and is false when there is no player.
        bool ahead = &a == player;
        if (!ahead && player != nullptr) {
            const Vector4s f = const_cast<CCar*>(player)->GetCarForwardShifted12();
            const Vector4s d = a.m_position - player->m_position;
            ahead =
                static_cast<int64_t>(f.x) * d.x + static_cast<int64_t>(f.y) * d.y + static_cast<int64_t>(f.z) * d.z > 0;
        }
        // Starting at i + 1 handles each pair once: three cars give 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < m_cars.size(); ++j)
            if (m_cars[j]->IsCarCollidable()) a.CollideWithCar(m_cars[j].get(), ahead);
    }
    m_map->CollideCarsWithBGObjects(cars);
    for (auto& car : m_cars) car->UpdateAfterCollisions(road, cars);
    for (auto& car : m_cars) DrawnFramePose(*car);
    for (size_t i = 0; i < m_cars.size(); ++i) {
        const int main = road->ConvertIndexToMainTrack(m_cars[i]->m_section);
        // Takes the short way round the loop. With 100 sections, 98 to 1 is -97 and becomes 3; 1
        // to 98 is 97 and becomes -3. This holds while a car moves less than half a loop in a
        // step.
        int delta = main - m_lastMain[i];
        if (delta > road->m_mainCount / 2) delta -= road->m_mainCount;
        if (delta < -road->m_mainCount / 2) delta += road->m_mainCount;
        m_driven[i] += delta;
        m_lastMain[i] = main;
    }
    if (m_game) {
        ++(*m_game)->m_clock.displayFrameCounter;
        ++(*m_game)->m_clock.logicStepCounter;
    }
    ++m_steps;
}

// Counted from where the car was placed, not from the start line. Division rounds toward zero, so
// 250 of 100 sections is 2 laps and -50 is 0.
int DrivingHarness::LapsDone(size_t i) const { return m_driven[i] / Road().m_mainCount; }

int DrivingHarness::DriveLaps(int laps, int maxSteps) {
    for (int n = 0; n < maxSteps; ++n) {
        // Checked before stepping, so finished cars, or no cars, return 0. The last step is not
        // checked again: a result of maxSteps can also mean the laps were just completed, which
        // LapsDone tells.
        bool all = true;
        for (size_t i = 0; i < m_cars.size(); ++i) all = all && LapsDone(i) >= laps;
        if (all) return n;
        Step();
    }
    return maxSteps;
}

uint32_t DrivingHarness::Checksum() const {
    uint32_t h = 2166136261u;
    for (const auto& car : m_cars) {
        for (const Vector4s* v : {&car->m_position, &car->m_velocity, &car->m_rotation}) {
            Mix(h, v->x);
            Mix(h, v->y);
            Mix(h, v->z);
        }
        int32_t speedBits = 0;
        static_assert(sizeof(speedBits) == sizeof(car->m_fSpeed));
        // Hashes the raw bits, so even a difference that rounding to an integer would hide changes
        // the checksum.
        std::memcpy(&speedBits, &car->m_fSpeed, sizeof speedBits);
        Mix(h, speedBits);
        Mix(h, car->m_section);
        Mix(h, car->m_gear);
        Mix(h, car->m_gearCursor);
        Mix(h, static_cast<int32_t>(car->m_stateFlags));
    }
    return h;
}
