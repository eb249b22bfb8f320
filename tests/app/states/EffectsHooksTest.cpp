// What the game answers the effects: the pause menu anywhere on the stack stops the particles, and spark debris
// reads the game clock.
#include <gtest/gtest.h>

#include "Lib3D/effects/EffectsHooks.h"
#include "TestStates.h"

namespace {

class EffectsQuestions : public ::testing::Test, protected GameFixtureBase {};

TEST_F(EffectsQuestions, ThePauseMenuOnTheStackAndTheGameClock) {
    EXPECT_FALSE(EffectsPauseMenuActive());
    game.PushState(std::make_unique<LoggingState>("Pause", log, STATE_KIND_INGAME_MENU));
    game.PushState(std::make_unique<LoggingState>("Panel", log, STATE_KIND_PANEL));
    EXPECT_TRUE(EffectsPauseMenuActive());  // under the panel, too
    game.m_clock.gameTime = 123456;
    EXPECT_EQ(EffectsGameTimeMs(), 123456);
    EXPECT_FALSE(EffectsPlayerCarAirborne());  // no race: the hook is the race's to fill
}

}  // namespace
