// Every career event of every city, raced headless from the countdown to its end: the player's car on the race
// buttons of a script, the opponents, traffic and police its race type has, each race ending as its type ends it,
// and each race run twice from the same seed repeating itself bit for bit, step by step, and its record: the
// chained per-step checksums (one stored a second of race time, and the last) and how the race ended, kept in
// city_<c>.txt beside this file. The records are rewritten with Z5_WRITE_RACE_CHECKSUMS=1 after a deliberate
// change of the race.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ids/RaceTypes.h"
#include "scene/RaceFixture.h"
#include "support/SceneRace.h"

namespace {

using z5test::RaceEnd;
using z5test::RaceOutcome;

constexpr int k_Cities = 12;
constexpr uint32_t k_Seed = 15190u;
constexpr int k_StoredEvery = 25;  // steps: one a second of race time

bool Rewriting() { return std::getenv("Z5_WRITE_RACE_CHECKSUMS") != nullptr; }

std::filesystem::path RecordFile(int city) {
    return std::filesystem::path(Z5_TEST_SOURCE_DIR) / ("city_" + std::to_string(city) + ".txt");
}

std::string Hex(uint32_t v) {
    char text[9] = {};
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

// How each race type may end.
std::set<RaceEnd> EndsOf(int type) {
    switch (type) {
        case RACE_TYPE_LAST_MAN:
            return {RaceEnd::Finish, RaceEnd::Elimination};
        case RACE_TYPE_POINTS:
        case RACE_TYPE_GHOST:
            return {RaceEnd::LeftByPause};
        case RACE_TYPE_DRIFT:
        case RACE_TYPE_VIGILANTE:
        case RACE_TYPE_CASH:
            return {RaceEnd::Target, RaceEnd::TargetMissed};
        case RACE_TYPE_ESCAPE:
            return {RaceEnd::Finish, RaceEnd::Bust};
        case RACE_TYPE_TIME_TRIAL:
            return {RaceEnd::Finish, RaceEnd::TimeOut};
        default:
            return {RaceEnd::Finish};
    }
}

// The record of one race: how it ended, then the chained checksum every k_StoredEvery steps and at the last.
void Record(std::vector<std::string>& lines, int slot, int type, const RaceOutcome& r) {
    std::ostringstream head;
    head << slot << " type " << type << " end " << z5test::RaceEndName(r.end) << " won " << r.won << " place "
         << r.place << " steps " << r.steps << " cars " << r.raceCars << " police " << r.policeUsed << " traffic "
         << r.trafficCars << " crime " << r.maxCrimeLevel << " busts " << r.busts << " takedowns " << r.takedowns;
    lines.push_back(head.str());
    for (int s = 0; s < r.steps; ++s) {
        if (s % k_StoredEvery != 0 && s != r.steps - 1) continue;
        lines.push_back(std::to_string(slot) + " " + std::to_string(s) + " " +
                        Hex(r.checksums[static_cast<size_t>(s)]));
    }
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CityRaces : public RaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(CityRaces, EveryEventRunsToItsEndAndRepeatsBitForBit) {
    const int city = GetParam();
    ASSERT_LT(static_cast<size_t>(city), game->m_tables.scenes.size());
    // Every run starts from the city records of the start-up load: a race keeps the shortcuts it found there.
    const std::vector<SceneInfo> freshCities = game->m_tables.scenes;
    std::vector<std::string> lines;
    for (int slot = 0; slot < k_SceneEventSlots; ++slot) {
        const int type = game->GetTypeForCityEventSlotPair(city, slot);
        ASSERT_GE(type, RACE_TYPE_NORMAL);
        ASSERT_LE(type, RACE_TYPE_ACADEMY);
        const z5test::RaceStart start{
            .sceneId = city + 1, .city = city, .eventSlot = slot, .raceType = type, .career = true};
        RaceOutcome runs[2];
        for (RaceOutcome& run : runs) {
            game->m_tables.scenes = freshCities;
            z5test::SceneRace race(*game);
            ASSERT_TRUE(race.Load(start, k_Seed)) << "city " << city << " slot " << slot;
            run = race.Run();
        }
        const std::string what = "city " + std::to_string(city) + " slot " + std::to_string(slot) + " type " +
                                 std::to_string(type) + " (" + z5test::RaceEndName(runs[0].end) + ")";
        for (size_t s = 0; s < std::min(runs[0].checksums.size(), runs[1].checksums.size()); ++s)
            ASSERT_EQ(runs[0].checksums[s], runs[1].checksums[s]) << what << ": the runs part at step " << s;
        ASSERT_EQ(runs[0].steps, runs[1].steps) << what;

        const RaceOutcome& r = runs[0];
        const bool alone = type == RACE_TYPE_ESCAPE || type == RACE_TYPE_TIME_TRIAL || type == RACE_TYPE_ACADEMY;
        if (alone) {
            EXPECT_EQ(r.raceCars, 1) << what;
        }
        const bool noTraffic = type == RACE_TYPE_GHOST || type == RACE_TYPE_ESCAPE || type == RACE_TYPE_ACADEMY;
        EXPECT_EQ(r.trafficCars > 0, !noTraffic) << what << ": " << r.trafficCars << " traffic vehicles";
        EXPECT_EQ(EndsOf(type).count(r.end), 1u) << what;
        if (type == RACE_TYPE_TEST_DRIVE) {
            EXPECT_FALSE(r.won) << what;
        }
        if (type == RACE_TYPE_ESCAPE) {
            EXPECT_GT(r.policeUsed, 0) << what;
            EXPECT_GT(r.roadBlocks, 0) << what;
        } else {
            EXPECT_EQ(r.roadBlocks, 0) << what;
        }
        Record(lines, slot, type, r);
    }

    const std::filesystem::path file = RecordFile(city);
    if (Rewriting()) {
        std::ofstream out(file);
        for (const std::string& line : lines) out << line << "\n";
        return;
    }
    const std::vector<std::string> stored = ReadLines(file);
    ASSERT_FALSE(stored.empty()) << "no stored record: run once with Z5_WRITE_RACE_CHECKSUMS=1";
    for (size_t i = 0; i < std::min(stored.size(), lines.size()); ++i)
        ASSERT_EQ(lines[i], stored[i]) << "city " << city << " parts from its record at line " << i + 1;
    EXPECT_EQ(lines.size(), stored.size()) << "city " << city;
}

INSTANTIATE_TEST_SUITE_P(EveryCity, CityRaces, ::testing::Range(0, k_Cities),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "city_" + std::to_string(info.param);
                         });

}  // namespace
