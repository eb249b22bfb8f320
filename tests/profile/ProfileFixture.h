// A Game and a fresh profile over an application folder of their own, a mid-career profile to save, and a
// listing of every saved field by name so that two profiles can be compared field by field.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "core/Singleton.h"
#include "io/GamePackageMgr.h"
#include "io/TestFiles.h"
#include "profile/CGameSettings.h"
#include "support/ScopedGame.h"

constexpr int k_TestCarCount = 30;
constexpr int k_TestSceneCount = 12;
constexpr size_t k_SavedProfileSize = 14778;

inline CGameSettings& Profile() { return *CSingleton<CGameSettings>::GetInstance(); }

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c = 0;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

inline bool FileExists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// A little-endian int32 written into a saved file, for changes laid out by hand.
inline void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// What a child process wrote to standard error and its exit status. The child runs body in a copy of this
// process (a limit or a user set there leaves the test untouched) and exits with body's answer.
struct ChildResult {
    int status = -1;
    std::string err;
};

inline ChildResult RunInChild(const std::function<int()>& body) {
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0) return {};
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        const int status = body();
        std::fflush(stderr);
        _exit(status);
    }
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[512];
    for (ssize_t n = 0; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

// Every field "data.sav" keeps, profile and Game, as name = value lines.
inline std::vector<std::pair<std::string, std::string>> SavedFields(const CGameSettings& s, const Game& g) {
    std::vector<std::pair<std::string, std::string>> out;
    auto add = [&out](const char* name, const auto& v) {
        std::ostringstream text;
        text << +v;
        out.emplace_back(name, text.str());
    };
    auto addAll = [&out](const char* name, const auto& values) {
        std::ostringstream text;
        for (const auto& v : values) text << +v << ' ';
        out.emplace_back(name, text.str());
    };
    add("language", s.m_nLanguage);
    add("sfx volume", s.m_nSfxVolume);
    add("music volume", s.m_nMusicVolume);
    add("master volume", s.m_nMasterVolume);
    add("engine volume", s.m_nEngineVolume);
    add("control mode", s.m_nControlMode);
    add("auto accel", s.m_bAutoAccel);
    add("option 2", s.m_bOption2);
    add("grip", s.m_bGrip);
    add("stronger brakes", s.m_bStrongerBrakes);
    add("short first gear", s.m_bShortFirstGear);
    add("brake distance", s.m_bBrakeDistance);
    addAll("menu options", s.m_menuOptions);
    add("handling", s.m_nHandling);
    add("tilt", s.m_nTiltSensitivity);
    add("speed unit", s.m_nSpeedUnit);
    addAll("flags", s.m_flags);
    addAll("menu bytes", s.m_menuBytes);
    add("camera view", s.m_nCameraView);
    add("show car ranks", s.m_bShowCarRanks);
    add("visual option", g.m_nVisualOption);
    addAll("game option bytes", g.m_save.optionBytes);
    addAll("owned cars", s.m_ownedCars);
    add("reserved", s.m_nReserved);
    add("points", s.m_nPoints);
    add("money", s.m_nMoney);
    add("events won", s.m_nEventsWon);
    addAll("events won bits", s.m_eventsWonBits);
    add("car slot", s.m_nCarSlot);
    add("garage car slot", g.m_garage.carSlot);
    addAll("kept ints", s.m_keptInts);
    add("girl", s.m_nSelectedGirl);
    add("best level", s.m_nBestLevel);
    addAll("best scores", s.m_bestScores);
    addAll("best ranks", s.m_bestRanks);
    addAll("times played", s.m_timesPlayed);
    for (size_t car = 0; car < s.m_tuningKits.size(); ++car) {
        std::ostringstream text;
        for (const KitMark& m : s.m_tuningKits[car]) text << +m.owned << '/' << +m.equipped << ' ';
        out.emplace_back("kits of car " + std::to_string(car), text.str());
    }
    auto addLooks = [&out](const char* table, const auto& slots) {
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            std::ostringstream text;
            text.precision(9);
            for (const CarColourGroup& c : slots[slot].colours) {
                text << c.hue << ',' << c.saturation << ',' << c.value << ' ';
            }
            text << +slots[slot].decal;
            out.emplace_back(std::string(table) + " " + std::to_string(slot), text.str());
        }
    };
    addLooks("look", s.m_carAspects);
    addLooks("second look", s.m_secondCarAspects);
    addAll("city event locks", g.m_progress.cityEventLocks);
    addAll("new car marks", s.m_newCarMarks);
    addAll("game kept ints", g.m_save.keptInts);
    for (size_t i = 0; i < g.m_achievements.size(); ++i) {
        out.emplace_back("achievement " + std::to_string(i),
                         std::to_string(g.m_achievements[i].flags) + " " + std::to_string(g.m_achievements[i].current));
    }
    add("tutorials seen", s.m_nTutorialsSeen);
    addAll("tutorial ids", s.m_tutorialsSeen);
    add("minimap", s.m_nMinimapStyle);
    return out;
}

