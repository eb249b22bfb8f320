// The intro movie, the menu loader and leaving a race.
#include "AppFixture.h"
#include "app/LoadGame.h"
#include "app/Shell.h"
#include "app/StartUp_States.h"
#include "core/Singleton.h"
#include "ids/Movies.h"
#include "ids/StateKinds.h"
#include "profile/CGameSettings.h"

namespace {

class StartUpTest : public AppTest {
protected:
    void TearDown() override {
        isMoviePlaying = 0;
        isMoviePaused = 0;
        g_nCrtMovie = MOVIE_INTRO;
        AppTest::TearDown();
    }
    bool TopIs(int kind) { return game->CurrentState() != nullptr && game->CurrentState()->isKindOf(kind); }
};

TEST_F(StartUpTest, IntroWaitsForTheMovieOrATapAndThenForTheStartUpLoad) {
    game->StartGame();
    ASSERT_TRUE(TopIs(STATE_KIND_TRAILER_MOVIE));
    isMoviePlaying = 1;  // as if the movie layer were playing

    Frame(40);
    EXPECT_TRUE(TopIs(STATE_KIND_TRAILER_MOVIE));

    game->m_nTapMarker = 2;  // a tap ends the movie, but the start-up load has not finished
    Frame(40);
    EXPECT_TRUE(TopIs(STATE_KIND_TRAILER_MOVIE));
    EXPECT_EQ(isMoviePlaying, 0);

    game->m_bStartupFinished = 1;
    Frame(40);
    EXPECT_TRUE(TopIs(STATE_KIND_LOAD_MAIN_MENU));
    EXPECT_EQ(game->m_bStartupFinished, 0);
    EXPECT_EQ(game->m_stack.top, 0);
}

TEST_F(StartUpTest, MusicVideoPopsBackToTheMenuThatStartedIt) {
    Probe menu;
    Push(menu, STATE_KIND_GIRLS);
    g_nCrtMovie = MOVIE_RACER;
    game->PushState(std::make_unique<GS_TrailerMovie>());
    // No application folder: the movie does not start and the state leaves at its first update.
    Frame(40);
    EXPECT_TRUE(TopIs(STATE_KIND_GIRLS));
    EXPECT_EQ(game->m_stack.top, 0);
}

// First start: 1-ms pacing from step 1, the normal pace again at step 20, then the loader waits at its end.
TEST_F(StartUpTest, MenuLoaderRunsItsStepsOnceAFrame) {
    game->PushState(std::make_unique<GS_LoadMainMenu>(1));
    auto* loader = static_cast<GS_LoadMainMenu*>(game->CurrentState());
    EXPECT_EQ(loader->m_nLastStep, 21);
    EXPECT_EQ(loader->m_nProgressTotal, 21);
    EXPECT_EQ(loader->m_bShowHint, 0);
    game->m_bMusicBox = 1;

    Frame(40);
    EXPECT_EQ(loader->m_nStep, 1);
    EXPECT_EQ(game->m_clock.frameInterval, 40);
    Frame(40);
    EXPECT_EQ(game->m_clock.frameInterval, 1);
    for (int step = 2; step < 20; ++step) {
        Frame(1);
    }
    EXPECT_EQ(loader->m_nStep, 20);
    EXPECT_EQ(loader->m_nProgress, 20);
    EXPECT_EQ(loader->m_nProfileResult, k_NoProfile);
    EXPECT_EQ(game->m_bMusicBox, 0);
    EXPECT_EQ(game->m_garage.fixedCarSlots, 1);

    Frame(1);
    EXPECT_EQ(game->m_clock.frameInterval, 40);
    EXPECT_EQ(loader->m_nStep, 21);
    for (int i = 0; i < 3; ++i) {
        Frame(40);
    }
    EXPECT_EQ(loader->m_nStep, 21);
    EXPECT_EQ(loader->m_nProgress, 20);
}

// The last step of a first start with a profile: a master volume never set becomes 100 and leaves the sound as
// it is; one that was set switches the sound off (below 1) or on (the effects volume when Game kept none).
TEST_F(StartUpTest, FirstStartWithAProfileSetsUpItsVolume) {
    CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    const int32_t saved[3] = {profile.m_nLanguage, profile.m_nMasterVolume, profile.m_nSfxVolume};
    const struct {
        int32_t language;
        int32_t master;
        uint8_t gameMaster;  // Game's master volume before the step
        int32_t masterAfter;
        uint8_t gameMasterAfter;
    } cases[] = {
        {-1, -1, 55, 100, 55},
        {0, -1, 55, 100, 55},
        {0, 0, 55, 0, 0},
        {0, 70, 0, 70, 80},
    };
    for (const auto& c : cases) {
        game->ClearStateStack(false);
        game->PushState(std::make_unique<GS_LoadMainMenu>(1));
        auto* loader = static_cast<GS_LoadMainMenu*>(game->CurrentState());
        for (int step = 0; step < 20; ++step) {
            Frame(1);
        }
        loader->m_nProfileResult = 0;  // as if a profile had been read at step 11
        profile.m_nLanguage = c.language;
        profile.m_nMasterVolume = c.master;
        profile.m_nSfxVolume = 80;
        game->m_volumes.master = c.gameMaster;

        Frame(1);

        EXPECT_EQ(loader->m_nStep, 21);
        EXPECT_EQ(profile.m_nMasterVolume, c.masterAfter) << c.language << "/" << c.master;
        EXPECT_EQ(game->m_volumes.master, c.gameMasterAfter) << c.language << "/" << c.master;
    }
    profile.m_nLanguage = saved[0];
    profile.m_nMasterVolume = saved[1];
    profile.m_nSfxVolume = saved[2];
}

TEST_F(StartUpTest, MenuLoaderAfterARaceKeepsThePaceAndClearsTheCareerReturn) {
    game->m_bReturnToCareer = 1;
    game->quitToMainMenu(false, false, true);
    ASSERT_TRUE(TopIs(STATE_KIND_LOAD_MAIN_MENU));
    EXPECT_EQ(game->m_stack.top, 0);
    auto* loader = static_cast<GS_LoadMainMenu*>(game->CurrentState());
    EXPECT_EQ(loader->m_bShowHint, 1);

    for (int step = 0; step < 21; ++step) {
        Frame(40);
        EXPECT_EQ(game->m_clock.frameInterval, 40) << "step " << step;
    }
    EXPECT_EQ(game->m_bReturnToCareer, 0);
}

TEST_F(StartUpTest, QuitToMainMenuClearsTheStackAndEndsAReplay) {
    Probe a;
    Probe b;
    Push(a, STATE_KIND_RUN);
    Push(b, STATE_KIND_INGAME_MENU);
    game->m_services.replaying = 1;

    EXPECT_EQ(game->quitToMainMenu(false, false, false), 0);

    EXPECT_EQ(game->m_stack.top, 0);
    EXPECT_TRUE(TopIs(STATE_KIND_LOAD_MAIN_MENU));
    EXPECT_EQ(game->m_services.replaying, 0);
}

TEST_F(StartUpTest, RaceLoaderForgetsTheMusicAndAnswersItsKind) {
    game->m_services.currentMusic = 7;
    game->PushState(std::make_unique<GS_LoadGame>(1));
    auto* loader = static_cast<GS_LoadGame*>(game->CurrentState());
    EXPECT_EQ(game->m_services.currentMusic, -1);
    EXPECT_TRUE(loader->isKindOf(STATE_KIND_LOAD_GAME));
    EXPECT_FALSE(loader->isKindOf(STATE_KIND_LOAD_MAIN_MENU));
    EXPECT_EQ(loader->m_bReload, 1);
    EXPECT_EQ(loader->m_nHintIndex, -1);
    EXPECT_EQ(loader->m_nStep, 0);
    EXPECT_EQ(loader->m_nProgressTotal, 61);
}

}  // namespace
