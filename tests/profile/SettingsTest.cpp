// The profile's own rules: a new game, the replay option word, events won, tutorials, car looks and
// achievements.
#include <cstring>

#include "ProfileFixture.h"
#include "ids/RaceTypes.h"

// Puts profile, car look and achievement state into known values, runs an operation and compares
// the fields or raw bits it leaves. Tests that need the game around the profile share the
// fixture's game and Profile(); those on packing, event bits, tutorials and stream layout build a
// bare CGameSettings or CCarAspect. The option word and the look stream are checked against
// literal values as well as loaded back, so a layout change made equally in saving and loading
// still shows. The unlock test stores progress first and then calls UpdateAchievements, which
// compares it with the target and counts the frames.
TEST_F(ProfileTest, ANewGameClearsProgressAndKeepsSoundLanguageAndView) {
    CGameSettings& s = Profile();
    MakeMidCareer(s, *game);
    game->m_tables.scenes.resize(2);
    game->m_tables.scenes[1].bestTime = 61000;
    game->m_tables.scenes[1].bestScore = 900;
    game->m_tables.scenes[1].shortcutFlags[4] = 1;
    game->m_gameCfg.kitCount = 2;
    game->m_gameCfg.kits[1].unlockLevel = 0;  // opened by the old career's events

    // Takes only the profile, yet scene records, the garage, the visual option, achievement flags
    // and kit levels must change too, so all of them are dirtied before this call.
    s.Reset();
    EXPECT_EQ(s.m_nLanguage, 3);
    EXPECT_EQ(s.m_nMusicVolume, 60);
    EXPECT_EQ(s.m_nMasterVolume, 70);
    EXPECT_EQ(s.m_nCameraView, 6);
    EXPECT_EQ(s.m_secondCarAspects[8].decal, 18) << "the second looks are kept";
    EXPECT_EQ(s.m_nMoney, 0);
    EXPECT_EQ(s.m_nPoints, 0);
    EXPECT_EQ(s.m_nEventsWon, 0);
    EXPECT_FALSE(s.IsEventWon(3, 2));
    EXPECT_EQ(s.m_nSelectedGirl, -1);
    // Cleared does not mean zero for every field: a rank goes back to 255 and the selected girl to
    // -1.
    EXPECT_EQ(s.m_bestRanks[17], 255);
    EXPECT_EQ(s.GetKitMark(3, 0)->owned, 0);
    EXPECT_TRUE(s.m_carAspects[8].IsEmpty());
    EXPECT_FALSE(s.wasTutorialSeen(3001));
    EXPECT_EQ(s.m_nHandling, 3);
    EXPECT_EQ(s.m_nMaxSpeedPercent, 100);
    EXPECT_EQ(s.m_keptInts, (std::array<int32_t, 2>{-1, 0}));
    EXPECT_EQ(game->m_nVisualOption, 2);
    // A cleared best time is a huge number while a cleared score is 0, so a plain comparison lets
    // the first real result replace either.
    EXPECT_EQ(game->m_tables.scenes[1].bestTime, 0x3fffffff);
    EXPECT_EQ(game->m_tables.scenes[1].bestScore, 0);
    EXPECT_EQ(game->m_tables.scenes[1].shortcutFlags[4], 0);
    EXPECT_EQ(game->m_garage.carSlot, 0);
    EXPECT_EQ(game->m_garage.resetAspects, 1);
    EXPECT_TRUE(game->m_garage.aspect.m_look.IsEmpty()) << "the old garage look is not stored into the new game";
    EXPECT_EQ(game->m_garage.aspect.m_look.decal, -1);
    EXPECT_EQ(game->m_achievements[4].flags, 1);
    EXPECT_EQ(game->m_gameCfg.kits[1].unlockLevel, 100) << "no tree opens it in the new game";
}

