// Headless drives over the generated cities: every player car laps every city as the local car, clearing the
// crests and the jumps the harness launches at the rock step; a six-car grid race repeats bit for bit against
// its stored per-step checksums; a car that hits the rock step on the ground crashes and comes back on a safe
// section; every shortcut takes a car in through its entry gate and back onto the main loop through its exit
// gate, except the two whose gap wrecks a slow car; a braking turn at speed drifts. The stored sequences are rewritten
// with Z5_WRITE_DRIVE_CHECKSUMS=1 after a deliberate change of the driving model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "ids/Cities.h"
#include "profile/CGameSettings.h"
#include "support/DrivingHarness.h"
#include "vehicle/CollideCar.h"

namespace {

constexpr int k_PlayerCars = 30;
constexpr int k_MaxLapSteps = 8000;
constexpr int k_JumpBeforeStep = 2;         // sections before the rock step where the harness launches a jump
constexpr float k_RockJumpAngle = -200.0f;  // nose up, angle units
constexpr int32_t k_RockRampHeight = 600;   // the ramp the jump object stands on: the rock rises 960
constexpr int k_GridCars = 6;
constexpr std::array<int, k_GridCars> k_GridRecords = {11, 0, 21, 3, 28, 7};
constexpr int k_GridSteps = 1500;
constexpr int k_ApproachSections = 12;  // a shortcut's test car starts this far before the entry
constexpr int k_TurnInSections = 2;

std::filesystem::path DataFile(const char* name) { return std::filesystem::path(Z5_TEST_SOURCE_DIR) / name; }

bool Rewriting() { return std::getenv("Z5_WRITE_DRIVE_CHECKSUMS") != nullptr; }

uint32_t Chain(uint32_t h, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 0xffu;
        h *= 16777619u;
    }
    return h;
}

int RockStep(const RoadStruct& road) {
    for (int i = 0; i < road.m_mainCount; ++i)
        if (CCarBase::IsSectionImpassable(road, i)) return i;
    return -1;
}

// The path follower, with a jump launched where a jump object would stand before the rock step.
DrivingHarness::Script JumpTheRockStep(int rock) {
    return [rock](DrivingHarness& h, CCar& car, int) {
        if (rock >= 0 && car.m_section == rock - k_JumpBeforeStep && (car.m_stateFlags & CAR_STATE_AIRBORNE) == 0)
            h.LaunchJump(car, k_RockJumpAngle, k_RockRampHeight);
        return h.FollowPath(car);
    };
}

struct LapResult {
    int steps = 0;
    int crashes = 0;
    int jumps = 0;
    uint32_t digest = 2166136261u;
};

LapResult DriveOneLap(DrivingHarness& h, int city, int record) {
    LapResult r;
    if (h.LoadCity(city) != ROADMAP_OK) return r;
    CCar* car = h.AddGridCar(record, 0, true);
    if (car == nullptr) return r;
    h.SetScript(JumpTheRockStep(RockStep(h.Road())));
    bool crashing = false;
    bool flying = false;
    while (h.LapsDone(0) < 1 && r.steps < k_MaxLapSteps) {
        h.Step();
        ++r.steps;
        r.digest = Chain(r.digest, h.Checksum());
        const bool c = car->m_CrashFrame != -1;
        const bool f = (car->m_stateFlags & CAR_STATE_AIRBORNE) != 0;
        r.crashes += c && !crashing;
        r.jumps += f && !flying;
        crashing = c;
        flying = f;
    }
    return r;
}

// Steers for the shortcut's fourth section while the car comes up to its entry on the main loop; then the path
// follower takes over.
DrivingHarness::Script TurnInto(int first, int entry) {
    return [first, entry](DrivingHarness& h, CCar& car, int) {
        const RoadStruct& road = h.Road();
        const bool approaching = road.IsMainTrack(car.m_section) && car.m_section >= entry - k_TurnInSections &&
                                 car.m_section <= entry + k_TurnInSections * 3;
        if (!approaching) return h.FollowPath(car);
        const Vector4s aim = road.GetSectionRef(first + 3).Centre() - car.m_position;
        Vector4s d(aim.x, 0, aim.z);
        d.SafeNormalize();
        const int32_t sine = (car.m_forward.x * d.z - car.m_forward.z * d.x) >> 12;
        car.m_steerInput = std::clamp(-sine * 6, -k_FixedOne, k_FixedOne);  // a target to the left: sine < 0
        return static_cast<int>(CAR_INPUT_ACCELERATE);
    };
}

std::map<std::string, std::string> ReadLines(const std::filesystem::path& file) {
    std::map<std::string, std::string> lines;
    std::ifstream in(file);
    std::string key;
    std::string value;
    while (in >> key >> value) lines[key] = value;
    return lines;
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

}  // namespace

