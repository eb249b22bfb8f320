// The race scoring on a small table of its own: a near miss with its combo, takedowns counted once in the race
// summary's lines, the crime level rising through the thresholds and dropping, the near-pass multipliers, the
// race type's money, the girls' bonuses, the race's cash and the gate of a crashing car; and the money queue's two
// labels.
#include <gtest/gtest.h>

#include <string>

#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "platform/Platform.h"
#include "profile/Achievements.h"
#include "profile/CGameSettings.h"
#include "scene/PointSystem.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"

namespace {

using PS = PointSystem;

class Scoring : public ::testing::Test {
protected:
    void SetUp() override {
        std::array<PointEventValues, k_PointEventRows> rows{};
        rows[POINT_EVENT_NEAR_MISS_ONCOMING] = {150, 50};
        rows[POINT_EVENT_DRIFT_FRAME] = {10, 5};
        rows[POINT_EVENT_TAKEDOWN] = {500, 200};
        rows[POINT_EVENT_TAKEDOWN_TRIPLE] = {1500, 300};
        rows[POINT_EVENT_COP_TAKEDOWN] = {750, 200};
        rows[POINT_EVENT_BUSTED] = {-501, 0};
        rows[POINT_EVENT_OBJECT_SMASHED] = {20, 10};
        rows[POINT_EVENT_TOOK_LEAD] = {50, 0};
        rows[POINT_EVENT_CLOSE_OVERTAKE] = {150, 50};
        points.SetEventValues(rows);
        points.SetCrimeThresholds({500, 1500, 3000, 6000, 10000}, 5);
        player.m_stateFlags = CAR_STATE_LOCAL;
        player.m_nitroCapacity = 1000;
        g_carRace.playerCar = &player;
        g_carRace.events = &points;
        g_carRace.raceType = RACE_TYPE_NORMAL;
    }
    void TearDown() override { g_carRace = RaceContext{}; }

    int Counter(ePOINT_EVENT e) const { return player.m_eventCounters[0][static_cast<size_t>(e)]; }
    // A near pass as the car pays it out: sent with the event's combo, which it then raises.
    void NearPass(ePOINT_EVENT e) {
        player.NotifyEvent(e, points.TimeExpMultiplier(e));
        points.MarkTimeExpMultiplierCall(e);
    }

    ScopedGame game;
    PointSystem points;
    CCar player{0};
};

TEST_F(Scoring, ANearMissCountsOnceAtAnyComboAndFillsFivePercentOfTheTank) {
    for (int combo = 1; combo <= 3; ++combo) {
        EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_NEAR_MISS_ONCOMING), combo);
        NearPass(POINT_EVENT_NEAR_MISS_ONCOMING);
    }
    EXPECT_EQ(Counter(POINT_EVENT_NEAR_MISS_ONCOMING), 3);  // not 1 + 2 + 3
    EXPECT_FLOAT_EQ(player.m_nitro, 3 * (50 + 50));         // the row's 50 and 5 % of 1000, whatever the combo
    EXPECT_EQ(player.m_crimePoints, 450);
    EXPECT_EQ(player.m_crimeLevel, 0);
    int money = 0, count = 0;
    points.GetEventStatistics(PS::EVENT_TYPE_NEAR_MISS, money, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(money, 450);

    points.ResetTimeExpMultipliers();  // a contact ends the combo
    EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_NEAR_MISS_ONCOMING), 1);
}

TEST_F(Scoring, TheNearPassMultipliersRiseResetAndExpire) {
    points.MarkTimeExpMultiplierCall(POINT_EVENT_CLOSE_OVERTAKE);
    points.MarkTimeExpMultiplierCall(POINT_EVENT_CLOSE_OVERTAKE);
    points.MarkTimeExpMultiplierCall(POINT_EVENT_TAKEDOWN);  // no lifetime: never raised
    EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_CLOSE_OVERTAKE), 3);
    EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_NEAR_MISS_ONCOMING), 1);
    EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_TAKEDOWN), 1);

    platform::Delay(5000);  // not more than the lifetime yet
    points.UpdateTimeExpMultipliers();
    EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_CLOSE_OVERTAKE), 3);
    platform::Delay(1);
    points.UpdateTimeExpMultipliers();
    EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_CLOSE_OVERTAKE), 1);

    for (int k = 0; k < 255; ++k) points.MarkTimeExpMultiplierCall(POINT_EVENT_NEAR_MISS_ONCOMING);
    EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_NEAR_MISS_ONCOMING), 0);  // eight bits: 256 wraps to 0
    points.ClearEvents();
    EXPECT_EQ(points.TimeExpMultiplier(POINT_EVENT_NEAR_MISS_ONCOMING), 1);
}