TEST(ProfileFlags, PackTheDrivingOptionsIntoOneWord) {
    CGameSettings s;
    s.m_nControlMode = 2;
    s.m_bAutoAccel = 1;
    s.m_bOption2 = 0;
    s.m_bGrip = 1;
    s.m_bStrongerBrakes = 0;
    s.m_bShortFirstGear = 0;
    s.m_bBrakeDistance = 7;  // any non-zero byte is one bit
    s.m_nHandling = 3;
    s.m_nMaxSpeedPercent = 100;
    s.m_nPerformance = 0;
    s.m_nTiltSensitivity = 100;
    unsigned word = 0;
    s.SaveFlags(word);
    // 2 | (1 << 2) | (1 << 4) | (1 << 7) | 3 << 8 | 100 << 11 | (100 - 50) << 22
    EXPECT_EQ(word, 0x0C832396u);

    CGameSettings back;
    back.LoadFlags(word);
    EXPECT_EQ(back.m_nControlMode, 2);
    EXPECT_EQ(back.m_bGrip, 1);
    // The 7 comes back as 1, because the word holds only whether the byte was non-zero.
    EXPECT_EQ(back.m_bBrakeDistance, 1);
    EXPECT_EQ(back.m_bOption2, 0);
    EXPECT_EQ(back.m_nHandling, 3);
    EXPECT_EQ(back.m_nMaxSpeedPercent, 100);
    EXPECT_EQ(back.m_nTiltSensitivity, 100);
}

TEST(ProfileFlags, TiltKeepsSixBitsAndABadControlModeFallsBack) {
    // Tilt is stored as its offset from 50 in six bits, so 50 to 113 survive and larger values
    // wrap. For 120 the offset 70 keeps only 70 - 64 = 6 and loads as 56; for 113 the offset is
    // 63, the largest that fits.
    const struct {
        int32_t tilt;
        int32_t back;
    } cases[] = {{100, 100}, {120, 56}, {50, 50}, {113, 113}};
    for (const auto& c : cases) {
        CGameSettings s;
        s.m_nTiltSensitivity = c.tilt;
        unsigned word = 0;
        s.SaveFlags(word);
        s.LoadFlags(word);
        EXPECT_EQ(s.m_nTiltSensitivity, c.back) << c.tilt;
    }
    CGameSettings s;
    s.LoadFlags(0x3);
    EXPECT_EQ(s.m_nControlMode, 1) << "control bits 3 name no scheme";
}

TEST(ProfileEvents, TwoCitiesShareAByteEvenCityHigh) {
    CGameSettings s;
    // City 3 is odd and uses the low half of byte 3 / 2 = 1; event 2 is the bit 8 >> 2 = 0x02.
    s.SetEventWon(3, 2);
    EXPECT_EQ(s.m_eventsWonBits[1], 0x02);
    // City 2 shares that byte but uses the high half, 0x02 << 4 = 0x20, and the bit of city 3 must
    // stay.
    s.SetEventWon(2, 2);
    EXPECT_EQ(s.m_eventsWonBits[1], 0x22);
    s.SetEventWon(0, 0);
    EXPECT_EQ(s.m_eventsWonBits[0], 0x80);
    // The three calls each break one limit: a city too high, an event past the four bits a city
    // has, and a negative city.
    s.SetEventWon(60, 0);
    s.SetEventWon(1, 4);
    s.SetEventWon(-1, 0);
    EXPECT_EQ(s.m_eventsWonBits[0], 0x80) << "outside the table nothing is marked";
    EXPECT_TRUE(s.IsEventWon(3, 2));
    EXPECT_FALSE(s.IsEventWon(3, 1));
    EXPECT_FALSE(s.IsEventWon(1, 2));
}

TEST(ProfileTutorials, TwentyNineAreRemembered) {
    CGameSettings s;
    // Thirty ids are offered, 3000 to 3029. The 29th, 3028, is still taken and the last is refused
    // without raising the count.
    for (int id = 3000; id < 3030; ++id) s.markTutorialAsSeen(id);
    EXPECT_EQ(s.m_nTutorialsSeen, 29);
    EXPECT_TRUE(s.wasTutorialSeen(3028));
    EXPECT_FALSE(s.wasTutorialSeen(3029));
}