inline std::string Listing(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text;
    for (const auto& [name, value] : fields) text += name + " = " + value + "\n";
    return text;
}

// A profile well into a career: every saved field away from its new-game value. The second to sixth flag bytes
// are set, as every loaded profile has them.
inline void MakeMidCareer(CGameSettings& s, Game& g) {
    s.m_nLanguage = 3;
    s.m_nSfxVolume = 80;
    s.m_nMusicVolume = 60;
    s.m_nMasterVolume = 70;
    s.m_nEngineVolume = 40;
    s.m_nControlMode = 2;
    s.m_bAutoAccel = 0;
    s.m_bOption2 = 1;
    s.m_bGrip = 0;
    s.m_bStrongerBrakes = 1;
    s.m_bShortFirstGear = 1;
    s.m_bBrakeDistance = 0;
    s.m_menuOptions = {1, 2, 3, 4};
    s.m_nHandling = 2;
    s.m_nTiltSensitivity = 120;
    s.m_nSpeedUnit = 1;
    s.m_flags = {1, 1, 1, 1, 1, 1};
    s.m_menuBytes = {8, 7, 6, 5, 0x78, 0x56, 0x34, 0x12};
    s.m_nCameraView = 6;
    s.m_bShowCarRanks = 0;
    g.m_nVisualOption = 1;
    g.m_save.optionBytes = {7, 8, 9};
    s.SetCarOwned(0, true);
    s.SetCarOwned(3, true);
    s.SetCarOwned(99, true);
    s.m_nReserved = 77;
    s.m_nPoints = 123456;
    s.m_nMoney = -98765;
    s.m_nEventsWon = 5;
    s.SetEventWon(0, 0);
    s.SetEventWon(3, 2);
    s.SetEventWon(11, 3);
    s.m_nCarSlot = 7;
    g.m_garage.carSlot = 7;  // mirrored, as the load does
    s.m_keptInts = {11, -22};
    s.m_nSelectedGirl = 2;
    s.m_nBestLevel = 9;
    for (int i = 0; i < k_ProfileCityEvents; ++i) {
        s.m_bestScores[i] = i * 1000 - 7;
        s.m_bestRanks[i] = static_cast<uint8_t>(i % 7 == 0 ? 255 : 1 + i % 6);
        s.m_timesPlayed[i] = static_cast<uint8_t>(i * 5);
    }
    s.GetKitMark(3, 0)->owned = 1;
    s.GetKitMark(3, 0)->equipped = 1;
    s.GetKitMark(3, 29)->owned = 1;
    s.GetKitMark(99, 14)->equipped = 1;
    CCarAspect look;
    look.m_look.colours[0] = {123.25f, -0.5f, 0.75f};
    look.m_look.colours[3] = {359.9f, -1.0f, -0.125f};
    look.m_look.decal = 18;
    look.SaveTo(8, true);
    look.m_look.decal = -1;
    look.SaveTo(79, false);
    for (int i = 0; i < k_CityEventLocks; ++i) g.m_progress.cityEventLocks[i] = static_cast<uint8_t>(i % 3 == 0);
    s.SetNewCarMark(11, NEW_CAR_SEEN);
    s.SetNewCarMark(12, NEW_CAR_NEW);
    g.m_save.keptInts = {5, -6};
    for (int i = 0; i < k_AchievementCount; ++i) {
        g.m_achievements[i].flags = i % 8;
        g.m_achievements[i].current = i * 37;
    }
    s.markTutorialAsSeen(3001);
    s.markTutorialAsSeen(3002);
    s.markTutorialAsSeen(3010);
    s.m_nMinimapStyle = 2;
}

// A Game made as main makes it, a new game's profile, a car table of 30 and an application folder of its own.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { StartFresh(); }
    void TearDown() override { game.Reset(); }

    // Everything as a newly started program has it.
    void StartFresh() {
        game.Restart();
        game->m_tables.cars.resize(k_TestCarCount);
        game->m_tables.package0CarCount = k_TestCarCount;
        game->m_tables.package0SceneCount = k_TestSceneCount;
        Profile().Init();
    }

    std::string SavePath() const { return folder.PathOf("data.sav"); }
    std::vector<uint8_t> SavedBytes() const { return ReadFile(SavePath()); }
    // A profile load as the menu loader does it, after a load attempt that allows saving.
    int Load() { return game->LoadData(true, false); }
    int Save() {
        game->m_save.loadAttempted = 1;
        return game->SaveData(true);
    }

    TestAppFolder folder;
    ScopedGame game;
};