TEST_F(Scoring, ATakedownCountsOnceInTheSummarysLines) {
    CCar rival{1};
    player.NotifyTakeDown(rival);
    EXPECT_EQ(Counter(POINT_EVENT_TAKEDOWN), 1);
    EXPECT_EQ(player.m_crimePoints, 500);
    EXPECT_EQ(player.m_crimeLevel, 1);
    player.NotifyEvent(POINT_EVENT_TAKEDOWN, 1);
    player.NotifyEvent(POINT_EVENT_TAKEDOWN_TRIPLE, 1);
    player.NotifyEvent(POINT_EVENT_COP_TAKEDOWN, 1);

    // Takedowns 2 × 500, a triple 1500 and a cop 750: four takedowns, 3250 dollars, in the category's line and in
    // the takedown event's own.
    int money = 0, count = 0;
    points.GetEventStatistics(PS::EVENT_TYPE_TAKEDOWN, money, count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(money, 3250);
    money = count = 0;
    points.GetEventStatistics(POINT_EVENT_TAKEDOWN, money, count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(money, 3250);

    const struct {
        ePOINT_EVENT event;
        int count, money;
    } lines[] = {
        {POINT_EVENT_TAKEDOWN_TRIPLE, 1, 1500},
        {POINT_EVENT_TOOK_LEAD, 0, 50},  // an event's line pays at least one
        {POINT_EVENT_RESERVED_1, -1, 0},
    };
    for (const auto& l : lines) {
        money = count = 0;
        points.GetEventStatistics(l.event, money, count);
        EXPECT_EQ(count, l.count) << l.event;
        EXPECT_EQ(money, l.money) << l.event;
    }
    points.SetScoreMultiplier(2);
    EXPECT_EQ(points.GetMoneyReward(POINT_EVENT_TAKEDOWN), 1000);
    EXPECT_EQ(points.GetMoneyReward(POINT_EVENT_BUSTED), -501);  // a penalty is not multiplied
}

TEST_F(Scoring, TheCrimeLevelRisesThroughTheThresholdsAndDrops) {
    const struct {
        ePOINT_EVENT event;
        int times;
        int crimePoints, level, inLevel, levelMax;
    } steps[] = {
        {POINT_EVENT_TOOK_LEAD, 1, 50, 0, 50, 500},
        {POINT_EVENT_NEAR_MISS_ONCOMING, 2, 350, 0, 350, 500},
        {POINT_EVENT_TAKEDOWN, 1, 850, 1, 350, 1500},
        {POINT_EVENT_DRIFT_FRAME, 65, 1500, 2, 0, 3000},  // on the threshold: the level has begun
        {POINT_EVENT_TAKEDOWN_TRIPLE, 1, 3000, 3, 0, 6000},
        {POINT_EVENT_TAKEDOWN_TRIPLE, 2, 6000, 4, 0, 10000},
        {POINT_EVENT_TAKEDOWN_TRIPLE, 3, 10500, 5, 500, 10000},
        {POINT_EVENT_TAKEDOWN_TRIPLE, 1, 12000, 5, 2000, 10000},  // five at most
    };
    for (const auto& s : steps) {
        for (int k = 0; k < s.times; ++k) player.NotifyEvent(s.event, 1);
        EXPECT_EQ(player.m_crimePoints, s.crimePoints) << s.event;
        EXPECT_EQ(player.m_crimeLevel, s.level) << s.event;
        EXPECT_EQ(points.GetCrimePointsInCurrentLevel(player), s.inLevel) << s.event;
        EXPECT_EQ(points.GetMaxCrimePointsInCurrentLevel(player), s.levelMax) << s.event;
    }

    // The end of a crash clip drops the level and keeps the points: the next event worth something sets it again.
    player.m_crimeLevel = 0;
    player.NotifyEvent(POINT_EVENT_RESERVED_18, 1);  // worth nothing
    EXPECT_EQ(player.m_crimeLevel, 0);
    player.NotifyEvent(POINT_EVENT_TOOK_LEAD, 1);
    EXPECT_EQ(player.m_crimeLevel, 5);

    // A bust clears both; its penalty lowers the points first.
    player.CopBust();
    EXPECT_EQ(player.m_crimePoints, 0);
    EXPECT_EQ(player.m_crimeLevel, 0);
    EXPECT_EQ(Counter(POINT_EVENT_BUSTED), 1);
    EXPECT_EQ(player.m_scene.busts, 1);
    player.NotifyEvent(POINT_EVENT_BUSTED, 1);
    EXPECT_EQ(player.m_crimePoints, 0);  // never below 0

    // A file with two thresholds has two levels; an escape race keeps the car at the top one.
    points.SetCrimeThresholds({500, 1500, 0, 0, 0}, 2);
    for (int k = 0; k < 20; ++k) player.NotifyEvent(POINT_EVENT_TAKEDOWN, 1);
    EXPECT_EQ(player.m_crimeLevel, 2);
    g_carRace.raceType = RACE_TYPE_ESCAPE;
    player.m_crimeLevel = 5;
    player.NotifyEvent(POINT_EVENT_TOOK_LEAD, 1);
    EXPECT_EQ(player.m_crimeLevel, 5);
}

TEST_F(Scoring, OnlyTheLocalCarIsCountedAndCharged) {
    CCar rival{1};
    points.ManageEvent(POINT_EVENT_CAROM, rival, 1);
    points.ManageEvent(POINT_EVENT_TAKEDOWN, rival, 1);
    EXPECT_EQ(rival.m_eventCounters[0][POINT_EVENT_TAKEDOWN], 0);
    EXPECT_EQ(rival.m_crimePoints, 0);
    rival.m_nitroCapacity = 1000;
    points.ManageEvent(POINT_EVENT_TAKEDOWN, rival, 1);
    EXPECT_FLOAT_EQ(rival.m_nitro, 200);  // the reporting car's nitro reward
}

TEST_F(Scoring, ACrashingCarGetsItsNitroButNoOtherReward) {
    Game& g = *game;
    g.SetAchievementCrtStatus(ACHIEVEMENT_CAR_COUNTER, 100);
    player.m_skillPoints[k_SkillDriftPending] = 700;
    player.m_CrashFrame = 3;
    player.NotifyEvent(POINT_EVENT_DRIFT_FRAME, 1);
    player.NotifyEvent(POINT_EVENT_OBJECT_SMASHED, 1);
    player.NotifyEvent(POINT_EVENT_NEAR_MISS_ONCOMING, 1);
    EXPECT_FLOAT_EQ(player.m_nitro, 5 + 10 + 50);  // the rows' nitro, not the near miss's 5 % of the tank
    EXPECT_EQ(player.m_skillPoints[k_SkillDriftPending], 700);
    EXPECT_EQ(g.GetAchievementCrtStatus(ACHIEVEMENT_CAR_COUNTER), 100);
    EXPECT_EQ(g.GetAchievementCrtStatus(ACHIEVEMENT_OBJECTS_SMASHED), 0);
    EXPECT_EQ(Counter(POINT_EVENT_DRIFT_FRAME), 1);  // counted all the same

    // A race type that pays a drift step nothing lifts the gate: the drift record is taken from the meter before
    // the step's value (0) is added.
    g.m_gameCfg.moneyOverrides[0] = {RACE_TYPE_DRIFT, POINT_EVENT_DRIFT_FRAME, 0};
    g.m_gameCfg.moneyOverrideCount = 1;
    g_carRace.raceType = RACE_TYPE_DRIFT;
    player.NotifyEvent(POINT_EVENT_DRIFT_FRAME, 1);
    EXPECT_EQ(g.GetAchievementCrtStatus(ACHIEVEMENT_CAR_COUNTER), 700);

    player.m_CrashFrame = -1;
    g_carRace.raceType = RACE_TYPE_NORMAL;
    player.NotifyEvent(POINT_EVENT_DRIFT_FRAME, 1);
    player.NotifyEvent(POINT_EVENT_OBJECT_SMASHED, 1);
    EXPECT_EQ(player.m_skillPoints[k_SkillDriftPending], 710);
    EXPECT_EQ(g.GetAchievementCrtStatus(ACHIEVEMENT_OBJECTS_SMASHED), 1);
    player.m_respawnHold = 20;  // the hold after a respawn gates as a crash does
    player.NotifyEvent(POINT_EVENT_DRIFT_FRAME, 1);
    EXPECT_EQ(player.m_skillPoints[k_SkillDriftPending], 710);
}

// The race's cash counter (a cash race's score) takes what each of the player's events is worth as it happens:
// near passes at their combo, a bust costing its money; nothing while the car crashes, nothing for a rival.
TEST_F(Scoring, TheRaceCashTakesWhatThePlayersEventsAreWorth) {
    NearPass(POINT_EVENT_NEAR_MISS_ONCOMING);  // 150 at combo 1
    NearPass(POINT_EVENT_NEAR_MISS_ONCOMING);  // 300 at combo 2
    player.NotifyEvent(POINT_EVENT_BUSTED, 1);
    EXPECT_EQ(player.m_scene.cash, 150 + 300 - 501);
    player.m_CrashFrame = 3;
    player.NotifyEvent(POINT_EVENT_OBJECT_SMASHED, 1);
    CCar rival{1};
    points.ManageEvent(POINT_EVENT_TAKEDOWN, rival, 1);
    EXPECT_EQ(player.m_scene.cash, -51);
    EXPECT_EQ(rival.m_scene.cash, 0);
}

TEST_F(Scoring, TheRaceTypeAndTheGirlSetTheMoney) {
    Game& g = *game;
    g.m_gameCfg.moneyOverrides[0] = {RACE_TYPE_VIGILANTE, POINT_EVENT_TAKEDOWN, 1000};
    g.m_gameCfg.moneyOverrides[1] = {RACE_TYPE_VIGILANTE, POINT_EVENT_TAKEDOWN, 7};  // only the first match counts
    g.m_gameCfg.moneyOverrideCount = 2;
    EXPECT_EQ(points.GetMoneyReward(POINT_EVENT_TAKEDOWN), 500);
    g_carRace.raceType = RACE_TYPE_VIGILANTE;
    EXPECT_EQ(points.GetMoneyReward(POINT_EVENT_TAKEDOWN), 1000);
    EXPECT_EQ(points.GetPoints(POINT_EVENT_TAKEDOWN, PS::TYPE_MONEY), 1000);
    EXPECT_EQ(points.GetPoints(POINT_EVENT_TAKEDOWN, PS::TYPE_NITRO), 200);

    CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    const struct {
        int girl, busted;
    } girls[] = {{k_NoGirl, -501}, {2, -501}, {3, -251}};  // girl 3 halves it, rounding down
    for (const auto& c : girls) {
        profile.m_nSelectedGirl = c.girl;
        EXPECT_EQ(points.GetMoneyReward(POINT_EVENT_BUSTED), c.busted) << c.girl;
    }
}

// A label slides 120 pixels in over 8 frames, holds, fades over the last 12 of its 60 frames and is gone; the third
// amount pushes the older label out.
TEST(MoneyQueue, LabelsSlideInHoldFadeAndTheOlderMakesRoom) {
    ScopedGame game;
    CMoneyQueue queue(472, 64);
    queue.Push(0);
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push(1500);
    const struct {
        int frame, x, transparency;
    } life[] = {{0, 592, 0},  {4, 532, 0},  {7, 487, 0},    {8, 472, 0},
                {47, 472, 0}, {48, 472, 0}, {54, 472, 127}, {59, 472, 233}};
    int frame = 0;
    for (const auto& f : life) {
        for (; frame < f.frame; ++frame) queue.Update();
        EXPECT_EQ(queue.LabelX(0), f.x) << f.frame;
        EXPECT_EQ(queue.LabelTransparency(0), f.transparency) << f.frame;
    }
    queue.Update();
    EXPECT_TRUE(queue.IsEmpty());

    queue.Push(200);
    queue.Update();
    queue.Push(-500);
    queue.Push(75);
    EXPECT_EQ(queue.GetLabel(0).amount, 75);
    EXPECT_EQ(queue.GetLabel(0).frame, 0);
    EXPECT_EQ(queue.GetLabel(1).amount, -500);

    const struct {
        int amount;
        std::u16string text;
    } texts[] = {{1500, u"+$1,500"}, {-500, u"-$500"}, {7, u"+$7"}};
    for (const auto& t : texts) {
        std::array<uint16_t, CMoneyQueue::k_TextSize> out{};
        CMoneyQueue::FormatLabel(t.amount, out.data(), out.size());
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data())), t.text) << t.amount;
    }
    std::array<uint16_t, 4> small{};
    CMoneyQueue::FormatLabel(1500, small.data(), small.size());
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(small.data())), u"+$1");  // cut to the buffer
}

}  // namespace