TEST(Drive, EveryPlayerCarLapsEveryCity) {
    DrivingHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the sample game has not been generated";
    const std::filesystem::path file = DataFile("lap_digests.txt");
    const std::map<std::string, std::string> stored = ReadLines(file);
    std::ostringstream written;
    std::array<std::array<int, 2>, 4> classSteps{};  // per car class: total steps, laps
    for (int city = 0; city < k_CityCount; ++city) {
        for (int record = 0; record < k_PlayerCars; ++record) {
            const LapResult r = DriveOneLap(h, city, record);
            const std::string key = "city" + std::to_string(city) + "/car" + std::to_string(record);
            EXPECT_LT(r.steps, k_MaxLapSteps) << key << ": no lap";
            EXPECT_EQ(r.crashes, 0) << key;
            EXPECT_GE(r.jumps, 1) << key << ": the crest threw nobody";
            const std::string value = std::to_string(r.steps) + ":" + Hex(r.digest);
            written << key << " " << value << "\n";
            if (!Rewriting()) {
                const auto it = stored.find(key);
                EXPECT_TRUE(it != stored.end() && it->second == value)
                    << key << " drove " << value << ", stored " << (it != stored.end() ? it->second : "nothing");
            }
            const int cls = h.Cars().empty() ? 0 : h.Cars()[0]->m_vehicleClass;
            classSteps[static_cast<size_t>(cls)][0] += r.steps;
            classSteps[static_cast<size_t>(cls)][1] += 1;
        }
    }
    if (Rewriting()) std::ofstream(file) << written.str();
    for (size_t c = 0; c < classSteps.size(); ++c)
        if (classSteps[c][1] > 0)
            std::printf("class %zu: mean lap %.1f s over %d laps\n", c,
                        static_cast<double>(classSteps[c][0]) / classSteps[c][1] / 25.0, classSteps[c][1]);
}

TEST(Drive, GridRaceRepeatsItsStoredChecksums) {
    DrivingHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the sample game has not been generated";
    const auto race = [&h]() {
        std::vector<uint32_t> sums;
        if (h.LoadCity(CITY_HARBORLINE) != ROADMAP_OK) return sums;
        for (int slot = 0; slot < k_GridCars; ++slot)
            if (h.AddGridCar(k_GridRecords[static_cast<size_t>(slot)], slot, slot == 0) == nullptr) return sums;
        for (int s = 0; s < k_GridSteps; ++s) {
            h.Step();
            sums.push_back(h.Checksum());
        }
        return sums;
    };
    const std::vector<uint32_t> first = race();
    const std::vector<uint32_t> second = race();
    ASSERT_EQ(first.size(), static_cast<size_t>(k_GridSteps));
    ASSERT_EQ(first, second) << "two runs from the same start parted";

    const std::filesystem::path file = DataFile("harborline_grid.txt");
    if (Rewriting()) {
        std::ofstream out(file);
        for (size_t s = 0; s < first.size(); ++s) out << s << " " << Hex(first[s]) << "\n";
        return;
    }
    const std::map<std::string, std::string> stored = ReadLines(file);
    ASSERT_EQ(stored.size(), first.size()) << "no stored sequence: run once with Z5_WRITE_DRIVE_CHECKSUMS=1";
    for (size_t s = 0; s < first.size(); ++s) {
        const auto it = stored.find(std::to_string(s));
        ASSERT_TRUE(it != stored.end() && it->second == Hex(first[s]))
            << "the race parts from its record at step " << s;
    }
    // Everyone is still racing: nobody is left behind the grid.
    for (size_t i = 0; i < h.Cars().size(); ++i) EXPECT_GT(h.SectionsDriven(i), 100) << "car " << i;
}

TEST(Drive, RockStepOnTheGroundCrashesAndRespawnsOnASafeSection) {
    DrivingHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the sample game has not been generated";
    ASSERT_EQ(h.LoadCity(CITY_CANYON_RUN), ROADMAP_OK);
    const int rock = RockStep(h.Road());
    ASSERT_GT(rock, 0);
    CCar* car = h.AddCar(21, rock - 12, 0, true);
    ASSERT_NE(car, nullptr);
    int steps = 0;
    while (car->m_CrashFrame == -1 && steps < 1000) {
        h.Step();
        ++steps;
    }
    ASSERT_NE(car->m_CrashFrame, -1) << "the car drove up the rock step";
    EXPECT_NEAR(h.Road().ConvertIndexToMainTrack(car->m_section), rock, 2);
    while ((car->m_CrashFrame != -1 || car->m_crashEndFrames != 0) && steps < 2000) {
        h.Step();
        ++steps;
    }
    ASSERT_LT(steps, 2000) << "the crash never ended";
    EXPECT_FALSE(CCarBase::IsSectionImpassable(h.Road(), car->m_section));
    Vector4s p = car->m_position;
    EXPECT_TRUE(h.Map().IsPointInRoadSection(p, h.Road().GetPrevSectionIndex(car->m_section, 1), 0))
        << "respawned off the road";
    // It drives on along the road toward the step again (and may reach it and crash once more within 40 steps).
    const Vector4s from = car->m_position;
    const Vector4s along = car->GetRoadVectorUnderCar();
    for (int s = 0; s < 40 && car->m_CrashFrame == -1; ++s) h.Step();
    const Vector4s moved = car->m_position - from;
    EXPECT_GT(static_cast<int64_t>(moved.x) * along.x + static_cast<int64_t>(moved.z) * along.z, 0)
        << "the car does not drive on";
}