TEST(CarLook, TheDefaultLookInStreamOrder) {
    const CCarAspect look;
    EXPECT_EQ(look.m_changeBits, 0x2F);
    // Four colour groups of three little-endian floats (hue, saturation, value) fill 48 bytes and
    // the decal takes the last one. Group n starts at byte 12 * n.
    uint8_t bytes[49] = {};
    look.SaveToStream(bytes);
    const uint8_t group0[] = {0x00, 0x00, 0x3E, 0x43, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F};              // 190, 0, 1
    const uint8_t group1hue[] = {0x00, 0x00, 0x53, 0x43};                                               // 211
    const uint8_t group2[] = {0x00, 0x00, 0x70, 0x42, 0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x80, 0x3F};  // 60, -1, 1
    const uint8_t group3hue[] = {0x00, 0x00, 0xC8, 0x42};                                               // 100
    EXPECT_EQ(std::memcmp(bytes, group0, sizeof(group0)), 0);
    EXPECT_EQ(std::memcmp(bytes + 12, group1hue, sizeof(group1hue)), 0);
    EXPECT_EQ(std::memcmp(bytes + 24, group2, sizeof(group2)), 0);
    EXPECT_EQ(std::memcmp(bytes + 36, group3hue, sizeof(group3hue)), 0);
    // The decal is a single signed byte, so 0xFF is -1, no decal.
    EXPECT_EQ(bytes[48], 0xFF);

    // Byte 3 is the top byte of the first hue. Going from 0x43 to 0x42 lowers the float's exponent
    // by two, so 190 becomes 190 / 4.
    bytes[3] = 0x42;  // hue 0x423E0000 = 47.5
    bytes[48] = 4;
    CCarAspect back;
    back.LoadFromStream(bytes);
    EXPECT_EQ(back.m_look.colours[0].hue, 47.5f);
    EXPECT_EQ(back.m_look.colours[2].saturation, -1.0f);
    EXPECT_EQ(back.m_look.decal, 4);
}

TEST(CarLook, TakesACarDataColourRecordWithoutADecal) {
    const float record[12] = {10, -0.25f, 0.5f, 20, 0, 0, 30, 0, 0, 40, -1, 1};
    CCarAspect look;
    // Neither value is what a fresh look holds, so the checks can tell a field that was reset from
    // one left alone.
    look.m_look.decal = 6;
    look.m_changeBits = 0x01;
    look.LoadFrom(record);
    EXPECT_EQ(look.m_look.colours[0].saturation, -0.25f);
    EXPECT_EQ(look.m_look.colours[3].hue, 40.0f);
    EXPECT_EQ(look.m_look.colours[3].value, 1.0f);
    EXPECT_EQ(look.m_look.decal, -1);
    EXPECT_EQ(look.m_changeBits, 0x01) << "the change bits are the car body's";
}

TEST_F(ProfileTest, CarLooksGoOnlyIntoTheEightySlots) {
    CCarAspect look;
    look.m_look.colours[1].hue = 77.0f;
    for (int slot : {-1, 80, 1000}) {
        look.SaveTo(slot, true);
        // A fresh look has hue 211 in this group, so a 77 here would mean the refused save had
        // been stored and read back.
        CCarAspect other;
        EXPECT_FALSE(other.LoadFrom(slot)) << slot;
        EXPECT_EQ(other.m_look.colours[1].hue, 211.0f) << slot;
    }
    CCarAspect unchanged;
    unchanged.m_look.decal = 9;
    // Slot 79 is the last valid one, so this load fails for emptiness and not for range, and it
    // must leave the target untouched.
    EXPECT_FALSE(unchanged.LoadFrom(79)) << "an empty slot";
    EXPECT_EQ(unchanged.m_look.decal, 9);

    // The second argument picks the array: false stores into the first looks, true into the
    // second. LoadFrom(79) below reads the first.
    look.SaveTo(79, false);
    look.m_look.decal = 2;
    look.SaveTo(10, true);
    EXPECT_EQ(Profile().m_carAspects[79].colours[1].hue, 77.0f);
    EXPECT_EQ(Profile().m_secondCarAspects[79].colours[1].hue, 0.0f);
    EXPECT_EQ(Profile().m_secondCarAspects[10].decal, 2);
    CCarAspect loaded;
    loaded.m_changeBits = 0;
    ASSERT_TRUE(loaded.LoadFrom(79));
    EXPECT_EQ(loaded.m_look.colours[1].hue, 77.0f);
}

