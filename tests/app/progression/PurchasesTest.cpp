// Buying cars and tuning kits with the profile's money, fitting kits per car model, the kit table queries, the
// money cap and the current scene's records. No profile load was attempted, so the purchases' saves write nothing.
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "ids/RaceTypes.h"
#include "ids/TuningKits.h"

namespace {

class PurchasesTest : public ProgressionTest {
protected:
    PurchasesTest() {
        // Model ids differ from the table indices, so a price looked up by index would show.
        game.m_tables.cars.resize(2);
        game.m_tables.cars[0].modelId = 5;
        game.m_tables.cars[0].price = 8000;
        game.m_tables.cars[1].modelId = 7;
        game.m_tables.cars[1].price = 11000;
        game.m_tables.cars[1].carType = 1;
        game.m_tables.package0CarCount = 2;
        // Kits in table order: index 2, 4 and 6 are handling type 4, levels 0-2.
        constexpr int k_Engine = TUNING_CATEGORY_ENGINE;
        constexpr int k_Handling = TUNING_CATEGORY_HANDLING;
        SetKits({{k_Engine, KIT_INTAKE, 2000},
                 {k_Engine, KIT_INTAKE, 9000},
                 {k_Handling, KIT_TYRES, 2000},
                 {k_Engine, KIT_EXHAUST, 3000},
                 {k_Handling, KIT_TYRES, 8000},
                 {k_Handling, KIT_SUSPENSION, 3000},
                 {k_Handling, KIT_TYRES, 25000}});
    }