TEST(Drive, ShortcutsTakeCarsInAndOutThroughTheirGates) {
    DrivingHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the sample game has not been generated";
    for (int city = 0; city < k_CityCount; ++city) {
        ASSERT_EQ(h.LoadCity(city), ROADMAP_OK);
        const int shortcuts = h.Road().m_shortcutCount;
        for (int k = 0; k < shortcuts; ++k) {
            SCOPED_TRACE("city " + std::to_string(city) + ", shortcut " + std::to_string(k));
            ASSERT_EQ(h.LoadCity(city), ROADMAP_OK);
            const RoadStruct& road = h.Road();
            const int first = road.m_shortcutFirst[static_cast<size_t>(k)];
            const int last = first + road.m_shortcutCounts[static_cast<size_t>(k)] - 1;
            const int entry = road.GetSectionRef(first).crossing;
            bool gap = false;
            for (int i = first; i <= last; ++i) gap = gap || road.GetSectionRef(i).kind == k_SectionKindDeathZone;
            CCar* car = h.AddCar(21, entry - k_ApproachSections, 0, true);
            ASSERT_NE(car, nullptr);
            h.SetScript(TurnInto(first, entry));
            bool entered = false;
            bool crashed = false;
            int steps = 0;
            while (!(entered && road.IsMainTrack(car->m_section)) && steps < 3000) {
                h.Step();
                ++steps;
                entered = entered || !road.IsMainTrack(car->m_section);
                crashed = crashed || car->m_CrashFrame != -1;
            }
            ASSERT_TRUE(entered) << "the car never passed the entry gate";
            ASSERT_LT(steps, 3000) << "the car never came out";
            EXPECT_EQ(crashed, gap) << (gap ? "a slow car drove over the gap" : "the shortcut wrecked the car");
            if (!gap) {
                // Out through the exit gate onto the junction (or the section after it).
                const int join = road.GetSectionRef(last).crossing;
                EXPECT_GE(car->m_section, join);
                EXPECT_LE(car->m_section, join + 1);
            }
        }
    }
}

// At speed on the grid's straight, the local car drifts once it brakes with the wheel turned well past a quarter
// lock: with analog steering the wheel follows the steering input, with the buttons the steer bit turns it. The
// drift runs the way the wheel points (left: direction −1), and the brake held on ends it after six more steps.
TEST(Drive, SteerAndBrakeAtSpeedStartADrift) {
    for (const bool buttons : {false, true}) {
        DrivingHarness h;
        if (!h.Ready()) GTEST_SKIP() << "the sample game has not been generated";
        SCOPED_TRACE(buttons ? "buttons" : "analog");
        ASSERT_EQ(h.LoadCity(CITY_HARBORLINE), ROADMAP_OK);
        CCar* car = h.AddGridCar(11, 0, true);
        ASSERT_NE(car, nullptr);
        for (int s = 0; s < 110; ++s) h.Step();
        ASSERT_GT(car->GetSpeed(), car->m_speed120 * 40 / 100) << "not up to speed";
        ASSERT_FALSE(car->IsDrifting());
        if (buttons) CSingleton<CGameSettings>::GetInstance()->m_nControlMode = 2;
        h.SetScript([](DrivingHarness& harness, CCar& c, int) {
            harness.FollowPath(c);
            c.m_steerInput = 2500;
            return CAR_INPUT_BRAKE | CAR_INPUT_LEFT;
        });
        int braking = 0;
        while (!car->IsDrifting() && braking < 4) {
            h.Step();
            ++braking;
        }
        ASSERT_TRUE(car->IsDrifting()) << "no drift within the first four braking steps";
        EXPECT_EQ(car->m_drift.direction, -1);
        for (int s = 0; s < 6; ++s) h.Step();
        EXPECT_FALSE(car->IsDrifting()) << "the held brake did not end the drift";
    }
}