TEST_F(ProfileTest, RandomLooksKeepTheirHuesApart) {
    std::vector<int> hues;
    for (int i = 0; i < 8; ++i) {
        CCarAspect look;
        // Each look is a new object, so the hues already given out have to be remembered outside
        // it.
        const int decal = look.Randomize(5);
        EXPECT_GE(decal, -1);
        EXPECT_LE(decal, 5);
        const int hue = static_cast<int>(look.m_look.colours[0].hue);
        EXPECT_FALSE(hue > 280 && hue < 320) << hue;
        for (int earlier : hues) {
            const int d = std::abs(hue - earlier);
            // Hues lie on a circle, so the shorter way round counts: 350 and 10 differ by 340,
            // which is 20 apart and just enough.
            EXPECT_GT(std::min(d, 360 - d), 19) << hue << " next to " << earlier;
        }
        hues.push_back(hue);
    }
}

TEST_F(ProfileTest, AchievementTargetsComeFromTheTableAndThePackage) {
    const struct {
        int id;
        int target;
    } cases[] = {{0, 1}, {3, 5}, {5, 407}, {10, 1000000}, {12, 5000000}, {13, 29}, {14, 5}, {15, 12}, {16, 16}};
    for (const auto& c : cases) EXPECT_EQ(game->GetAchievementTargetStatus(c.id), c.target) << c.id;
    // Set after the loop, because the 407 expected there for achievement 5 holds for km/h. The mph
    // result 250.305 is cut to a whole number.
    Profile().m_nSpeedUnit = 1;
    EXPECT_EQ(game->GetAchievementTargetStatus(5), 250) << "407 km/h in mph: 407 * 615 / 1000";
}

TEST_F(ProfileTest, TheAcademyLeavesCareerAchievementsAlone) {
    game->m_params.raceType = RACE_TYPE_ACADEMY;
    game->IncAchievementCrtStatus(8);
    game->SetAchievementCrtStatus(0, 5);
    // Achievement 2 still counts in the academy, so the block applies per achievement and not to
    // the whole race type.
    game->IncAchievementCrtStatus(2);
    EXPECT_EQ(game->GetAchievementCrtStatus(8), 0);
    EXPECT_EQ(game->GetAchievementCrtStatus(0), 0);
    EXPECT_EQ(game->GetAchievementCrtStatus(2), 1);
    EXPECT_FALSE(game->CanAchievementBeUnlocked(16));

    game->m_params.raceType = RACE_TYPE_NORMAL;
    // The same call that was ignored in the academy now counts, which shows that the race type
    // alone held it back.
    game->IncAchievementCrtStatus(8);
    EXPECT_EQ(game->GetAchievementCrtStatus(8), 1);
}

TEST_F(ProfileTest, AReachedAchievementUnlocksAndFlashesFiftyFrames) {
    // One short of this achievement's target of 5, so the first update must leave it locked.
    game->SetAchievementCrtStatus(3, 4);
    game->UpdateAchievements();
    EXPECT_TRUE(game->IsAchievementLocked(3));
    game->IncAchievementCrtStatus(3);
    game->UpdateAchievements();
    EXPECT_FALSE(game->IsAchievementLocked(3));
    EXPECT_TRUE(game->IsAchievementNewUnlocked(3));
    // The update that unlocked it is not counted: these are 49 more, and the one after the loop is
    // the fiftieth.
    for (int frame = 1; frame < 50; ++frame) game->UpdateAchievements();
    EXPECT_TRUE(game->IsAchievementNewUnlocked(3)) << "after 49 frames";
    game->UpdateAchievements();
    EXPECT_FALSE(game->IsAchievementNewUnlocked(3)) << "after 50 frames";
    EXPECT_NE(game->m_achievements[3].flags & 0x4, 0) << "still new in the menu";
    // The menu mark outlives the flash and goes only with this call. Flags of 0 then also mean
    // unlocked, since a new game sets a locked achievement to 1.
    game->ResetAchievementsNewMenuFlags();
    EXPECT_EQ(game->m_achievements[3].flags, 0);
}