    KitMark& Mark(int model, int kit) { return *profile.GetKitMark(model, kit); }
};

TEST_F(PurchasesTest, BuyingACarTakesItsPriceAndRefusesWhatTheMoneyDoesNotCover) {
    profile.m_nMoney = 10000;
    game.m_achievements[ACHIEVEMENT_MONEY_SPENT].current = 500;

    EXPECT_EQ(game.BuyCarModel(7, false), -2);
    EXPECT_EQ(profile.m_nMoney, 10000);
    EXPECT_FALSE(profile.IsCarOwned(7));
    EXPECT_EQ(game.m_achievements[ACHIEVEMENT_MONEY_SPENT].current, 500);

    EXPECT_EQ(game.BuyCarModel(7, true), 0);  // a free car is not bought here
    EXPECT_EQ(profile.m_nMoney, 10000);
    EXPECT_FALSE(profile.IsCarOwned(7));

    profile.m_nMoney = 11000;  // exactly the price
    EXPECT_EQ(game.BuyCarModel(7, false), 0);
    EXPECT_TRUE(profile.IsCarOwned(7));
    EXPECT_EQ(profile.m_nMoney, 0);
    EXPECT_EQ(game.m_achievements[ACHIEVEMENT_MONEY_SPENT].current, 11500);
}

// A package's car table may name a model beyond the profile's 100 owned flags: buying it would take the money
// and own nothing, again and again.
TEST_F(PurchasesTest, AModelWithoutAnOwnedFlagIsNotSold) {
    game.m_tables.cars.push_back(game.m_tables.cars[0]);
    game.m_tables.cars.back().modelId = 100;
    profile.m_nMoney = 20000;
    EXPECT_FALSE(game.CanBuyCarModel(100, 0));
    EXPECT_EQ(game.BuyCarModel(100, false), -2);
    EXPECT_EQ(profile.m_nMoney, 20000);
    EXPECT_EQ(game.m_achievements[ACHIEVEMENT_MONEY_SPENT].current, 0);
}

TEST_F(PurchasesTest, CanBuyACarNotOwnedWithinTheMoney) {
    const struct {
        int model;
        int32_t money;
        bool owned, canBuy;
    } cases[] = {{5, 8000, false, true}, {5, 7999, false, false}, {5, 9000, true, false}, {7, 20000, true, false}};
    for (const auto& c : cases) {
        profile.m_nMoney = c.money;
        profile.SetCarOwned(c.model, c.owned);
        EXPECT_EQ(game.CanBuyCarModel(c.model, 0), c.canBuy) << "model " << c.model << ", money " << c.money;
        EXPECT_TRUE(game.IsCarModelOwned(c.model, 0));  // the garage's answer, whatever the profile holds
    }
    EXPECT_EQ(game.getCarModelPrice(5, false), 8000);
    EXPECT_EQ(game.getCarModelPrice(5, true), 0);
    EXPECT_FALSE(game.IsCarLocked(5, 0));
    EXPECT_EQ(game.GetOwnedCarsCount(), 100);
    EXPECT_EQ(game.GetUnlockedCarsCount(), 2);
    game.m_tables.package0CarCount = -1;
    EXPECT_EQ(game.GetUnlockedCarsCount(), 0);
    EXPECT_EQ(game.GetCarType(1), 1);
    EXPECT_EQ(game.GetCarType(0), 0);
    EXPECT_EQ(game.GetCarType(9), 0);
}

TEST_F(PurchasesTest, KitQueriesCountAndFindKitsByCategoryAndType) {
    EXPECT_EQ(game.GetTuningCategoryKitsCount(TUNING_CATEGORY_ENGINE), 3);
    EXPECT_EQ(game.GetTuningCategoryKitsCount(TUNING_CATEGORY_HANDLING), 4);
    EXPECT_EQ(game.GetTuningCategoryKitsCount(TUNING_CATEGORY_BOOST), 0);
    EXPECT_EQ(game.GetTuningCategoryTypesCount(TUNING_CATEGORY_ENGINE), 2);
    EXPECT_EQ(game.GetTuningCategoryTypesCount(TUNING_CATEGORY_HANDLING), 2);
    EXPECT_EQ(game.GetTuningCategoryTypesCount(TUNING_CATEGORY_BOOST), 0);

    const struct {
        int category, type, n, index;
    } cases[] = {{1, 4, 0, 2}, {1, 4, 1, 4}, {1, 4, 2, 6}, {1, 4, 3, -1}, {0, 4, 0, -1}, {0, 0, -1, -1}, {0, 1, 0, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(game.GetTuningKitIndex(c.category, c.type, c.n), c.index)
            << "category " << c.category << " type " << c.type << " n " << c.n;
        EXPECT_EQ(game.GetTuningKit(c.category, c.type, c.n),
                  c.index < 0 ? nullptr : &game.m_gameCfg.kits[static_cast<size_t>(c.index)]);
    }

    game.m_gameCfg.kits[4].unlockLevel = 5;
    profile.m_nCompletionLevel = 4;
    EXPECT_TRUE(game.IsTuningKitLocked(1, 4, 1));
    profile.m_nCompletionLevel = 5;
    EXPECT_FALSE(game.IsTuningKitLocked(1, 4, 1));
    EXPECT_TRUE(game.IsTuningKitLocked(1, 4, 3));  // no such kit
    SetUnlockAll(true);
    EXPECT_FALSE(game.IsTuningKitLocked(1, 4, 0));
    EXPECT_EQ(game.GetTuningKitUnlockLevel(4), 5);
    EXPECT_EQ(game.GetTuningKitUnlockLevel(7), 100);

    EXPECT_EQ(game.GetIconForTuningKit(1, 4, 2), 19);
    const struct {
        int category, type, name;
    } names[] = {{0, 0, 1586}, {0, 3, 1589}, {1, 5, 1594}, {1, 6, 1221}, {2, 9, 1598}, {1, 3, -1}, {2, 10, -1}};
    for (const auto& c : names)
        EXPECT_EQ(game.GetTuningTypeNameStringIdx(c.category, c.type), c.name) << c.category << "/" << c.type;
}

TEST_F(PurchasesTest, BuyingAKitMarksItOwnedForThatModelOnly) {
    profile.m_nMoney = 10000;
    EXPECT_TRUE(game.BuyTuningKit(3, 1, 4, 1));  // kit 4, 8000
    EXPECT_EQ(profile.m_nMoney, 2000);
    EXPECT_EQ(Mark(3, 4).owned, 1);
    EXPECT_EQ(Mark(3, 4).equipped, 0);
    EXPECT_EQ(Mark(4, 4).owned, 0);

    EXPECT_FALSE(game.BuyTuningKit(3, 1, 4, 1));    // owned already
    EXPECT_FALSE(game.BuyTuningKit(3, 1, 4, 2));    // 25000
    EXPECT_FALSE(game.BuyTuningKit(3, 1, 4, 3));    // no such kit
    EXPECT_FALSE(game.BuyTuningKit(100, 1, 4, 0));  // no such model
    EXPECT_EQ(profile.m_nMoney, 2000);
    EXPECT_EQ(Mark(3, 6).owned, 0);

    EXPECT_TRUE(game.BuyTuningKit(4, 1, 4, 0));  // kit 2, exactly the money left
    EXPECT_EQ(profile.m_nMoney, 0);
}

TEST_F(PurchasesTest, EquippingAKitFitsOneKitOfItsTypeOnThatModel) {
    Mark(3, 2) = {1, 1};  // type 4, level 0: owned and fitted
    Mark(3, 4) = {1, 0};  // type 4, level 1: owned
    Mark(3, 5) = {1, 1};  // type 5: fitted, another type
    Mark(8, 2) = {1, 1};  // another model

    EXPECT_FALSE(game.EquipTuningKit(3, 1, 4, 2));  // kit 6 is not owned
    EXPECT_EQ(Mark(3, 2).equipped, 1);
    EXPECT_EQ(Mark(3, 6).equipped, 0);

    EXPECT_TRUE(game.EquipTuningKit(3, 1, 4, 1));
    EXPECT_EQ(Mark(3, 4).equipped, 1);
    EXPECT_EQ(Mark(3, 2).equipped, 0);
    EXPECT_EQ(Mark(3, 5).equipped, 1);
    EXPECT_EQ(Mark(8, 2).equipped, 1);
    EXPECT_FALSE(game.EquipTuningKit(3, 1, 4, 3));  // no such kit
}

TEST_F(PurchasesTest, MoneyAndPointsAreCapped) {
    const struct {
        int32_t money, points, cappedMoney, cappedPoints;
    } cases[] = {{210000000, 0, 210000000, 0},
                 {210000001, 210000001, 210000000, 210000000},
                 {2147483647, 5, 210000000, 5},
                 {-50, -7, -50, -7}};
    for (const auto& c : cases) {
        profile.m_nMoney = c.money;
        profile.m_nPoints = c.points;
        game.LimitArcadeMoney();
        EXPECT_EQ(profile.m_nMoney, c.cappedMoney) << c.money;
        EXPECT_EQ(profile.m_nPoints, c.cappedPoints) << c.points;
        EXPECT_EQ(game.GetPlayerMoney(), c.cappedMoney);
    }
}

TEST_F(PurchasesTest, CurrentSceneKeepsTheBestTimeScoreAndShortcuts) {
    const std::array<int32_t, 4> normalRaces{RACE_TYPE_NORMAL, RACE_TYPE_NORMAL, RACE_TYPE_NORMAL, RACE_TYPE_NORMAL};
    SetCities({normalRaces, normalRaces});
    game.m_params.sceneId = 2;
    const SceneInfo& scene = game.m_tables.scenes[1];

    game.SetCrtScene_BestTime(90000);
    game.SetCrtScene_BestTime(95000);
    game.SetCrtScene_BestTime(-1);  // as unsigned, longer than any time
    EXPECT_EQ(scene.bestTime, 90000);
    game.SetCrtScene_BestScore(500);
    game.SetCrtScene_BestScore(400);
    EXPECT_EQ(scene.bestScore, 500);
    EXPECT_EQ(game.m_tables.scenes[0].bestTime, k_NoBestTime);

    game.SetCrtScene_ShortcutUnlocked(3, true);
    game.SetCrtScene_ShortcutUnlocked(10, true);  // scenes have ten
    EXPECT_TRUE(game.GetCrtScene_ShortcutUnlocked(3));
    EXPECT_FALSE(game.GetCrtScene_ShortcutUnlocked(4));
    EXPECT_FALSE(game.GetCrtScene_ShortcutUnlocked(10));

    game.m_params.sceneId = 0;  // no scene: nothing to read or write
    game.SetCrtScene_BestTime(1);
    EXPECT_FALSE(game.GetCrtScene_ShortcutUnlocked(3));
}

}  // namespace
