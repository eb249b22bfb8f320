// A Game with small hand-made tables and a new-game profile, for the progression, unlock and purchase rules.
// Nothing is loaded: each test fills the scene list, the car table, the kit table and the unlock trees it needs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "app/Game.h"
#include "config/CProperty.h"
#include "config/GameTables.h"
#include "core/Singleton.h"
#include "ids/UnlockItems.h"
#include "profile/CGameSettings.h"
#include "support/ScopedGame.h"

class ProgressionTest : public ::testing::Test {
protected:
    ProgressionTest() : profile(*CSingleton<CGameSettings>::GetInstance()) {
        SetUnlockAll(false);
        profile.Init();
        game.m_gameCfg = GameConfigTables{};  // no trees, kits or thresholds until the test gives them
        game.ResetCityEventLocks();
        game.m_progress.newCityMarks = {};
        game.m_tables.package0SceneCount = k_CareerCities;
    }
    ~ProgressionTest() override {
        SetUnlockAll(false);
        profile.Release();
    }

    static void SetUnlockAll(bool on) { *_CHEAT_UNLOCK_ALL = on ? 1 : 0; }

    static UnlockRecord Record(int32_t threshold, std::initializer_list<UnlockItem> items) {
        UnlockRecord record;
        record.threshold = threshold;
        for (const UnlockItem& item : items) record.items[static_cast<size_t>(record.itemCount++)] = item;
        return record;
    }
    static UnlockItem Car(int model) { return {UNLOCK_ITEM_CAR, model, 0}; }
    static UnlockItem Kit(int type, int level) { return {UNLOCK_ITEM_TUNING_KIT, type, level}; }
    static UnlockItem Decal(int decal) { return {UNLOCK_ITEM_DECAL, decal, 0}; }
    static UnlockItem Rims(int rims) { return {UNLOCK_ITEM_RIMS, rims, 0}; }
    static UnlockItem CityEvent(int city, int slot) { return {UNLOCK_ITEM_CITY_EVENT, city, slot}; }

    // Thresholds for the levels given, in order; the levels after them are out of reach.
    void SetThresholds(std::initializer_list<int32_t> points) {
        game.m_gameCfg.completionThresholds.fill(std::numeric_limits<int32_t>::max());
        size_t level = 0;
        for (int32_t p : points) game.m_gameCfg.completionThresholds[level++] = p;
    }

    struct KitRow {
        int32_t category;
        int32_t type;
        int32_t price;
    };
    // Every kit starts at unlock level 100, as the loader leaves it.
    void SetKits(std::initializer_list<KitRow> rows) {
        game.m_gameCfg.kitCount = 0;
        for (const KitRow& row : rows) {
            TUNING_KIT& kit = game.m_gameCfg.kits[game.m_gameCfg.kitCount++];
            kit.category = row.category;
            kit.type = row.type;
            kit.price = row.price;
            kit.unlockLevel = k_TuningKitLockedLevel;
        }
    }

    // Scene (city) c gets the race types of row c in its four event slots.
    void SetCities(std::initializer_list<std::array<int32_t, 4>> slotTypes) {
        game.m_tables.scenes.clear();
        for (const auto& types : slotTypes) {
            SceneInfo scene;
            for (size_t s = 0; s < types.size(); ++s) scene.eventSlots[s].raceType = types[s];
            scene.sceneId = static_cast<int32_t>(game.m_tables.scenes.size()) + 1;
            game.m_tables.scenes.push_back(scene);
        }
        game.m_tables.package0SceneCount = static_cast<int32_t>(game.m_tables.scenes.size());
    }

    void LockEverything() { game.m_progress.cityEventLocks.fill(1); }
    void Open(int city, int slot) { game.m_progress.cityEventLocks[static_cast<size_t>(city * 4 + slot)] = 0; }
    uint8_t Lock(int city, int slot) const {
        return game.m_progress.cityEventLocks[static_cast<size_t>(city * 4 + slot)];
    }

    ScopedGame scopedGame;
    Game& game = *scopedGame;
    CGameSettings& profile;
};
