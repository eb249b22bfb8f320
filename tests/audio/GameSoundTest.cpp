// Game's sound wrappers over a real manager: clamped volumes, the sound switch, the current track, the sounds a
// race loads, and the intro's replacement of the manager.
#include "SoundFixture.h"
#include "app/Game.h"
#include "app/GameStates.h"
#include "app/StartUp_States.h"
#include "ids/Movies.h"
#include "ids/StateKinds.h"
#include "profile/CGameSettings.h"
#include "support/ScopedGame.h"

namespace soundtest {
namespace {

class GameSoundTest : public SoundTest {
protected:
    void SetUp() override {
        game.WithoutGame([this] { SoundTest::SetUp(); });  // the sound package has no tables for the game
        game->m_pSoundManager = std::move(manager);        // the game owns it from here on
    }
    void TearDown() override {
        Mix_SetPostMix(nullptr, nullptr);
        game.Reset();  // deletes the manager and frees the packages
        SoundTest::TearDown();
    }
    static CGameSettings& Profile() { return *CSingleton<CGameSettings>::GetInstance(); }

    ScopedGame game;
};

TEST_F(GameSoundTest, VolumesAreClampedPercentages) {
    const SoundVolumes& v = SoundManager::Volumes();
    game->SetMasterVolume(150);
    EXPECT_EQ(game->m_volumes.master, 100);
    EXPECT_FLOAT_EQ(v.global, 1.0f);
    EXPECT_FLOAT_EQ(v.music, 1.0f);  // the music factor follows the master
    game->SetMasterVolume(-5);
    EXPECT_EQ(game->m_volumes.master, 0);
    EXPECT_FLOAT_EQ(v.global, 0.0f);
    game->SetMasterVolume(40);
    EXPECT_EQ(game->m_volumes.master, 40);
    EXPECT_FLOAT_EQ(v.global, 0.4f);
    EXPECT_FLOAT_EQ(v.music, 0.4f);

    game->SetSfxVolume(150);
    EXPECT_EQ(game->m_volumes.effects, 100);
    EXPECT_FLOAT_EQ(v.effects, 0.7f);
    game->SetSfxVolume(-1);
    EXPECT_EQ(game->m_volumes.effects, 0);
    EXPECT_FLOAT_EQ(v.effects, 0.0f);

    game->SetEngVolume(200);
    EXPECT_FLOAT_EQ(v.engine, 0.6f);
    game->SetEngVolume(50);
    EXPECT_FLOAT_EQ(v.engine, 0.3f);

    game->SetMusicVolume(120);
    EXPECT_EQ(Profile().m_nMusicVolume, 100);
    EXPECT_FLOAT_EQ(v.music, 1.0f);
    game->SetMusicVolume(30);
    EXPECT_EQ(Profile().m_nMusicVolume, 30);
    EXPECT_FLOAT_EQ(v.music, 0.3f);
}

TEST_F(GameSoundTest, SwitchingSoundOnWithoutAMasterTakesTheProfilesEffectsVolume) {
    Profile().m_nSfxVolume = 80;
    game->SetSoundStatus(false);
    EXPECT_EQ(game->m_volumes.master, 0);
    EXPECT_FLOAT_EQ(SoundManager::Volumes().global, 0.0f);
    game->SetSoundStatus(true);
    EXPECT_EQ(game->m_volumes.master, 80);
    EXPECT_FLOAT_EQ(SoundManager::Volumes().global, 0.8f);
    game->SetMasterVolume(30);
    game->SetSoundStatus(true);  // a master kept stays
    EXPECT_EQ(game->m_volumes.master, 30);
    Profile().m_nSfxVolume = 100;
}

// Creating the track that is current loads nothing and, above all, does not stop it; another track stops the
// music and loads, leaving the previous one loaded.
TEST_F(GameSoundTest, TheCurrentTrackIsLoadedOnce) {
    game->CreateMusic(1);
    EXPECT_TRUE(SoundManager::IsLoaded(1));
    EXPECT_EQ(game->m_services.currentMusic, 1);
    game->PlayMusic(true, true);
    EXPECT_EQ(SoundManager::SamplePlaying(1), 1);
    game->PlayMusic(true, true);  // every frame: refused while it plays, so it goes on
    game->CreateMusic(1);
    EXPECT_EQ(SoundManager::SamplePlaying(1), 1);

    game->CreateMusic(3);
    EXPECT_EQ(SoundManager::SamplePlaying(1), -1);
    EXPECT_TRUE(SoundManager::IsLoaded(3));
    EXPECT_TRUE(SoundManager::IsLoaded(1));
    EXPECT_EQ(game->m_services.currentMusic, 3);
}

// Scene 3 with a car (not a bike): the race effects, the car's surroundings, announcer 159 + 2 × 3 = 165,
// the race music 6-18, the voices 185-193 and tracks 3 and 4. The menu theme loaded before is freed; without a
// scene no engine bank and no opponent engines.
TEST_F(GameSoundTest, ARaceLoadsItsSoundsAndFreesTheRest) {
    CarInfo_Player car;
    car.engineFamily = 4;
    car.carType = 1;
    game->m_tables.cars = {car};
    game->m_garage.carSlot = 0;
    game->m_params.sceneId = 3;
    SoundManager::LoadMusic(1);
    SoundManager::LoadSound(156);

    game->RefreshGameSounds();

    const auto expected = [](int id) {
        return id == 3 || id == 4 || (id >= 6 && id <= 18) || (id >= 116 && id <= 153) || id == 160 || id == 165 ||
               (id >= 185 && id <= 193);
    };
    for (int id = 0; id <= 193; ++id) {
        EXPECT_EQ(SoundManager::IsLoaded(id), expected(id)) << id;
    }

    game->m_tables.cars[0].carType = 0;  // a bike hears the riders' announcer
    game->RefreshGameSounds();
    EXPECT_TRUE(SoundManager::IsLoaded(166));
    EXPECT_FALSE(SoundManager::IsLoaded(165));
}

TEST_F(GameSoundTest, TheIntroReplacesTheManagerWithOneOpenDevice) {
    SoundManager::LoadSound(25);
    g_nCrtMovie = MOVIE_INTRO;
    game->PushState(std::make_unique<GS_TrailerMovie>());
    game->m_bStartupFinished = 1;
    game->m_nTapMarker = 2;  // a tap ends the intro
    platform::Delay(40);
    game->TimerCallback();

    ASSERT_TRUE(game->CurrentState() != nullptr && game->CurrentState()->isKindOf(STATE_KIND_LOAD_MAIN_MENU));
    ASSERT_NE(game->m_pSoundManager, nullptr);
    EXPECT_TRUE(SoundManager::IsDeviceOpen());
    EXPECT_FALSE(SoundManager::IsLoaded(25));  // the old manager freed its sounds
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(SoundManager::SampleStart(25, false, 0, 0, 4), 0);
}

}  // namespace
}  // namespace soundtest
